/*
 * Sets up the narrow strip, with its width cap, style and fold arrow taken from MyUI. The owner
 * connects a receiver for clicks and calls setFolded() to show the new state; the strip itself
 * stores no folded flag.
 */
#include "mainwindow/kit/HeaderWidgetV.h"

#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidgetV.h"

HeaderWidgetV::HeaderWidgetV(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::HeaderWidgetV)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->horizontalLayout, ui->verticalLayout});
    // Scaled like the margins: a fixed 24 leaves the fold arrow no room from scale 1.25 on.
    setMaximumWidth(int(24 * MyUI::scale()));
}

HeaderWidgetV::~HeaderWidgetV()
{
    delete ui;
}

void HeaderWidgetV::updateStyle()
{
    MyUI::instance()->styleHeaderWidgetV(ui);
}

void HeaderWidgetV::connectClicked(QObject *receiver)
{
    connect(ui->lblMinimize, SIGNAL(signalClicked(int)), receiver, SLOT(slotClickedItem(int)));
}

void HeaderWidgetV::setFolded(bool folded)
{
    // The arrow shows the current state while the tip names what a click brings: folded gives
    // "Maximieren".
    MyUI::instance()->setLabelIcon(ui->lblMinimize,
        folded ? QStringLiteral("klapppfeil_zu_v_klein")
               : QStringLiteral("klapppfeil_auf_v_klein"));
    ui->lblMinimize->setToolTip(folded ? tr("Maximieren") : tr("Minimieren"));
}
