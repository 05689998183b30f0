#include "products/UpdateManager.h"

#include "catalogue/ZRMapManager.h"
#include "core/AppContext.h"
#include "core/Language.h"
#include "core/Messages.h"
#include "core/PlatformHost.h"
#include "core/ProduktContext.h"
#include "core/ShellHooks.h"
#include "core/ShellOpen.h"
#include "core/XmlContent.h"
#include "mainwindow/kit/QProgressIndicator.h"
#include "products/NetworkErrorReport.h"
#include "products/ProduktParser.h"
#include "products/UpdateParser.h"
#include "products/VersionCompare.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkInfo.h"
#include "products/ZRNetworkManager.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

QWidget *updateTopWidget()
{
    return ShellHooks::topWidget();
}

QString widened(const QString &value)
{
    return QLatin1String("0.0.") + value + QLatin1String(".0");
}

QString narrowed(QString value)
{
    return value.remove(QLatin1String("0.0.")).remove(QLatin1String(".0"));
}

} // namespace

UpdateManager::UpdateManager(QObject *parent)
    : QObject(parent)
{
}

UpdateManager::~UpdateManager()
{
    clear();
    deleteParsers(true);
}

void UpdateManager::setEdition(const QString &produktId, const QString &listFile)
{
    m_produktId = produktId;
    m_listFile = listFile;
}

void UpdateManager::setCatalogueState(
    const QMap<QString, QString> &mapVersions, const QStringList &missing)
{
    m_mapVersions = mapVersions;
    m_missingMaps = missing;
}

QString UpdateManager::editionId() const
{
    if (!m_produktId.isEmpty())
        return m_produktId;
    AppContext *app = AppContext::instance();
    return app && PlatformHost::current()->hasProdukt() ? app->produkt()->produktId() : QString();
}

QString UpdateManager::editionListFile() const
{
    if (!m_listFile.isEmpty())
        return m_listFile;
    AppContext *app = AppContext::instance();
    return app && PlatformHost::current()->hasProdukt()
        ? app->produkt()->path(ProduktFileStructure::EditionDescription)
        : QString();
}

void UpdateManager::clear()
{
    m_lists.updates.clear();
    m_lists.mapUpdates.clear();
    m_lists.newMaps.clear();
    m_lists.topicMaps.clear();
}

void UpdateManager::check(bool interactive)
{
    automatic = !interactive;
    localList.clear();
    failed = false;
    clear();
    m_updateParser.reset();
    m_checkedList.reset();

    QFile file(editionListFile());
    if (!file.open(QIODevice::ReadOnly)) {
        step(124);
        return;
    }
    localList = file.readAll();
    file.close();
    QDomDocument document;
    if (!setXmlContent(document, localList, false)) {
        step(125);
        return;
    }
    startIndicator();
    m_lists.localVersions.clear();
    m_localTitles.clear();
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("tpx")) {
        step(125);
        return;
    }
    m_lists.localVersions.insert(QStringLiteral("program"), m_installation.programVersion);
    const QDomElement extras = root.firstChildElement(QStringLiteral("extras"));
    const QString update = widened(extras.attribute(QStringLiteral("update")));
    m_lists.localVersions.insert(QStringLiteral("database"), update);
    m_lists.localVersions.insert(QStringLiteral("update"), update);
    for (QDomElement e = extras.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("program"))
            continue;
        QString id = e.attribute(QStringLiteral("id"));
        const QString key = itemKey(e.tagName(), id, m_installation.defaultEditionId);
        m_lists.localVersions.insert(key, e.firstChildElement(QStringLiteral("version")).text());
        m_localTitles.insert(key, e.firstChildElement(QStringLiteral("title")).text());
    }
    request(VersionRequest, editionId());
}

bool UpdateManager::hasInstalledVersion(const QString &key) const
{
    const QString version = m_lists.localVersions.value(key);
    if (key == QLatin1String("database"))
        return !narrowed(version).isEmpty();
    return !version.isEmpty();
}

QString UpdateManager::installedTitle(const QString &key) const
{
    if (key == QLatin1String("database"))
        return QCoreApplication::translate("UpdateParser", "Datenbasis");
    return m_localTitles.value(key);
}

void UpdateManager::request(int kind, const QString &produktId)
{
    if (kind == ListRequest || kind == VersionRequest || kind == LocalList)
        failed = false;
    switch (kind) {
    case VersionRequest:
        versionParser()->addRequest(
            ZRNetworkManager::buildRequest(ZRNetworkManager::Version, produktId, QString()));
        versionParser()->arm();
        break;
    case ListRequest:
        m_localBatch = false;
        updateParser()->addRequest(
            ZRNetworkManager::buildRequest(ZRNetworkManager::List, produktId, QString()));
        updateParser()->arm();
        break;
    case LocalList:
        m_localBatch = true;
        updateParser()->addData(localList);
        break;
    default: break;
    }
}

void UpdateManager::slotWorkerFinished(int code)
{
    // A report that was still queued when its worker was stopped or replaced belongs to a check
    // that is over (the sender is compared, never used: it may be gone).
    const QObject *from = sender();
    const bool current = (from == m_versionParser.get() && m_versionParser->threadRunning())
        || (from == m_updateParser.get() && m_updateParser->threadRunning());
    if (from && !current)
        return;
    step(code);
}

bool UpdateManager::listFromLocal() const
{
    return m_localBatch;
}

void UpdateManager::retryAfterNotice(int kind)
{
    if (automatic) {
        request(LocalList, editionId());
        return;
    }
    const Parser2 *parser = kind == VersionRequest ? static_cast<Parser2 *>(versionParser())
                                                   : static_cast<Parser2 *>(updateParser());
    if (NetworkErrorReport::isServerError(parser->httpStatus)) {
        // The server was reached and answered with an error: no network setting mends that,
        // and asking again at once would only meet the same answer.
        const auto box = Messages::create();
        box->information(updateTopWidget(), tr("Achtung"),
            NetworkErrorReport::serverErrorText(parser->httpStatus), QMessageBox::Ok);
        request(LocalList, editionId());
        return;
    }
    // Through the application, which makes its network manager on first use: a check the user
    // started before anything else needed the network must still get the notice.
    AppContext *app = AppContext::instance();
    ZRNetworkManager *network = app ? app->networkManager() : ZRNetworkManager::instance();
    const bool retry = network && network->networkInfo()->exec() == QDialog::Accepted;
    request(retry ? kind : int(LocalList), editionId());
}

void UpdateManager::step(int code)
{
    switch (code) {
    // A reply that failed its hash check did not arrive intact: the check failed as on a
    // network error, so the user hears of it instead of seeing the installed list as if
    // nothing were new.
    case VersionParser::NetworkError:
    case VersionParser::HashMismatch: retryAfterNotice(VersionRequest); break;
    case VersionParser::VersionRead:
        if (compareVersions(m_lists.localVersions.value(QStringLiteral("update")),
                versionParser()->updateVersion))
            request(ListRequest, editionId());
        else
            request(LocalList, editionId());
        break;
    // A version reply that is no version document: the local list, as for an unusable list,
    // so that the check still ends.
    case VersionParser::NotReadable: request(LocalList, editionId()); break;
    case 124:
    case 125:
        failed = true;
        step(UpdateParser::ListRead);
        break;
    case UpdateParser::NotReadable:
    case UpdateParser::MapItemsNotRead:
        if (listFromLocal()) {
            failed = true;
            step(UpdateParser::ListRead);
        } else {
            request(LocalList, editionId());
        }
        break;
    case 128: request(LocalList, editionId()); break;
    // The local list carries no hash, so a mismatch is always the server's reply.
    case UpdateParser::NetworkError:
    case UpdateParser::HashMismatch: retryAfterNotice(ListRequest); break;
    case UpdateParser::ListRead:
        stopIndicator();
        deleteParsers(false);
        QTimer::singleShot(0, this, &UpdateManager::signalUpdates);
        break;
    default: break;
    }
}

bool UpdateManager::saveList()
{
    return saveCheckedList(QStringList());
}

bool UpdateManager::keepOldVersions(const QStringList &keys)
{
    return saveCheckedList(keys);
}

bool UpdateManager::saveCheckedList(const QStringList &keepOld)
{
    if (m_updateParser && !m_updateParser->document.isNull()) {
        m_checkedList = std::make_unique<QDomDocument>(m_updateParser->document);
        m_updateParser.reset();
    }
    if (!m_checkedList)
        return true;
    // Each run writes its own copy: a run after a failed one (without a new check) records
    // what it fetched against the list as the check read it.
    QDomDocument document = m_checkedList->cloneNode(true).toDocument();
    if (!keepOld.isEmpty()) {
        QDomElement extras = document.documentElement().firstChildElement(QStringLiteral("extras"));
        extras.setAttribute(QStringLiteral("update"),
            narrowed(m_lists.localVersions.value(QStringLiteral("update"))));
        extras.setAttribute(QStringLiteral("version"),
            narrowed(m_lists.localVersions.value(QStringLiteral("database"))));
        for (const QString &key : keepOld) {
            const QString value = m_lists.localVersions.value(key);
            const QStringList parts = key.split(QLatin1Char('#'));
            const bool withId = key.contains(QLatin1Char('#')) && parts.size() == 2;
            const QString tag = withId ? parts.at(0) : key;
            QDomElement element = extras.firstChildElement(tag);
            if (withId) {
                while (!element.isNull() && element.attribute(QStringLiteral("id")) != parts.at(1))
                    element = element.nextSiblingElement(tag);
            }
            if (element.isNull())
                continue;
            // An entry the installed list did not have stays out of it, so that the next check
            // offers it as new again; an empty version would count as installed and up to date.
            if (!m_lists.localVersions.contains(key)) {
                extras.removeChild(element);
                continue;
            }
            QDomElement version = element.firstChildElement(QStringLiteral("version"));
            if (version.isNull())
                continue;
            while (version.hasChildNodes())
                version.removeChild(version.firstChild());
            version.appendChild(document.createTextNode(value));
        }
    }
    return saveListDocument(document, listPath.isEmpty() ? editionListFile() : listPath,
        QDomNode::EncodingFromDocument);
}

bool UpdateManager::installProgramUpdate(const QString &folder)
{
    const UpdateItemPtr item = m_lists.updates.value(QStringLiteral("program"));
    return item && offerInstall(folder, item);
}

QString UpdateManager::installerPath(const QString &folder, const UpdateItem &item)
{
    QString name = item.fileName.isEmpty() ? fileNameOfLink(item.link) : item.fileName;
    name.replace(
        QRegularExpression(QStringLiteral("\\.zip$"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral(".exe"));
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + name);
}

bool UpdateManager::offerInstall(const QString &folder, const UpdateItemPtr &item)
{
    if (!item)
        return false;
    const QString path = installerPath(folder, *item);
    if (QFileInfo(path).fileName().isEmpty() || !QFileInfo(path).isFile())
        return false;
    const QString text = currentLanguage() == QLatin1String("de")
        ? QStringLiteral("Erfolgreich heruntergeladen. Sie befindet sich im Verzeichnis "
                         "\"%1\".\n\rMöchten Sie das Programm installieren?")
              .arg(folder)
        : QStringLiteral("Download successful. The folder is \"%1\".\n\rInstall update now?")
              .arg(folder);
    const auto box = Messages::create();
    if (box->question(updateTopWidget(), tr("Neueste Programmversion"), text,
            QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;
    // The plain path: a quoted one names no file. The desktop's own open accepts a file that no
    // program handles, so the program ends only for an installer that was really started.
    if (ShellOpen::openFile(path)) {
        QCoreApplication::exit(0);
        return true;
    }
    const auto info = Messages::create();
    info->information(updateTopWidget(),
        tr("Während des Starten der Aktualisierungen ist ein Fehler aufgetreten."),
        tr("Bitte installieren Sie die Aktualisierungen manuell. Die zugehörigen Dateien "
           "befinden sich im Verzeichnis \"%1\".")
            .arg(folder),
        QMessageBox::Ok);
    // Only a courtesy after the box has named the folder: its answer changes nothing.
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    return false;
}

void UpdateManager::setIndicator(QProgressIndicator *indicator)
{
    m_indicator = indicator;
}

void UpdateManager::startIndicator()
{
    if (!m_indicator)
        return;
    m_indicator->startAnimation();
    m_indicator->show();
}

void UpdateManager::stopIndicator()
{
    if (m_indicator)
        m_indicator->stopAnimation();
}

bool UpdateManager::isIndicatorRunning() const
{
    return m_indicator && m_indicator->isAnimated();
}

void UpdateManager::stopWorkers()
{
    if (m_versionParser)
        m_versionParser->stopThread();
    if (m_updateParser)
        m_updateParser->stopThread();
}

void UpdateManager::deleteParsers(bool both)
{
    m_versionParser.reset();
    if (both) {
        m_updateParser.reset();
        localList.clear();
    }
}

VersionParser *UpdateManager::versionParser()
{
    // A worker stopped with its edition takes no more work: the next request gets a new one.
    if (m_versionParser && !m_versionParser->threadRunning())
        m_versionParser.reset();
    if (!m_versionParser) {
        m_versionParser = std::make_unique<VersionParser>();
        connect(m_versionParser.get(), &Parser2::finishedAllRequests, this,
            &UpdateManager::slotWorkerFinished, Qt::QueuedConnection);
    }
    return m_versionParser.get();
}

UpdateParser *UpdateManager::updateParser()
{
    if (m_updateParser && !m_updateParser->threadRunning())
        m_updateParser.reset();
    if (!m_updateParser) {
        m_updateParser = std::make_unique<UpdateParser>();
        m_updateParser->setTargets(&m_lists);
        m_updateParser->setInstallation(m_installation);
        // Without a state of its own the check compares with the running edition's maps.
        QMap<QString, QString> versions = m_mapVersions;
        QStringList missing = m_missingMaps;
        AppContext *app = AppContext::instance();
        if (versions.isEmpty() && missing.isEmpty() && app && PlatformHost::current()->hasProdukt()
            && app->produkt()->hasMapManager()) {
            versions = app->produkt()->mapManager()->mapVersions();
            missing = app->produkt()->mapManager()->missingMaps();
        }
        m_updateParser->setCatalogueState(versions, missing);
        connect(m_updateParser.get(), &Parser2::finishedAllRequests, this,
            &UpdateManager::slotWorkerFinished, Qt::QueuedConnection);
    }
    return m_updateParser.get();
}
