// The map screen as a user works it, at the screen size of the run (tests/CMakeLists: 1920 x
// 1080 and 1280 x 800): a floating panel dragged by its header stays below the top bar and
// inside the window, and the rows of a register search read at 4.5:1 or better.
#include "../mapview/ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "core/Language.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mapview/ZRLocatorWidget2.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRSkinManager.h"
#include "ui_ResultWidget5.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QWindow>
#include <QtTest>

class tst_MainScreen : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    // Presses the left button on the panel's header, moves the pointer by step px per event
    // until it has gone by, and releases it; the events go through the panel's window as the
    // window system's do.
    static void dragHeader(QWidget *panel, QWidget *header, const QPoint &by, int steps)
    {
        QWindow *window = panel->windowHandle();
        QPoint at = header->mapToGlobal(QPoint(header->width() / 3, header->height() / 2));
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(at));
        for (int i = 1; i <= steps; ++i) {
            const QPoint next = at + by * i / steps - by * (i - 1) / steps;
            QTest::mouseMove(window, panel->mapFromGlobal(next));
            at = next;
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, panel->mapFromGlobal(at));
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QTRY_VERIFY(window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(mapviewtest::waitForMapInView(control(), QStringLiteral("900100_020_01_01")));
        QVERIFY(settle());
        // The map page with its panels out, placed where they stay.
        QTest::mouseClick(
            window()->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
        QTRY_VERIFY(window()->locatorWidget()->isVisible());
        screentest::settledScreen(5000);
    }

    // The navigator's header dragged until the panel lies over the top bar, above the screen's
    // top edge, past the window's left edge, or past its right and bottom edges, its middle
    // still on the screen: the panel stops below the top bar and inside the window, its header
    // where the pointer reaches it, and the search field stays uncovered.
    void draggedPanelStaysReachable_data()
    {
        // Where the drag would take the panel's top-left, as fractions of the panel's size
        // from the screen's top-left or, negative, from its bottom-right; -1 keeps where it is.
        QTest::addColumn<QPointF>("to");
        QTest::newRow("onto the top bar") << QPointF(-1.0, 0.0);
        QTest::newRow("above the screen") << QPointF(-1.0, -0.4);
        QTest::newRow("left past the window") << QPointF(-0.4, 0.3);
        QTest::newRow("past right and bottom") << QPointF(-0.6, -0.6);
    }

    void draggedPanelStaysReachable()
    {
        QFETCH(QPointF, to);
        ZRSkinManager *main = window();
        ZRLocatorWidget2 *navigator = main->locatorWidget();
        QTRY_VERIFY(navigator->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(navigator));
        QWidget *header = navigator->header();
        const QRect before = navigator->geometry();
        const QRect screen = navigator->screen()->geometry();
        const auto place = [](double f, int size, int first, int last) {
            return f >= 0 ? first + int(f * size) : last + 1 + int(f * size);
        };
        QPoint target(place(to.x(), before.width(), screen.left(), screen.right()),
            place(to.y(), before.height(), screen.top(), screen.bottom()));
        if (to.x() == -1.0)
            target.setX(before.x());
        dragHeader(navigator, header, target - before.topLeft(), 40);

        QWidget *bar = main->findChild<QWidget *>(QStringLiteral("topBarWidget"));
        QVERIFY(bar);
        const QRect panel = navigator->frameGeometry();
        const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
        const QRect below = client.adjusted(0, globalRect(bar).height(), 0, 0);
        QVERIFY2(below.contains(panel),
            qPrintable(QStringLiteral("navigator %1 outside %2 (window %3, top bar %4)")
                           .arg(describe(panel), describe(below), describe(client),
                               describe(globalRect(bar)))));
        QVERIFY2(!panel.intersects(globalRect(main->searchLineEdit())),
            qPrintable(QStringLiteral("navigator %1 covers the search field %2")
                           .arg(describe(panel), describe(globalRect(main->searchLineEdit())))));
        // What the window system shows at the header's middle is the panel.
        const QPoint grip = globalRect(header).center();
        QCOMPARE(QApplication::topLevelAt(grip), static_cast<QWidget *>(navigator));

        // And the header drags the panel back into the middle, which shows that the drags reach
        // it at all.
        const QPoint home = client.center() - globalRect(header).center();
        dragHeader(navigator, header, home, 20);
        QTRY_VERIFY2((globalRect(header).center() - client.center()).manhattanLength() <= 4,
            qPrintable(describe(globalRect(header))));
    }

    // "Muenchen" typed into the top bar's search field: every text of the result rows, the
    // group heading included, stands out at 4.5:1 from the pixels drawn behind it, in German
    // and English.
    void searchRowsReadable_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("en") << QStringLiteral("en");
    }

    void searchRowsReadable()
    {
        QFETCH(QString, language);
        QVERIFY(setLanguage(language));
        auto german = qScopeGuard([] { setLanguage(QStringLiteral("de")); });
        ZRSkinManager *main = window();
        QLineEdit *field = main->searchLineEdit();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("Muenchen"));
        QTest::keyClick(field, Qt::Key_Return);
        ZRResultWidget *results = main->resultWidget();
        QTRY_VERIFY(results->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(results));
        QCOMPARE(results->lastSearchText(), QStringLiteral("Muenchen"));
        MultisortTableView *table = results->ui->tvAllMaps;
        QTRY_VERIFY(table->isVisible() && table->model()->rowCount() > 1);
        table->clearSelection();
        QAbstractItemModel *model = table->model();
        QStringList faint;
        int texts = 0;
        const QImage shot = table->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                const QString text = index.data().toString();
                const QRect cell = table->visualRect(index);
                if (text.isEmpty() || cell.isEmpty() || table->isRowHidden(row))
                    continue;
                ++texts;
                // Inside the row's separator line, which is white.
                const QRect inner = cell.adjusted(2, 2, -2, -3);
                const QRect area(inner.topLeft() * ratio, inner.size() * ratio);
                QColor ink, ground;
                const double value = screentest::renderedContrast(shot, area, &ink, &ground);
                if (value < 4.5)
                    faint << QStringLiteral("\"%1\": %2 on %3 (%4:1)")
                                 .arg(text, ink.name(), ground.name())
                                 .arg(value, 0, 'f', 2);
            }
        }
        QVERIFY2(texts >= 4, qPrintable(QString::number(texts)));
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral("; "))));
        results->close();
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MainScreen>(argc, argv);
}

#include "tst_mainscreen.moc"
