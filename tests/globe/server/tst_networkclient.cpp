// The data-server client's reply dispatch against our stand-in server: which signal each
// answer becomes, what a failed, discarded or cancelled reply leaves behind, and the proxy
// login from the program-wide proxy values.
#include "GlobeServerProcess.h"

#include "scenes/CTPXSzene.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_Network.h"
#include "server/SGlobalVars.h"
#include "server/SServerFileHeader.h"
#include "server/ServerSettings.h"
#include "util/GlobalValues.h"

#include <QTemporaryDir>

#include <QNetworkProxy>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>

using servertest::waitFor;

namespace {

// Answers one request with the given number of bytes in chunks of the given size, as fast as
// the client takes them; prints its port first and at the end how many bytes went out before
// the client let go.
const char *const kChunkedServer = R"(
import socket, sys
total, block = int(sys.argv[1]), int(sys.argv[2])
server = socket.socket()
server.bind(('127.0.0.1', 0))
server.listen(1)
print(server.getsockname()[1], flush=True)
c, _ = server.accept()
request = b''
while b'\r\n\r\n' not in request:
    data = c.recv(4096)
    if not data:
        break
    request += data
c.sendall(b'HTTP/1.1 200 OK\r\nContent-Type: application/tpx\r\n'
          b'Transfer-Encoding: chunked\r\n\r\n')
sent = 0
try:
    while sent < total:
        n = min(block, total - sent)
        c.sendall(b'%x\r\n' % n + b'x' * n + b'\r\n')
        sent += n
    c.sendall(b'0\r\n\r\n')
except OSError:
    pass
print(sent, flush=True)
)";

} // namespace

// Stands in for the main widget: keeps a copy of every delivery.
class Receiver : public QObject
{
    Q_OBJECT
public:
    struct SDelivery
    {
        QString mSignal;
        bool mNull = false;
        QByteArray mData;
        std::string mFileName;
        int mType = 0;
        SOsmTile mTile;
        CSegment mSegment;
    };
    QList<SDelivery> mDeliveries;
    QList<int> mFailedTiles;
    // Called inside a delivery, to act as the widget may.
    std::function<void()> mDuring;

    int count(const QString &signal) const
    {
        int n = 0;
        for (const SDelivery &d : mDeliveries)
            n += d.mSignal == signal;
        return n;
    }

public slots:
    void SlotNetSegment(QByteArray *qb, CSegment &segment)
    {
        SDelivery d = take("segment", qb);
        d.mSegment = segment;
        mDeliveries << d;
    }
    void SlotNetFileData(QByteArray *qb, std::string fileName, ENetDataType type)
    {
        SDelivery d = take("file", qb);
        d.mFileName = fileName;
        d.mType = type;
        mDeliveries << d;
        if (mDuring)
            mDuring();
    }
    void SlotMapFile(const SFileLoadInfo) { }
    void SlotGetHeight(QByteArray *qb) { delete qb; }
    void SlotVersionInfo(QByteArray *qb) { mDeliveries << take("version", qb); }
    void SlotMaterialReceived(QByteArray *qb) { mDeliveries << take("material", qb); }
    void SlotTownSearch(QByteArray *qb) { mDeliveries << take("towns", qb); }
    void SlotSetLegendeTowns() { mDeliveries << take("legend", nullptr); }
    void SlotOsmTileReceived(QByteArray *qb, const SOsmTile &tile, EContentType type, int time)
    {
        // The client frees the tile data itself.
        SDelivery d;
        d.mSignal = "tile";
        d.mNull = !qb;
        if (qb)
            d.mData = *qb;
        d.mTile = tile;
        d.mType = type;
        mDeliveries << d;
        Q_UNUSED(time);
    }
    // Kept apart from the deliveries: a failed tile brings no bytes.
    void SlotOsmTileFailed(const SOsmTile &tile) { mFailedTiles << tile.mKind; }

private:
    SDelivery take(const char *signal, QByteArray *qb)
    {
        SDelivery d;
        d.mSignal = signal;
        d.mNull = !qb;
        if (qb)
            d.mData = *qb;
        delete qb;
        return d;
    }
};

class TestNetworkClient : public QObject
{
    Q_OBJECT

private:
    GlobeServerProcess mServer;
    std::unique_ptr<Receiver> mReceiver;
    std::unique_ptr<CQGL_TPX_Network> mClient;

    SOsmTile tile(int kind)
    {
        SOsmTile t;
        t.mKind = kind;
        t.mZoom = 12;
        t.mX = 2170;
        t.mY = 1420;
        t.mLayers = 3;
        return t;
    }

    // Waits until the server has seen the requests and the client has let go of them.
    bool settled(int requests)
    {
        return waitFor([&] { return mServer.Requests().size() >= requests; }) && waitFor([&] {
            return mClient->mOsmReplies.empty() && mClient->mFileRequests.empty()
                && !mClient->mIdVersion && !mClient->mIdMaterial && !mClient->mIdTownSearch
                && mClient->mSegmentRequests.empty();
        });
    }

    // A failed reply delivers nothing, except the version info: the start waits for that one,
    // so its failure arrives as a missing reply.
    void failedVersionIsAMissingReply()
    {
        QCOMPARE(mReceiver->count("version"), 1);
        QCOMPARE(mReceiver->mDeliveries.size(), 1);
        QVERIFY(mReceiver->mDeliveries.first().mNull);
    }

private slots:
    void initTestCase() { QVERIFY2(mServer.Start(), qPrintable(mServer.Error())); }

    void init()
    {
        ResetServerSettings();
        ServerSettings().mAccountHost = mServer.Host().toStdString();
        SGlobalVars::mOsmServer = mServer.Host().toStdString();
        SGlobalVars::mHereMap = 1;
        GlobalSetInitStage(2);
        QVERIFY(mServer.Control("status=0&empty=0&tile204=0&stall=0&halve=0&cut=0&fakejpeg=0"));
        QVERIFY(mServer.Reset());
        mReceiver.reset(new Receiver);
        mClient.reset(new CQGL_TPX_Network(mReceiver.get()));
        connect(mClient.get(), &CQGL_TPX_Network::SignalTownSearchData, mReceiver.get(),
            &Receiver::SlotTownSearch);
        mClient->ConnectToServer(mServer.Host().toStdString(), "");
    }

    void cleanup()
    {
        mClient.reset();
        mReceiver.reset();
    }

    void answersBecomeTheirSignals()
    {
        mClient->ReceiveVersionInfo();
        mClient->ReceiveTownSearchAnswer("Bad Ems");
        mClient->RequestTownSegment(CSegment(4, 2, 3, 8), 0); // 46 sample towns in this tile
        QVERIFY(settled(3));
        QCOMPARE(mReceiver->count("version"), 1);
        QCOMPARE(mReceiver->count("towns"), 1);
        QCOMPARE(mReceiver->count("segment"), 1);
        // The search itself asks the widget to refresh the town buttons.
        QCOMPARE(mReceiver->count("legend"), 1);
        for (const Receiver::SDelivery &d : mReceiver->mDeliveries) {
            if (d.mSignal == "legend") {
                continue;
            } else if (d.mSignal == "version") {
                QVERIFY(d.mData.startsWith("VERSION\t41\n"));
            } else if (d.mSignal == "towns") {
                // One town, type 13: the space reached the server as a space.
                QCOMPARE(d.mData.left(8), QByteArray("IMSG\x0d\0\0\0", 8));
                QCOMPARE(d.mData.mid(8, 4), QByteArray("\x01\0\0\0", 4));
                QVERIFY(d.mData.endsWith("Bad Ems"));
            } else {
                QCOMPARE(d.mData.mid(4, 8), QByteArray("\x08\0\0\0\x2e\0\0\0", 8));
                QCOMPARE(d.mSegment.xs, 4);
                QCOMPARE(d.mSegment.level, 3);
            }
        }
    }

    void tileDeliveries_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<bool>("delivered");
        QTest::addColumn<bool>("nullBody");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bytes");
        QTest::newRow("borders: PNG") << 5 << "" << true << false << 3 << -1;
        QTest::newRow("profile: its own type") << 2 << "" << true << false << 4 << 512;
        QTest::newRow("204: no body") << 3 << "tile204=1" << true << true << 2 << 0;
        QTest::newRow("404: nothing") << 3 << "status=404" << false << false << 0 << 0;
        QTest::newRow("500: nothing") << 1 << "status=500" << false << false << 0 << 0;
        QTest::newRow("halved: what came") << 2 << "halve=1" << true << false << 4 << 256;
        QTest::newRow("cut mid-body: nothing") << 2 << "cut=1" << false << false << 0 << 0;
        // A page that claims to be a picture, as a portal sends it.
        QTest::newRow("page as JPEG") << 2 << "fakejpeg=1" << true << false << 2 << 76;
    }

    void tileDeliveries()
    {
        QFETCH(int, kind);
        QFETCH(QString, switches);
        QFETCH(bool, delivered);
        QFETCH(bool, nullBody);
        QFETCH(int, type);
        QFETCH(int, bytes);
        if (!switches.isEmpty())
            QVERIFY(mServer.Control(switches));
        QVERIFY(mClient->RequestOsmTile(tile(kind)));
        QVERIFY(settled(1));
        QCOMPARE(mReceiver->count("tile"), delivered ? 1 : 0);
        // A tile that did not come is reported, so that its queue goes on.
        QCOMPARE(mReceiver->mFailedTiles, delivered ? QList<int>() : QList<int> {kind});
        if (!delivered)
            return;
        const Receiver::SDelivery &d = mReceiver->mDeliveries.first();
        QCOMPARE(d.mNull, nullBody);
        QCOMPARE(d.mType, type);
        QCOMPARE(d.mTile.mKind, kind);
        QCOMPARE(d.mTile.mLayers, 3);
        if (bytes >= 0)
            QCOMPARE(d.mData.size(), bytes);
    }

    void emptyBodyIsDelivered()
    {
        QVERIFY(mServer.Control("empty=1"));
        mClient->ReceiveVersionInfo();
        QVERIFY(settled(1));
        QCOMPARE(mReceiver->count("version"), 1);
        QVERIFY(!mReceiver->mDeliveries.first().mNull);
        QVERIFY(mReceiver->mDeliveries.first().mData.isEmpty());
    }

    void errorStatusDeliversNothing()
    {
        QVERIFY(mServer.Control("status=404"));
        mClient->ReceiveVersionInfo();
        mClient->ReceiveSzeneList("veltmar", true);
        mClient->RequestTownSegment(CSegment(5, 1, 1, 8), 0);
        QVERIFY(settled(3));
        failedVersionIsAMissingReply();
    }

    void replyOverTheLimitFails()
    {
        ServerSettings().mReplyLimit = 100; // the version info has several hundred bytes
        mClient->ReceiveVersionInfo();
        QVERIFY(mClient->RequestOsmTile(tile(2))); // 512 bytes
        QVERIFY(settled(2));
        failedVersionIsAMissingReply();
        QCOMPARE(mReceiver->mFailedTiles, QList<int> {2});
    }

    // A chunked reply names no size, and the progress reports that carry the running count
    // come 100 ms apart: by then a fast server had piled up hundreds of megabytes in the
    // reply. Now the reply holds little more than the limit before it fails, and a reply of
    // the limit itself still arrives whole.
    void chunkedReplyAgainstTheLimit_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("block");
        QTest::addColumn<bool>("delivered");
        const qint64 limit = 1 << 20;
        QTest::newRow("the limit, in 1 MB") << limit << (1 << 20) << true;
        QTest::newRow("the limit, in 1 KB") << limit << 1024 << true;
        QTest::newRow("one byte more") << limit + 1 << 4096 << false;
        QTest::newRow("1 GB") << (qint64(1) << 30) << (1 << 20) << false;
        // Qt keeps every chunk apart, a 1-byte chunk at tens of bytes.
        QTest::newRow("8 MB in 1-byte chunks") << qint64(8) * limit << 1 << false;
        QTest::newRow("the limit, in 1-byte chunks") << limit << 1 << true;
    }

    void chunkedReplyAgainstTheLimit()
    {
        QFETCH(qint64, total);
        QFETCH(int, block);
        QFETCH(bool, delivered);
        const qint64 limit = 1 << 20;
        ServerSettings().mReplyLimit = limit;
        // No idle time: only the limit may end the reply (one that stalls short of it fails).
        ServerSettings().mTransferIdleMs = 0;
        QProcess server;
        server.start(testtools::python(),
            {"-c", kChunkedServer, QString::number(total), QString::number(block)});
        QVERIFY(server.waitForStarted());
        QVERIFY(waitFor([&] { return server.canReadLine(); }));
        const QByteArray host = "127.0.0.1:" + server.readLine().trimmed();
        QNetworkAccessManager manager;
        CHttpRequester requester(&manager);
        std::unique_ptr<QNetworkReply> reply(requester.Get(host.constData(), "/bulk"));
        // What the process has allocated on top of what it had, at its most during the
        // transfer: the reply's buffers with all their pieces.
        const size_t before = mallinfo2().uordblks;
        qint64 most = 0;
        size_t mostAllocated = 0;
        // A reader kept busy for a while early on (a loaded machine): meanwhile Qt's thread
        // goes on reading up to its window, a piece per chunk, and those pieces count too.
        int calls = 0;
        auto sample = [&] {
            if (++calls == 3)
                QThread::msleep(1500);
            most = std::max(most, reply->bytesAvailable());
            const size_t now = mallinfo2().uordblks;
            mostAllocated = std::max(mostAllocated, now > before ? now - before : 0);
        };
        connect(reply.get(), &QNetworkReply::readyRead, this, sample);
        connect(reply.get(), &QNetworkReply::downloadProgress, this, sample);
        QVERIFY(waitFor([&] { return reply->isFinished(); }, 120000));
        QVERIFY2(most <= 2 * limit, qPrintable(QString::number(most)));
        // The body held to the limit, and a small share for the pieces in Qt's hands whatever
        // their size (a reply in 1-byte chunks took 50 times the limit).
        QVERIFY2(mostAllocated <= size_t(limit + 2 * 1024 * 1024),
            qPrintable(QString::number(mostAllocated)));
        if (delivered) {
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(ReplyBody(reply.get()).size(), int(total));
        } else {
            QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
        }
        QVERIFY(server.state() == QProcess::NotRunning || server.waitForFinished(20000));
    }

    // A server that takes the requests and never answers: each of them ends once nothing has
    // moved for the idle time, with nothing delivered but the version's failure.
    void stalledRequestsEndAfterTheIdleTime()
    {
        ServerSettings().mTransferIdleMs = 500;
        QVERIFY(mServer.Control("stall=1"));
        mClient->ReceiveVersionInfo();
        mClient->ReceiveSzeneList("veltmar", true);
        mClient->RequestMaterial("karte.pdf");
        QVERIFY(mClient->RequestOsmTile(tile(3)));
        QVERIFY(settled(4));
        failedVersionIsAMissingReply();
    }

    void messageBoxOpenDiscards()
    {
        QVERIFY(mServer.Control("stall=1"));
        mClient->ReceiveVersionInfo();
        mClient->ReceiveSzeneList("veltmar", true);
        QVERIFY(mClient->RequestOsmTile(tile(3)));
        QVERIFY(waitFor([&] { return mServer.Requests().size() >= 3; }));
        GlobalSetInitStage(3);
        QVERIFY(mServer.Control("stall=0"));
        // The stalled requests are given up on: each finishes while the box is open.
        QList<QNetworkReply *> open = mClient->mManager.findChildren<QNetworkReply *>();
        for (QNetworkReply *reply : open)
            reply->abort();
        QVERIFY(settled(3));
        GlobalSetInitStage(2);
        QVERIFY(mReceiver->mDeliveries.isEmpty());
    }

    void twoFileRequests()
    {
        mClient->ReceiveSzeneList("veltmar", true);
        mClient->ReceiveSzeneList("lehrer", false);
        QVERIFY(settled(2));
        QCOMPARE(mReceiver->count("file"), 2);
        QSet<QString> names;
        for (const Receiver::SDelivery &d : mReceiver->mDeliveries) {
            names << QString::fromStdString(d.mFileName);
            QVERIFY(d.mData.startsWith("USERDIR\tSTART"));
            QCOMPARE(d.mType, d.mFileName == "veltmarszenen.xml" ? 3 : 4);
        }
        QCOMPARE(names, (QSet<QString> {"veltmarszenen.xml", "userszenen.xml"}));
    }

    // A scene document holds its owner and name in Latin-1, while the account name that the
    // lists and loads are asked with is the login's UTF-8: the scene service files the post
    // under the same owner and gives the document back byte for byte.
    void postedSceneKeepsLatin1Names()
    {
        QTemporaryDir dir;
        CTPXSzene scene;
        scene.mOwner = "Sch\xfcler-Gruppe S\xfc"
                       "d";
        scene.mName = "Gr\xf6\xdf"
                      "e & <Co>";
        scene.mAltitude = 1200;
        const std::string path = dir.filePath("szene.xml").toStdString();
        scene.WriteXmlFile(path, true);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        mClient->PostSzeneData(bytes.constData(), bytes.size());
        QVERIFY(settled(1));
        const QByteArray account = QString("Sch\u00fcler-Gruppe S\u00fcd").toUtf8();
        const QByteArray name = QString("Gr\u00f6\u00dfe & <Co>").toUtf8();
        mClient->ReceiveSzeneList(account.constData(), false);
        QVERIFY(settled(2));
        QCOMPARE(mReceiver->count("file"), 2);
        QVERIFY2(mReceiver->mDeliveries.at(1).mData.contains("FILE\t" + name + "\t"),
            mReceiver->mDeliveries.at(1).mData.constData());
        mClient->ReceiveSzeneXml(account.constData(), name.constData());
        QVERIFY(settled(3));
        QCOMPARE(mReceiver->count("file"), 3);
        const QByteArray loaded = mReceiver->mDeliveries.at(2).mData;
        QCOMPARE(loaded, bytes);
        CTPXSzene back;
        back.ParseXmlContent(loaded.constData(), loaded.size());
        QCOMPARE(back.mErrorCount, 0);
        QCOMPARE(back.mOwner, scene.mOwner);
        QCOMPARE(back.mName, scene.mName);
    }

    void newRequestFromInsideADelivery()
    {
        // The widget asks for the list again while a deletion answer is delivered.
        mReceiver->mDuring = [this] {
            mReceiver->mDuring = nullptr;
            mClient->ReceiveSzeneList("lehrer", false);
        };
        mClient->DeleteSzene("lehrer", "x");
        QVERIFY(waitFor([&] { return mReceiver->count("file") == 2; }));
        QVERIFY(mClient->mFileRequests.empty());
        QCOMPARE(mReceiver->mDeliveries.at(1).mType, 4);
    }

    void cancelWithThreeInFlight()
    {
        QVERIFY(mServer.Control("stall=1"));
        for (int kind : {1, 3, 4})
            QVERIFY(mClient->RequestOsmTile(tile(kind)));
        QVERIFY(waitFor([&] { return mServer.Requests().size() >= 3; }));
        mClient->CancelAllRequests();
        QVERIFY(mClient->mOsmReplies.empty());
        QTest::qWait(300);
        QVERIFY(mServer.Control("stall=0"));
        QCOMPARE(mReceiver->count("tile"), 0);
    }

    void segmentReplyAfterClearing()
    {
        QVERIFY(mServer.Control("stall=1"));
        mClient->RequestTownSegment(CSegment(5, 1, 1, 8), 0);
        QVERIFY(waitFor([&] { return mServer.Requests().size() >= 1; }));
        mClient->ClearSegmentRequests();
        QCOMPARE(mClient->GetSegmentRequestCount(), 0);
        QVERIFY(mServer.Control("stall=0"));
        for (QNetworkReply *reply : mClient->mManager.findChildren<QNetworkReply *>())
            reply->abort();
        QTest::qWait(200);
        QCOMPARE(mReceiver->count("segment"), 0);
    }

    void olderAnswerOfAReplacedRequestIsDropped()
    {
        mClient->ReceiveVersionInfo();
        mClient->ReceiveVersionInfo();
        QVERIFY(settled(2));
        QCOMPARE(mReceiver->count("version"), 1);
    }

    // A stand-in with a store file, as the globe's run script starts it: a scene posted and a
    // flight list saved through the client are there again after the stand-in was ended and
    // started anew, and a deleted scene stays deleted.
    void scenesAndFlightsOutliveTheStandIn()
    {
        QTemporaryDir dir;
        const QString store = dir.filePath("userstore.json");
        CTPXSzene scene;
        scene.mOwner = "lehrer";
        scene.mName = "Unsere Klasse am Rhein";
        scene.mAltitude = 900;
        const std::string path = dir.filePath("szene.xml").toStdString();
        scene.WriteXmlFile(path, true);
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const QByteArray flights = "SCENE\t1\tRheinflug\t000001.xml\r\n";
        SServerFileHeader save, load;
        QVERIFY(save.Init(SServerFileHeader::SAVE, "lehrer", "flights", "flypaths.txt"));
        QVERIFY(load.Init(SServerFileHeader::LOAD, "lehrer", "flights", "flypaths.txt"));
        save.CalcChecksum();
        load.CalcChecksum();

        // Asks one stand-in after another through a client of its own; the deliveries.
        auto ask = [&](const std::function<void(CQGL_TPX_Network &)> &requests, int count) {
            GlobeServerProcess server;
            if (!server.Start({"--store", store}))
                return QList<Receiver::SDelivery>();
            ServerSettings().mAccountHost = server.Host().toStdString();
            Receiver receiver;
            CQGL_TPX_Network client(&receiver);
            client.ConnectToServer(server.Host().toStdString(), "");
            requests(client);
            waitFor([&] { return receiver.count("file") >= count; });
            return receiver.mDeliveries;
        };
        QList<Receiver::SDelivery> got = ask(
            [&](CQGL_TPX_Network &c) {
                c.PostSzeneData(bytes.constData(), bytes.size());
                c.PostSaveFile(&save, flights.constData(), flights.size(), 11);
                c.ReceiveSzeneList("lehrer", false);
            },
            3);
        QCOMPARE(got.size(), 3);
        QVERIFY(QFile::exists(store));

        got = ask(
            [&](CQGL_TPX_Network &c) {
                c.ReceiveSzeneList("lehrer", false);
                c.ReceiveSzeneXml("lehrer", "Unsere Klasse am Rhein");
                c.PostLoadFile(&load, 9);
            },
            3);
        QCOMPARE(got.size(), 3);
        for (const Receiver::SDelivery &d : got) {
            if (d.mType == ENETDATA_SZENELIST_USER)
                QVERIFY2(d.mData.contains("FILE\tUnsere Klasse am Rhein\t"), d.mData.constData());
            else if (d.mType == ENETDATA_SZENE)
                QCOMPARE(d.mData, bytes);
            else
                QCOMPARE(d.mData, flights);
        }

        got = ask(
            [&](CQGL_TPX_Network &c) { c.DeleteSzene("lehrer", "Unsere Klasse am Rhein"); }, 1);
        QCOMPARE(got.size(), 1);
        got = ask([&](CQGL_TPX_Network &c) { c.ReceiveSzeneList("lehrer", false); }, 1);
        QCOMPARE(got.size(), 1);
        QVERIFY2(!got.front().mData.contains("Unsere Klasse"), got.front().mData.constData());
        ServerSettings().mAccountHost = mServer.Host().toStdString();
    }

    // A store file the stand-in cannot take is set aside as ".unreadable" and the stand-in
    // starts with an empty store and answers; it used to end at such a file.
    void unreadableStoreIsSetAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a list") << QByteArray("[]");
        QTest::newRow("100,000 levels") << QByteArray(100000, '[') + QByteArray(100000, ']');
        QTest::newRow("1e400") << QByteArray(R"({"version": 1, "counter": 1e400, "scenes": [],
            "files": [], "flight_users": []})");
    }

    void unreadableStoreIsSetAside()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString store = dir.filePath("userstore.json");
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(content) == content.size());
        file.close();
        GlobeServerProcess server;
        QVERIFY2(server.Start({"--store", store}), qPrintable(server.Error()));
        QCOMPARE(QFile(store + ".unreadable").size(), qint64(content.size()));
        ServerSettings().mAccountHost = server.Host().toStdString();
        Receiver receiver;
        CQGL_TPX_Network client(&receiver);
        client.ConnectToServer(server.Host().toStdString(), "");
        SServerFileHeader load;
        QVERIFY(load.Init(SServerFileHeader::LOAD, "lehrer", "flights", "flypaths.txt"));
        load.CalcChecksum();
        client.PostLoadFile(&load, 9);
        QVERIFY(waitFor([&] { return receiver.count("file") >= 1; }));
        QVERIFY2(receiver.mDeliveries.front().mData.startsWith("SCENE\t1\t"),
            receiver.mDeliveries.front().mData.constData());
        ServerSettings().mAccountHost = mServer.Host().toStdString();
    }

    void proxyLoginFromTheProgramValues()
    {
        GlobeServerProcess proxy;
        QVERIFY2(proxy.Start({"--proxy-auth", "lehrer:kreide"}), qPrintable(proxy.Error()));
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(proxy.Port())));
        gProxyUser = "lehrer";
        gProxyPassword = "kreide";
        CQGL_TPX_Network client(mReceiver.get());
        client.ConnectToServer("daten.sphaerix.invalid", "");
        client.ReceiveVersionInfo();
        const bool done = waitFor([&] { return mReceiver->count("version") == 1; });
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        gProxyUser.clear();
        gProxyPassword.clear();
        QVERIFY(done);
        QVERIFY(proxy.State().value("proxy_challenges").toInt() >= 1);
    }
};

QTEST_MAIN(TestNetworkClient)
#include "tst_networkclient.moc"
