/*
 * Exercises the fail-safe marker, the variables file and the text table inside a temporary
 * documents folder. The same executable plays two parts: with --failsafe-run it acts as one
 * program run that ends properly or gets killed, otherwise it runs the Qt tests, which start it
 * again as that child. Both processes meet in the documents folder, and the child answers with one
 * line on stdout. Test slots run in the order of their declaration and share the folder, so a file
 * left by one is there for the next.
 */
#include "engine/FailsafeFile.h"
#include "util/CG3D_Vars.h"
#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/ShellFolders.h"
#include "util/TextTable.h"

#include <QtTest>

#include <cstdio>
#include <cstring>
#include <thread>

// Child mode: one run of the program as far as the fail-safe file is concerned. "clean" ends
// through the end dialog's path, "hang" waits until it is killed.
static int runFailsafeChild(const char *documents, const char *how)
{
    SetPersonalFolderOverride(QFile::decodeName(documents));
    CPaths paths;
    paths.InitUserPath(GlobalProgramTitle());
    const bool existed = FailsafeFile(GlobalProgramTitle(), 0);
    std::printf("existed=%d\n", existed ? 1 : 0);
    // stdout is a pipe here and therefore buffered. Without the flush a hanging child would never
    // deliver its line and the parent would time out.
    std::fflush(stdout);
    if (std::strcmp(how, "clean") == 0) {
        FailsafeFile(GlobalProgramTitle(), 1);
        return 0;
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

class TestEngineFiles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;

    QString failsafePath() const { return mDir.filePath("docs/Sphaerix 4/failsafe.txt"); }
    // Returns the child's first output line, or an empty string if it fails to start or stays
    // silent for 10 seconds. The child may still be running afterwards, so the caller has to wait
    // for it or kill it.
    QString runChild(const char *how, QProcess *child)
    {
        child->start(QCoreApplication::applicationFilePath(),
            {"--failsafe-run", mDir.filePath("docs"), how});
        if (!child->waitForStarted(10000) || !child->waitForReadyRead(10000))
            return QString();
        return QString::fromLatin1(child->readLine().trimmed());
    }
    // A failed QVERIFY returns from this helper only: the test is marked as failed, but its
    // remaining lines still run. The file is closed on return, so the bytes can be read back at
    // once.
    void writeBytes(const QString &p, const QByteArray &bytes)
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray readAll(const QString &p)
    {
        QFile f(p);
        // The marker text keeps an absent file apart from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(mDir.path()).mkpath("docs"));
        SetPersonalFolderOverride(mDir.filePath("docs"));
        CPaths::ResetInitFlag();
        CPaths paths;
        QVERIFY(paths.InitUserPath(GlobalProgramTitle()));
    }

    void failsafeFileMarksAKilledRun()
    {
        QProcess first;
        QCOMPARE(runChild("hang", &first), QString("existed=0"));
        QVERIFY(QFile::exists(failsafePath()));
        // Killing gives the child no chance to reach the mode 1 call that removes the file.
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        QVERIFY(QFile::exists(failsafePath())); // the killed run leaves it behind

        QProcess second;
        QCOMPARE(runChild("clean", &second), QString("existed=1"));
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(failsafePath())); // a clean end removes it

        // Besides proving the removal, this run leaves no file behind, which the first check of
        // failsafeModes relies on.
        QProcess third;
        QCOMPARE(runChild("clean", &third), QString("existed=0"));
        QVERIFY(third.waitForFinished(10000));
    }

    // Mode 0 creates the file and tells whether it was there before, mode 2 leaves it in place,
    // and mode 1 removes it. Modes 1 and 2 return false here even though the file exists.
    void failsafeModes()
    {
        QVERIFY(!FailsafeFile(GlobalProgramTitle(), 0));
        QCOMPARE(readAll(failsafePath()), QByteArray("Sphaerix - failsafe file \n"));
        QVERIFY(!FailsafeFile(GlobalProgramTitle(), 2));
        QVERIFY(QFile::exists(failsafePath()));
        QVERIFY(FailsafeFile(GlobalProgramTitle(), 0));
        QVERIFY(!FailsafeFile(GlobalProgramTitle(), 1));
        QVERIFY(!QFile::exists(failsafePath()));
    }

    // Variables file.
    void varsFileLivesInSettingsFolder()
    {
        QCOMPARE(QString::fromStdString(CG3D_Vars::GetFilename()),
            mDir.filePath("docs/Sphaerix 4/settings/vars.txt"));
    }

    void boolVariableWithDefault()
    {
        QFile::remove(QString::fromStdString(CG3D_Vars::GetFilename()));
        QVERIFY(CG3D_Vars::GetVarBool("CHECKVERSION", true));
        // The stored 0 must win over the default of true, which counted while there was no file.
        writeBytes(QString::fromStdString(CG3D_Vars::GetFilename()), "CHECKVERSION\t0\r\n");
        QVERIFY(!CG3D_Vars::GetVarBool("CHECKVERSION", true));
    }

    // An existing variable is changed in its own line and the order of lines stays. One that is
    // absent is appended at the end.
    void setIntRewritesOrAppends()
    {
        const QString file = QString::fromStdString(CG3D_Vars::GetFilename());
        writeBytes(file, "MENU_TAB\t1\r\nLANGUAGE\t0\r\n");
        CG3D_Vars::SetVarInt("MENU_TAB", 3);
        QCOMPARE(readAll(file), QByteArray("MENU_TAB\t3\r\nLANGUAGE\t0\r\n"));
        writeBytes(file, "LANGUAGE\t0\r\n");
        CG3D_Vars::SetVarInt("MENU_TAB", 3);
        QCOMPARE(readAll(file), QByteArray("LANGUAGE\t0\r\nMENU_TAB\t3\r\n"));
        int tab = 0;
        QVERIFY(CG3D_Vars::GetVarInt("MENU_TAB", &tab));
        QCOMPARE(tab, 3);
    }

    void boolAndTextVariables()
    {
        const QString file = QString::fromStdString(CG3D_Vars::GetFilename());
        QFile::remove(file);
        CG3D_Vars::SetVar<bool>("SHOWMOUSE", true);
        QCOMPARE(readAll(file), QByteArray("SHOWMOUSE\t1\r\n"));
        bool show = false;
        QVERIFY(CG3D_Vars::GetVar<bool>("SHOWMOUSE", &show));
        QVERIFY(show);
        CG3D_Vars::SetVar<bool>("SHOWMOUSE", false);
        QVERIFY(CG3D_Vars::GetVar<bool>("SHOWMOUSE", &show));
        QVERIFY(!show);
        const std::string path = "C:\\Filme";
        QVERIFY(CG3D_Vars::SetVarString("MOVIEPATH", &path));
        std::string back;
        QVERIFY(CG3D_Vars::GetVarString("MOVIEPATH", &back));
        QCOMPARE(back, path);
        unsigned int number = 0;
        CG3D_Vars::SetVarInt("ATLASNUMMER", 42);
        QVERIFY(CG3D_Vars::GetVar<unsigned int>("ATLASNUMMER", &number));
        QCOMPARE(number, 42u);
        // A name that is not in the file gives false and leaves the output as it was, so back
        // still holds the path.
        QVERIFY(!CG3D_Vars::GetVarString("OSM_NAME_01", &back));
        QCOMPARE(back, path);
    }

    void lastLineWithoutBreakIsRead()
    {
        const QString file = QString::fromStdString(CG3D_Vars::GetFilename());
        writeBytes(file, "LANGUAGE\t1\r\nMENU_TAB\t2");
        int tab = 0;
        QVERIFY(CG3D_Vars::GetVarInt("MENU_TAB", &tab));
        QCOMPARE(tab, 2);
    }

    // Text table.
    void textTable()
    {
        // Has to run before the first LoadTextTable in this process: with no table loaded, an id
        // gives "?".
        QCOMPARE(GetText(5), "?");
        const QString file = mDir.filePath("strings.tabsv");
        // The second row for id 5 is appended to the first, so "Ja" and "!" become "Ja!". Row 7
        // has no second language, which gives an empty text rather than the "?" of an unknown id.
        // The blank line and the one without tabs do not stop the rows after them from loading.
        writeBytes(file,
            "5\tJa\tYes\r\n5\t!\t!\r\n7\tNur deutsch\r\n\r\nzu kurz\r\n"
            "1110\tJa\tYes\r\n9\tletzte\tlast");
        QVERIFY(LoadTextTable(QFile::encodeName(file).constData()));
        SetTextLanguage(0);
        QCOMPARE(GetText(5), "Ja!");
        QCOMPARE(GetText(9), "letzte");
        SetTextLanguage(1);
        QCOMPARE(GetText(5), "Yes!");
        QCOMPARE(GetText(7), "");
        QCOMPARE(GetText(99), "?");
        SetTextLanguage(0);
        QVERIFY(!LoadTextTable(QFile::encodeName(mDir.filePath("missing.tabsv")).constData()));
    }

    void textBeforeBracket()
    {
        QCOMPARE(TextBeforeBracket("Paris (Frankreich)"), std::string("Paris"));
        QCOMPARE(TextBeforeBracket("  Wien "), std::string("Wien"));
    }
};

int main(int argc, char **argv)
{
    // Tested before the application object exists, so a child never gets as far as running the
    // tests itself.
    if (argc == 4 && std::strcmp(argv[1], "--failsafe-run") == 0)
        return runFailsafeChild(argv[2], argv[3]);
    QCoreApplication app(argc, argv);
    TestEngineFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_enginefiles.moc"
