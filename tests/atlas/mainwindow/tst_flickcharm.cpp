#include "mainwindow/kit/FlickCharm.h"

#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

// Drives a real list view under Xvfb with mouse events on its viewport.
class TestFlickCharm : public QObject
{
    Q_OBJECT

private:
    static void send(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
        Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
        QApplication::sendEvent(w, &e);
    }

    // Presses at start and drags upwards in steps, moving the pointer before every event-loop
    // turn, so every tick of the charm (however late it comes) measures a non-zero speed.
    // Returns where the pointer ends; the button stays down.
    static QPoint pressAndDragUp(QWidget *vp, QPoint start, int steps, int stepPixels)
    {
        QCursor::setPos(vp->mapToGlobal(start));
        send(vp, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QPoint at = start;
        for (int step = 0; step < steps; ++step) {
            at -= QPoint(0, stepPixels);
            QCursor::setPos(vp->mapToGlobal(at));
            send(vp, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
            // No wait after the last step: a tick that saw no move since the one before would
            // read as a stop before the release, and a busy machine can fire one in that wait.
            if (step + 1 < steps)
                QTest::qWait(5);
        }
        return at;
    }

    QListWidget *makeList()
    {
        auto *list = new QListWidget;
        for (int i = 0; i < 300; ++i)
            list->addItem(QStringLiteral("Eintrag %1").arg(i));
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->resize(200, 300);
        list->show();
        return list;
    }

private slots:
    void smallMoveStaysAClick()
    {
        std::unique_ptr<QListWidget> list(makeList());
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        FlickCharm charm;
        charm.activateOn(list.get());
        QSignalSpy clicked(list.get(), &QListWidget::itemClicked);
        QSignalSpy press(&charm, &FlickCharm2::signalPress);
        QSignalSpy release(&charm, &FlickCharm2::signalRelease);
        QWidget *vp = list->viewport();
        const QPoint at = list->visualItemRect(list->item(2)).center();
        send(vp, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        send(vp, QEvent::MouseMove, at + QPoint(0, 3), Qt::NoButton, Qt::LeftButton);
        send(vp, QEvent::MouseButtonRelease, at + QPoint(0, 3), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(clicked.count(), 0); // nothing reached the view yet
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(press.count(), 1);
        QCOMPARE(release.count(), 1);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
    }

    void dragScrollsThenCoasts()
    {
        std::unique_ptr<QListWidget> list(makeList());
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        FlickCharm charm;
        charm.activateOn(list.get());
        QSignalSpy clicked(list.get(), &QListWidget::itemClicked);
        QSignalSpy release(&charm, &FlickCharm2::signalRelease);
        QWidget *vp = list->viewport();
        const QPoint at = pressAndDragUp(vp, QPoint(100, 250), 15, 4);
        QCOMPARE(list->verticalScrollBar()->value(), 60);
        send(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        // Coasting moves further in the same direction and ends by itself.
        QTRY_VERIFY(list->verticalScrollBar()->value() > 60);
        QTRY_COMPARE_WITH_TIMEOUT(release.count(), 1, 3000);
        const int settled = list->verticalScrollBar()->value();
        QTest::qWait(60);
        QCOMPARE(list->verticalScrollBar()->value(), settled);
        QCOMPARE(clicked.count(), 0);
    }

    // Pages with lists are rebuilt when the map changes, also while a list still coasts.
    void listDeletedWhileCoasting()
    {
        auto *list = makeList();
        QVERIFY(QTest::qWaitForWindowExposed(list));
        FlickCharm charm;
        charm.activateOn(list);
        QSignalSpy release(&charm, &FlickCharm2::signalRelease);
        QWidget *vp = list->viewport();
        const QPoint at = pressAndDragUp(vp, QPoint(100, 280), 10, 25);
        send(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        const int released = list->verticalScrollBar()->value();
        QTRY_VERIFY(list->verticalScrollBar()->value() > released);
        QCOMPARE(release.count(), 0);
        delete list;
        // The next tick finds nothing left to move and ends the interaction.
        QTRY_COMPARE(release.count(), 1);
    }

    void modifiedAndOtherButtonsPass()
    {
        std::unique_ptr<QListWidget> list(makeList());
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        FlickCharm charm;
        charm.activateOn(list.get());
        QSignalSpy press(&charm, &FlickCharm2::signalPress);
        QSignalSpy pressed(list.get(), &QListWidget::itemPressed);
        QWidget *vp = list->viewport();
        const QPoint at = list->visualItemRect(list->item(1)).center();
        send(vp, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
        send(vp, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
        send(vp, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        send(vp, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        QCOMPARE(press.count(), 0);
        QCOMPARE(pressed.count(), 2); // both went straight to the view
    }

    void refusesPlainWidgets()
    {
        QWidget plain;
        FlickCharm charm;
        QTest::ignoreMessage(
            QtWarningMsg, "FlickCharm only works on QAbstractScrollArea (and derived classes)");
        QTest::ignoreMessage(QtWarningMsg, "or QWebView (and derived classes)");
        charm.activateOn(&plain);
    }
};

QTEST_MAIN(TestFlickCharm)
#include "tst_flickcharm.moc"
