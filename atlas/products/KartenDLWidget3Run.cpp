// The download page's run: the space and lock checks before it, the downloads one after
// another, their unpacking into the staging folders, the copy into place and the end of a run
// that failed or was cancelled.
#include "products/KartenDLWidget3.h"
#include "ui_KartenDLWidget3.h"

#include "core/DirectoryLocks.h"
#include "core/FileHelpers.h"
#include "core/ProduktContext.h"
#include "core/SafeSave.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "products/ArchiveJobs.h"
#include "products/SimpleDownloadManager.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "search/RegisterSearch.h"
#include "search/ZRResultWidget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QUrl>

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

// The archives and their unpacked copies land in the download folder: its volume must hold
// them, whichever volume the program itself lies on (on Linux often another one).
bool KartenDLWidget3::volumeHoldsSelection() const
{
    const QStorageInfo volume(downloadFolder());
    if (!volume.isValid() || !volume.isReady() || volume.isReadOnly())
        return true;
    // Counted in bytes: a full volume, or one with less than a megabyte left, must not pass and
    // fail later as a download error.
    const qint64 free = volume.bytesAvailable();
    return free < 0 || free >= 2 * m_selectionSize;
}

void KartenDLWidget3::tellSpaceIsShort()
{
    information(tr("Es ist nicht genügend Speicherplatz zum Laden der Inhalte vorhanden. Bitte "
                   "geben Sie Speicherplatz frei und wiederholen Sie den Vorgang."));
}

void KartenDLWidget3::startRun()
{
    // The space is checked before the locks, whose files a full volume cannot take either: a
    // full disk is told as such, not as a folder another copy blocks. A killed unpack's staging
    // may hold that space; it goes only under the locks, and the space is counted again then.
    QDir().mkpath(downloadFolder());
    if (!volumeHoldsSelection() && !isStagingUnfinished(downloadFolder())) {
        tellSpaceIsShort();
        return;
    }
    DirectoryLocks *locks = directoryLocks();
    locks->setDirectory(DirectoryLocks::MaterialFolder, materialFolder());
    if (locks->tryLockAll(tr("Download")))
        return;
    if (discardUnfinishedStaging(downloadFolder()) && !volumeHoldsSelection()) {
        locks->unlockAll();
        tellSpaceIsShort();
        return;
    }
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
        ProduktContext *edition = runningEdition();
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
        markRowFailed(item);
    }
    if (index + 1 < m_queue.size()) {
        startItem(index + 1);
        return;
    }
    if (m_runError)
        offerArrivedRowsAgain();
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
        tellSpaceIsShort();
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

// The row says its file failed and stays ticked, so that the next start fetches it again; a
// Register row, which the user cannot tick, stays greyed.
void KartenDLWidget3::markRowFailed(QTreeWidgetItem *item)
{
    setState(item, Failed, false);
    item->setCheckState(0, Qt::Checked);
    if (item->data(2, RegisterFlagRole).toBool())
        m_failedExtras << item;
    else
        item->setDisabled(false);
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
    // The unzip worker deletes each archive it unpacked in full.
    for (const QString &archive : qAsConst(m_unpackedArchives)) {
        if (QFileInfo::exists(archive)) {
            m_unpackedArchives.clear();
            // A later run copies whatever the staging folders hold, even after a failed
            // download: half an archive must not be among it. The mark goes with the folders.
            discardUnfinishedStaging(downloadFolder());
            // Nothing of the run is installed: a row whose archive is left did not unpack and
            // says so; the others are offered as before the run.
            QList<QTreeWidgetItem *> notUnpacked;
            for (const auto &row : qAsConst(m_arrivedRows)) {
                if (QFileInfo::exists(downloadFolder() + QLatin1Char('/') + archiveName(row.first)
                        + QStringLiteral(".zip")))
                    notUnpacked << row.first;
            }
            offerArrivedRowsAgain();
            for (QTreeWidgetItem *item : qAsConst(notUnpacked))
                markRowFailed(item);
            restoreCollectedRows();
            setBusy(false);
            information(tr("Beim Entpacken der Inhalte ist ein Fehler aufgetreten. Bitte "
                           "wiederholen Sie den Vorgang."));
            emit signalRunFailed();
            return;
        }
    }
    m_unpackedArchives.clear();
    markStagingFinished(downloadFolder());
    if (m_programUpdate) {
        forgetArrivedDownloads();
        setBusy(false);
        if (UpdateManager *manager = updateManager())
            manager->installProgramUpdate(downloadFolder());
        return;
    }
    copyPhase();
}

// A row keeps its download until its contents are in place: the rows of a failed run are
// fetched again by the next start.
void KartenDLWidget3::forgetArrivedDownloads()
{
    for (const auto &row : qAsConst(m_arrivedRows)) {
        row.first->setData(2, SizeRole, 0);
        row.first->setData(2, UrlRole, QString());
        row.first->setData(2, HashRole, QString());
    }
    offeredSize();
}

QString KartenDLWidget3::heldListPath()
{
    UpdateManager *manager = updateManager();
    return manager
        ? staging(QStringLiteral("Liste/")) + QFileInfo(manager->editionListFile()).fileName()
        : QString();
}

void KartenDLWidget3::copyPhase()
{
    const QString ressourcen = staging(QStringLiteral("Material/Ressourcen"));
    QDir().mkpath(ressourcen);
    UpdateManager *manager = updateManager();
    m_rejectedFiles.clear();
    m_nothingRecorded = false;
    if (manager) {
        // One a killed copy left behind is not this run's.
        QFile::remove(heldListPath());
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
        // A staged catalogue or register the program could not read would empty the atlas.
        m_rejectedFiles = dropUnreadableStartFiles(ressourcen, listName);
        // The list records the run's contents as installed: it goes into place only once they
        // all are, not with the material, some of which may fail to copy.
        const QString staged = ressourcen + QLatin1Char('/') + listName;
        if (QFileInfo::exists(staged)) {
            QDir().mkpath(QFileInfo(heldListPath()).path());
            if (!QFile::rename(staged, heldListPath())) {
                QFile::remove(staged);
                saved = false;
            }
        }
        // The new catalogue counts as installed only when the list records its version.
        const bool catalogueTaken = takesCatalogue && saved;
        if (!catalogueTaken)
            restoreCollectedRows();
        m_nothingRecorded = !anyArrived && !catalogueTaken;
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
    const QString held = heldListPath();
    if (!complete) {
        // Nothing of the run is recorded: a row whose staging folder is left did not arrive and
        // says so; the others are offered as before the run. What was not copied goes, so that
        // no later run copies it unrecorded; the rows keep their downloads.
        QList<QTreeWidgetItem *> notCopied;
        for (const auto &row : qAsConst(m_arrivedRows)) {
            UnzipInfo job;
            if (!stagingUnpackJob(downloadFolder(), archiveName(row.first),
                    row.first->data(2, MapFlagRole).toBool(),
                    row.first->data(2, TargetRole).toString(),
                    row.first->data(2, ProgramFlagRole).toBool(), job)
                || QFileInfo::exists(job.outputFolder))
                notCopied << row.first;
        }
        if (!held.isEmpty())
            dropHeldList(held);
        discardStaging(downloadFolder());
        offerArrivedRowsAgain();
        for (QTreeWidgetItem *item : qAsConst(notCopied))
            markRowFailed(item);
        restoreCollectedRows();
        setBusy(false);
        information(tr("Beim Kopieren der Inhalte ist ein Fehler aufgetreten. Bitte wiederholen "
                       "Sie den Vorgang."));
        emit signalRunFailed();
        return;
    }
    if (!held.isEmpty() && QFileInfo::exists(held) && !placeHeldList(held)) {
        // The installed list stays the old one: the catalogue is not taken over.
        restoreCollectedRows();
        information(tr("Die Liste der installierten Inhalte konnte nicht gespeichert werden "
                       "(ist der Datenträger voll?). Die Inhalte werden bei der nächsten "
                       "Prüfung erneut angeboten."));
    }
    forgetArrivedDownloads();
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
    if (ProduktContext *edition = runningEdition())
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

// The held list over the installed one, as the copy would have put it.
bool KartenDLWidget3::placeHeldList(const QString &held)
{
    const QString installed
        = materialFolder() + QStringLiteral("/Ressourcen/") + QFileInfo(held).fileName();
    QDir().mkpath(QFileInfo(installed).path());
    // Replaced whole or not at all: a full disk must not leave the edition without its list.
    QFile from(held);
    bool placed = false;
    if (from.open(QIODevice::ReadOnly)) {
        const QByteArray list = from.readAll();
        placed = list.size() == from.size() && saveFileContents(installed, list);
        from.close();
    }
    dropHeldList(held);
    return placed;
}

void KartenDLWidget3::dropHeldList(const QString &held)
{
    QFile::remove(held);
    QDir().rmdir(QFileInfo(held).path());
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
