// Favourites set with the toolbar's bookmark button outlive a program that is killed (or loses
// its power) before it ends, and a full disk is told when the favourite is set. Each run of the
// program is a child process of this test, started on the same folders.
#include "../mapview/ProgramChild.h"
#include "../mapview/ProgramTestMain.h"

#include "../../TestTools.h"
#include "catalogue/ZRMapManager.h"
#include "core/Settings.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "shell/ZRApplication.h"
#include "shell/ZRSkinManager.h"

#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {
const char PhaseVariable[] = "FAVOURITERESTART_PHASE";
const char FolderVariable[] = "FAVOURITERESTART_FOLDER";
const QString Germany = QStringLiteral("900100_020_01_01");
const QString Europe = QStringLiteral("900100_010_01_01");

// The next start finds the pid file of the killed run and says so; the box is answered.
std::shared_ptr<mapviewtest::BoxAnswer> uncleanNotice;

// The bookmark button of the toolbar pressed on the map shown, as the teacher does.
bool pressBookmark(ZRSkinManager *main, ZRViewControl *control, const QString &mapId)
{
    if (!mapviewtest::waitForMapInView(control, mapId))
        return false;
    main->toolbar()->button(Toolbar::Bookmark)->click();
    return true;
}
} // namespace

// First run: Germany and Europe set as favourites, Europe taken back; then killed.
class SetFavourites : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000); }

    void bookmarkTwoTakeOneBack()
    {
        ZRMapManager *maps = produkt()->mapManager();
        QVERIFY(pressBookmark(window(), control(), Germany));
        QVERIFY(pressBookmark(window(), control(), Europe));
        QVERIFY(maps->isFavorite(Germany));
        QVERIFY(maps->isFavorite(Europe));
        // Pressed again, the button asks before it takes the favourite back.
        const auto question = mapviewtest::answerNextBox(QMessageBox::Yes);
        window()->toolbar()->button(Toolbar::Bookmark)->click();
        QVERIFY(question->answered);
        QVERIFY(question->text.contains("Favoriten entfernen"));
        QVERIFY(!maps->isFavorite(Europe));
    }
};

// Next run, after the kill: the favourite set is there, the one taken back is not.
class CheckFavourites : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        // The reset of the start options after an unclean end still comes with its box.
        QVERIFY(uncleanNotice && uncleanNotice->answered);
    }

    void favouriteSurvivedTheKill()
    {
        QCOMPARE(produkt()->mapManager()->favorites(), QStringList({Germany}));
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        QTRY_VERIFY(window()->toolbar()->button(Toolbar::Bookmark)->isChecked());
    }
};

// A portable run on a full disk: setting a favourite tells at once that the settings could
// not be written, naming the settings file by its whole path.
class FullDisk : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000); }

    void favouriteOnAFullDiskIsTold()
    {
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit old = {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
        struct rlimit full = old;
        full.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &full), 0);
        const auto box = mapviewtest::answerNextBox(QMessageBox::Ok, 60000);
        window()->toolbar()->button(Toolbar::Bookmark)->click();
        const bool told = QTest::qWaitFor([&] { return box->answered; }, 60000);
        box->stop = true;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &old), 0);
        QVERIFY2(told, "no box");
        const QString conf = QFileInfo(Settings::settingsFilePath()).absoluteFilePath();
        QVERIFY(QFileInfo(conf).isAbsolute());
        QVERIFY2(box->text.contains("Die Einstellungen konnten nicht gespeichert werden"),
            qPrintable(box->text));
        QVERIFY2(box->text.contains("\"" + QDir::toNativeSeparators(conf) + "\""),
            qPrintable(box->text + " / " + conf));
    }
};

class tst_FavouriteRestart : public QObject
{
    Q_OBJECT
private:
    // Runs the program once as a child on `folder`; its output goes into `output`. A run
    // that kills itself counts when it was killed, the others when they end with code 0.
    static bool runProgram(
        const QString &program, const QString &phase, const QString &folder, QByteArray &output)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(PhaseVariable, phase);
        env.insert(FolderVariable, folder);
        return mapviewtest::runChild(program, env, output,
            phase == QLatin1String("set") ? mapviewtest::ChildEnd::Killed
                                          : mapviewtest::ChildEnd::Exit0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            QFile::exists(testtools::buildPath("sampledata/produkte.xml")), "no sample edition");
    }

    void favouriteSurvivesAKill()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("run");
        const QString program = QCoreApplication::applicationFilePath();
        QByteArray output;
        QVERIFY2(runProgram(program, "set", folder, output), output.constData());
        QVERIFY2(runProgram(program, "check", folder, output), output.constData());
    }

    void fullDiskNamesTheWholePath()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The settings file beside the program makes the installation portable.
        const QString program = mapviewtest::portableCopy(
            dir.filePath("program"), QCoreApplication::applicationFilePath());
        QVERIFY(!program.isEmpty());
        QByteArray output;
        QVERIFY2(runProgram(program, "full", dir.filePath("run"), output), output.constData());
    }
};

int main(int argc, char **argv)
{
    const QByteArray phase = qgetenv(PhaseVariable);
    const QString folder = qEnvironmentVariable(FolderVariable);
    if (phase == "set") {
        // Killed without the quit path, as by a crash or a power cut.
        const auto kill = [] {
            fflush(stdout);
            ::kill(::getpid(), SIGKILL);
        };
        return mapviewtest::runInProgram<SetFavourites>(argc, argv, 96, nullptr, folder, kill);
    }
    if (phase == "check") {
        const auto answer
            = [] { uncleanNotice = mapviewtest::answerNextBox(QMessageBox::Ok, 60000); };
        return mapviewtest::runInProgram<CheckFavourites>(argc, argv, 96, answer, folder);
    }
    if (phase == "full")
        return mapviewtest::runInProgram<FullDisk>(argc, argv, 96, nullptr, folder);
    QCoreApplication application(argc, argv);
    tst_FavouriteRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_favouriterestart.moc"
