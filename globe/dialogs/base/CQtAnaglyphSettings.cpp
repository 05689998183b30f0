/*
 * Keeps a snapshot of the three controls so that Cancel can undo what was changed since the panel
 * was shown. Init gives the buttons their ids and must run first, as the snapshot and the accepted
 * signal carry those ids. Each showing takes a new snapshot, and OK takes one more and sends it.
 */
#include "dialogs/base/CQtAnaglyphSettings.h"

#include "ui_CQtAnaglyphSettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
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
    Remember();
}

void CQtAnaglyphSettings::Remember()
{
    // checkedId gives -1 while no button is checked, and reject relies on that value.
    mShownPair = ui->buttonGroup->checkedId();
    mShownDistance = ui->augenAbstand_sld->value();
    mShownSwapped = ui->rechtsLinks_tauschen_bt->isChecked();
}

void CQtAnaglyphSettings::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Remember();
}

void CQtAnaglyphSettings::accept()
{
    Remember();
    hide();
    emit SignalSettingsAccepted(mShownPair, mShownDistance, mShownSwapped);
}

void CQtAnaglyphSettings::reject()
{
    // With 2 stored, button 2 is checked again and the exclusive group releases the other one.
    // With -1 no button is found, so a choice made since the showing has to be cleared instead.
    if (QAbstractButton *b = ui->buttonGroup->button(mShownPair)) {
        b->setChecked(true);
    } else if (QAbstractButton *checked = ui->buttonGroup->checkedButton()) {
        // An exclusive group cannot be emptied by unchecking one of its buttons.
        ui->buttonGroup->setExclusive(false);
        checked->setChecked(false);
        ui->buttonGroup->setExclusive(true);
    }
    ui->augenAbstand_sld->setValue(mShownDistance);
    ui->rechtsLinks_tauschen_bt->setChecked(mShownSwapped);
    hide();
}

void CQtAnaglyphSettings::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
