// The catalogue and map-overlay client against our stand-in server: signed catalogue queries
// (the digest checked by Python's hashlib and by the server), overlay file names, the
// one-at-a-time segment queue, stale segment replies and the legend.
#include "GlobeServerProcess.h"

#include "engine/CG3D_Engine.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "server/ServerSettings.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using servertest::waitFor;

// Stands in for the main widget: keeps the deliveries and runs the segment queue as the
// widget does.
class MapsReceiver : public QObject
{
    Q_OBJECT
public:
    // Set in init() after both objects exist, as the client already needs the receiver in its
    // constructor.
    CQGL_TPX_MapsXml *mClient = nullptr;
    QList<QPair<QString, QByteArray>> mDeliveries;
    QStringList mSegments;
    // Requests the server had seen when each segment arrived.
    QList<int> mSeenAtDelivery;
    // Empty unless a test sets it; the request count is recorded only then.
    std::function<int()> mServerCount;
    SMapInfoFile mInfo;

    int count(const QString &what) const
    {
        int n = 0;
        for (const auto &d : mDeliveries)
            n += d.first == what;
        return n;
    }

public slots:
    // The slots own the byte array they are given: keep() copies its contents and deletes it.
    void SlotMapXmlRead(QByteArray *qb, EReplyOutcome) { keep("maplist", qb); }
    void SlotSingleMapReadXml(QByteArray *qb, EReplyOutcome) { keep("singlemap", qb); }
    void SlotSegListRead(QByteArray *qb)
    {
        // The widget queues the segments it still needs and starts the first.
        for (const QByteArray &line : qb->split('\n')) {
            // The name starts after the five characters of "FILE" and the tab. Other lines, such
            // as DATE, are not queued.
            if (line.startsWith("FILE\t"))
                mClient->mMapSegDeque.push_back(line.mid(5).toStdString());
        }
        keep("seglist", qb);
        mClient->mDocMapActive = 1;
        // Replies still under way belong to the former list and have to be forgotten before the
        // first request of the new one. The other way round, the new request would be forgotten
        // too.
        mClient->ForgetSegmentReplies();
        // Starts one segment only. SlotMapSegmentRead asks for the next when this one has arrived,
        // and that chain keeps the downloads one at a time.
        mClient->RequestNextSegment();
    }
    void SlotSegInfoRead(QByteArray *qb, SMapInfoFile info)
    {
        mInfo = info;
        keep("seginfo", qb);
    }
    void SlotLegendeRead(QByteArray *qb) { keep("legend", qb); }
    void SlotMapSegmentRead(QByteArray *qb, const std::string &name)
    {
        mSegments << QString::fromStdString(name);
        // Counted before the next segment is requested, so the number covers just the requests
        // that led to this delivery.
        if (mServerCount)
            mSeenAtDelivery << mServerCount();
        keep("segment", qb);
        mClient->RequestNextSegment();
    }

private:
    // Copies the bytes and then frees the array, so a slot must be finished with qb before it
    // calls this.
    void keep(const char *what, QByteArray *qb)
    {
        mDeliveries << qMakePair(QString(what), *qb);
        delete qb;
    }
};

// One server process serves all tests, while init() gives each test a new client and receiver and
// clears the server's record. Tests can therefore read the first target or the number of requests
// as their own.
class TestMapsXml : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mRoot;
    GlobeServerProcess mServer;
    std::unique_ptr<MapsReceiver> mReceiver;
    // Declared after the receiver, so it is destroyed first; the client was given a plain pointer
    // to the receiver.
    std::unique_ptr<CQGL_TPX_MapsXml> mClient;

    std::string host() const { return mServer.Host().toStdString(); }

    // The text is passed as an argument of its own, without a shell, so its "&" and "=" need no
    // quoting. trimmed() removes the line end that print adds.
    QString pythonMd5(const QString &text)
    {
        const testtools::SToolResult r = testtools::runPython("-c",
            {"import hashlib,sys; print(hashlib.md5(sys.argv[1].encode('utf-8')).hexdigest())",
                text});
        return QString::fromLatin1(r.out).trimmed();
    }

    // Each segment file holds "MSEG" followed by its own name, for example "MSEGS1.g3vizi", which
    // lets a test recognise a segment body. A failing QVERIFY in here leaves only this helper,
    // though the test still counts as failed.
    void makeOverlay(const QString &name, const QStringList &segments)
    {
        QDir dir(mRoot.path());
        QVERIFY(dir.mkpath("overlays/" + name));
        for (const QString &segment : segments) {
            QVERIFY(testtools::writeFile(
                mRoot.filePath("overlays/" + name + "/" + segment), "MSEG" + segment.toUtf8()));
        }
    }

private slots:
    void initTestCase()
    {
        makeOverlay("623501_030_1", {"S1.g3vizi", "S2.g3vizi", "S3.g3vizi"});
        QVERIFY(testtools::writeFile(
            mRoot.filePath("overlays/623501_030_1/legende.jpg"), "\xff\xd8legend"));
        QVERIFY2(mServer.Start({"--root", mRoot.path()}), qPrintable(mServer.Error()));
    }

    void init()
    {
        ResetServerSettings();
        ServerSettings().mCatalogueHost = host();
        // Turns off the switches that a test may have left on; one that fails halfway does not
        // reach its own switching back.
        QVERIFY(mServer.Control("status=0&empty=0&stall=0"));
        QVERIFY(mServer.Reset());
        mReceiver.reset(new MapsReceiver);
        mClient.reset(new CQGL_TPX_MapsXml(mReceiver.get()));
        mReceiver->mClient = mClient.get();
    }

    void cleanup()
    {
        // The client goes first, possibly with requests still open, while the receiver it reports
        // to is still alive.
        mClient.reset();
        mReceiver.reset();
    }

    void signatureIsMd5OfTheParametersAndTheWord()
    {
        SAtlasInfo atlas;
        atlas.mArticle = "978-3-00-900100-6";
        mClient->GetMaplistXml(atlas);
        QVERIFY(waitFor([&] { return mReceiver->count("maplist") == 1; }));
        const QString target = mServer.Targets().value(0);
        const QString parameters = "ISBN=978-3-00-900100-6";
        // Everything in front of "&md5=" has to be the plain parameters. The sign word goes into
        // the digest but is not sent.
        QCOMPARE(target.section("&md5=", 0, 0), "/xml/?" + parameters);
        const QString digest = target.section("&md5=", 1);
        QCOMPARE(digest, pythonMd5(parameters + "&Passwort=Gl0bus7KartenWelt4Atlas"));
        // The server checked it too and answered with the catalogue.
        QVERIFY(mReceiver->mDeliveries.first().second.contains("<tpx>"));
    }

    void singleMapQuery()
    {
        mClient->mSingleMapHost = host();
        mClient->GetSingleMap("978-3-00-900100-6", 1, 57, 3);
        // The three numbers are stored by the call itself, before a reply comes. The first of
        // them, 1, is kept in the client but does not appear in the query, which carries only page
        // and map.
        QCOMPARE(mClient->mAtlasTeil, 1);
        QCOMPARE(mClient->mSeite, 57);
        QCOMPARE(mClient->mKarte, 3);
        QVERIFY(waitFor([&] { return mReceiver->count("singlemap") == 1; }));
        const QString target = mServer.Targets().value(0);
        const QString parameters = "ISBN=978-3-00-900100-6&Seite=57&Karte=3";
        QCOMPARE(target,
            "/xml/?" + parameters
                + "&md5=" + pythonMd5(parameters + "&Passwort=Gl0bus7KartenWelt4Atlas"));
        QVERIFY(mReceiver->mDeliveries.first().second.contains("<tpx>"));
    }

    void anotherWordIsRefused()
    {
        // A failed request delivers what body it has: the server's refusal, not a catalogue.
        ServerSettings().mCatalogueSignWord = "Gl0bus7KartenWelt4Atlaz";
        SAtlasInfo atlas;
        atlas.mArticle = "978-3-00-900100-6";
        mClient->GetMaplistXml(atlas);
        QVERIFY(waitFor([&] { return mReceiver->count("maplist") == 1; }));
        QVERIFY(!mReceiver->mDeliveries.first().second.contains("<tpx>"));
    }

    void overlayFileNames_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mapName");
        QTest::newRow("extension dropped") << "123456_257_3.kmz"
                                           << "123456_257_3";
        QTest::newRow("no dot") << "123456_257_3"
                                << "123456_257_3";
        // Only the part from the last dot on is dropped, so "karte.v2.kmz" keeps its ".v2".
        QTest::newRow("two dots") << "karte.v2.kmz"
                                  << "karte.v2";
    }

    void overlayFileNames()
    {
        QFETCH(QString, file);
        QFETCH(QString, mapName);
        // With true as the last argument the list also sets the legend name; with false, as
        // further down, it changes the map name alone. Both names are set by the call, so they can
        // be checked before the server answers.
        QCOMPARE(mClient->GetSeglist(host(), file.toStdString(), true), 1);
        QCOMPARE(QString::fromStdString(mClient->mMapName), mapName);
        QCOMPARE(QString::fromStdString(mClient->mLegName), mapName);
        // The request leaves later, through the event loop, so the target can be read only once
        // the server has seen it.
        QVERIFY(waitFor([&] { return mServer.Requests().size() == 1; }));
        QCOMPARE(mServer.Targets().value(0), "/cgi-bin/ImMapfiles?file=" + mapName);
        // A variant's list keeps the legend of the map it belongs to.
        mClient->GetSeglist(host(), "623501_030_1b.kmz", false);
        QCOMPARE(QString::fromStdString(mClient->mMapName), QString("623501_030_1b"));
        QCOMPARE(QString::fromStdString(mClient->mLegName), mapName);
    }

    void packedOverlayNames_data()
    {
        QTest::addColumn<int>("packed");
        QTest::addColumn<QString>("mapName");
        // The number holds the page from bit 16 up, the map in bits 8 to 15 and the sub-map in the
        // low byte. Page 5 becomes "05" and page 57 "057": one zero is put in front below 100, so
        // the result is not padded to a fixed width.
        QTest::newRow("page below 10") << ((5 << 16) | (2 << 8)) << "623501_05_2";
        QTest::newRow("page below 100") << ((57 << 16) | (3 << 8)) << "623501_057_3";
        // Sub-map 2 adds the letter "b"; the rows with sub-map 0 get no letter.
        QTest::newRow("sub-map 2") << ((123 << 16) | (4 << 8) | 2) << "623501_123_4b";
    }

    void packedOverlayNames()
    {
        QFETCH(int, packed);
        QFETCH(QString, mapName);
        // The integer arguments select the overload for packed numbers. The names are ready when
        // the call returns, so the test does not wait, and cleanup() removes the client with its
        // request still open.
        mClient->GetSeglist(host(), 623501, packed);
        QCOMPARE(QString::fromStdString(mClient->mMapName), mapName);
        QCOMPARE(QString::fromStdString(mClient->mLegName), mapName);
    }

    void segmentsOneAfterTheOther()
    {
        // Lets the receiver note how many requests the server has seen at each delivery.
        mReceiver->mServerCount = [this] { return mServer.Requests().size(); };
        mClient->GetSeglist(host(), "623501_030_1.kmz", true);
        QVERIFY(waitFor([&] { return mReceiver->mSegments.size() == 3; }));
        // The names come in the order of the list, which is the order of the queue.
        QCOMPARE(mReceiver->mSegments, (QStringList {"S1.g3vizi", "S2.g3vizi", "S3.g3vizi"}));
        // When a segment arrived the server had seen the list and the segments so far only.
        QCOMPARE(mReceiver->mSeenAtDelivery, (QList<int> {2, 3, 4}));
        QCOMPARE(mServer.Targets().value(1),
            QString("/cgi-bin/ImMapfiles?seg=S1.g3vizi&file=623501_030_1"));
        for (const auto &d : mReceiver->mDeliveries) {
            if (d.first == "segment")
                QVERIFY(d.second.startsWith("MSEGS"));
        }
        QCOMPARE(mClient->mDocMapActive, 1);
        // With the queue used up the call returns false and sends nothing.
        QVERIFY(!mClient->RequestNextSegment());
        // Leaves a stray request time to reach the server. The total has to stay at one list plus
        // three segments.
        QTest::qWait(100);
        QCOMPARE(mServer.Requests().size(), 4);
    }

    void staleSegmentReplyEmitsNothing()
    {
        // No list is requested here, so the host and the map name, which the segment request is
        // built from, are set by hand.
        mClient->mOverlayRequester->mHost = mServer.Host();
        mClient->mMapName = "623501_030_1";
        mClient->GetSegment("S2.g3vizi");
        QCOMPARE(mClient->mDocMapActive, 1);
        // A new list was read meanwhile.
        mClient->ForgetSegmentReplies();
        // The handle is cleared for a forgotten reply as well. Waiting for that shows the reply
        // was dealt with; without it the count of 0 would hold simply because nothing had arrived
        // yet.
        QVERIFY(waitFor([&] { return !mClient->mIdSegment; }));
        QCOMPARE(mServer.Targets().value(0),
            QString("/cgi-bin/ImMapfiles?seg=S2.g3vizi&file=623501_030_1"));
        QCOMPARE(mReceiver->count("segment"), 0);
    }

    // A segment request replaced before its reply came: the earlier reply is traced with its
    // handle when the trace is on, and only the later one is delivered.
    void replacedSegmentReplyIsTraced()
    {
        QTemporaryDir documents;
        SetPersonalFolderOverride(documents.path());
        // Has to follow the override, so that it clears the trace in the temporary folder and not
        // the user's own.
        LogDeleteFiles();
        SetLogEnabledMask(0xFFFFFFFFu);
        // Declared after the temporary folder, so it runs before the folder is removed, and also
        // when a check fails. Otherwise later tests would go on tracing into a deleted folder.
        const auto restore = qScopeGuard([] {
            SetLogEnabledMask(0);
            ClearPersonalFolderOverride();
        });
        mClient->mOverlayRequester->mHost = mServer.Host();
        mClient->mMapName = "623501_030_1";
        mClient->ForgetSegmentReplies();
        mClient->GetSegment("S1.g3vizi");
        // Must be taken before the second request, which overwrites mIdSegment. The trace writes
        // the handle as "0x" and lower-case hex digits, so a value of 255 would read 0xff.
        const QByteArray first = "0x" + QByteArray::number(quintptr(mClient->mIdSegment), 16);
        mClient->GetSegment("S2.g3vizi");
        const QString trace = QString::fromStdString(TraceFilePath());
        const QByteArray line
            = "***** Unprocessed id in CQGL_TPX_MapsXml::SlotRequestFinished:" + first + "\r\n";
        // The two replies may finish in either order, so the condition waits for the delivery and
        // the trace line together and reads the file anew each time.
        QVERIFY(waitFor([&] {
            QFile file(trace);
            return mReceiver->count("segment") == 1 && file.open(QIODevice::ReadOnly)
                && file.readAll().contains(line);
        }));
        QCOMPARE(mReceiver->mSegments, QStringList {"S2.g3vizi"});
    }

    void emptyListEmitsNothing()
    {
        QVERIFY(mServer.Control("empty=1"));
        // An entry put in beforehand shows that neither the request nor its empty reply touches
        // the queue.
        mClient->mMapSegDeque.push_back("kept");
        mClient->GetSeglist(host(), "623501_030_1.kmz", false);
        // There is no signal to wait for, so the cleared handle marks the end of the reply.
        QVERIFY(waitFor([&] { return !mClient->mIdSegList; }));
        QCOMPARE(mReceiver->count("seglist"), 0);
        QCOMPARE(int(mClient->mMapSegDeque.size()), 1);
    }

    void clearingAbortsThePendingSegment()
    {
        // The server holds its answer back, which keeps the segment request pending until the
        // client aborts it.
        QVERIFY(mServer.Control("stall=1"));
        mClient->mOverlayRequester->mHost = mServer.Host();
        mClient->mMapName = "623501_030_1";
        mClient->mMapSegDeque.push_back("S3.g3vizi");
        mClient->GetSegment("S1.g3vizi");
        // The request has to be at the server before the queue is cleared, or the test would not
        // cover a transfer that is under way.
        QVERIFY(waitFor([&] { return mServer.Requests().size() == 1; }));
        mClient->ClearSegmentQueue();
        QVERIFY(waitFor([&] { return !mClient->mIdSegment; }));
        // Switched back before the checks that follow, so that a failure there does not leave the
        // server stalling.
        QVERIFY(mServer.Control("stall=0"));
        QCOMPARE(mClient->mDocMapActive, 0);
        QVERIFY(mClient->mMapSegDeque.empty());
        QVERIFY(mClient->mMapName.empty());
        // Whatever the aborted reply brought, it carried no segment.
        for (const auto &d : mReceiver->mDeliveries)
            QVERIFY(d.second.isEmpty());
    }

    void segmentListInfo()
    {
        SMapInfoFile info;
        info.mText = "Zeitzonen";
        info.mMapName = "Zeitzonen der Erde";
        info.mFileName = "623501_030_1.kmz";
        // A marker value: unlike GetSeglist, the info query must leave the current map name alone,
        // so a map can be looked up while another is shown.
        mClient->mMapName = "unchanged";
        QVERIFY(mClient->GetSeglistInfo(host(), info));
        QVERIFY(waitFor([&] { return mReceiver->count("seginfo") == 1; }));
        // The info record handed to the call comes back with the reply, which tells the receiver
        // which map the list belongs to.
        QCOMPARE(QString::fromStdString(mReceiver->mInfo.mMapName), QString("Zeitzonen der Erde"));
        QCOMPARE(QString::fromStdString(mClient->mMapName), QString("unchanged"));
        QVERIFY(mReceiver->mDeliveries.first().second.startsWith("DATE\t"));
    }

    void legend()
    {
        mClient->GetSeglist(host(), "623501_030_1.kmz", true);
        // Can follow at once, because GetSeglist has already set the legend name by the time it
        // returns.
        mClient->GetLegende();
        QVERIFY(waitFor([&] { return mReceiver->count("legend") == 1; }));
        // The list's reply starts segment downloads in between, so the legend request is looked
        // for among all targets and not at a fixed place.
        QVERIFY(mServer.Targets().contains("/cgi-bin/ImMapfiles?leg=623501_030_1"));
        for (const auto &d : mReceiver->mDeliveries) {
            if (d.first == "legend")
                QCOMPARE(d.second, QByteArray("\xff\xd8legend"));
        }
    }

    // Both servers behind a proxy that wants a login: the program's proxy values answer it for
    // the catalogue and for the overlays alike.
    void proxyLoginForBothServers()
    {
        // A second server process in the role of the proxy, serving the same folder, so catalogue
        // and list can be answered through it.
        GlobeServerProcess proxy;
        QVERIFY2(proxy.Start({"--proxy-auth", "lehrer:kreide", "--root", mRoot.path()}),
            qPrintable(proxy.Error()));
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", quint16(proxy.Port())));
        gProxyUser = "lehrer";
        gProxyPassword = "kreide";
        // The proxy and its login are global to the process. The guard takes them back even when a
        // check fails, as later requests would otherwise go to a proxy that has ended.
        const auto restore = qScopeGuard([] {
            QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
            gProxyUser.clear();
            gProxyPassword.clear();
        });
        // Names ending in ".invalid" are reserved and do not resolve, so a reply with real
        // contents can have come only through the proxy.
        ServerSettings().mCatalogueHost = "katalog.sphaerix.invalid";
        SAtlasInfo atlas;
        atlas.mArticle = "978-3-00-900100-6";
        mClient->GetMaplistXml(atlas);
        mClient->GetSeglistInfo(
            "karten.sphaerix.invalid", {"Zeitzonen", "Zeitzonen der Erde", "623501_030_1.kmz"});
        QVERIFY(waitFor(
            [&] { return mReceiver->count("maplist") == 1 && mReceiver->count("seginfo") == 1; }));
        // The two replies may arrive in either order, so each is accepted as a catalogue or as a
        // list. A refusal by the proxy would be neither.
        for (const auto &d : mReceiver->mDeliveries)
            QVERIFY(d.second.contains("<tpx>") || d.second.startsWith("DATE\t"));
        // A lower limit, since the proxy may ask more often than once for each of the two
        // requests.
        QVERIFY(proxy.State().value("proxy_challenges").toInt() >= 2);
    }
};

QTEST_MAIN(TestMapsXml)
#include "tst_mapsxml.moc"
