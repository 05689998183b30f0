/*
 * Holds the user in the dialog until a federal state is stored. Choices in the embedded
 * LocationSelection are written through LocationServices. Accepting the button box and closing the
 * window both check the stored state first; if it is empty, a message asks for one and the dialog
 * stays.
 */
#include "mainwindow/kit/LocationDialog.h"

#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/LocationSelection.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"
#include "ui_LocationDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <memory>

namespace {
// One charm, created on first use, serves every LocationDialog and lives until the program ends.
DragMoveCharm *sharedCharm()
{
    static std::unique_ptr<DragMoveCharm> charm(new DragMoveCharm);
    return charm.get();
}
} // namespace

LocationDialog::LocationDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::LocationDialog)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_4, ui->verticalLayout_3, ui->verticalLayout_2, ui->verticalLayout_5,
            ui->verticalLayout, ui->horizontalLayout_2, ui->horizontalLayout});
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->header->ui->lblMinimize->hide();
    ui->header->ui->label->show();
    sharedCharm()->activateOn(this);
    for (QAbstractButton *b : ui->buttonBox->buttons()) {
        if (auto *push = qobject_cast<QPushButton *>(b))
            push->setFlat(true);
    }
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &LocationDialog::slotClose);
    // The selection widget connected to this box in its own constructor, during setupUi(), so its
    // slot runs first: the state is stored and announced before the dialog reloads the options
    // page.
    QComboBox *combo = ui->locationSelection->comboBox();
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
        [this, combo](int index) { slotLocationChanged(combo->itemText(index)); });
    MyUI::instance()->styleLocationDialog(ui);
    ui->header->setTitle(tr("Einstellungen"));
    adjustSize();
}

LocationDialog::~LocationDialog()
{
    delete ui;
}

void LocationDialog::retranslate()
{
    ui->header->setTitle(tr("Einstellungen"));
}

void LocationDialog::warnMissingState()
{
    LocationServices::information(parentWidget(), tr("Achtung"),
        tr("Bitte geben Sie das Bundesland für diese Installation an."));
}

void LocationDialog::slotClose()
{
    // The box may show a state that was never chosen, such as the first entry on a new
    // installation, and so never stored. The direct call runs the listeners before the check
    // below, which then reads what they stored.
    QComboBox *combo = ui->locationSelection->comboBox();
    // Announces the shown state to every listener of the box, as a choice would.
    QMetaObject::invokeMethod(
        combo, "currentIndexChanged", Qt::DirectConnection, Q_ARG(int, combo->currentIndex()));
    // Accepted, not just closed: the owner deletes the dialog on acceptance.
    if (!LocationServices::bundesland().isEmpty())
        accept();
    else
        warnMissingState();
}

void LocationDialog::slotLocationChanged(QString txt)
{
    LocationServices::setBundesland(txt);
    LocationServices::reloadOptionsPage();
}

void LocationDialog::closeEvent(QCloseEvent *event)
{
    if (!LocationServices::bundesland().isEmpty()) {
        QDialog::closeEvent(event);
        return;
    }
    warnMissingState();
    event->ignore();
}

void LocationDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would answer Escape with reject().
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}
