// The local HTTP interface of the running program: started in primary-school mode against our
// stand-in server, it answers on 127.0.0.1:12550 once the server's version info has come, and
// a "/goto" switches the look and is answered with 204.
#include "../server/GlobeServerProcess.h"
#include "XdoTools.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = QStringLiteral(BUILD_DIR "/Sphaerix");

bool writeText(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

// One request line to the interface; the whole answer, empty when nothing listens.
QByteArray ask(const QByteArray &line)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, 12550);
    if (!socket.waitForConnected(1000))
        return QByteArray();
    socket.write(line + "\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(3000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

} // namespace

class TestGlobeHttp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionAndGotoOfTheRunningProgram();
};

void TestGlobeHttp::initTestCase()
{
    if (!QFile::exists(kProgramDir + "/sphaerix") || !QFile::exists(kProgramDir + "/daten"))
        QFAIL("build the program and its data first (cmake --build build --target globedata)");
}

void TestGlobeHttp::versionAndGotoOfTheRunningProgram()
{
    GlobeServerProcess server;
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    QTemporaryDir home;
    const QString user = home.path() + "/Documents/Sphaerix 4";
    const QByteArray host = server.Host().toLatin1();
    QByteArray config = "ATLASCODE\tINT\t10\r\nLANGUAGE\tSTR\tGER\r\nLOCALMAPS\tINT\t0\r\n";
    for (const char *key : {"SERVER_DATA", "SERVER_MAPS", "SERVER_CATALOGUE", "SERVER_OVERLAY",
             "SERVER_ACCOUNT", "SERVER_HELP", "SERVER_AERIAL"})
        config += QByteArray(key) + "\tSTR\t" + host + "\r\n";
    QVERIFY(writeText(user + "/settings/config3.txt", config));
    QVERIFY(writeText(user + "/settings/settings3.txt",
        "Landscape\tINT\t0\r\nLatitude\tDBL\t-110\r\nLongitude\tDBL\t-5\r\n"));
    QVERIFY(writeText(user + "/settings/start.txt", "test=1"));
    // A federal state chosen before: the primary-school start goes straight to the globe.
    QVERIFY(writeText(user + "/settings/vars.txt", "ATLASNUMMER\t900100\r\n"));
    QVERIFY(ask("GET /cmd=version HTTP/1.1").isEmpty()); // nothing else on the port

    QProcess globe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    env.insert("QT_FONT_DPI", "96");
    // A folder of its own for the single-instance lock and the pipe: a globe running elsewhere
    // on the machine is no first instance of this one.
    const QString runtime = home.path() + "/run";
    QVERIFY(QDir().mkpath(runtime) && QDir().mkpath(home.path() + "/tmp"));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("TMPDIR", home.path() + "/tmp");
    globe.setProcessEnvironment(env);
    globe.start(kProgramDir + "/sphaerix", {"-grundschule"});
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = xdotest::waitForWindow("Sphaerix 4", 60000);
    QVERIFY(window);
    QByteArray version;
    QTRY_VERIFY_WITH_TIMEOUT(!(version = ask("GET /cmd=version HTTP/1.1")).isEmpty(), 30000);
    QCOMPARE(version,
        QByteArray("HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n"
                   "Veltmar Zedore Browser Interface Version 2.0.2\n"));
    QCOMPARE(ask("POST /cmd=hello?x=1 HTTP/1.0"),
        QByteArray("HTTP/1.0 200 Ok\nContent-Type: text/html;\n\n"
                   "var zedore=new Object();zedore['STATUS']='OK'; zedore['ZEDOREAPP']='Sphaerix'; "
                   "zedore['VERSION']='4.0';\n"));
    // The globe at rest before the switch.
    const QRect w = xdotest::windowRect(window);
    const QRect centre(w.center() - QPoint(150, 150), QSize(300, 300));
    auto shot = [] { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); };
    auto differing = [&](const QImage &a, const QImage &b) {
        int n = 0;
        for (int y = centre.top(); y <= centre.bottom(); y += 2)
            for (int x = centre.left(); x <= centre.right(); x += 2) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                        + std::abs(qBlue(p) - qBlue(q))
                    > 60)
                    ++n;
            }
        return n;
    };
    // The start screen first; the globe follows once the start has run.
    const QImage start = shot();
    QImage before = start;
    for (int i = 0; i < 60 && differing(start, before) < 2000; ++i) {
        QTest::qWait(1000);
        before = shot();
    }
    for (int i = 0; i < 20; ++i) {
        QTest::qWait(1000);
        const QImage now = shot();
        const bool rest = now.copy(centre) == before.copy(centre);
        before = now;
        if (rest)
            break;
    }
    QCOMPARE(
        ask("GET /goto?x=7.5&y=50.1&z=2000 HTTP/1.1"), QByteArray("HTTP/1.1 204 No Content\n\n"));
    // The switch to the satellite look ran in the program, which goes on answering; the camera
    // stays, only the look of the globe changes.
    int changed = 0;
    for (int i = 0; i < 20 && changed < 2000; ++i) {
        QTest::qWait(1000);
        const QImage after = shot();
        changed = differing(before, after);
        if (changed >= 2000) {
            QDir().mkpath(BUILD_DIR "/tests");
            after.save(BUILD_DIR "/tests/globe-goto.png");
        }
    }
    before.save(BUILD_DIR "/tests/globe-goto-before.png");
    QVERIFY2(changed >= 2000, qPrintable(QString::number(changed)));
    QCOMPARE(globe.state(), QProcess::Running);
    QVERIFY(ask("GET /cmd=version HTTP/1.1").startsWith("HTTP/1.0 200 Ok\n"));
    globe.kill();
    globe.waitForFinished(5000);
}

QTEST_MAIN(TestGlobeHttp)
#include "tst_globehttp.moc"
