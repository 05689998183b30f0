/*
 * Lists what can be downloaded in a tree, lets the user tick rows and keeps the size of the
 * selection current. A check begins in slotButtonClicked or slotCheckForUpdate, which lock the
 * controls, and ends in slotNewMaps, which rebuilds or clears the tree, ticks the updates and
 * unlocks. The rows are the page's records: column 0 holds title and tick, column 1 the progress,
 * column 2 the state, address, size, hash and flags, which the helpers read back. Folders and
 * workers set from outside take precedence over those of the application; with neither, the worker
 * getters return null.
 */
#include "products/KartenDLWidget3.h"
#include "mainwindow/skin/MyUI.h"
#include "ui_KartenDLWidget3.h"

#include "catalogue/MapEntry.h"
#include "catalogue/VZCatalog.h"
#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/CommandLine.h"
#include "core/DirectoryLocks.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/skin/IconStore.h"
#include "products/ArchiveJobs.h"
#include "products/ColumnFit.h"
#include "products/DownloadDelegate.h"
#include "products/SimpleDownloadManager.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "products/ZRHomeWidget.h"
#include "search/RegisterSearch.h"
#include "search/ZRResultWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <functional>

namespace {

// The first page of the program run owns the update manager's link to a page.
QPointer<KartenDLWidget3> linkedPage;

qint64 itemSize(const QTreeWidgetItem *item)
{
    return item->data(2, KartenDLWidget3::SizeRole).toLongLong();
}

int itemState(const QTreeWidgetItem *item)
{
    return item->data(2, KartenDLWidget3::StateRole).toInt();
}

void forEachLeaf(QTreeWidgetItem *item, const std::function<void(QTreeWidgetItem *)> &f)
{
    // An item without children is its own leaf, so a topic without maps is visited too; it has no
    // size role and adds 0 to a sum.
    if (item->childCount() == 0) {
        f(item);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        forEachLeaf(item->child(i), f);
}

} // namespace

ProduktContext *KartenDLWidget3::runningEdition()
{
    AppContext *app = AppContext::instance();
    // The product is asked for only after the context and the platform host confirm there is one.
    // Callers take null as no edition and leave out the edition's rows or folder.
    return app && PlatformHost::current()->hasProdukt() && app->produkt()->hasCurrentEdition()
        ? app->produkt()
        : nullptr;
}

KartenDLWidget3::KartenDLWidget3(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::KartenDLWidget3>())
{
    ui->setupUi(this);
    loadStateIcons();
    retranslate();
    AppContext *app = AppContext::instance();
    const double scale = app ? app->scale() : 1.0;
    ui->treeWidget->setColumnWidth(0, int(426 * scale));
    ui->treeWidget->setColumnWidth(2, int(132 * scale));
    auto *delegate = new DownloadDelegate(this);
    // The delegate keeps pointers to both maps, so texts replaced by retranslate appear without
    // handing them over again.
    delegate->setTables(&m_stateIcons, &m_stateTexts);
    if (app)
        delegate->setLoadedIcon(PlatformHost::current()->iconStore()->pixmap(12));
    ui->treeWidget->setItemDelegate(delegate);
    ui->treeWidget->setFocusPolicy(Qt::NoFocus);
    if (app)
        ui->treeWidget->setIconSize(PlatformHost::current()->iconStore()->pixmap(12).size());

    ui->btnLaden->setEnabled(false);
    ui->btnAbbrechen->setEnabled(false);
    m_buttons = new QButtonGroup(this);
    // slotButtonClicked compares this name to tell a click by the user from a call made in code,
    // so both places must change together.
    m_buttons->setObjectName(QStringLiteral("btnGroup123"));
    m_buttons->setExclusive(false);
    m_buttons->addButton(ui->btnLaden, Load);
    m_buttons->addButton(ui->btnAbbrechen, Cancel);
    m_buttons->addButton(ui->cbOnlyAll, OnlyAll);
    m_buttons->addButton(ui->btnAktualisieren, Refresh);
    connect(m_buttons, &QButtonGroup::idClicked, this, &KartenDLWidget3::slotButtonClicked);
    connect(ui->treeWidget, &QTreeWidget::itemClicked, this, &KartenDLWidget3::slotItemClicked);

    m_downloadManager = new SimpleDownloadManager(this);
    connect(m_downloadManager, &SimpleDownloadManager::signalDownloadComplete, this,
        &KartenDLWidget3::slotFinished);
    connect(m_downloadManager, &SimpleDownloadManager::signalProgress, this,
        &KartenDLWidget3::slotProgress);
    connect(m_downloadManager, &SimpleDownloadManager::signalBytesReceived, this,
        &KartenDLWidget3::slotBytesReceived);

    ui->lblDownloadSize->setText(sizeText(0));
    ui->lblAllDownloadSize->setText(sizeText(0));
    ui->treeWidget->header()->show();
    // Called for its side effect: it connects this page to the update manager if no other page
    // holds that link.
    if (app)
        updateManager();
    setBusy(false);
    ui->treeWidget->resizeColumnToContents(1);
    // The width of column 1 set just above must be in place, since the constructor fits column 0
    // at once from what the other columns leave. The tree owns the object.
    new FirstColumnYields(ui->treeWidget, int(426 * scale), int(132 * scale), int(160 * scale));
    MyUI::instance()->styleKartenDLWidget3(ui.get());
}

KartenDLWidget3::~KartenDLWidget3()
{
    if (m_locks)
        m_locks->unlockAll();
}

void KartenDLWidget3::setFolders(
    const QString &download, const QString &material, const QString &data)
{
    m_downloadFolder = download;
    m_materialFolder = material;
    m_dataFolder = data;
}

// A null worker brings back the one from the application context. The unique connection keeps a
// second call with the same manager from running slotNewMaps twice per signal.
void KartenDLWidget3::setWorkers(Unzip2 *unzipper, Copier *copier, UpdateManager *manager)
{
    m_unzipper = unzipper;
    m_copier = copier;
    m_updateManager = manager;
    if (manager) {
        connect(manager, &UpdateManager::signalUpdates, this, &KartenDLWidget3::slotNewMaps,
            Qt::UniqueConnection);
        manager->setIndicator(ui->indicator);
    }
}

// Returns a manager set from outside first, then the application's, else null. The application's
// manager is linked to one page at a time: a second page gets the pointer but neither the signal
// nor the indicator while the first page exists. linkedPage becomes null by itself when that page
// is destroyed.
UpdateManager *KartenDLWidget3::updateManager()
{
    if (m_updateManager)
        return m_updateManager;
    AppContext *app = AppContext::instance();
    if (!app)
        return nullptr;
    UpdateManager *manager = app->updateManager();
    // A later page takes over the link once the first is gone.
    if (!linkedPage) {
        linkedPage = this;
        connect(manager, &UpdateManager::signalUpdates, this, &KartenDLWidget3::slotNewMaps,
            Qt::UniqueConnection);
        manager->setIndicator(ui->indicator);
    }
    return manager;
}

QString KartenDLWidget3::downloadFolder() const
{
    return m_downloadFolder.isEmpty()
        ? PlattformFileStructure::downloadFolder(QStringLiteral("Download"))
        : m_downloadFolder;
}

QString KartenDLWidget3::materialFolder() const
{
    if (!m_materialFolder.isEmpty())
        return m_materialFolder;
    ProduktContext *edition = runningEdition();
    return edition ? edition->materialPath() : QString();
}

QString KartenDLWidget3::dataFolder() const
{
    return m_dataFolder.isEmpty() ? PlattformFileStructure::dataFolder() : m_dataFolder;
}

QString KartenDLWidget3::staging(const QString &relative) const
{
    return downloadFolder() + QLatin1Char('/') + relative;
}

Unzip2 *KartenDLWidget3::unzipper() const
{
    if (m_unzipper)
        return m_unzipper;
    AppContext *app = AppContext::instance();
    return app ? app->unzipper() : nullptr;
}

Copier *KartenDLWidget3::copier() const
{
    if (m_copier)
        return m_copier;
    AppContext *app = AppContext::instance();
    return app ? app->copier() : nullptr;
}

DirectoryLocks *KartenDLWidget3::directoryLocks()
{
    // Created once with the folders valid at that moment, so setFolders has to be called before
    // the first use; a later change does not create the locks anew.
    if (!m_locks)
        m_locks = std::make_unique<DirectoryLocks>(downloadFolder(), dataFolder());
    return m_locks.get();
}

void KartenDLWidget3::information(const QString &text)
{
    AppContext *app = AppContext::instance();
    const auto box = Messages::create();
    box->information(
        app ? ShellHooks::topWidget() : window(), tr("Information"), text, QMessageBox::Ok);
}

void KartenDLWidget3::loadStateIcons()
{
    if (!AppContext::instance())
        return;
    m_stateIcons.insert(Loaded, IconStore::icon(QStringLiteral("geladen_rechteck")));
    m_stateIcons.insert(NotLoaded, IconStore::icon(QStringLiteral("nicht-geladen_rechteck")));
    m_stateIcons.insert(Update, IconStore::icon(QStringLiteral("update_rechteck")));
    m_stateIcons.insert(New, IconStore::icon(QStringLiteral("neue-karte_rechteck")));
    m_stateIcons.insert(Failed, IconStore::icon(QStringLiteral("warnung")));
    m_stateIcons.insert(Downloading, PlatformHost::current()->iconStore()->pixmap(16));
}

void KartenDLWidget3::retranslate()
{
    ui->retranslateUi(this);
    m_stateTexts.insert(Loaded, tr("Geladen"));
    m_stateTexts.insert(NotLoaded, tr("Nicht geladen"));
    m_stateTexts.insert(Update, tr("Aktualisieren"));
    m_stateTexts.insert(New, tr("Neu"));
    m_stateTexts.insert(Failed, tr("Fehler"));
    m_stateTexts.insert(Downloading, tr("Herunterladen ..."));
    // The form's text would otherwise replace the running download's.
    ui->btnLaden->setText(m_busy ? tr("Laden..") : tr("Auswahl laden"));
}

// Counts in steps of 1024: 1572864 bytes give "1.5 MB" and 3221225472 give "3.0 GB". Exactly 1024
// MB still reads "1024.0 MB", because the change to GB needs more than that.
QString KartenDLWidget3::sizeText(qint64 bytes)
{
    double value = double(bytes) / 1048576.0;
    if (value > 1024)
        return QString::asprintf("%.1f", value / 1024) + QStringLiteral(" GB");
    return QString::asprintf("%.1f", value) + QStringLiteral(" MB");
}

// Tree building ----------------------------------------------------------------------------

QTreeWidgetItem *KartenDLWidget3::addTopLevelItem(const QString &title)
{
    auto *item = new QTreeWidgetItem(ui->treeWidget);
    item->setText(0, title);
    item->setCheckState(0, Qt::Unchecked);
    // With auto-tristate the box reflects the children, and ticking it passes the tick down to
    // them, disabled ones included; tickUpdates corrects those afterwards.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate
        | Qt::ItemIsEnabled);
    item->setData(1, ProgressRole, -1);
    item->setData(2, TopLevelRole, true);
    return item;
}

// Reuses child n if there is one and appends otherwise; child() gives null for an index out of
// range.
QTreeWidgetItem *KartenDLWidget3::secondLevelItem(
    QTreeWidgetItem *parent, int n, const QString &title)
{
    QTreeWidgetItem *item = parent->child(n);
    if (!item)
        item = new QTreeWidgetItem(parent);
    item->setText(0, title);
    item->setCheckState(0, Qt::Unchecked);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    item->setData(1, ProgressRole, -1);
    item->setData(2, SecondLevelRole, true);
    return item;
}

QTreeWidgetItem *KartenDLWidget3::leafItem(QTreeWidgetItem *parent, int n)
{
    QTreeWidgetItem *item = n >= 0 ? parent->child(n) : nullptr;
    if (!item)
        item = new QTreeWidgetItem(parent);
    item->setCheckState(0, Qt::Unchecked);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    item->setData(1, ProgressRole, -1);
    return item;
}

void KartenDLWidget3::setState(QTreeWidgetItem *item, int state, bool initial)
{
    item->setData(2, StateRole, state);
    // InitialStateRole keeps the state a row was listed with, while StateRole may move on.
    if (initial)
        item->setData(2, InitialStateRole, state);
}

void KartenDLWidget3::setDownload(
    QTreeWidgetItem *item, const QString &url, qint64 size, const QString &hash)
{
    item->setData(2, UrlRole, url);
    item->setData(2, SizeRole, size);
    item->setData(2, HashRole, hash);
}

// Compares the displayed title, so the caller must pass the text in the language the tree was
// built in.
QTreeWidgetItem *KartenDLWidget3::groupItem(const QString &title) const
{
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i) {
        if (ui->treeWidget->topLevelItem(i)->text(0) == title)
            return ui->treeWidget->topLevelItem(i);
    }
    return nullptr;
}

QList<QTreeWidgetItem *> KartenDLWidget3::leaves() const
{
    QList<QTreeWidgetItem *> result;
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i) {
        // Starts below the groups, so a group without rows is not taken for a leaf.
        QTreeWidgetItem *top = ui->treeWidget->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            forEachLeaf(top->child(j), [&](QTreeWidgetItem *leaf) { result << leaf; });
    }
    return result;
}

void KartenDLWidget3::clearTree()
{
    ui->treeWidget->clear();
    m_queue.clear();
    m_failedExtras.clear();
    m_loadedAtCollection.clear();
    m_arrivedRows.clear();
    m_installedKeys.clear();
    m_checking = false;
    ui->indicator->stopAnimation();
    ui->btnAktualisieren->setEnabled(true);
    // An empty tree sums to 0, which also disables the load button and hides the progress bar.
    showSize(selectionSize());
}

// Builds the rows afresh from the manager's lists; item pointers and ticks from the former tree
// are gone afterwards. m_updatesPresent and the update texts are reset first because the builders
// only add to them.
void KartenDLWidget3::rebuildTree()
{
    ui->treeWidget->clear();
    m_queue.clear();
    m_failedExtras.clear();
    m_loadedAtCollection.clear();
    m_arrivedRows.clear();
    m_installedKeys.clear();
    m_updateTexts.clear();
    m_updatesPresent = false;
    m_newMapsPresent = false;
    // A program update is offered on its own: the other groups are not built, and pending map ids
    // stay stored for the next rebuild.
    if (addProgramItems()) {
        m_updatesPresent = true;
        // Delayed so that slotNewMaps can finish ticking and summing before a message box opens
        // and waits for an answer.
        QTimer::singleShot(150, this, &KartenDLWidget3::slotHasUpdate);
        return;
    }
    addMapItems();
    UpdateManager *manager = updateManager();
    if (manager && !manager->newMaps().isEmpty())
        addNewMapItems();
    addResourceItems();
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i)
        expandOfferedGroups(ui->treeWidget->topLevelItem(i));
    // Runs once the map rows exist, since the maps are looked up in the tree. The ids are then
    // dropped so that a later check does not tick them again.
    for (const QString &id : qAsConst(m_pendingMapIds))
        preselectMap(id);
    m_pendingMapIds.clear();
    offeredSize();
    if (m_updatesPresent)
        QTimer::singleShot(150, this, &KartenDLWidget3::slotHasUpdate);
}

bool KartenDLWidget3::addProgramItems()
{
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Programm"));
    UpdateManager *manager = updateManager();
    const UpdateItemPtr program
        = manager ? manager->updates().value(QStringLiteral("program")) : nullptr;
    QTreeWidgetItem *item = leafItem(group, -1);
    m_programUpdate = program && program->isUpdate;
    if (m_programUpdate) {
        item->setText(0, tr("Version: ") + program->version);
        setState(item, Update, true);
        setDownload(item, program->link, program->size, program->hash);
        item->setData(2, ProgramFlagRole, true);
        if (!program->description.isEmpty())
            m_updateTexts += program->description;
        expandOfferedGroups(group);
        // rebuildTree returns early on this path and skips offeredSize, so the size is set here.
        m_selectionSize = program->size;
        return true;
    }
    item->setText(0, tr("Version: ") + CommandLine::versionString());
    setState(item, Loaded, true);
    item->setCheckState(0, Qt::Unchecked);
    item->setDisabled(true);
    group->setDisabled(true);
    return false;
}

// Builds one row per catalogue topic with its maps below. A map takes one of four forms: installed
// and current (no flags), installed with an update (ticked and disabled, so the user cannot untick
// it), missing with a download (free to tick), or missing without one (disabled). A size of 0
// counts as no download.
void KartenDLWidget3::addMapItems()
{
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Karten"));
    ProduktContext *edition = runningEdition();
    UpdateManager *manager = updateManager();
    bool anyOffered = false;
    if (edition && edition->hasMapManager() && manager) {
        ZRMapManager *maps = edition->mapManager();
        int n = 0;
        for (const auto &topic : edition->vzCatalogue()->entries()) {
            QTreeWidgetItem *topicItem = secondLevelItem(group, n++, topic.second->name);
            bool offered = false;
            // Runs on across the subtopics, so their maps form one list below the topic: two
            // subtopics with 3 and 2 maps fill rows 0 to 4.
            int leaf = 0;
            const QStringList subtopics = maps->vzSubtopics(topic.first);
            for (int k = 0; k < subtopics.size(); ++k) {
                for (const QString &id : maps->vzMaps(topic.first, k)) {
                    QTreeWidgetItem *item = leafItem(topicItem, leaf++);
                    item->setData(2, MapIdRole, id);
                    item->setText(0, maps->mapTitle(id));
                    const UpdateItemPtr entry = manager->mapUpdates().value(id);
                    if (!maps->isMapMissing(id)) {
                        if (!entry || !entry->isUpdate) {
                            setState(item, Loaded, true);
                            item->setFlags(Qt::NoItemFlags);
                            continue;
                        }
                        m_updatesPresent = true;
                        setState(item, Update, true);
                        item->setCheckState(0, Qt::Checked);
                        item->setDisabled(true);
                        setDownload(item, entry->link, entry->size, entry->hash);
                        item->setData(2, MapFlagRole, true);
                        offered = offered || entry->size != 0;
                        continue;
                    }
                    setState(item, NotLoaded, true);
                    if (entry) {
                        setDownload(item, entry->link, entry->size, entry->hash);
                        item->setData(2, MapFlagRole, true);
                    }
                    if (entry && entry->size != 0)
                        offered = true;
                    else
                        item->setDisabled(true);
                }
            }
            if (!offered)
                topicItem->setDisabled(true);
            anyOffered = anyOffered || offered;
        }
    }
    if (!anyOffered)
        group->setDisabled(true);
}

// Uses the manager unchecked, so it must be called with one present, as rebuildTree does. Topics
// come in catalogue order, then those the catalogue lacks: with A and B in the catalogue and lists
// for B and C, the rows are B and C, because a topic without keys is skipped.
void KartenDLWidget3::addNewMapItems()
{
    m_newMapsPresent = false;
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Neue Karten"));
    UpdateManager *manager = updateManager();
    QStringList topics;
    if (ProduktContext *edition = runningEdition()) {
        for (const auto &topic : edition->vzCatalogue()->entries())
            topics << topic.second->name;
    }
    // Topics the catalogue does not know yet follow in the list's order.
    for (const QString &topic : manager->topicMaps().keys()) {
        if (!topics.contains(topic))
            topics << topic;
    }
    bool anyOffered = false;
    int n = 0;
    for (const QString &topic : qAsConst(topics)) {
        const QStringList keys = manager->topicMaps().value(topic);
        if (keys.isEmpty())
            continue;
        QTreeWidgetItem *topicItem = secondLevelItem(group, n++, topic);
        bool offered = false;
        int j = 0;
        for (const QString &key : keys) {
            const UpdateItemPtr entry = manager->newMaps().value(key);
            // A key without a record gets no row; j counts built rows, so the positions stay
            // without gaps.
            if (!entry)
                continue;
            QTreeWidgetItem *item = leafItem(topicItem, j++);
            item->setData(2, MapIdRole, key);
            item->setText(0, entry->title);
            m_newMapsPresent = true;
            // New maps are left unticked for the user to choose, and tickUpdates does not tick
            // them either.
            setState(item, New, true);
            setDownload(item, entry->link, entry->size, entry->hash);
            item->setData(2, MapFlagRole, true);
            if (entry->size == 0)
                item->setDisabled(true);
            else
                offered = true;
        }
        if (!offered)
            topicItem->setDisabled(true);
        anyOffered = anyOffered || offered;
    }
    if (!anyOffered)
        group->setDisabled(true);
}

void KartenDLWidget3::addResourceItems()
{
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Register"));
    // These rows follow the check and not the user: neither the group nor a row below it can be
    // ticked by hand.
    group->setFlags(
        group->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable));
    UpdateManager *manager = updateManager();
    if (!manager)
        return;
    int position = 0;
    for (auto it = manager->updates().cbegin(); it != manager->updates().cend(); ++it) {
        if (it.key() == QLatin1String("program") || it.key() == QLatin1String("update"))
            continue;
        const UpdateItemPtr entry = it.value();
        const bool offered = entry && (entry->isUpdate || entry->isNew);
        // "Geladen" only for what the installed list records: after a failed download it keeps
        // no version of the entry, and a check that fell back to that list must not call the
        // entry loaded.
        if (!offered && !manager->hasInstalledVersion(it.key()))
            continue;
        QTreeWidgetItem *item = leafItem(group, position++);
        item->setData(2, KeyRole, it.key());
        // An entry with nothing offered has no record of its own: the installed list's title.
        QString title = entry ? entry->title : manager->installedTitle(it.key());
        item->setText(0, title.isEmpty() ? it.key() : title);
        if (offered) {
            setDownload(item, entry->link, entry->size, entry->hash);
            // An update gets its tick from tickAll in slotNewMaps. A new entry has to be ticked
            // here, since tickUpdates passes over that state; an entry marked both ways ends up as
            // new.
            if (entry->isUpdate) {
                m_updatesPresent = true;
                setState(item, Update, true);
                if (!entry->description.isEmpty())
                    m_updateTexts += (m_updateTexts.isEmpty() ? QString() : QStringLiteral("\n"))
                        + entry->description;
            }
            if (entry->isNew) {
                setState(item, New, true);
                item->setCheckState(0, Qt::Checked);
                if (!entry->description.isEmpty())
                    m_updateTexts += (m_updateTexts.isEmpty() ? QString() : QStringLiteral("\n"))
                        + entry->description;
            }
            item->setData(2, RegisterFlagRole, true);
            item->setData(2, TargetRole, entry->target);
            item->setData(2, KindRole, entry->kind);
        } else {
            setState(item, Loaded, true);
            item->setCheckState(0, Qt::Unchecked);
        }
        item->setDisabled(true);
    }
}

// Opens an item if a child of it has something to download, and its parent with it, so a map in a
// topic opens topic and group. The register group stays closed; it is recognised by its translated
// title, which has to match the one addResourceItems uses.
void KartenDLWidget3::expandOfferedGroups(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        const int state = itemState(child);
        if ((state == Update || state == New || state == NotLoaded) && itemSize(child) > 0
            && item->text(0) != QCoreApplication::translate("QObject", "Register")) {
            item->setExpanded(true);
            if (item->parent())
                item->parent()->setExpanded(true);
            break;
        }
    }
    for (int i = 0; i < item->childCount(); ++i)
        expandOfferedGroups(item->child(i));
}

// Puts right what passing a tick down from a group has done: updates are ticked again, and
// disabled missing maps, which have no download, are unticked. Rows in other states keep their
// tick as it is.
void KartenDLWidget3::tickUpdates(QTreeWidgetItem *item)
{
    for (int i = 0; i < item->childCount(); ++i)
        tickUpdates(item->child(i));
    const int state = itemState(item);
    if (state == Update)
        item->setCheckState(0, Qt::Checked);
    else if (state == NotLoaded && item->isDisabled())
        item->setCheckState(0, Qt::Unchecked);
}

void KartenDLWidget3::tickAll()
{
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i)
        tickUpdates(ui->treeWidget->topLevelItem(i));
}

// Sums ticked leaves; groups are not among them, so nothing is counted twice. It also refreshes
// the label and the load button, so one call is enough after ticks have changed.
qint64 KartenDLWidget3::selectionSize()
{
    qint64 total = 0;
    for (QTreeWidgetItem *leaf : leaves()) {
        if (leaf->checkState(0) == Qt::Checked)
            total += itemSize(leaf);
    }
    showSize(total);
    return total;
}

void KartenDLWidget3::showSize(qint64 size)
{
    m_selectionSize = size;
    ui->lblAllDownloadSize->setText(sizeText(size));
    if (size > 0) {
        // A selection alone does not enable loading: a run or check under way keeps the button
        // off.
        ui->btnLaden->setEnabled(!m_busy && !m_checking);
    } else {
        ui->btnLaden->setEnabled(false);
        ui->progressBar->hide();
        ui->lblDownloadSize->setText(sizeText(0));
    }
}

// Sums what is offered whether ticked or not, once per row: a ticked update of 10 MB and an
// unticked missing map of 5 MB give 15 MB. In slotNewMaps the size of the ticked rows then
// replaces it.
void KartenDLWidget3::offeredSize()
{
    qint64 total = 0;
    for (QTreeWidgetItem *leaf : leaves()) {
        const int state = itemState(leaf);
        if (leaf->checkState(0) == Qt::Checked || state == NotLoaded || state == Update
            || state == New)
            total += itemSize(leaf);
    }
    m_selectionSize = total;
    m_runTotal = 0;
}

void KartenDLWidget3::slotItemClicked(QTreeWidgetItem *item, int)
{
    // A click on any cell of a row ticks the row's box (the delegate), so every column counts.
    if (!item)
        return;
    // The delegate has already toggled the box when the click arrives. Forced ticks are restored
    // first, so the blend group below gets the state the row really ends with.
    tickUpdates(item);
    syncBlendGroup(item, item->checkState(0));
    selectionSize();
}

// Gives the other maps of a blend group the same tick, so they are chosen or left out together.
// Rows without a map id, such as groups and topics, return early. setCheckState does not raise
// itemClicked, so the change does not run back into slotItemClicked.
void KartenDLWidget3::syncBlendGroup(QTreeWidgetItem *item, Qt::CheckState state)
{
    ProduktContext *edition = runningEdition();
    const QString id = item->data(2, MapIdRole).toString();
    if (!edition || !edition->hasMapManager() || id.isEmpty())
        return;
    ZRMapManager *maps = edition->mapManager();
    const MapEntry *entry = maps->mapEntry(id);
    if (!entry || !entry->blendGroup)
        return;
    for (const QString &member : entry->blendGroup->memberKeys) {
        if (member == id || !maps->mapEntry(member))
            continue;
        // findItems searches by text, and titles need not be unique; the id comparison below picks
        // the right row. Maps already loaded are left alone.
        const QList<QTreeWidgetItem *> found = ui->treeWidget->findItems(
            maps->mapTitle(member), Qt::MatchExactly | Qt::MatchRecursive, 0);
        for (QTreeWidgetItem *other : found) {
            if (other->data(2, MapIdRole).toString() == member && itemState(other) != Loaded
                && other->checkState(0) != state)
                other->setCheckState(0, state);
        }
    }
}

void KartenDLWidget3::preselectMap(const QString &mapId)
{
    ProduktContext *edition = runningEdition();
    if (mapId.isEmpty() || !edition || !edition->hasMapManager())
        return;
    const QString title = edition->mapManager()->mapTitle(mapId);
    const QList<QTreeWidgetItem *> found
        = ui->treeWidget->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.isEmpty())
        return;
    // The first title match serves if no row carries the id.
    QTreeWidgetItem *item = found.first();
    for (QTreeWidgetItem *candidate : found) {
        if (candidate->data(2, MapIdRole).toString() == mapId)
            item = candidate;
    }
    ui->treeWidget->scrollToItem(item, QAbstractItemView::PositionAtTop);
    // A row without a size has nothing to fetch: the user is told and no tick is set.
    if (itemSize(item) <= 0) {
        ui->indicator->stopAnimation();
        information(
            tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.").arg(title));
        return;
    }
    item->setCheckState(0, Qt::Checked);
    syncBlendGroup(item, Qt::Checked);
}

// The ids are kept until rebuildTree has rows to tick, which the check started here leads to. The
// timer lets the caller return first.
void KartenDLWidget3::setPendingMapIds(const QStringList &ids)
{
    m_pendingMapIds = ids;
    QTimer::singleShot(50, this, &KartenDLWidget3::slotCheckForUpdate);
}

void KartenDLWidget3::lockUpdateControls()
{
    ui->cbOnlyAll->setChecked(false);
    ui->btnAktualisieren->setEnabled(false);
    // The check drops the list the rows were built from: a run started before it has listed
    // its offer would install what it fetched and record none of it.
    m_checking = true;
    ui->btnLaden->setEnabled(false);
}

// Update check ------------------------------------------------------------------------------

void KartenDLWidget3::slotButtonClicked(int id)
{
    switch (id) {
    case Load:
        if (!m_busy && !m_checking)
            startRun();
        break;
    case Cancel: cancelRun(); break;
    case OnlyAll:
        tickAll();
        selectionSize();
        break;
    case Refresh:
        // True only for a click through the button group; slotHasUpdate then reports found updates
        // in a message.
        m_userCheck = sender() && sender()->objectName() == QLatin1String("btnGroup123");
        if (!m_busy && !ui->indicator->isAnimated() && updateManager()) {
            // Locked before the check starts: a check that ended at once would unlock in
            // slotNewMaps, and a lock set after that would stay.
            lockUpdateControls();
            updateManager()->check(true);
        }
        break;
    default: break;
    }
}

void KartenDLWidget3::slotCheckForUpdate()
{
    // During a run the check is refused, because it would rebuild the tree under the rows being
    // loaded. Ids set by setPendingMapIds stay stored.
    if (m_busy) {
        information(tr("Bitte wiederholen Sie den Vorgang so bald alle Downloads beendet wurden."));
        return;
    }
    m_userCheck = false;
    if (!ui->indicator->isAnimated() && updateManager()) {
        lockUpdateControls();
        updateManager()->check(true);
    }
}

void KartenDLWidget3::slotNewMaps()
{
    // Cleared before the rebuild, because showSize keeps the load button off while a check runs.
    m_checking = false;
    UpdateManager *manager = updateManager();
    if (!manager || manager->failed) {
        clearTree();
    } else {
        rebuildTree();
        // Update rows of the program and register groups are built unticked and get their tick
        // here, before the sum is taken.
        tickAll();
        selectionSize();
    }
    ui->indicator->stopAnimation();
    ui->btnAktualisieren->setEnabled(true);
}

// Asks only when the manager's automatic flag is set, and otherwise informs only after a click by
// the user. A check started by slotCheckForUpdate with that flag off ends without a message.
void KartenDLWidget3::slotHasUpdate()
{
    UpdateManager *manager = updateManager();
    if (!manager)
        return;
    const QString extra = m_updateTexts.isEmpty() ? QString() : QLatin1Char('\n') + m_updateTexts;
    AppContext *app = AppContext::instance();
    QWidget *parent = app ? ShellHooks::topWidget() : window();
    if (manager->automatic) {
        const auto box = Messages::create();
        if (box->question(parent, tr("Information"),
                tr("Es sind Aktualisierungen vorhanden. Möchten Sie diese nun herunterladen?")
                    + extra,
                QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            showDownloadPage();
    } else if (m_userCheck) {
        // One message per click: a later rebuild stays silent.
        m_userCheck = false;
        // "heruntergeladen": the participle the sentence needs, not the infinitive.
        information(
            tr("Es sind Aktualisierungen vorhanden. Diese können nun heruntergeladen werden.")
            + extra);
    }
}

void KartenDLWidget3::showDownloadPage()
{
    // The home window's download tab, opened through the main window's home button.
    if (auto *home = qobject_cast<ZRHomeWidget *>(window())) {
        auto *main = qobject_cast<MainWindowHost *>(ZRWidget::mainWindow());
        QAbstractButton *homeButton
            = main ? main->topBarButtons()->button(MainWindowHost::HomeButton) : nullptr;
        if (!home->isVisible()) {
            // When this is the main window's home widget, the way leads through its button; other
            // home windows are shown directly.
            if (homeButton && main->homeWidget() == home)
                homeButton->click();
            else
                home->showAndRaise();
        }
        if (QAbstractButton *tab = home->tabButtons()->button(HomeWidget::DownloadTab))
            tab->click();
        return;
    }
    // Outside a home window the nearest ancestor that is a window is shown and raised.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (w->isWindow()) {
            w->show();
            w->raise();
            break;
        }
    }
}
