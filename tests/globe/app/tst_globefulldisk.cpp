// The main widget (built in this process) against our stand-in server with a full disk: the
// copies of the server's replies in the temp folder cannot be written (a lowered file-size
// limit). The version reply, the flight list and a flypath are read from the replies
// themselves, and the globe says that a file could not be written instead of blaming the
// server or showing nothing. A settings file that cannot be replaced at the end stays as it
// was and the failure is logged.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../FileSizeLimit.h"
#include "../../TestFolders.h"
#include "dialogs/flypath/CQtFlypathDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/EG3Dcom.h"
#include "scenes/CGL_ToolDraw.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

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
    void settingsThatCannotBeWrittenStayAndAreLogged();

private:
    QString messageText() const { return QString::fromStdString(mZedore->MessageText()); }
    // Clicks the in-GL interface's button of that name.
    bool clickButton(const char *name);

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

QTEST_MAIN(TestGlobeFullDisk)
#include "tst_globefulldisk.moc"
