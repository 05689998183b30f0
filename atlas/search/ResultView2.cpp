/*
 * Shows the hits of a search as a grouped table and leads a double-clicked hit to its map.
 * setTableView() must come first, because it creates the item model without which filling and
 * clearing do nothing. fill() clears the table, sorts each kind of hit, writes a title row per
 * known kind and puts the hits into that kind's own group model, storing map id, code and path
 * under item roles. slotTableItemClicked() reads those roles back and either marks the hit on the
 * map on screen or asks for another map. The delegate draws the cell icons that addHitRow()
 * stores.
 */
#include "search/ResultView2.h"

#include "catalogue/EbenenPage.h"
#include "catalogue/LegendeManager2.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/MapObjectInfo.h"
#include "catalogue/ZRMapManager.h"
#include "catalogue/ZRTabMenu.h"
#include "core/AppContext.h"
#include "core/Messages.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "drawing/PaintItemBasis.h"
#include "mainwindow/kit/AlphanumSortProxyModel.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/kit/ZRBasisWidget.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "mainwindow/skin/StyleSheets.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ZRScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "search/MyItemModel.h"
#include "search/RegisterSearch.h"

#include <QAbstractButton>
#include <QCollator>
#include <QHeaderView>
#include <QIcon>
#include <QMessageBox>
#include <QPainter>
#include <QStandardItem>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

// Shared by all instances; each constructor writes the same values again. A lower number sorts
// first.
QMap<QString, int> ResultView2::mapTypeOrder;

namespace {

// The name is the key under which a catalogue entry's map types are looked up, colour is an index
// into the skin's colours, and order is the place in the sorting.
struct MapTypeRow
{
    const char *name;
    int colour;
    int order;
};

// The names must equal the types in the catalogue entries character for character. A type not
// listed here gets no swatch and counts as order 0, the same as the physical map.
const MapTypeRow mapTypes[] = {
    {"Natur und Umwelt", 10, 3},
    {"Politik und Geschichte", 20, 1},
    {"Wirtschaft und Entwicklung", 30, 2},
    {"Kartenerschließung und Topographie (physische Karte)", 40, 0},
    {"Bevölkerung und Siedlung", 50, 4},
};

// Describes how one kind of hit is shown: its title row, the signature code of its rows and
// whether a double click marks the hit on the map.
struct GroupRow
{
    int kind;
    const char *title;
    int code; // -1: the hit's own
    bool showOnMap;
};

// Kinds 0 to 3 come from the register, carry a code per hit and can be marked on the map. Kinds 4
// to 7 come from the catalogue, share a fixed code per kind and only lead to a map. The %1 takes
// the number of hits, so three exact hits read "Volltreffer (3)".
const GroupRow groups[] = {
    {0, QT_TRANSLATE_NOOP("ResultView2", "Volltreffer (%1)"), -1, true},
    {1, QT_TRANSLATE_NOOP("ResultView2", "Beginnt mit (%1)"), -1, true},
    {2, QT_TRANSLATE_NOOP("ResultView2", "Beinhaltet (%1)"), -1, true},
    {3, QT_TRANSLATE_NOOP("ResultView2", "Ähnlich (%1)"), -1, true},
    {4, QT_TRANSLATE_NOOP("ResultView2", "Kartentitel (%1)"), 99, false},
    {5, QT_TRANSLATE_NOOP("ResultView2", "Seitentitel (%1)"), 99, false},
    {6, QT_TRANSLATE_NOOP("ResultView2", "Themen (%1)"), 15, false},
    {7, QT_TRANSLATE_NOOP("ResultView2", "Stichwort (%1)"), 15, false},
};

const GroupRow *groupOf(int kind)
{
    for (const GroupRow &g : groups) {
        if (g.kind == kind)
            return &g;
    }
    // For an unknown kind fill() leaves out the title row, uses the hit's own code and lets the
    // hit be shown on the map.
    return nullptr;
}

const int missingMapPixmapId = 16;

QString entryTitle(const MapEntry *entry)
{
    return entry->displayTitle.isEmpty() ? entry->title : entry->displayTitle;
}

// "x,y x,y ..." to points; parts that are not two numbers are skipped.
QPolygonF pathPoints(const QString &path)
{
    // The size test also drops the empty parts that an empty path or a trailing space produces:
    // "5,6 7 " splits into "5,6", "7" and an empty part and gives the single point (5,6).
    QPolygonF points;
    for (const QString &part : path.split(QLatin1Char(' '))) {
        const QStringList xy = part.split(QLatin1Char(','));
        if (xy.size() >= 2 && !xy[0].isEmpty() && !xy[1].isEmpty())
            points << QPointF(xy[0].toFloat(), xy[1].toFloat());
    }
    return points;
}

} // namespace

MapObjectInfo mapObjectInfoOf(RegisterSearch *search, const RegisterHitRecord &row)
{
    Q_UNUSED(search)
    MapObjectInfo info;
    info.mapId = row.mapId;
    info.id = row.code;
    info.name = row.name;
    info.text = row.path;
    info.outline = pathPoints(row.path);
    return info;
}

ResultView2::ResultView2(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ResultView2"));
    const double scale = MyUI::scale();
    const int side = int(32 * scale);
    // The swatches are drawn once at the current scale, for instance 48 pixels wide at 1.5, and
    // are looked up by name for each row afterwards.
    for (const MapTypeRow &t : mapTypes) {
        QPixmap swatch(side, side);
        swatch.fill(skinColor(t.colour));
        mapTypeSwatches.insert(QString::fromUtf8(t.name), swatch);
        mapTypeOrder.insert(QString::fromUtf8(t.name), t.order);
    }
    if (IconStore *store = MyUI::iconStore())
        missingMapPixmap = store->pixmap(missingMapPixmapId);
}

ResultView2::~ResultView2()
{
    // The model is also a child of this object; deleting it here takes it off the child list, so
    // it is not deleted twice. The timer has no parent and would leak without its line.
    delete itemModel;
    delete resizeTimer;
}

ZRMapManager *ResultView2::catalogue() const
{
    if (mapCatalogue)
        return mapCatalogue;
    AppContext *a = AppContext::instance();
    return a && a->produkt() ? a->produkt()->mapManager() : nullptr;
}

void ResultView2::setTableView(MultisortTableView *tableView)
{
    if (!tableView)
        return;
    view = tableView;
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this,
        &ResultView2::slotHeaderClicked);
    view->setStyleSheet(backgroundColorStyle(150));
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->setModifier(Qt::ShiftModifier);
    view->setSortingEnabled(true);
    view->setSortIcons(IconStore::icon(QStringLiteral("bullet_up")),
        IconStore::icon(QStringLiteral("bullet_down")));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    const double scale = MyUI::scale();
    const QSize icon = view->iconSize();
    // Adding 0.5 before floor rounds to the nearest pixel: 16 at a scale of 1.1 is 17.6 and
    // becomes 18, where plain truncation would give 17.
    view->setIconSize(QSize(
        int(std::floor(icon.width() * scale + 0.5)), int(std::floor(icon.height() * scale + 0.5))));

    // The four columns match the headers in retranslate() and the cells of addHitRow(). The model
    // must exist before retranslate(), which returns at once without it.
    itemModel = new MyItemModel(0, 4, this);
    retranslate();
    // A view does not own its delegate.
    auto *delegate = new ResultViewDelegate;
    delegate->setParent(view);
    view->setItemDelegate(delegate);
    view->setModel(itemModel);
    view->setSourceModel(itemModel);
    // The table's own proxy only shows the sort indicators; the groups reorder themselves.
    view->sortModel()->setApplySorting(false);
    connect(view, &QAbstractItemView::doubleClicked, this, &ResultView2::slotTableItemClicked);
    // Starting widths only, since fill() fits these three columns to their contents. The fourth
    // takes the remaining space as the stretched last section.
    view->setColumnWidth(0, 103);
    view->setColumnWidth(1, 220);
    view->setColumnWidth(2, 103);
    view->setFocusPolicy(Qt::NoFocus);
    view->setWordWrap(true);
    QHeaderView *header = view->horizontalHeader();
    header->setStretchLastSection(true);
    header->setFrameShape(QFrame::Panel);
    header->setFrameShadow(QFrame::Plain);
    header->setVisible(true);
    connect(header, &QHeaderView::sectionResized, this, &ResultView2::slotSectionResized);
}

void ResultView2::retranslate()
{
    if (!itemModel)
        return;
    // The model owns its header items and deletes the one it replaces, so this can run again after
    // a change of language.
    itemModel->setHorizontalHeaderItem(0, new QStandardItem(tr("Kategorie")));
    itemModel->setHorizontalHeaderItem(1, new QStandardItem(tr("Name")));
    itemModel->setHorizontalHeaderItem(2, new QStandardItem(tr("Kartentyp")));
    itemModel->setHorizontalHeaderItem(3, new QStandardItem(tr("Kartentitel")));
}

void ResultView2::setRankTable(const QMap<int, int> *table)
{
    if (itemModel)
        itemModel->setRankTable(table);
}

void ResultView2::clear()
{
    if (!itemModel)
        return;
    itemModel->clearAll();
    if (view) {
        // Without this the header would keep the sort marks of the previous result, although the
        // new hits come in their default order.
        view->sortModel()->clearSortColumns();
    }
}

QStandardItem *ResultView2::appendRowItem(int column, bool selectable)
{
    // Adds the row first, because newRowItem() writes into whichever row is last. Further cells of
    // the same row are set through newRowItem() alone.
    itemModel->setRowCount(itemModel->rowCount() + 1);
    return newRowItem(column, selectable);
}

QStandardItem *ResultView2::newRowItem(int column, bool selectable)
{
    auto *item = new QStandardItem;
    if (!selectable)
        item->setFlags(
            item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
    itemModel->setItem(itemModel->rowCount() - 1, column, item);
    return item;
}

QPixmap ResultView2::signaturePixmap(int code) const
{
    // An unknown code gives a null pixmap, for which the delegate draws nothing.
    return signaturePixmaps ? signaturePixmaps->value(code) : QPixmap();
}

QPixmap ResultView2::mapTypeStrip(const QStringList &types) const
{
    // The list must not be empty, since first() requires an element; addHitRow() checks this
    // before calling.
    const QPixmap s0 = mapTypeSwatches.value(types.first());
    if (types.size() == 1)
        return s0;
    const double scale = MyUI::scale();
    const int w0 = s0.width();
    const int n = types.size();
    // Room for n swatches and the n - 1 gaps between them. At scale 1 three types need 32 * 3 + 10
    // * 2 = 116 pixels, with the swatches at 0, 42 and 84.
    QPixmap strip(int(w0 * n + scale * 10 * (n - 1)), s0.height());
    // A new pixmap has undefined contents, so the gaps must be cleared before drawing.
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.drawPixmap(0, 0, s0);
    int x = int(w0 + scale * 10);
    for (int i = 1; i < n; ++i) {
        p.drawPixmap(x, 0, mapTypeSwatches.value(types[i]));
        x = int(x + w0 + scale * 10);
    }
    return strip;
}

void ResultView2::addHitRow(int code, const QString &name, const QString &path,
    const MapEntry *entry, int group, bool showOnMap)
{
    // The cells go into the model of their group, not into the outer one, which lets each group be
    // sorted without mixing its hits with others.
    QStandardItemModel *m = itemModel->groupModel(group);
    QList<QStandardItem *> cells;
    for (int c = 0; c < 4; ++c) {
        auto *item = new QStandardItem;
        item->setData(group, GroupRole);
        cells << item;
    }
    QStandardItem *category = cells[CategoryColumn];
    category->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    // The icon is stored under a role of its own, because the style would place a decoration
    // beside the text; the delegate centres this one in the cell.
    category->setData(QIcon(signaturePixmap(code)), CellIconRole);
    if (signatureNames)
        category->setData(QStringLiteral("%1").arg(signatureNames->value(code)), Qt::ToolTipRole);
    // Serves two purposes: the sort key of the category column and the code that
    // slotTableItemClicked() reads back.
    category->setData(code, SortKeyRole);

    QStandardItem *nameCell = cells[NameColumn];
    nameCell->setText(name);
    QStandardItem *typeCell = cells[MapTypeColumn];
    typeCell->setData(int(Qt::AlignHCenter | Qt::AlignVCenter), Qt::TextAlignmentRole);
    QStandardItem *titleCell = cells[MapTitleColumn];
    if (entry) {
        // The id set here is what makes a row react to a double click. Without a catalogue entry
        // it stays empty, and slotTableItemClicked() ignores the row.
        nameCell->setData(entry->key.isEmpty() ? entry->id : entry->key, MapIdRole);
        nameCell->setData(showOnMap, ShowOnMapRole);
        nameCell->setData(path, PathRole);
        if (!entry->mapTypes.isEmpty()) {
            typeCell->setData(QIcon(mapTypeStrip(entry->mapTypes)), CellIconRole);
            typeCell->setData(entry->mapTypes.join(QLatin1Char('|')), Qt::ToolTipRole);
            // With several types only the first decides the place in the sorting, as in
            // sortedHits().
            typeCell->setData(mapTypeOrder.value(entry->mapTypes.first(), 0), SortKeyRole);
        }
        titleCell->setText(entryTitle(entry));
        ZRMapManager *cat = catalogue();
        if (cat && cat->isMapMissing(entry->key))
            titleCell->setData(QIcon(missingMapPixmap), Qt::DecorationRole);
    } else {
        titleCell->setText(tr("Keine Daten vorhanden"));
    }
    m->appendRow(cells);
    // The outer model has to count this row too, although its cells lie in the group model.
    itemModel->setRowCount(itemModel->rowCount() + 1);
}

QList<SearchHit> ResultView2::sortedHits(
    const QList<SearchHit> &hits, const QString &soundKey) const
{
    // The system locale may be C, where "Köln" sorts after "Kowloon"; the register is German.
    static const QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    ZRMapManager *cat = catalogue();
    struct Row
    {
        const SearchHit *hit;
        bool soundsAlike;
        QCollatorSortKey name;
        int position;
        QCollatorSortKey title;
    };
    std::vector<Row> rows;
    rows.reserve(size_t(hits.size()));
    for (const SearchHit &h : hits) {
        const MapEntry *e = cat ? cat->mapEntry(h.mapId) : nullptr;
        // Hits without an entry or without a map type keep -1 and so come before order 0 when
        // their names are equal.
        int position = -1;
        if (e && !e->mapTypes.isEmpty())
            position = mapTypeOrder.value(e->mapTypes.first(), 0);
        // The sound key and the collation keys are computed once per hit here; working them out in
        // the comparison would repeat this for every pair compared. Without a sound key no hit
        // counts as sounding alike.
        rows.push_back({&h, !soundKey.isEmpty() && phonetKey(h.name) == soundKey,
            collator.sortKey(h.name), position, collator.sortKey(e ? entryTitle(e) : QString())});
    }
    // Sorts by sound match, then name, then type, then map title: of two equal names, one on a
    // "Politik und Geschichte" map (1) comes before one on a "Wirtschaft und Entwicklung" map (2).
    // Hits equal in all four keep the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // The place typed must not sink below names that merely share its Double Metaphone key.
        if (a.soundsAlike != b.soundsAlike)
            return a.soundsAlike;
        const int names = a.name.compare(b.name);
        if (names != 0)
            return names < 0;
        if (a.position != b.position)
            return a.position < b.position;
        return a.title.compare(b.title) < 0;
    });
    QList<SearchHit> out;
    out.reserve(hits.size());
    for (const Row &r : rows)
        out << *r.hit;
    return out;
}

int ResultView2::fill(const SearchResults *results, const QString &text, RegisterAnswer answer)
{
    clear();
    if (!itemModel)
        return 0;
    QString notice;
    if (answer == RegisterAnswer::Stopped)
        notice = tr("Suche abgebrochen: Das Register ist zu umfangreich oder antwortet nicht.");
    else if (answer == RegisterAnswer::Unreadable)
        notice = tr("Das Register konnte nicht gelesen werden.");
    // Without results and without a notice the table stays empty. With a notice the work goes on,
    // so that the user learns why there are no hits.
    if (!results && notice.isEmpty())
        return 0;
    int total = 0;
    if (results) {
        for (const QList<SearchHit> &hits : *results)
            total += hits.size();
    }
    itemModel->leadingRow = !notice.isEmpty();
    // Null results also end here, because their total stays 0. The loop further down can therefore
    // use the pointer without a test.
    if (total == 0) {
        itemModel->flat = true;
        // A search cut short or refused found nothing only as far as it came.
        appendRowItem(NameColumn, false)->setText(notice.isEmpty() ? tr("Keine Treffer") : notice);
        // The dash stands for the map of "no hits"; a notice has none.
        newRowItem(MapTitleColumn, false)->setText(notice.isEmpty() ? tr("-") : QString());
        if (view) {
            // Also makes slotHeaderClicked() return early, as there are no groups to sort. The
            // next fill with hits switches sorting on again.
            view->setSortingEnabled(false);
            for (int c = 0; c < 3; ++c)
                view->resizeColumnToContents(c);
        }
        return 0;
    }
    if (!notice.isEmpty())
        appendRowItem(NameColumn, false)->setText(notice);
    itemModel->flat = false;
    if (view)
        view->setSortingEnabled(true);
    ZRMapManager *cat = catalogue();
    const QString soundKey = text.isEmpty() ? QString() : phonetKey(text);
    for (auto it = results->constBegin(); it != results->constEnd(); ++it) {
        if (it.value().isEmpty())
            continue;
        const QList<SearchHit> hits = sortedHits(it.value(), soundKey);
        const GroupRow *g = groupOf(it.key());
        if (g)
            appendRowItem(0, false)->setText(tr(g->title).arg(hits.size()));
        for (const SearchHit &hit : qAsConst(hits)) {
            const MapEntry *entry = cat ? cat->mapEntry(hit.mapId) : nullptr;
            // A fixed code from the table replaces the hit's own: a map title shows 99, while an
            // exact hit, with -1 in the table, keeps its code.
            const int code = g && g->code >= 0 ? g->code : hit.code;
            addHitRow(code, hit.name, hit.polygon, entry, it.key(), g ? g->showOnMap : true);
        }
    }
    if (view) {
        view->resizeRowsToContents();
        for (int c = 0; c < 3; ++c)
            view->resizeColumnToContents(c);
    }
    // Counts the hits only, not the title rows or the notice.
    return total;
}

void ResultView2::slotHeaderClicked(int column)
{
    if (!view || !view->isSortEnabled() || !itemModel)
        return;
    // The groups reorder inside their own models, so the outer model has to announce the change
    // itself for the views to refresh.
    itemModel->sortGroups(column);
    emit itemModel->layoutChanged();
}

void ResultView2::slotSectionResized(int, int, int)
{
    if (!resizeTimer) {
        resizeTimer = new QTimer;
        resizeTimer->setSingleShot(true);
        resizeTimer->setInterval(1000);
        connect(resizeTimer, &QTimer::timeout, view, &QTableView::resizeRowsToContents);
    }
    if (resizeTimer->isActive())
        resizeTimer->stop();
    // Dragging a column edge sends many signals. Each one restarts the second of waiting, so the
    // costly fitting of row heights runs once, after the dragging has stopped.
    resizeTimer->start();
}

void ResultView2::slotTableItemClicked(const QModelIndex &index)
{
    const QAbstractItemModel *m = index.model();
    if (!m)
        return;
    const int row = index.row();
    // Title rows, the notice and hits without a catalogue entry carry no map id and end here.
    const QString mapId = m->index(row, NameColumn).data(MapIdRole).toString();
    if (mapId.isEmpty())
        return;
    RegisterHitRecord record;
    record.mapId = mapId;
    record.code = m->index(row, CategoryColumn).data(SortKeyRole).toInt();
    const bool showOnMap = m->index(row, NameColumn).data(ShowOnMapRole).toBool();
    MapObjectInfo hit;
    if (showOnMap) {
        record.name = m->index(row, NameColumn).data(Qt::DisplayRole).toString();
        record.path = m->index(row, NameColumn).data(PathRole).toString();
        hit = mapObjectInfoOf(nullptr, record);
    }

    AppContext *a = AppContext::instance();
    ZRViewControl *control = a && a->produkt() ? a->produkt()->viewControl() : nullptr;
    ZRViewObject *active = control ? control->activeView() : nullptr;
    // The id compared with the hit's map decides whether the hit can be marked right away or
    // another map must be opened first.
    QString shown = active ? active->mapId() : QString();
    // Of a blend group the member on screen counts, the one whose legend is shown.
    if (active && active->map() && active->map()->isBlendable()
        && !active->legendeManager()->legendId().isEmpty())
        shown = active->legendeManager()->legendId();
    auto *window = view ? qobject_cast<ZRBasisWidget *>(view->window()) : nullptr;

    // The wanted map is already on screen. A title hit then has nothing left to show and only gets
    // a message; a register hit is marked in the current view. The window closes in both cases.
    if (active && mapId == shown) {
        if (!showOnMap) {
            if (Messages::shared())
                Messages::shared()->information(ShellHooks::topWidget(), tr("Information"),
                    tr("Die gewählte Karte wird bereits angezeigt."), QMessageBox::Ok);
            if (window)
                window->slotClose();
            return;
        }
        offerAllLayers();
        if (window)
            window->slotClose();
        if (active->zrScene() && active->zrScene()->drawingController())
            active->zrScene()->drawingController()->adjustItemsToZoom();
        active->showSearchHit(hit, false);
        return;
    }
    // The hit is handed to the active view before the signal goes out. Without an active view only
    // the change of map is requested.
    if (showOnMap && active)
        active->showSearchHit(hit, true);
    emit signalChangeMapView(mapId);
}

void ResultView2::offerAllLayers()
{
    AppContext *a = AppContext::instance();
    if (!a || !a->produkt() || !a->produkt()->hasSkinManager())
        return;
    auto *page = qobject_cast<EbenenPage *>(
        findChildWidget(a->produkt()->skinManager()->tabMenu(), QStringLiteral("pageEbenen")));
    // The question is asked only while some text part is switched off; otherwise no layer choice
    // needs changing.
    if (!page || page->allTextPartsChecked() || !Messages::shared())
        return;
    const int answer = Messages::shared()->question(ShellHooks::topWidget(), tr("Ebenenauswahl"),
        tr("Möchten Sie alle Ebenen einschalten, um das Suchergebnis sichtbar zu machen? Ihre "
           "aktuelle Ebenenauswahl wird gespeichert."),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Saving must come before the second click, which changes the choice; the other way round the
    // user's own selection would be lost. If all map parts are already on, switching on the labels
    // is enough.
    page->button(EbenenPage::SaveChoice)->click();
    page->button(page->allMapPartsChecked() ? EbenenPage::AllLabels : EbenenPage::AllContent)
        ->click();
}

ResultViewDelegate::ResultViewDelegate()
    : QStyledItemDelegate(nullptr)
{
}

void ResultViewDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints background, selection and text first, so that the icon lies on top of
    // them.
    QStyledItemDelegate::paint(painter, option, index);
    const QVariant v = index.data(CellIconRole);
    QIcon icon;
    // Cells without a stored icon leave this null, and the base painting stands as it is.
    if (v.canConvert<QIcon>())
        icon = v.value<QIcon>();
    if (icon.isNull())
        return;
    painter->save();
    const QSize size = icon.actualSize(option.decorationSize, QIcon::Normal, QIcon::Off);
    const QPixmap pixmap = icon.pixmap(size, QIcon::Normal, QIcon::Off);
    const QPoint c = option.rect.center();
    // Half the pixmap size is taken off the cell's centre: a 32 pixel icon around x = 50 starts at
    // 34.
    painter->drawPixmap(c.x() - pixmap.width() / 2, c.y() - pixmap.height() / 2, pixmap);
    painter->restore();
}

QSize ResultViewDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class does not know CellIconRole, so the centred icon adds nothing to the size it
    // returns.
    return QStyledItemDelegate::sizeHint(option, index);
}
