/*
 * Adds the user's controls to the result tables: scope buttons, search field, closing, and saving
 * and restoring the search. A scope change, a restored state and a search term lead to search(),
 * which puts the text into the input fields and calls startSearch for the checked scope.
 * searchText keeps the last text, and forceNextSearch makes one search run even if the table
 * already holds its hits. A free function ends the search highlights in the map views.
 */
#include "search/ZRResultWidget.h"

#include "catalogue/ResultLegende.h"
#include "core/AppContext.h"
#include "core/BrowserViewState.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/PathText.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/ResultView2.h"

#include "ui_ResultWidget5.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QSizeGrip>
#include <QStyle>

ZRResultWidget::ZRResultWidget(QWidget *parent)
    : ResultWidget5(parent)
{
    freePosition = true;
    storesFullGeometry = true;
    centerWhenUnplaced = true;
    connect(ui->btnClose, &QAbstractButton::clicked, this, &ZRResultWidget::slotClose);
    sizeGrip = new QSizeGrip(this);
    scopeButtons = new QButtonGroup;
    scopeButtons->setExclusive(true);
    // The button ids are the scope values, so checkedId() can go straight to startSearch and into
    // the saved state.
    scopeButtons->addButton(ui->btnGesamtRegister, AllMaps);
    scopeButtons->addButton(ui->btnAktuellRegister, CurrentMap);
    ui->btnGesamtRegister->setChecked(true);
    ui->stackedWidget->setCurrentIndex(0);
    connect(scopeButtons, &QButtonGroup::idClicked, this,
        &ZRResultWidget::slotTopBarSucheButtonClicked);
    connect(ui->btnSucheOk, &QAbstractButton::pressed, this, &ZRResultWidget::slotSuchen);
    connect(
        ui->searchLine->lineEdit(), &QLineEdit::returnPressed, this, &ZRResultWidget::slotSuchen);
    forceNextSearch = false;
}

ZRResultWidget::~ZRResultWidget()
{
    delete scopeButtons;
}

void ZRResultWidget::search(const QString &text)
{
    searchText = text;
    ui->searchLine->setFocus(Qt::OtherFocusReason);
    ui->searchLine->lineEdit()->setText(searchText);
    // The main window's field shows what was searched, wherever the search came from.
    AppContext *a = AppContext::instance();
    if (a && a->produkt() && a->produkt()->hasSkinManager()) {
        QLineEdit *mainField = a->produkt()->skinManager()->searchLineEdit();
        // Setting an equal text would still move the cursor and drop the selection in the main
        // field.
        if (mainField->text() != searchText)
            mainField->setText(searchText);
    }
    startSearch(scopeButtons->checkedId(), searchText, forceNextSearch);
    forceNextSearch = false;
}

void ZRResultWidget::slotTopBarSucheButtonClicked(int id)
{
    if (id == AllMaps)
        ui->stackedWidget->setCurrentIndex(0);
    else if (id == CurrentMap)
        ui->stackedWidget->setCurrentIndex(1);
    // If the new scope's table already holds the last text, startSearch only renews the counter.
    search(searchText);
}

void ZRResultWidget::slotSuchen()
{
    // Page numbers and empty input belong to the main window; search terms come back here.
    const QString text = ui->searchLine->lineEdit()->text();
    AppContext *a = AppContext::instance();
    if (a && a->produkt() && a->produkt()->hasSkinManager()) {
        a->produkt()->skinManager()->runSearch(text);
        return;
    }
    bool isNumber = false;
    text.toInt(&isNumber, 10);
    if (!text.isEmpty() && !isNumber)
        search(text);
}

void ZRResultWidget::slotClose()
{
    // slotLegendeClicked toggles, so without the visibility check it would open a hidden legend
    // here.
    if (legendWindow() && legendWindow()->isVisible())
        slotLegendeClicked();
    close();
    AppContext *a = AppContext::instance();
    if (a && a->produkt() && a->produkt()->skinManager())
        a->produkt()->skinManager()->showMapIfNoWindowOpen(objectName());
}

void ZRResultWidget::saveState(BrowserViewState *state) const
{
    if (!state)
        return;
    state->searchText = searchText;
    state->resultFilter = scopeButtons->checkedId();
}

void ZRResultWidget::restoreState(BrowserViewState *state)
{
    if (!state || state->searchText.isEmpty())
        return;
    // The catalogue was reloaded: the saved search runs again in its scope.
    forceNextSearch = true;
    searchText = state->searchText;
    // click() leads through slotTopBarSucheButtonClicked to search(), so text and force flag have
    // to be set before it. It also signals when the button is already checked. An id outside the
    // group finds no button, and the flag then stays set for the next search().
    if (QAbstractButton *button = scopeButtons->button(state->resultFilter))
        button->click();
}

void ZRResultWidget::centerInMainWindow()
{
    const QRect r = mainWindowRect();
    if (r.isNull())
        return;
    // A main window of 1600 x 900 gives 800 x 450, with 400 free on the left and 225 above.
    setGeometry(QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, QSize(int(0.5 * r.width()), int(0.5 * r.height())), r));
}

void ZRResultWidget::resetCurrentMapResults()
{
    // Only the key goes: rows and count stay until the next search of the current map, which then
    // runs even for the same text.
    if (ResultView2 *table = resultViews.value(CurrentMap))
        table->searchKey.clear();
}

void endSearchHighlights()
{
    AppContext *a = AppContext::instance();
    ZRViewControl *control = a && a->produkt() ? a->produkt()->viewControl() : nullptr;
    if (!control)
        return;
    if (ZRViewObject *active = control->activeView()) {
        if (PathText *p = active->pathText())
            p->slotHighlightEnd();
    }
    // A control found above implies that a and its product exist, so they are not checked again.
    // The other view is asked only when the main window is off its normal view page.
    MainWindowHost *skin = a->produkt()->skinManager();
    if (skin && !skin->isNormalViewPage()) {
        if (ZRViewObject *other = control->otherView()) {
            if (PathText *p = other->pathText())
                p->slotHighlightEnd();
        }
    }
}
