/*
 * Shows maps by subject: the groups in the top bar, the subgroups of one group in the table and
 * the maps of all groups in the cover flow. updateContent collects the cover flow items and
 * activates a top row, while fillTable rebuilds the table for a single group. Group and subgroup
 * travel inside the map id, which fillTableRows extends by "#group.subgroup"; topKeyOfMap,
 * tableTitleOfMap and mapGroupOf get the numbers back through parseSachgruppenId. Subgroups are
 * numbered from 1, though their names lie in a list that starts at 0.
 */
#include "browser/PageSachgruppen2.h"

#include "browser/CfScene.h"
#include "browser/HighlightScrollBar.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/PageVerzeichnis2.h"
#include "browser/TableWidgetUi2.h"
#include "browser/TopBarWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/MapEntry.h"
#include "catalogue/SGCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "ui_PageSachgruppen2.h"
#include "ui_TopBarWidget2.h"

#include <QFile>
#include <QListView>

PageSachgruppen2::PageSachgruppen2(QWidget *parent)
    : QWidget(parent)
    , ContentHelper2(this)
    , ui(new Ui::PageSachgruppen2)
{
    // fillTable puts only the subgroups of one group into the table, unlike a page whose table
    // lists everything at once.
    tableHoldsAllKeys = false;
    ui->setupUi(this);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_3, ui->verticalLayout, ui->verticalLayout_2});
    setUpListPage(ui->topBar, ui->table, ui->views);
    applyStyle();
    retranslate();
    ui->trenner1->hide();
    ui->trenner2->hide();
}

PageSachgruppen2::~PageSachgruppen2()
{
    delete ui;
}

void PageSachgruppen2::applyStyle()
{
    MyUI::instance()->stylePageSachgruppen2(ui);
    coverFlowScene->setColours(skinColor(170), skinColor(160));
}

void PageSachgruppen2::retranslate()
{
    ContentHelper2::retranslate();
    setTableTitle(tr("Unterthemen"));
}

void PageSachgruppen2::updateContent(int row)
{
    ui->topBar->setSGCatalogue(sgCatalogue);
    startRefill(ui->wTopBar, row);

    ZRMapManager *maps = mapManager();
    CoverFlowItems items;
    const QString placeholder = placeholderImagePath();
    if (maps && sgCatalogue) {
        for (int group : sgCatalogue->groups()) {
            const int subgroups = maps->sgSubgroups(group).size();
            // sgMaps counts subgroups from 1, so a group with three subgroups is asked for 1, 2
            // and 3.
            for (int k = 1; k <= subgroups; ++k)
                addGroupMaps(items, maps->sgMaps(group, k), group, k, placeholder);
        }
    }
    showCoverFlowItems(items);

    // The first group starts selected, whatever number it has.
    const QAbstractItemModel *model = topTable->model();
    const int rows = model ? model->rowCount() : 0;
    // Brings the wanted row into the range of the table: with nine rows, -1 becomes 0 and 12
    // becomes 8.
    activateTopRow(qBound(0, row, rows - 1));
}

void PageSachgruppen2::fillTable(int group)
{
    ZRMapManager *maps = mapManager();
    const QStringList subgroups = maps ? maps->sgSubgroups(group) : QStringList();
    // Also the case without a manager. The old rows stay in the model but are hidden with the
    // table until a group with subgroups shows it again.
    if (subgroups.isEmpty()) {
        table->hide();
        mapTitleWidget->hide();
        return;
    }
    table->clearSelection();
    MyListModel *model = tableWidget->model;
    fillTableRows(model, group, subgroups);
    table->show();
    mapTitleWidget->show();
    setTableTitle(tr("Unterthemen"));
    // The table is as high as its lowest column.
    int bottom = 0;
    QMap<int, int> columns;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QRect rect = table->visualRect(model->index(r, 0));
        // Left edge divided by width gives the column, and later rows overwrite earlier ones, so
        // each column keeps the end of its last row. The width test also prevents a division by
        // zero. With a width of 200, rows at left 0 and 200 fall into columns 0 and 1; if these
        // end at 90 and 60, the height at scale 1 becomes 20 + 90 = 110. The 1 is added because
        // QRect::bottom is the last line inside the rectangle.
        if (rect.width() > 0)
            columns[rect.left() / rect.width()] = rect.bottom() + 1;
    }
    for (int value : qAsConst(columns))
        bottom = qMax(bottom, value);
    table->setMaximumHeight(int(20 * MyUI::scale() + bottom));
}

// Needs a map manager, which fillTable guarantees by stopping when there are no subgroups. A
// subgroup without maps, or whose first map is unknown, still gets a row with its title, but
// neither badge nor map id.
void PageSachgruppen2::fillTableRows(MyListModel *model, int group, const QStringList &subgroups)
{
    model->clear();
    ZRMapManager *maps = mapManager();
    int remembered = -1;
    for (int k = 1; k <= subgroups.size(); ++k) {
        const QStringList list = maps->sgMaps(group, k);
        auto *item = new MyListItem;
        item->title = subgroups[k - 1];
        if (!list.isEmpty())
            if (MapEntry *entry = maps->mapEntry(list.first())) {
                const QString count = QStringLiteral("%1").arg(list.size());
                item->icon.addPixmap(badgePixmap(count, Qt::transparent, QColor(0, 69, 139)),
                    QIcon::Selected, QIcon::On);
                item->icon.addPixmap(
                    badgePixmap(count, Qt::transparent, Qt::white), QIcon::Normal, QIcon::On);
                // The row stands for the subgroup's first map. For group 3 and subgroup 2 the id
                // ends in "#3.2", which tells apart the same map listed under several subgroups.
                item->mapId = entry->key + "#" + QStringLiteral("%1.%2").arg(group).arg(k);
            }
        appendTableRow(model, item, remembered);
    }
    selectRememberedRow(model, remembered);
    emit model->layoutChanged();
}

int PageSachgruppen2::topKeyOfMap(const QString &id)
{
    int group = -1;
    int k = -1;
    return parseSachgruppenId(id, group, k) ? group : -1;
}

QString PageSachgruppen2::tableTitleOfMap(const QString &id)
{
    int group = -1;
    int k = -1;
    ZRMapManager *maps = mapManager();
    if (!maps || !parseSachgruppenId(id, group, k))
        return QString();
    return maps->sgSubgroupName(group, k);
}

int PageSachgruppen2::topRowOfKey(int group)
{
    if (!sgCatalogue)
        return -1;
    // Positions count from 1, so the default 0 can only mean that the group is not listed.
    // Position 4 gives row 3.
    const int position = sgCatalogue->groups().key(group, 0);
    return position > 0 ? position - 1 : -1;
}

int PageSachgruppen2::tableRowOfKey(int)
{
    // The table holds one group at a time, so its rows begin at the top for any group.
    return 0;
}

void PageSachgruppen2::topKeySelected(int)
{
    // Groups have no colour of their own here; the title gets the same neutral background for each
    // of them.
    if (coverFlowScene)
        coverFlowScene->setTitleBackground(skinColor(250));
}

ContentHelper2::MapGroup PageSachgruppen2::mapGroupOf(const QString &id)
{
    MapGroup group;
    ZRMapManager *maps = mapManager();
    // The parser writes into the group directly, so a failure returns a fresh empty group instead
    // of the partly filled one.
    if (!maps || !parseSachgruppenId(id, group.key1, group.key2))
        return {};
    group.mapIds = maps->sgMaps(group.key1, group.key2);
    if (group.mapIds.isEmpty())
        return {};
    group.header = maps->sgGroupName(group.key1);
    group.subheader = maps->sgSubgroupName(group.key1, group.key2);
    // This text stands in for a missing subgroup name and is not wanted as a subheading.
    if (group.subheader.contains(QLatin1String("Kein Unterthema vorhanden")))
        group.subheader.clear();
    // The title is looked up with the id passed in, not with the first of mapIds.
    group.firstTitle = maps->mapTitle(id);
    return group;
}

void PageSachgruppen2::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    refreshHighlights({mapTableBar, thumbnailBar, tableBar, topTableBar});
}
