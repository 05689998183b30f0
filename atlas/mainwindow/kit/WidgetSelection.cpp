/*
 * Holds one button per tool panel, loads their checked states from the settings on construction
 * and writes them back in saveSelection. A panel's button id is also its index into the table of
 * settings keys. The state and text of the all button are derived from the panel buttons in
 * updateAllButton; setAllChecked leaves that call to its caller.
 */
#include "mainwindow/kit/WidgetSelection.h"

#include "core/Settings.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_HeaderWidget.h"
#include "ui_WidgetSelection.h"

#include <QButtonGroup>

namespace {
// The position is the button id given in the constructor; reordering one without the other would
// load and save states under the wrong panel.
const char *const panelKeys[]
    = {"toolbar", "werkzeugewidget", "zoomwidget", "ebenenwidget", "navigatorwidget"};
}

WidgetSelection::WidgetSelection(QWidget *parent)
    : ZRWidget(QStringLiteral("fensterauswahlwidget"), parent)
    , ui(new Ui::WidgetSelection)
    , group(new QButtonGroup)
{
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts({ui->verticalLayout_4, ui->verticalLayout_5,
        ui->verticalLayout_2, ui->verticalLayout, ui->verticalLayout_8, ui->verticalLayout_7,
        ui->verticalLayout_3, ui->verticalLayout_6});
    ui->header->ui->lblMinimize->hide();
    ui->header->ui->lblClose->show();
    ui->header->connectClicked(this);
    ui->btnAll->setCheckable(true);
    storesGeometry = false;
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Several panels may be checked at once, while a button group is exclusive by default.
    group->setExclusive(false);
    group->addButton(ui->cbtb, 0);
    group->addButton(ui->cbutils, 1);
    group->addButton(ui->cbzoom, 2);
    group->addButton(ui->cbebenen, 3);
    group->addButton(ui->cbnav, 4);
    group->addButton(ui->btnAll, 6);
    group->addButton(ui->btnReset, 7);
    // Finds the buttons by id, so the group must be filled first.
    loadSelection();
    MyUI::instance()->styleWidgetSelection(ui);
    resize(0, 0);
}

WidgetSelection::~WidgetSelection()
{
    delete group;
    delete ui;
}

void WidgetSelection::loadSelection()
{
    const QVariant toolbar = settings->value(QStringLiteral("toolbar"));
    // saveSelection writes the five keys together, so a missing toolbar key means nothing was
    // saved yet.
    if (toolbar.isNull()) {
        setAllChecked(true);
    } else {
        for (int id = 0; id < 5; ++id)
            group->button(id)->setChecked(settings->value(QLatin1String(panelKeys[id])).toBool());
    }
    updateAllButton();
}

void WidgetSelection::saveSelection()
{
    if (!settings)
        return;
    for (int id = 0; id < 5; ++id)
        settings->setValue(QLatin1String(panelKeys[id]), group->button(id)->isChecked());
}

void WidgetSelection::updateAllButton()
{
    bool all = true;
    bool none = true;
    for (int id = 0; id <= 5; ++id) {
        QAbstractButton *b = group->button(id);
        // No button is added with id 5, so that lookup gives null.
        if (!b)
            continue;
        all = all && b->isChecked();
        none = none && !b->isChecked();
    }
    // The button is unchecked once all panels are on and checked once none is. With a mixed set,
    // say only ids 0 and 2 on, neither branch runs and it keeps its state.
    if (all && ui->btnAll->isChecked())
        ui->btnAll->setChecked(false);
    if (none && !ui->btnAll->isChecked())
        ui->btnAll->setChecked(true);
    ui->btnAll->setText(ui->btnAll->isChecked() ? tr("Alle einblenden") : tr("Alle ausblenden"));
}

void WidgetSelection::setAllChecked(bool checked)
{
    for (int id = 0; id <= 5; ++id) {
        if (QAbstractButton *b = group->button(id))
            b->setChecked(checked);
    }
}

void WidgetSelection::retranslate()
{
    ui->cbtb->setText(tr("Zusatzfunktionen"));
    ui->cbutils->setText(tr("Kartenwerkzeuge"));
    ui->cbzoom->setText(tr("Zoom"));
    ui->cbebenen->setText(tr("Ebenen/Legende/Grafiken"));
    ui->cbnav->setText(tr("Navigator"));
    ui->btnReset->setText(tr("Alle zurücksetzen"));
    ui->label->setText(tr("Palettenauswahl"));
    ui->btnAll->setText(ui->btnAll->isChecked() ? tr("Alle einblenden") : tr("Alle ausblenden"));
}

void WidgetSelection::slotClickedItem(int id)
{
    if (id == 5)
        close();
}
