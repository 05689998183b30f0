// Scenes in the running globe against our stand-in server: the main menu's scenes tab asks
// for the publisher's list, a click on a listed scene loads it and the globe asks for the
// atlas map the scene names; the view is saved as "Probe" by the account "Schüler-Gruppe Süd"
// (posted with its upload header, the owner in Latin-1 bytes) and brought back from the own
// list, asked for with the account's UTF-8 name; the view is checked at the end.
// With a school login the own scenes stay in the local store: the stand-in sees none of them.
// A scene saved in the main widget (built in this process) names the map shown then, also
// one loaded by a hand-off file, and brings that map back when reopened; an answer that is no
// scene keeps that map; saving again under a name with an umlaut asks first. A local scene
// list that cannot be read is told and kept aside by the next save.
#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"
#include "XdoTools.h"

#include "../../TestFolders.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

using xdotest::click;
using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

// Visible login windows (titled "Dialog", 400 x 285).
int loginWindows()
{
    int n = 0;
    for (qulonglong id : xdotest::findWindows("Dialog"))
        n += windowRect(id).size() == QSize(400, 285) ? 1 : 0;
    return n;
}

// Waits until the clicked window has taken in a click (at once where nothing was hit); the
// globe behind it may go on moving.
void settle(const QRect &area)
{
    screentest::waitForStill(area, 2000, 200);
}

} // namespace

class TestGlobeScenes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void publisherSceneOpens();
    void schoolScenesStayLocal();
    void sceneBringsBackTheHandedOffMap();

private:
    // Run by the globe of sceneBringsBackTheHandedOffMap: a second one in the process would
    // not start.
    void unreadableLocalListIsToldAndKept(CQGL_VeltmarZedore *zedore);
    int count(const QString &part) { return globerun::requestTargets(mServer, part).size(); }
    // Bodies of the requests the stand-in received whose target contains part.
    QList<QByteArray> bodies(const QString &method, const QString &part)
    {
        return bodies(mServer, method, part);
    }
    static QList<QByteArray> bodies(
        GlobeServerProcess &server, const QString &method, const QString &part);
    // The scene requests the stand-in received, one per line, for a failure's message.
    QString requestLog();
    // Opens the main menu from the panel and its scenes tab (which asks for the publisher's
    // list); the menu's rectangle, empty on failure.
    QRect openScenesTab(const QRect &w);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
};

void TestGlobeScenes::initTestCase()
{
    const QString missing = globerun::missingForLaunch(kProgramDir);
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(mServer.Start({}), qPrintable(mServer.Error()));
}

QList<QByteArray> TestGlobeScenes::bodies(
    GlobeServerProcess &server, const QString &method, const QString &part)
{
    QList<QByteArray> out;
    for (const QJsonValue &r : server.Requests()) {
        const QJsonObject o = r.toObject();
        if (o["method"].toString() == method && o["target"].toString().contains(part))
            out << QByteArray::fromHex(o["body"].toString().toLatin1());
    }
    return out;
}

QString TestGlobeScenes::requestLog()
{
    QStringList lines;
    for (const QJsonValue &r : mServer.Requests()) {
        const QString target = r.toObject()["target"].toString();
        if (target.contains("scenes"))
            lines << r.toObject()["method"].toString() + " " + target;
    }
    return lines.join('\n');
}

QRect TestGlobeScenes::openScenesTab(const QRect &w)
{
    // The main menu from the panel's menu button; its tabs are found by trying along the tab
    // bar (without a window manager the labels' widths follow the fonts). The first visit of
    // the scenes tab asks for the publisher's list.
    click(w.left() + 168, w.bottom() - 30);
    const qulonglong menu = xdotest::waitForMainMenu(10000);
    if (!menu) {
        for (qulonglong id : xdotest::findWindows("Dialog"))
            qWarning() << "Dialog" << windowRect(id);
        return QRect();
    }
    const QRect m = windowRect(menu);
    const QString list = "command=LIST&owner=veltmar_v3_normal";
    const int before = count(list);
    for (int y = 24; y <= 64 && count(list) == before; y += 8)
        for (int x = 20; x <= m.width() - 20 && count(list) == before; x += 24) {
            click(m.left() + x, m.top() + y);
            settle(m);
        }
    // The tab may give the menu another size.
    return count(list) > before ? windowRect(menu) : QRect();
}

void TestGlobeScenes::publisherSceneOpens()
{
    // Start over the Atlantic at 40 W 25 N, far from every sample scene.
    QVERIFY(globerun::writeStartFiles(mServer, mHome.path(), 900100, -40, 25));
    const QString user = QString::fromUtf8("Sch\u00fcler-Gruppe S\u00fcd");
    SAccountSettings account;
    account.mUser = user.toStdString();
    account.mPassword = "tafel42";
    QVERIFY(WriteAccountFile(GetSettingsFilePath("account.txt"), account));
    const QString owner = "owner=" + QString::fromLatin1(QUrl::toPercentEncoding(user));

    QProcess globe;
    globe.setProcessEnvironment(globerun::programEnvironment(mHome.path()));
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    const qulonglong window = waitForWindow("Sphaerix 4", 90000);
    QVERIFY2(window, errors->text().right(2000).constData());
    QTRY_VERIFY_WITH_TIMEOUT(count("/zedore") > 0, 30000);
    const QRect w = windowRect(window);
    // The start has run its course once the globe stands still.
    screentest::waitForStill(globerun::viewCentre(w), 10000);
    const QRect m = openScenesTab(w);
    QVERIFY(!m.isEmpty());
    // The list is drawn once the menu stands still.
    screentest::waitForStill(m, 15000);

    // A click on the first listed scene ("Deutschland") loads it; the scene names the sample
    // atlas's Germany map, which the globe then asks for.
    const QString load = "command=LOAD&owner=veltmar_v3_normal";
    for (int y = 90; y <= m.height() - 20 && count(load) == 0; y += 8) {
        click(m.left() + 60, m.top() + y);
        settle(m);
    }
    QTRY_VERIFY_WITH_TIMEOUT(count(load) > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(count("Seite=20") > 0, 20000);

    // Saving "Probe": the name edit and the save button share one row above the table
    // (found by trying); an online account posts the scene with its upload header. The
    // stand-in stores late and sends lists later still: a list asked for beside the post
    // would be read before the scene is stored and arrive last.
    QVERIFY(mServer.Control("scenelag=1"));
    for (int y = 50; y <= 140 && bodies("POST", "ifuserscenes").isEmpty(); y += 6) {
        click(m.left() + 120, m.top() + y);
        xdo({"key", "ctrl+a"});
        xdo({"type", "Probe"});
        click(m.left() + 300, m.top() + y);
        // A loaded machine may take seconds to post; a second click would post twice.
        settle(m);
        (void)QTest::qWaitFor([&] { return !bodies("POST", "ifuserscenes").isEmpty(); }, 3000);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bodies("POST", "ifuserscenes").size(), 1, 10000);
    const QByteArray posted = bodies("POST", "ifuserscenes").first();
    // Owner in Latin-1 bytes, in the header as in the document.
    QVERIFY2(posted.startsWith("HEADER\tSTART\r\nCOMMAND\tSAVE\r\nOWNER\tSch\xfcler-Gruppe S\xfc"
                               "d\r\nNAME\tProbe\r\n"),
        posted.left(200).constData());
    QVERIFY(posted.contains("\t<owner>Sch\xfcler-Gruppe S\xfc"
                            "d</owner>\r\n"));
    QVERIFY(posted.contains("<layer>"));
    QVERIFY(posted.contains("<docpage>1310976</docpage>") || posted.contains("<texture>"));
    // The answer is the own list, shown at once; its first row brings "Probe" back.
    const QString own = "command=LOAD&" + owner + "&name=Probe";
    QTRY_VERIFY_WITH_TIMEOUT(count("command=LIST&" + owner) > 0, 10000);
    screentest::waitForStill(m, 15000);
    // The list may fill after a first sweep on a loaded machine: sweep again until it answers.
    for (int sweep = 0; sweep < 3 && count(own) == 0; ++sweep) {
        for (int y = 90; y <= m.height() - 20 && count(own) == 0; y += 8) {
            click(m.left() + 60, m.top() + y);
            settle(m);
        }
        (void)QTest::qWaitFor([&] { return count(own) > 0; }, 3000);
    }
    (void)QTest::qWaitFor([&] { return count(own) > 0; }, 10000);
    QVERIFY2(count(own) > 0, qPrintable(requestLog()));

    // Closing twice ends the program and writes the view: the scene's centre, 51.1 N 10.4 E.
    QVERIFY(xdotest::endProgram(globe, window));
    QCOMPARE(errors->missingConnection(), QByteArray());
    const QMap<QByteArray, double> view = globerun::readViewSettings(mHome.path());
    const double latAngle = view.value("Longitude"), lonAngle = view.value("Latitude");
    QVERIFY2(std::fabs(-latAngle - 51.1) < 0.5, qPrintable(QString::number(latAngle)));
    QVERIFY2(std::fabs(-(lonAngle + 90) - 10.4) < 0.5, qPrintable(QString::number(lonAngle)));
}

// A school login (account mode 5) through the login dialogs: saving, listing and opening own
// scenes use the local store, and the stand-in sees no request of them.
void TestGlobeScenes::schoolScenesStayLocal()
{
    QTemporaryDir home;
    QVERIFY(mServer.Reset());
    QVERIFY(mServer.Control("scenelag=0"));
    QVERIFY(globerun::writeStartFiles(mServer, home.path(), 900100, -40, 25));
    // The login dialog shows; the school form offers the saved school account.
    const QString user = globerun::userDir(home.path());
    QVERIFY(globerun::writeFile(user + "/settings/vars.txt", "RARADUZAZEZ\t1\r\n"));
    SAccountSettings account;
    account.mUser = "klasse7b";
    account.mPassword = "schule";
    account.mSchoolId = "4711";
    account.mSaveAccount = 1;
    QVERIFY(WriteAccountFile(GetSettingsFilePath("account.txt"), account));

    QProcess globe;
    globe.setProcessEnvironment(globerun::programEnvironment(home.path()));
    testtools::ChildErrors *errors = testtools::watchErrors(globe);
    globe.start(kProgramDir + "/sphaerix", QStringList());
    QVERIFY(globe.waitForStarted(10000));
    qulonglong login = 0;
    (void)QTest::qWaitFor(
        [&] {
            for (qulonglong id : xdotest::findWindows("Dialog"))
                if (windowRect(id).size() == QSize(400, 285))
                    login = id;
            return login != 0;
        },
        90000);
    QVERIFY2(login, errors->text().right(2000).constData());
    // The form is drawn once it stands still.
    screentest::waitForStill(windowRect(login), 15000);
    // The three login windows lie over each other (400 x 285, the body below a 19-pixel
    // headline): the login button opens the kind dialog, its school choice and login button
    // the school form, whose login button sends the school login.
    const QRect d = windowRect(login);
    for (int y = 200; y <= 240 && loginWindows() < 2; y += 5) {
        click(d.left() + 200, d.top() + y);
        settle(d);
    }
    QCOMPARE(loginWindows(), 2);
    for (int y = 230; y <= 275 && loginWindows() < 3; y += 5) {
        for (int r = 160; r <= 180; r += 5)
            click(d.left() + 80, d.top() + r);
        click(d.left() + 120, d.top() + y);
        settle(d);
    }
    QCOMPARE(loginWindows(), 3);
    for (int y = 235; y <= 270 && bodies("POST", "/zedore").isEmpty(); y += 4) {
        click(d.left() + 100, d.top() + y);
        settle(d);
        (void)QTest::qWaitFor([&] { return !bodies("POST", "/zedore").isEmpty(); }, 600);
    }
    QTRY_COMPARE_WITH_TIMEOUT(bodies("POST", "/zedore").size(), 1, 10000);
    const QByteArray form = bodies("POST", "/zedore").first();
    QVERIFY2(
        form.contains("zsv_account=klasse7b") && form.contains("school_id=4711"), form.constData());
    const qulonglong window = waitForWindow("Sphaerix 4", 30000);
    QVERIFY(window);
    // The login takes its kind dialog and school form along when it hides.
    QTRY_COMPARE_WITH_TIMEOUT(loginWindows(), 0, 15000);
    screentest::waitForStill(globerun::viewCentre(windowRect(window)), 10000);

    const QRect m = openScenesTab(windowRect(window));
    QVERIFY(!m.isEmpty());
    screentest::waitForStill(m, 15000);
    // Saving "Probe" writes the local store's list and scene file; the own list is the local
    // one, and its first row opens "Probe" from the folder.
    QString list;
    for (int y = 50; y <= 140 && list.isEmpty(); y += 6) {
        click(m.left() + 120, m.top() + y);
        xdo({"key", "ctrl+a"});
        xdo({"type", "Probe"});
        click(m.left() + 300, m.top() + y);
        // A loaded machine may take seconds to store; a second click would ask to overwrite.
        settle(m);
        (void)QTest::qWaitFor(
            [&] {
                QDirIterator found(
                    home.path(), {"szenenliste.txt"}, QDir::Files, QDirIterator::Subdirectories);
                if (found.hasNext())
                    list = found.next();
                return !list.isEmpty();
            },
            3000);
    }
    QVERIFY2(!list.isEmpty(), "no local scene list was written");
    QTRY_VERIFY_WITH_TIMEOUT(testtools::readFile(list).contains("Probe"), 5000);
    // The list is written before the scene's file.
    QTRY_VERIFY_WITH_TIMEOUT(
        QFile::exists(QFileInfo(list).absolutePath() + "/scene_000001.xml"), 5000);
    for (int y = 90; y <= m.height() - 20; y += 8) {
        click(m.left() + 60, m.top() + y);
        settle(m);
    }
    // The opened scene has been shown once the screen stands still.
    screentest::waitForStill(m, 10000);
    QCOMPARE(globe.state(), QProcess::Running);

    // Only the publisher's list went to the scene service; nothing of the school's own scenes.
    const QStringList scenes = globerun::requestTargets(mServer, "scenes");
    for (const QString &target : scenes)
        QVERIFY2(target.contains("owner=veltmar_v3_normal") && !target.contains("anonym")
                && !target.contains("klasse7b"),
            qPrintable(target));
    QVERIFY(bodies("POST", "scenes").isEmpty());
    QCOMPARE(count("anonym") + count("klasse7b"), 0);
    QCOMPARE(errors->missingConnection(), QByteArray());
    globe.kill();
    globe.waitForFinished(5000);
}

// Europe (page 10) and then Germany (page 20) come by hand-off files; the scene saved then
// names Germany. With Europe loaded again, reopening the scene asks the catalogue for Germany
// once more and puts its overlay on the globe.
void TestGlobeScenes::sceneBringsBackTheHandedOffMap()
{
    QTemporaryDir home, files;
    // The Europe and Germany overlays drawn once for the globe tests.
    const QString root = testtools::buildPath("globeoverlays");
    QVERIFY2(QFile::exists(root + "/overlays/900100_010_1/segliste.txt"),
        "draw the overlays first (cmake --build build --target globeoverlays)");
    GlobeServerProcess server;
    CQGL_VeltmarZedore *started = nullptr;
    const QString error
        = globerun::startInProcess(server, home.path(), kProgramDir, &started, {"--root", root});
    const std::unique_ptr<CQGL_VeltmarZedore> zedore(started);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    auto handOff = [&](int page) {
        const QString path = files.path() + QString("/m%1.tpxfile").arg(page);
        const bool written = QProcess::execute(testtools::python(),
                                 {testtools::sourcePath("tools/tpxfile/tpxfile.py"), "write", path,
                                     "900100", "1", QString::number(page), "1", "0"})
            == 0;
        if (written)
            zedore->HandOver(path.toLocal8Bit());
        return written;
    };
    // The overlay the engine has taken in last (set when its segment list arrives).
    auto overlay = [&] { return QString::fromStdString(zedore->Engine()->mOverlayMapName); };
    auto germanyAsked = [&] { return globerun::requestTargets(server, "Seite=20&Karte=1").size(); };

    QVERIFY(handOff(10));
    QTRY_COMPARE_WITH_TIMEOUT(overlay(), QString("900100_010_1"), 30000);
    QVERIFY(handOff(20));
    QTRY_COMPARE_WITH_TIMEOUT(overlay(), QString("900100_020_1"), 30000);
    zedore->SlotSzeneSpeichern("Probe");
    QTRY_COMPARE_WITH_TIMEOUT(bodies(server, "POST", "ifuserscenes").size(), 1, 10000);
    // Page 20, map 1: page in bits 16..27, map in bits 8..15.
    const QByteArray posted = bodies(server, "POST", "ifuserscenes").first();
    QVERIFY2(posted.contains("<docpage>1310976</docpage>") && posted.contains("<docatlas>900100<"),
        posted.constData());

    QVERIFY(handOff(10));
    QTRY_COMPARE_WITH_TIMEOUT(overlay(), QString("900100_010_1"), 30000);
    const int asked = germanyAsked();
    zedore->SlotSzeneAktivieren("Probe", ESZENE_USER);
    QTRY_VERIFY_WITH_TIMEOUT(germanyAsked() > asked, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(overlay(), QString("900100_020_1"), 30000);

    // An answer that is no scene (a portal's page, nothing) leaves the Germany map shown and
    // says that the scene could not be loaded; the map was switched off first, and the
    // teacher read "***** document tag not found".
    for (const QString fault : {"fakejpeg=/cgi-bin/ifuserscenes", "empty=1"}) {
        QStringList boxes;
        SetMessageBoxHandler([&boxes](const SMessageBoxRequest &r) {
            boxes << r.mText;
            return 0;
        });
        const auto healed = qScopeGuard([&] {
            SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
            server.Control(fault.section('=', 0, 0) + "=0");
        });
        QVERIFY(server.Control(fault));
        zedore->SlotSzeneAktivieren("Probe", ESZENE_USER);
        QTRY_VERIFY_WITH_TIMEOUT(!boxes.isEmpty(), 15000);
        QCOMPARE(boxes, QStringList {QString::fromUtf8("Die Szene konnte nicht geladen werden.")});
        QCOMPARE(overlay(), QString("900100_020_1"));
        QVERIFY(zedore->Engine()->GetEngineFlag(EG3D_FLAG_MAPOVERLAY));
    }

    // With the scenes kept on this computer, a scene file that is missing, cut short, empty,
    // no XML or a folder leaves the Germany map and a drawing on the globe and says once that
    // the scene could not be loaded.
    CG3D_Engine *engine = zedore->Engine();
    CGL_ToolDraw *draw = engine->GetToolDraw();
    QVERIFY(draw);
    const float red[4] = {1, 0, 0, 1};
    draw->SetMode(ETOOLMODE_PEN);
    draw->NewLine(*draw->AddStyle(red, 3));
    draw->AddPoint(10, 51, 0, true);
    draw->AddPoint(11, 52, 0, true);
    draw->EndLine();
    const size_t drawings = draw->mPolygonList.size();
    zedore->mLocalSceneMode = 1;
    const auto online = qScopeGuard([&] { zedore->mLocalSceneMode = 0; });
    zedore->SlotSzeneSpeichern("Lokal");
    const QString sceneFile = QString::fromStdString(engine->mPaths.mScenes) + "/scene_000001.xml";
    const QByteArray whole = testtools::readFile(sceneFile);
    QVERIFY2(whole.contains("</document>"), whole.constData());
    struct SBrokenFile
    {
        const char *mName;
        QByteArray mBytes; // in place of the file; null: none there
        bool mFolder;
    };
    const SBrokenFile broken[] = {{"missing", QByteArray(), false},
        {"cut", whole.left(whole.indexOf("</document>") * 2 / 3), false},
        {"empty", QByteArray(""), false}, {"not XML", QByteArray("Szene\r\n\x01\x02"), false},
        {"folder", QByteArray(), true}};
    for (const SBrokenFile &c : broken) {
        QFile::remove(sceneFile);
        QVERIFY(!c.mFolder || QDir().mkdir(sceneFile));
        QVERIFY(c.mBytes.isNull() || globerun::writeFile(sceneFile, c.mBytes));
        QStringList boxes;
        SetMessageBoxHandler([&boxes](const SMessageBoxRequest &r) {
            boxes << r.mText;
            return 0;
        });
        zedore->SlotSzeneAktivieren("Lokal", ESZENE_USER);
        SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
        QDir().rmdir(sceneFile);
        QVERIFY2(boxes == QStringList {QString::fromUtf8(GetText(kTextSceneNotLoaded))},
            qPrintable(QString(c.mName) + ": " + boxes.join(" | ")));
        QVERIFY2(engine->GetEngineFlag(EG3D_FLAG_MAPOVERLAY), c.mName);
        QCOMPARE(overlay(), QString("900100_020_1"));
        QVERIFY2(draw->mPolygonList.size() == drawings, c.mName);
    }
    zedore->mLocalSceneMode = 0;

    // Saved again under a name with an umlaut through the menu: the upload names it in
    // Latin-1, and the save asks before the listed scene is replaced (answered "Nein" here).
    const QString umlaut = QStringLiteral("Brücke");
    zedore->SlotSzeneSpeichern(umlaut);
    QTRY_COMPARE_WITH_TIMEOUT(bodies(server, "POST", "ifuserscenes").size(), 2, 10000);
    QVERIFY(bodies(server, "POST", "ifuserscenes")
                .last()
                .contains("<name>Br\xfc"
                          "cke</name>"));
    // The stand-in lists the names it keeps in UTF-8, as the table shows them.
    QTRY_VERIFY_WITH_TIMEOUT(engine->UserSceneHasName(umlaut.toUtf8().toStdString()), 10000);
    QStringList questions;
    SetMessageBoxHandler([&questions](const SMessageBoxRequest &r) {
        if (r.mKind == EMSGBOX_QUESTION)
            questions << r.mText;
        return 1; // the second button: "Nein"
    });
    const auto noHandler = qScopeGuard([] { SetMessageBoxHandler(nullptr); });
    zedore->SlotShowMainMenu();
    CQtTabDialog *menu = zedore->MainMenu();
    QTRY_VERIFY(menu && menu->isVisible());
    auto *edit = menu->findChild<QLineEdit *>("sceneNameEdit");
    auto *save = menu->findChild<QPushButton *>("szeneSpeichernButton");
    QVERIFY(edit && save);
    QSignalSpy saved(menu, SIGNAL(SignalSzeneSpeichern(QString)));
    edit->setText(umlaut);
    save->click();
    QVERIFY2(questions.size() == 1, qPrintable(questions.join(" | ")));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(bodies(server, "POST", "ifuserscenes").size(), 2);
    menu->hide();

    // A deletion is answered with the owner's list: only a list without the scene says that
    // it was deleted; an empty answer confirms nothing, an error answer says so.
    struct SDeleteCase
    {
        const char *mSwitches;
        unsigned int mText;
    };
    const SDeleteCase deletions[]
        = {{"status=500", 3061}, {"status=0&empty=1", 3044}, {"empty=0", 3043}};
    QStringList told;
    QStringList infos; // the texts that came without a warning
    SetMessageBoxHandler([&told, &infos](const SMessageBoxRequest &r) {
        told << r.mText;
        if (r.mKind == EMSGBOX_INFO)
            infos << r.mText;
        return 0;
    });
    for (const SDeleteCase &c : deletions) {
        told.clear();
        infos.clear();
        QVERIFY(server.Control(c.mSwitches));
        zedore->SlotSzeneLoeschen("Probe");
        // The list asked for after the answer may still meet the previous row's switch and
        // say so; what counts is which of the deletion texts is told.
        const QString expected = QString::fromUtf8(GetText(c.mText));
        QTRY_VERIFY_WITH_TIMEOUT(told.contains(expected), 30000);
        for (const SDeleteCase &other : deletions)
            QVERIFY2(
                other.mText == c.mText || !told.contains(QString::fromUtf8(GetText(other.mText))),
                qPrintable(told.join(" | ")));
        // Only "Szene geloescht" is information; the failures stay warnings.
        QCOMPARE(infos.contains(expected), c.mText == 3043);
        if (c.mText == 3061) {
            // A refused deletion deletes nothing on the server.
            QString owner;
            for (const QString &target : server.Targets())
                if (target.contains("command=DELE"))
                    owner = QUrlQuery(QUrl(target).query())
                                .queryItemValue("owner", QUrl::FullyEncoded);
            QVERIFY(!owner.isEmpty());
            QVERIFY(server.Control("status=0"));
            const QByteArray kept
                = server.Fetch("/cgi-bin/ifuserscenes?command=LIST&owner=" + owner);
            QVERIFY2(kept.contains("Probe"), kept.constData());
        }
    }
    QVERIFY(server.Control("empty=0"));
    unreadableLocalListIsToldAndKept(zedore.get());
    if (QTest::currentTestFailed())
        return;
    zedore->hide();
}

// A local list that cannot be read used to show as an empty own list without a word, and the
// next save wrote a list of the new scene only: the scenes on disk dropped off. Now the teacher
// is told, and the save keeps the old list beside under a new name.
void TestGlobeScenes::unreadableLocalListIsToldAndKept(CQGL_VeltmarZedore *zedore)
{
    CG3D_Engine *engine = zedore->Engine();
    const QString folder = QString::fromStdString(engine->mPaths.mScenes);
    const QString list = folder + "/szenenliste.txt";
    const QByteArray garbage = "SZENE 1 Lokal1\r\n\x01\x02";
    const QByteArray lokal1 = "<document>Lokal1</document>";
    QVERIFY(globerun::writeFile(list, garbage));
    QVERIFY(globerun::writeFile(folder + "/scene_000001.xml", lokal1));
    engine->InitSzenenLokal(); // as at the next start

    QStringList boxes;
    SetMessageBoxHandler([&boxes](const SMessageBoxRequest &r) {
        boxes << r.mText;
        return 0;
    });
    const auto noHandler
        = qScopeGuard([] { SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; }); });
    zedore->mLocalSceneMode = 1;
    const auto online = qScopeGuard([&] { zedore->mLocalSceneMode = 0; });
    zedore->SlotEigeneSzenen();
    const QString told = QString::fromUtf8(GetText(3083)).arg(list, list + ".unlesbar");
    QVERIFY(!told.contains('?'));
    QCOMPARE(boxes, QStringList {told});

    boxes.clear();
    zedore->SlotSzeneSpeichern("Neu");
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));
    QCOMPARE(testtools::readFile(list + ".unlesbar"), garbage);
    QCOMPARE(testtools::readFile(folder + "/scene_000001.xml"), lokal1);
    QCOMPARE(testtools::readFile(list), QByteArray("SCENE\t2\tNeu\tscene_000002.xml\r\n"));
    QVERIFY(engine->UserSceneHasName("Neu"));
}

QTEST_MAIN(TestGlobeScenes)
#include "tst_globescenes.moc"
