// Scenes in the running globe against our stand-in server: the main menu's scenes tab asks
// for the publisher's list, a click on a listed scene loads it and the globe asks for the
// atlas map the scene names; the view is saved as "Probe" (posted with its upload header for
// an online account) and brought back from the own list; the view is checked at the end.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include <QDir>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

const QString kProgramDir = QStringLiteral(BUILD_DIR "/Sphaerix");

using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

void click(int x, int y)
{
    xdo({"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

} // namespace

class TestGlobeScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void publisherSceneOpens();

private:
    int count(const QString &part) const;
    // Bodies of the scene uploads the stand-in received.
    QList<QByteArray> postedScenes() const;

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
};

void TestGlobeScenes::initTestCase()
{
    if (!QFile::exists(kProgramDir + "/sphaerix") || !QFile::exists(kProgramDir + "/daten"))
        QFAIL("build the program and its data first (cmake --build build --target globedata)");
    if (xdo({"version"}).isEmpty())
        QFAIL("xdotool is missing: run tools/install-deps.sh");
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
}

int TestGlobeScenes::count(const QString &part) const
{
    int n = 0;
    for (const QJsonValue &r : const_cast<GlobeServerProcess &>(mServer).Requests())
        if (r.toObject()["target"].toString().contains(part))
            ++n;
    return n;
}

QList<QByteArray> TestGlobeScenes::postedScenes() const
{
    QList<QByteArray> out;
    for (const QJsonValue &r : const_cast<GlobeServerProcess &>(mServer).Requests()) {
        const QJsonObject o = r.toObject();
        if (o["method"].toString() == "POST" && o["target"].toString().contains("ifuserscenes"))
            out << QByteArray::fromHex(o["body"].toString().toLatin1());
    }
    return out;
}

void TestGlobeScenes::publisherSceneOpens()
{
    const QString user = globerun::userDir(mHome.path());
    // Start over the Atlantic at 40 W 25 N, far from every sample scene.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, -40, 25));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", mHome.path());
    env.insert("XDG_CONFIG_HOME", mHome.path() + "/.config");
    env.insert("XDG_RUNTIME_DIR", mHome.path() + "/run");
    QDir().mkpath(mHome.path() + "/run");
    QFile::setPermissions(
        mHome.path() + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The single-instance socket lies in the temp folder: our own, so that a globe of another
    // run does not take this start for its second one.
    QVERIFY(QDir().mkpath(mHome.path() + "/tmp"));
    env.insert("TMPDIR", mHome.path() + "/tmp");
    env.insert("QT_FONT_DPI", "96");
    QProcess globe;
    globe.setProcessEnvironment(env);
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, globe.readAllStandardError().right(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(count("/zedore") > 0, 30000);
    QTest::qWait(3000);
    const QRect w = windowRect(window);

    // The main menu from the panel's menu button; its tabs are found by trying along the tab
    // bar (without a window manager the labels' widths follow the fonts). The first visit of
    // the scenes tab asks for the publisher's list.
    click(w.left() + 168, w.bottom() - 30);
    const qulonglong menu = waitForWindow("Dialog", 10000);
    QVERIFY(menu);
    const QRect m = windowRect(menu);
    const QString list = "command=LIST&owner=veltmar_v3_normal";
    for (int y = 24; y <= 64 && count(list) == 0; y += 8)
        for (int x = 20; x <= m.width() - 20 && count(list) == 0; x += 24) {
            click(m.left() + x, m.top() + y);
            QTest::qWait(250);
        }
    QTRY_COMPARE_WITH_TIMEOUT(count(list), 1, 10000);
    QTest::qWait(1000);

    // A click on the first listed scene ("Deutschland") loads it; the scene names the sample
    // atlas's Germany map, which the globe then asks for.
    const QString load = "command=LOAD&owner=veltmar_v3_normal";
    for (int y = 90; y <= m.height() - 20 && count(load) == 0; y += 8) {
        click(m.left() + 60, m.top() + y);
        QTest::qWait(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(count(load) > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(count("Seite=20") > 0, 20000);

    // Saving "Probe": the name edit and the save button share one row above the table
    // (found by trying); an online account posts the scene with its upload header.
    for (int y = 50; y <= 140 && postedScenes().isEmpty(); y += 6) {
        click(m.left() + 120, m.top() + y);
        xdo({"key", "ctrl+a"});
        xdo({"type", "Probe"});
        click(m.left() + 300, m.top() + y);
        // A loaded machine may take seconds to post; a second click would post twice.
        for (int i = 0; i < 30 && postedScenes().isEmpty(); ++i)
            QTest::qWait(100);
    }
    QTRY_COMPARE_WITH_TIMEOUT(postedScenes().size(), 1, 10000);
    const QByteArray posted = postedScenes().first();
    QVERIFY2(
        posted.startsWith("HEADER\tSTART\r\nCOMMAND\tSAVE\r\nOWNER\tlehrer\r\nNAME\tProbe\r\n"),
        posted.left(200).constData());
    QVERIFY(posted.contains("<layer>"));
    QVERIFY(posted.contains("<docpage>1310976</docpage>") || posted.contains("<texture>"));
    // The answer is the own list, shown at once; its first row brings "Probe" back.
    const QString own = "command=LOAD&owner=lehrer&name=Probe";
    QTest::qWait(1000);
    for (int y = 90; y <= m.height() - 20 && count(own) == 0; y += 8) {
        click(m.left() + 60, m.top() + y);
        QTest::qWait(300);
    }
    QTRY_VERIFY_WITH_TIMEOUT(count(own) > 0, 10000);

    // Closing twice ends the program and writes the view: the scene's centre, 51.1 N 10.4 E.
    QCOMPARE(
        QProcess::execute("python3", {TESTS_DIR "/globe/app/xclose.py", QString::number(window)}),
        0);
    QTest::qWait(1000);
    QCOMPARE(
        QProcess::execute("python3", {TESTS_DIR "/globe/app/xclose.py", QString::number(window)}),
        0);
    QVERIFY(globe.waitForFinished(15000));
    QFile settings(user + "/settings/settings3.txt");
    QVERIFY(settings.open(QIODevice::ReadOnly));
    double latAngle = 0, lonAngle = 0;
    for (const QByteArray &line : settings.readAll().split('\n')) {
        const QList<QByteArray> f = line.trimmed().split('\t');
        if (f.size() == 3 && f[0] == "Longitude")
            latAngle = f[2].toDouble();
        if (f.size() == 3 && f[0] == "Latitude")
            lonAngle = f[2].toDouble();
    }
    QVERIFY2(std::fabs(-latAngle - 51.1) < 0.5, qPrintable(QString::number(latAngle)));
    QVERIFY2(std::fabs(-(lonAngle + 90) - 10.4) < 0.5, qPrintable(QString::number(lonAngle)));
}

QTEST_MAIN(TestGlobeScenes)
#include "tst_globescenes.moc"
