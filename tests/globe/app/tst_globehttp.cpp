// The local HTTP interface of the running program: started in primary-school mode against our
// stand-in server (by "-grundschule", or by the marker file "daten/grundschulmodus.txt" of its
// folder), it answers on 127.0.0.1:12550 once the server's version info has come, and a
// "/goto" switches the look and is answered with 204.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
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

const QString kProgramDir = testtools::buildPath("Sphaerix");

using globerun::writeFile;

// One request line to the interface; the whole answer, empty when nothing listens.
QByteArray ask(const QByteArray &line)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, 12550);
    if (!socket.waitForConnected(1000))
        return QByteArray();
    socket.write(line + "\r\n\r\n");
    QByteArray answer;
    // The program closes after its answer; a slow (busy or instrumented) program may take long.
    while (socket.waitForReadyRead(30000))
        answer += socket.readAll();
    return answer + socket.readAll();
}

// A program folder of links to the built one, whose data folder also holds the marker file of
// the primary-school edition; the program started from there takes it for its own folder.
bool primarySchoolFolder(const QString &folder)
{
    const QDir program(kProgramDir), data(kProgramDir + "/daten");
    if (!QDir().mkpath(folder + "/daten"))
        return false;
    for (const QString &name : program.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (name != "daten" && !QFile::link(program.filePath(name), folder + "/" + name))
            return false;
    for (const QString &name : data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (!QFile::link(data.filePath(name), folder + "/daten/" + name))
            return false;
    return writeFile(folder + "/daten/grundschulmodus.txt", "1\r\n");
}

} // namespace

class TestGlobeHttp : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void versionAndGotoOfTheRunningProgram_data();
    void versionAndGotoOfTheRunningProgram();
};

void TestGlobeHttp::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir, false);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
}

void TestGlobeHttp::versionAndGotoOfTheRunningProgram_data()
{
    QTest::addColumn<bool>("markerFile");
    QTest::newRow("-grundschule") << false;
    QTest::newRow("daten/grundschulmodus.txt") << true;
}

void TestGlobeHttp::versionAndGotoOfTheRunningProgram()
{
    QFETCH(bool, markerFile);
    GlobeServerProcess server;
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    QTemporaryDir home;
    const QString user = home.path() + "/Documents/Sphaerix 4";
    const QByteArray host = server.Host().toLatin1();
    QByteArray config = "ATLASCODE\tINT\t10\r\nLANGUAGE\tSTR\tGER\r\nLOCALMAPS\tINT\t0\r\n";
    for (const char *key : {"SERVER_DATA", "SERVER_MAPS", "SERVER_CATALOGUE", "SERVER_OVERLAY",
             "SERVER_ACCOUNT", "SERVER_HELP", "SERVER_AERIAL"})
        config += QByteArray(key) + "\tSTR\t" + host + "\r\n";
    QVERIFY(writeFile(user + "/settings/config3.txt", config));
    QVERIFY(writeFile(user + "/settings/settings3.txt",
        "Landscape\tINT\t0\r\nLatitude\tDBL\t-110\r\nLongitude\tDBL\t-5\r\n"));
    QVERIFY(writeFile(user + "/settings/start.txt", "test=1"));
    // A federal state chosen before: the primary-school start goes straight to the globe.
    QVERIFY(writeFile(user + "/settings/vars.txt", "ATLASNUMMER\t900100\r\n"));
    QVERIFY(ask("GET /cmd=version HTTP/1.1").isEmpty()); // nothing else on the port

    QProcess globe;
    // A folder of its own for the single-instance lock and the pipe: a globe running elsewhere
    // on the machine is no first instance of this one.
    globe.setProcessEnvironment(globerun::programEnvironment(home.path()));
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    if (markerFile) {
        QVERIFY(primarySchoolFolder(home.path() + "/Sphaerix"));
        globe.start(home.path() + "/Sphaerix/sphaerix", QStringList());
    } else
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
    auto shot = [] { return screentest::screen(); };
    auto differing = [&](const QImage &a, const QImage &b) {
        return screentest::changedPixels(a, b, centre, nullptr, 2);
    };
    // The start screen first; the globe follows once the start has run.
    const QImage start = shot();
    (void)QTest::qWaitFor([&] { return differing(start, shot()) >= 2000; }, 60000);
    QImage before = screentest::waitForStill(centre, 30000, 1000);
    QCOMPARE(
        ask("GET /goto?x=7.5&y=50.1&z=2000 HTTP/1.1"), QByteArray("HTTP/1.1 204 No Content\n\n"));
    // The switch to the satellite look ran in the program, which goes on answering; the camera
    // stays, only the look of the globe changes.
    int changed = 0;
    QImage after;
    (void)QTest::qWaitFor(
        [&] {
            after = shot();
            changed = differing(before, after);
            return changed >= 2000;
        },
        30000);
    const QString pictures = markerFile ? "tests/globe-goto-marker" : "tests/globe-goto";
    if (changed >= 2000) {
        QDir().mkpath(testtools::buildPath("tests"));
        after.save(testtools::buildPath(pictures + ".png"));
    }
    before.save(testtools::buildPath(pictures + "-before.png"));
    QVERIFY2(changed >= 2000, qPrintable(QString::number(changed)));
    QCOMPARE(globe.state(), QProcess::Running);
    QVERIFY(ask("GET /cmd=version HTTP/1.1").startsWith("HTTP/1.0 200 Ok\n"));
    QCOMPARE(errors->missingConnection(), QByteArray());
    globe.kill();
    globe.waitForFinished(5000);
}

QTEST_MAIN(TestGlobeHttp)
#include "tst_globehttp.moc"
