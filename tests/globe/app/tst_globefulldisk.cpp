// The main widget (built in this process) against our stand-in server with a full disk: the
// copies of the server's replies in the temp folder cannot be written (a lowered file-size
// limit). The version reply, the flight list and a flypath are read from the replies
// themselves, and the globe says that a file could not be written instead of blaming the
// server or showing nothing. A flypath, a flight list or a deletion whose file cannot be
// written sends the server nothing and leaves the list as it was. A settings file that cannot
// be replaced at the end stays as it was and the failure is logged. A flypath the server does
// not take is said. Tiles that cannot be cached are shown, said once and not asked for again.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../FileSizeLimit.h"
#include "../../TestFolders.h"
#include "dialogs/base/QLineEditFocus.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/TextTable.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

// The full-disk notice for that file.
QString notWritten(const QString &path)
{
    return QString::fromUtf8(GetText(kTextFileNotWritten)).arg(path);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGlobeFullDisk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void versionReplyIsReadFromMemory();
    void flightListAndFlypathAreReadFromMemory();
    void flypathThatCannotBeWrittenIsNotSaved_data();
    void flypathThatCannotBeWrittenIsNotSaved();
    void flightListThatCannotBeWrittenIsNotUploaded();
    void deletionThatCannotBeWrittenIsNotSent();
    void flypathTheServerDidNotTakeIsSaid_data();
    void flypathTheServerDidNotTakeIsSaid();
    void tilesThatCannotBeCachedAreShownAndNotAskedAgain();
    void aFailingTileServerIsToldOncePerOutage();
    void settingsThatCannotBeWrittenStayAndAreLogged();
    void sceneThatCannotBeWrittenIsNotSaved_data();
    void sceneThatCannotBeWrittenIsNotSaved();

private:
    QString messageText() const { return QString::fromStdString(mZedore->MessageText()); }
    // Clicks the in-GL interface's button of that name.
    bool clickButton(const char *name);
    // The requests of the file service in the folder "flights", oldest first.
    QList<GlobeFileRequest> flightRequests();
    // The bodies of the scenes posted to the scene service, oldest first.
    QList<QByteArray> postedScenes();
    QTableWidget *flypathTable() const { return mZedore->FlypathDialog()->flypathTable; }
    QStringList tableNames() const;
    // Types the name into the dialog and clicks "Flug speichern".
    void saveFlypath(const QString &name);

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    QStringList mBoxes;
};

void TestGlobeFullDisk::initTestCase()
{
    const QString error = globerun::startGlobeAlone(mServer, mHome.path(), kProgramDir, &mZedore);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
}

void TestGlobeFullDisk::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void TestGlobeFullDisk::init()
{
    mBoxes.clear();
    mZedore->ShowTimedMessage("", 0);
}

bool TestGlobeFullDisk::clickButton(const char *name)
{
    const CG3DResChild *button = EG3DcomResourceList()->SearchChild(name);
    if (!button)
        return false;
    const double ratio = GlobalDevicePixelRatio();
    const QPoint at(int((button->mPos.x + button->mWidth / 2) / ratio),
        int((button->mPos.y + button->mHeight / 2) / ratio));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(mZedore->mapToGlobal(at)),
        Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mZedore, &move);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

QList<GlobeFileRequest> TestGlobeFullDisk::flightRequests()
{
    QList<GlobeFileRequest> out;
    for (const GlobeFileRequest &f : mServer.FileRequests()) {
        if (f.mFolder == "flights")
            out << f;
    }
    return out;
}

QList<QByteArray> TestGlobeFullDisk::postedScenes()
{
    QList<QByteArray> posted;
    for (const QJsonValue &r : mServer.Requests()) {
        const QJsonObject o = r.toObject();
        if (o["method"].toString() == "POST" && o["target"].toString().contains("ifuserscenes"))
            posted << QByteArray::fromHex(o["body"].toString().toLatin1());
    }
    return posted;
}

QStringList TestGlobeFullDisk::tableNames() const
{
    QStringList names;
    QTableWidget *table = flypathTable();
    for (int row = 0; row < table->rowCount(); ++row)
        names << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    return names;
}

void TestGlobeFullDisk::saveFlypath(const QString &name)
{
    CQtFlypathDialog *dialog = mZedore->FlypathDialog();
    dialog->flypathNameEdit->clear();
    QTest::keyClicks(dialog->flypathNameEdit, name);
    QCOMPARE(dialog->flypathNameEdit->text(), name);
    QTest::mouseClick(dialog->pushButtonSavePath, Qt::LeftButton);
}

// The stand-in answers the version request as always; only its copy cannot be written. The
// globe used to read the missing copy and say that the server sent no valid version.
void TestGlobeFullDisk::versionReplyIsReadFromMemory()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString copy = QString::fromStdString(engine->mPaths.mTemp) + "/version41.pl";
    QFile::remove(copy);
    engine->mServerVersion = 0;
    const int asked = globerun::requestTargets(mServer, "/cgi-bin/version41.pl").size();
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        mZedore->Network()->ReceiveVersionInfo();
        QVERIFY(QTest::qWaitFor(
            [&] { return engine->mServerVersion != 0 || !mBoxes.isEmpty(); }, 30000));
    }
    QCOMPARE(globerun::requestTargets(mServer, "/cgi-bin/version41.pl").size(), asked + 1);
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join('\n')));
    QVERIFY(engine->mServerVersion != 0);
    QVERIFY(!engine->mServerAtlasSet.empty());
    QVERIFY(!QFile::exists(copy));
    QVERIFY2(messageText().contains("Datei kann nicht geschrieben werden")
            && messageText().endsWith("/version41.pl"),
        qPrintable(messageText()));
}

// The panel's flight button asks for the flight list, a click on its row for the flypath;
// neither copy can be written, and both are taken from the replies.
void TestGlobeFullDisk::flightListAndFlypathAreReadFromMemory()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString temp = QString::fromStdString(engine->mPaths.mTemp);
    QFile::remove(temp + "/flighlist_temp.txt");
    QFile::remove(temp + "/flypath_temp.xml");
    QTableWidget *table = nullptr;
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        QVERIFY(clickButton("FlypathBt"));
        QVERIFY(mZedore->FlypathDialog());
        table = mZedore->FlypathDialog()->flypathTable;
        QTRY_COMPARE_WITH_TIMEOUT(table->rowCount(), 1, 30000);
    }
    QCOMPARE(table->item(0, 0)->text(), QString("Rundflug Deutschland"));
    QVERIFY(!QFile::exists(temp + "/flighlist_temp.txt"));
    QVERIFY2(messageText().contains("Datei kann nicht geschrieben werden")
            && messageText().endsWith("/flighlist_temp.txt"),
        qPrintable(messageText()));

    mZedore->ShowTimedMessage("", 0);
    auto points = [engine] {
        CGL_ToolDraw *editor = engine->mFlypathEdit;
        return editor && !editor->mPolygonList.empty()
            ? int(editor->mPolygonList.front()->mVertices.size())
            : 0;
    };
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        QTRY_VERIFY_WITH_TIMEOUT(table->isVisible(), 10000);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
            table->visualItemRect(table->item(0, 0)).center());
        QVERIFY(QTest::qWaitFor(
            [&] { return !globerun::requestTargets(mServer, "/cgi-bin/iffiles").isEmpty(); },
            10000));
        // The sample flight has five points.
        QTRY_COMPARE_WITH_TIMEOUT(points(), 5, 30000);
    }
    QVERIFY(!QFile::exists(temp + "/flypath_temp.xml"));
    QVERIFY2(messageText().contains("Datei kann nicht geschrieben werden")
            && messageText().endsWith("/flypath_temp.xml"),
        qPrintable(messageText()));
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join('\n')));
}

// Saving on a full disk: neither the flypath file nor the list may go to the server, and the
// list keeps no entry for a flypath the server never got. A leftover file of the same number
// in the temp folder used to be uploaded under the new name.
void TestGlobeFullDisk::flypathThatCannotBeWrittenIsNotSaved_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("named");
    // Nothing can be written: the list file fails first.
    QTest::newRow("full") << 0 << "flighlist_temp.txt";
    // Room for the short list, not for the flypath file.
    QTest::newRow("nearly full") << 200 << "000002.xml";
}

void TestGlobeFullDisk::flypathThatCannotBeWrittenIsNotSaved()
{
    QFETCH(int, limit);
    QFETCH(QString, named);
    CG3D_Engine *engine = mZedore->Engine();
    QVERIFY(mZedore->FlypathDialog());
    QTRY_VERIFY_WITH_TIMEOUT(flypathTable()->isVisible(), 10000);
    QCOMPARE(tableNames(), QStringList {"Rundflug Deutschland"});
    const QString temp = QString::fromStdString(engine->mPaths.mTemp);
    writeFile(temp + "/000002.xml", "a leftover of an earlier session\n");
    const int sent = flightRequests().size();
    {
        testtools::FileSizeLimit full {rlim_t(limit)};
        QVERIFY(full.active());
        saveFlypath("Probe");
        QVERIFY(QTest::qWaitFor(
            [&] { return !messageText().isEmpty() || flightRequests().size() > sent; }, 10000));
    }
    const QList<GlobeFileRequest> requests = flightRequests();
    for (int i = sent; i < requests.size(); ++i)
        qWarning() << "sent" << requests[i].mCommand << requests[i].mFile << requests[i].mData;
    QCOMPARE(requests.size(), sent);
    QCOMPARE(tableNames(), QStringList {"Rundflug Deutschland"});
    std::string fileName;
    QVERIFY(!engine->GetFlypathFilename("Probe", fileName));
    QCOMPARE(messageText(), notWritten(temp + "/" + named));
    // The copy of the list names no flypath the list in memory does not have.
    QVERIFY2(!readFile(temp + "/flighlist_temp.txt").contains("Probe"),
        readFile(temp + "/flighlist_temp.txt").constData());
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join('\n')));
    QFile::remove(temp + "/000002.xml");
}

// The flypath reached the server, but its list cannot be written when the server's answer
// comes: the list is not uploaded (the copy left in the temp folder is an older one).
void TestGlobeFullDisk::flightListThatCannotBeWrittenIsNotUploaded()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString temp = QString::fromStdString(engine->mPaths.mTemp);
    auto saved = [this](const QString &file) {
        QList<GlobeFileRequest> out;
        for (const GlobeFileRequest &f : flightRequests())
            if (f.mCommand == 0 && f.mFile == file)
                out << f;
        return out;
    };
    QVERIFY(saved("flypaths.txt").isEmpty());
    saveFlypath("Probe");
    {
        // The flypath is written and on its way; the answer finds a full disk.
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        QVERIFY(QTest::qWaitFor(
            [&] { return !messageText().isEmpty() || !saved("flypaths.txt").isEmpty(); }, 30000));
    }
    QCOMPARE(saved("000002.xml").size(), 1);
    QVERIFY(saved("000002.xml").front().mData.contains("<name>Probe</name>"));
    const QList<GlobeFileRequest> lists = saved("flypaths.txt");
    QVERIFY2(lists.isEmpty(), lists.isEmpty() ? "" : lists.front().mData.constData());
    QCOMPARE(messageText(), notWritten(temp + "/flighlist_temp.txt"));
    // The server has the file; the list names it at its next upload.
    QCOMPARE(tableNames(), QStringList({"Rundflug Deutschland", "Probe"}));
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join('\n')));
}

// Deleting on a full disk: the list cannot be written, so the server is asked for nothing; the
// stale list used to be uploaded after the file was gone. With room the deletion goes through.
void TestGlobeFullDisk::deletionThatCannotBeWrittenIsNotSent()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString temp = QString::fromStdString(engine->mPaths.mTemp);
    QTableWidget *table = flypathTable();
    QTRY_COMPARE_WITH_TIMEOUT(tableNames(), QStringList({"Rundflug Deutschland", "Probe"}), 10000);
    auto clickBin = [&] {
        const int row = tableNames().indexOf("Probe");
        QVERIFY(row >= 0);
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
            table->visualRect(table->model()->index(row, 1)).center());
    };
    const int sent = flightRequests().size();
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        clickBin();
        QVERIFY(QTest::qWaitFor(
            [&] { return !messageText().isEmpty() || flightRequests().size() > sent; }, 10000));
    }
    // The question was asked (and answered "Ja" by the handler).
    QCOMPARE(mBoxes.size(), 1);
    const QList<GlobeFileRequest> requests = flightRequests();
    for (int i = sent; i < requests.size(); ++i)
        qWarning() << "sent" << requests[i].mCommand << requests[i].mFile << requests[i].mData;
    QCOMPARE(requests.size(), sent);
    QCOMPARE(messageText(), notWritten(temp + "/flighlist_temp.txt"));
    QCOMPARE(tableNames(), QStringList({"Rundflug Deutschland", "Probe"}));
    std::string fileName;
    QVERIFY(engine->GetFlypathFilename("Probe", fileName));

    clickBin();
    auto done = [&](int command, const QString &file) {
        for (const GlobeFileRequest &f : flightRequests())
            if (f.mCommand == command && f.mFile == file)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(done(3, "000002.xml") && done(0, "flypaths.txt"), 30000);
    QByteArray list;
    for (const GlobeFileRequest &f : flightRequests())
        if (f.mCommand == 0 && f.mFile == "flypaths.txt")
            list = f.mData;
    QCOMPARE(list, QByteArray("SCENE\t1\tRundflug Deutschland\t000001.xml\r\n"));
    QCOMPARE(tableNames(), QStringList {"Rundflug Deutschland"});
}

void TestGlobeFullDisk::flypathTheServerDidNotTakeIsSaid_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("told");
    QTest::newRow("server stopped") << "stop"
                                    << "Herbstflug 1" << 3004;
    QTest::newRow("save refused") << "status=500"
                                  << "Herbstflug 2" << 3061;
}

// With room on the disk but no server to take it, a saved flypath would be gone after the next
// start while the table listed it: the teacher is told that the server cannot be reached, or
// that it answered with an error.
void TestGlobeFullDisk::flypathTheServerDidNotTakeIsSaid()
{
    QFETCH(QString, failure);
    QFETCH(QString, name);
    QFETCH(int, told);
    QTRY_VERIFY_WITH_TIMEOUT(!mServer.State().isEmpty(), 30000);
    QVERIFY(mZedore->FlypathDialog());
    QTRY_VERIFY_WITH_TIMEOUT(flypathTable()->isVisible(), 10000);
    const int port = mServer.Port();
    const auto back = qScopeGuard([&] {
        if (failure == "stop")
            mServer.Start({"--port", QString::number(port)});
        else
            mServer.Control("status=0");
    });
    if (failure == "stop")
        mServer.Stop();
    else
        QVERIFY(mServer.Control(failure));
    saveFlypath(name);
    const QString text = QString::fromUtf8(GetText(unsigned(told)));
    QVERIFY(!text.startsWith("?"));
    QTRY_VERIFY2_WITH_TIMEOUT(
        mBoxes.contains(text), qPrintable("boxes: " + mBoxes.join(" | ")), 15000);
    // The route stays in the editor, to be saved again.
    QVERIFY(mZedore->Engine()->HasFlypathRoute());
}

// The tile cache cannot grow: the tiles that come are shown from the bytes in hand, the teacher
// is told once, and the unmoved view asks for none of them again, also when its positions
// leave the screen and come back. They were thrown away and asked for at every look.
void TestGlobeFullDisk::tilesThatCannotBeCachedAreShownAndNotAskedAgain()
{
    CG3D_Engine *engine = mZedore->Engine();
    const QString data = QString::fromStdString(engine->OsmCacheDataPath());
    QVERIFY(!data.isEmpty());
    QTimer *timer = globerun::frameTimer(mZedore);
    QVERIFY(timer);
    int ticks = 0;
    const QMetaObject::Connection watch = connect(timer, &QTimer::timeout, [&] { ++ticks; });
    const auto done = qScopeGuard([&] { disconnect(watch); });
    const QString told = notWritten(data);
    testtools::FileSizeLimit full(0);
    QVERIFY(full.active());
    const qint64 stored = QFileInfo(data).size();
    QVERIFY(globerun::goAndLoadTiles(mZedore, 13.4, 52.5, 320));
    // The server stopped in a test before: the tiles wait out a pause, then fill the view.
    QVERIFY(
        QTest::qWaitFor([&] { return globerun::shownTilePositions(mZedore).size() >= 4; }, 120000));
    QVERIFY(globerun::goAndLoadTiles(mZedore, 13.4, 52.5, 320));
    const std::vector<SOsmTile> shown = globerun::shownTilePositions(mZedore);
    QVERIFY2(shown.size() >= 4, qPrintable(QString::number(shown.size())));
    QCOMPARE(QFileInfo(data).size(), stored);
    QTRY_COMPARE_WITH_TIMEOUT(messageText(), told, 10000);
    mZedore->ShowTimedMessage("", 0);

    const int requests = mServer.Requests().size();
    engine->ResetOsmPatches();
    // Two idle looks of the queue (401 ticks each at the latest).
    const int before = ticks;
    QVERIFY(QTest::qWaitFor([&] { return ticks > before + 850; }, 120000));
    QCOMPARE(globerun::countShownTiles(mZedore, shown), int(shown.size()));
    const QJsonArray seen = mServer.Requests();
    QStringList late;
    // The town labels of the view wait out the stopped server's pause on their own and may
    // come in this window, once; the tiles are what this test is about.
    for (int i = requests; i < seen.size(); ++i) {
        const QString target = seen[i].toObject()["target"].toString();
        if (!target.startsWith("/cgi-bin/segloader11tc"))
            late << target;
    }
    QVERIFY2(late.isEmpty(), qPrintable(late.mid(0, 10).join('\n')));
    QCOMPARE(messageText(), QString());
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join('\n')));
}

// While the tile server fails the teacher is told once, not for each tile nor again while the
// failure lasts; once it has answered again, a new failure is told anew. Nothing was said.
void TestGlobeFullDisk::aFailingTileServerIsToldOncePerOutage()
{
    const QString told = QString::fromUtf8(GetText(3066));
    QVERIFY(!told.startsWith("?"));
    QTimer *timer = globerun::frameTimer(mZedore);
    QVERIFY(timer);
    // Each time the message is put up it is counted and taken down again.
    int times = 0;
    const QMetaObject::Connection watch = connect(timer, &QTimer::timeout, [&] {
        if (messageText() == told) {
            ++times;
            mZedore->ShowTimedMessage("", 0);
        }
    });
    const auto done = qScopeGuard([&] {
        disconnect(watch);
        mServer.Control("status=0");
    });
    auto tilesAsked = [this](int from) {
        const QJsonArray seen = mServer.Requests();
        int n = 0;
        for (int i = from; i < seen.size(); ++i)
            n += seen[i].toObject()["target"].toString().startsWith("/cgi-bin/PixmontTileCache.pl");
        return n;
    };
    CG3D_Engine *engine = mZedore->Engine();
    auto goTo = [engine](double lon, double lat) {
        engine->GotoView(lon, lat, 320, 0, 0);
        engine->mSettleCount = 1;
    };
    // Places not seen before in this run: their tiles must come from the server.
    QVERIFY(mServer.Control("status=500"));
    const int from = mServer.Requests().size();
    goTo(2.35, 48.86);
    QVERIFY(QTest::qWaitFor([&] { return times > 0; }, 120000));
    const int atTold = tilesAsked(from);
    // Two more asks: the first one's failure has then been taken in. The pause between them
    // doubles up to a minute, so on a busy machine this can take two of them.
    QVERIFY(QTest::qWaitFor([&] { return tilesAsked(from) > atTold + 1; }, 240000));
    QCOMPARE(times, 1);

    QVERIFY(mServer.Control("status=0"));
    QVERIFY(
        QTest::qWaitFor([&] { return globerun::shownTilePositions(mZedore).size() >= 4; }, 240000));
    QCOMPARE(times, 1);
    QVERIFY(mServer.Control("status=500"));
    goTo(-3.70, 40.42);
    QVERIFY(QTest::qWaitFor([&] { return times > 1; }, 120000));
    QCOMPARE(times, 2);
}

// The end on a full disk: the old settings file is kept whole and the failure is logged.
void TestGlobeFullDisk::settingsThatCannotBeWrittenStayAndAreLogged()
{
    const QString path
        = QString::fromStdString(mZedore->Engine()->GetSettingsDir()) + "/settings3.txt";
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
    QVERIFY(!old.isEmpty());
    // Standard output into a pipe (a pipe has no file-size limit).
    int fds[2];
    QCOMPARE(pipe2(fds, O_NONBLOCK), 0);
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        // As the end dialog's close does.
        mZedore->mAppMode = EAPPMODE_TEST;
        mZedore->close();
    }
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    close(fds[1]);
    QByteArray out(65536, '\0');
    const ssize_t n = read(fds[0], out.data(), size_t(out.size()));
    close(fds[0]);
    out.resize(n > 0 ? int(n) : 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
    QVERIFY2(out.contains("***** settings not written: ") && out.contains("settings3.txt"),
        out.constData());
}

void TestGlobeFullDisk::sceneThatCannotBeWrittenIsNotSaved_data()
{
    QTest::addColumn<bool>("local");
    QTest::newRow("on the server") << false;
    QTest::newRow("kept locally") << true;
}

// "Alpha" is saved; "Beta" cannot be written. The scene file of "Alpha" used to be posted (or
// stored locally) as "Beta", without a word. Now nothing goes out, nothing is stored, and the
// teacher is told why.
void TestGlobeFullDisk::sceneThatCannotBeWrittenIsNotSaved()
{
    QFETCH(bool, local);
    CG3D_Engine *engine = mZedore->Engine();
    const int mode = mZedore->mLocalSceneMode;
    const auto back = qScopeGuard([&] { mZedore->mLocalSceneMode = mode; });
    mZedore->mLocalSceneMode = local ? 1 : 0;
    const QString sceneFile = QString::fromStdString(engine->mPaths.mScenes) + "/szene.xml";
    mZedore->SlotSzeneSpeichern("Alpha");
    if (local)
        QVERIFY(engine->UserSceneHasName("Alpha"));
    else
        QTRY_VERIFY_WITH_TIMEOUT(
            !postedScenes().isEmpty() && postedScenes().last().contains("NAME\tAlpha\r\n"), 15000);
    QVERIFY(readFile(sceneFile).contains("<name>Alpha</name>"));
    // The answer to "Alpha" comes before the next save.
    QTRY_VERIFY_WITH_TIMEOUT(local || engine->UserSceneHasName("Alpha"), 15000);
    mBoxes.clear();
    const int posted = postedScenes().size();
    {
        testtools::FileSizeLimit full(0);
        QVERIFY(full.active());
        mZedore->SlotSzeneSpeichern("Beta");
        QTRY_VERIFY_WITH_TIMEOUT(!mBoxes.isEmpty(), 15000);
    }
    const QString told
        = QString::fromUtf8(GetText(3063)).arg("Beta") + ' ' + QString::fromUtf8(GetText(3081));
    QVERIFY(!told.contains('?'));
    QCOMPARE(mBoxes.first(), told);
    QVERIFY(readFile(sceneFile).contains("<name>Alpha</name>"));
    QCOMPARE(postedScenes().size(), posted);
    QVERIFY(!engine->UserSceneHasName("Beta"));
}

QTEST_MAIN(TestGlobeFullDisk)
#include "tst_globefulldisk.moc"
