// The list workers against our local content server (tools/contentserver) on 127.0.0.1.
#include "core/Settings.h"
#include "products/KartenParser.h"
#include "products/ProduktParser.h"
#include "products/ProxyAuthentication.h"
#include "products/StarterParser.h"
#include "products/UpdateParser.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkManager.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

#include "NetworkTestTools.h"

namespace {
// Waits in the GUI thread for the worker's queued result; -1 when none came.
int waitForResult(Parser2 &parser, const std::function<void()> &start, int timeoutMs = 20000)
{
    // The loop is also the connection's context object, so the lambda runs in the thread that owns
    // the loop, not in the emitting one, and the connection ends with the loop. A result that
    // comes after the time-out therefore cannot write to code once this function has returned.
    QEventLoop loop;
    int code = -1;
    QObject::connect(&parser, &Parser2::finishedAllRequests, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    // On a time-out the loop quits with code untouched, which is how -1 reaches the caller. The
    // default of 20 s is a backstop; the time-outs under test are far shorter.
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // Runs after the connection is made, so that no result is missed. The result has to come
    // through the event queue: a quit() before exec() has no effect, and the loop would then run
    // until the timer ends it.
    start();
    loop.exec();
    return code;
}
} // namespace

// Most tests follow one pattern: set the server's behaviour with control(), create a reader, queue
// a request with addRequest(), start the batch with arm(), and compare the code waitForResult()
// returns. Every reader has its own set of codes, so 10, 13, 132 and 7526 all mean success. The
// server's switches and the static limits of ZRNetworkManager are shared by all tests; init() and
// cleanup() set them back.
class tst_ContentClient : public QObject
{
    Q_OBJECT
private:
    nettest::ContentServer m_server;
    // The folder the server delivers files from. It lasts for the whole run, so a file one test
    // writes is still there for the next.
    QTemporaryDir m_root;
    QString m_base;
    // Used for the test's own requests to the server, apart from the readers' managers, so that
    // switching the server never goes through the code under test.
    QNetworkAccessManager m_control;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<ZRNetworkManager> m_networkManager;

    // Fetches a path from the server and blocks for at most 10 s. Failures are not reported: the
    // body is whatever had arrived, so callers compare it or look at the reply. With keep set, the
    // reply passes to the caller, who has to delete it.
    QByteArray get(
        const QString &path, const QByteArray &range = QByteArray(), QNetworkReply **keep = nullptr)
    {
        QNetworkRequest request(QUrl(m_base + path));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = m_control.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        // A spy only sees signals emitted after its creation, so waiting for a reply that has
        // already finished would use up the full 10 s.
        if (!reply->isFinished())
            done.wait(10000);
        const QByteArray body = reply->readAll();
        if (keep)
            *keep = reply;
        else
            reply->deleteLater();
        return body;
    }
    // Returns only after the server has confirmed, so the new behaviour holds for the reader's
    // request that follows. A failed QCOMPARE leaves just this helper: the test is marked as
    // failed but its remaining lines still run.
    void control(const QString &query) { QCOMPARE(get("/_control?" + query), QByteArray("ok")); }

    // Replaces a file of the same name. The bytes are flushed when the QFile goes out of scope,
    // hence before the caller sends its request.
    void writeRootFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // Set before the manager is created, so that settings read or written from then on belong
        // to the temporary folder and not to the user running the tests.
        Settings::setSettingsFilePath(m_settingsDir.filePath("kartovia.conf"));
        m_networkManager = std::make_unique<ZRNetworkManager>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_server.start({"--root", m_root.path()}));
        m_base = m_server.base();
        // From here on buildRequest() with an empty third argument leads to the local server; a
        // test that needs another address passes it there.
        ZRNetworkManager::setContentServer(m_base);
    }
    void cleanupTestCase() { m_server.stop(); }
    // QtTest calls this before each test function and again for each data row, so a fault set by
    // one row cannot leak into the next, even if that row failed half-way.
    void init() { control("hash=correct&status=0&stall=0&slow=0&oversized=0&announce=1"); }
    // Runs after a failed test too, which is why the tests that shorten the idle time-out or the
    // size limit do not restore them themselves.
    void cleanup()
    {
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
        ZRNetworkManager::setListReplyLimit(ZRNetworkManager::DefaultListReplyLimit);
    }

    void sendsTheFiveHeaders()
    {
        VersionParser parser;
        const int code = waitForResult(parser, [&] {
            parser.addRequest(
                ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "100001", ""));
            parser.arm();
        });
        QCOMPARE(code, 10);
        QCOMPARE(parser.version, QStringLiteral("0.0.5.0"));
        QCOMPARE(parser.updateVersion, QStringLiteral("0.0.3.0"));
        // The server reports the headers of the reader's request here, not those of this query, so
        // it has to be asked before anything else is fetched.
        const QJsonObject headers = QJsonDocument::fromJson(get("/_last")).object();
        QCOMPARE(headers.value("Cache-Control").toString(), QStringLiteral("no-cache"));
        QCOMPARE(headers.value("X-Application-ID").toString(), QStringLiteral("zrp_desktop"));
        QCOMPARE(headers.value("X-Application-Version").toString(), QStringLiteral("2.6.1.10047"));
        QCOMPARE(headers.value("X-License-Request").toString(), QStringLiteral("version"));
        QCOMPARE(headers.value("X-License-Param").toString(), QStringLiteral("100001"));
    }

    void checksContentHash_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("code");
        // Per reader: the code for an accepted list, then the code for a refused hash. The row
        // "version wrong", for example, expects 7 and "version correct" expects 10.
        const QList<std::tuple<const char *, int, int>> readers {
            {"version", 10, 7}, {"produkte", 13, 3}, {"update", 132, 131}, {"starter", 7526, 7527}};
        for (const auto &r : readers) {
            const QString name = QLatin1String(std::get<0>(r));
            QTest::addRow("%s correct", std::get<0>(r)) << name << "correct" << std::get<1>(r);
            // A reply without a hash is accepted, whereas one in upper-case digits is refused like
            // a wrong one: the comparison is case-sensitive.
            QTest::addRow("%s missing", std::get<0>(r)) << name << "missing" << std::get<1>(r);
            QTest::addRow("%s upper", std::get<0>(r)) << name << "upper" << std::get<2>(r);
            QTest::addRow("%s wrong", std::get<0>(r)) << name << "wrong" << std::get<2>(r);
        }
    }
    void checksContentHash()
    {
        QFETCH(QString, reader);
        QFETCH(QString, mode);
        QFETCH(int, code);
        control("hash=" + mode);
        std::unique_ptr<Parser2> parser;
        QNetworkRequest request;
        if (reader == "version") {
            parser = std::make_unique<VersionParser>();
            request = ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "100001", "");
        } else if (reader == "produkte") {
            parser = std::make_unique<ProduktParser>();
            request = ZRNetworkManager::buildRequest(ZRNetworkManager::Products, "", "");
        } else {
            // Both branches are spelled out as unique_ptr to Parser2 because the conditional
            // operator needs one common type. These two readers use the same kind of request and
            // differ only in what they make of the list.
            parser = reader == "update" ? std::unique_ptr<Parser2>(new UpdateParser)
                                        : std::unique_ptr<Parser2>(new StarterParser);
            request = ZRNetworkManager::buildRequest(ZRNetworkManager::List, "100001", "");
        }
        const int result = waitForResult(*parser, [&] {
            parser->addRequest(request);
            parser->arm();
        });
        QCOMPARE(result, code);
        // A refused hash is no network error: the transfer itself succeeded, so only the result
        // code tells of the refusal.
        QCOMPARE(parser->errorCode, 0);
    }

    void stalledReplyTimesOut()
    {
        control("stall=1");
        VersionParser parser;
        // In milliseconds, and counted for the reader's reply as a whole. The idle time-out of
        // ZRNetworkManager is a separate limit and keeps its default here.
        parser.setReplyTimeout(300);
        // Besides silencing the message, this makes the test fail if exactly this text never
        // appears, so it also proves that the time-out was what ended the request.
        QTest::ignoreMessage(QtDebugMsg, "'reply timeout' request timeout trigger");
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "1", ""));
            parser.arm();
        });
        QCOMPARE(code, 9);
        // The reader's own time-out shows up as a cancelled request, while the idle limit in
        // misbehavingServerEndsTheBatch() gives TimeoutError.
        QCOMPARE(parser.errorCode, int(QNetworkReply::OperationCanceledError));
        QVERIFY(parser.version.isEmpty());
    }

    // A request that fails while its reader is being destroyed is dropped: the worker must not
    // read it with a reader half gone (that ended in "pure virtual method called").
    void readerEndedDuringAFailingRequest()
    {
        control("stall=1");
        auto parser = std::make_unique<ProduktParser>();
        // The manager serves as the context object below: calls queued to it run in the worker
        // thread, in the order in which they were queued.
        QNetworkAccessManager *manager = parser->networkAccessManager();
        parser->addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Products, "", ""));
        // Shared by the test thread and the worker, which spin on them without a lock, hence
        // atomic. The queued calls hold references to them, so the worker must have ended before
        // they go out of scope.
        std::atomic<QNetworkReply *> reply {nullptr};
        std::atomic<bool> queued {false};
        std::atomic<bool> holding {false};
        std::atomic<bool> ending {false};
        // The worker holds in a first call until a second hold and the failure of the request
        // are queued behind it; those two then run in one round of its event loop, which the
        // end of the worker does not cut short, the failure after the reader has begun to go.
        QMetaObject::invokeMethod(
            manager,
            [&] {
                // A reply is a child of its manager, so it can be found here once the worker has
                // sent the request. The search runs in the worker because both objects live there.
                reply = manager->findChild<QNetworkReply *>();
                while (!queued)
                    QThread::yieldCurrentThread();
            },
            Qt::QueuedConnection);
        QTRY_VERIFY(reply.load());
        QMetaObject::invokeMethod(
            manager,
            [&] {
                holding = true;
                while (!ending)
                    QThread::yieldCurrentThread();
                // Time for the test thread to get into the reader's destructor.
                QThread::msleep(300);
            },
            Qt::QueuedConnection);
        // Queued rather than called, since a reply may only be aborted in its own thread; it also
        // has to stand behind the second hold.
        QMetaObject::invokeMethod(reply.load(), &QNetworkReply::abort, Qt::QueuedConnection);
        queued = true;
        // The second hold must be running before the reader is destroyed; otherwise the worker
        // might end without ever reaching it and the failure.
        QTRY_VERIFY(holding.load());
        ending = true;
        // There is no comparison after this: the test passes if the destructor returns and the
        // process is still alive.
        parser.reset();
    }

    // Each way a server can misbehave ends the batch well before the 60 s reply time-out; a
    // slow reply that keeps moving is read in full.
    void misbehavingServerEndsTheBatch_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("never answering") << "stall=1" << 9 << int(QNetworkReply::TimeoutError);
        QTest::newRow("headers, then nothing")
            << "stall=headers" << 9 << int(QNetworkReply::TimeoutError);
        QTest::newRow("slow but moving") << "slow=25" << 10 << 0;
        // The two oversized rows differ only in announce. A limit that looked just at the
        // announced size would pass the first and miss the second.
        QTest::newRow("oversized, announced")
            << "oversized=100000000&announce=1" << 9 << int(QNetworkReply::ProtocolFailure);
        QTest::newRow("oversized, not announced")
            << "oversized=100000000&announce=0" << 9 << int(QNetworkReply::ProtocolFailure);
    }
    void misbehavingServerEndsTheBatch()
    {
        QFETCH(QString, mode);
        QFETCH(int, code);
        QFETCH(int, errorCode);
        control(mode);
        // Counts silence, not the length of the transfer, which is why the slow row still ends
        // with 10. Both limits are set after control(), whose own request needs neither.
        ZRNetworkManager::setTransferIdleTimeout(1500);
        // 65536 bytes, against the 100000000 the oversized rows send, so the result does not
        // depend on where exactly the reader stops.
        ZRNetworkManager::setListReplyLimit(64 * 1024);
        VersionParser parser;
        const int result = waitForResult(parser, [&] {
            parser.addRequest(
                ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "100001", ""));
            parser.arm();
        });
        QCOMPARE(result, code);
        QCOMPARE(parser.errorCode, errorCode);
        if (code == 10) {
            QCOMPARE(parser.version, QStringLiteral("0.0.5.0"));
        } else {
            // A failed batch must leave no half-read version behind, and the user needs a text to
            // go with the code.
            QVERIFY(parser.version.isEmpty());
            QVERIFY(!parser.errorText.isEmpty());
        }
    }

    // An edition list without a length, in chunks of one byte, beyond the size limit: the
    // reply ends as too large, and what the program holds meanwhile stays near the limit.
    // Before, Qt queued a block for every chunk: the resident memory grew by over 100 MB, not
    // given back afterwards, and the flooded thread ended the reply as stalled.
    void tinyChunksBeyondTheLimitKeepMemoryBounded()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(KARTOVIA_CLANG_ASAN)
        QSKIP("AddressSanitizer keeps freed blocks resident; the normal build measures this");
#endif
        QProcess server;
        // A small server of its own, because the test needs control over every chunk. Port 0 lets
        // the system choose a free port, which the script prints; the flush is needed because
        // output to a pipe is otherwise held back. One block is 100000 chunks of 6 bytes each for
        // a single byte of content, so the limit of 262144 bytes is passed within the third block.
        server.start(QStringLiteral("python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import socket, sys
s = socket.socket()
s.bind(('127.0.0.1', 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
c.recv(65536)
c.sendall(b'HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n')
block = b'1\r\nx\r\n' * 100000
try:
    while True:
        c.sendall(block)
except OSError:
    pass
)")});
        QVERIFY(server.waitForReadyRead(10000));
        const int port = server.readLine().trimmed().toInt();
        QVERIFY(port > 0);
        // Reads one field of the process status. From a line such as "VmRSS:   5120 kB" it cuts
        // the name, trims the rest to "5120 kB" and converts the first word, giving 5120. It
        // returns -1 if the file cannot be opened or has no such field.
        auto statusKilobytes = [](const QByteArray &field) {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith(field))
                    return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
            return qint64(-1);
        };
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        // Resets the peak of the resident set to the present size; without it the peak could stem
        // from an earlier test and hide or fake a growth. This works on Linux only.
        QVERIFY2(clear.open(QIODevice::WriteOnly) && clear.write("5") == 1,
            "the peak of the resident set cannot be reset");
        // The byte may still be in QFile's buffer; closing passes it to the kernel before the
        // first measurement.
        clear.close();
        const qint64 before = statusKilobytes("VmRSS:");
        QVERIFY(before > 0);
        ZRNetworkManager::setListReplyLimit(256 * 1024);
        ProduktParser parser;
        const int code = waitForResult(
            parser,
            [&] {
                // A plain request instead of buildRequest(), since it goes to the script's port
                // and the script ignores the headers.
                parser.addRequest(QNetworkRequest(
                    QUrl(QStringLiteral("http://127.0.0.1:%1/produkte.xml").arg(port))));
                parser.arm();
            },
            120000);
        // The peak, not the present size: memory that was taken during the transfer and given back
        // before this line must count as well.
        const qint64 peak = statusKilobytes("VmHWM:");
        server.kill();
        server.waitForFinished();
        // Only rules out that the batch never ended; the reason for its end is checked through
        // errorCode below.
        QVERIFY(code != -1);
        qInfo("resident memory grew by %lld KB", peak - before);
        // 16 MB for a limit of 256 KB. The figure covers the whole process, with its threads and
        // network buffers, so it needs room, yet it is far below what one queued block per chunk
        // would take.
        QVERIFY2(peak - before < 16 * 1024,
            qPrintable(QStringLiteral("resident memory grew by %1 KB for a list limit of 256 KB")
                           .arg(peak - before)));
        // Ended as too large, not as a server that stopped sending.
        QCOMPARE(parser.errorCode, int(QNetworkReply::ProtocolFailure));
    }

    void reportsHttpErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("404") << 404 << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("500") << 500 << int(QNetworkReply::InternalServerError);
    }
    void reportsHttpErrors()
    {
        QFETCH(int, status);
        QFETCH(int, errorCode);
        control(QStringLiteral("status=%1").arg(status));
        ProduktParser parser;
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Products, "", ""));
            parser.arm();
        });
        // The code of this reader for a failed request, as opposed to 3 for a refused hash. The
        // kind of failure is in errorCode.
        QCOMPARE(code, 11);
        QCOMPARE(parser.errorCode, errorCode);
        QVERIFY(!parser.errorText.isEmpty());
        // The body of an error reply must not be read as an edition list.
        QVERIFY(parser.produkte()->isEmpty());
    }

    void refusedConnectionIsANetworkError()
    {
        StarterParser parser;
        const int code = waitForResult(parser, [&] {
            // The third argument takes the place of the content server's address. Nothing is
            // expected to listen on port 1, so the connection is refused at once and no time-out
            // is involved.
            parser.addRequest(ZRNetworkManager::buildRequest(
                ZRNetworkManager::List, "1", "http://127.0.0.1:1/vxk/xml/desktop/"));
            parser.arm();
        });
        QCOMPARE(code, 7521);
        QCOMPARE(parser.errorCode, int(QNetworkReply::ConnectionRefusedError));
    }

    void savesAndRereadsEditionList()
    {
        // Each entry stands for one rule: 100001 occurs twice and the later entry counts, the
        // unknown info element is skipped, escaped markup is removed from a title, an entry
        // without sprache becomes "de", and an id containing a path is dropped.
        writeRootFile("produkte.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><produkte>"
            "<produkt><productid>9</productid><atlasid>100001</atlasid><title>Alt</title></produkt>"
            "<info>übersprungen</info>"
            "<produkt><atlasid>100001</atlasid><title>Welt &lt;b&gt;atlas&lt;/b&gt;</title>"
            "<sprache>en</sprache></produkt>"
            "<produkt><atlasid>200002</atlasid><title>Heimat</title></produkt>"
            "<produkt><atlasid>../300003</atlasid><title>Fremd</title></produkt>"
            "</produkte>");
        QTemporaryDir data;
        const QString listFile = data.filePath("produkte.xml");
        ProduktParser parser;
        parser.setListFile(listFile);
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Products, "", ""));
            parser.arm();
        });
        QCOMPARE(code, 13);
        QVERIFY(!parser.fromLocal);
        // A copy, so that the comparison with the second reader further down does not depend on
        // the first one's state.
        const QMap<QString, ProduktInfo> produkte = *parser.produkte();
        // QMap returns its keys sorted, so the expected order is that of the ids, not of the file.
        QCOMPARE(produkte.keys(), (QStringList {"100001", "200002"}));
        QCOMPARE(produkte.value("100001").title, QStringLiteral("Welt atlas"));
        QCOMPARE(produkte.value("100001").language, QStringLiteral("en"));
        QCOMPARE(produkte.value("200002").language, QStringLiteral("de"));

        // the saved list is well-formed XML for an independent reader
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", listFile});
        QVERIFY(xmllint.waitForFinished(10000));
        QCOMPARE(xmllint.exitCode(), 0);

        QFile saved(listFile);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The way back: addData() takes bytes in place of a request and ends with the same code
        // 13, but fromLocal tells the two sources apart.
        ProduktParser local;
        QCOMPARE(waitForResult(local, [&] { local.addData(saved.readAll()); }), 13);
        QVERIFY(local.fromLocal);
        QCOMPARE(local.produkte()->keys(), produkte.keys());
    }

    void armWithoutRequestReportsPreviousCode()
    {
        VersionParser parser;
        // A reader that has done nothing yet reports 0. Arming must still bring a result, or the
        // caller would wait for a signal that never comes.
        QCOMPARE(waitForResult(parser, [&] { parser.arm(); }), 0);
        ProduktParser produkte;
        QCOMPARE(waitForResult(produkte, [&] { produkte.addData(QByteArray()); }), 4);
        // Empty data gave 4 just before, and the empty batch repeats it: the last code stays with
        // the reader.
        QCOMPARE(waitForResult(produkte, [&] { produkte.arm(); }), 4);
    }

    void readsStarterList_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("programVersion");
        QTest::addColumn<bool>("programUpdate");
        // The program under test is 2.6.1.10047, the version sendsTheFiveHeaders() finds in the
        // request, so 10048 counts as newer and 10047 does not.
        QTest::newRow("win, newer") << false << "2.6.1.10048" << true;
        QTest::newRow("win, same") << false << "2.6.1.10047" << false;
        QTest::newRow("portable ignores win") << true << "2.6.1.10048" << false;
    }
    void readsStarterList()
    {
        QFETCH(bool, portable);
        QFETCH(QString, programVersion);
        QFETCH(bool, programUpdate);
        writeRootFile("liste_500005.xml",
            QStringLiteral(
                "<tpx><extras>"
                "<program id=\"win\"><version>%1</version><link>http://h/p/setup.exe</link>"
                "<size>12</size></program>"
                "<theme id=\"500005\"><link>http://h/t/theme.7z</link><size>x</size>"
                "<hash>abc</hash><target>Theme</target></theme>"
                "<material id=\"500005\"><link>http://h/registered.7z</link></material>"
                "</extras>"
                "<karte><gratis>1</gratis><ZRKART_ID>500005_001_01_01</ZRKART_ID>"
                "<ZRKART_SIZE>77</ZRKART_SIZE><ZRKART_DL>http://h/m/1.zip</ZRKART_DL></karte>"
                "<bild><gratis>0</gratis><ZRKART_ID>500005_002_01_01</ZRKART_ID></bild>"
                "<bild><gratis>1</gratis><ZRKART_ID>solo</ZRKART_ID><ZRKART_DL>http://h/s.zip</"
                "ZRKART_DL></bild>"
                "<bild><gratis>1</gratis><ZRKART_ID>..\\x</ZRKART_ID><ZRKART_DL>http://h/x.zip</"
                "ZRKART_DL></bild>"
                "</tpx>")
                .arg(programVersion)
                .toUtf8());
        QTemporaryDir data;
        UpdateLists lists;
        // The link of the material entry, known beforehand: that entry must not be offered a
        // second time.
        QStringList links {"http://h/registered.7z"};
        InstallationInfo installation;
        installation.portable = portable;
        StarterParser parser;
        // The reader fills these two through the pointers, so they are declared before it and
        // outlive it.
        parser.setTargets(&lists, &links);
        parser.setInstallation(installation);
        parser.produktId = "500005";
        parser.setListFile(data.filePath("starter.xml"));
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::List, "500005", ""));
            parser.arm();
        });
        QCOMPARE(code, 7526);
        QCOMPARE(parser.programUpdate, programUpdate);
        if (programUpdate) {
            // the program ends the reading: nothing else, no list file
            QCOMPARE(lists.updates.keys(), QStringList {"program#win"});
            QCOMPARE(lists.updates.value("program#win")->fileName, QStringLiteral("setup.exe"));
            QVERIFY(!QFile::exists(data.filePath("starter.xml")));
            return;
        }
        // What is left out: the material by its registered link, the bild that is not gratis, and
        // the one whose id contains a path. The win program is missing because it is either not
        // newer or not meant for a portable installation.
        QCOMPARE(lists.updates.keys(), (QStringList {"500005_001_01_01", "solo", "theme#500005"}));
        const UpdateItemPtr theme = lists.updates.value("theme#500005");
        // The list gives "x" as the size; text that is no number counts as 0 and does not drop the
        // entry.
        QCOMPARE(theme->size, 0);
        QCOMPARE(theme->target, QStringLiteral("Theme"));
        QCOMPARE(theme->produktId, QStringLiteral("500005"));
        QVERIFY(theme->isUpdate);
        // An id without underscores is its own produktId.
        QCOMPARE(lists.updates.value("solo")->produktId, QStringLiteral("solo"));
        QCOMPARE(lists.updates.value("500005_001_01_01")->size, 77);
        // The registered link plus the three accepted ones: theme.7z, 1.zip and s.zip.
        QCOMPARE(links.size(), 4);
        QProcess xmllint;
        xmllint.start("xmllint", {"--noout", data.filePath("starter.xml")});
        QVERIFY(xmllint.waitForFinished(10000));
        QCOMPARE(xmllint.exitCode(), 0);
    }

    void readsUpdateList()
    {
        UpdateLists lists;
        lists.localVersions
            = {{"database", "0.0.3.0"}, {"theme#100001", "1.0"}, {"program", "2.6.1.10047"}};
        lists.updates.insert("theme#100001", std::make_shared<UpdateItem>()); // left from before
        UpdateParser parser;
        parser.setTargets(&lists);
        // First the installed maps with their versions, then the ids of maps that are missing. An
        // id found in neither, such as 123456_004_01_01, counts as new.
        parser.setCatalogueState(
            {{"123456_001_01_01", "1.0"}, {"123456_002_01_01", "1.1"}}, {"123456_003_01_01"});
        const QByteArray list
            = "<tpx><extras update=\"4\">"
              "<theme id=\"100001\"><version>1.0</version></theme>"
              "<karte id=\"7\"><version>1</version><link>http://h/k7.zip</link></karte>"
              "<karte id=\"8\"><version>1</version><link>http://h/..</link></karte>"
              "</extras>"
              "<karte><ZRKART_ID>123456_001_01_01</ZRKART_ID><ZRKART_VERSION>1.1</ZRKART_VERSION></"
              "karte>"
              "<karte><ZRKART_ID>123456_002_01_01</ZRKART_ID><ZRKART_VERSION>1.1</ZRKART_VERSION></"
              "karte>"
              "<karte><ZRKART_ID>123456_003_01_01</ZRKART_ID></karte>"
              "<karte><ZRKART_ID>../../boese</ZRKART_ID></karte>"
              "<bild><ZRKART_ID>123456_004_01_01</ZRKART_ID><titel>Neu</titel><untertitel>Karte</"
              "untertitel>"
              "<hauptthema>Europa</hauptthema></bild>"
              "</tpx>";
        QCOMPARE(waitForResult(parser, [&] { parser.addData(list); }), 132);
        QVERIFY(parser.fromLocal);
        const UpdateItemPtr database = lists.updates.value("database");
        QVERIFY(database && database->isUpdate);
        QCOMPARE(database->version, QStringLiteral("0.0.4.0"));
        QCOMPARE(database->size, 1058816);
        // The key stays but its pointer is now null, replacing the item left from before. Whoever
        // walks through updates has to test the pointer and not just the key.
        QVERIFY(lists.updates.contains("theme#100001"));
        QVERIFY(!lists.updates.value("theme#100001")); // same version: nothing offered
        QVERIFY(lists.updates.value("karte#7")->isNew);
        QVERIFY(!lists.updates.contains("karte#8")); // its file name would be ".."
        // 001 goes from 1.0 to 1.1 and 003 is missing. 002 has 1.1 on both sides and the id with a
        // path is dropped, so neither appears.
        QCOMPARE(lists.mapUpdates.keys(), (QStringList {"123456_001_01_01", "123456_003_01_01"}));
        QVERIFY(lists.mapUpdates.value("123456_001_01_01")->isUpdate);
        const UpdateItemPtr missing = lists.mapUpdates.value("123456_003_01_01");
        QVERIFY(!missing->isNew && !missing->isUpdate);
        QCOMPARE(lists.newMaps.keys(), QStringList {"123456_004_01_01"});
        QCOMPARE(lists.newMaps.value("123456_004_01_01")->title, QStringLiteral("Neu - Karte"));
        QCOMPARE(lists.topicMaps.value("Europa"), QStringList {"123456_004_01_01"});
    }

    void stopsIdleWorkerAtOnce()
    {
        VersionParser parser;
        QElapsedTimer timer;
        timer.start();
        parser.stopThread();
        // A second stop must do nothing and return. The destructor then meets a worker that has
        // already ended.
        parser.stopThread();
        // Well below the reply time-out: an idle worker has to be woken, not waited for.
        QVERIFY(timer.elapsed() < 2000);
    }

    void certificateErrorsEndTheBatch()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS support in this Qt build");
        // A self-signed certificate: the worker does not ignore the errors and must still report.
        QTemporaryDir tls;
        QProcess openssl;
        openssl.start("openssl",
            {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                "/CN=127.0.0.1", "-keyout", tls.filePath("key.pem"), "-out",
                tls.filePath("cert.pem")});
        // Creating the RSA key can take a while on a slow machine, hence the 30 s.
        QVERIFY(openssl.waitForFinished(30000));
        QCOMPARE(openssl.exitCode(), 0);
        // A second instance beside m_server, which goes on speaking plain HTTP for the other
        // tests.
        nettest::ContentServer server;
        QVERIFY(server.start(
            {"--tls-cert", tls.filePath("cert.pem"), "--tls-key", tls.filePath("key.pem")}));
        const QString url
            = QStringLiteral("https://127.0.0.1:%1/vxk/xml/desktop/").arg(server.port());

        VersionParser parser;
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "1", url));
            parser.arm();
        });
        // Stopped before the comparisons, because a failing QCOMPARE leaves the function at once.
        server.stop();
        QCOMPARE(code, 9);
        QCOMPARE(parser.errorCode, int(QNetworkReply::SslHandshakeFailedError));
        QVERIFY(!parser.errorText.isEmpty());
    }

    void proxyLoginLiftsTheTimeout()
    {
        // The proxy asks for a login, which the worker thread waits for while the user answers
        // the dialog in the GUI thread; the proxy then answers after 1200 ms: longer than the
        // 400 ms time-out, which the login must have lifted.
        nettest::ContentServer proxy;
        QVERIFY(proxy.start({"--proxy-auth", "lehrer:tafel", "--proxy-delay", "1200"}));
        // The settings belong to the manager and are changed in place; they take effect only with
        // applyProxySettings().
        ProxySettings *settings = m_networkManager->proxyAuthentication()->settings();
        settings->mode = ProxySettings::ManualProxy;
        settings->hostName = "127.0.0.1";
        settings->port = proxy.port();
        applyProxySettings(settings);
        int asked = 0;
        // Stands in for the user: it fills in the login and confirms. It counts its calls, since a
        // refused login would bring the dialog up again.
        nettest::ModalAnswerer answerer([&asked](QWidget *dialog) {
            ++asked;
            dialog->findChild<QLineEdit *>("u1")->setText("lehrer");
            dialog->findChild<QLineEdit *>("u2")->setText("tafel");
            dialog->findChild<QAbstractButton *>("btnOkay")->click();
            return true;
        });
        int code = -1;
        {
            // In a block of its own, so that the reader and its worker are gone before the proxy
            // is switched off and stopped.
            VersionParser parser;
            parser.setReplyTimeout(400);
            code = waitForResult(parser, [&] {
                // Names ending in .invalid never resolve, so a good result can only have come
                // through the proxy.
                parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "1",
                    "http://content.kartovia.invalid/vxk/xml/desktop/"));
                parser.arm();
            });
        }
        // Undone before the comparisons and by hand: cleanup() does not touch the proxy, and the
        // tests that follow would otherwise be sent to a stopped one.
        settings->mode = ProxySettings::NoProxy;
        applyProxySettings(settings);
        proxy.stop();
        QCOMPARE(asked, 1);
        QCOMPARE(code, 10);
    }

    // Checks the test server itself rather than a reader, so that tests relying on its ranges and
    // hashes stand on firm ground.
    void serverAnswersRanges()
    {
        QByteArray content;
        // The pattern repeats every 251 bytes, which does not line up with the usual block sizes,
        // so a range that starts in the wrong place shows. Byte 600, for example, has the value
        // 98.
        for (int i = 0; i < 1000; ++i)
            content += char(i % 251);
        writeRootFile("karte.zip", content);
        QNetworkReply *reply = nullptr;
        const QByteArray tail = get("/karte.zip", "bytes=600-", &reply);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        QCOMPARE(reply->rawHeader("Content-Range"), QByteArray("bytes 600-999/1000"));
        QCOMPARE(tail, content.mid(600));
        // The hash covers the whole file even when just the last 400 bytes are sent, and it is in
        // lower-case digits, the form the readers accept.
        QCOMPARE(reply->rawHeader("Content-Hash"),
            QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
        reply->deleteLater();
        // A path that leads out of the root folder must be answered like a missing file. The first
        // reply has already been handed to deleteLater(), so the pointer can be used again.
        const QByteArray outside = get("/../etc/passwd", QByteArray(), &reply);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        reply->deleteLater();
    }
};

// The proxy login opens a dialog, so the test needs the full widget application this macro creates
// when Qt Widgets is in use.
QTEST_MAIN(tst_ContentClient)
#include "tst_contentclient.moc"
