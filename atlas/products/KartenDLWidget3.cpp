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

ProduktContext *downloadRunningEdition()
{
    AppContext *app = AppContext::instance();
    return app && PlatformHost::current()->hasProdukt() && app->produkt()->hasCurrentEdition()
        ? app->produkt()
        : nullptr;
}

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
    if (item->childCount() == 0) {
        f(item);
        return;
    }
    for (int i = 0; i < item->childCount(); ++i)
        forEachLeaf(item->child(i), f);
}

} // namespace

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
    if (app)
        updateManager();
    setBusy(false);
    ui->treeWidget->resizeColumnToContents(1);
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
    ProduktContext *edition = downloadRunningEdition();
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
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate
        | Qt::ItemIsEnabled);
    item->setData(1, ProgressRole, -1);
    item->setData(2, TopLevelRole, true);
    return item;
}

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
    showSize(selectionSize());
}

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
    if (addProgramItems()) {
        m_updatesPresent = true;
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

void KartenDLWidget3::addMapItems()
{
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Karten"));
    ProduktContext *edition = downloadRunningEdition();
    UpdateManager *manager = updateManager();
    bool anyOffered = false;
    if (edition && edition->hasMapManager() && manager) {
        ZRMapManager *maps = edition->mapManager();
        int n = 0;
        for (const auto &topic : edition->vzCatalogue()->entries()) {
            QTreeWidgetItem *topicItem = secondLevelItem(group, n++, topic.second->name);
            bool offered = false;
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

void KartenDLWidget3::addNewMapItems()
{
    m_newMapsPresent = false;
    QTreeWidgetItem *group = addTopLevelItem(QCoreApplication::translate("QObject", "Neue Karten"));
    UpdateManager *manager = updateManager();
    QStringList topics;
    if (ProduktContext *edition = downloadRunningEdition()) {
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
            if (!entry)
                continue;
            QTreeWidgetItem *item = leafItem(topicItem, j++);
            item->setData(2, MapIdRole, key);
            item->setText(0, entry->title);
            m_newMapsPresent = true;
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
        ui->btnLaden->setEnabled(!m_busy && !m_checking);
    } else {
        ui->btnLaden->setEnabled(false);
        ui->progressBar->hide();
        ui->lblDownloadSize->setText(sizeText(0));
    }
}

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
    tickUpdates(item);
    syncBlendGroup(item, item->checkState(0));
    selectionSize();
}

void KartenDLWidget3::syncBlendGroup(QTreeWidgetItem *item, Qt::CheckState state)
{
    ProduktContext *edition = downloadRunningEdition();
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
    ProduktContext *edition = downloadRunningEdition();
    if (mapId.isEmpty() || !edition || !edition->hasMapManager())
        return;
    const QString title = edition->mapManager()->mapTitle(mapId);
    const QList<QTreeWidgetItem *> found
        = ui->treeWidget->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
    if (found.isEmpty())
        return;
    QTreeWidgetItem *item = found.first();
    for (QTreeWidgetItem *candidate : found) {
        if (candidate->data(2, MapIdRole).toString() == mapId)
            item = candidate;
    }
    ui->treeWidget->scrollToItem(item, QAbstractItemView::PositionAtTop);
    if (itemSize(item) <= 0) {
        ui->indicator->stopAnimation();
        information(
            tr("Für die Karte \"%1\" steht leider kein Download zur Verfügung.").arg(title));
        return;
    }
    item->setCheckState(0, Qt::Checked);
    syncBlendGroup(item, Qt::Checked);
}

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
        m_userCheck = sender() && sender()->objectName() == QLatin1String("btnGroup123");
        if (!m_busy && !ui->indicator->isAnimated() && updateManager()) {
            lockUpdateControls();
            updateManager()->check(true);
        }
        break;
    default: break;
    }
}

void KartenDLWidget3::slotCheckForUpdate()
{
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
    m_checking = false;
    UpdateManager *manager = updateManager();
    if (!manager || manager->failed) {
        clearTree();
    } else {
        rebuildTree();
        tickAll();
        selectionSize();
    }
    ui->indicator->stopAnimation();
    ui->btnAktualisieren->setEnabled(true);
}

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
            if (homeButton && main->homeWidget() == home)
                homeButton->click();
            else
                home->showAndRaise();
        }
        if (QAbstractButton *tab = home->tabButtons()->button(HomeWidget::DownloadTab))
            tab->click();
        return;
    }
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (w->isWindow()) {
            w->show();
            w->raise();
            break;
        }
    }
}

// Download run ------------------------------------------------------------------------------

void KartenDLWidget3::setBusy(bool busy)
{
    m_busy = busy;
    ui->btnAbbrechen->setEnabled(busy);
    if (busy) {
        ui->btnLaden->setText(tr("Laden.."));
        ui->btnLaden->setEnabled(false);
        m_finishedBytes = 0;
        m_currentFileTotal = 0;
        m_currentIndex = 0;
        ui->progressBar->setValue(0);
        ui->progressBar->show();
        ui->cbOnlyAll->setEnabled(false);
        ui->btnAktualisieren->setEnabled(false);
        ui->indicator->startAnimation();
        return;
    }
    ui->btnLaden->setText(tr("Auswahl laden"));
    ui->cbOnlyAll->setEnabled(true);
    ui->cbOnlyAll->setChecked(false);
    ui->btnAktualisieren->setEnabled(true);
    ui->progressBar->setValue(0);
    ui->progressBar->hide();
    ui->indicator->stopAnimation();
    if (m_locks)
        m_locks->unlockAll();
    // Sized while busy, the selection left the button off: the rows a cancelled or failed run
    // left ticked are fetched again from here.
    selectionSize();
}

void KartenDLWidget3::startRun()
{
    // The archives and their unpacked copies land in the download folder: its volume must hold
    // them, whichever volume the program itself lies on (on Linux often another one). Checked
    // before the locks, whose files a full volume cannot take either: a full disk is told as
    // such, not as a folder another copy blocks.
    QDir().mkpath(downloadFolder());
    const QStorageInfo volume(downloadFolder());
    if (volume.isValid() && volume.isReady() && !volume.isReadOnly()) {
        // Counted in bytes: a full volume, or one with less than a megabyte left, must not pass
        // and fail later as a download error.
        const qint64 free = volume.bytesAvailable();
        if (free >= 0 && free < 2 * m_selectionSize) {
            information(tr("Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. "
                           "Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang."));
            return;
        }
    }
    DirectoryLocks *locks = directoryLocks();
    locks->setDirectory(DirectoryLocks::MaterialFolder, materialFolder());
    if (locks->tryLockAll(tr("Download")))
        return;
    discardUnfinishedStaging(downloadFolder());
    m_unpackJobs.clear();
    m_copyJobs.clear();
    m_queue.clear();
    m_databaseSelected = false;
    m_registerSelected = false;
    m_loadedAtCollection.clear();
    m_arrivedKeys.clear();
    m_arrivedRows.clear();
    for (int i = 0; i < ui->treeWidget->topLevelItemCount(); ++i)
        collectChecked(ui->treeWidget->topLevelItem(i));
    // The register file is replaced: the search must let go of it first.
    if (m_registerSelected) {
        ProduktContext *edition = downloadRunningEdition();
        if (edition && edition->hasSkinManager())
            edition->skinManager()->resultWidget()->registerSearch()->closeDatabase();
    }
    if (!m_queue.isEmpty()) {
        m_runTotal = selectionSize();
        setBusy(true);
        m_failedExtras.clear();
        m_runError = false;
        startItem(0);
        showDownloadPage();
        ui->treeWidget->scrollToItem(m_queue.first(), QAbstractItemView::PositionAtCenter);
    } else if (m_databaseSelected) {
        setBusy(true);
        copyPhase();
        selectionSize();
        offeredSize();
    } else {
        locks->unlockAll();
    }
}

void KartenDLWidget3::collectChecked(QTreeWidgetItem *item)
{
    if (item->checkState(0) == Qt::Checked && item->childCount() == 0) {
        const QString kind = item->data(2, KindRole).toString();
        if (kind == QLatin1String("database")) {
            m_databaseSelected = true;
            // The catalogue is taken over with the list at the end of the run: until then it is
            // part of the run, not loaded.
            setState(item, Downloading, false);
            item->setCheckState(0, Qt::Unchecked);
            item->setDisabled(true);
            m_loadedAtCollection << item;
        } else if (kind == QLatin1String("dbsearch")) {
            m_registerSelected = true;
        }
        if (!item->data(2, UrlRole).toString().isEmpty())
            m_queue << item;
    }
    for (int i = 0; i < item->childCount(); ++i)
        collectChecked(item->child(i));
}

void KartenDLWidget3::startItem(int index)
{
    QTreeWidgetItem *item = m_queue.at(index);
    setState(item, Downloading, false);
    m_downloadManager->setDownloadFolder(downloadFolder());
    m_downloadManager->setTargetFolder(QString());
    if (item->data(2, MapFlagRole).toBool())
        emit signalMapReplaced(item->data(2, MapIdRole).toString());
    const QByteArray url = item->data(2, UrlRole).toString().toLocal8Bit();
    m_downloadManager->slotDownload(QUrl::fromEncoded(url), index);
}

void KartenDLWidget3::slotProgress(int percentage, int index)
{
    if (index >= 0 && index < m_queue.size())
        m_queue.at(index)->setData(1, ProgressRole, percentage);
}

void KartenDLWidget3::slotBytesReceived(qint64 received, qint64 total, int index)
{
    if (index != m_currentIndex) {
        m_finishedBytes += m_currentFileTotal;
        m_currentIndex = index;
    }
    ui->lblDownloadSize->setText(sizeText(m_finishedBytes + received));
    ui->progressBar->setValue(
        m_runTotal > 0 ? int((m_finishedBytes + received) * 100 / m_runTotal) : 0);
    m_currentFileTotal = total;
}

QString KartenDLWidget3::archiveName(QTreeWidgetItem *item) const
{
    if (item->data(2, MapFlagRole).toBool())
        return item->data(2, MapIdRole).toString();
    const QString path = QUrl::fromEncoded(item->data(2, UrlRole).toString().toLocal8Bit()).path();
    return path.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0);
}

bool KartenDLWidget3::processDownloadedFile(QTreeWidgetItem *item, const QByteArray &replyHash)
{
    const QString name = archiveName(item);
    const QString file = downloadFolder() + QLatin1Char('/') + name + QStringLiteral(".zip");
    const QByteArray hash
        = replyHash.isEmpty() ? item->data(2, HashRole).toString().toLatin1() : replyHash;
    UnzipInfo job;
    const bool known = stagingUnpackJob(downloadFolder(), name, item->data(2, MapFlagRole).toBool(),
        item->data(2, TargetRole).toString(), item->data(2, ProgramFlagRole).toBool(), job);
    // No hash, a name that is no plain file name, or a target we do not know: not installed.
    if (hash.isEmpty() || !isPlainArchiveName(name) || !known || !fileSha1Matches(file, hash)) {
        if (isPlainArchiveName(name))
            QFile::remove(file);
        return false;
    }
    appendUnpackJob(m_unpackJobs, job);
    return true;
}

void KartenDLWidget3::slotFinished(int index, const QByteArray &hash)
{
    if (index < 0 || index >= m_queue.size())
        return;
    QTreeWidgetItem *item = m_queue.at(index);
    const bool wasDisabled = item->isDisabled();
    setState(item, Loaded, false);
    item->setData(1, ProgressRole, -1);
    item->setCheckState(0, Qt::Unchecked);
    item->setDisabled(true);
    const bool arrived = processDownloadedFile(item, hash);
    if (arrived && item->data(2, RegisterFlagRole).toBool())
        m_arrivedKeys << item->data(2, KeyRole).toString();
    if (arrived)
        m_arrivedRows << qMakePair(item, wasDisabled);
    if (!arrived) {
        m_runError = true;
        setState(item, Failed, false);
        item->setCheckState(0, Qt::Checked);
        if (item->data(2, RegisterFlagRole).toBool())
            m_failedExtras << item;
        else
            item->setDisabled(false);
    }
    // A row keeps its download until the run takes its file: the rows of a failed run are
    // fetched again by the next start.
    if (index + 1 < m_queue.size()) {
        startItem(index + 1);
        return;
    }
    if (m_runError) {
        offerArrivedRowsAgain();
    } else {
        for (QTreeWidgetItem *done : qAsConst(m_queue)) {
            done->setData(2, SizeRole, 0);
            done->setData(2, UrlRole, QString());
            done->setData(2, HashRole, QString());
        }
    }
    selectionSize();
    offeredSize();
    if (m_runError) {
        ui->lblDownloadSize->setText(sizeText(0));
        information(tr("Es ist ein Fehler beim Herunterladen aufgetreten. Bitte wiederholen Sie "
                       "den Vorgang."));
        removeUnpackArchives();
        if (m_programUpdate) {
            restoreCollectedRows();
            setBusy(false);
        } else {
            copyPhase();
        }
        return;
    }
    m_unpackedArchives.clear();
    // Unmarked, a kill during the unpack would leave half a staging folder that the next run
    // copies as whole: the run ends here, and nothing is recorded.
    if (!markStagingUnfinished(downloadFolder())) {
        removeUnpackArchives();
        offerArrivedRowsAgain();
        restoreCollectedRows();
        setBusy(false);
        information(tr("Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. "
                       "Bitte geben Sie Speicherplatz frei und wiederholen Sie den Vorgang."));
        emit signalRunFailed();
        return;
    }
    Unzip2 *worker = unzipper();
    m_unpacking = true;
    connect(worker, &Unzip2::signalFinishedAll, this, &KartenDLWidget3::slotFinishedAll,
        Qt::UniqueConnection);
    for (const UnzipInfo &job : qAsConst(m_unpackJobs)) {
        m_unpackedArchives << job.archiveFolder + QLatin1Char('/') + job.archiveName
                + QStringLiteral(".zip");
        worker->add(job);
    }
    worker->arm();
    m_unpackJobs.clear();
}

// None of the run's archives is unpacked; the verified ones are not kept either.
void KartenDLWidget3::removeUnpackArchives()
{
    for (const UnzipInfo &job : qAsConst(m_unpackJobs))
        QFile::remove(
            job.archiveFolder + QLatin1Char('/') + job.archiveName + QStringLiteral(".zip"));
    m_unpackJobs.clear();
}

void KartenDLWidget3::slotFinishedAll()
{
    m_unpacking = false;
    m_unpackJobs.clear();
    disconnect(unzipper(), &Unzip2::signalFinishedAll, this, &KartenDLWidget3::slotFinishedAll);
    markStagingFinished(downloadFolder());
    // The unzip worker deletes each archive it unpacked in full.
    for (const QString &archive : qAsConst(m_unpackedArchives)) {
        if (QFileInfo::exists(archive)) {
            m_unpackedArchives.clear();
            restoreCollectedRows();
            setBusy(false);
            information(tr("Beim Entpacken der Inhalte ist ein Fehler aufgetreten. Bitte "
                           "wiederholen Sie den Vorgang."));
            emit signalRunFailed();
            return;
        }
    }
    m_unpackedArchives.clear();
    if (m_programUpdate) {
        setBusy(false);
        if (UpdateManager *manager = updateManager())
            manager->installProgramUpdate(downloadFolder());
        return;
    }
    copyPhase();
}

void KartenDLWidget3::copyPhase()
{
    const QString ressourcen = staging(QStringLiteral("Material/Ressourcen"));
    QDir().mkpath(ressourcen);
    UpdateManager *manager = updateManager();
    m_rejectedFiles.clear();
    m_nothingRecorded = false;
    if (manager) {
        const QString listName = QFileInfo(manager->editionListFile()).fileName();
        manager->setListPath(ressourcen + QLatin1Char('/') + listName);
        bool saved = true;
        // The list records a package's version only when its file arrived whole and passed
        // its hash in this run: whatever was offered but failed, or was never fetched, keeps
        // its installed version so that the next check offers it again.
        QStringList keys;
        for (QTreeWidgetItem *item : leaves()) {
            const QString key = item->data(2, KeyRole).toString();
            if (item->data(2, RegisterFlagRole).toBool() && !key.isEmpty()
                && item->data(2, KindRole).toString() != QLatin1String("database")
                && !m_arrivedKeys.contains(key) && !m_installedKeys.contains(key))
                keys << key;
        }
        // The list is also the catalogue: written, it puts the server's catalogue and map
        // versions in place. A run that installs nothing (after a failed file none of its
        // archives is unpacked) leaves the installed list as it is.
        const bool takesCatalogue = m_databaseSelected && keys.isEmpty() && !m_runError;
        const bool anyArrived = !m_arrivedRows.isEmpty();
        if (!m_runError && (anyArrived || takesCatalogue))
            saved = keys.isEmpty() ? manager->saveList() : manager->keepOldVersions(keys);
        else
            // A list an earlier, broken-off run left in the download folder would go over the
            // installed one with the material below and record what never arrived.
            QFile::remove(ressourcen + QLatin1Char('/') + listName);
        // The new catalogue counts as installed only when the list records its version.
        const bool catalogueTaken = takesCatalogue && saved;
        if (!catalogueTaken)
            restoreCollectedRows();
        m_nothingRecorded = !anyArrived && !catalogueTaken;
        // A staged catalogue or register the program could not read would empty the atlas.
        m_rejectedFiles = dropUnreadableStartFiles(ressourcen, listName);
        // The material is copied all the same; the installed list stays the old one, so the
        // next check offers these contents again.
        if (!saved)
            information(tr("Die Liste der installierten Inhalte konnte nicht gespeichert werden "
                           "(ist der Datenträger voll?). Die Inhalte werden bei der nächsten "
                           "Prüfung erneut angeboten."));
    }
    CopyInfo material;
    material.sourceFolder = staging(QStringLiteral("Material"));
    material.targetFolder = materialFolder();
    material.options = CopyInfo::CopyWithProgress | CopyInfo::Replace;
    CopyInfo theme;
    theme.sourceFolder = staging(QStringLiteral("Theme"));
    theme.targetFolder = dataFolder() + QStringLiteral("/Theme");
    theme.options = CopyInfo::CopyWithProgress | CopyInfo::Replace | CopyInfo::Subfolders;
    m_copyJobs = {material, theme};
    Copier *worker = copier();
    m_copying = true;
    connect(worker, &Copier::signalCopyFinished, this, &KartenDLWidget3::slotCopyFinished,
        Qt::UniqueConnection);
    for (const CopyInfo &job : qAsConst(m_copyJobs))
        worker->add(job);
    worker->arm();
}

void KartenDLWidget3::slotCopyFinished()
{
    m_copying = false;
    bool complete = true;
    for (const CopyInfo &job : qAsConst(m_copyJobs)) {
        if (QFileInfo::exists(job.sourceFolder))
            complete = false;
    }
    m_copyJobs.clear();
    disconnect(copier(), &Copier::signalCopyFinished, this, &KartenDLWidget3::slotCopyFinished);
    if (!complete) {
        restoreCollectedRows();
        setBusy(false);
        information(tr("Beim Kopieren der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen "
                       "Sie den Vorgang."));
        emit signalRunFailed();
        return;
    }
    // The run took the catalogue over (a run that did not has restored its row already).
    for (QTreeWidgetItem *item : qAsConst(m_loadedAtCollection))
        setState(item, Loaded, false);
    // A later run before the next check must not record these as not brought up to date.
    m_installedKeys += m_arrivedKeys;
    // After a failed file the user has had the error message: the page is idle before the
    // reload, so that the main window's closing message does not report the run as a success.
    // Nor does a run that installed nothing.
    if (m_runError || m_nothingRecorded)
        setBusy(false);
    if (ProduktContext *edition = downloadRunningEdition())
        edition->reloadCatalogues();
    if (!m_rejectedFiles.isEmpty()) {
        markRejectedRows();
        setBusy(false);
        information(tr("Die heruntergeladenen Daten (%1) sind unvollständig und wurden nicht "
                       "übernommen; die bisherigen bleiben erhalten. Bitte wiederholen Sie den "
                       "Vorgang.")
                        .arg(m_rejectedFiles.join(QStringLiteral(", "))));
        m_rejectedFiles.clear();
        emit signalRunFailed();
        return;
    }
    if (m_runError || m_nothingRecorded) {
        emit signalRunFailed();
        return;
    }
    m_loadedAtCollection.clear();
    emit signalCatalogueReload();
}

void KartenDLWidget3::markRejectedRows()
{
    const bool catalogue = m_rejectedFiles.contains(
        QFileInfo(updateManager() ? updateManager()->editionListFile() : QString()).fileName());
    const bool database = std::any_of(m_rejectedFiles.cbegin(), m_rejectedFiles.cend(),
        [](const QString &name) { return name.endsWith(QLatin1String(".db")); });
    for (QTreeWidgetItem *item : leaves()) {
        const QString kind = item->data(2, KindRole).toString();
        if ((catalogue && kind == QLatin1String("database"))
            || (database && kind == QLatin1String("dbsearch")))
            setState(item, Failed, false);
    }
}

// Collecting marks the catalogue row loaded before anything is fetched; a run that does not
// take it over shows the row as it was, so that the page matches what the next check offers.
void KartenDLWidget3::restoreCollectedRows()
{
    // The user cannot tick these rows: ticked again, the next start takes them as the check
    // offered them.
    for (QTreeWidgetItem *item : qAsConst(m_loadedAtCollection)) {
        setState(item, item->data(2, InitialStateRole).toInt(), false);
        item->setCheckState(0, Qt::Checked);
    }
    m_loadedAtCollection.clear();
}

// None of a failed run's archives is unpacked: the rows whose files arrived are offered as
// before the run, to be fetched again with the failed ones.
void KartenDLWidget3::offerArrivedRowsAgain()
{
    for (const auto &row : qAsConst(m_arrivedRows)) {
        setState(row.first, row.first->data(2, InitialStateRole).toInt(), false);
        row.first->setCheckState(0, Qt::Checked);
        row.first->setDisabled(row.second);
    }
    m_arrivedRows.clear();
    m_arrivedKeys.clear();
}

void KartenDLWidget3::cancelRun()
{
    // Unpacking and copying run to their end.
    if (m_unpacking || m_copying)
        return;
    const int index = m_downloadManager->cancel();
    // A Register row cannot be ticked by the user: it goes back to the tick it had when it was
    // offered, so that the next start fetches it again.
    const auto restoreTick = [](QTreeWidgetItem *item) {
        const int initial = item->data(2, InitialStateRole).toInt();
        const bool offered = item->isDisabled() && (initial == Update || initial == New);
        item->setCheckState(0, offered ? Qt::Checked : Qt::Unchecked);
    };
    if (index >= 0 && index < m_queue.size()) {
        QTreeWidgetItem *item = m_queue.at(index);
        setState(item, item->data(2, InitialStateRole).toInt(), false);
        item->setData(1, ProgressRole, -1);
        restoreTick(item);
    }
    m_queue.clear();
    restoreCollectedRows();
    offeredSize();
    ui->lblDownloadSize->setText(sizeText(0));
    setBusy(false);
}
