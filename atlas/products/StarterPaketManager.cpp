/*
 * Drives the run as a chain of numbered steps: worker signals arrive in the slots, the slots call
 * step() or fail(), and step() picks the next stage. continueRun() is the hub. It is entered again
 * after each edition's downloads, after the unpacking and after a failure, and decides what is
 * left from the edition queue, the pending unpack jobs, the program flag and the failed flag.
 * Those members must therefore be updated before step() is called. Work from several editions
 * collects in the unpack jobs, while the update manager's map holds the entries of one edition at
 * a time.
 */
#include "products/StarterPaketManager.h"

#include "core/AppContext.h"
#include "core/DirectoryLocks.h"
#include "core/FileHelpers.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "core/PlattformFileStructure.h"
#include "core/ProduktContext.h"
#include "core/ProduktFileStructure.h"
#include "core/ShellHooks.h"
#include "products/ArchiveJobs.h"
#include "products/NetworkErrorReport.h"
#include "products/Produktansicht.h"
#include "products/SimpleDownloadManager.h"
#include "products/StarterParser.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRProduktManager2.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

AppContext *starterApplication()
{
    return AppContext::instance();
}

QString starterJoined(const QStringList &parts)
{
    return QDir::toNativeSeparators(parts.join(QLatin1Char('/')));
}

// The archive name of a link: its file name up to the first dot.
QString baseNameOfLink(const QString &link)
{
    // Taking the path of the parsed URL drops a query, so a link ending in "abc.v2.zip?x=1" gives
    // "abc". The link is parsed as already encoded, which keeps its percent sequences from being
    // encoded a second time.
    const QString name = fileNameOfLink(QUrl::fromEncoded(link.toLocal8Bit()).path());
    return name.section(QLatin1Char('.'), 0, 0);
}

} // namespace

StarterPaketManager::StarterPaketManager(QObject *parent)
    : QObject(parent)
{
}

StarterPaketManager::~StarterPaketManager()
{
    // The locks call back into materialFolder() through a lambda that captures this object, so
    // they must not outlive it. Releasing them here also covers a run that is cut short before
    // endRun().
    if (m_locks)
        m_locks->unlockAll();
    // The download manager is created without a parent, so nothing else deletes it.
    delete m_downloadManager;
}

void StarterPaketManager::setMaterialFolderOf(MaterialFolderOf materialFolderOf)
{
    m_materialFolderOf = std::move(materialFolderOf);
}

void StarterPaketManager::setProgressView(Produktansicht *view)
{
    m_progressView = view;
}

void StarterPaketManager::setWorkers(Unzip2 *unzipper, Copier *copier, UpdateManager *updateManager)
{
    m_unzipper = unzipper;
    m_copier = copier;
    m_updateManager = updateManager;
}

QString StarterPaketManager::downloadFolder() const
{
    return m_downloadFolder.isEmpty()
        ? PlattformFileStructure::downloadFolder(QStringLiteral("Download"))
        : m_downloadFolder;
}

QString StarterPaketManager::dataFolder() const
{
    return m_dataFolder.isEmpty() ? PlattformFileStructure::dataFolder() : m_dataFolder;
}

// Resolves in order of precedence: the callback if one is set, then the path of the product that
// is open now if its id matches, and last the path worked out from the product's own file
// structure. The last case lets a run serve a product that is not open.
QString StarterPaketManager::materialFolder(const QString &produktId) const
{
    if (m_materialFolderOf)
        return m_materialFolderOf(produktId);
    AppContext *app = starterApplication();
    if (app && PlatformHost::current()->hasProdukt() && app->produkt()->produktId() == produktId)
        return app->produkt()->materialPath();
    ProduktFileStructure paths;
    paths.setProduktId(produktId);
    paths.fillTable();
    paths.setMaterialPath(paths.defaultMaterialPath());
    paths.loadMaterialPath(produktId);
    return paths.materialPath();
}

Unzip2 *StarterPaketManager::unzipper() const
{
    // The member is a QPointer and turns null when the worker it points to is destroyed, so the
    // program's worker then takes over. The result is null only when there is no application
    // either or it has none to give.
    if (m_unzipper)
        return m_unzipper;
    AppContext *app = starterApplication();
    return app ? app->unzipper() : nullptr;
}

Copier *StarterPaketManager::copier() const
{
    if (m_copier)
        return m_copier;
    AppContext *app = starterApplication();
    return app ? app->copier() : nullptr;
}

UpdateManager *StarterPaketManager::updateManager() const
{
    if (m_updateManager)
        return m_updateManager;
    AppContext *app = starterApplication();
    return app ? app->updateManager() : nullptr;
}

// Looked up afresh for each report because the view can change during a run. A splash tile that is
// not a Produktansicht yields null and does not fall through to the product manager, so callers
// must test the result.
Produktansicht *StarterPaketManager::progressView() const
{
    if (m_progressView)
        return m_progressView;
    AppContext *app = starterApplication();
    // In client mode the splash screen carries the progress while it is up.
    if (app && app->isClientMode())
        if (QWidget *tile = PlatformHost::current()->shownSplashTile())
            return qobject_cast<Produktansicht *>(tile);
    if (app && PlatformHost::current()->hasProduktManager())
        return PlatformHost::current()->produktManager()->currentTile();
    return nullptr;
}

// Hands out the update manager's own map. requestStarterList() clears that manager for each
// edition, so a position or entry is meaningful only until the next list is requested. An update
// manager must exist when this is called.
QMap<QString, UpdateItemPtr> &StarterPaketManager::updates()
{
    return updateManager()->updates();
}

QString StarterPaketManager::stagingFolder(const QStringList &parts) const
{
    return starterJoined(QStringList {downloadFolder()} + parts);
}

// Resets the state of the previous run, takes the folder locks and requests the first edition's
// list; the rest follows from signals. An empty list of ids returns at once and sends no end
// signal.
void StarterPaketManager::start(const QStringList &produktIds)
{
    if (produktIds.isEmpty())
        return;
    if (Produktansicht *view = progressView())
        view->startLoading();
    m_registeredLinks.clear();
    m_unpackJobs.clear();
    m_unpackedArchives.clear();
    m_copyJobs.clear();
    m_fileTotal = 0;
    status = NoFailure;
    failed = false;
    m_programFlag = false;
    m_programKey.clear();
    m_editionQueue = produktIds;
    m_editionCount = 0;

    QDir().mkpath(downloadFolder());
    // The locks are built once, with the folders valid at the first start, so the folder setters
    // belong before it.
    if (!m_locks) {
        m_locks = std::make_unique<DirectoryLocks>(downloadFolder(), dataFolder());
        m_locks->setMaterialFolderOf([this](const QString &id) { return materialFolder(id); });
    }
    m_locks->setProduktDirectory(produktIds.first());
    // A true result means the folders could not be locked. The run then still passes through
    // fail() and the copy stage with no jobs, so that it ends in endRun() like the others.
    if (m_locks->tryLockAll(tr("Start"))) {
        step(FolderLocked);
        return;
    }
    // Done only with the locks held, since another run could be in the middle of unpacking into
    // the same folders.
    discardUnfinishedStaging(downloadFolder());
    m_editionCount = produktIds.size();
    requestStarterList(produktIds.first());
}

// Prepares the update manager and the list worker for one edition. The registered links are kept
// across editions, which is how the worker can recognise archives that an earlier edition of this
// run already brought.
void StarterPaketManager::requestStarterList(const QString &produktId)
{
    if (produktId.isEmpty())
        return;
    updateManager()->clear();
    m_produktId = produktId;
    const QString listName = QStringLiteral("zr1_") + produktId + QStringLiteral(".xml");
    const QString folder
        = stagingFolder({QStringLiteral("Material"), QStringLiteral("Ressourcen")});
    // The list is stored inside the staged material, so it reaches the installed folder only with
    // the copy at the end and not when the downloads fail.
    QDir().mkpath(folder);
    if (!m_listWorker) {
        m_listWorker = std::make_unique<StarterParser>();
        // Queued on purpose: handling the code can lead to continueRun(), which destroys the list
        // worker. With a direct call the worker would be deleted while it is still emitting this
        // signal.
        connect(m_listWorker.get(), &Parser2::finishedAllRequests, this,
            &StarterPaketManager::slotWorkerFinished, Qt::QueuedConnection);
    }
    m_listWorker->setTargets(updateManager()->lists(), &m_registeredLinks);
    m_listWorker->setInstallation(m_installation);
    m_listWorker->setListFile(starterJoined({folder, listName}));
    m_listWorker->produktId = produktId;
    m_listWorker->addRequest(
        ZRNetworkManager::buildRequest(ZRNetworkManager::List, produktId, QString()));
    m_listWorker->arm();
}

void StarterPaketManager::slotWorkerFinished(int code)
{
    step(code);
}

// Records the failure and goes on with Continue instead of stopping. continueRun() then skips the
// remaining editions and the copying but still reaches the common end, so both members must be set
// before the step.
void StarterPaketManager::fail(int code)
{
    status = code;
    failed = true;
    step(Continue);
}

// Maps a code to its action. Codes without a case are ignored; InstallIncomplete and
// StagingNotMarked are therefore passed to fail() directly.
void StarterPaketManager::step(int code)
{
    switch (code) {
    case ListNotReadable:
    case ListNotEvaluated:
    case ProgramNotInstalled:
    case NoDownloadInfo:
    case FolderLocked:
    // A list that fails its hash or cannot be stored ends the run like an unreadable one.
    case ListHashMismatch:
    case ListNotSaved: fail(code); break;
    case ListRequestFailed:
        // Must come before fail(), because continueRun() destroys the list worker that holds the
        // error.
        logParserError(m_listWorker.get(), QString());
        fail(code);
        break;
    case DownloadFailed:
        if (ZRNetworkManager *network = ZRNetworkManager::instance()) {
            NetworkErrorReport *report = network->errorReport();
            // The error is read before fail(), which lets go of the download manager.
            report->set(m_downloadManager ? int(m_downloadManager->errorCode()) : 0,
                m_downloadManager ? m_downloadManager->errorText() : QString());
            report->show(QString());
        }
        fail(code);
        break;
    case Continue: continueRun(); break;
    case CopyDone: endRun(); break;
    case ListRead: offerUpdateAndDownload(); break;
    default: break;
    }
}

// Returns the first entry, in key order, whose key starts with "program", or null. The const_cast
// is needed only because updates() hands out a modifiable reference; nothing is changed here.
UpdateItemPtr StarterPaketManager::programItem() const
{
    const QMap<QString, UpdateItemPtr> &items = const_cast<StarterPaketManager *>(this)->updates();
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("program")) && it.value())
            return it.value();
    }
    return nullptr;
}

int StarterPaketManager::positionOfKey(const QString &key) const
{
    return const_cast<StarterPaketManager *>(this)->updates().keys().indexOf(key);
}

// Runs when an edition's list has been read. A program on offer is put to the user first: refusing
// it fails the whole run, accepting it drops the other editions.
void StarterPaketManager::offerUpdateAndDownload()
{
    m_programFlag = false;
    m_programKey.clear();
    const UpdateItemPtr program = programItem();
    if (program) {
        m_programFlag = true;
        QString text = tr(
            "Es ist eine Programmaktualisierung vorhanden. Möchten Sie diese nun herunterladen?");
        if (!program->description.isEmpty())
            text += QLatin1Char('\n') + program->description;
        const auto box = Messages::create();
        if (box->question(ShellHooks::topWidget(), tr("Information"), text,
                QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::No) {
            // Cleared before the step, because continueRun() would otherwise go on to the
            // installer offer that was just declined.
            m_programFlag = false;
            step(ProgramNotInstalled);
            return;
        }
        // A count of 1 selects the status text without the edition numbers, and the empty queue
        // lets continueRun() go straight to the unpacking once the downloads are done.
        m_editionCount = 1;
        m_editionQueue.clear();
    }
    // Every archive of this edition's list comes with an edition before it in this run: there
    // is nothing left to fetch, and its stored list goes into place with their material.
    if (updates().isEmpty() && m_listWorker && m_listWorker->sharedItems > 0) {
        step(Continue);
        return;
    }
    if (updates().isEmpty()) {
        step(NoDownloadInfo);
        return;
    }
    const UpdateItemPtr item = program ? program : updates().first();
    if (!item || item->link.isEmpty()) {
        step(NoDownloadInfo);
        return;
    }
    // Every entry of the list is fetched in key order, the program among them, so that each
    // completion carries the position of its own entry.
    int first = 0;
    // The check above guarantees an entry with a link, so the search stops inside the list.
    // Without a program it stops at 0; with entries "a" (no link) and "program" (with link) it
    // stops at 1.
    const QList<UpdateItemPtr> items = updates().values();
    while (first < items.size() && (!items.at(first) || items.at(first)->link.isEmpty()))
        ++first;
    QDir().mkpath(downloadFolder());
    downloadAt(first);
}

// Starts one download. The position must be inside the map's values; it travels as the download's
// index and comes back in slotFinished(), which holds only while the map stays unchanged.
void StarterPaketManager::downloadAt(int position)
{
    showDownloadText(position);
    SimpleDownloadManager *manager = downloadManager();
    manager->setDownloadFolder(downloadFolder());
    // An empty target leaves the archive in the download folder, where handleDownloadedItem()
    // looks for it.
    manager->setTargetFolder(QString());
    const UpdateItemPtr item = updates().values().at(position);
    manager->slotDownload(QUrl::fromEncoded(item->link.toLocal8Bit()), position);
}

SimpleDownloadManager *StarterPaketManager::downloadManager()
{
    if (!m_downloadManager) {
        m_downloadManager = new SimpleDownloadManager;
        connect(m_downloadManager, &SimpleDownloadManager::signalDownloadComplete, this,
            &StarterPaketManager::slotFinished);
        connect(m_downloadManager, &SimpleDownloadManager::signalProgress, this,
            &StarterPaketManager::slotProgress);
    }
    return m_downloadManager;
}

void StarterPaketManager::deleteDownloadManager()
{
    if (m_downloadManager) {
        // Disconnecting first keeps a late signal from reaching this object. The deletion is
        // deferred because this can run inside slotFinished(), that is, while the manager is still
        // emitting; the cleared pointer makes downloadManager() create a new one when needed.
        m_downloadManager->disconnect(this);
        m_downloadManager->deleteLater();
        m_downloadManager = nullptr;
    }
}

void StarterPaketManager::showDownloadText(int position)
{
    Produktansicht *view = progressView();
    if (!view)
        return;
    const int count = updates().size();
    if (m_editionCount < 2) {
        view->setStatusText(tr("Download gestartet:\n%1 von %2").arg(position + 1).arg(count));
    } else {
        // The queue still holds the edition being loaded. With 3 editions and 2 left in the queue
        // this gives 3 - 2 + 1 = 2, shown as edition 2 of 3.
        view->setStatusText(tr("Datensatz %3 von %4\nDownload gestartet:\n%1 von %2")
                                .arg(position + 1)
                                .arg(count)
                                .arg(m_editionCount - m_editionQueue.size() + 1)
                                .arg(m_editionCount));
    }
}

void StarterPaketManager::slotProgress(int percentage, int)
{
    if (Produktansicht *view = progressView())
        view->setProgress(percentage);
}

// Checks the archive that has just arrived, then starts the next entry that has a link or, after
// the last one, moves the run on. Positions outside the current map are ignored.
void StarterPaketManager::slotFinished(int position, const QByteArray &hash)
{
    const QList<UpdateItemPtr> items = updates().values();
    if (position < 0 || position >= items.size())
        return;
    if (m_downloadManager && m_downloadManager->hasError()) {
        step(DownloadFailed);
        return;
    }
    // The edition's list is installed with the material: an archive that was not verified
    // would leave the edition counted as installed without it, so the run fails and is offered
    // again.
    if (items.at(position) && !handleDownloadedItem(*items.at(position), hash)) {
        // Calls fail() and not step(), since step(DownloadFailed) would also show the network
        // error report although the transfer itself succeeded.
        fail(DownloadFailed);
        return;
    }
    int next = position + 1;
    while (next < items.size() && (!items.at(next) || items.at(next)->link.isEmpty()))
        ++next;
    if (next < items.size()) {
        downloadAt(next);
        return;
    }
    deleteDownloadManager();
    step(Continue);
}

// Verifies one archive and queues its unpack job; false fails the run. Nothing is unpacked yet, so
// a later failed download cannot leave this archive half installed.
bool StarterPaketManager::handleDownloadedItem(
    const UpdateItem &item, const QByteArray &contentHash)
{
    const QString name = item.mapId.isEmpty() ? baseNameOfLink(item.link) : item.mapId;
    // The name becomes part of the paths that are read, removed and unpacked below, so it is
    // checked before the first use.
    if (!isPlainArchiveName(name))
        return false;
    const QString file = starterJoined({downloadFolder(), name + QStringLiteral(".zip")});
    // The hash sent with the reply takes precedence; the one from the list is used only when the
    // reply carried none.
    const QByteArray hash = contentHash.isEmpty() ? item.hash.toLatin1() : contentHash;
    // Neither the reply nor the list vouches for an archive without a hash: it is not unpacked.
    if (hash.isEmpty() || !fileSha1Matches(file, hash)) {
        QFile::remove(file);
        return false;
    }
    UnzipInfo job;
    // A target we do not know would leave the archive to the worker's defaults.
    if (!stagingUnpackJob(
            downloadFolder(), name, !item.mapId.isEmpty(), item.target, m_programFlag, job)) {
        QFile::remove(file);
        return false;
    }
    appendUnpackJob(m_unpackJobs, job);
    return true;
}

// Does the first thing still outstanding: next edition, unpacking, program offer, copying. For
// editions A and B it is entered after A's downloads (requests B), after B's (unpacks) and after
// the unpacking (copies).
void StarterPaketManager::continueRun()
{
    if (!failed && !m_editionQueue.isEmpty()) {
        // The front entry is the edition just finished, so it leaves the queue before the next one
        // is read.
        m_editionQueue.removeFirst();
        if (!m_editionQueue.isEmpty()) {
            requestStarterList(m_editionQueue.first());
            return;
        }
    }
    deleteDownloadManager();
    m_listWorker.reset();
    Produktansicht *view = progressView();

    if (!m_unpackJobs.isEmpty()) {
        if (view) {
            // The unpacking reports no progress: the downloads' full bar would stand still.
            view->setProgressVisible(false);
            view->setStatusText(tr("Inhalte werden entpackt.."));
        }
        m_unpackedArchives.clear();
        // Unmarked, a kill during the unpack would leave half a staging folder that the next
        // run copies as whole: the run fails before anything is unpacked or installed.
        if (!markStagingUnfinished(downloadFolder())) {
            for (const UnzipInfo &job : qAsConst(m_unpackJobs))
                QFile::remove(
                    starterJoined({job.archiveFolder, job.archiveName + QStringLiteral(".zip")}));
            // fail() enters this method again at once. With the jobs still listed it would come
            // back to the same mark, and with the program flag still set it would go on to the
            // installer offer.
            m_unpackJobs.clear();
            m_registeredLinks.clear();
            m_programFlag = false;
            fail(StagingNotMarked);
            return;
        }
        Unzip2 *worker = unzipper();
        connect(worker, &Unzip2::signalFinishedAll, this, &StarterPaketManager::slotFinishedAll,
            Qt::UniqueConnection);
        for (const UnzipInfo &job : qAsConst(m_unpackJobs)) {
            // Noted before the worker starts, since slotFinishedAll() tells from the files that
            // are left which archives were not unpacked.
            m_unpackedArchives << starterJoined(
                {job.archiveFolder, job.archiveName + QStringLiteral(".zip")});
            worker->add(job);
        }
        worker->arm();
        // With the jobs gone, the next Continue passes this block and reaches the installation.
        m_unpackJobs.clear();
        m_registeredLinks.clear();
        return;
    }

    if (m_programFlag) {
        const UpdateItemPtr program = programItem();
        m_copyJobs.clear();
        m_fileTotal = 0;
        if (UpdateManager::offerInstall(downloadFolder(), program))
            return;
        // Reset before the step, because fail() comes back here and would otherwise make the same
        // offer again.
        m_programFlag = false;
        step(ProgramNotInstalled);
        return;
    }

    const QString materialSource = stagingFolder({QStringLiteral("Material")});
    const QString themeSource = stagingFolder({QStringLiteral("Theme")});
    CopyInfo material;
    material.sourceFolder = materialSource;
    material.targetFolder = materialFolder(m_produktId);
    material.options = CopyInfo::CopyWithProgress | CopyInfo::Replace;
    CopyInfo theme;
    theme.sourceFolder = themeSource;
    theme.targetFolder = starterJoined({dataFolder(), QStringLiteral("Theme")});
    theme.options = CopyInfo::CopyWithProgress | CopyInfo::Replace | CopyInfo::Subfolders;
    m_copyJobs = {material, theme};
    m_fileTotal = countFiles(materialSource) + countFiles(themeSource);
    m_filesDone = 0;
    // After a failure the staged material stays where it is for the next attempt.
    if (failed) {
        m_copyJobs.clear();
        m_fileTotal = 0;
    }
    if (view && !m_copyJobs.isEmpty()) {
        view->setProgress(0);
        view->setStatusText(tr("Inhalte werden kopiert.."));
    }
    Copier *worker = copier();
    // Connected before the worker is armed so that its signals are not missed. The unique
    // connection keeps a slot from being called twice per signal.
    connect(worker, &Copier::signalCopyFinished, this, &StarterPaketManager::slotCopyFinished,
        Qt::UniqueConnection);
    connect(worker, &Copier::signalCopyProgress, this, &StarterPaketManager::slotCopyProgess,
        Qt::UniqueConnection);
    for (const CopyInfo &job : qAsConst(m_copyJobs))
        worker->add(job);
    // Armed even without jobs: slotCopyFinished() is the step that leads to endRun(), and a failed
    // run takes this way too.
    worker->arm();
}

void StarterPaketManager::slotFinishedAll()
{
    m_unpackJobs.clear();
    m_registeredLinks.clear();
    // The worker may be the program's shared one, so later unpacking by others must not call this
    // slot.
    disconnect(unzipper(), &Unzip2::signalFinishedAll, this, &StarterPaketManager::slotFinishedAll);
    markStagingFinished(downloadFolder());
    // The worker deletes each archive it unpacked in full; one still there was not.
    bool complete = true;
    for (const QString &archive : qAsConst(m_unpackedArchives)) {
        if (QFileInfo::exists(archive))
            complete = false;
    }
    m_unpackedArchives.clear();
    if (!complete) {
        fail(InstallIncomplete);
        return;
    }
    step(Continue);
}

void StarterPaketManager::slotCopyProgess(int count)
{
    // The signal carries the files copied since the last one, so they are added up. With 30 of 120
    // files done the bar shows 30 * 100 / 120 = 25. A total of 0 is skipped to avoid dividing by
    // zero.
    m_filesDone += count;
    if (m_fileTotal > 0) {
        if (Produktansicht *view = progressView())
            view->setProgress(m_filesDone * 100 / m_fileTotal);
    }
}

void StarterPaketManager::slotCopyFinished()
{
    // The copy worker removes a source only once all of it arrived.
    for (const CopyInfo &job : qAsConst(m_copyJobs)) {
        // A source that was never staged, such as a missing Theme folder, counts as done. After an
        // earlier failure the job list is empty and the first status stays.
        if (QFileInfo::exists(job.sourceFolder)) {
            // Set directly, because fail() would step to Continue and start the copying stage
            // again.
            status = InstallIncomplete;
            failed = true;
        }
    }
    m_copyJobs.clear();
    Copier *worker = copier();
    disconnect(worker, &Copier::signalCopyFinished, this, &StarterPaketManager::slotCopyFinished);
    disconnect(worker, &Copier::signalCopyProgress, this, &StarterPaketManager::slotCopyProgess);
    m_fileTotal = 0;
    step(CopyDone);
}

void StarterPaketManager::endRun()
{
    if (m_locks)
        m_locks->unlockAll();
    deleteDownloadManager();
    m_listWorker.reset();
    if (Produktansicht *view = progressView()) {
        view->stopLoading();
        AppContext *app = starterApplication();
        if (app && app->isClientMode())
            view->hide();
    }
    // Sent last, with the locks released and the workers let go, so that a receiver can read the
    // failed flag and the status and may start another run.
    emit signalStarterPaketCode(RunEnded);
}
