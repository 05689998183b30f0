// The map screen as a user works it, at the screen size of the run (tests/CMakeLists: 1920 x
// 1080 and 1280 x 800): a floating panel dragged by its header stays below the top bar and
// inside the window, the rows of a register search read at 4.5:1 or better, and the windows
// lie over each other as the user opened them (the save form over the map browser, the panels
// over the main window when a second start brings it to the front).
#include "../PanelDrag.h"
#include "../mapview/ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "core/Language.h"
#include "core/SingleApplication.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/MainWindowHost.h"
#include "mainwindow/kit/MultisortTableView.h"
#include "mainwindow/kit/Toolbar.h"
#include "mapview/ZRLocatorWidget2.h"
#include "search/ZRResultWidget.h"
#include "shell/ZRSkinManager.h"
#include "shell/ZRSzeneInputWidget.h"
#include "ui_ResultWidget5.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDataStream>
#include <QLineEdit>
#include <QLocalSocket>
#include <QRegion>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

class tst_MainScreen : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    // The name of the window the X server shows at the point (global), after this program's
    // requests so far.
    static QString windowAt(const QPoint &p)
    {
        QWidget *top = QApplication::topLevelAt(p);
        return top ? top->objectName() : QStringLiteral("(none)");
    }

    // The floating windows of the main window now shown.
    QList<ZRWidget *> shownPanels() const
    {
        QList<ZRWidget *> panels;
        for (ZRWidget *panel : window()->findChildren<ZRWidget *>())
            if (panel->isWindow() && panel->isVisible())
                panels << panel;
        return panels;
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

    // At the start the top bar's empty search field shows its whole hint, which tells that it
    // takes page numbers too.
    void searchHintWholeAtStart()
    {
        QLineEdit *field = window()->searchLineEdit();
        QVERIFY(field->text().isEmpty());
        QCOMPARE(
            field->placeholderText(), QStringLiteral("Suche im Register oder nach Seitenzahl"));
        const QString clipped = screentest::clippedPlaceholder(field);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped));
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
        paneltest::dragHeader(navigator, header, target - before.topLeft(), 40);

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
        paneltest::dragHeader(navigator, header, home, 20);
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

    // Two maps side by side: the map browser opens to choose the second. "Speichern" puts the
    // save form over the browser, and again after the browser was closed and opened anew (the
    // form's window exists by then, under the browser's), and the panels that lay under the
    // browser stay under it.
    void saveFormOverTheOpenBrowser()
    {
        ZRSkinManager *main = window();
        QTest::mouseClick(main->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
        ZRLocatorWidget2 *navigator = main->locatorWidget();
        QTRY_VERIFY(navigator->isVisible());
        // The navigator in the middle, where the browser opens over it.
        const QRect client(main->mapToGlobal(QPoint(0, 0)), main->size());
        paneltest::dragHeader(navigator, navigator->header(),
            client.center() - globalRect(navigator->header()).center(), 20);
        Toolbar *bar = main->toolbar();
        QTest::mouseClick(bar->button(Toolbar::AddMap), Qt::LeftButton);
        ZRUbersichtenWidget2 *browser = main->ubersichtenWidget();
        auto back = qScopeGuard([main] {
            if (main->hasSzeneInputWidget())
                main->szeneInputWidget()->slotClose();
            main->closeUbersichten();
            QTest::mouseClick(main->toolbar()->button(Toolbar::RemoveMap), Qt::LeftButton);
        });
        QTRY_VERIFY(control()->otherView());
        QTRY_VERIFY(browser->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(browser));
        QAbstractButton *browserButton
            = main->topBarButtons()->button(MainWindowHost::BrowserButton);
        for (int round = 1; round <= 2; ++round) {
            if (round == 2) {
                QTest::mouseClick(browserButton, Qt::LeftButton);
                QTRY_VERIFY(!browser->isVisible());
                QTest::mouseClick(browserButton, Qt::LeftButton);
                QTRY_VERIFY(browser->isVisible());
                QVERIFY(QTest::qWaitForWindowExposed(browser));
            }
            QTest::mouseClick(bar->button(Toolbar::SaveScene), Qt::LeftButton);
            ZRSzeneInputWidget *form = main->szeneInputWidget();
            QTRY_VERIFY(form->isVisible());
            QVERIFY(QTest::qWaitForWindowExposed(form));
            QVERIFY(browser->isVisible());
            const QPoint middle = form->frameGeometry().center();
            QTRY_COMPARE_WITH_TIMEOUT(windowAt(middle), form->objectName(), 2000);
            // Where a panel lies under the browser and the form leaves it in sight.
            QStringList over;
            int looked = 0;
            for (ZRWidget *panel : shownPanels()) {
                if (panel == browser || panel == form)
                    continue;
                const QRegion seen = QRegion(panel->frameGeometry() & browser->frameGeometry())
                    - QRegion(form->frameGeometry());
                if (seen.isEmpty())
                    continue;
                ++looked;
                const QPoint p = seen.begin()->center();
                const QString shown = windowAt(p);
                if (shown != browser->objectName())
                    over << QStringLiteral("%1 at %2,%3").arg(shown).arg(p.x()).arg(p.y());
            }
            QVERIFY2(looked > 0, "no panel lies under the browser");
            QVERIFY2(over.isEmpty(),
                qPrintable(QStringLiteral("round %1, over the browser: %2")
                               .arg(round)
                               .arg(over.join(QStringLiteral(", ")))));
            QTest::mouseClick(
                form->findChild<QAbstractButton *>(QStringLiteral("btnAbbrechen")), Qt::LeftButton);
            QTRY_VERIFY(!form->isVisible());
        }
    }

    // Started again, the program hands over to the running one, which comes to the front: its
    // panels stay over the map window, where they were.
    void panelsStayOverTheWindowOnASecondStart()
    {
        ZRSkinManager *main = window();
        QTest::mouseClick(main->topBarButtons()->button(MainWindowHost::MapButton), Qt::LeftButton);
        QTRY_VERIFY(main->locatorWidget()->isVisible());
        const QList<ZRWidget *> panels = shownPanels();
        QVERIFY2(panels.size() >= 3, qPrintable(QString::number(panels.size())));
        for (ZRWidget *panel : panels)
            QVERIFY(QTest::qWaitForWindowExposed(panel));
        const auto covered = [&] {
            QStringList names;
            for (ZRWidget *panel : panels)
                if (windowAt(panel->frameGeometry().center()) == main->objectName())
                    names << panel->objectName();
            return names;
        };
        QCOMPARE(covered(), QStringList());

        // What a second start sends: the scene file it was given, here none.
        auto *program = qobject_cast<SingleApplication *>(qApp);
        QVERIFY(program);
        QSignalSpy shownUp(program, &SingleApplication::signalShowUp);
        QLocalSocket second;
        second.connectToServer(SingleApplication::serverName());
        QVERIFY(second.waitForConnected(5000));
        QByteArray message;
        QDataStream out(&message, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_6);
        out << QString();
        second.write(message);
        second.flush();
        QTRY_COMPARE(shownUp.count(), 1);
        QTRY_VERIFY2(covered().isEmpty(),
            qPrintable(
                QStringLiteral("under the main window: ") + covered().join(QStringLiteral(", "))));
        QCOMPARE(main->locatorWidget()->isVisible(), true);
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_MainScreen>(argc, argv);
}

#include "tst_mainscreen.moc"
