/*
 * Runs the movable panels of the main window, together with the settings file and the drag helper,
 * against a real window on screen. The tests share one top-level widget and one settings file in a
 * temporary folder, both set up before the first test. A panel's name is also its section in that
 * file, so tests use different names to stay apart. Several tests build an object, let it go out
 * of scope, then read the file or build a second object of the same name to see what was kept.
 */
#include "core/Settings.h"
#include "mainwindow/kit/ApplicationWindow.h"
#include "mainwindow/kit/DragMoveCharm.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mainwindow/skin/MyUI.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

// A panel whose flags the test can set, as derived panels do in their constructors.
class Panel : public ZRWidget
{
public:
    explicit Panel(const QString &name, QWidget *parent = nullptr)
        : ZRWidget(name, parent)
    {
        // Same size as sizeHint(), so a resize to the hint changes nothing. The positions expected
        // below count on 120 x 80.
        resize(120, 80);
    }
    // Called before show() in the tests here, because a stored place is read back when the panel
    // is shown.
    void setFlags(bool plain, bool full, bool centre)
    {
        plainVisibility = plain;
        storesFullGeometry = full;
        centerWhenUnplaced = centre;
    }
    QSize sizeHint() const override { return QSize(120, 80); }
};

class TestZRWidget : public QObject
{
    Q_OBJECT

private:
    // Deletes its folder, and the settings file in it, when the test object is destroyed.
    QTemporaryDir dir;
    // Null until initTestCase(). Panels that use it as parent are locals of their tests, so they
    // are gone before cleanupTestCase() deletes it.
    QWidget *main = nullptr;

    // Reads the file from disk instead of asking a Settings object, so a test sees what was really
    // written. A file that cannot be opened reads as empty text.
    QString settingsText()
    {
        QFile f(Settings::settingsFilePath());
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // Must come before the first Settings or panel is made, so that the tests read and write
        // only the temporary file.
        Settings::setSettingsFilePath(dir.filePath(QStringLiteral("kartovia.conf")));
        main = new QWidget;
        main->setGeometry(100, 100, 800, 600);
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
        ZRWidget::setMainWindow(main);
    }

    void cleanupTestCase() { delete main; }

    void settingsDropsDefaultsAndRepeats()
    {
        {
            // The inner block matters: the file is read only after the Settings object is gone.
            Settings s(QStringLiteral("optionen"));
            s.setDefault(QStringLiteral("n"), 1);
            s.setValue(QStringLiteral("n"), 5);
            s.setValue(QStringLiteral("text"), QStringLiteral("Grüße"));
        }
        QVERIFY(settingsText().contains(QLatin1String("n=5")));
        QVERIFY(settingsText().contains(QStringLiteral("text=Grüße"))); // UTF-8, not escaped
        {
            Settings s(QStringLiteral("optionen"));
            s.setDefault(QStringLiteral("n"), 1);
            // The string "1" matches the integer default 1, so the stored 5 is dropped and reading
            // gives 1 again, even if the caller passes an empty fallback. An invalid QVariant
            // removes a key.
            s.setValue(QStringLiteral("n"), QStringLiteral("1")); // equal to the default
            QCOMPARE(s.value(QStringLiteral("n")).toInt(), 1);
            QCOMPARE(s.value(QStringLiteral("missing"), 7).toInt(), 7);
            QCOMPARE(s.value(QStringLiteral("n"), QString()).toInt(), 1);
            s.setValue(QStringLiteral("gone"), 3);
            s.setValue(QStringLiteral("gone"), QVariant());
        }
        // Searches the whole file, so a key ending in n from another section would fail it too.
        QVERIFY(!settingsText().contains(QLatin1String("n=")));
        QVERIFY(!settingsText().contains(QLatin1String("gone")));
        const QDateTime before = QFileInfo(Settings::settingsFilePath()).lastModified();
        // Lets the clock move on, so that a rewrite with the unchanged value would show as a later
        // modification time.
        QTest::qWait(20);
        {
            Settings s(QStringLiteral("optionen"));
            s.setValue(QStringLiteral("text"), QStringLiteral("Grüße"));
        }
        QCOMPARE(QFileInfo(Settings::settingsFilePath()).lastModified(), before);
    }

    // The place is written when the panel is hidden and read back when it is shown again.
    void geometryRoundTrip_data()
    {
        QTest::addColumn<bool>("full");
        QTest::newRow("pos") << false;
        QTest::newRow("rect and blob") << true;
    }

    void geometryRoundTrip()
    {
        QFETCH(bool, full);
        // One name per row, so the second row cannot read the section the first one wrote.
        const QString name = full ? QStringLiteral("fullpanel") : QStringLiteral("pospanel");
        const QPoint place(main->x() + 200, main->y() + 150);
        {
            Panel p(name, main);
            p.setFlags(false, full, false);
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            p.move(place);
            if (full)
                p.resize(150, 90);
            p.hide();
        }
        QVERIFY(settingsText().contains(QStringLiteral("[%1]").arg(name)));
        // Has the constructor's 120 x 80 until shown, so 150 x 90 in the full row can only come
        // from the file.
        Panel again(name, main);
        again.setFlags(false, full, false);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.pos(), place);
        if (full)
            QCOMPARE(again.size(), QSize(150, 90));
    }

    void plainPanelWritesNothing()
    {
        Panel p(QStringLiteral("plainpanel"), main);
        p.show();
        p.move(main->x() + 10, main->y() + 10);
        p.hide();
        QVERIFY(!settingsText().contains(QLatin1String("[plainpanel]")));
    }

    // A place stored on a screen that no longer exists comes back to the main window.
    void offScreenPlaceIsPulledBack()
    {
        {
            Settings s(QStringLiteral("lostpanel"));
            s.setValue(QStringLiteral("pos"), QPoint(-30000, -30000));
        }
        Panel p(QStringLiteral("lostpanel"), main);
        p.setFlags(false, false, false);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(screen.contains(p.geometry().center()),
            qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    }

    void unplacedPanelIsCentred()
    {
        Panel p(QStringLiteral("centredpanel"), main);
        p.setFlags(false, false, true);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        // With the main window at 100,100 and 800 x 600, both centres are (499, 399) and the panel
        // lies at (440, 360). Even sizes keep the integer rounding equal on both sides.
        QCOMPARE(p.geometry().center(), main->geometry().center());
    }

    void keepInsideCorrectsOnlyOffScreenPanels()
    {
        Panel p(QStringLiteral("keeppanel"), main);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centre on a screen but outside the main window: left alone.
        p.setGeometry(screen.right() - 130, screen.bottom() - 90, 120, 80);
        p.keepInsideMainWindow();
        QCOMPARE(p.pos(), QPoint(screen.right() - 130, screen.bottom() - 90));
        // Off-screen to the left and below: bottom rule wins over the top rule.
        MyUI::setScale(1.0);
        p.setGeometry(-1000, screen.bottom() + 500, 120, 80);
        p.keepInsideMainWindow();
        const QRect m = main->geometry();
        // QRect::bottom() is one less than the real edge, hence the + 1. For a window at 100,100
        // and 800 x 600 this gives (105, 615): 5 pixels from the left, and 700 - 5 - 80 down.
        QCOMPARE(p.pos(), QPoint(m.left() + 5, m.bottom() + 1 - 5 - 80));
    }

    void foldingRestoresSizeAndMinimum()
    {
        Panel p(QStringLiteral("foldpanel"), main);
        // Declared after the panel, so both children are destroyed first and leave its child list.
        // In the other order the panel would delete stack objects.
        HeaderWidget header(&p);
        QWidget content(&p);
        p.setMinimumHeight(40);
        p.resize(200, 150);
        p.toggleFolded(&header, &content, 20, true);
        QVERIFY(p.isFolded());
        QCOMPARE(p.minimumHeight(), 24);
        QCOMPARE(p.width(), 200);
        QVERIFY(content.isHidden());
        // The same call unfolds, and must bring back the height of 150 and the minimum of 40 that
        // folding replaced with 24.
        p.toggleFolded(&header, &content, 20, true);
        QVERIFY(!p.isFolded());
        QCOMPARE(p.size(), QSize(200, 150));
        QCOMPARE(p.minimumHeight(), 40);
    }

    void dragMovesAndTracksMoved()
    {
        Panel p(QStringLiteral("dragpanel"), main);
        p.setGeometry(main->x() + 50, main->y() + 50, 120, 80);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        const QPoint start = p.pos();
        QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        // Built by hand to carry the held left button and an exact global position. From the press
        // at (30, 30) this is a step of (20, 15).
        QMouseEvent move(QEvent::MouseMove, QPointF(50, 45), p.mapToGlobal(QPoint(50, 45)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &move);
        // A second step of a few pixels moves the panel by that step only.
        const QPoint second = move.globalPos() + QPoint(3, -2);
        // The panel has already moved, so the local point is worked out anew from the global one,
        // here (33, 28). Both steps add up to (23, 13).
        QMouseEvent move1(QEvent::MouseMove, QPointF(p.mapFromGlobal(second)), second, Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &move1);
        QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(50, 45));
        QCOMPARE(p.pos(), start + QPoint(23, 13));
        QVERIFY(p.wasMoved());
        // A press inside the border strip does not count as a drag of the panel.
        QTest::mousePress(&p, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
        QMouseEvent move2(QEvent::MouseMove, QPointF(5, 5), p.mapToGlobal(QPoint(5, 5)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&p, &move2);
        QTest::mouseRelease(&p, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        // The first drag left this true, so the second press and release must have cleared it.
        QVERIFY(!p.wasMoved());
    }

    void applicationWindowKeepsGeometry()
    {
        const QRect place(main->x() + 30, main->y() + 40, 320, 200);
        {
            ApplicationWindow window(QStringLiteral("appwindow"));
            window.setGeometry(place);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            window.hide();
        }
        QVERIFY(settingsText().contains(QLatin1String("[appwindow]")));
        {
            // A run that ends before the window was ever shown keeps the stored place.
            ApplicationWindow unseen(QStringLiteral("appwindow"));
            unseen.hide();
        }
        // Third window of the same name: it must still get the 320 x 200 stored by the first,
        // although the second was hidden unshown in between.
        ApplicationWindow again(QStringLiteral("appwindow"));
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again));
        QCOMPARE(again.size(), place.size());
    }

    void charmIgnoresModifiersAndOtherButtons()
    {
        QWidget w;
        w.setGeometry(300, 300, 100, 100);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DragMoveCharm charm;
        charm.activateOn(&w);
        charm.activateOn(&w);
        const QPoint start = w.pos();
        QTest::mousePress(&w, Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 10));
        // Reports the left button as held in each use, so the charm cannot judge by the move alone
        // but has to remember which press came before. A drag wrongly started would shift the
        // widget by (30, 30).
        QMouseEvent move(QEvent::MouseMove, QPointF(40, 40), w.mapToGlobal(QPoint(40, 40)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
        QCOMPARE(w.pos(), start);
        QTest::mousePress(&w, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QApplication::sendEvent(&w, &move);
        QCOMPARE(w.pos(), start);
        // Left press, then a right release ends the drag.
        QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QTest::mouseRelease(&w, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
        QApplication::sendEvent(&w, &move);
        QCOMPARE(w.pos(), start);
    }
};

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestZRWidget)
#include "tst_zrwidget.moc"
