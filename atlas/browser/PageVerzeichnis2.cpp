/*
 * Connects the topics and subtopics of the map manager with the list, table and cover flow
 * handling of ContentHelper2. Topics are identified by number and subtopics by their index within
 * the topic; this pair travels inside map ids and is read back with parseVerzeichnisId.
 * updateContent fills the top bar and the cover flow and then activates a row, while fillTable
 * lists the subtopics of all topics one after another. The key and row functions translate between
 * topic numbers and positions in these two lists, so they must follow the same order.
 */
#include "browser/PageVerzeichnis2.h"

#include "browser/BrowserContext.h"
#include "browser/CfScene.h"
#include "browser/HighlightScrollBar.h"
#include "browser/KartenTitelWidget3.h"
#include "browser/MyListModel.h"
#include "browser/TableWidgetUi2.h"
#include "browser/TopBarWidget2.h"
#include "browser/ViewsWidgetUi2.h"
#include "catalogue/MapEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "mainwindow/skin/MyUI.h"
#include "mainwindow/skin/SkinColors.h"
#include "ui_PageVerzeichnis2.h"
#include "ui_TopBarWidget2.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QScrollBar>

PageVerzeichnis2::PageVerzeichnis2(QWidget *parent)
    : QWidget(parent)
    , ContentHelper2(this)
    , ui(new Ui::PageVerzeichnis2)
{
    // The form comes first, because applyStyle and retranslate reach into its widgets. The page is
    // passed twice, once as the widget and once as its helper base.
    setUpForm(this, this, ui);
    applyStyle();
    retranslate();
    ui->trenner1->hide();
    ui->trenner2->hide();
}

// Static and free of page members, so that another page can pass its own widget, helper and form
// object. setupUi has to run before the layouts and views are used.
void PageVerzeichnis2::setUpForm(QWidget *page, ContentHelper2 *helper, Ui::PageVerzeichnis2 *ui)
{
    ui->setupUi(page);
    MyUI::instance()->scaleLayouts(
        {ui->verticalLayout_3, ui->horizontalLayout, ui->verticalLayout});
    ui->topBar->ui->lv->setFlow(QListView::TopToBottom);
    helper->setUpListPage(ui->topBar, ui->table, ui->views);
}

PageVerzeichnis2::~PageVerzeichnis2()
{
    delete ui;
}

void PageVerzeichnis2::applyStyle()
{
    MyUI::instance()->stylePageVerzeichnis2(ui);
    coverFlowScene->setColours(skinColor(170), skinColor(160));
}

void PageVerzeichnis2::retranslate()
{
    ContentHelper2::retranslate();
    setTableTitle(tr("Titel"));
}

// The top bar gets the catalogue before the refill starts, and the row is activated last, when the
// cover flow already holds its items. Without a map manager or catalogue the cover flow is given
// an empty list.
void PageVerzeichnis2::updateContent(int row)
{
    ui->topBar->setVZCatalogue(vzCatalogue);
    startRefill(ui->wTopBar, row);

    ZRMapManager *maps = mapManager();
    CoverFlowItems items;
    const QString placeholder = placeholderImagePath();
    if (maps && vzCatalogue) {
        // The loop runs over the values of the list, the topic numbers; its keys are the positions
        // that topRowOfKey works with.
        for (int topic : vzCatalogue->list()) {
            const int subtopics = maps->vzSubtopics(topic).size();
            for (int s = 0; s < subtopics; ++s)
                addGroupMaps(items, maps->vzMaps(topic, s), topic, s, placeholder);
        }
    }
    showCoverFlowItems(items);
    activateTopRow(row);
}

// The key is ignored because the table shows all topics at once. The rows are announced with a
// single layoutChanged after the last topic.
void PageVerzeichnis2::fillTable(int)
{
    table->clearSelection();
    MyListModel *model = tableWidget->model;
    model->clear();
    ZRMapManager *maps = mapManager();
    if (maps)
        for (int topic : maps->tables().vzTopicNames.keys())
            fillTableRows(model, topic, maps->vzSubtopics(topic));
    emit model->layoutChanged();
    tableWidget->show();
    mapTitleWidget->show();
    setTableTitle(tr("Titel"));
}

// Appends one row per subtopic without clearing the model, so that fillTable can call it topic by
// topic. The map manager must exist if there are subtopics. Without a catalogue the badges are
// gray.
void PageVerzeichnis2::fillTableRows(MyListModel *model, int topic, const QStringList &subtopics)
{
    ZRMapManager *maps = mapManager();
    const QColor colour = vzCatalogue ? vzCatalogue->color(topic) : QColor(Qt::gray);
    int remembered = -1;
    for (int s = 0; s < subtopics.size(); ++s) {
        const QStringList list = maps->vzMaps(topic, s);
        auto *item = new MyListItem;
        item->title = subtopics[s];
        // The first map of a subtopic supplies the badge and the id. A subtopic without maps still
        // gets its row, which keeps the row count in tableRowOfKey right.
        if (!list.isEmpty())
            if (MapEntry *entry = maps->mapEntry(list.first())) {
                item->icon.addPixmap(
                    badgePixmap(entry->pageText, colour), QIcon::Normal, QIcon::Off);
                // The suffix records where the map was listed: subtopic 0 of topic 3 gives the
                // entry key followed by "#3.0".
                item->mapId = entry->key + "#" + QStringLiteral("%1.%2").arg(topic).arg(s);
            }
        appendTableRow(model, item, remembered);
    }
    selectRememberedRow(model, remembered);
}

// Gives -1 for an id that carries no topic and subtopic.
int PageVerzeichnis2::topKeyOfMap(const QString &id)
{
    int topic = -1;
    int subtopic = -1;
    return parseVerzeichnisId(id, topic, subtopic) ? topic : -1;
}

QString PageVerzeichnis2::tableTitleOfMap(const QString &id)
{
    int topic = -1;
    int subtopic = -1;
    ZRMapManager *maps = mapManager();
    if (!maps || !parseVerzeichnisId(id, topic, subtopic))
        return QString();
    return maps->vzSubtopicName(topic, subtopic);
}

// Positions in the list start at 1 and rows at 0: a topic at position 3 is in row 2. An unknown
// topic yields the default 0 and so -1.
int PageVerzeichnis2::topRowOfKey(int topic)
{
    if (!vzCatalogue)
        return -1;
    const int position = vzCatalogue->list().key(topic, 0);
    return position > 0 ? position - 1 : -1;
}

// Adds up the subtopics of all topics with a smaller number. If topics 1 and 2 have 4 and 2
// subtopics, topic 3 starts at row 6. This holds as long as fillTable lists the topics in
// ascending order.
int PageVerzeichnis2::tableRowOfKey(int topic)
{
    ZRMapManager *maps = mapManager();
    int row = 0;
    if (maps)
        for (int t : maps->tables().vzTopicNames.keys())
            if (t < topic)
                row += maps->vzSubtopics(t).size();
    return row;
}

// An id that does not parse and a subtopic without maps both give an empty group, so a caller
// never gets headings without maps.
ContentHelper2::MapGroup PageVerzeichnis2::mapGroupOf(const QString &id)
{
    MapGroup group;
    ZRMapManager *maps = mapManager();
    if (!maps || !parseVerzeichnisId(id, group.key1, group.key2))
        return {};
    group.mapIds = maps->vzMaps(group.key1, group.key2);
    if (group.mapIds.isEmpty())
        return {};
    group.header = maps->vzTopicName(group.key1);
    group.subheader = maps->vzSubtopicName(group.key1, group.key2);
    // This text is the catalogue's entry for a topic without subtopics and would mean nothing as a
    // subheading.
    if (group.subheader.contains(QLatin1String("Kein Unterthema vorhanden")))
        group.subheader.clear();
    group.firstTitle = maps->mapTitle(id);
    return group;
}

void PageVerzeichnis2::resizeEvent(QResizeEvent *event)
{
    // The base class handles the new size first; then the marks on the three scroll bars are
    // refreshed.
    QWidget::resizeEvent(event);
    refreshHighlights({mapTableBar, thumbnailBar, tableBar});
}
