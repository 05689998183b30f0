// The globe's client of the map catalogue server (signed XML queries about the maps of one
// atlas) and of the map-overlay server (segment lists, segments and legend pictures of a map
// draped over the globe). Each finished reply becomes one signal to the main widget, whose
// slot owns the QByteArray*. Between the replies of one overlay it keeps the segment queue:
// one segment is requested after the other.
#pragma once

#include "server/ReplyOutcome.h"
#include "server/SMapRegionInfo.h"

#include <QObject>
#include <QRecursiveMutex>

#include <deque>
#include <memory>
#include <set>
#include <string>

class QAuthenticator;
class QByteArray;
class QNetworkAccessManager;
class QNetworkProxy;
class QNetworkReply;
struct CHttpRequester;

class CQGL_TPX_MapsXml : public QObject
{
    Q_OBJECT
public:
    // Connects the six signals to the main widget's slots of the same kinds.
    explicit CQGL_TPX_MapsXml(QObject *zedore);
    ~CQGL_TPX_MapsXml() override;

    // The catalogue of one atlas, asked for by its ISBN code.
    void GetMaplistXml(const SAtlasInfo &atlas);
    // The catalogue entry of one map, from mSingleMapHost.
    void GetSingleMap(const std::string &isbn, int part, int page, int map);
    // GET "/xml/?" + parameters + "&md5=" + the digest of the parameters and the signing word.
    QNetworkReply *SendSignedRequest(const std::string &parameters);

    // Segment list of an overlay file; the legend is asked for under the same name when
    // legend is set. Returns 1.
    int GetSeglist(const std::string &host, const std::string &fileName, bool legend);
    // The overlay file name from atlas and packed map number (page in bits 16-27, map in bits
    // 8-15, sub-map in bits 0-7; sub-map n > 0 adds the letter 96 + n).
    int GetSeglist(const std::string &host, int atlas, int packedMap);
    // The segment list of an overlay whose region is wanted; does not touch mMapName.
    bool GetSeglistInfo(const std::string &host, const SMapInfoFile &info);
    void GetSegment(const std::string &name);
    // False, sending nothing, when the queue is empty.
    bool RequestNextSegment();
    // Called by user actions only, never from inside a reply's signal.
    void ClearSegmentQueue();
    void ForgetSegmentReplies();
    void AbortSegment();
    void GetLegende();
    // A segment of a map overlay is being downloaded; the tile pass asks for no overlay layers
    // meanwhile.
    bool IsSegmentLoading() const { return mIdSegment != nullptr; }

    std::string mSingleMapHost;
    std::deque<std::string> mMapSegDeque;
    std::string mMapName;
    std::string mLegName;
    std::string mSegmentName;
    int mDocMapActive = 0;
    int mAtlasTeil = 0;
    int mSeite = 0;
    int mKarte = 0;
    std::set<QNetworkReply *> mSegmentReplies;
    QObject *mZedore = nullptr;
    std::unique_ptr<QNetworkAccessManager> mManagerA;
    std::unique_ptr<QNetworkAccessManager> mManagerB;
    std::unique_ptr<CHttpRequester> mCatalogRequester;
    std::unique_ptr<CHttpRequester> mOverlayRequester;
    QNetworkReply *mIdMapXml = nullptr;
    QNetworkReply *mIdSegList = nullptr;
    QNetworkReply *mIdSegInfo = nullptr;
    QNetworkReply *mIdSegment = nullptr;
    QNetworkReply *mIdLegende = nullptr;
    QNetworkReply *mIdSingleMapXml = nullptr;
    SMapInfoFile mMapInfoFile;

signals:
    // How the reply ended comes along: the body is empty unless the server answered.
    void SignalMapXmlRead(QByteArray *, EReplyOutcome);
    void SignalSingleMapReadXml(QByteArray *, EReplyOutcome);
    void SignalSegListRead(QByteArray *);
    void SignalSegInfoRead(QByteArray *, SMapInfoFile);
    void SignalLegendeRead(QByteArray *);
    void SignalSegmentRead(QByteArray *, const std::string &);
    // The segment list of an overlay did not come (no server, no such overlay, empty reply);
    // an empty answer comes as EREPLY_UNREADABLE.
    void SignalSegListFailed(const QString &mapName, EReplyOutcome outcome);

public slots:
    void SlotRequestStarted(int);
    void SlotRequestFinished(QNetworkReply *reply);
    void SlotProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *authenticator);

private:
    // The whole body in a new array; empty for a reply over the reply limit.
    static QByteArray *takeBody(QNetworkReply *reply);

    // Recursive: should a slot that the handler runs abort a reply, the abort finishes it at
    // once and re-enters the handler, where a plain mutex would hang.
    QRecursiveMutex mReplyMutex;
    QRecursiveMutex mSegInfoMutex;
};
