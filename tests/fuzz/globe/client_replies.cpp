// Finished replies as the data-server client (CQGL_TPX_Network) and the map catalogue and
// overlay client (CQGL_TPX_MapsXml) take them: headers, status and body from the input, the
// reply registered as one of the requests in flight. Deliveries are freed the way the main
// widget frees them, so a body handed out twice or never shows up under the sanitizers.
//
// Input: byte 0 picks the client (bit 7) and the request the reply answers; byte 1 the HTTP
// status (bits 0-2), a network error (bit 3), an open message box or a segment of a replaced
// overlay (bit 4), an aborted reply (bit 5) and a small reply limit (bit 6); then header lines
// "Name: value" up to an empty line; the rest is the body.
#include "FuzzSupport.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/CQGL_TPX_Network.h"
#include "server/ServerSettings.h"
#include "util/GlobalValues.h"

#include <QCoreApplication>
#include <QEvent>
#include <QNetworkReply>

#include <cstring>

namespace {

// A reply that has finished with the given headers, status and body.
class FinishedReply : public QNetworkReply
{
public:
    FinishedReply(const QByteArray &headers, int status, bool failed, const QByteArray &body)
        : mBody(body)
    {
        for (const QByteArray &line : headers.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0)
                setRawHeader(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
        }
        if (status > 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (failed)
            setError(QNetworkReply::RemoteHostClosedError, QStringLiteral("closed"));
        setOpenMode(QIODevice::ReadOnly);
        setFinished(true);
    }

    // As a real reply: cancelled, then closed.
    void abort() override
    {
        setError(QNetworkReply::OperationCanceledError, QStringLiteral("aborted"));
        close();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return mBody.size() - mRead + QNetworkReply::bytesAvailable();
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, qint64(mBody.size()) - mRead);
        if (n <= 0)
            return -1;
        std::memcpy(data, mBody.constData() + mRead, size_t(n));
        mRead += n;
        return n;
    }

private:
    QByteArray mBody;
    qint64 mRead = 0;
};

// The main widget owns every delivered array except tiles.
void take(QByteArray *qb)
{
    if (qb)
        fuzz::touch(qb->constData(), size_t(qb->size()));
    delete qb;
}

CQGL_TPX_Network *sNetwork = nullptr;
CQGL_TPX_MapsXml *sMaps = nullptr;

const int kStatus[] = {200, 203, 204, 206, 301, 404, 500, 0};
const int kStageMessageBox = 3;

void answerNetwork(QNetworkReply *reply, int pick, bool messageBox)
{
    CQGL_TPX_Network &n = *sNetwork;
    const int request = pick & 15;
    if (request == 0) {
        n.mIdTownSearch = reply;
    } else if (request == 1) {
        n.mIdVersion = reply;
    } else if (request == 2) {
        n.mIdMaterial = reply;
    } else if (request == 3) {
        SSegmentRequest segment;
        segment.mSegment = CSegment(pick, pick / 2, 3, 0);
        segment.mReply = reply;
        n.mSegmentRequests.push_back(segment);
    } else if (request < 12) {
        // Tiles of every kind, and one of a kind the client never asks for.
        SOsmRequest tile;
        tile.mTile.mKind = request - 4;
        n.mOsmReplies[reply] = tile;
    } else {
        SNetRequest file;
        file.mRecId = reply;
        file.mFileName = "userszenen.xml";
        file.mDataType = 1 + (pick >> 4);
        n.mFileRequests.push_back(file);
    }
    GlobalSetInitStage(messageBox ? kStageMessageBox : 0);
    n.SlotRequestFinished(reply);
    GlobalSetInitStage(0);
    // Nothing may stay registered for a reply that is gone.
    if (n.mIdTownSearch || n.mIdVersion || n.mIdMaterial || !n.mOsmReplies.empty()
        || !n.mSegmentRequests.empty() || !n.mFileRequests.empty())
        std::abort();
}

void answerMaps(QNetworkReply *reply, int pick, bool replaced)
{
    CQGL_TPX_MapsXml &m = *sMaps;
    switch (pick % 7) {
    case 0: m.mIdMapXml = reply; break;
    case 1: m.mIdSegList = reply; break;
    case 2: m.mIdSegInfo = reply; break;
    case 3:
        m.mIdSegment = reply;
        if (!replaced)
            m.mSegmentReplies.insert(reply);
        break;
    case 4: m.mIdLegende = reply; break;
    case 5: m.mIdSingleMapXml = reply; break;
    default: break; // an answer nobody waits for
    }
    m.SlotRequestFinished(reply);
    if (m.mIdMapXml == reply || m.mIdSegList == reply || m.mIdSegInfo == reply
        || m.mIdSegment == reply || m.mIdLegende == reply || m.mIdSingleMapXml == reply
        || m.mSegmentReplies.count(reply))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    sNetwork = new CQGL_TPX_Network(nullptr);
    sMaps = new CQGL_TPX_MapsXml(nullptr);
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalTownSearchData, take);
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalVersionInfo, take);
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalMaterialReceived, take);
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalSegmentData,
        [](QByteArray *qb, CSegment &) { take(qb); });
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalFileData,
        [](QByteArray *qb, std::string, ENetDataType) { take(qb); });
    // Tiles stay the client's: the slot only reads them.
    QObject::connect(sNetwork, &CQGL_TPX_Network::SignalOsmTileReceived,
        [](QByteArray *qb, const SOsmTile &, EContentType, int) {
            if (qb)
                fuzz::touch(qb->constData(), size_t(qb->size()));
        });
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalMapXmlRead, take);
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalSingleMapReadXml, take);
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalSegListRead, take);
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalLegendeRead, take);
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalSegInfoRead,
        [](QByteArray *qb, SMapInfoFile) { take(qb); });
    QObject::connect(sMaps, &CQGL_TPX_MapsXml::SignalSegmentRead,
        [](QByteArray *qb, const std::string &) { take(qb); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int pick = data[0];
    const int flags = data[1];
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), int(size - 2));
    const int split = rest.indexOf("\n\n");
    const QByteArray headers = split < 0 ? QByteArray() : rest.left(split);
    const QByteArray body = split < 0 ? rest : rest.mid(split + 2);

    ResetServerSettings();
    if (flags & 0x40)
        ServerSettings().mReplyLimit = 64;
    auto *reply = new FinishedReply(headers, kStatus[flags & 7], flags & 8, body);
    if (flags & 0x20)
        reply->abort();
    if (pick & 0x80)
        answerMaps(reply, pick & 0x7f, flags & 0x10);
    else
        answerNetwork(reply, pick, flags & 0x10);
    // Both clients release the reply with deleteLater.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
