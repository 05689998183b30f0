// The start-up from the splash into an edition, each case in a child process of this test with
// folders of its own and a copy of the sample edition as its data folder: the selection, the
// splash, a client's download, second starts, the federal state, a missing material folder and
// a missing edition list.
#include "StartupChild.h"
#include "StartupFixture.h"

#include "../../ScreenTools.h"

#include <QApplication>
#include <QSettings>

class tst_Startup : public StartupFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startServer(); }

    void cleanupTestCase() { testtools::stopContentServer(server); }

    // No remembered edition: the selection window with one tile, and no splash; closing it
    // asks, and Yes ends the program cleanly. The uninstaller's list of user folders is an INI
    // file that Python's configparser reads; a longer folder recorded before gets this one
    // beside it.
    void firstStartShowsSelection()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "select", "yes", "optionen/contentserver=" + base);
        const QString uninstall = dir.filePath("shared/Kartovia/uninstall.conf");
        const QString otherDocuments = dir.filePath("home/Documents/Kartovia Schule");
        {
            QSettings before(uninstall, QSettings::IniFormat);
            before.setValue("userpath/path", otherDocuments);
        }
        const ChildResult r = runChild(env);
        const QStringList select = r.field("SELECT").split(QLatin1Char('\t'));
        QCOMPARE(select.value(0), QStringLiteral("1343x755"));
        QCOMPARE(select.value(1), QStringLiteral("1"));
        QCOMPARE(select.value(2), QStringLiteral("1"));
        QVERIFY(!select.value(3).isEmpty());
        QCOMPARE(select.value(4), QStringLiteral("1"));
        QCOMPARE(select.value(5), QStringLiteral("0"));
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.pidFile.isEmpty());
        QVERIFY(!QFile::exists(r.pidFile));

        QCOMPARE(
            testtools::iniValue(uninstall, "userpath", "appdata"), dir.filePath("data/Kartovia"));
        QCOMPARE(testtools::iniValue(uninstall, "userpath", "path"),
            otherDocuments + "#" + dir.filePath("home/Documents/Kartovia"));
        QVERIFY(
            testtools::iniValue(uninstall, "userpath", "virtualstore").endsWith("VirtualStore"));
    }

    // A remembered edition starts straight from the splash into the main window; without a
    // federal state the federal-state dialog comes over it.
    void rememberedEditionStartsFromSplash()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), "remembered", "yes",
            "optionen/contentserver=" + base + ";produktmanager/id=900100");
        const ChildResult r = runChild(env);
        const QStringList main = r.field("MAIN").split(QLatin1Char('\t'));
        QCOMPARE(main.value(0), QStringLiteral("1"));
        QCOMPARE(main.value(1), QStringLiteral("0"));
        QCOMPARE(main.value(2), QStringLiteral("0"));
        QVERIFY(!main.value(3).isEmpty());
        QCOMPARE(r.field("LOCATION"), QStringLiteral("1"));
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
        // The map thumbnails were unpacked at the edition's start.
        QVERIFY(QFileInfo::exists(dir.filePath("shared/Kartovia/Material/Thumbnails")));
        QVERIFY(!QFileInfo::exists(dir.filePath("shared/Kartovia/Material/Thumbnails.zip")));
    }

    // A client installation shows the starter download on the splash, also when the user
    // retries it after a download broke off.
    void clientRetryShowsItsProgress()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), "clienttile", "ok,yes,ok,no",
            "optionen/contentserver=" + base + ";produktmanager/id=900100", false);
        QDir().mkpath(dir.filePath("shared/Kartovia/Material"));
        QFile config(dir.filePath("shared/Kartovia/index.dat"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("CLIENTMODE\t1\n");
        config.close();
        // Every download breaks off after a few bytes.
        QVERIFY(testtools::controlContentServer(base, "drop=100"));
        const ChildResult r = runChild(env);
        QVERIFY(testtools::controlContentServer(base, "drop=0"));
        QCOMPARE(r.boxes.size(), 4);
        QVERIFY2(r.boxes.at(1).contains("Startpaketes"), qPrintable(r.boxes.at(1)));
        QStringList tiles;
        for (const QString &line : r.lines) {
            if (line.startsWith("TILE\t"))
                tiles << line.mid(5);
        }
        // The error of each run shows over its tile; the questions come after the run.
        QCOMPARE(tiles, QStringList({"1", "0", "1", "0"}));
        QCOMPARE(r.exitCode, 0);
    }

    // A second start brings the running window forward as it is: still maximised, in the same
    // place, with its panels on screen.
    void secondStartKeepsWindow()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "showup", "yes", editionSettings());
        const ChildResult r = runChild(env);
        const QStringList f = r.field("SHOWUP").split(QLatin1Char('\t'));
        QCOMPARE(f.size(), 4);
        QCOMPARE(f.value(0), QStringLiteral("1"));
        QCOMPARE(f.value(1), QStringLiteral("1"));
        QVERIFY(!f.value(2).isEmpty());
        QCOMPARE(f.value(3), f.value(2));
        QCOMPARE(r.exitCode, 0);
    }

    // A window closed maximised opens maximised at the next start, filling the screen's
    // available area: the scale bar and the buttons along its bottom stay on screen.
    void maximisedWindowReopensOnTheScreen()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "maximised", "yes", editionSettings());
        for (int start = 1; start <= 3; ++start) {
            const ChildResult r = runChild(env);
            const QStringList f = r.field("FRAME").split(QLatin1Char('\t'));
            QCOMPARE(f.size(), 3);
            QVERIFY2(f.value(0) == "1",
                qPrintable(QStringLiteral("start %1: %2").arg(start).arg(f.join(' '))));
            QVERIFY2(f.value(1) == f.value(2),
                qPrintable(QStringLiteral("start %1: frame %2, screen %3")
                               .arg(start)
                               .arg(f.value(1), f.value(2))));
            QCOMPARE(r.exitCode, 0);
            env.remove("CHILD_SETTINGS");
        }
    }

    // A second start with a scene while the first one is still starting, before its edition
    // and window exist: the second ends at once, and the scene is opened in the first once its
    // window is up. The scene names the running edition but no map, so opening it ends in the
    // box that names it.
    void earlyHandOverOpensScene()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "earlyhandover", "ok,yes", editionSettings());
        const QString scene = dir.filePath("Uebergabe.zr");
        QFile file(scene);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<zr produkt=\"900100\"/>\n");
        file.close();
        env.insert("SCENE", scene);
        const ChildResult r = runChild(env);
        // The hand-over came before the edition was up.
        QCOMPARE(r.field("SECOND"), QStringLiteral("0\t0"));
        // The box that names the scene shows it reached the first program; closing it then
        // asks as always, and Yes ends it.
        QVERIFY2(r.boxes
                == QStringList({"Achtung | Die Szene \"Uebergabe\" kann nicht geladen werden (1).",
                    "Beenden | Programm beenden?"}),
            qPrintable(r.lines.join(QLatin1Char('\n'))));
        QCOMPARE(r.exitCode, 0);
    }

    // The federal state is asked once: the answer is kept where the start check and the
    // options page read it, and a later start neither asks nor forgets it. A state that an
    // earlier release kept beside the options is taken over.
    void federalStateAskedOnce_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first start") << QString() << QStringList {"1", "0"} << "Hessen";
        QTest::newRow("kept by an earlier release")
            << ";optionen/bundesland=Bremen" << QStringList {"0", "0"} << "Bremen";
    }

    void federalStateAskedOnce()
    {
        QFETCH(QString, settings);
        QFETCH(QStringList, asked);
        QFETCH(QString, shown);
        QTemporaryDir dir;
        QProcessEnvironment env = childEnvironment(dir.path(), "location", "yes",
            "optionen/contentserver=" + base + ";produktmanager/id=900100" + settings);
        for (int start = 0; start < 2; ++start) {
            const ChildResult r = runChild(env);
            QCOMPARE(r.field("LOCATION"), asked.at(start));
            QVERIFY2(r.field("OPTIONS") == shown, qPrintable(r.lines.join(QLatin1Char('|'))));
            // Closing the dialog before a state is chosen brings the program's own warning.
            const QString warning = QStringLiteral(
                "Achtung | Bitte geben Sie das Bundesland für diese Installation an.");
            QCOMPARE(r.boxes.contains(warning), asked.at(start) == "1");
            if (asked.at(start) == "1")
                QCOMPARE(r.field("BOXCLASS"), QStringLiteral("MessageWidget"));
            if (asked.at(start) == "1") {
                QCOMPARE(r.field("WEBSITE"), QStringLiteral("1"));
                QCOMPARE(r.field("DIALOGKEPT"), QStringLiteral("0"));
            }
            QCOMPARE(r.exitCode, 0);
            env.remove("CHILD_SETTINGS");
        }
    }

    // A material folder that is not there: one question, and No ends the program without
    // asking "Programm beenden?".
    void missingMaterialFolderAnsweredNo()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(dir.path(), QString(), "no",
            "optionen/contentserver=http://127.0.0.1:1;produkt/materialpath="
                + dir.filePath("nowhere"));
        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY2(r.boxes.first().startsWith("Achtung | Auf das Materialverzeichnis (\""
                     + dir.filePath("nowhere") + "\") kann nicht zugegriffen werden."),
            qPrintable(r.boxes.first()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!QFile::exists(r.pidFile));
    }

    // Neither a kept edition list nor a server: the network error, and a failure exit code.
    void noEditionListEndsWithMessage()
    {
        QTemporaryDir dir;
        const QProcessEnvironment env = childEnvironment(
            dir.path(), QString(), QString(), "optionen/contentserver=http://127.0.0.1:1", false);
        const ChildResult r = runChild(env);
        QCOMPARE(r.boxes.size(), 1);
        QVERIFY2(r.boxes.first().startsWith("Achtung | "), qPrintable(r.boxes.first()));
        QVERIFY(r.exitCode != 0);
        QVERIFY(!QFile::exists(r.pidFile));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("CHILD_MODE"))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    tst_Startup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
