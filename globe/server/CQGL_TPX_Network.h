// The globe's client of its data server, its tile server and the account server's file and
// scene service. Every request is remembered by its reply; when the reply finishes, the body
// goes to the main widget (or the town search dialog) as a signal, in the GUI thread.
//
// A delivered QByteArray* belongs to the receiving slot, except for tiles: the client frees
// the tile data when the slot returns. Failed replies are dropped without a signal.
#pragma once

#include "server/SOsmTile.h"
#include "util/CSegment.h"
#include "util/RetryPause.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>

#include <list>
#include <map>
#include <memory>
#include <string>

class QAuthenticator;
class QElapsedTimer;
class QMetaMethod;
class QNetworkProxy;
class QNetworkReply;
struct CHttpRequester;
struct SServerFileHeader;

// Kind of a file-service answer.
enum ENetDataType {
    ENETDATA_FILELIST = 1,
    ENETDATA_THEMENLIST = 2,
    ENETDATA_SZENELIST_VELTMAR = 3,
    ENETDATA_SZENELIST_USER = 4,
    ENETDATA_SZENE = 5,
    ENETDATA_LEGENDE = 6,
    ENETDATA_SZENE_SAVE = 7,
    ENETDATA_SZENE_DELETE = 8,
    ENETDATA_FLIGHTLIST = 9,
    ENETDATA_FLIGHTPATH = 10,
    ENETDATA_FLIGHTLIST_SAVE = 11,
    ENETDATA_FLIGHTPATH_SAVE = 12,
    ENETDATA_FLIGHTPATH_DELETE = 13
};

// One file or scene request in flight.
struct SNetRequest
{
    QNetworkReply *mRecId = nullptr;
    std::string mName; // owner, file name or "?"
    std::string mFileName; // handed on with the answer
    int mDataType = 0; // ENetDataType
};

// One town-segment query in flight.
struct SSegmentRequest
{
    CSegment mSegment;
    QNetworkReply *mReply = nullptr;
};

// One tile request in flight.
struct SOsmRequest
{
    SOsmTile mTile;
    int mSendTime = 0; // milliseconds of the interval clock
};

// A file delivered by the data server.
struct SFileLoadInfo
{
    std::string mServerName;
    std::string mFileName;
    QByteArray *mData = nullptr;
};

class CQGL_TPX_Network : public QObject
{
    Q_OBJECT
public:
    // Connects the signals to the main widget's slots of the same names.
    explicit CQGL_TPX_Network(QObject *zedore);
    ~CQGL_TPX_Network() override;

    // Remembers the host (and a non-empty port); sends nothing.
    void ConnectToServer(const std::string &host, const std::string &port);

    void ReceiveVersionInfo();
    // Whether a server host was given to ask.
    bool ServerKnown() const;
    void RequestMaterial(const char *name);
    void ReceiveTownSearchAnswer(const char *text);
    // Refused while no server is connected.
    void RequestTownSegment(const CSegment &segment, int language);
    void ReceiveSegment(const CSegment &segment, const std::string &path);
    // The request's reply (null when none could be started), for a caller that watches it fail.
    QNetworkReply *ReceiveSzeneList(const char *owner, bool publisher);
    // Both give the request's reply (null when none could be started), as PostSzeneData does.
    QNetworkReply *ReceiveSzeneXml(const char *owner, const char *scene);
    QNetworkReply *DeleteSzene(const char *owner, const char *scene);
    // The post's reply (null when none could be started), for a caller that watches it fail.
    QNetworkReply *PostSzeneData(const char *xml, int length);
    // Both give the request's reply, as PostSzeneData does.
    QNetworkReply *PostLoadFile(const SServerFileHeader *header, int dataType);
    // The body (header, then data) stays alive until the next upload starts.
    QNetworkReply *PostSaveFile(
        const SServerFileHeader *header, const char *data, int length, int dataType);
    // Heights never come from this client.
    void RequestHeight(double x, double y, double z);

    // False for a kind outside 0 to 6 and while no tile server is connected (its reply would
    // not be heard); otherwise the request is sent and registered.
    bool RequestOsmTile(SOsmTile tile);
    bool Connected() const { return mConnected; }
    // Whether a request for this tile is still waiting for its reply.
    bool IsOsmTileRequested(const SOsmTile &tile) const;

    // True once for each outage of the tile server (its errors or no answer, after it last
    // answered): the caller tells the teacher then, not for every tile.
    bool TakeTileOutageBegan()
    {
        const bool began = mTileOutageBegan;
        mTileOutageBegan = false;
        return began;
    }

    int GetSegmentRequestCount() const { return int(mSegmentRequests.size()); }
    // Whether a query for this segment is still waiting for its reply.
    bool IsSegmentRequested(const CSegment &segment) const;
    // Whether a town segment may be asked for now: after a failed query the town queries rest
    // (the server gone, the reply cut or refused).
    bool MayRequestTownSegment() const { return mTownPause.MayAsk(); }
    // A town reply came but could not be read: the queries rest as after a failed one.
    void TownSegmentUnusable() { mTownPause.Failed(); }
    // A town reply was read: the server is there, the queries may go again.
    void TownSegmentRead() { mTownPause.Answered(); }
    // Forgets the town-segment queries; their replies are read and discarded later.
    void ClearSegmentRequests();
    // Empties the tile registrations and aborts their replies; nothing is delivered.
    void CancelAllRequests();
    bool SearchFileIdList(QNetworkReply *reply);

    // The main widget's interval clock, read for the send time of tiles; 0 without one.
    void SetIntervalClock(const QElapsedTimer *clock) { mClock = clock; }

    bool mFileListReceived = false;
    QObject *mZedore = nullptr;
    bool mConnected = false;
    bool mOsmHostSet = false;
    std::unique_ptr<CHttpRequester> mRequester;
    std::unique_ptr<CHttpRequester> mOsmRequester;
    QNetworkAccessManager mManager;
    QNetworkReply *mIdTownSearch = nullptr;
    QNetworkReply *mIdVersion = nullptr;
    QNetworkReply *mIdMaterial = nullptr;
    std::map<QNetworkReply *, SOsmRequest> mOsmReplies;
    bool mVersionInfoOk = false;
    // The last version request failed before any HTTP answer came (no server, no route).
    bool mVersionUnreachable = false;
    // The text table's sentence for the last failed version request.
    unsigned int mVersionFailureText = 0;
    // Why no server is known yet, told by a request that cannot go: the text table's sentence.
    unsigned int mNoServerText = 0;
    std::list<SSegmentRequest> mSegmentRequests;
    CRetryPause mTownPause;
    std::list<SNetRequest> mFileRequests;

signals:
    void SignalSegmentData(QByteArray *qb, CSegment &RecSegment);
    void SignalTownSearchData(QByteArray *qb);
    void SignalFileData(QByteArray *qb, std::string Filename, ENetDataType DataType);
    void SignalMapFile(const SFileLoadInfo);
    void SignalMapLegendData(QByteArray *qb);
    void SignalGetHeight(QByteArray *qb);
    void SignalVersionInfo(QByteArray *);
    void SignalSetLegendeTowns();
    void SignalMaterialReceived(QByteArray *qb);
    // The material request failed; the text table's sentence for its cause.
    void SignalMaterialFailed(unsigned int causeText);
    void SignalOsmTileReceived(QByteArray *qb, const SOsmTile &osm, EContentType COntentType, int);
    // A tile request ended without a tile's answer (network error, error status).
    void SignalOsmTileFailed(const SOsmTile &osm);

public slots:
    void SlotRequestFinished(QNetworkReply *reply);
    void SlotProxyAuthenticationRequired(
        const QNetworkProxy &NetworkProxy, QAuthenticator *authenticator);

private:
    void deliverTile(
        QNetworkReply *reply, const SOsmRequest &request, EContentType type, int status);
    // Removes every registration of the reply.
    void dropRegistrations(QNetworkReply *reply);
    bool hasReceiver(const QMetaMethod &signal) const;
    std::string fileServiceHost() const;
    // A GET of the scene service for one named scene of an owner.
    QNetworkReply *sceneRequest(
        const char *command, const char *owner, const char *scene, ENetDataType type);
    int elapsed() const;

    const QElapsedTimer *mClock = nullptr;
    QByteArray mUploadBody;
    bool mTileOutage = false;
    bool mTileOutageBegan = false;
};
