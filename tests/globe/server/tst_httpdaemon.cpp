// The local HTTP interface against a Python client over loopback: exact answer bytes, the
// "/goto" signals reaching the widget's slots, a line sent in two pieces, an endless line
// dropped, and no listener on any address but loopback.
#include "server/CQGL_Http_Daemon.h"

#include "../../DescriptorsUsedUp.h"
#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QNetworkInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

#include <memory>
#include <vector>

// Stands where the main widget is: records what reaches its slots, in order.
class HttpReceiver : public QObject
{
    Q_OBJECT
public:
    QStringList mCalls;
    CG3D_Position<double> mPosition;

public slots:
    void SlotLoadKarteExtern(const SAtlasKarte *) { mCalls << "load"; }
    void SlotSetZedoreTextur(ELandscape l) { mCalls << QString("texture %1").arg(int(l)); }
    void SlotGotoPositionDelayed(CG3D_Position<double> p)
    {
        mCalls << "goto";
        mPosition = p;
    }
};

class TestHttpDaemon : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void answers_data();
    void answers();
    void gotoReadsParameters_data();
    void gotoReadsParameters();
    void lineInTwoPieces();
    void endlessLineIsDropped();
    void listensOnLoopbackOnly();
    void idleConnectionIsClosed_data();
    void idleConnectionIsClosed();
    void floodPushesOutTheOldest();
    void acceptsAgainAfterFilesRanOut();

private:
    // Runs the Python client while this event loop serves it; the answer and stderr.
    QByteArray request(const QStringList &pieces, double pause = 0.0, QByteArray *err = nullptr);

    HttpReceiver *mReceiver = nullptr;
    CQGL_Http_Daemon *mDaemon = nullptr;
};

void TestHttpDaemon::init()
{
    mReceiver = new HttpReceiver;
    mDaemon = new CQGL_Http_Daemon(0, mReceiver);
    QVERIFY(mDaemon->BoundPort() != 0);
}

void TestHttpDaemon::cleanup()
{
    delete mReceiver;
    mReceiver = nullptr;
}

QByteArray TestHttpDaemon::request(const QStringList &pieces, double pause, QByteArray *err)
{
    QProcess client;
    client.start(testtools::python(),
        QStringList {testtools::testsPath("globe/server/http_client.py"), "127.0.0.1",
            QString::number(mDaemon->BoundPort()), QString::number(pause)}
            + pieces);
    if (!client.waitForStarted())
        return "NOT STARTED";
    QElapsedTimer t;
    t.start();
    while (client.state() != QProcess::NotRunning && t.elapsed() < 20000)
        QTest::qWait(20);
    if (err)
        *err = client.readAllStandardError();
    return client.readAllStandardOutput();
}

void TestHttpDaemon::answers_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("answer");
    const QByteArray head = "HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n";
    const QByteArray version = head + "Veltmar Zedore Browser Interface Version 2.0.2\n";
    const QByteArray hello = head
        + "var zedore=new Object();zedore['STATUS']='OK'; zedore['ZEDOREAPP']='Sphaerix'; "
          "zedore['VERSION']='4.0';\n";
    const QByteArray none = "HTTP/1.1 204 No Content\n\n";
    QTest::newRow("version") << "GET /cmd=version HTTP/1.1\\r\\n\\r\\n" << version;
    QTest::newRow("hello, method and query ignored") << "POST /cmd=hello?x=1 HTTP/1.0\\r\\n\\r\\n"
                                                     << hello;
    QTest::newRow("case matters") << "GET /CMD=VERSION HTTP/1.1\\r\\n" << none;
    QTest::newRow("no map loading here") << "GET /load?1_2_3_4_5 HTTP/1.1\\r\\n" << none;
    QTest::newRow("no target") << "GET\\n" << none;
    QTest::newRow("NUL before the target") << "GET\\x00 /cmd=version\\n" << none;
    QTest::newRow("runs of blanks") << "GET  \\r /cmd=version HTTP/1.1\\n" << version;
}

void TestHttpDaemon::answers()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, answer);
    QCOMPARE(request({line}), answer);
    QVERIFY(mReceiver->mCalls.isEmpty());
}

void TestHttpDaemon::gotoReadsParameters_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    const QStringList both {"texture 1", "goto"};
    QTest::newRow("position") << "/goto?x=7.5&y=50.1&z=2000" << both << 7.5 << 50.1 << 2000.0;
    QTest::newRow("no number, no equals") << "/goto?x=abc&y" << both << 0.0 << 0.0 << 0.0;
    QTest::newRow("last of two, number prefix")
        << "/goto?x=1&x=2.5km&Y=9&z=-3" << both << 2.5 << 0.0 << -3.0;
    QTest::newRow("no query") << "/goto" << QStringList() << 0.0 << 0.0 << 0.0;
}

void TestHttpDaemon::gotoReadsParameters()
{
    QFETCH(QString, target);
    QFETCH(QStringList, calls);
    QCOMPARE(request({"GET " + target + " HTTP/1.1\\r\\n\\r\\n"}),
        QByteArray("HTTP/1.1 204 No Content\n\n"));
    QCOMPARE(mReceiver->mCalls, calls);
    if (calls.isEmpty())
        return;
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QCOMPARE(mReceiver->mPosition.x, x);
    QCOMPARE(mReceiver->mPosition.y, y);
    QCOMPARE(mReceiver->mPosition.z, z);
}

void TestHttpDaemon::lineInTwoPieces()
{
    QCOMPARE(request({"GET /cmd=ver", "sion HTTP/1.1\\n"}, 0.4),
        QByteArray("HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n"
                   "Veltmar Zedore Browser Interface Version 2.0.2\n"));
}

void TestHttpDaemon::endlessLineIsDropped()
{
    QByteArray err;
    const QString chunk = QString("GET /") + QString(4000, 'a');
    const QByteArray answer = request({chunk, QString(4000, 'b'), QString(4000, 'c')}, 0.1, &err);
    QVERIFY2(answer.isEmpty(), answer.left(80).constData());
    // The daemon still serves the next client.
    QVERIFY(request({"GET /cmd=hello\\n"}).startsWith("HTTP/1.0 200 Ok\n"));
}

void TestHttpDaemon::listensOnLoopbackOnly()
{
    QCOMPARE(mDaemon->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    int tried = 0;
    for (const QHostAddress &address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket socket;
        socket.connectToHost(address, mDaemon->BoundPort());
        QVERIFY2(!socket.waitForConnected(2000), qPrintable(address.toString()));
        ++tried;
    }
    if (!tried)
        QSKIP("this machine has no address but loopback");
}

// A client that connects and then sends nothing, or half a line, loses its connection after
// the idle time; the daemon answers the next client as before.
void TestHttpDaemon::idleConnectionIsClosed_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("half a request line") << QByteArray("GET /cmd=hel");
}

void TestHttpDaemon::idleConnectionIsClosed()
{
    QFETCH(QByteArray, sent);
    QCOMPARE(mDaemon->IdleTimeout(), 10000);
    mDaemon->SetIdleTimeout(400);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, mDaemon->BoundPort());
    QVERIFY(socket.waitForConnected(5000));
    if (!sent.isEmpty()) {
        socket.write(sent);
        QVERIFY(socket.waitForBytesWritten(5000));
    }
    QElapsedTimer held;
    held.start();
    QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 10000);
    QVERIFY2(held.elapsed() >= 300, qPrintable(QString::number(held.elapsed())));
    QCOMPARE(socket.readAll(), QByteArray());
    QVERIFY(request({"GET /cmd=hello\\n"}).startsWith("HTTP/1.0 200 Ok\n"));
}

// Idle connections past the cap push out those that have waited longest, long before their
// idle time, so a flood cannot use up the program's files; a request still gets its answer.
void TestHttpDaemon::floodPushesOutTheOldest()
{
    mDaemon->SetIdleTimeout(120000);
    const int extra = 8;
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < CQGL_Http_Daemon::kMaxClients + extra; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, mDaemon->BoundPort());
        QVERIFY(idle.back()->waitForConnected(5000));
    }
    for (int i = 0; i < extra; ++i)
        QTRY_COMPARE_WITH_TIMEOUT(
            idle[size_t(i)]->state(), QAbstractSocket::UnconnectedState, 10000);
    for (size_t i = extra; i < idle.size(); ++i)
        QCOMPARE(idle[i]->state(), QAbstractSocket::ConnectedState);
    QVERIFY(request({"GET /cmd=hello\\n"}).startsWith("HTTP/1.0 200 Ok\n"));
}

// A client that connects while every file of the program is in use makes the accept fail,
// which stops Qt's server from taking connections; a moment after files are free again the
// waiting client is answered.
void TestHttpDaemon::acceptsAgainAfterFilesRanOut()
{
    QProcess client; // sends its request when told to, and prints the answer
    client.start(testtools::python(),
        {"-c",
            "import socket, sys\n"
            "sys.stdin.readline()\n"
            "s = socket.create_connection(('127.0.0.1', int(sys.argv[1])), timeout=30)\n"
            "s.sendall(b'GET /cmd=version HTTP/1.1\\r\\n')\n"
            "answer = b''\n"
            "while True:\n"
            "    chunk = s.recv(4096)\n"
            "    if not chunk:\n"
            "        break\n"
            "    answer += chunk\n"
            "sys.stdout.buffer.write(answer)\n",
            QString::number(mDaemon->BoundPort())});
    QVERIFY(client.waitForStarted());
    qRegisterMetaType<QAbstractSocket::SocketError>();
    QSignalSpy failed(mDaemon, &QTcpServer::acceptError);
    // First calls through QIODevice and through the spy's QObject while descriptors are free:
    // the sanitizer build checks a call's object type through a pipe the first time it meets
    // the type, and reports every object as of the wrong type once no descriptor is left.
    QVERIFY(client.isWritable());
    QVERIFY(!failed.signalsBlocked());
    {
        testtools::DescriptorsUsedUp full;
        QVERIFY(full.active());
        client.write("go\n");
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    }
    QCOMPARE(failed.first().first().value<QAbstractSocket::SocketError>(),
        QAbstractSocket::SocketResourceError);
    QTRY_VERIFY_WITH_TIMEOUT(client.state() == QProcess::NotRunning, 40000);
    QCOMPARE(client.readAllStandardOutput(),
        QByteArray("HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n"
                   "Veltmar Zedore Browser Interface Version 2.0.2\n"));
}

QTEST_GUILESS_MAIN(TestHttpDaemon)
#include "tst_httpdaemon.moc"
