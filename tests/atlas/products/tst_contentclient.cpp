// The list workers against our local content server (tools/contentserver) on 127.0.0.1.
#include "products/KartenParser.h"
#include "products/ProduktParser.h"
#include "products/StarterParser.h"
#include "products/UpdateParser.h"
#include "products/VersionParser.h"
#include "products/ZRNetworkManager.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Waits in the GUI thread for the worker's queued result; -1 when none came.
int waitForResult(Parser2 &parser, const std::function<void()> &start, int timeoutMs = 20000)
{
    QEventLoop loop;
    int code = -1;
    QObject::connect(&parser, &Parser2::finishedAllRequests, &loop, [&](int c) {
        code = c;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    start();
    loop.exec();
    return code;
}
} // namespace

class tst_ContentClient : public QObject
{
    Q_OBJECT
private:
    QProcess m_server;
    QTemporaryDir m_root;
    QString m_base;
    QNetworkAccessManager m_control;
    ZRNetworkManager m_networkManager;

    QByteArray get(const QString &path, const QByteArray &range = QByteArray(),
                   QNetworkReply **keep = nullptr)
    {
        QNetworkRequest request(QUrl(m_base + path));
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        QNetworkReply *reply = m_control.get(request);
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(10000);
        const QByteArray body = reply->readAll();
        if (keep)
            *keep = reply;
        else
            reply->deleteLater();
        return body;
    }
    void control(const QString &query) { QCOMPARE(get("/_control?" + query), QByteArray("ok")); }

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
        m_server.start("python3", {QStringLiteral(SOURCE_DIR "/tools/contentserver/contentserver.py"),
                                   "--root", m_root.path()});
        QVERIFY(m_server.waitForStarted(10000));
        QElapsedTimer timer;
        timer.start();
        while (!m_server.canReadLine() && timer.elapsed() < 30000)
            m_server.waitForReadyRead(1000);
        const QByteArray line = m_server.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        m_base = QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5));
        ZRNetworkManager::setContentServer(m_base);
    }
    void cleanupTestCase()
    {
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
    void init() { control("hash=correct&status=0&stall=0"); }

    void sendsTheFiveHeaders()
    {
        VersionParser parser;
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "100001", ""));
            parser.arm();
        });
        QCOMPARE(code, 10);
        QCOMPARE(parser.version, QStringLiteral("0.0.5.0"));
        QCOMPARE(parser.updateVersion, QStringLiteral("0.0.3.0"));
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
        const QList<std::tuple<const char *, int, int>> readers{
            {"version", 10, 7}, {"produkte", 13, 3}, {"update", 132, 131}, {"starter", 7526, 7527}};
        for (const auto &r : readers) {
            const QString name = QLatin1String(std::get<0>(r));
            QTest::addRow("%s correct", std::get<0>(r)) << name << "correct" << std::get<1>(r);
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
            parser = reader == "update" ? std::unique_ptr<Parser2>(new UpdateParser)
                                        : std::unique_ptr<Parser2>(new StarterParser);
            request = ZRNetworkManager::buildRequest(ZRNetworkManager::List, "100001", "");
        }
        const int result = waitForResult(*parser, [&] {
            parser->addRequest(request);
            parser->arm();
        });
        QCOMPARE(result, code);
        QCOMPARE(parser->errorCode, 0);
    }

    void stalledReplyTimesOut()
    {
        control("stall=1");
        VersionParser parser;
        parser.setReplyTimeout(300);
        QTest::ignoreMessage(QtDebugMsg, "'reply timeout' request timeout trigger");
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::Version, "1", ""));
            parser.arm();
        });
        QCOMPARE(code, 9);
        QCOMPARE(parser.errorCode, int(QNetworkReply::OperationCanceledError));
        QVERIFY(parser.version.isEmpty());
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
        QCOMPARE(code, 11);
        QCOMPARE(parser.errorCode, errorCode);
        QVERIFY(!parser.errorText.isEmpty());
        QVERIFY(parser.produkte()->isEmpty());
    }

    void refusedConnectionIsANetworkError()
    {
        StarterParser parser;
        const int code = waitForResult(parser, [&] {
            parser.addRequest(ZRNetworkManager::buildRequest(ZRNetworkManager::List, "1",
                                                             "http://127.0.0.1:1/vxk/xml/desktop/"));
            parser.arm();
        });
        QCOMPARE(code, 7521);
        QCOMPARE(parser.errorCode, int(QNetworkReply::ConnectionRefusedError));
    }

    void savesAndRereadsEditionList()
    {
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
        const QMap<QString, ProduktInfo> produkte = *parser.produkte();
        QCOMPARE(produkte.keys(), (QStringList{"100001", "200002"}));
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
        ProduktParser local;
        QCOMPARE(waitForResult(local, [&] { local.addData(saved.readAll()); }), 13);
        QVERIFY(local.fromLocal);
        QCOMPARE(local.produkte()->keys(), produkte.keys());
    }

    void armWithoutRequestReportsPreviousCode()
    {
        VersionParser parser;
        QCOMPARE(waitForResult(parser, [&] { parser.arm(); }), 0);
        ProduktParser produkte;
        QCOMPARE(waitForResult(produkte, [&] { produkte.addData(QByteArray()); }), 4);
        QCOMPARE(waitForResult(produkte, [&] { produkte.arm(); }), 4);
    }

    void serverAnswersRanges()
    {
        QByteArray content;
        for (int i = 0; i < 1000; ++i)
            content += char(i % 251);
        writeRootFile("karte.zip", content);
        QNetworkReply *reply = nullptr;
        const QByteArray tail = get("/karte.zip", "bytes=600-", &reply);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 206);
        QCOMPARE(reply->rawHeader("Content-Range"), QByteArray("bytes 600-999/1000"));
        QCOMPARE(tail, content.mid(600));
        QCOMPARE(reply->rawHeader("Content-Hash"),
                 QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
        reply->deleteLater();
        const QByteArray outside = get("/../etc/passwd", QByteArray(), &reply);
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        reply->deleteLater();
    }
};

QTEST_MAIN(tst_ContentClient)
#include "tst_contentclient.moc"
