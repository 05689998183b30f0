// The tool panels in the program on a copy of the sample edition: the tools panel's tools
// and their paint modes and cursors, undo and redo following the stack, the zoom panel's
// slider and animated zoom to the whole map, the colour menu, the palette and the text tool
// changing the selected item, the screenshot frame accepted into a picture of the map. Leaves
// build/tests/panels.png with the panels and a note open.
#include "../../TestTools.h"
#include "../mapview/ProgramTestMain.h"
#include "DrawingTestTools.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "annotation/ClickItems.h"
#include "annotation/GraphicsPathItem.h"
#include "annotation/NotizItem.h"
#include "annotation/SnapShotItems.h"
#include "annotation/TextContent.h"
#include "catalogue/Iconbutton.h"
#include "catalogue/Map.h"
#include "core/Language.h"
#include "core/ShellHooks.h"
#include "drawing/ColorMenu.h"
#include "drawing/FontUtilsWidget.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PaletteWidget.h"
#include "drawing/UtilsWidget.h"
#include "drawing/ZoomWidget.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/LineEdit.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/Massstab2.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/SnapShot.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QButtonGroup>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QtTest>

#include <cmath>

namespace {

const QString World = QStringLiteral("900100_004_01_01");
const QString Germany = QStringLiteral("900100_020_01_01");

using mapviewtest::app;

QAction *menuEntry(ColorMenu *menu, const QString &name)
{
    for (QAction *action : menu->menu()->actions())
        if (action->text() == name)
            return action;
    return nullptr;
}

// How much of its convex hull a picture's drawn shape fills (pixels with some opacity): near 1
// for a circle or a polygon, clearly less for a shape with bays.
double solidity(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QVector<QPoint> points;
    int area = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) {
                ++area;
                // The pixel's corners, so that the hull encloses whole pixels.
                points << QPoint(x, y) << QPoint(x + 1, y) << QPoint(x, y + 1)
                       << QPoint(x + 1, y + 1);
            }
    if (points.size() < 3)
        return 0;
    std::sort(points.begin(), points.end(), [](const QPoint &a, const QPoint &b) {
        return a.x() < b.x() || (a.x() == b.x() && a.y() < b.y());
    });
    auto cross = [](const QPoint &o, const QPoint &a, const QPoint &b) {
        return qint64(a.x() - o.x()) * (b.y() - o.y()) - qint64(a.y() - o.y()) * (b.x() - o.x());
    };
    // Monotone chain.
    QVector<QPoint> hull(2 * points.size());
    int k = 0;
    for (const QPoint &p : qAsConst(points)) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0)
            --k;
        hull[k++] = p;
    }
    for (int i = points.size() - 2, t = k + 1; i >= 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], points[i]) <= 0)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    qint64 twice = 0;
    for (int i = 0; i < hull.size(); ++i) {
        const QPoint &a = hull[i];
        const QPoint &b = hull[(i + 1) % hull.size()];
        twice += qint64(a.x()) * b.y() - qint64(b.x()) * a.y();
    }
    return twice ? area / (std::abs(twice) / 2.0) : 0;
}

} // namespace

class tst_Panels : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    PaintItemManager *drawing() const { return view()->drawingController(); }
    UtilsWidget *tools() const { return window()->utilsWidget(); }
    ZoomWidget *zoom() const { return window()->zoomWidget(); }
    MoveZoomScene *scene() const { return qobject_cast<MoveZoomScene *>(view()->scene()); }
    QCursor viewportCursor() const { return view()->view()->viewport()->cursor(); }

    bool openMap(const QString &id)
    {
        return mapviewtest::waitForMapInView(control(), id) && settle();
    }

    void clearDrawings()
    {
        tools()->triggerTool(UtilsWidget::Pointer);
        drawing()->deleteAll(false);
        drawing()->clearUndo();
        QCoreApplication::processEvents();
    }

    GraphicsPathItem *newLine()
    {
        QPainterPath path(QPointF(300, 300));
        path.lineTo(420, 360);
        return drawing()->createPathItem(path, PaintItem::Line, true, false);
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(openMap(Germany));
        tools()->move(window()->x() + 20, window()->y() + 120);
        tools()->show();
        zoom()->move(window()->x() + 80, window()->y() + 120);
        zoom()->show();
        QVERIFY(QTest::qWaitForWindowExposed(tools()));
    }

    // The program starts with the pointer; undo and redo have nothing to do.
    void startsWithPointer()
    {
        QCOMPARE(tools()->toolGroup()->checkedId(), int(UtilsWidget::Pointer));
        QCOMPARE(drawing()->paintMode(), int(PaintItem::Pointer));
        QVERIFY(!tools()->button(UtilsWidget::Undo)->isEnabled());
        QVERIFY(!tools()->button(UtilsWidget::Redo)->isEnabled());
        // The shown map has a scale, so the distance tool is offered.
        QVERIFY(tools()->button(UtilsWidget::Measure)->isEnabled());
    }

    // Each tool and each palette shape gives its paint mode and its cursor on the map.
    void toolModes_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("mode");
        QTest::newRow("pointer") << int(UtilsWidget::Pointer) << QString() << 0;
        QTest::newRow("measure") << int(UtilsWidget::Measure) << QString() << 8;
        QTest::newRow("text") << int(UtilsWidget::Text) << QString() << 6;
        QTest::newRow("freehand") << int(UtilsWidget::Paint) << "btnFreehand" << 1;
        QTest::newRow("line") << int(UtilsWidget::Paint) << "btnLine" << 2;
        QTest::newRow("polyline") << int(UtilsWidget::Paint) << "btnPolyLine" << 3;
        QTest::newRow("free form") << int(UtilsWidget::Paint) << "btnFreehandFill" << 4;
        QTest::newRow("polygon") << int(UtilsWidget::Paint) << "btnPolygonFill" << 5;
        QTest::newRow("triangle") << int(UtilsWidget::Paint) << "btnTriangleFill" << 11;
        QTest::newRow("square") << int(UtilsWidget::Paint) << "btnRectFill" << 12;
        QTest::newRow("circle") << int(UtilsWidget::Paint) << "btnCircleFill" << 14;
    }
    void toolModes()
    {
        QFETCH(int, tool);
        QFETCH(QString, shape);
        QFETCH(int, mode);
        tools()->triggerTool(UtilsWidget::Pointer);
        QCOMPARE(viewportCursor().shape(), Qt::ArrowCursor);
        tools()->triggerTool(tool);
        PaletteWidget *palette = tools()->palette();
        if (!shape.isEmpty()) {
            QTRY_VERIFY(palette->isVisible());
            palette->findChild<QToolButton *>(shape)->click();
            for (QAbstractButton *width : palette->widthGroup()->buttons())
                QCOMPARE(width->isEnabled(), mode >= 1 && mode <= 3);
        } else {
            QVERIFY(!palette->isVisible());
        }
        QCOMPARE(tools()->toolGroup()->checkedId(), tool);
        QCOMPARE(drawing()->paintMode(), mode);
        QVERIFY(viewportCursor() == control()->toolCursor(ZRViewControl::ToolCursors, mode));
        if (mode != 0)
            QCOMPARE(viewportCursor().shape(), Qt::BitmapCursor);
    }

    // Choosing a tool closes the palette; the fold label folds the panel and hides it too.
    void paletteFollowsTools()
    {
        tools()->triggerTool(UtilsWidget::Paint);
        QTRY_VERIFY(tools()->palette()->isVisible());
        // The body's labels are named like the header's title label.
        QWidget *body = tools()->palette()->findChild<QWidget *>(QStringLiteral("paletteBody"));
        QCOMPARE(
            body->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Farbe"));
        QWidget *text = tools()->textPanel()->findChild<QWidget *>(QStringLiteral("textstyle"));
        QCOMPARE(
            text->findChild<QLabel *>(QStringLiteral("label"))->text(), QStringLiteral("Stil"));
        QVERIFY(tools()->paletteFlag());
        tools()->hide();
        QVERIFY(!tools()->palette()->isVisible());
        tools()->show();
        QTRY_VERIFY(tools()->palette()->isVisible());
        tools()->triggerTool(UtilsWidget::Measure);
        QVERIFY(!tools()->palette()->isVisible());
        QVERIFY(!tools()->paletteFlag());
        tools()->triggerTool(UtilsWidget::Pointer);
    }

    // Undo and redo are enabled exactly while the stack has a step to take.
    void undoRedoFollowStack()
    {
        clearDrawings();
        Button *undo = tools()->button(UtilsWidget::Undo);
        Button *redo = tools()->button(UtilsWidget::Redo);
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        drawing()->createItem(PaintItem::TriangleFill, QPointF(300, 300));
        QCOMPARE(drawing()->itemList().size(), 1);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->click();
        QCOMPARE(drawing()->itemList().size(), 0);
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        redo->click();
        QCOMPARE(drawing()->itemList().size(), 1);
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        // A map load starts a clean stack.
        drawing()->clearUndo();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        clearDrawings();
    }

    // "Loeschen" takes the selected item only; with nothing to delete it says so.
    void deleteButton()
    {
        clearDrawings();
        drawing()->createItem(PaintItem::RectFill, QPointF(300, 300));
        drawing()->createItem(PaintItem::RectFill, QPointF(500, 300));
        tools()->triggerTool(UtilsWidget::Text);
        drawing()->itemList().first()->setSelected(true);
        tools()->button(UtilsWidget::Delete)->click();
        QCOMPARE(drawing()->itemList().size(), 1);
        QCOMPARE(tools()->toolGroup()->checkedId(), int(UtilsWidget::Pointer));

        clearDrawings();
        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        tools()->button(UtilsWidget::Delete)->click();
        QCOMPARE(ok.count, 1);
        QCOMPARE(ok.text, QStringLiteral("Keine Elemente zum Löschen vorhanden."));
        QVERIFY(ok.parent);
        QCOMPARE(ok.parent, ShellHooks::topWidget());
    }

    // The note button puts a new note on the map.
    void noteButtonInsertsNote()
    {
        clearDrawings();
        tools()->button(UtilsWidget::Note)->click();
        const auto items = drawing()->itemList();
        QCOMPARE(items.size(), 1);
        QVERIFY(dynamic_cast<NotizItem5 *>(items.first()));
        clearDrawings();
    }

    // The map's Delete key removes the selected item and returns to the pointer.
    void deleteKeyReturnsToPointer()
    {
        clearDrawings();
        drawing()->createItem(PaintItem::CircleFill, QPointF(300, 300));
        tools()->triggerTool(UtilsWidget::Measure);
        drawing()->itemList().first()->setSelected(true);
        // A held key's repeats do nothing: holding Delete removes one item only.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(scene(), &repeat);
        QCOMPARE(drawing()->itemList().size(), 1);
        QCOMPARE(tools()->toolGroup()->checkedId(), int(UtilsWidget::Measure));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(scene(), &press);
        QCOMPARE(drawing()->itemList().size(), 0);
        QCOMPARE(tools()->toolGroup()->checkedId(), int(UtilsWidget::Pointer));
        QCOMPARE(drawing()->paintMode(), 0);
    }

    // Holding Shift in a drawing tool shows the plain cursor; releasing it the tool's again.
    void shiftShowsPointerCursor()
    {
        tools()->triggerTool(UtilsWidget::Text);
        const QCursor textCursor
            = control()->toolCursor(ZRViewControl::ToolCursors, PaintItem::Text);
        QVERIFY(viewportCursor() == textCursor);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QCoreApplication::sendEvent(scene(), &press);
        QCOMPARE(viewportCursor().shape(), Qt::ArrowCursor);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(scene(), &release);
        QVERIFY(viewportCursor() == textCursor);
        tools()->triggerTool(UtilsWidget::Pointer);
    }

    // The slider's ends and its step, and zoom changes on the map moving the slider without
    // being fed back.
    void zoomSlider()
    {
        QCOMPARE(ZoomWidget::levelForPosition(0), 0.0499999523f);
        QVERIFY(qFuzzyCompare(ZoomWidget::levelForPosition(100), 2.0f));
        QCOMPARE(ZoomWidget::positionForLevel(ZoomWidget::levelForPosition(37)), 37);

        QSlider *slider = zoom()->slider();
        slider->setValue(40);
        QCOMPARE(scene()->zoomLevel(), ZoomWidget::levelForPosition(40));
        const float before = scene()->zoomLevel();
        zoom()->item(QStringLiteral("ZoomPlus"))->button()->click();
        QCOMPARE(slider->value(), 45);
        QVERIFY(qAbs(scene()->zoomLevel() - before - 0.0975f) < 1e-5f);
        zoom()->item(QStringLiteral("ZoomMinus"))->button()->click();
        QCOMPARE(slider->value(), 40);
        // Every step up from the bottom lands on its own position, not one below it.
        slider->setValue(0);
        for (int position = 5; position <= 100; position += 5) {
            zoom()->item(QStringLiteral("ZoomPlus"))->button()->click();
            QCOMPARE(slider->value(), position);
            QCOMPARE(scene()->zoomLevel(), ZoomWidget::levelForPosition(position));
        }

        // As a wheel step does: the scene reports, the slider follows, the zoom stays.
        scene()->setZoomLevel(0.7f);
        QCOMPARE(slider->value(), ZoomWidget::positionForLevel(0.7f));
        QCOMPARE(scene()->zoomLevel(), 0.7f);
        // The next slider move by the user still zooms.
        slider->setValue(slider->value() + 5);
        QCOMPARE(scene()->zoomLevel(), ZoomWidget::levelForPosition(slider->value()));
    }

    // Zoom to screen shows the whole map and a second press returns to where the view was.
    void zoomToScreen()
    {
        zoom()->slider()->setValue(60);
        const float start = scene()->zoomLevel();
        const QRectF rect = scene()->sceneRect();
        const QPointF centre = scene()->sceneToMap(rect.center());
        const QSize image = view()->map()->imageSize();
        double target;
        if (rect.width() > rect.height()) {
            target = rect.height() / image.height();
            if (image.width() * target >= rect.width())
                target = rect.width() / image.width();
        } else {
            target = rect.width() / image.width();
        }
        Button *button = zoom()->zoomToScreenButton(false);
        button->click();
        QVERIFY(!button->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
        QVERIFY(zoom()->isZoomedOut());
        QVERIFY(qAbs(scene()->zoomLevel() - float(target)) < 1e-4f);
        const QPointF shownCentre = scene()->sceneToMap(rect.center());
        QVERIFY(qAbs(shownCentre.x() - image.width() / 2.0) < 2);
        QVERIFY(qAbs(shownCentre.y() - image.height() / 2.0) < 2);

        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 10000);
        QVERIFY(!zoom()->isZoomedOut());
        QVERIFY(qAbs(scene()->zoomLevel() - start) < 1e-4f);
        const QPointF back = scene()->sceneToMap(rect.center());
        QVERIFY(qAbs(back.x() - centre.x()) < 2);
        QVERIFY(qAbs(back.y() - centre.y()) < 2);
    }

    // The twelve colours, the default entry, picking, clicking and showing a colour.
    void colourMenu()
    {
        Button button;
        ColorMenu menu;
        menu.colours = paintColours();
        QCOMPARE(paintColour(menu.colours, QStringLiteral("schwarz")), QColor(0, 0, 0));
        menu.attach(&button, paintColour(menu.colours, QStringLiteral("schwarz")));
        QStringList names;
        for (QAction *action : menu.menu()->actions())
            names << action->text();
        QCOMPARE(names,
            QStringList({"Dunkelblau", "Gelb", "Grau", "Grün", "Hellblau", "Mittelblau", "Orange",
                "Pink", "Rot", "Schwarz", "Violett", "Weiß"}));
        QCOMPARE(menu.menu()->defaultAction()->text(), QStringLiteral("Schwarz"));

        QSignalSpy spy(&menu, &ColorMenu::signalChangePaintColor);
        menuEntry(&menu, QStringLiteral("Rot"))->trigger();
        QCOMPARE(spy.takeLast().at(0).value<QColor>(), QColor(255, 24, 20));
        QCOMPARE(menu.menu()->defaultAction()->text(), QStringLiteral("Rot"));
        QCOMPARE(button.pixmap.toImage().pixelColor(int(9 * ZRApplication::instance()->scale()),
                     int(11 * ZRApplication::instance()->scale())),
            QColor(255, 24, 20));
        button.click();
        QCOMPARE(spy.takeLast().at(0).value<QColor>(), QColor(255, 24, 20));

        menu.selectColour(QColor(10, 10, 10));
        QCOMPARE(spy.count(), 0);
        menu.selectColour(QColor(0, 236, 235));
        QCOMPARE(spy.takeLast().at(0).value<QColor>(), QColor(0, 236, 235));
        QCOMPARE(menu.menu()->defaultAction()->text(), QStringLiteral("Hellblau"));
        button.click();
        QCOMPARE(spy.takeLast().at(0).value<QColor>(), QColor(0, 236, 235));
    }

    // Selecting a drawing shows its colour on the palette's button; a click on that swatch
    // keeps the drawing in the colour shown instead of painting it with an earlier pick.
    void colourButtonGivesTheColourItShows()
    {
        clearDrawings();
        tools()->triggerTool(UtilsWidget::Paint);
        PaletteWidget *palette = tools()->palette();
        QTRY_VERIFY(palette->isVisible());
        palette->findChild<QToolButton *>(QStringLiteral("btnLine"))->click();
        ColorMenu *menu = palette->colorMenu();
        menuEntry(menu, QStringLiteral("Schwarz"))->trigger();
        GraphicsPathItem *black = newLine();
        menuEntry(menu, QStringLiteral("Hellblau"))->trigger();
        QCOMPARE(black->pen.color(), QColor(0, 0, 0));
        black->setSelected(true);
        auto *button = palette->findChild<Button *>(QStringLiteral("btnColor"));
        const double s = ZRApplication::instance()->scale();
        const QPoint swatch = QPoint(int(9 * s), int(11 * s));
        QCOMPARE(button->pixmap.toImage().pixelColor(swatch), QColor(0, 0, 0));
        const QPoint picture((button->width() - button->pixmap.width()) / 2,
            (button->height() - button->pixmap.height()) / 2);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, picture + swatch);
        QCOMPARE(black->pen.color(), QColor(0, 0, 0));
        QCOMPARE(menu->currentColour(), QColor(0, 0, 0));
        clearDrawings();
    }

    // A click on the arrow that the palette's colour button shows opens the colour menu, and a
    // colour picked there is the one drawn with.
    void colourButtonOpensItsMenu()
    {
        tools()->triggerTool(UtilsWidget::Paint);
        PaletteWidget *palette = tools()->palette();
        QTRY_VERIFY(palette->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(palette));
        auto *button = palette->findChild<Button *>(QStringLiteral("btnColor"));
        QVERIFY(button);
        QMenu *menu = palette->colorMenu()->menu();
        QVERIFY(!menu->isVisible());
        // The arrow of the button's picture, which the button draws centred.
        const double s = ZRApplication::instance()->scale();
        const QPoint picture((button->width() - button->pixmap.width()) / 2,
            (button->height() - button->pixmap.height()) / 2);
        const QPoint arrow = picture + QPoint(int(27 * s) + 5, 12);
        QVERIFY2(button->rect().contains(arrow),
            qPrintable(QStringLiteral("button %1x%2").arg(button->width()).arg(button->height())));
        QSignalSpy picked(palette->colorMenu(), &ColorMenu::signalChangePaintColor);
        // The menu may run a loop of its own while open: a poll sees it and picks "Rot".
        bool opened = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            if (!menu->isVisible())
                return;
            opened = true;
            poll.stop();
            menuEntry(palette->colorMenu(), QStringLiteral("Rot"))->trigger();
            menu->close();
        });
        poll.start();
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, arrow);
        QTRY_VERIFY(opened);
        QCOMPARE(picked.takeLast().at(0).value<QColor>(), QColor(255, 24, 20));
        QCOMPARE(palette->colorMenu()->currentColour(), QColor(255, 24, 20));
        // A click on the swatch itself draws with the colour shown, without the menu.
        picked.clear();
        QTest::mouseClick(
            button, Qt::LeftButton, Qt::NoModifier, picture + QPoint(int(9 * s), int(11 * s)));
        QCOMPARE(picked.size(), 1);
        QVERIFY(!menu->isVisible());
        tools()->triggerTool(UtilsWidget::Pointer);
    }

    // After a switch of the interface language the colour menu names its colours in it, in
    // its order, and a click on the button still draws with the colour picked before.
    void colourNamesFollowTheLanguage()
    {
        tools()->triggerTool(UtilsWidget::Paint);
        ColorMenu *menu = tools()->palette()->colorMenu();
        auto names = [menu] {
            QStringList list;
            for (QAction *action : menu->menu()->actions())
                list << action->text();
            return list;
        };
        const QStringList german = names();
        menuEntry(menu, QStringLiteral("Rot"))->trigger();
        const QString before = currentLanguage();
        auto restore = qScopeGuard([&] { setLanguage(before); });
        QVERIFY(setLanguage(QStringLiteral("en")));
        QTRY_COMPARE(names(),
            QStringList({"Black", "Dark blue", "Green", "Grey", "Light blue", "Medium blue",
                "Orange", "Pink", "Red", "Violet", "White", "Yellow"}));
        QCOMPARE(menu->menu()->defaultAction()->text(), QStringLiteral("Red"));
        QSignalSpy picked(menu, &ColorMenu::signalChangePaintColor);
        tools()->palette()->colorButton()->click();
        QCOMPARE(picked.takeLast().at(0).value<QColor>(), QColor(255, 24, 20));
        // Shown from outside, the colour lands on its entry in the new order.
        menu->selectColour(QColor(0, 236, 235));
        QCOMPARE(menu->menu()->defaultAction()->text(), QStringLiteral("Light blue"));
        restore.dismiss();
        QVERIFY(setLanguage(before));
        QTRY_COMPARE(names(), german);
        tools()->triggerTool(UtilsWidget::Pointer);
    }

    // The free-form button shows a free form, not a second circle: its shape has bays where
    // the circle's, the polygon's, the triangle's and the square's are convex.
    void freeFormButtonShowsNoCircle()
    {
        PaletteWidget *palette = tools()->palette();
        auto icon = [palette](const char *name) {
            auto *b = palette->findChild<QToolButton *>(QLatin1String(name));
            return b ? b->icon().pixmap(b->iconSize()).toImage() : QImage();
        };
        // Measured on the 24-pixel pictures, where the edges of a convex shape lose a little.
        const double freeForm = solidity(icon("btnFreehandFill"));
        for (const char *convex :
            {"btnCircleFill", "btnPolygonFill", "btnTriangleFill", "btnRectFill"}) {
            const double value = solidity(icon(convex));
            QVERIFY2(freeForm < value - 0.03,
                qPrintable(
                    QStringLiteral("free form %1, %2 %3").arg(freeForm).arg(convex).arg(value)));
        }
    }

    // Line widths of the palette at two display scales.
    void paletteWidths()
    {
        const QMap<int, int> one = PaletteWidget::widthTable(1.0);
        const QMap<int, int> more = PaletteWidget::widthTable(1.25);
        QCOMPARE(QList<int>({one[1], one[3], one[4], one[6]}), QList<int>({2, 4, 6, 12}));
        QCOMPARE(QList<int>({more[1], more[3], more[4], more[6]}), QList<int>({2, 5, 7, 15}));
    }

    // The rotation buttons show the way they turn: the arrow heads down the left side of its
    // circle for counter-clockwise and down the right side for clockwise, so the circle's open
    // quarter lies at the bottom left or at the bottom right.
    void rotationButtonsShowTheirDirection_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("openBottomLeft");
        QTest::newRow("counter-clockwise") << QStringLiteral("btnRotateLeft") << true;
        QTest::newRow("clockwise") << QStringLiteral("btnRotateRight") << false;
    }

    void rotationButtonsShowTheirDirection()
    {
        QFETCH(QString, button);
        QFETCH(bool, openBottomLeft);
        QToolButton *b = tools()->textPanel()->findChild<QToolButton *>(button);
        QVERIFY(b);
        const QImage icon = b->icon().pixmap(b->iconSize()).toImage();
        QVERIFY(!icon.isNull());
        auto ink = [&icon](int x0, int x1) {
            int n = 0;
            for (int y = icon.height() * 7 / 10; y < icon.height(); ++y)
                for (int x = x0; x < x1; ++x)
                    n += qAlpha(icon.pixel(x, y)) > 128;
            return n;
        };
        const int bottomLeft = ink(0, icon.width() * 2 / 5);
        const int bottomRight = ink(icon.width() * 3 / 5, icon.width());
        QCOMPARE(bottomLeft < bottomRight, openBottomLeft);
    }

    // The text tool keeps its font choice between runs.
    void textToolSettings()
    {
        FontUtilsWidget *panel = tools()->textPanel();
        panel->fontBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
        const QString family = panel->fontBox()->currentFont().family();
        panel->styleButton("text_fett")->setChecked(true);
        panel->styleButton("text_kursiv")->setChecked(false);
        panel->styleButton("text_normal")->setChecked(false);
        panel->saveSettings();
        panel->fontBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Sans")));
        panel->styleButton("text_fett")->setChecked(false);
        panel->styleButton("text_normal")->setChecked(true);
        panel->restoreSettings();
        QCOMPARE(panel->fontBox()->currentFont().family(), family);
        QVERIFY(panel->styleButton("text_fett")->isChecked());
        QVERIFY(!panel->styleButton("text_normal")->isChecked());
        QVERIFY(!panel->styleButton("text_kursiv")->isChecked());
    }

    // Selecting a drawn line shows its kind and width in the palette; colour and width
    // picked there change it with an undo step each.
    void paletteChangesSelectedPath()
    {
        clearDrawings();
        tools()->triggerTool(UtilsWidget::Paint);
        PaletteWidget *palette = tools()->palette();
        QTRY_VERIFY(palette->isVisible());
        palette->findChild<QToolButton *>(QStringLiteral("btnLine"))->click();
        palette->findChild<QToolButton *>(QStringLiteral("btnPx1"))->click();
        GraphicsPathItem *line = newLine();
        const QColor drawn = line->pen.color();
        QCOMPARE(line->pen.width(), palette->widths().value(1));
        // Another width and shape chosen for the next drawing; the selection shows the line's.
        palette->findChild<QToolButton *>(QStringLiteral("btnPx3"))->click();
        palette->findChild<QToolButton *>(QStringLiteral("btnCircleFill"))->click();

        line->setSelected(true);
        QCOMPARE(palette->shapeGroup()->checkedId(), int(PaintItem::Line));
        QCOMPARE(palette->widthGroup()->checkedId(), 1);
        // Let go, the palette shows again what the next drawing gets.
        line->setSelected(false);
        QCOMPARE(palette->shapeGroup()->checkedId(), drawing()->paintMode());
        QCOMPARE(palette->shapeGroup()->checkedId(), int(PaintItem::CircleFill));
        QCOMPARE(palette->widthGroup()->checkedId(), 4);
        line->setSelected(true);
        QCOMPARE(palette->shapeGroup()->checkedId(), int(PaintItem::Line));

        menuEntry(palette->colorMenu(), QStringLiteral("Rot"))->trigger();
        QCOMPARE(line->pen.color(), QColor(255, 24, 20));
        palette->findChild<QToolButton *>(QStringLiteral("btnPx4"))->click();
        QCOMPARE(line->pen.width(), palette->widths().value(6));
        QVERIFY(drawing()->canUndo());
        drawing()->undo();
        drawing()->undo();
        QCOMPARE(line->pen.color(), drawn);
        QCOMPARE(line->pen.width(), palette->widths().value(1));
        clearDrawings();
    }

    // The text tool: typing changes the item at once, style, colour and rotation act on it,
    // "OK" keeps it, "Abbrechen" brings back the text from before the editing and removes
    // a new text that was never confirmed.
    void textToolChangesSelectedText()
    {
        clearDrawings();
        tools()->triggerTool(UtilsWidget::Text);
        FontUtilsWidget *panel = tools()->textPanel();
        TextContent *text = drawing()->createText(QPointF(400, 300));
        QTRY_VERIFY(panel->isVisible());

        panel->textEdit()->setPlainText(QStringLiteral("Berlin"));
        QCOMPARE(text->toPlainText(), QStringLiteral("Berlin"));
        panel->styleButton("text_fett")->setChecked(false);
        panel->styleButton("text_kursiv")->setChecked(false);
        panel->styleButton("text_fett")->click();
        QCOMPARE(text->textFont().weight(), int(QFont::Bold));
        QVERIFY(!panel->styleButton("text_normal")->isChecked());
        menuEntry(panel->colorMenu(), QStringLiteral("Mittelblau"))->trigger();
        QCOMPARE(text->textColor(), QColor(0, 118, 255));
        const qreal rotation = text->rotation();
        panel->styleButton("btnRotateRight")->click();
        QVERIFY(qAbs(qAbs(text->rotation() - rotation) - 10) < 1e-3);

        panel->textButton("btnOk")->click();
        QVERIFY(!panel->isVisible());
        QVERIFY(text->confirmed);
        QCOMPARE(text->toPlainText(), QStringLiteral("Berlin"));
        QCOMPARE(tools()->toolGroup()->checkedId(), int(UtilsWidget::Pointer));

        // Editing again and cancelling restores the text.
        text->setSelected(true);
        QTRY_VERIFY(panel->isVisible());
        panel->textEdit()->setPlainText(QStringLiteral("Bonn"));
        QCOMPARE(text->toPlainText(), QStringLiteral("Bonn"));
        panel->textButton("btnAbbrechen")->click();
        QVERIFY(!panel->isVisible());
        QCOMPARE(text->toPlainText(), QStringLiteral("Berlin"));
        QCOMPARE(drawing()->itemList().size(), 1);

        // A new text left by "Abbrechen" goes.
        tools()->triggerTool(UtilsWidget::Text);
        drawing()->createText(QPointF(200, 200));
        QTRY_VERIFY(panel->isVisible());
        panel->textButton("btnAbbrechen")->click();
        QCOMPARE(drawing()->itemList().size(), 1);
        clearDrawings();
    }

    // The text tool's size buttons are one undo step each: the tools panel's undo gives the
    // text its former size back, redo the new one.
    void textSizeButtonsAreUndone_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("change");
        QTest::newRow("larger") << QStringLiteral("btnScale_plus") << 10.0;
        QTest::newRow("smaller") << QStringLiteral("btnScale_minus") << -10.0;
    }

    void textSizeButtonsAreUndone()
    {
        QFETCH(QString, button);
        QFETCH(double, change);
        clearDrawings();
        tools()->triggerTool(UtilsWidget::Text);
        FontUtilsWidget *panel = tools()->textPanel();
        TextContent *text = drawing()->createText(QPointF(400, 300));
        QTRY_VERIFY(panel->isVisible());
        panel->textEdit()->setPlainText(QStringLiteral("Berlin"));
        panel->textButton("btnOk")->click();
        text->setSelected(true);
        QTRY_VERIFY(panel->isVisible());
        const QRectF before = text->contentsRect();
        QVERIFY(before.height() > 20);

        panel->styleButton(button.toLatin1().constData())->click();
        const QRectF changed = text->contentsRect();
        QVERIFY(qAbs(changed.height() - (before.height() + change)) < 1e-6);

        Button *undo = tools()->button(UtilsWidget::Undo);
        Button *redo = tools()->button(UtilsWidget::Redo);
        QVERIFY(undo->isEnabled());
        undo->click();
        QVERIFY2(qAbs(text->contentsRect().height() - before.height()) < 1e-6,
            qPrintable(QStringLiteral("height after undo %1, before %2")
                           .arg(text->contentsRect().height())
                           .arg(before.height())));
        QVERIFY(redo->isEnabled());
        redo->click();
        QVERIFY2(qAbs(text->contentsRect().height() - changed.height()) < 1e-6,
            qPrintable(QStringLiteral("height after redo %1, changed %2")
                           .arg(text->contentsRect().height())
                           .arg(changed.height())));
        clearDrawings();
    }

    // A new text: a click into the text tool's edit and typing replace the placeholder the
    // item shows, in either language of the program; so too for a text begun at once after
    // "OK" closed the panel while it had the keyboard.
    void typingReplacesPlaceholder_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << QStringLiteral("de");
        QTest::newRow("en") << QStringLiteral("en");
    }
    void typingReplacesPlaceholder()
    {
        QFETCH(QString, language);
        const QString before = currentLanguage();
        // A failure here must not leave the later functions in the other language.
        auto restore = qScopeGuard([&] { setLanguage(before); });
        QVERIFY(setLanguage(language));
        clearDrawings();
        FontUtilsWidget *panel = tools()->textPanel();
        PlainTextEdit *edit = panel->textEdit();
        for (const QString &typed : {QStringLiteral("Halbinsel"), QStringLiteral("Bucht")}) {
            tools()->triggerTool(UtilsWidget::Text);
            TextContent *text = drawing()->createText(QPointF(400, 300));
            QTRY_VERIFY(panel->isVisible());
            QCOMPARE(text->toPlainText(), textPlaceholder());
            // The edit shows the placeholder too until the focus, which may already be there,
            // clears it.
            QVERIFY2(edit->toPlainText() == textPlaceholder()
                    || (edit->hasFocus() && edit->toPlainText().isEmpty()),
                qPrintable(edit->toPlainText()));
            // The shown panel takes the keyboard by itself.
            QVERIFY(QTest::qWaitForWindowActive(panel));
            QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, QPoint(8, 8));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));
            QTest::keyClicks(edit, typed);
            QCOMPARE(text->toPlainText(), typed);
            panel->textButton("btnOk")->click();
            QVERIFY(!panel->isVisible());
        }
        clearDrawings();
        restore.dismiss();
        QVERIFY(setLanguage(before));
    }

    // Measuring on a map of a very small scale warns that distances are approximations.
    void measureWarnsOnSmallScales()
    {
        drawingtest::BoxAnswer ok(QMessageBox::Ok);
        tools()->triggerTool(UtilsWidget::Measure);
        QCOMPARE(ok.count, view()->map()->massstab() > 49999999 ? 1 : 0);
        tools()->triggerTool(UtilsWidget::Pointer);
        QVERIFY(openMap(World));
        QVERIFY(view()->map()->massstab() > 49999999);
        tools()->triggerTool(UtilsWidget::Measure);
        QTRY_COMPARE(ok.count, 1);
        QCOMPARE(ok.text,
            QStringLiteral("Das Messen von Entfernungen in Karten dieses Maßstabes führt nur zu "
                           "Näherungswerten."));
        QVERIFY(ok.parent);
        QCOMPARE(ok.parent, ShellHooks::topWidget());
        QCOMPARE(drawing()->paintMode(), int(PaintItem::Measure));
        tools()->triggerTool(UtilsWidget::Pointer);
        QVERIFY(openMap(Germany));
    }

    // "Neutraler Hintergrund" shows whether the map is drawn grey, also after another map
    // was loaded in colour.
    void neutralBackgroundShowsTheMapsState()
    {
        Button *grey = tools()->button(UtilsWidget::ColoredOverlay);
        QVERIFY(!scene()->isGrey());
        QVERIFY(!grey->isChecked());
        grey->click();
        QVERIFY(scene()->isGrey());
        QVERIFY(grey->isChecked());
        QVERIFY(openMap(World));
        QVERIFY(!scene()->isGrey());
        grey->click();
        QCOMPARE(grey->isChecked(), scene()->isGrey());
        if (scene()->isGrey())
            grey->click();
        QVERIFY(!scene()->isGrey());
        QVERIFY(openMap(Germany));
    }

    // The map-section frame goes when another map is loaded.
    void sectionFrameRemovedByMapLoad()
    {
        tools()->triggerTool(UtilsWidget::Section);
        QVERIFY(tools()->snapShot()->frameShown);
        SnapShotFrameItem *frame = tools()->snapShot()->frameItem();
        QVERIFY(frame);
        // A fifth of the view each way, centred.
        const QRectF rect = scene()->sceneRect();
        const QRectF framed = frame->mapRectToScene(frame->frame());
        QVERIFY(qAbs(framed.width() - rect.width() / 5) < 1);
        QVERIFY(qAbs(framed.height() - rect.height() / 5) < 1);
        QVERIFY(qAbs(framed.center().x() - rect.center().x()) < 1);
        QVERIFY(qAbs(framed.center().y() - rect.center().y()) < 1);
        QVERIFY(openMap(World));
        QVERIFY(!tools()->snapShot()->frameShown);
        QVERIFY(!tools()->snapShot()->frameItem());
        QVERIFY(openMap(Germany));
    }

    // The frame dragged over the scale bar and accepted with its OK button leaves one picture
    // where the frame was: the map there, without the scale bar.
    void acceptedSectionFrameLeavesTheMapPart()
    {
        clearDrawings();
        // The map under the scale bar at the lower left.
        const QRectF map = scene()->imageRectInScene();
        scene()->panBy(QPointF(40 - map.left(), 0));
        QVERIFY(settle());
        const int before = drawing()->snapshotList().size();
        tools()->triggerTool(UtilsWidget::Section);
        SnapShotFrameItem *frame = tools()->snapShot()->frameItem();
        QVERIFY(frame);
        MainGraphicsView *graphics = view()->view();
        QWidget *viewport = graphics->viewport();
        const QPointF bar = view()->scaleBar()->bar()->sceneBoundingRect().center();
        const QPointF start = frame->mapRectToScene(frame->frame()).center();
        const QPoint from = graphics->mapFromScene(start);
        // The frame over the bar, but whole inside the view.
        const QRectF room = scene()->sceneRect().adjusted(frame->frame().width() / 2 + 10,
            frame->frame().height() / 2 + 10, -frame->frame().width() / 2 - 10,
            -frame->frame().height() / 2 - 10);
        const QPointF target(
            qBound(room.left(), bar.x(), room.right()), qBound(room.top(), bar.y(), room.bottom()));
        const QPoint to = graphics->mapFromScene(target);
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        for (int i = 1; i <= 8; ++i) {
            const QPoint at = from + (to - from) * i / 8;
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)),
                Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(viewport, &move);
        }
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
        const QRectF framed = frame->mapRectToScene(frame->boundingRect());
        QVERIFY2(framed.contains(bar),
            qPrintable(QStringLiteral("%1,%2 not in %3,%4 %5x%6")
                           .arg(bar.x())
                           .arg(bar.y())
                           .arg(framed.x())
                           .arg(framed.y())
                           .arg(framed.width())
                           .arg(framed.height())));
        QVERIFY(settle());

        // What the screen shows there with every item hidden (the map alone), and with them.
        // Each of x, y, width and height rounded half up, as the picture is cut.
        const auto half = [](double v) { return int(std::floor(v + 0.5)); };
        const QRect part(
            half(framed.x()), half(framed.y()), half(framed.width()), half(framed.height()));
        const QRect onScreen(
            viewport->mapToGlobal(graphics->mapFromScene(part.topLeft())), part.size());
        QList<QGraphicsItem *> shown;
        for (QGraphicsItem *item : scene()->items()) {
            if (item->isVisible() && item != frame && !item->parentItem())
                shown.append(item);
        }
        frame->hide();
        const QImage withOverlays = screentest::waitForStill(onScreen, 5000).copy(onScreen);
        for (QGraphicsItem *item : qAsConst(shown))
            item->hide();
        const QImage mapAlone = screentest::waitForStill(onScreen, 5000).copy(onScreen);
        for (QGraphicsItem *item : qAsConst(shown))
            item->show();
        frame->show();
        const QRect whole(QPoint(0, 0), part.size());
        QVERIFY(screentest::changedPixels(withOverlays, mapAlone, whole) > 50);
        QSet<QRgb> colours;
        for (int y = 0; y < mapAlone.height(); y += 4)
            for (int x = 0; x < mapAlone.width(); x += 4)
                colours.insert(mapAlone.pixel(x, y));
        QVERIFY(colours.size() > 20);

        ClickItem2 *ok = nullptr;
        for (QGraphicsItem *child : frame->childItems()) {
            auto *button = dynamic_cast<ClickItem2 *>(child);
            if (button && button->id == SnapShot::TakeSnapshot)
                ok = button;
        }
        QVERIFY(ok && ok->isVisible());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier,
            graphics->mapFromScene(ok->sceneBoundingRect().center()));
        QTRY_VERIFY(!tools()->snapShot()->frameItem());
        QCOMPARE(drawing()->snapshotList().size(), before + 1);
        SnapShotItem *snapshot = drawing()->snapshotList().last();
        QCOMPARE(snapshot->picture().size(), part.size());
        const int off = screentest::changedPixels(snapshot->picture(), mapAlone, whole);
        QVERIFY2(off < part.width() * part.height() / 100,
            qPrintable(QStringLiteral("%1 pixels differ").arg(off)));
        // Placed where the frame was: its picture starts at the frame's corner.
        const QPointF corner = snapshot->pos()
            + QPointF(SnapShotItem::borderWidth(),
                SnapShotItem::borderWidth() + SnapShotItem::titleBarHeight());
        QVERIFY2(QLineF(corner, framed.topLeft()).length() < 1.0,
            qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
        clearDrawings();
        scene()->panBy(QPointF(map.left() - 40, 0));
        QVERIFY(settle());
    }

    // The sample map with the tools panel and the drawing palette open.
    void screenshot()
    {
        clearDrawings();
        zoom()->move(window()->x() + window()->width() - zoom()->width() - 40, window()->y() + 120);
        tools()->button(UtilsWidget::Note)->click();
        tools()->triggerTool(UtilsWidget::Paint);
        QTRY_VERIFY(tools()->palette()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(tools()->palette()));
        newLine();
        QVERIFY(settle());
        const QImage shot = screentest::settledScreen();
        QVERIFY(!shot.isNull());
        QVERIFY(shot.save(testtools::buildPath("tests/panels.png")));
        clearDrawings();
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_Panels>(argc, argv);
}

#include "tst_panels.moc"
