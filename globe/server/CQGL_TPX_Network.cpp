/*
 * Sends the globe's requests for the version, files, scenes, town segments and map tiles through
 * one network manager and passes the answers to the main widget as signals. A request is
 * remembered by its reply pointer, in a single member or in a list, and SlotRequestFinished uses
 * that pointer to find out what the answer is for. ConnectToServer has to come first, since it
 * connects that handler and sets the host. Failed replies share one branch that clears their
 * registrations before it reports them. A receiver takes over the byte array it is given, except
 * for tiles, whose bytes are lent for the length of the signal.
 */
#include "server/CQGL_TPX_Network.h"

#include "server/CHttpRequester.h"
#include "server/ReplyOutcome.h"
#include "server/SGlobalVars.h"
#include "server/SServerFileHeader.h"
#include "server/ServerSettings.h"
#include "util/GlobalValues.h"
#include "util/HexCodes.h"
#include "util/LogValue.h"
#include "util/TextTable.h"
#include "util/TraceHooks.h"

#include <QAuthenticator>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QNetworkReply>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

const unsigned int kTraceNetwork = 0x2000;
// Init stage of the program while one of its message boxes is open.
const int kStageMessageBox = 3;
// Tiles of these kinds smaller than this are suspicious (an error page, an empty picture).
const int kSmallTileBytes = 1024;
// Both file uploads copy this many bytes from the header's Bytes(), so that memory must be at
// least this long.
const int kServerFileHeaderSize = 128;

// The tile statuses that count as an answer: 200 and 203 carry a picture, 204 says there is none.
// deliverTile reports other statuses as a failed tile.
enum EHttpStatus { EHTTP_OK = 200, EHTTP_NON_AUTHORITATIVE = 203, EHTTP_NO_CONTENT = 204 };

const char kTileCache[] = "/cgi-bin/PixmontTileCache.pl";
const char kTownScript[] = "/cgi-bin/segloader11tc";
const char kSceneScript[] = "/cgi-bin/ifuserscenes";
const char kFileScript[] = "/cgi-bin/iffiles";

// Asked before replies are handed out: at this stage a finished reply is dropped, so no receiver
// runs behind the open box.
bool messageBoxOpen()
{
    return GlobalGetInitStage() == kStageMessageBox;
}

// Null becomes an empty value, so the parameter stays in the query with nothing after its "=".
std::string urlEncoded(const char *text)
{
    return UrlEncode(text ? text : "");
}

// A file path: each part encoded, the "/" between them kept.
std::string encodedPath(const char *text)
{
    std::string out;
    std::string part;
    // The end of the text counts as a separator too, which flushes the last part before the loop
    // ends. "maps/a b.pdf" is encoded as "maps", then "a b.pdf", with a plain "/" between. Null is
    // read as "" and ends in the first round.
    for (const char *p = text ? text : "";; ++p) {
        if (*p == '/' || *p == 0) {
            out += UrlEncode(part.c_str());
            if (*p == 0)
                break;
            out += '/';
            part.clear();
        } else {
            part += *p;
        }
    }
    return out;
}

// Scene names go to the server as "0x"-escaped file names.
std::string encodedSceneName(const char *scene)
{
    // Two steps in this order: the escape makes the file name the server knows, and the URL
    // encoding then protects that name inside the query.
    std::string escaped;
    EscapeFileName(scene ? scene : "", &escaped);
    return UrlEncode(escaped.c_str());
}

void trace(const std::string &text)
{
    LogText(text.c_str(), kTraceNetwork);
}

} // namespace

// Both requesters share mManager, so one finished handler serves them; they are separate because
// tiles may go to another host. Without a widget nothing is connected, and hasReceiver then keeps
// reply bytes from being handed to nobody.
CQGL_TPX_Network::CQGL_TPX_Network(QObject *zedore)
    : mZedore(zedore)
    , mRequester(new CHttpRequester(&mManager))
    , mOsmRequester(new CHttpRequester(&mManager))
{
    if (!zedore)
        return;
    // These connections are matched by their text at run time. If a signature here and the
    // widget's slot drift apart, the program still compiles, Qt prints a warning and the signal
    // goes nowhere.
    connect(this, SIGNAL(SignalSegmentData(QByteArray *, CSegment &)), zedore,
        SLOT(SlotNetSegment(QByteArray *, CSegment &)));
    connect(this, SIGNAL(SignalFileData(QByteArray *, std::string, ENetDataType)), zedore,
        SLOT(SlotNetFileData(QByteArray *, std::string, ENetDataType)));
    connect(this, SIGNAL(SignalMapFile(const SFileLoadInfo)), zedore,
        SLOT(SlotMapFile(const SFileLoadInfo)));
    connect(this, SIGNAL(SignalGetHeight(QByteArray *)), zedore, SLOT(SlotGetHeight(QByteArray *)));
    connect(
        this, SIGNAL(SignalVersionInfo(QByteArray *)), zedore, SLOT(SlotVersionInfo(QByteArray *)));
    // A town search refreshes the main menu's town buttons.
    connect(this, SIGNAL(SignalSetLegendeTowns()), zedore, SLOT(SlotSetLegendeTowns()));
    connect(this, SIGNAL(SignalMaterialReceived(QByteArray *)), zedore,
        SLOT(SlotMaterialReceived(QByteArray *)));
    connect(this, SIGNAL(SignalOsmTileReceived(QByteArray *, const SOsmTile &, EContentType, int)),
        zedore, SLOT(SlotOsmTileReceived(QByteArray *, const SOsmTile &, EContentType, int)));
    connect(this, SIGNAL(SignalOsmTileFailed(const SOsmTile &)), zedore,
        SLOT(SlotOsmTileFailed(const SOsmTile &)));
}

CQGL_TPX_Network::~CQGL_TPX_Network()
{
    // The manager ends the transfers still open; nothing is delivered any more.
    disconnect(&mManager, nullptr, this, nullptr);
    // The lists hold bare pointers, so clearing them neither aborts nor deletes a reply.
    mSegmentRequests.clear();
    mFileRequests.clear();
    mOsmReplies.clear();
}

// Sends nothing itself. The finished handler is connected here and not in the constructor, so a
// reply that ends before the first call is not handled. The unique connections let this be called
// again, say for another host, without handling each reply twice.
void CQGL_TPX_Network::ConnectToServer(const std::string &host, const std::string &port)
{
    connect(&mManager, &QNetworkAccessManager::finished, this,
        &CQGL_TPX_Network::SlotRequestFinished, Qt::UniqueConnection);
    connect(&mManager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
        &CQGL_TPX_Network::SlotProxyAuthenticationRequired, Qt::UniqueConnection);
    mRequester->mHost = QString::fromStdString(host);
    mNoServerText = 0;
    // An empty port leaves the requester's port settings as they are, including a port set by an
    // earlier call.
    if (!port.empty()) {
        mRequester->mPort = QString::fromStdString(port);
        mRequester->mNoPort = false;
    }
    trace("CQGL_TPX_Network::ConnectToServer " + host);
    // Opens the way for RequestTownSegment and RequestOsmTile, which refuse to send until this is
    // set. It says nothing about whether the server can be reached.
    mConnected = true;
}

bool CQGL_TPX_Network::ServerKnown() const
{
    return !mRequester->mHost.isEmpty();
}

std::string CQGL_TPX_Network::fileServiceHost() const
{
    return ServerSettings().mAccountHost;
}

// Gives 0 as long as the clock is absent or not started, so a tile sent then carries the send time
// 0.
int CQGL_TPX_Network::elapsed() const
{
    return mClock && mClock->isValid() ? int(mClock->elapsed()) : 0;
}

void CQGL_TPX_Network::ReceiveVersionInfo()
{
    mIdVersion = mRequester->Get("/cgi-bin/version41.pl");
    // The start screen waits for this answer, so the reply gets a time limit. A version reply that
    // ends in an error is delivered as a null array.
    LimitReplyTime(mIdVersion, ServerSettings().mVersionTimeoutMs);
}

void CQGL_TPX_Network::RequestMaterial(const char *name)
{
    const std::string path = "/files/" + encodedPath(name);
    // One material request is remembered at a time. A newer one takes over the member, and the
    // older reply then matches nothing in SlotRequestFinished and is discarded without a signal.
    mIdMaterial = mRequester->Get(path.c_str());
}

void CQGL_TPX_Network::ReceiveTownSearchAnswer(const char *text)
{
    const std::string path = std::string(kTownScript) + "?find=" + urlEncoded(text);
    mIdTownSearch = mRequester->Get(path.c_str());
    // Emitted as soon as the search is sent, not when its answer comes; the answer travels by
    // SignalTownSearchData. As with material, a newer search replaces an older one still open.
    emit SignalSetLegendeTowns();
}

void CQGL_TPX_Network::RequestTownSegment(const CSegment &segment, int language)
{
    if (!mConnected) {
        trace("***** NOT CONNECTED @ CQGL_TPX_Network::RequestTownSegment");
        return;
    }
    std::ostringstream path;
    path << kTownScript << "?orte=1"
         << "&level=" << segment.level << "&xs=" << segment.xs << "&ys=" << segment.ys
         << "&lang=" << language;
    // Counterpart of mTownPause.Failed() in SlotRequestFinished, which is told when a segment
    // request ends in an error.
    mTownPause.Asked();
    ReceiveSegment(segment, path.str());
}

// Registers the reply with its segment, which is how the answer finds its way back to
// SignalSegmentData. Duplicates are not checked here; a caller that wants to avoid them asks
// IsSegmentRequested first.
void CQGL_TPX_Network::ReceiveSegment(const CSegment &segment, const std::string &path)
{
    SSegmentRequest request;
    request.mSegment = segment;
    request.mReply = mRequester->Get(path.c_str());
    mSegmentRequests.push_back(request);
    trace("ReceiveSegment Id=");
}

QNetworkReply *CQGL_TPX_Network::ReceiveSzeneList(const char *owner, bool publisher)
{
    const std::string path = std::string(kSceneScript) + "?command=LIST&owner=" + urlEncoded(owner);
    SNetRequest request;
    request.mRecId = mRequester->Get(fileServiceHost().c_str(), path.c_str());
    request.mName = owner ? owner : "";
    // This name goes out with SignalFileData together with the data type, so the receiver can tell
    // the publisher's list from a user's. The owner in mName is not passed on.
    request.mFileName = publisher ? "veltmarszenen.xml" : "userszenen.xml";
    request.mDataType = publisher ? ENETDATA_SZENELIST_VELTMAR : ENETDATA_SZENELIST_USER;
    mFileRequests.push_back(request);
    return request.mRecId;
}

QNetworkReply *CQGL_TPX_Network::ReceiveSzeneXml(const char *owner, const char *scene)
{
    return sceneRequest("LOAD", owner, scene, ENETDATA_SZENE);
}

QNetworkReply *CQGL_TPX_Network::DeleteSzene(const char *owner, const char *scene)
{
    return sceneRequest("DELE", owner, scene, ENETDATA_SZENE_DELETE);
}

// Shared by loading and deleting: the requests differ in the command word and in the data type
// that labels the answer. The returned reply is released by SlotRequestFinished once it has ended,
// so a caller must not use the pointer after that.
QNetworkReply *CQGL_TPX_Network::sceneRequest(
    const char *command, const char *owner, const char *scene, ENetDataType type)
{
    const std::string path = std::string(kSceneScript) + "?command=" + command
        + "&owner=" + urlEncoded(owner) + "&name=" + encodedSceneName(scene);
    SNetRequest request;
    request.mRecId = mRequester->Get(fileServiceHost().c_str(), path.c_str());
    request.mName = owner ? owner : "";
    request.mDataType = type;
    mFileRequests.push_back(request);
    return request.mRecId;
}

QNetworkReply *CQGL_TPX_Network::PostSzeneData(const char *xml, int length)
{
    // A negative length would make QByteArray measure the text up to its terminator; the check
    // turns it, like null text, into an empty body.
    const QByteArray body(xml, xml && length > 0 ? length : 0);
    SNetRequest request;
    request.mRecId = mRequester->Post(fileServiceHost().c_str(), kSceneScript, body);
    request.mName = "?";
    request.mDataType = ENETDATA_SZENE_SAVE;
    mFileRequests.push_back(request);
    return request.mRecId;
}

// Asks for a file by posting the bare header, with no data behind it. The header must not be null;
// its bytes are copied, so it may go once this returns.
QNetworkReply *CQGL_TPX_Network::PostLoadFile(const SServerFileHeader *header, int dataType)
{
    const QByteArray body(reinterpret_cast<const char *>(header->Bytes()), kServerFileHeaderSize);
    SNetRequest request;
    request.mRecId = mRequester->Post(fileServiceHost().c_str(), kFileScript, body);
    // The name field may be filled to its last byte without a terminator, so the search for the
    // end stops at the size of the field.
    request.mName = std::string(header->mFile, strnlen(header->mFile, sizeof header->mFile));
    request.mDataType = dataType;
    mFileRequests.push_back(request);
    return request.mRecId;
}

QNetworkReply *CQGL_TPX_Network::PostSaveFile(
    const SServerFileHeader *header, const char *data, int length, int dataType)
{
    // Missing data or a negative length sends the header alone. With 1000 bytes of data the body
    // is 128 + 1000 = 1128 bytes long.
    if (length < 0 || !data)
        length = 0;
    // One body at a time: the previous upload's buffer goes when the next one starts.
    mUploadBody
        = QByteArray(reinterpret_cast<const char *>(header->Bytes()), kServerFileHeaderSize);
    mUploadBody.append(data, length);
    LogValue("FileLength=", length, kTraceNetwork);
    LogValue("FilePackageSize=", length + kServerFileHeaderSize, kTraceNetwork);
    SNetRequest request;
    request.mRecId = mRequester->Post(fileServiceHost().c_str(), kFileScript, mUploadBody);
    request.mName = "?";
    request.mDataType = dataType;
    mFileRequests.push_back(request);
    return request.mRecId;
}

void CQGL_TPX_Network::RequestHeight(double, double, double) { }

// True means the tile was sent and registered in mOsmReplies; false means nothing was sent, either
// before ConnectToServer or for an unknown kind. A tile already under way is not noticed here:
// IsOsmTileRequested answers that.
bool CQGL_TPX_Network::RequestOsmTile(SOsmTile tile)
{
    // Before the version reply no reply of this client is heard, and the tile server has no
    // name yet: the tile would stay in flight for good, never asked again, holding one of the
    // queue's slots, and the empty name would stay the tile host for the session.
    if (!mConnected)
        return false;
    const SServerSettings &settings = ServerSettings();
    mOsmRequester->mHttps = false;
    // The tile host is copied once and then kept. A later change of mOsmServer takes effect only
    // after a request to the outside service has cleared the flag.
    if (!mOsmHostSet) {
        mOsmRequester->mHost = QString::fromStdString(SGlobalVars::mOsmServer);
        mOsmHostSet = true;
    }
    // Zoom 5, x 17, y 10 gives "5/17/10", and a relief tile then asks for
    // "/cgi-bin/PixmontTileCache.pl?mergephysical/5/17/10.jpg".
    const std::string zxy = std::to_string(tile.mZoom) + "/" + std::to_string(tile.mX) + "/"
        + std::to_string(tile.mY);
    std::string path;
    switch (tile.mKind) {
    case ETILE_AERIAL:
        // A nonzero mHereMap takes aerial pictures from the tile server's own cache; zero sends
        // the request to the outside service.
        if (SGlobalVars::mHereMap != 0) {
            path = std::string(kTileCache) + "?hmcache/" + zxy + ".jpg";
        } else {
            // The outside service: the next tile of any kind goes back to the tile server.
            mOsmRequester->mHost = QString::fromStdString(settings.mAerialHost);
            // Clearing the flag does not touch this request, whose host is already set. With two
            // outside tiles in a row, the second call restores the tile server and then replaces
            // it again before sending.
            mOsmHostSet = false;
            path = "/maptile/2.1/maptile/newest/satellite.day/" + zxy
                + "/256/jpg?app_id=" + urlEncoded(settings.mAerialAppId.c_str())
                + "&app_code=" + urlEncoded(settings.mAerialAppCode.c_str());
        }
        break;
    case ETILE_RELIEF: path = std::string(kTileCache) + "?mergephysical/" + zxy + ".jpg"; break;
    case ETILE_PROFILE:
        // The profile script takes its numbers separated by "&" and without a file ending:
        // "5&17&10" for the tile above.
        path = "/cgi-bin/getprofile_srtm1_cgi?" + std::to_string(tile.mZoom) + "&"
            + std::to_string(tile.mX) + "&" + std::to_string(tile.mY);
        break;
    case ETILE_ROADS: path = std::string(kTileCache) + "?osmroads/" + zxy + ".png"; break;
    case ETILE_RAILWAYS: path = std::string(kTileCache) + "?osmtrains/" + zxy + ".png"; break;
    case ETILE_BORDERS: path = std::string(kTileCache) + "?osmborders/" + zxy + ".png"; break;
    case ETILE_LOCALBORDERS:
        path = std::string(kTileCache) + "?osmlocalborders/" + zxy + ".png";
        break;
    default: return false;
    }
    QNetworkReply *reply = mOsmRequester->Get(path.c_str());
    SOsmRequest request;
    request.mTile = tile;
    // Handed back with the tile in SignalOsmTileReceived, so the receiver can work out how long it
    // took.
    request.mSendTime = elapsed();
    mOsmReplies[reply] = request;
    // The aerial path carries the application code: only the tile goes into the trace.
    trace("OsmCmd=" + OsmTileText(tile));
    return true;
}

// Compares kind, zoom, x and y alone. A tile dropped by CancelAllRequests is no longer found and
// may be asked for again.
bool CQGL_TPX_Network::IsOsmTileRequested(const SOsmTile &tile) const
{
    return std::any_of(mOsmReplies.begin(), mOsmReplies.end(), [&tile](const auto &entry) {
        const SOsmTile &t = entry.second.mTile;
        return t.mKind == tile.mKind && t.mZoom == tile.mZoom && t.mX == tile.mX && t.mY == tile.mY;
    });
}

bool CQGL_TPX_Network::IsSegmentRequested(const CSegment &segment) const
{
    return std::any_of(
        mSegmentRequests.begin(), mSegmentRequests.end(), [&segment](const SSegmentRequest &r) {
            // Segments are equal when neither sorts before the other, so a change to their "<"
            // also changes what counts as the same request.
            return !(r.mSegment < segment) && !(segment < r.mSegment);
        });
}

// Forgets the requests without aborting them. Their replies still arrive, match nothing and are
// discarded; if they fail, mTownPause is not told.
void CQGL_TPX_Network::ClearSegmentRequests()
{
    mSegmentRequests.clear();
}

void CQGL_TPX_Network::CancelAllRequests()
{
    std::map<QNetworkReply *, SOsmRequest> taken;
    // An abort finishes the reply at once and re-enters SlotRequestFinished, which erases from
    // mOsmReplies; looping over that map directly would break the iterator. Since the map is
    // already empty by then, the cancelled tiles are neither reported as failed nor counted as an
    // outage. File, segment and version requests are not in this map and run on.
    taken.swap(mOsmReplies);
    for (const auto &entry : taken)
        entry.first->abort();
}

// Does more than search: when the reply belongs to a file or scene request, it delivers the bytes
// and removes the entry. False leaves the reply to the later branches of SlotRequestFinished.
bool CQGL_TPX_Network::SearchFileIdList(QNetworkReply *reply)
{
    if (messageBoxOpen())
        return false;
    for (const SNetRequest &request : mFileRequests) {
        if (request.mRecId != reply)
            continue;
        std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
        // Copied before the signal, because a receiver may change the list and with it the entry
        // behind this reference.
        const std::string fileName = request.mFileName;
        const ENetDataType type = ENetDataType(request.mDataType);
        trace("Found=true");
        // The receiver may start new requests; they are appended and stay.
        if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalFileData)))
            emit SignalFileData(qb.release(), fileName, type);
        // Removes by reply, not by position, as the list may have grown during the signal. This
        // ends the loop's own entry, so the function must return right after.
        mFileRequests.remove_if([reply](const SNetRequest &r) { return r.mRecId == reply; });
        return true;
    }
    return false;
}

// Has to be asked before an emit that calls release(): the argument is evaluated even when nobody
// listens, and the bytes would then belong to no one.
bool CQGL_TPX_Network::hasReceiver(const QMetaMethod &signal) const
{
    // The receiver of a reply's bytes deletes them; without one they are freed here.
    return isSignalConnected(signal);
}

// Used where a reply ends without its normal delivery. It may be called for a reply that is
// registered nowhere, and then changes nothing.
void CQGL_TPX_Network::dropRegistrations(QNetworkReply *reply)
{
    // A released reply's address may come back for a later request: nothing may outlive it.
    if (mIdTownSearch == reply)
        mIdTownSearch = nullptr;
    if (mIdVersion == reply)
        mIdVersion = nullptr;
    if (mIdMaterial == reply)
        mIdMaterial = nullptr;
    mFileRequests.remove_if([reply](const SNetRequest &r) { return r.mRecId == reply; });
    mOsmReplies.erase(reply);
    mSegmentRequests.remove_if([reply](const SSegmentRequest &r) { return r.mReply == reply; });
}

// Handles tile replies that ended without a network error. The caller passes a copy of the
// request, so it stays valid even if a receiver empties mOsmReplies.
void CQGL_TPX_Network::deliverTile(
    QNetworkReply *reply, const SOsmRequest &request, EContentType type, int status)
{
    // An unrecognised content type is passed on as JPEG, so the receiver does not see
    // ECONTENT_OTHER.
    const EContentType delivered = type == ECONTENT_OTHER ? ECONTENT_JPEG : type;
    // Any answer of the tile server ends an outage: the next one is told again.
    mTileOutage = false;
    if (status == EHTTP_NO_CONTENT) {
        // A null array tells the receiver that the server has no picture for this tile, which is
        // an answer and not a failure.
        emit SignalOsmTileReceived(nullptr, request.mTile, delivered, request.mSendTime);
    } else if (status == EHTTP_OK || status == EHTTP_NON_AUTHORITATIVE) {
        std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
        const int kind = request.mTile.mKind;
        // Only a trace: the tile is delivered all the same. 1023 bytes are reported, 1024 are not,
        // and the overlay kinds such as roads and borders are not checked.
        if (qb->size() < kSmallTileBytes
            && (kind == ETILE_AERIAL || kind == ETILE_RELIEF || kind == ETILE_PROFILE)) {
            trace("***** TILE SIZE WARNING:" + OsmTileText(request.mTile)
                + " datasize=" + std::to_string(qb->size()));
        }
        // get(), not release(): the array stays owned here and is freed after the signal. A
        // receiver must finish with it or copy it within the slot, and must not delete it.
        emit SignalOsmTileReceived(qb.get(), request.mTile, delivered, request.mSendTime);
    } else if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalOsmTileFailed))) {
        // Reached by statuses that Qt does not treat as errors but that bring no usable picture,
        // such as 206.
        emit SignalOsmTileFailed(request.mTile);
    }
    // Erased after the signal, so while the receiver runs IsOsmTileRequested still says true for
    // this tile.
    mOsmReplies.erase(reply);
}

// Takes the finished replies of both requesters. Errors are dealt with first, then the reply is
// compared with the registrations one after the other. Whatever the branch, the reply is closed
// and released at the end, so its body must be read before that.
void CQGL_TPX_Network::SlotRequestFinished(QNetworkReply *reply)
{
    // The reply is given up without a signal, not even one of failure, but its registrations must
    // still go, or its tile or segment would count as requested for good.
    if (messageBoxOpen()) {
        dropRegistrations(reply);
        reply->close();
        reply->deleteLater();
        return;
    }
    const QByteArray contentType = reply->rawHeader("Content-Type");
    LogTextValue("MIME=", contentType.constData(), kTraceNetwork);
    LogTextValue("Server=", reply->rawHeader("Server").constData(), kTraceNetwork);
    const EContentType type = ContentTypeFromMime(contentType.toStdString());
    // Without any HTTP answer, for instance when the connection is refused, the attribute is empty
    // and the status becomes 0.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();

    // A reply over the size limit is treated as a failure although its error code, as traced
    // below, may be 0.
    if (reply->error() != QNetworkReply::NoError || ReplyOverLimit(reply)) {
        std::ostringstream s;
        s << "***** CQGL_TPX_Network::SlotRequestFinished Error:" << int(reply->error())
          << "\n*****                            HTTP STATUS CODE:" << status
          << "\n*****                            WWW-Authenticate:"
          << reply->rawHeader("WWW-Authenticate").constData();
        // This iterator holds until dropRegistrations erases its entry; what is needed later is
        // copied before that call.
        const auto tile = mOsmReplies.find(reply);
        s << (tile != mOsmReplies.end() ? "\n***** Error-Tile:" + OsmTileText(tile->second.mTile)
                                        : std::string("\n***** Kein OSM-Segment"));
        trace(s.str());
        const EReplyOutcome outcome = ClassifyReply(reply);
        const bool versionFailed = reply == mIdVersion;
        if (versionFailed) {
            // Both members are set before SignalVersionInfo(nullptr) goes out, so its receiver can
            // already read the cause.
            mVersionUnreachable = ReplyFailureText(outcome) == kTextServerUnreachable;
            mVersionFailureText = ReplyFailureText(outcome);
        }
        const bool materialFailed = reply == mIdMaterial;
        // A cancelled tile is no longer registered and is not reported.
        const bool tileFailed = tile != mOsmReplies.end();
        // The empty tile is just a filler; it is emitted only when tileFailed is set.
        const SOsmTile failedTile = tileFailed ? tile->second.mTile : SOsmTile {};
        // A tile the server lacks (404) is no outage; an error of the server or no server is.
        if (tileFailed && (status >= 500 || ReplyFailureText(outcome) == kTextServerUnreachable)
            && !mTileOutage) {
            // Set at the first such failure and kept until deliverTile clears it. If twenty tiles
            // fail in a row, the outage begins once, not twenty times.
            mTileOutage = true;
            mTileOutageBegan = true;
        }
        if (std::any_of(mSegmentRequests.begin(), mSegmentRequests.end(),
                [reply](const SSegmentRequest &r) { return r.mReply == reply; }))
            mTownPause.Failed();
        // After the checks above, which need the registrations, and before the signals below, so
        // that a receiver may ask for the same tile again at once.
        dropRegistrations(reply);
        if (tileFailed
            && hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalOsmTileFailed)))
            emit SignalOsmTileFailed(failedTile);
        // The start screen waits for the version answer; an unreachable server must end that
        // wait the way an unreadable answer does, with a word to the user.
        if (versionFailed
            && hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalVersionInfo)))
            emit SignalVersionInfo(nullptr);
        // A material link that brings nothing is said, with its cause.
        if (materialFailed
            && hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalMaterialFailed)))
            emit SignalMaterialFailed(ReplyFailureText(outcome));
    } else if (reply == mIdTownSearch) {
        std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
        // Cleared before the signal: a receiver that starts a new search sets this member again,
        // and clearing it afterwards would lose that search. The version and material branches
        // keep the same order.
        mIdTownSearch = nullptr;
        if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalTownSearchData)))
            emit SignalTownSearchData(qb.release());
    } else if (SearchFileIdList(reply)) {
        // Nothing is left to do here, since the call in the condition has already delivered the
        // bytes.
        trace("SearchFileIdList found reply:");
    } else if (mOsmReplies.count(reply)) {
        const SOsmRequest request = mOsmReplies[reply];
        deliverTile(reply, request, type, status);
    } else if (reply == mIdVersion) {
        std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
        mIdVersion = nullptr;
        trace("VersionInfo received!");
        LogValue("mIdVersion size=", qb->size(), kTraceNetwork);
        if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalVersionInfo)))
            emit SignalVersionInfo(qb.release());
    } else if (reply == mIdMaterial) {
        std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
        mIdMaterial = nullptr;
        if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalMaterialReceived)))
            emit SignalMaterialReceived(qb.release());
    } else {
        const auto found = std::find_if(mSegmentRequests.begin(), mSegmentRequests.end(),
            [reply](const SSegmentRequest &r) { return r.mReply == reply; });
        if (found != mSegmentRequests.end()) {
            std::unique_ptr<QByteArray> qb(new QByteArray(ReplyBody(reply)));
            // A copy: the receiver may clear the list while it holds the segment.
            CSegment segment = found->mSegment;
            if (hasReceiver(QMetaMethod::fromSignal(&CQGL_TPX_Network::SignalSegmentData)))
                emit SignalSegmentData(qb.release(), segment);
            trace("Removing segment");
            // The iterator found above may be stale after the signal, so the entry is looked up
            // again by its reply. If the receiver has cleared the list, this removes nothing.
            mSegmentRequests.remove_if(
                [reply](const SSegmentRequest &r) { return r.mReply == reply; });
            trace("Removing ok");
        } else {
            // Replies that lost their registration end here: segments cleared meanwhile, and
            // searches or material replaced by a newer request.
            reply->readAll();
            trace("Segment NICHT gefunden: reply=");
        }
    }
    reply->close();
    // Released later, not deleted on the spot, because Qt is still working with the reply while
    // this slot runs.
    reply->deleteLater();
}

// Qt goes on with whatever the authenticator holds when this slot returns, so it must be filled in
// directly and not through a queued call.
void CQGL_TPX_Network::SlotProxyAuthenticationRequired(
    const QNetworkProxy &, QAuthenticator *authenticator)
{
    // The credentials themselves are never traced.
    authenticator->setUser(QString::fromLatin1(gProxyUser.c_str()));
    authenticator->setPassword(QString::fromLatin1(gProxyPassword.c_str()));
}
