/*
 * Answers a search for one scope by filling that scope's result table and showing the number of
 * hits in a counter both scopes share. startSearch compares the text's key with the one the table
 * remembers, runs the lazily created RegisterSearch where needed and hands results and answer to
 * ResultView2::fill. The legend panel starts inside this window and moves to a window of its own
 * on the first click. updateCategoryLegend fills the signature maps, which the tables reach
 * through pointers into this object.
 */
#include "search/ResultWidget5.h"

#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/PsdLayerInfoQt.h"
#include "catalogue/ResultLegende.h"
#include "catalogue/WirtschaftManager.h"
#include "core/AppContext.h"
#include "core/FileHelpers.h"
#include "core/ProduktContext.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/SearchLineEdit.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/RegisterSearch.h"
#include "search/ResultView2.h"

#include "ui_ResultWidget5.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

ResultWidget5::ResultWidget5(QWidget *parent)
    : ZRBasisWidget(QStringLiteral("suchergebniswidget"), parent)
    , ui(new Ui::ResultWidget5)
{
    ui->setupUi(this);
    ui->verticalLayout_8->setContentsMargins(5, 5, 5, 5);
    MyUI::instance()->scaleLayouts(findChildren<QLayout *>());
    // The first scope button opens the row: no separator bar at its left edge.
    ui->btnGesamtRegister->hideUncheckedIndicator = true;
    ui->btnSucheOk->hide();
    ui->wLegende->hide();
    connect(ui->btnLegende, &QAbstractButton::clicked, this, &ResultWidget5::slotLegendeClicked);

    const std::pair<int, MultisortTableView *> tables[]
        = {{AllMaps, ui->tvAllMaps}, {CurrentMap, ui->tvCurrentMap}};
    for (const auto &t : tables) {
        // Created without a parent, so the destructor has to delete the views.
        auto *view = new ResultView2;
        view->setTableView(t.second);
        connect(view, &ResultView2::signalChangeMapView, this, &ResultWidget5::signalChangeMapView);
        resultViews.insert(t.first, view);
    }
    retranslate();
    MyUI::instance()->styleResultWidget5(ui);
}

ResultWidget5::~ResultWidget5()
{
    qDeleteAll(resultViews);
    delete searchObject;
    // The QPointer is null if the window's owner has already destroyed it; the delete then does
    // nothing.
    delete m_legendWindow;
    delete ui;
}

// Only the first character is raised: "berlin" and "Berlin" share the key "Berlin" and count as
// the same search, while "BERLIN" keeps a key of its own.
QString ResultWidget5::searchKeyOf(const QString &text)
{
    QString key = text;
    if (!key.isEmpty())
        key[0] = key.at(0).toUpper();
    return key;
}

RegisterSearch *ResultWidget5::registerSearch()
{
    // A catalogue set before the first search is handed over here on creation; a later one is
    // forwarded by setCatalogue.
    if (!searchObject) {
        searchObject = new RegisterSearch;
        if (mapCatalogue)
            searchObject->setCatalogue(mapCatalogue);
    }
    return searchObject;
}

void ResultWidget5::setCatalogue(ZRMapManager *catalogue)
{
    mapCatalogue = catalogue;
    for (ResultView2 *view : qAsConst(resultViews))
        view->setCatalogue(catalogue);
    if (searchObject)
        searchObject->setCatalogue(catalogue);
}

QString ResultWidget5::activeMapId() const
{
    // An id set from outside wins over the view control. With neither, or with a view that has no
    // map id, the result is "default".
    if (!currentMapId.isEmpty())
        return currentMapId;
    AppContext *a = AppContext::instance();
    ZRViewControl *control = a && a->produkt() ? a->produkt()->viewControl() : nullptr;
    ZRViewObject *view = control ? control->activeView() : nullptr;
    if (!view || view->mapId().isEmpty())
        return QStringLiteral("default");
    // A blend map's register is the one of the member whose legend is shown.
    if (view->map() && view->map()->isBlendable() && !view->legendeManager()->legendId().isEmpty())
        return view->legendeManager()->legendId();
    return view->mapId();
}

void ResultWidget5::startSearch(int scope, const QString &text, bool force)
{
    bool isNumber = false;
    // Whole numbers are not searched here, so "12" leaves table and counter as they are. Digits
    // that overflow an int, such as "99999999999", fail the conversion and are searched as text.
    text.toInt(&isNumber, 10);
    if (isNumber)
        return;
    ResultView2 *table = resultViews.value(scope);
    if (!table)
        return;
    const QString key = searchKeyOf(text);
    // The table already holds this text's hits, so only the shared counter is renewed. With 12
    // hits for all maps and 3 for the current one, going back to all maps fetches the 12 from
    // hitCounts.
    if (!force && table->searchKey == key) {
        hitCount = hitCounts.value(scope, 0);
        ui->lblSearchCounter->setText(tr("%n Treffer", nullptr, hitCount));
        return;
    }
    if (!force)
        table->searchKey = key;
    QStringList registerIds;
    if (scope == CurrentMap)
        registerIds << activeMapId();
    const SearchResults *results = registerSearch()->search(text, registerIds, scope != CurrentMap);
    // Read after search() has run, because the answer belongs to that query. A null result counts
    // as Unreadable, and fill is still called so that the table can say so.
    const RegisterAnswer answer
        = results ? registerSearch()->query().answer() : RegisterAnswer::Unreadable;
    const int n = table->fill(results, text, answer);
    // A search cut short or refused is no answer for its text: the same text is searched again.
    if (answer != RegisterAnswer::Answered)
        table->searchKey.clear();
    hitCounts.insert(scope, n);
    hitCount = n;
    // Nothing could be counted where the register could not be read.
    if (answer == RegisterAnswer::Unreadable)
        ui->lblSearchCounter->clear();
    else
        ui->lblSearchCounter->setText(tr("%n Treffer", nullptr, n));
}

void ResultWidget5::retranslate()
{
    ui->retranslateUi(this);
    ui->searchLine->lineEdit()->setPlaceholderText(
        QCoreApplication::translate("ResultWidget5", "Suchbegriff oder Seitenzahl"));
    ui->searchLine->retranslate();
    // No count is written before the first search, when hitCount is -1, nor after an unreadable
    // register, when startSearch left the label empty.
    if (hitCount >= 0 && !ui->lblSearchCounter->text().isEmpty())
        ui->lblSearchCounter->setText(tr("%n Treffer", nullptr, hitCount));
    for (ResultView2 *view : qAsConst(resultViews))
        view->retranslate();
    // The legend window holds this window's explanation panel; its title changes with it.
    if (m_legendWindow)
        m_legendWindow->retranslate();
}

void ResultWidget5::clearResults()
{
    for (ResultView2 *view : qAsConst(resultViews))
        view->clear();
}

ResultLegende *ResultWidget5::legendWindow() const
{
    return m_legendWindow;
}

void ResultWidget5::slotLegendeClicked()
{
    if (!m_legendWindow) {
        AppContext *a = AppContext::instance();
        QWidget *owner = a && a->produkt() && a->produkt()->hasSkinManager()
            ? static_cast<QWidget *>(a->produkt()->skinManager())
            : window();
        m_legendWindow = new ResultLegende(owner);
        // Reparenting hides a widget, and the constructor hid the panel as well, so it needs the
        // explicit show() below.
        ui->wLegende->setParent(m_legendWindow->body());
        m_legendWindow->bodyLayout()->addWidget(ui->wLegende);
        ui->wLegende->show();
        // The window's own close label hides it without this button's click.
        m_legendWindow->installEventFilter(this);
    }
    if (m_legendWindow->isVisible())
        m_legendWindow->close();
    else
        m_legendWindow->show();
    // Closing the result window closes the legend without a click: the button follows it.
    ui->btnLegende->setChecked(m_legendWindow->isVisible());
}

bool ResultWidget5::eventFilter(QObject *watched, QEvent *event)
{
    // A legend window being destroyed hides itself too, but is no longer a ResultLegende by
    // then: the guarded pointer is read only while the watched object still is one.
    if (event->type() == QEvent::Hide && qobject_cast<ResultLegende *>(watched)
        && watched == m_legendWindow)
        ui->btnLegende->setChecked(false);
    return ZRBasisWidget::eventFilter(watched, event);
}

void ResultWidget5::updateCategoryLegend()
{
    // Cleared before the checks, so without a main window or the group "Items" the tables'
    // pointers lead to empty maps, not to old signatures.
    signaturePixmaps.clear();
    signatureNames.clear();
    signatureOrder.clear();
    AppContext *a = AppContext::instance();
    if (!a || !a->produkt() || !a->produkt()->hasSkinManager())
        return;
    const SignatureGroup *group
        = a->produkt()->skinManager()->wirtschaftManager()->findGroup(QStringLiteral("Items"));
    if (!group)
        return;
    // signatureOrder maps a position in the group to a code, while the other two maps are keyed by
    // code. If a code occurs twice, the later picture and name replace the earlier ones, but both
    // positions stay.
    for (int i = 0; i < group->entries.size(); ++i) {
        const PsdLayerInfoQt *entry = group->entries.at(i);
        signaturePixmaps.insert(entry->signatureCode, entry->picture);
        signatureNames.insert(entry->signatureCode, entry->text);
        signatureOrder.insert(i, entry->signatureCode);
    }
    QGridLayout *grid = ui->gridLayout_Kategorien;
    const int n = group->entries.size();
    // Fewer signatures than last time: the old rows go before the new layout.
    if (signatureCount > 0 && n < signatureCount)
        for (int row = 0; row < (signatureCount + 1) / 2; ++row)
            removeGridRow(grid, row, true);
    signatureCount = n;
    // Entries run down the left half first, then the right. With n = 7 there are 4 rows: entries 0
    // to 3 take columns 0 and 1, entries 4 to 6 take rows 0 to 2 of columns 2 and 3.
    const int rows = (n + 1) / 2;
    const double scale = a->scale();
    const int w = int(25 * scale);
    const int h = int(16 * scale);
    for (int j = 0; j < n; ++j) {
        const int row = j < rows ? j : j - rows;
        const int column = j < rows ? 0 : 2;
        const PsdLayerInfoQt *entry = group->entries.at(j);
        // The longer side decides: at scale 1 a 50 x 20 picture becomes 25 x 10, and a square one
        // is scaled to height 16. A null picture stays unscaled and gives an empty label.
        QPixmap symbol = entry->picture;
        if (!symbol.isNull())
            symbol = symbol.width() > symbol.height()
                ? symbol.scaledToWidth(w, Qt::SmoothTransformation)
                : symbol.scaledToHeight(h, Qt::SmoothTransformation);
        // Labels are reused by cell, not by signature. When the list grows from 4 to 7, entry 2
        // moves from row 0, column 2 to row 2, column 0, and its former label takes over entry 4.
        QLayoutItem *cell = grid->itemAtPosition(row, column);
        if (auto *old = cell ? qobject_cast<QLabel *>(cell->widget()) : nullptr) {
            old->setPixmap(symbol);
        } else {
            auto *label = new QLabel(ui->wKategorien);
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            label->setMinimumSize(w, h);
            label->setMaximumSize(w, h);
            label->setPixmap(symbol);
            grid->addWidget(label, row, column, 1, 1);
        }
        QLayoutItem *nameCell = grid->itemAtPosition(row, column + 1);
        if (auto *old = nameCell ? qobject_cast<QLabel *>(nameCell->widget()) : nullptr) {
            old->setText(entry->text);
        } else {
            auto *label = new QLabel(ui->wKategorien);
            label->setMinimumHeight(h);
            label->setMaximumHeight(h);
            label->setText(entry->text);
            grid->addWidget(label, row, column + 1);
        }
    }
    // The tables get addresses, not copies: a later call refills the same maps in place, and the
    // maps have to live as long as the tables read them.
    for (ResultView2 *view : qAsConst(resultViews)) {
        view->signaturePixmaps = &signaturePixmaps;
        view->signatureNames = &signatureNames;
        view->setRankTable(&signatureOrder);
    }
}
