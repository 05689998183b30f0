// What the globe's server clients send, as our stand-in server receives it: URLs with and
// without port and scheme, the fixed headers in their order, the escaping of query values,
// the file-service bodies and the tile paths.
#include "GlobeServerProcess.h"

#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_Network.h"
#include "server/SGlobalVars.h"
#include "server/SServerFileHeader.h"
#include "server/ServerSettings.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QtTest>

#include <functional>

using servertest::waitFor;

namespace {

// The names of the request's headers, in the order they arrived.
QStringList headerNames(const QJsonObject &request)
{
    QStringList names;
    // Each header arrives as a [name, value] array rather than as a key of an object, which is
    // what preserves the order and any repeated name.
    for (const QJsonValue &h : request.value("headers").toArray())
        names << h.toArray().at(0).toString();
    return names;
}

// The name is matched without regard to case and the first match wins. A header that is not there
// gives a null string, which compares equal to an empty one, so a missing header and an empty
// value look alike here.
QString header(const QJsonObject &request, const QString &name)
{
    for (const QJsonValue &h : request.value("headers").toArray()) {
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    }
    return QString();
}

QByteArray body(const QJsonObject &request)
{
    // The body travels inside the JSON as hex text, so binary content such as the 128-byte file
    // header comes through unchanged.
    return QByteArray::fromHex(request.value("body").toString().toLatin1());
}

using ClientCall = std::function<void(CQGL_TPX_Network &)>;

} // namespace

// Lets the test table carry the lambdas: addColumn and QFETCH need a registered type. The macro
// specialises a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(ClientCall)

class TestServerRequests : public QObject
{
    Q_OBJECT

private:
    // One server process serves the whole run. Members are destroyed in reverse order, so the
    // client and the manager are gone before the server is.
    GlobeServerProcess mServer;
    QNetworkAccessManager mManager;
    // Replaced by init() before each test function and each data row, so host state and lists of
    // open requests never carry over.
    std::unique_ptr<CQGL_TPX_Network> mClient;

    // The last request the server saw, once it has seen count of them.
    QJsonObject lastRequest(int count = 1)
    {
        // The count is the total since the last Reset(), not since the previous call:
        // requesterUrls asks for 1 after its first request and for 4 after its fourth. When the
        // wait runs out, the newest request so far or an empty object comes back, and the caller's
        // comparison reports the failure.
        QJsonArray requests;
        waitFor([&] {
            requests = mServer.Requests();
            return requests.size() >= count;
        });
        return requests.isEmpty() ? QJsonObject() : requests.last().toObject();
    }

    // Waiting here before the next request is sent fixes the order in which the server records
    // them. The reply goes through deleteLater() because it belongs to the event loop until its
    // pending signals are delivered.
    void finish(QNetworkReply *reply)
    {
        QVERIFY(waitFor([reply] { return reply->isFinished(); }));
        reply->deleteLater();
    }

private slots:
    // Qt Test runs this once before the other slots, and a failure here keeps the tests from
    // running at all.
    void initTestCase()
    {
        QVERIFY2(mServer.Start(), qPrintable(mServer.Error()));
        // The server's own certificate is trusted for the HTTPS rows.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The certificate is added to the system's list instead of replacing it. This has to
        // happen before the first HTTPS request, since a request without a configuration of its
        // own takes the default one.
        ssl.setCaCertificates(
            ssl.caCertificates() + QSslCertificate::fromPath(mServer.Certificate()));
        QSslConfiguration::setDefaultConfiguration(ssl);
    }

    // Runs before every test function and every data row. The account host is set after the
    // settings are reset, so that the reset cannot undo it.
    void init()
    {
        ResetServerSettings();
        ServerSettings().mAccountHost = mServer.Host().toStdString();
        // Empties the server's record, which is why each test can count its requests from 1.
        QVERIFY(mServer.Reset());
        mClient.reset(new CQGL_TPX_Network(nullptr));
        // The port is left empty because the text from Host() already contains it.
        mClient->ConnectToServer(mServer.Host().toStdString(), "");
    }

    // init() resets the server before it makes the new client. Dropping the old client here means
    // it does not live on into the next test's record.
    void cleanup() { mClient.reset(); }

    void requesterUrls()
    {
        CHttpRequester requester(&mManager);
        requester.mHost = mServer.Host();
        // A fresh requester: plain http, the host as it stands, no port of its own.
        finish(requester.Get("/cgi-bin/version41.pl"));
        QJsonObject r = lastRequest(1);
        QCOMPARE(r.value("target").toString(), QString("/cgi-bin/version41.pl"));
        QCOMPARE(header(r, "Host"), mServer.Host());
        QCOMPARE(r.value("tls").toBool(), false);

        // With a port, both GET forms put it after the host.
        requester.mHost = "127.0.0.1";
        // mPort alone is not enough: mNoPort has to be cleared as well before the port goes into
        // the URL.
        requester.mPort = QString::number(mServer.Port());
        requester.mNoPort = false;
        finish(requester.Get("/a"));
        finish(requester.Get("127.0.0.1", "/b"));
        // mHost is now a bare address, so /a and /b can only have reached the server if the port
        // was added to both.
        QCOMPARE(mServer.Targets(), (QStringList {"/cgi-bin/version41.pl", "/a", "/b"}));
        // A POST never gets the port: the host text here already carries the real one.
        requester.mPort = "1";
        // Port 1 is a trap: were it appended to the host, the request would miss the server and
        // the wait for a fourth request would run out.
        finish(requester.Post(qPrintable(mServer.Host()), "/c", "xyz"));
        r = lastRequest(4);
        QCOMPARE(r.value("method").toString(), QString("POST"));
        QCOMPARE(body(r), QByteArray("xyz"));
    }

    void requesterScheme()
    {
        // TLS support depends on how Qt was built, so its absence skips the test rather than
        // failing it.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS in this Qt build");
        CHttpRequester requester(&mManager);
        requester.mHost = mServer.Host();
        requester.mHttps = true;
        finish(requester.Get("/secure"));
        // Both requests of this test go to the same Host() text, so the server takes TLS and plain
        // connections on one port and notes for each request which it was.
        QCOMPARE(lastRequest(1).value("tls").toBool(), true);
        // The form with a host ignores the flag.
        finish(requester.Get(qPrintable(mServer.Host()), "/plain"));
        // mHttps is still true at this point, yet the request arrives unencrypted.
        QCOMPARE(lastRequest(2).value("tls").toBool(), false);
    }

    void requesterHeaders()
    {
        CHttpRequester requester(&mManager);
        requester.mHost = mServer.Host();
        finish(requester.Get("/one"));
        finish(requester.Get(qPrintable(mServer.Host()), "/two"));
        finish(requester.Post(qPrintable(mServer.Host()), "/three", "b"));
        // No further wait is needed: finish() has seen the three replies end, so their requests
        // are on record, in the order sent.
        const QJsonArray requests = mServer.Requests();
        QCOMPARE(requests.size(), 3);
        for (const QJsonValue &v : requests) {
            const QJsonObject r = v.toObject();
            QCOMPARE(header(r, "Content-Type"), QString("application/tpx"));
            QCOMPARE(header(r, "User-Agent"), QString("Sphaerix 4.0 / Windows"));
        }
        const QStringList names = headerNames(requests.at(0).toObject());
        QCOMPARE(header(requests.at(0).toObject(), "Keep-Alive"), QString("timeout=5, max=100"));
        QCOMPARE(header(requests.at(0).toObject(), "Connection"), QString("Keep-Alive"));
        // Only the relative order is checked, because Qt adds headers of its own that may stand in
        // between.
        QVERIFY(names.indexOf("Content-Type") < names.indexOf("User-Agent"));
        QVERIFY(names.indexOf("User-Agent") < names.indexOf("Keep-Alive"));
        QVERIFY(names.indexOf("Keep-Alive") < names.indexOf("Connection"));
        // Keep-Alive belongs to the GET that uses mHost. Neither the GET with an explicit host nor
        // the POST sends it.
        QVERIFY(!headerNames(requests.at(1).toObject()).contains("Keep-Alive"));
        QVERIFY(!headerNames(requests.at(2).toObject()).contains("Keep-Alive"));
        QCOMPARE(GetUserAgent(), GetUserAgent());
    }

    // Each row holds a call on the client and the method, target and body the server must then
    // have seen. The target is path and query only; the host is not part of it.
    void clientRequests_data()
    {
        QTest::addColumn<ClientCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");

        QTest::newRow("version") << ClientCall([](CQGL_TPX_Network &c) { c.ReceiveVersionInfo(); })
                                 << "GET"
                                 << "/cgi-bin/version41.pl" << QByteArray();
        // The slash between folders stays a slash while the space becomes %20, so the path is not
        // escaped as one single value.
        QTest::newRow("material, folders kept")
            << ClientCall([](CQGL_TPX_Network &c) { c.RequestMaterial("symbole/Rote Fahne.png"); })
            << "GET"
            << "/files/symbole/Rote%20Fahne.png" << QByteArray();
        // With & as %26 and = as %3D, the text "&lang=9" stays part of the search value.
        // Unescaped, it would reach the server as a parameter of its own.
        QTest::newRow("town search, every value escaped")
            << ClientCall([](CQGL_TPX_Network &c) { c.ReceiveTownSearchAnswer("Bad Ems&lang=9"); })
            << "GET"
            << "/cgi-bin/segloader11tc?find=Bad%20Ems%26lang%3D9" << QByteArray();
        // The ö is the two bytes C3 B6 in UTF-8 and gives two escapes; as Latin-1 it would be the
        // single %F6.
        QTest::newRow("town search, umlaut as UTF-8")
            << ClientCall([](CQGL_TPX_Network &c) { c.ReceiveTownSearchAnswer("Köln"); }) << "GET"
            << "/cgi-bin/segloader11tc?find=K%C3%B6ln" << QByteArray();
        // The first three numbers of the segment appear as xs=12, ys=7 and level=3. The fourth, 8,
        // is not sent.
        QTest::newRow("town segment") << ClientCall([](CQGL_TPX_Network &c) {
            c.RequestTownSegment(CSegment(12, 7, 3, 8), 1);
        }) << "GET"
                                      << "/cgi-bin/segloader11tc?orte=1&level=3&xs=12&ys=7&lang=1"
                                      << QByteArray();
        // The flag true does not show in the URL: the next row passes false and gets the same
        // form. What it changes is the remembered file name and data type, see
        // fileRequestsAreRemembered.
        QTest::newRow("publisher's scene list")
            << ClientCall([](CQGL_TPX_Network &c) { c.ReceiveSzeneList("veltmar", true); }) << "GET"
            << "/cgi-bin/ifuserscenes?command=LIST&owner=veltmar" << QByteArray();
        QTest::newRow("owner with a space and an ampersand")
            << ClientCall([](CQGL_TPX_Network &c) { c.ReceiveSzeneList("Frau M&M", false); })
            << "GET"
            << "/cgi-bin/ifuserscenes?command=LIST&owner=Frau%20M%26M" << QByteArray();
        // Two escapings meet in the name: the dot is written as 0x2E, the form EscapeFileName
        // gives, and the space as %20.
        QTest::newRow("scene name escaped")
            << ClientCall(
                   [](CQGL_TPX_Network &c) { c.ReceiveSzeneXml("lehrer", "Mein Europa.v2"); })
            << "GET"
            << "/cgi-bin/ifuserscenes?command=LOAD&owner=lehrer&name=Mein%20Europa0x2Ev2"
            << QByteArray();
        QTest::newRow("scene deleted")
            << ClientCall([](CQGL_TPX_Network &c) { c.DeleteSzene("lehrer", "A-1"); }) << "GET"
            << "/cgi-bin/ifuserscenes?command=DELE&owner=lehrer&name=A-1" << QByteArray();
        // The length counts: 8 covers exactly "<szene/>", so the trailing xx must not be sent.
        QTest::newRow("scene upload")
            << ClientCall([](CQGL_TPX_Network &c) { c.PostSzeneData("<szene/>xx", 8); }) << "POST"
            << "/cgi-bin/ifuserscenes" << QByteArray("<szene/>");

        // The lambdas below capture this header by value, because the local is gone by the time
        // clientRequests runs them.
        SServerFileHeader header;
        header.Init(SServerFileHeader::LOAD, "lehrer", "flights", "flypaths.txt");
        // The expected bytes are copied from the header itself. These rows therefore prove that
        // the block is sent unchanged and in front of the data, not that its layout is right.
        const QByteArray headerBytes(reinterpret_cast<const char *>(header.Bytes()), 128);
        QTest::newRow("file load: the header alone")
            << ClientCall([header](CQGL_TPX_Network &c) { c.PostLoadFile(&header, 9); }) << "POST"
            << "/cgi-bin/iffiles" << headerBytes;
        QTest::newRow("file save: header and data")
            << ClientCall([header](CQGL_TPX_Network &c) { c.PostSaveFile(&header, "abc", 3, 12); })
            << "POST"
            << "/cgi-bin/iffiles" << headerBytes + "abc";
        // A length of 0 sends the header alone although the data pointer is valid, so the body
        // equals that of a load.
        QTest::newRow("file save of nothing")
            << ClientCall([header](CQGL_TPX_Network &c) { c.PostSaveFile(&header, "abc", 0, 12); })
            << "POST"
            << "/cgi-bin/iffiles" << headerBytes;
    }

    void clientRequests()
    {
        QFETCH(ClientCall, call);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        // The call only starts the request; lastRequest() then waits until the server has seen it.
        call(*mClient);
        const QJsonObject r = lastRequest(1);
        QCOMPARE(r.value("method").toString(), method);
        QCOMPARE(r.value("target").toString(), target);
        // The fetched variable named body hides the function, hence the leading colons.
        QCOMPARE(::body(r), body);
    }

    // The client notes each file request as it sends it. Nothing here waits for the server, so the
    // checks see the entries as they were made, oldest at the front.
    void fileRequestsAreRemembered()
    {
        mClient->ReceiveSzeneList("veltmar", true);
        mClient->ReceiveSzeneList("lehrer", false);
        QCOMPARE(int(mClient->mFileRequests.size()), 2);
        QCOMPARE(QString::fromStdString(mClient->mFileRequests.front().mFileName),
            QString("veltmarszenen.xml"));
        QCOMPARE(mClient->mFileRequests.front().mDataType, int(ENETDATA_SZENELIST_VELTMAR));
        QCOMPARE(QString::fromStdString(mClient->mFileRequests.back().mFileName),
            QString("userszenen.xml"));
        QCOMPARE(mClient->mFileRequests.back().mDataType, int(ENETDATA_SZENELIST_USER));
        SServerFileHeader header;
        // The entry keeps the file name as given, with its space and dot unescaped.
        header.Init(SServerFileHeader::LOAD, "lehrer", "flights", "flug 7.txt");
        mClient->PostLoadFile(&header, ENETDATA_FLIGHTPATH);
        QCOMPARE(
            QString::fromStdString(mClient->mFileRequests.back().mName), QString("flug 7.txt"));
    }

    void townSegmentNeedsAServer()
    {
        // ConnectToServer is never called on this client, so its request is dropped and not
        // counted.
        CQGL_TPX_Network fresh(nullptr);
        fresh.RequestTownSegment(CSegment(1, 1, 1, 8), 0);
        QCOMPARE(fresh.GetSegmentRequestCount(), 0);
        mClient->RequestTownSegment(CSegment(1, 1, 1, 8), 0);
        QCOMPARE(mClient->GetSegmentRequestCount(), 1);
        // No answer has been awaited up to here, so mConnected does not depend on one.
        QVERIFY(mClient->mConnected);
    }

    void portOfTheServer()
    {
        // With a port, the file-service GETs carry it too.
        ServerSettings().mAccountHost = "127.0.0.1";
        // A client of its own, because the one from init() was given host and port in one text.
        CQGL_TPX_Network client(nullptr);
        client.ConnectToServer("127.0.0.1", std::to_string(mServer.Port()));
        client.ReceiveVersionInfo();
        client.ReceiveSzeneList("veltmar", true);
        // Used only for the wait. With a bare address for a host, both requests can arrive only if
        // the port was added to each.
        lastRequest(2);
        QStringList targets = mServer.Targets();
        targets.sort(); // two connections: either may come first
        QCOMPARE(targets,
            (QStringList {
                "/cgi-bin/ifuserscenes?command=LIST&owner=veltmar", "/cgi-bin/version41.pl"}));
    }

    // The kind chooses the layer. Among these rows hereMap matters for kind 0 alone, where 1 leads
    // to the cache and 0 to the outside service.
    void tilePaths_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("hereMap");
        QTest::addColumn<QString>("target");
        const QString cache = "/cgi-bin/PixmontTileCache.pl";
        // The query reads layer/zoom/x/y, here 12, 2170 and 1420. The extension goes with the
        // layer: png for roads, railways and borders, jpg for relief and aerial pictures.
        QTest::newRow("roads") << 3 << 1u << cache + "?osmroads/12/2170/1420.png";
        QTest::newRow("railways") << 4 << 1u << cache + "?osmtrains/12/2170/1420.png";
        QTest::newRow("borders") << 5 << 1u << cache + "?osmborders/12/2170/1420.png";
        QTest::newRow("local borders") << 6 << 1u << cache + "?osmlocalborders/12/2170/1420.png";
        QTest::newRow("relief") << 1 << 1u << cache + "?mergephysical/12/2170/1420.jpg";
        // The profile has a script of its own and takes the bare numbers joined by &, with no
        // layer name or extension.
        QTest::newRow("profile") << 2 << 1u << "/cgi-bin/getprofile_srtm1_cgi?12&2170&1420";
        QTest::newRow("aerial from the cache") << 0 << 1u << cache + "?hmcache/12/2170/1420.jpg";
        QTest::newRow("aerial from the outside service")
            << 0 << 0u
            << "/maptile/2.1/maptile/newest/satellite.day/12/2170/1420/256/jpg"
               "?app_id=r4Tw8Bq2LzYk5Vn0PxGs&app_code=q7Ht2Wd9Fs_Kc4Rm8Jb1Xn";
    }

    void tilePaths()
    {
        QFETCH(int, kind);
        QFETCH(unsigned, hereMap);
        QFETCH(QString, target);
        // These are static and init() does not set them, so a test that asks for tiles has to set
        // both itself.
        SGlobalVars::mOsmServer = mServer.Host().toStdString();
        SGlobalVars::mHereMap = hereMap;
        // The outside service is played by the same server under the name localhost. The Host
        // header then tells which of the two destinations the client chose.
        ServerSettings().mAerialHost = QString("localhost:%1").arg(mServer.Port()).toStdString();
        SOsmTile tile;
        tile.mKind = kind;
        tile.mZoom = 12;
        tile.mX = 2170;
        tile.mY = 1420;
        // A scheme left over from another request must not carry over to a tile.
        mClient->mOsmRequester->mHttps = true;
        QVERIFY(mClient->RequestOsmTile(tile));
        // Checked before lastRequest() waits, while the reply is still listed.
        QCOMPARE(int(mClient->mOsmReplies.size()), 1);
        const QJsonObject r = lastRequest(1);
        QCOMPARE(r.value("target").toString(), target);
        QCOMPARE(r.value("tls").toBool(), false);
        // Only an aerial tile with hereMap 0 may go to the outside host; the other rows must reach
        // the tile server.
        QCOMPARE(header(r, "Host").startsWith("localhost"), kind == 0 && hereMap == 0);
    }

    void tileServerAfterTheOutsideService()
    {
        SGlobalVars::mOsmServer = mServer.Host().toStdString();
        SGlobalVars::mHereMap = 0;
        ServerSettings().mAerialHost = QString("localhost:%1").arg(mServer.Port()).toStdString();
        SOsmTile tile;
        tile.mKind = 0;
        QVERIFY(mClient->RequestOsmTile(tile));
        // A tile from the outside service points the shared requester at another host. The cleared
        // flag makes the next ordinary tile set the tile server's host again.
        QVERIFY(!mClient->mOsmHostSet);
        tile.mKind = 1;
        QVERIFY(mClient->RequestOsmTile(tile));
        QVERIFY(mClient->mOsmHostSet);
        // Both requests must be on record before they are sorted by host below.
        lastRequest(2);
        // The outside service's tile may be drawn for the first time and answered last, so
        // the two requests are told apart by their hosts, not their order.
        QJsonObject outside, second;
        for (const QJsonValue &v : mServer.Requests()) {
            const QJsonObject request = v.toObject();
            (header(request, "Host").startsWith("localhost") ? outside : second) = request;
        }
        QVERIFY(!outside.isEmpty());
        QCOMPARE(header(second, "Host"), mServer.Host());
        // The same tile twice is sent twice (earlier replies may already be answered).
        QVERIFY(mClient->RequestOsmTile(tile));
        // The first two requests were already recorded, so the newest one is the repeat.
        const QJsonObject third = lastRequest(3);
        QCOMPARE(mServer.Requests().size(), 3);
        QCOMPARE(third.value("target").toString(), second.value("target").toString());
    }

    // A tile wanted before the version reply named the tile server: nothing goes, and once it
    // is named its tiles go to it.
    void tileBeforeTheTileServerIsKnown()
    {
        // An empty server name stands for a tile server not yet known.
        SGlobalVars::mOsmServer.clear();
        SGlobalVars::mHereMap = 1;
        CQGL_TPX_Network client(nullptr);
        SOsmTile tile;
        tile.mKind = 1;
        tile.mZoom = 9;
        tile.mX = 272;
        tile.mY = 173;
        // A refused tile is not kept for later, as the empty reply list shows, so the caller has
        // to ask for it again.
        QVERIFY(!client.RequestOsmTile(tile));
        QVERIFY(client.mOsmReplies.empty());
        SGlobalVars::mOsmServer = mServer.Host().toStdString();
        client.ConnectToServer(mServer.Host().toStdString(), "");
        // The same client and tile now succeed: the earlier refusal left nothing behind that
        // blocks them.
        QVERIFY(client.RequestOsmTile(tile));
        // Counted before the event loop runs: the answer may come while the server is asked.
        QCOMPARE(int(client.mOsmReplies.size()), 1);
        QCOMPARE(lastRequest(1).value("target").toString(),
            QStringLiteral("/cgi-bin/PixmontTileCache.pl?mergephysical/9/272/173.jpg"));
    }

    void unknownTileKindSendsNothing()
    {
        SOsmTile tile;
        // 7 and -1 lie just outside the kinds 0 to 6 that tilePaths covers.
        tile.mKind = 7;
        QVERIFY(!mClient->RequestOsmTile(tile));
        tile.mKind = -1;
        QVERIFY(!mClient->RequestOsmTile(tile));
        QVERIFY(mClient->mOsmReplies.empty());
        // That nothing arrives cannot be waited for as a condition, so a request sent by mistake
        // gets a fixed 200 ms to show up.
        QTest::qWait(200);
        QCOMPARE(mServer.Requests().size(), 0);
    }

    void contentTypeFromMime_data()
    {
        // Type 0 is the result for text that is not recognised.
        QTest::addColumn<QString>("mime");
        QTest::addColumn<int>("type");
        QTest::newRow("text") << "text/plain" << 1;
        QTest::newRow("jpeg") << "image/jpeg" << 2;
        // What follows the type, here a parameter, does not disturb the match.
        QTest::newRow("jpg with a parameter") << "image/jpg; q=1" << 2;
        QTest::newRow("png") << "image/png" << 3;
        QTest::newRow("tiff") << "image/tiff" << 4;
        QTest::newRow("tif") << "image/tif" << 4;
        QTest::newRow("3dzedore") << "application/3dzedore" << 4;
        // Matching is exact about case and about leading blanks, so this row and the next give 0.
        QTest::newRow("capitals") << "IMAGE/JPEG" << 0;
        QTest::newRow("blank before") << " image/png" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void contentTypeFromMime()
    {
        QFETCH(QString, mime);
        QFETCH(int, type);
        QCOMPARE(int(ContentTypeFromMime(mime.toStdString())), type);
    }

    void tileText()
    {
        SOsmTile tile;
        tile.mKind = 3;
        tile.mZoom = 12;
        tile.mX = 2170;
        tile.mY = 1420;
        // The kind is printed after S and the zoom after L.
        QCOMPARE(QString::fromStdString(OsmTileText(tile)), QString("S=3 L=12 X=2170 Y=1420"));
    }
};

// Network replies need an application object and its event loop, which this macro's main() creates
// before running the slots.
QTEST_MAIN(TestServerRequests)
#include "tst_serverrequests.moc"
