#include "dialogs/base/CQtAnaglyphSettings.h"

#include "ui_CQtAnaglyphSettings.h"

#include <QEvent>

CQtAnaglyphSettings::CQtAnaglyphSettings(QWidget *parent)
    : QWidget(parent)
    , mParent(parent)
    , ui(new Ui_CQtAnaglyphSettings)
{
    ui->setupUi(this);
}

CQtAnaglyphSettings::~CQtAnaglyphSettings() = default;

void CQtAnaglyphSettings::Init()
{
    ui->buttonGroup->setId(ui->gruenMagenta_rb, 3);
    ui->buttonGroup->setId(ui->rotCyan_rb, 1);
    ui->buttonGroup->setId(ui->rotBlau_rb, 4);
    ui->buttonGroup->setId(ui->rotGruen_rb, 2);
    ui->buttonGroup->setId(ui->anaglyphAus_rb, 0);
    ui->augenAbstand_sld->setValue(50);
    ui->augenAbstand_sld->setMinimum(0);
    ui->augenAbstand_sld->setMaximum(100);
}

void CQtAnaglyphSettings::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
