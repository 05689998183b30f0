/*
 * Loads the list of products, keeps it in m_produkte and remembers which product is selected.
 * Loading is a chain of steps driven by nextStep: the local file is read, the server is asked for
 * its version, the server list or the local one is parsed, thumbnails are fetched, and
 * signalProduktCode reports the outcome. Workers and downloads answer by signals that lead back
 * into nextStep, so loadProdukte usually returns before the list is ready. The product and
 * selection windows are created on demand and work on the same map.
 */
#include "products/ZRProduktManager2.h"

#include "core/AppContext.h"
#include "core/PlatformHost.h"
#include "core/ProduktContext.h"
#include "core/Settings.h"
#include "core/XmlContent.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ProduktWidget2.h"
#include "products/Produktansicht.h"
#include "products/SimpleDownloadManager.h"
#include "products/VersionCompare.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRProduktSelectWidget.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>
#include <QUrl>

namespace {

const char currentIdKey[] = "id";

QString listFilePath()
{
    // The path read in loadProdukte is also the one handed to the list worker, so both refer to
    // the same file. Without an application object it is put together from the data folder.
    if (AppContext *a = AppContext::instance())
        return a->path(PlattformFileStructure::ProductList);
    return QDir::toNativeSeparators(
        PlattformFileStructure::dataFolder() + QDir::separator() + QStringLiteral("produkte.xml"));
}

double displayScale()
{
    return AppContext::instance() ? AppContext::instance()->scale() : MyUI::scale();
}

} // namespace

ZRProduktManager2::ZRProduktManager2(QObject *parent)
    : QObject(parent)
    , m_settings(std::make_unique<Settings>(QStringLiteral("produktmanager")))
{
    setObjectName(QStringLiteral("produktmanager"));
    loadSettings();
}

ZRProduktManager2::~ZRProduktManager2()
{
    clearProdukte();
    deleteWorkers();
    m_settings.reset();
    // Created without a parent, so it has to be deleted here. After dropDownloadManager the
    // pointer is null, which delete accepts.
    delete m_downloadManager;
    m_selectWidget.reset();
}

void ZRProduktManager2::loadSettings()
{
    m_currentProduktId = m_settings->value(QLatin1String(currentIdKey)).toString();
}

void ZRProduktManager2::saveSettings()
{
    // An id that is not in the map is saved as an empty string, which is also the result while the
    // map is empty.
    m_settings->setValue(QLatin1String(currentIdKey),
        m_produkte.contains(m_currentProduktId) ? m_currentProduktId : QString());
}

void ZRProduktManager2::saveMaterialPath()
{
    ProduktFileStructure::saveMaterialPath(produktId());
}

QString ZRProduktManager2::thumbnailFolder()
{
    return PlattformFileStructure::themeFolder(7);
}

QString ZRProduktManager2::thumbnailFileName(const QString &url)
{
    // Taking the path of the URL drops a query: "/bilder/karte.png?v=2" gives "karte.png". Percent
    // codes are decoded, so "karte%20a.png" becomes "karte a.png" and then fails
    // isPlainPictureName.
    return QFileInfo(QUrl::fromEncoded(url.toLocal8Bit()).path()).fileName();
}

bool ZRProduktManager2::isPlainPictureName(const QString &name)
{
    // The names come from the server and land in the platform theme folder: picture names
    // only, and none of the theme's own pictures.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*\\.(png|jpg|jpeg)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QStringList themeOwn {QStringLiteral("vz_neutral.png"),
        QStringLiteral("logo_leiste.png"), QStringLiteral("platzhalter_thumbnail.jpg")};
    // The pattern admits no slash and no leading dot: "karte.PNG" passes, "../karte.png" and
    // ".karte.png" do not. The theme's own names are compared without regard to case, because on
    // some file systems "LOGO_LEISTE.PNG" would overwrite "logo_leiste.png".
    return plain.match(name).hasMatch() && !themeOwn.contains(name, Qt::CaseInsensitive);
}

void ZRProduktManager2::loadProdukte()
{
    // Clears what an earlier run left behind, since nextStep bases its later choices on these
    // values.
    localListData.clear();
    m_localListVersion.clear();
    m_thumbnailRefresh = false;
    quitOnFailure = false;

    QFile file(listFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        nextStep(LocalListUnreadable);
        return;
    }
    // The bytes are kept after the check because the LocalList request may need them later, when
    // the server cannot deliver.
    localListData = file.readAll();
    file.close();

    QDomDocument document;
    if (!setXmlContent(document, localListData, false)) {
        nextStep(LocalListInvalid);
        return;
    }
    const QDomElement root = document.documentElement();
    if (root.tagName() != QLatin1String("produkte")) {
        nextStep(LocalListInvalid);
        return;
    }
    m_localListVersion = QStringLiteral("0.0.")
        + root.firstChildElement(QStringLiteral("version")).text() + QStringLiteral(".0");
    request(VersionQuery, QStringLiteral("0"));
}

void ZRProduktManager2::slotWorkerFinished(int code)
{
    // sender() is set only while a signal is being delivered. An error is stored when there is
    // one, so a later success of another worker does not erase the last failure.
    if (auto *worker = qobject_cast<Parser2 *>(sender())) {
        if (worker->errorCode != 0) {
            lastErrorCode = worker->errorCode;
            lastErrorText = worker->errorText;
        }
    }
    nextStep(code);
}

void ZRProduktManager2::nextStep(int code)
{
    m_step = code;
    switch (code) {
    case LocalListUnreadable:
    case LocalListInvalid:
        // Without a usable local file the server list is the one remaining source, and pictures
        // have to be fetched as well. The flags are set before the request, because its answer
        // leads back into this function.
        quitOnFailure = true;
        m_thumbnailRefresh = true;
        request(ServerList, QString());
        break;
    case ListHashFailed:
    case ListEmpty:
    case ListWrongRoot:
    case ListUnusable:
        // The origin of the bad list decides. A bad server list falls back to the local bytes,
        // while a bad local one ends the loading with ListUnavailable, so the two sources cannot
        // take turns endlessly.
        if (m_listWorker && m_listWorker->fromLocal) {
            quitOnFailure = true;
            emit signalProduktCode(ListUnavailable);
        } else {
            quitOnFailure = false;
            request(LocalList, QString());
        }
        break;
    case VersionHashFailed:
    case VersionUnusable:
    case VersionNetworkError:
    case ListNetworkError:
        // The server gave no usable answer, so the local list is taken and no picture download is
        // tried.
        quitOnFailure = true;
        m_thumbnailRefresh = false;
        request(LocalList, QString());
        break;
    case VersionRead: {
        const QString serverVersion = m_versionWorker ? m_versionWorker->version : QString();
        // The comparison decides only about fetching the thumbnails. Which list is parsed depends
        // on the network state, so the server list is requested even when the versions are equal.
        // Without an application object the program counts as online.
        m_thumbnailRefresh = compareVersions(m_localListVersion, serverVersion);
        const bool online
            = AppContext::instance() ? AppContext::instance()->isNetworkConnected() : true;
        request(online ? ServerList : LocalList, QString());
        break;
    }
    case ThumbnailsDone: finishLoading(); break;
    // Leads on to ThumbnailsDone in either case, at once or after the last download.
    case ListParsed: downloadThumbnails(); break;
    default: break;
    }
}

void ZRProduktManager2::request(int kind, const QString &argument)
{
    switch (kind) {
    case ServerList:
        listWorker()->addRequest(
            ZRNetworkManager::buildRequest(ZRNetworkManager::Products, argument, QString()));
        listWorker()->arm();
        break;
    // The local bytes go to the same worker as a server reply, so their result comes back through
    // the same signal and codes.
    case LocalList: listWorker()->addData(localListData); break;
    case VersionQuery:
        versionWorker()->addRequest(
            ZRNetworkManager::buildRequest(ZRNetworkManager::Version, argument, QString()));
        versionWorker()->arm();
        break;
    default: break;
    }
}

ProduktParser *ZRProduktManager2::listWorker()
{
    if (!m_listWorker) {
        m_listWorker = std::make_unique<ProduktParser>();
        // The worker is given the address of the manager's own map, so it must not outlive this
        // object.
        m_listWorker->setProdukte(&m_produkte);
        m_listWorker->setListFile(listFilePath());
        // Connected once at creation. Connecting on each call would run every step several times
        // for one result.
        connect(m_listWorker.get(), &Parser2::finishedAllRequests, this,
            &ZRProduktManager2::slotWorkerFinished);
    }
    return m_listWorker.get();
}

VersionParser *ZRProduktManager2::versionWorker()
{
    if (!m_versionWorker) {
        m_versionWorker = std::make_unique<VersionParser>();
        connect(m_versionWorker.get(), &Parser2::finishedAllRequests, this,
            &ZRProduktManager2::slotWorkerFinished);
    }
    return m_versionWorker.get();
}

void ZRProduktManager2::downloadThumbnails()
{
    // Without a refresh the pictures already in the folder are used.
    if (!m_thumbnailRefresh) {
        nextStep(ThumbnailsDone);
        return;
    }
    thumbnailUrls.clear();
    for (const ProduktInfo &info : qAsConst(m_produkte)) {
        // Only plain picture names reach the theme folder.
        if (!info.thumbnailUrl.isEmpty()
            && isPlainPictureName(thumbnailFileName(info.thumbnailUrl)))
            thumbnailUrls.append(info.thumbnailUrl);
    }
    // With nothing to fetch no completion signal would ever arrive, so the next step is taken
    // directly.
    if (thumbnailUrls.isEmpty()) {
        nextStep(ThumbnailsDone);
        return;
    }
    QDir().mkpath(thumbnailFolder());
    SimpleDownloadManager *downloads = downloadManager();
    downloads->setDownloadFolder(thumbnailFolder());
    downloads->setTargetFolder(thumbnailFolder());
    // Starts the first download only; slotFinished starts the next one when it ends, so a single
    // transfer runs at a time.
    downloads->slotDownload(QUrl::fromEncoded(thumbnailUrls.first().toLocal8Bit()), 0);
}

SimpleDownloadManager *ZRProduktManager2::downloadManager()
{
    if (!m_downloadManager) {
        m_downloadManager = new SimpleDownloadManager;
        connect(m_downloadManager, &SimpleDownloadManager::signalDownloadComplete, this,
            &ZRProduktManager2::slotFinished);
    }
    return m_downloadManager;
}

void ZRProduktManager2::dropDownloadManager()
{
    if (m_downloadManager) {
        // slotFinished calls this while the download manager is still emitting its signal, so
        // deletion waits for the event loop. The pointer is cleared at once, and the next use
        // creates a new object.
        m_downloadManager->deleteLater();
        m_downloadManager = nullptr;
    }
}

void ZRProduktManager2::slotFinished(int index, const QByteArray &)
{
    // A failed download is not retried: the edition then shows its placeholder.
    if (index < 0 || index >= thumbnailUrls.size())
        return;
    if (index + 1 < thumbnailUrls.size()) {
        m_downloadManager->slotDownload(
            QUrl::fromEncoded(thumbnailUrls.at(index + 1).toLocal8Bit()), index + 1);
        return;
    }
    thumbnailUrls.clear();
    dropDownloadManager();
    nextStep(ThumbnailsDone);
}

void ZRProduktManager2::finishLoading()
{
    // The pictures are scaled to a common width: 64 pixels at scale 1.0 and 80 at 1.25.
    const int width = int(64.0 * displayScale());
    for (ProduktInfo &info : m_produkte) {
        if (info.thumbnailUrl.isEmpty())
            continue;
        const QString name = thumbnailFileName(info.thumbnailUrl);
        // The name is checked again, because without a refresh downloadThumbnails returns before
        // its own check. A product whose picture is missing or unreadable keeps the image it has.
        if (!isPlainPictureName(name))
            continue;
        const QString file = QDir::toNativeSeparators(thumbnailFolder() + QDir::separator() + name);
        if (!QFileInfo(file).isFile())
            continue;
        const QImage picture(file);
        if (!picture.isNull())
            info.image = picture.scaledToWidth(width, Qt::SmoothTransformation);
    }
    // The test comes first because operator[] would insert an empty product for an unknown id.
    if (m_produkte.contains(m_currentProduktId))
        m_produkte[m_currentProduktId].selected = true;
    dropDownloadManager();
    deleteWorkers();
    localListData.clear();
    // Sent last, so that receivers find pictures and selection complete.
    emit signalProduktCode(ListReady);
}

ProduktInfo *ZRProduktManager2::produkt(const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    const auto it = m_produkte.find(id);
    // Looks up by the map's key and returns a pointer into the map, which becomes invalid once
    // clearProdukte has run.
    return it == m_produkte.end() ? nullptr : &it.value();
}

bool ZRProduktManager2::hasProdukt(const QString &id) const
{
    return !id.isEmpty() && m_produkte.contains(id);
}

ProduktInfo *ZRProduktManager2::findProdukt(const QString &id)
{
    if (id.isEmpty())
        return nullptr;
    // Compares the productId field instead of the map's key, so it has to walk through the
    // entries.
    for (ProduktInfo &info : m_produkte) {
        if (info.productId == id)
            return &info;
    }
    return nullptr;
}

QString ZRProduktManager2::knownProduktId(const QString &id)
{
    return findProdukt(id) ? id : QString();
}

QString ZRProduktManager2::produktTitle(const QString &id)
{
    const ProduktInfo *info = findProdukt(id);
    return info ? info->title : QString();
}

ProduktInfo *ZRProduktManager2::currentProdukt()
{
    return produkt(m_currentProduktId);
}

void ZRProduktManager2::flagSelected(const QString &id)
{
    // Sets the flag on the match and clears it on the others; an id that matches nothing leaves no
    // product selected.
    for (ProduktInfo &info : m_produkte)
        info.selected = info.productId == id;
}

ProduktWidget2 *ZRProduktManager2::produktWidget()
{
    // Callers that must not bring the widget into being, such as refreshProductTile and
    // currentTile, test m_produktWidget themselves.
    if (!m_produktWidget)
        m_produktWidget = new ProduktWidget2(nullptr, this);
    return m_produktWidget;
}

ZRProduktSelectWidget *ZRProduktManager2::selectWidget()
{
    if (!m_selectWidget) {
        m_selectWidget = std::make_unique<ZRProduktSelectWidget>();
        m_selectWidget->setProduktWidget(produktWidget());
        if (AppContext *a = AppContext::instance())
            connect(m_selectWidget.get(), &ZRProduktSelectWidget::signalNetwork,
                a->networkManager(), &ZRNetworkManager::slotNetworkSetting);
        // The controller that owns this manager runs the exit question.
        if (auto *plattform = dynamic_cast<PlatformHost *>(parent()))
            connect(m_selectWidget.get(), &ZRProduktSelectWidget::signalClose, parent(),
                [plattform] { plattform->requestExit(); });
    }
    return m_selectWidget.get();
}

void ZRProduktManager2::fillTiles()
{
    produktWidget()->setProdukte(&m_produkte);
}

void ZRProduktManager2::refreshProductTile(const QString &id)
{
    if (m_produktWidget)
        m_produktWidget->refreshTile(id);
}

bool ZRProduktManager2::selectEdition(const QString &id)
{
    return produktWidget()->selectEdition(id);
}

void ZRProduktManager2::applyEdition(const QString &id)
{
    produktWidget()->applyEdition(id);
}

Produktansicht *ZRProduktManager2::currentTile()
{
    return m_produktWidget ? m_produktWidget->findTile(QString()) : nullptr;
}

void ZRProduktManager2::retranslate()
{
    if (m_selectWidget && m_selectWidget->isVisible())
        m_selectWidget->retranslate();
    if (m_produktWidget)
        m_produktWidget->retranslate();
}

void ZRProduktManager2::stopWorkers()
{
    // Stops the workers that exist but keeps the objects; deleteWorkers removes them.
    if (m_listWorker)
        m_listWorker->stopThread();
    if (m_versionWorker)
        m_versionWorker->stopThread();
}

void ZRProduktManager2::deleteWorkers()
{
    m_listWorker.reset();
    m_versionWorker.reset();
}

void ZRProduktManager2::clearProdukte()
{
    m_produkte.clear();
}

void ZRProduktManager2::slotButtonClicked(const QString &id, int buttonId)
{
    if (buttonId != Produktansicht::SelectButton)
        return;
    // Flag and id are set before the signal, so that receivers already get the new product from
    // currentProdukt(). The choice reaches the settings only with saveSettings.
    flagSelected(id);
    m_currentProduktId = id;
    emit signalStart();
}
