#include "server/CQGL_TPX_MapsXml.h"

#include "server/CHttpRequester.h"
#include "server/ServerSettings.h"
#include "util/CMd5.h"
#include "util/HexCodes.h"
#include "util/LogValue.h"
#include "util/StringUtil.h"

#include <QAuthenticator>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <sstream>

namespace {

const unsigned int kTraceMapsXml = 0x2000;
const char kOverlayScript[] = "/cgi-bin/ImMapfiles";

// Bits of the packed map number of GetSeglist.
const int kPageShift = 16;
const int kPageMask = 0xFFF;
const int kMapShift = 8;
const int kMapMask = 0xFF;
const int kSubMapMask = 0xFF;

// Names and codes go out percent-encoded, so a value cannot end its parameter or add another;
// the plain names and codes of the servers pass unchanged.
std::string mapsUrlEncoded(const std::string &text)
{
    return UrlEncode(text.c_str());
}

std::string md5Hex(const std::string &text)
{
    CMd5 md5;
    md5.Update(text.data(), text.size());
    md5.Final();
    return md5.HexDigest();
}

} // namespace

CQGL_TPX_MapsXml::CQGL_TPX_MapsXml(QObject *zedore)
    : mZedore(zedore)
    , mManagerA(new QNetworkAccessManager)
    , mManagerB(new QNetworkAccessManager)
    , mCatalogRequester(new CHttpRequester(mManagerA.get()))
    , mOverlayRequester(new CHttpRequester(mManagerB.get()))
{
    for (QNetworkAccessManager *manager : {mManagerA.get(), mManagerB.get()}) {
        connect(manager, &QNetworkAccessManager::finished, this,
            &CQGL_TPX_MapsXml::SlotRequestFinished);
        connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &CQGL_TPX_MapsXml::SlotProxyAuthenticationRequired);
    }
    if (!zedore)
        return;
    connect(this, SIGNAL(SignalMapXmlRead(QByteArray *, EReplyOutcome)), zedore,
        SLOT(SlotMapXmlRead(QByteArray *, EReplyOutcome)));
    connect(this, SIGNAL(SignalSingleMapReadXml(QByteArray *, EReplyOutcome)), zedore,
        SLOT(SlotSingleMapReadXml(QByteArray *, EReplyOutcome)));
    connect(
        this, SIGNAL(SignalSegListRead(QByteArray *)), zedore, SLOT(SlotSegListRead(QByteArray *)));
    connect(this, SIGNAL(SignalSegInfoRead(QByteArray *, SMapInfoFile)), zedore,
        SLOT(SlotSegInfoRead(QByteArray *, SMapInfoFile)));
    connect(
        this, SIGNAL(SignalLegendeRead(QByteArray *)), zedore, SLOT(SlotLegendeRead(QByteArray *)));
    connect(this, SIGNAL(SignalSegmentRead(QByteArray *, const std::string &)), zedore,
        SLOT(SlotMapSegmentRead(QByteArray *, const std::string &)));
}

CQGL_TPX_MapsXml::~CQGL_TPX_MapsXml()
{
    // Transfers still open end with the managers; nothing reaches the widget any more.
    mManagerA->disconnect(this);
    mManagerB->disconnect(this);
}

void CQGL_TPX_MapsXml::GetMaplistXml(const SAtlasInfo &atlas)
{
    mCatalogRequester->mHost = QString::fromStdString(ServerSettings().mCatalogueHost);
    mIdMapXml = SendSignedRequest("ISBN=" + mapsUrlEncoded(atlas.mArticle));
}

void CQGL_TPX_MapsXml::GetSingleMap(const std::string &isbn, int part, int page, int map)
{
    mCatalogRequester->mHost = QString::fromStdString(mSingleMapHost);
    std::ostringstream parameters;
    parameters << "ISBN=" << mapsUrlEncoded(isbn) << "&Seite=" << page << "&Karte=" << map;
    mAtlasTeil = part;
    mSeite = page;
    mKarte = map;
    mIdSingleMapXml = SendSignedRequest(parameters.str());
}

QNetworkReply *CQGL_TPX_MapsXml::SendSignedRequest(const std::string &parameters)
{
    const std::string digest
        = md5Hex(parameters + "&Passwort=" + ServerSettings().mCatalogueSignWord);
    const std::string path = "/xml/?" + parameters + "&md5=" + digest;
    return mCatalogRequester->Get(path.c_str());
}

int CQGL_TPX_MapsXml::GetSeglist(const std::string &host, const std::string &fileName, bool legend)
{
    mMapName = StripExtension(fileName);
    if (legend)
        mLegName = mMapName;
    mOverlayRequester->mHost = QString::fromStdString(host);
    const std::string path = std::string(kOverlayScript) + "?file=" + mapsUrlEncoded(mMapName);
    mIdSegList = mOverlayRequester->Get(path.c_str());
    return 1;
}

int CQGL_TPX_MapsXml::GetSeglist(const std::string &host, int atlas, int packedMap)
{
    const int page = (packedMap >> kPageShift) & kPageMask;
    const int map = (packedMap >> kMapShift) & kMapMask;
    const int subMap = packedMap & kSubMapMask;
    std::ostringstream name;
    name << atlas << "_" << (page < 100 ? "0" : "") << page << "_" << map;
    if (subMap > 0)
        name << char(96 + subMap);
    return GetSeglist(host, name.str(), true);
}

bool CQGL_TPX_MapsXml::GetSeglistInfo(const std::string &host, const SMapInfoFile &info)
{
    mOverlayRequester->mHost = QString::fromStdString(host);
    const std::string path
        = std::string(kOverlayScript) + "?file=" + mapsUrlEncoded(StripExtension(info.mFileName));
    mMapInfoFile = info;
    mIdSegInfo = mOverlayRequester->Get(path.c_str());
    return true;
}

void CQGL_TPX_MapsXml::GetSegment(const std::string &name)
{
    mSegmentName = name;
    const std::string path = std::string(kOverlayScript) + "?seg=" + mapsUrlEncoded(name)
        + "&file=" + mapsUrlEncoded(mMapName);
    mIdSegment = mOverlayRequester->Get(path.c_str());
    mSegmentReplies.insert(mIdSegment);
    mDocMapActive = 1;
}

bool CQGL_TPX_MapsXml::RequestNextSegment()
{
    if (mMapSegDeque.empty())
        return false;
    const std::string name = mMapSegDeque.front();
    mMapSegDeque.pop_front();
    GetSegment(name);
    return true;
}

void CQGL_TPX_MapsXml::ClearSegmentQueue()
{
    mDocMapActive = 0;
    mMapSegDeque.clear();
    mMapName.clear();
    // A list or a map entry still on its way belongs to the overlay switched off: left pending,
    // the list would mark an overlay as shown on the bare globe, the entry load its map again.
    mIdSegList = nullptr;
    mIdSingleMapXml = nullptr;
    AbortSegment();
}

void CQGL_TPX_MapsXml::ForgetSegmentReplies()
{
    mSegmentReplies.clear();
}

void CQGL_TPX_MapsXml::AbortSegment()
{
    if (mIdSegment)
        mIdSegment->abort();
}

void CQGL_TPX_MapsXml::GetLegende()
{
    const std::string path = std::string(kOverlayScript) + "?leg=" + mapsUrlEncoded(mLegName);
    mIdLegende = mOverlayRequester->Get(path.c_str());
}

void CQGL_TPX_MapsXml::SlotRequestStarted(int) { }

QByteArray *CQGL_TPX_MapsXml::takeBody(QNetworkReply *reply)
{
    // An aborted reply is closed and has nothing to read.
    if (!reply->isOpen() || ReplyOverLimit(reply))
        return new QByteArray;
    return new QByteArray(ReplyBody(reply));
}

void CQGL_TPX_MapsXml::SlotRequestFinished(QNetworkReply *reply)
{
    QMutexLocker lock(&mReplyMutex);
    // A failed request delivers what body it has, usually none, along the same road.
    if (reply == mIdMapXml) {
        // An error page is no catalogue and must not replace the stored one; the widget tells
        // the teacher why the list did not come.
        const EReplyOutcome outcome = ClassifyReply(reply);
        QByteArray *qb = outcome == EREPLY_ANSWERED ? takeBody(reply) : new QByteArray;
        mIdMapXml = nullptr;
        emit SignalMapXmlRead(qb, outcome);
    } else if (reply == mIdSegList) {
        std::unique_ptr<QByteArray> qb(takeBody(reply));
        mIdSegList = nullptr;
        // An error page is no segment list: the user hears that the map did not come, and why.
        EReplyOutcome outcome = ClassifyReply(reply);
        if (outcome == EREPLY_ANSWERED && qb->isEmpty())
            outcome = EREPLY_UNREADABLE;
        if (outcome != EREPLY_ANSWERED)
            emit SignalSegListFailed(QString::fromStdString(mMapName), outcome);
        else
            emit SignalSegListRead(qb.release());
    } else if (reply == mIdSegInfo) {
        QMutexLocker infoLock(&mSegInfoMutex);
        std::unique_ptr<QByteArray> qb(takeBody(reply));
        mIdSegInfo = nullptr;
        if (!qb->isEmpty())
            emit SignalSegInfoRead(qb.release(), mMapInfoFile);
    } else if (reply == mIdSegment) {
        std::unique_ptr<QByteArray> qb(takeBody(reply));
        mIdSegment = nullptr;
        // Only segments of the current list: an overlay switched off or replaced meanwhile
        // must not receive them.
        if (mSegmentReplies.count(reply)) {
            const std::string name = mSegmentName;
            emit SignalSegmentRead(qb.release(), name);
        }
    } else if (reply == mIdLegende) {
        QByteArray *qb = takeBody(reply);
        mIdLegende = nullptr;
        emit SignalLegendeRead(qb);
    } else if (reply == mIdSingleMapXml) {
        const EReplyOutcome outcome = ClassifyReply(reply);
        QByteArray *qb = outcome == EREPLY_ANSWERED ? takeBody(reply) : new QByteArray;
        mIdSingleMapXml = nullptr;
        emit SignalSingleMapReadXml(qb, outcome);
    } else {
        LogValue<const void *>(
            "***** Unprocessed id in CQGL_TPX_MapsXml::SlotRequestFinished:", reply, kTraceMapsXml);
    }
    // The address of a released reply may return for a later request.
    mSegmentReplies.erase(reply);
    reply->deleteLater();
}

void CQGL_TPX_MapsXml::SlotProxyAuthenticationRequired(
    const QNetworkProxy &, QAuthenticator *authenticator)
{
    authenticator->setUser(QString::fromLatin1(gProxyUser.c_str()));
    authenticator->setPassword(QString::fromLatin1(gProxyPassword.c_str()));
}
