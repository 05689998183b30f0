/*
 * Checks the helpers that keep process-wide state: message boxes and the start stage, the fatal
 * end, user folders, window sizes, the picture cap and the error file. Most box tests put in a
 * handler that records the request and returns a button index, while the two "real" ones let a
 * modal box open and operate it from a timer. Handlers and stage are reset before a test; folder
 * overrides and other global settings are put back by the tests that change them. The executable
 * has a second role: started with "--fatal-run" it becomes the child process in which a fatal end
 * may really end the program.
 */
#include "util/CG3D_Vars.h"
#include "util/CGraflib.h"
#include "util/CPaths.h"
#include "util/CZedoreMessageBox.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"
#include "util/TextTable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QtTest>

#include <cstring>
#include <iostream>

namespace {

// Thrown by the fatal handler in fatalExitIsObservable, so that control leaves the failing call
// while the test process lives on; it carries the exit code out to the catch.
struct SFatalEnd
{
    int mCode;
};

// Child mode: a start whose documents folder is missing.
int runFatalChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SetMessageBoxHandler([](const SMessageBoxRequest &r) {
        // std::endl flushes, so the text has reached the parent's pipe before the fatal end stops
        // the process.
        std::cout << "box: " << r.mText.toStdString() << std::endl;
        return 0;
    });
    // The parent passes a path it never creates; that is what makes InitUserPath fail.
    SetPersonalFolderOverride(QFile::decodeName(argv[2]));
    CPaths paths;
    paths.InitUserPath(GlobalProgramTitle());
    // Printed only if InitUserPath returns; the parent checks that this word is absent.
    std::cout << "continued" << std::endl;
    return 0;
}

// Closes the active modal box from inside its event loop.
void closeActiveModalLater(std::function<void(QWidget *)> action)
{
    // Must be called before the box opens, because the opening call blocks until the box is
    // closed. The timer then fires in the box's own event loop; if no modal widget is up yet, it
    // arms itself again for another 50 ms. One call serves one box.
    QTimer::singleShot(50, [action]() {
        QWidget *w = QApplication::activeModalWidget();
        if (w)
            action(w);
        else
            closeActiveModalLater(action);
    });
}

} // namespace

class TestGlobals : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this object, so each uses its own names below it. "no-documents" and
    // "missing-docs" must stay uncreated, as their tests need a missing folder.
    QTemporaryDir mDir;

private slots:
    // QtTest calls this before each test function and each data row. It also drops a handler left
    // by a test that ended early at a failed check, whose lambda would refer to locals that are
    // gone.
    void init()
    {
        SetMessageBoxHandler(nullptr);
        SetFatalExitHandler(nullptr);
        GlobalSetInitStage(0);
    }

    void boxesGoThroughTheHandlerAndRaiseTheStage()
    {
        QList<SMessageBoxRequest> seen;
        QList<int> stages;
        SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
            seen << r;
            // Read inside the handler, so it is the stage while the box counts as open.
            stages << GlobalGetInitStage();
            return 0;
        });
        GlobalSetInitStage(1);
        // The byte f6 is the Latin-1 o umlaut; the check on seen[0] expects it decoded to the
        // proper letter.
        ShowMessageBox("Datei nicht gefunden: K\xf6ln");
        std::ostringstream stream;
        stream << "Zeile " << 2;
        ShowMessageBoxStream(stream);
        ShowInfoBox("OpenGL 2.1");
        QCOMPARE(GlobalGetInitStage(), 1);
        // From stage 1 the two warnings raise it to 3 while they are open; the info box leaves it
        // at 1.
        QCOMPARE(stages, (QList<int> {3, 3, 1}));
        QCOMPARE(seen[0].mText, QString::fromUtf8("Datei nicht gefunden: Köln"));
        QCOMPARE(seen[0].mTitle, QString("Sphaerix 4"));
        QCOMPARE(seen[0].mKind, EMSGBOX_WARNING);
        QCOMPARE(seen[1].mText, QString("Zeile 2"));
        QCOMPARE(seen[2].mKind, EMSGBOX_INFO);
    }

    void nestedBoxesRestoreInOrder()
    {
        QList<int> stages;
        SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
            // The inner call enters this handler again with the text "inner", which skips the
            // branch and so ends the recursion. Stages run 2, 3 (outer), 3 (inner), back to 3 when
            // inner returns, then 2: each box restores the stage it found, not a fixed one.
            if (r.mText == "outer") {
                ShowMessageBox("inner");
                stages << GlobalGetInitStage();
            }
            return 0;
        });
        GlobalSetInitStage(2);
        ShowMessageBox("outer");
        QCOMPARE(stages, QList<int> {3});
        QCOMPARE(GlobalGetInitStage(), 2);
    }

    void questionBoxAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::newRow("first button") << 0 << true;
        QTest::newRow("second button") << 1 << false;
        QTest::newRow("escape or frame") << -1 << false;
    }
    void questionBoxAnswers()
    {
        QFETCH(int, answer);
        QFETCH(bool, result);
        // If the box had other than two buttons, 99 would be returned in every row. The rows would
        // then get the same result, but they expect both true and false, so at least one would
        // fail.
        SetMessageBoxHandler(
            [answer](const SMessageBoxRequest &r) { return r.mButtons.size() == 2 ? answer : 99; });
        QCOMPARE(ShowQuestionBox("Name existiert. Ueberschreiben?"), result);
    }

    // The button texts come from the UTF-8 text table.
    void questionBoxButtonsFromTheTextTable()
    {
        const QString path = mDir.filePath("strings.tabsv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("1110\tJa, \u00fcberschreiben\tYes\r\n1111\tNein\tNo\r\n").toUtf8());
        // Closing writes out the buffered text before LoadTextTable opens the file by its path.
        file.close();
        QVERIFY(LoadTextTable(QFile::encodeName(path).constData()));
        SetTextLanguage(0);
        QStringList buttons;
        SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
            buttons = r.mButtons;
            return 0;
        });
        QVERIFY(ShowQuestionBox("Frage?"));
        QCOMPARE(buttons, (QStringList {QString("Ja, \u00fcberschreiben"), QString("Nein")}));
    }

    void realWarningBoxClosesFromTheFrame()
    {
        // init() has cleared the handler, so ShowMessageBox opens a real box with this widget as
        // its parent.
        QWidget main;
        GlobalSetMainWidget(&main);
        GlobalSetInitStage(2);
        // Stays -1 if the action never runs, which the comparison with 3 would show.
        int stageInside = -1;
        closeActiveModalLater([&](QWidget *w) {
            stageInside = GlobalGetInitStage();
            QVERIFY(qobject_cast<CZedoreMessageBox *>(w));
            QCOMPARE(w->windowTitle(), QString("Sphaerix 4"));
            QCOMPARE(w->parentWidget(), &main);
            w->close(); // the frame's close button
        });
        ShowMessageBox("Fehler");
        QCOMPARE(stageInside, 3);
        QCOMPARE(GlobalGetInitStage(), 2);
        // The widget is a local, so the global pointer must be dropped before it is destroyed.
        GlobalSetMainWidget(nullptr);
    }

    void realQuestionBoxEscapeAndAccept()
    {
        closeActiveModalLater([](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); });
        QVERIFY(!ShowQuestionBox("Frage?"));
        closeActiveModalLater([](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            QVERIFY(box);
            QCOMPARE(box->buttons().size(), 2);
            QCOMPARE(box->text(),
                QString::fromUtf8(
                    "Szene \u201e\u041c\u043e\u0441\u043a\u0432\u0430\u201c l\u00f6schen?"));
            // The button is found by its role, since the order of the buttons can differ between
            // platforms.
            for (QAbstractButton *b : box->buttons()) {
                if (box->buttonRole(b) == QMessageBox::AcceptRole)
                    b->click();
            }
        });
        QVERIFY(ShowQuestionBox(QString::fromUtf8(
            "Szene \u201e\u041c\u043e\u0441\u043a\u0432\u0430\u201c l\u00f6schen?")));
        closeActiveModalLater([](QWidget *w) { w->close(); });
        QVERIFY(!ShowQuestionBox("Frage?"));
    }

    void fatalExitIsObservable()
    {
        QStringList boxes;
        SetMessageBoxHandler([&](const SMessageBoxRequest &r) {
            boxes << r.mText;
            return 0;
        });
        // Throwing leaves GetBaseDir at the point of the fatal end, so the QFAIL after it is
        // reached only if the call returns normally.
        SetFatalExitHandler([](int code, const QString &) { throw SFatalEnd {code}; });
        SetPersonalFolderOverride(mDir.filePath("no-documents"));
        try {
            CPaths::GetBaseDir(GlobalProgramTitle());
            QFAIL("no fatal end");
        } catch (const SFatalEnd &end) {
            QCOMPARE(end.mCode, 1);
        }
        QCOMPARE(boxes, QStringList {"Ordner (CSIDL_PERSONAL) nicht gefunden"});
        ClearPersonalFolderOverride();
    }

    void fatalExitEndsTheProcessWithFailure()
    {
        // Runs this same executable again, with two arguments so that main() sees argc == 3 and
        // takes the child role. Here no fatal handler is set, so the default end of the process
        // itself is tested.
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            {"--fatal-run", mDir.filePath("missing-docs")});
        QVERIFY(child.waitForFinished(20000));
        // The exit code means something only after a normal exit; a crash would be reported here
        // first.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY(out.contains("box: Ordner (CSIDL_PERSONAL) nicht gefunden"));
        QVERIFY(!out.contains("continued"));
        QVERIFY(child.readAllStandardError().contains("***** Ordner (CSIDL_PERSONAL)"));
    }

    void userFoldersCreatedOnFirstCallOnly()
    {
        // The Greek letter lies outside Latin-1, so the folder name must survive the conversions
        // between QString and the std::string paths.
        const QString docs = mDir.filePath(QString::fromUtf8("Dokumente Ωmega"));
        QVERIFY(QDir().mkpath(docs));
        SetPersonalFolderOverride(docs);
        // Folders are created only by the first InitUserPath after this reset; without it an
        // earlier test could have used up that first call.
        CPaths::ResetInitFlag();
        CPaths paths;
        QVERIFY(paths.InitUserPath(GlobalProgramTitle()));
        const QString base = docs + "/Sphaerix 4";
        QCOMPARE(QFile::decodeName(paths.mBaseDir.c_str()), base);
        for (const char *sub :
            {"settings", "cache", "files", "veltmarmaps", "scenes", "temp", "cache/OsmCache"})
            QVERIFY2(QFileInfo(base + "/" + sub).isDir(), sub);
        QCOMPARE(QFile::decodeName(paths.mOsmCacheDir.c_str()), base + "/cache/OsmCache");
        QCOMPARE(QFile::decodeName(paths.mSettingsDir.c_str()), base + "/settings");

        // Removing a folder makes a second creation visible: the next call must succeed and fill
        // in the same paths, yet leave "temp" missing.
        QVERIFY(QDir(base + "/temp").removeRecursively());
        CPaths again;
        QVERIFY(CPaths::InitUserPath(&again, GlobalProgramTitle()));
        QVERIFY(!QFileInfo(base + "/temp").exists());
        QCOMPARE(again.mTemp, paths.mTemp);

        QFile file(base + "/cache/OsmCache/tile.dat");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        paths.ClearOsmCacheFolder();
        QVERIFY(!file.exists());
        ClearPersonalFolderOverride();
    }

    // A plain file occupies the name "settings". InitUserPath must still return true, keep the
    // file and create the other folders. No handler is set, so a message would open a real box and
    // hold up the test.
    void fileBlocksFolderSilently()
    {
        const QString docs = mDir.filePath("blocked");
        QVERIFY(QDir().mkpath(docs + "/Sphaerix 4"));
        QFile file(docs + "/Sphaerix 4/settings");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SetPersonalFolderOverride(docs);
        CPaths::ResetInitFlag();
        CPaths paths;
        QVERIFY(paths.InitUserPath(GlobalProgramTitle()));
        QVERIFY(QFileInfo(docs + "/Sphaerix 4/settings").isFile());
        QVERIFY(QFileInfo(docs + "/Sphaerix 4/cache").isDir());
        ClearPersonalFolderOverride();
    }

    void stickEditionUsesRelativeFolder()
    {
        CPaths::SetStickEdition(true);
        QCOMPARE(CPaths::GetBaseDir("Sphaerix 4"), std::string("./LocalCache/Sphaerix 4"));
        std::string out;
        CPaths::GetBaseDir(&out, "Sphaerix 4/settings");
        QCOMPARE(out, std::string("./LocalCache/Sphaerix 4/settings"));
        // The edition flag is process-wide; left on, it would send later tests to the relative
        // folder.
        CPaths::SetStickEdition(false);
    }

    void sizesAndClock()
    {
        QCOMPARE(GlobalDevicePixelRatio(), 2.0f);
        GlobalSetWindowSize(1095, 600);
        GlobalSetPanelHeight(55);
        // The panel is taken off the window height: 600 - 55 = 545. The aspect uses this reduced
        // height too.
        QCOMPARE(GlobalViewHeight(), 545.0f);
        QCOMPARE(GlobalViewAspect(), 1095.0f / 545.0f);
        // Hours are not padded, minutes and seconds get two digits: 9, 5, 30 gives 9:05:30.
        QCOMPARE(FormatClockTime(9, 5, 30), std::string("9:05:30"));
        QCOMPARE(FormatClockTime(12, 10, 9), std::string("12:10:09"));
        QCOMPARE(GlobalVersionText(), "Version 4.4.0.70");
    }

    // The user setting sets the cap of decoded pictures; anything unusable keeps the default.
    void pictureCapFromSetting_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("cap");
        const int standard = CGraflib::kDefaultMaxPictureSide;
        QTest::newRow("lowered") << true << "1024" << 1024;
        QTest::newRow("missing") << false << "" << standard;
        QTest::newRow("zero") << true << "0" << standard;
        QTest::newRow("negative") << true << "-5" << standard;
        QTest::newRow("not a number") << true << "gross" << standard;
    }
    void pictureCapFromSetting()
    {
        QFETCH(bool, present);
        QFETCH(QString, value);
        QFETCH(int, cap);
        // The row's tag makes a separate folder, such as "cap-zero", so the "missing" row does not
        // start in the folder where "lowered" set its value.
        const QString docs = mDir.filePath(QString("cap-") + QTest::currentDataTag());
        QVERIFY(QDir().mkpath(docs));
        SetPersonalFolderOverride(docs);
        CPaths::ResetInitFlag();
        CPaths paths;
        QVERIFY(paths.InitUserPath(GlobalProgramTitle()));
        if (present) {
            const std::string text = value.toStdString();
            QVERIFY(CG3D_Vars::SetVarString("MAX_PICTURE_SIDE", &text));
        }
        // Sets a cap that the load must replace: "lowered" has to end at 1024, the other rows at
        // the standard value, which shows that an unusable setting writes the default instead of
        // leaving the old cap.
        CGraflib::SetMaxPictureSide(777);
        GlobalLoadPictureCap();
        QCOMPARE(CGraflib::MaxPictureSide(), cap);
        CGraflib::SetMaxPictureSide(CGraflib::kDefaultMaxPictureSide);
        ClearPersonalFolderOverride();
    }

    void debugErrorFileAppends()
    {
        SetErrorFileFolder(mDir.path());
        AppendDebugError("***** CQGL_VeltmarZedore::Init() FAILED");
        AppendDebugError("second");
        QFile f(mDir.filePath("debug_error.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Both lines in call order, each ended by one newline, show that the second call appended
        // and did not overwrite.
        QCOMPARE(f.readAll(), QByteArray("***** CQGL_VeltmarZedore::Init() FAILED\nsecond\n"));
        SetErrorFileFolder(mDir.filePath("missing/folder"));
        AppendDebugError("lost"); // no message, no crash
        SetErrorFileFolder(QString());
    }
};

// The role is chosen before QApplication is made, because a process may hold only one application
// object and the child creates its own QCoreApplication, which needs no display. Other arguments
// go on to QtTest, for instance to select single tests.
int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--fatal-run") == 0)
        return runFatalChild(argc, argv);
    QApplication app(argc, argv);
    TestGlobals test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_globals.moc"
