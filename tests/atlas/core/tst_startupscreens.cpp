// The first screens of a start into the sample edition, each case in a child process of this
// test with folders of its own: tidy at every screen size and scale, a note back on its map
// spot at the next start, and the economy legend loaded at the start.
#include "StartupChild.h"
#include "StartupFixture.h"

#include "../../ScreenTools.h"

#include <QApplication>
#include <QSettings>

class tst_StartupScreens : public StartupFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startServer(); }

    void cleanupTestCase() { testtools::stopContentServer(server); }

    // The first screens a teacher meets, at two screen sizes and three display scales: no
    // window of the program covers another, none reaches off the screen, every button's text
    // fits. Each row runs on an X server of that size; the pictures stay in build/tests.
    void firstScreensTidy_data() { screentest::addScreenSizeRows(); }

    void firstScreensTidy()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QProcess xserver;
        const QString display = screentest::startXServer(xserver, screen);
        QVERIFY2(!display.isEmpty(), "no X server of that size");
        const QString name = QStringLiteral("screens-%1x%2-%3")
                                 .arg(screen.width())
                                 .arg(screen.height())
                                 .arg(QString(scale).replace(QLatin1Char('.'), QString()));
        for (const bool withEdition : {false, true}) {
            QTemporaryDir dir;
            QProcessEnvironment env
                = childEnvironment(dir.path(), withEdition ? "screens" : "selectscreen", "yes",
                    withEdition ? editionSettings() : "optionen/contentserver=" + base);
            env.insert("DISPLAY", display);
            env.insert("QT_QPA_PLATFORM", "xcb");
            env.insert("QT_SCALE_FACTOR", scale);
            env.insert("SCREEN_NAME", name);
            // Seven screens, split view and a language change: minutes on a busy machine.
            const ChildResult r = runChild(env, {}, 300000);
            QStringList screens;
            for (const QString &line : r.lines) {
                const QStringList f = line.split(QLatin1Char('\t'));
                if (f.value(0) != QLatin1String("SCREEN"))
                    continue;
                screens << f.value(1);
                QVERIFY2(f.value(2).isEmpty(),
                    qPrintable(f.value(1) + ": " + f.value(2).replace('|', '\n')));
            }
            const QStringList expected = withEdition
                ? QStringList {"coverflow", "map", "home", "split", "stacked", "unsplit", "map-en"}
                : QStringList {"selection"};
            QCOMPARE(screens, expected);
        }
        xserver.kill();
        xserver.waitForFinished();
    }

    // A note saved in a scene document comes back on the same spot of the map when the next
    // start of the program opens the document: its window's corner and its anchor.
    void noteStaysOnItsMapSpotAfterRestart()
    {
        QTemporaryDir dir;
        QProcessEnvironment env
            = childEnvironment(dir.path(), "notesave", "yes", editionSettings());
        const ChildResult saved = runChild(env);
        const QStringList before = saved.field("SAVED").split(QLatin1Char('\t'));
        QCOMPARE(before.size(), 5);
        const QString scene = saved.field("SCENE");
        QVERIFY(QFile::exists(scene));
        env.remove("CHILD_SETTINGS");
        env.insert("CHILD_SCRIPT", "noteload");
        const ChildResult read = runChild(env, {scene});
        const QStringList after = read.field("READ").split(QLatin1Char('\t'));
        QCOMPARE(after.size(), 5);
        auto point = [](const QStringList &f, int at) {
            return QPointF(f.value(at).toDouble(), f.value(at + 1).toDouble());
        };
        // Within a screen pixel and a half at the zoom shown.
        const double pixel = after.value(4).toDouble();
        QVERIFY(pixel > 0);
        for (int at : {0, 2}) {
            const double moved = QLineF(point(before, at), point(after, at)).length() / pixel;
            QVERIFY2(moved <= 1.5,
                qPrintable(QStringLiteral("%1 moved %2 screen pixels: %3 -> %4")
                               .arg(at == 0 ? "note" : "anchor")
                               .arg(moved)
                               .arg(saved.field("SAVED"), read.field("READ"))));
        }
        QCOMPARE(read.exitCode, 0);
    }

    // The economy legend is loaded on a plain start and on a start with a scene file, which
    // the main window opens before it announces itself.
    void economyLegendAtStart_data()
    {
        QTest::addColumn<bool>("withScene");
        QTest::newRow("plain") << false;
        QTest::newRow("scene file") << true;
    }

    void economyLegendAtStart()
    {
        QFETCH(bool, withScene);
        const QString germany = QStringLiteral("900100_020_01_01");
        QTemporaryDir dir;
        const QProcessEnvironment env
            = childEnvironment(dir.path(), "economy", "yes", editionSettings());
        // The Germany map's starter scene, a scene document of the edition.
        const QString scene
            = dir.filePath("shared/Kartovia/Material/" + germany + "/Ebenen/S_" + germany + ".zr");
        QVERIFY(QFile::exists(scene));
        const ChildResult r = runChild(env, withScene ? QStringList {scene} : QStringList());
        const QStringList economy = r.field("ECONOMY").split(QLatin1Char('\t'));
        QCOMPARE(economy.size(), 3);
        // The sample's signature file: four groups, three of them offered in the chooser.
        QCOMPARE(economy.value(0), QStringLiteral("4"));
        QCOMPARE(economy.value(1), QStringLiteral("3"));
        if (withScene)
            QCOMPARE(economy.value(2), germany);
        QCOMPARE(r.boxes, QStringList({"Beenden | Programm beenden?"}));
        QCOMPARE(r.exitCode, 0);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("CHILD_MODE"))
        return childMain(argc, argv);
    QApplication app(argc, argv);
    tst_StartupScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startupscreens.moc"
