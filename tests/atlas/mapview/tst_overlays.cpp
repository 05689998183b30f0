// The map overlays on their own scenes: scale bar lengths and labels, measuring-card fading,
// time-slider marks, segments, snapping and its scene-document element, the search-hit zoom,
// the navigator frame, the page-frame record and the globe hand-off file read back by the
// independent Python reader.
#include "../../TestTools.h"

#include "../../TestFolders.h"
#include "annotation/ClickItems.h"
#include "catalogue/MapInfoFile.h"
#include "mapview/GlobeHandoff.h"
#include "mapview/LocatorWidget.h"
#include "mapview/Massstab2.h"
#include "mapview/Messwerkzeug.h"
#include "mapview/PageFrame.h"
#include "mapview/PathText.h"
#include "mapview/PreviewScene.h"
#include "mapview/Timeslider.h"
#include "mapview/TimesliderItem.h"
#include "mapview/ViewScene2.h"
#include "shell/ZRSkinManager.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>

namespace {

// A left click on the scene at a scene point: press and release as the view sends them.
void clickScene(QGraphicsScene &scene, const QPointF &at)
{
    for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        QCoreApplication::sendEvent(&scene, &event);
    }
}

const QString tpxTool = testtools::sourcePath("tools/tpxfile/tpxfile.py");

} // namespace

class tst_Overlays : public QObject
{
    Q_OBJECT

private slots:
    // Scale bar: the longest power-of-two multiple of the base distance below the limit.
    void scaleBarLength_data()
    {
        QTest::addColumn<float>("km");
        QTest::addColumn<float>("pixelLength");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<qreal>("length");
        QTest::addColumn<QString>("half");
        QTest::addColumn<QString>("full");
        QTest::newRow("zoom 1") << 10.0f << 200.0f << 1.0f << 400.0 << "10"
                                << "20";
        QTest::newRow("zoom 4") << 10.0f << 200.0f << 4.0f << 400.0 << "2.5"
                                << "5";
        QTest::newRow("last candidate") << 3.0f << 200.0f << 20.0f << 250.0 << "0.09"
                                        << "0.19";
        // Even the shortest is too long: the drawn candidate is labelled.
        QTest::newRow("none fits") << 3.0f << 200.0f << 200.0f << 2500.0 << "0.09"
                                   << "0.19";
    }

    void scaleBarLength()
    {
        QFETCH(float, km);
        QFETCH(float, pixelLength);
        QFETCH(float, zoom);
        QFETCH(qreal, length);
        QFETCH(QString, half);
        QFETCH(QString, full);
        QGraphicsScene scene(0, 0, 1000, 600);
        Massstab2 bar(&scene);
        bar.setScale(pixelLength, km);
        bar.setVisible(true);
        bar.slotZoomLevel(zoom);
        QCOMPARE(bar.bar()->line().length(), length);
        QCOMPARE(bar.label(Massstab2::LabelHalf)->text(), half);
        QCOMPARE(bar.shadow(Massstab2::LabelFull)->text(), full);
        QCOMPARE(bar.label(Massstab2::LabelZero)->text(), QStringLiteral("0"));
        QCOMPARE(bar.label(Massstab2::LabelUnit)->text(), QStringLiteral("km"));
    }

    void scaleBarNumberFormat_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 10.0f << "10";
        QTest::newRow("one zero") << 2.5f << "2.5";
        QTest::newRow("two decimals") << 0.63f << "0.63";
        QTest::newRow("rounded") << 0.1875f << "0.19";
    }

    void scaleBarNumberFormat()
    {
        QFETCH(float, value);
        QFETCH(QString, text);
        QCOMPARE(Massstab2::formatValue(value), text);
    }

    // A wide window raises the limit only at the next zoom update; the bar stays at the lower
    // left and "km" beside the full value.
    void scaleBarPlacement()
    {
        QGraphicsScene scene(0, 0, 1000, 600);
        Massstab2 bar(&scene);
        bar.setScale(200, 10);
        bar.setVisible(true);
        bar.slotZoomLevel(1);
        QCOMPARE(bar.bar()->pos(), QPointF(53, 580));
        QVERIFY(bar.label(Massstab2::LabelZero)->y() < 580);
        QCOMPARE(bar.label(Massstab2::LabelUnit)->x(),
            bar.label(Massstab2::LabelFull)->x()
                + bar.label(Massstab2::LabelFull)->boundingRect().width() + 2);
        scene.setSceneRect(0, 0, 2500, 600);
        QCOMPARE(bar.bar()->line().length(), 400.0);
        bar.slotZoomLevel(1);
        QCOMPARE(bar.bar()->line().length(), 800.0);
    }

    // Labels that touch are hidden and come back once a zoom separates them.
    void scaleBarOverlap()
    {
        QGraphicsScene scene(0, 0, 1000, 600);
        Massstab2 bar(&scene);
        bar.setScale(1, 12345.67f);
        bar.setVisible(true);
        bar.slotZoomLevel(1);
        QVERIFY(!bar.label(Massstab2::LabelHalf)->isVisible());
        QVERIFY(!bar.shadow(Massstab2::LabelHalf)->isVisible());
        QVERIFY(!bar.label(Massstab2::LabelZero)->isVisible());
        bar.slotZoomLevel(12);
        QVERIFY(bar.label(Massstab2::LabelHalf)->isVisible());
        QVERIFY(bar.label(Massstab2::LabelZero)->isVisible());
    }

    // The projection button sits left of the bar and answers clicks only while the map has a
    // projection text; screenshots hide it.
    void scaleBarProjectionButton()
    {
        QGraphicsScene scene(0, 0, 1000, 600);
        Massstab2 bar(&scene);
        bar.setScale(200, 10);
        bar.setVisible(true);
        bar.slotZoomLevel(1);
        ClickItem2 *button = bar.infoButton();
        QVERIFY(button);
        QCOMPARE(button->parentItem(), bar.bar());
        QCOMPARE(button->pos(), QPointF(-47, -20));
        QCOMPARE(button->boundingRect().size(), QSizeF(36, 30));
        QSignalSpy clicked(button, &ClickItem2::signalClicked);
        const QPointF centre = button->sceneBoundingRect().center();
        clickScene(scene, centre);
        QCOMPARE(clicked.count(), 0);
        bar.setProjectionText(QStringLiteral("Mercator-Projektion"));
        QVERIFY(button->isEnabled());
        clickScene(scene, centre);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toInt(), 0);
        bar.setProjectionText(QString());
        QVERIFY(!button->isEnabled());
        bar.bar()->setButtonVisible(false);
        QVERIFY(!button->isVisible());
        // A new scale keeps the one button.
        bar.setScale(100, 5);
        QCOMPARE(bar.infoButton(), button);
    }

    void scaleBarSwitchedOffStaysHidden()
    {
        QGraphicsScene scene(0, 0, 1000, 600);
        Massstab2 bar(&scene);
        bar.setScale(200, 10);
        bar.setVisible(false);
        bar.slotZoomLevel(2);
        QVERIFY(!bar.bar()->isVisible());
        for (int key = 0; key < 4; ++key)
            QVERIFY(!bar.label(key)->isVisible());
    }

    void measuringCardFading_data()
    {
        QTest::addColumn<float>("zoom");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("1.0") << 1.0f << 1.0;
        QTest::newRow("1.7") << 1.7f << 0.6;
        QTest::newRow("0.3") << 0.3f << 0.6;
        QTest::newRow("2.0") << 2.0f << 0.0;
        QTest::newRow("0.15") << 0.15f << 0.0;
    }

    void measuringCardFading()
    {
        QFETCH(float, zoom);
        QFETCH(qreal, opacity);
        QGraphicsScene scene(0, 0, 800, 600);
        Messwerkzeug tool(&scene);
        QPixmap picture(40, 30);
        picture.fill(Qt::blue);
        tool.addSymbol(picture, zoom);
        MesswerkzeugItem2 *card = tool.items().first();
        // The picture fades; the card's frame and title stay opaque.
        QVERIFY(qAbs(card->pictureItem()->opacity() - opacity) < 1e-4);
        QCOMPARE(card->opacity(), 1.0);
        const QRectF shown
            = card->pictureItem()->mapRectToParent(card->pictureItem()->boundingRect());
        QVERIFY(qAbs(shown.width() - 40 * zoom) < 1e-3);
        // In the lower right corner with room for the opened card, 10 units from the edges;
        // the card at least as wide as its title needs.
        const qreal width = card->boundingRect().width();
        QVERIFY(width >= 40 * zoom + 4 && width >= card->minimumWidth());
        QVERIFY(QLineF(card->pos(), QPointF(790 - width, 590 - (30 * zoom + 29))).length() < 1e-3);
        QVERIFY(!card->isVisible());
        QVERIFY(!card->pictureItem()->isVisibleTo(card));
    }

    // A card comes folded to its header, opening shows its picture; clear leaves nothing for
    // later calls.
    void measuringCardFoldAndClear()
    {
        QGraphicsScene scene(0, 0, 800, 600);
        Messwerkzeug tool(&scene);
        tool.addSymbol(QPixmap(40, 30), 1.0f);
        MesswerkzeugItem2 *card = tool.items().first();
        QCOMPARE(card->boundingRect().height(), 29.0);
        card->pictureItem()->show();
        QCOMPARE(card->boundingRect().height(), 30.0 + 29);
        // Opened in its corner, the card stays inside the scene.
        QVERIFY(scene.sceneRect().contains(card->sceneBoundingRect()));
        tool.clear();
        QVERIFY(tool.items().isEmpty());
        QVERIFY(scene.items().isEmpty());
        tool.setItemVisible(0, true);
        tool.clear();
    }

    // A language whose title is longer than the card: after the switch the card is widened
    // to the whole title instead of cutting it.
    void measuringCardTitleAfterLanguageSwitch()
    {
        struct LongTitle : QTranslator
        {
            bool isEmpty() const override { return false; }
            QString translate(const char *, const char *source, const char *, int) const override
            {
                return qstrcmp(source, "Symbol-Messwerkzeug") == 0
                    ? QStringLiteral("Symbol measuring tool of the map scale")
                    : QString();
            }
        } longTitle;
        QGraphicsScene scene(0, 0, 800, 600);
        Messwerkzeug tool(&scene);
        tool.addSymbol(QPixmap(40, 30), 1.0f);
        MesswerkzeugItem2 *card = tool.items().first();
        QCoreApplication::installTranslator(&longTitle);
        const auto removed = qScopeGuard([&] { QCoreApplication::removeTranslator(&longTitle); });
        tool.retranslate();
        QFont font(QStringLiteral("Verdana"));
        font.setPointSize(8);
        const int needs = QFontMetrics(font).horizontalAdvance(
            QStringLiteral("Symbol measuring tool of the map scale"));
        QVERIFY2(card->boundingRect().width() - 30 >= needs,
            qPrintable(QStringLiteral("%1 wide for a title of %2")
                           .arg(card->boundingRect().width())
                           .arg(needs)));
        QVERIFY(scene.sceneRect().contains(card->sceneBoundingRect()));
    }

    // Marks at 135 and 270 for three keys; knob values give segment and percent.
    void timesliderSegments_data()
    {
        QTest::addColumn<float>("knob");
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("percent");
        QTest::newRow("67.5") << 67.5f << 1 << 50;
        QTest::newRow("202.5") << 202.5f << 2 << 50;
        QTest::newRow("start") << 0.0f << 1 << 0;
        QTest::newRow("mark") << 135.0f << 1 << 100;
        QTest::newRow("end") << 270.0f << 2 << 100;
    }

    void timesliderSegments()
    {
        QFETCH(float, knob);
        QFETCH(int, segment);
        QFETCH(int, percent);
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        QCOMPARE(slider.positions(), QList<int>({135, 270}));
        QCOMPARE(slider.item()->ticks(), QList<float>({135.0f, 270.0f}));
        QSignalSpy changed(&slider, &Timeslider::signalIndexValueChanged);
        slider.setSliderPosition(knob);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toInt(), segment);
        QCOMPARE(changed.first().at(1).toInt(), percent);
    }

    // Mark positions are rounded half away from zero, not cut: a mark at 67.5 sits at 68.
    void timesliderMarkRounding_data()
    {
        QTest::addColumn<QList<int>>("middle");
        QTest::addColumn<QList<int>>("positions");
        QTest::newRow("half") << QList<int>({1925}) << QList<int>({68, 270});
        QTest::newRow("sevenths") << QList<int>({1914, 1971}) << QList<int>({38, 192, 270});
    }

    void timesliderMarkRounding()
    {
        QFETCH(QList<int>, middle);
        QFETCH(QList<int>, positions);
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, middle, 2000);
        QCOMPARE(slider.positions(), positions);
    }

    void timesliderShowsKey()
    {
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        QSignalSpy changed(&slider, &Timeslider::signalIndexValueChanged);
        slider.showVariant(1950, -1);
        QCOMPARE(slider.sliderPosition(), 135.0f);
        QCOMPARE(changed.last(), QVariantList({1, 100}));
        slider.showVariant(1234, -1);
        QCOMPARE(slider.sliderPosition(), 135.0f);
    }

    // Two marks at one place make a segment of no length: reached, not a division by zero.
    void timesliderEqualMarks()
    {
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1900}, 2000);
        QCOMPARE(slider.positions(), QList<int>({0, 270}));
        QCOMPARE(slider.indexValueAt(0), qMakePair(1, 100));
        QCOMPARE(slider.indexValueAt(135), qMakePair(2, 50));
    }

    // A knob released near a mark snaps to it with the quick step; in the middle it stays.
    void timesliderSnapping_data()
    {
        QTest::addColumn<float>("release");
        QTest::addColumn<float>("target");
        QTest::newRow("10 percent") << 148.5f << 135.0f;
        QTest::newRow("90 percent") << 256.5f << 270.0f;
        QTest::newRow("50 percent") << 202.5f << 202.5f;
    }

    void timesliderSnapping()
    {
        QFETCH(float, release);
        QFETCH(float, target);
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        slider.setSliderPosition(release);
        slider.slotSliderReleased(release);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(slider.sliderPosition() - target) < 0.01f, 3000);
        QTRY_COMPARE(slider.stepIncrement(), 0.025f);
    }

    // Two variants: no marks, the buttons run to the track's ends and report 3 and 2.
    void timesliderTwoVariants()
    {
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1, {}, 2);
        QVERIFY(slider.positions().isEmpty());
        QSignalSpy clicked(&slider, &Timeslider::signalClickedItem);
        slider.slotClickedItem(1);
        QTRY_COMPARE_WITH_TIMEOUT(slider.sliderPosition(), 270.0f, 3000);
        slider.slotClickedItem(1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.first().at(0).toInt(), 3);
        QCOMPARE(slider.indexValueAt(135), qMakePair(1, 50));
    }

    void timesliderNextOnLastMarkDoesNothing()
    {
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        slider.setSliderPosition(270);
        QSignalSpy changed(&slider, &Timeslider::signalIndexValueChanged);
        QSignalSpy clicked(&slider, &Timeslider::signalClickedItem);
        slider.slotClickedItem(1);
        QTest::qWait(100);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(clicked.count(), 0);
    }

    // Split layouts disable the knob and move it to 0; cross-fade twice has no effect.
    void timesliderLayouts()
    {
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        slider.setSliderPosition(100);
        QSignalSpy changed(&slider, &Timeslider::signalIndexValueChanged);
        slider.slotClickedItem(15);
        slider.item()->slotClickedItem(15);
        QCOMPARE(changed.last(), QVariantList({1, 0}));
        QVERIFY(!slider.item()->knob()->isEnabled());
        slider.slotClickedItem(16);
        QSignalSpy clicked(&slider, &Timeslider::signalClickedItem);
        slider.slotClickedItem(16);
        QCOMPARE(clicked.count(), 0);
    }

    // The step buttons drive the controller; the layout buttons' checked states follow the
    // layout, and a split layout disables the step buttons with the knob.
    void timesliderButtons_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QList<bool>>("checked"); // 16, 15, 14
        QTest::addColumn<bool>("stepsEnabled");
        QTest::newRow("14") << 14 << QList<bool> {false, false, true} << false;
        QTest::newRow("15") << 15 << QList<bool> {false, true, false} << false;
        QTest::newRow("16") << 16 << QList<bool> {true, false, false} << true;
    }

    void timesliderButtons()
    {
        QFETCH(int, layout);
        QFETCH(QList<bool>, checked);
        QFETCH(bool, stepsEnabled);
        QGraphicsScene scene(0, 0, 1000, 600);
        Timeslider slider(&scene);
        slider.createItem();
        TimesliderItem *item = slider.item();
        item->setVisible(true);
        item->slotClickedItem(14);
        item->slotClickedItem(layout);
        const int ids[3] = {16, 15, 14};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(item->layoutButton(ids[i])->checked, checked.at(i));
            QVERIFY(!item->layoutButton(ids[i])->isVisible());
        }
        QCOMPARE(item->stepButton(0)->isEnabled(), stepsEnabled);
        QCOMPARE(item->stepButton(1)->isEnabled(), stepsEnabled);
        item->setLayoutButtonEnabled(15, false);
        QVERIFY(!item->isLayoutButtonEnabled(15));
        QVERIFY(item->isLayoutButtonEnabled(14));
    }

    // A dragged knob stays on the track: its row is fixed and it stops at either end.
    void timesliderKnobStaysOnTrack_data()
    {
        QTest::addColumn<QPointF>("asked");
        QTest::addColumn<QPointF>("placed");
        QTest::newRow("past the end") << QPointF(500, 10) << QPointF(300, 43);
        QTest::newRow("before the start") << QPointF(-20, 90) << QPointF(30, 43);
        QTest::newRow("inside") << QPointF(100.5, 43) << QPointF(100.5, 43);
    }

    void timesliderKnobStaysOnTrack()
    {
        QFETCH(QPointF, asked);
        QFETCH(QPointF, placed);
        TimesliderItem item(nullptr);
        item.knob()->setPos(asked);
        QCOMPARE(item.knob()->pos(), placed);
    }

    void timesliderStepButtonsClick()
    {
        QGraphicsScene scene(0, 0, 1000, 600);
        Timeslider slider(&scene);
        slider.createItem();
        slider.item()->setVisible(true);
        slider.setSteps(1900, {1950}, 2000);
        ClickItem3 *next = slider.item()->stepButton(1);
        ClickItem3 *previous = slider.item()->stepButton(0);
        QCOMPARE(previous->pos(), QPointF(7, 47));
        QCOMPARE(next->pos().x() + next->boundingRect().width(), 330.0 - 8);
        clickScene(scene, next->sceneBoundingRect().center());
        QTRY_COMPARE_WITH_TIMEOUT(slider.sliderPosition(), 135.0f, 3000);
        clickScene(scene, previous->sceneBoundingRect().center());
        QTRY_COMPARE_WITH_TIMEOUT(slider.sliderPosition(), 0.0f, 3000);
    }

    // The "variante" element: the step or the layout, and back.
    void timesliderVariante_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<float>("step");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("text");
        QTest::newRow("step 135") << 16 << 135.0f << "step"
                                  << "135";
        QTest::newRow("step 67.5") << 16 << 67.5f << "step"
                                   << "67.5";
        QTest::newRow("layout 15") << 15 << 0.0f << "layout"
                                   << "15";
    }

    void timesliderVariante()
    {
        QFETCH(int, layout);
        QFETCH(float, step);
        QFETCH(QString, attribute);
        QFETCH(QString, text);
        Timeslider slider(nullptr);
        slider.createItem();
        slider.setSteps(1900, {1950}, 2000);
        slider.setSliderPosition(step);
        if (layout != 16) {
            slider.slotClickedItem(layout);
            slider.item()->slotClickedItem(layout);
        }
        QDomDocument document;
        QDomElement view = document.createElement(QStringLiteral("view"));
        document.appendChild(view);
        QDomElement info = document.createElement(QStringLiteral("mapInfo"));
        info.setAttribute(QStringLiteral("mapId"), QStringLiteral("900100_050_01_1950"));
        view.appendChild(info);
        slider.writeVariante(view);
        const QDomElement variante = info.firstChildElement(QStringLiteral("variante"));
        QCOMPARE(variante.attribute(attribute), text);

        Timeslider other(nullptr);
        other.createItem();
        other.setSteps(1900, {1950}, 2000);
        other.readVariante(info);
        other.applySavedState();
        QCOMPARE(other.item()->layout(), layout);
        if (layout == 16)
            QCOMPARE(other.sliderPosition(), step);
    }

    // Saved steps from another scale or a damaged file stay on the track; no "mapId", no state.
    void timesliderReadsOnlyUsableState()
    {
        QDomDocument document;
        document.setContent(
            QStringLiteral("<mapInfo mapId=\"x\"><variante step=\"9999\"/></mapInfo>"));
        Timeslider slider(nullptr);
        slider.readVariante(document.documentElement());
        QCOMPARE(slider.savedStep(), 270.0f);
        document.setContent(QStringLiteral("<mapInfo><variante layout=\"15\"/></mapInfo>"));
        slider.readVariante(document.documentElement());
        QCOMPARE(slider.savedLayout(), -1);
    }

    // Search hit: a small outline is shown at 1.1, one twice too wide at 0.55, and the height
    // ratio wins when both are too large.
    void searchHitZoom_data()
    {
        QTest::addColumn<QPolygonF>("outline");
        QTest::addColumn<float>("zoom");
        // A view of 10000 x 6000 leaves 8000 x 4800; the pen's width hardly counts at this size.
        QTest::newRow("fits") << QPolygonF({{10, 10}, {110, 10}, {110, 60}, {10, 60}}) << 1.1f;
        const double wide = 2 * 8000 / 1.1;
        QTest::newRow("twice too wide")
            << QPolygonF({{0, 0}, {wide, 0}, {wide, 100}, {0, 100}}) << 0.55f;
        const double high = 4 * 4800 / 1.1;
        QTest::newRow("too wide and too high")
            << QPolygonF({{0, 0}, {wide, 0}, {wide, high}, {0, high}}) << 0.275f;
    }

    void searchHitZoom()
    {
        QFETCH(QPolygonF, outline);
        QFETCH(float, zoom);
        ViewScene2 scene;
        scene.setSceneRect(0, 0, 10000, 6000);
        PathText highlight(&scene);
        highlight.setSizes(20000, 10000, 20000, 10000);
        highlight.show(outline);
        QVERIFY2(qAbs(highlight.lastZoom() - zoom) < 1e-3,
            qPrintable(QString::number(highlight.lastZoom())));
        QVERIFY(highlight.outlineItem()->isVisible());
        QVERIFY(highlight.outlineItem()->isAnimating());
        PathTextItem *item = highlight.outlineItem();
        highlight.show(outline);
        QCOMPARE(highlight.outlineItem(), item);
        highlight.slotHighlightEnd();
        QVERIFY(!item->isVisible());
        QTRY_VERIFY(!item->isAnimating());
    }

    // Zoomed out after the hit is shown, the outline shrinks with the map and stays on the
    // hit's place (a scene without layers cannot zoom itself, so it only reports the level).
    void searchHitFollowsTheZoom()
    {
        ViewScene2 scene;
        scene.setSceneRect(0, 0, 10000, 6000);
        PathText highlight(&scene);
        highlight.setSizes(20000, 10000, 20000, 10000);
        highlight.show(QPolygonF({{5000, 4000}, {5200, 4000}, {5200, 4100}, {5000, 4100}}));
        PathTextItem *outline = highlight.outlineItem();
        // What the scene reports after every zoom step and every step of a drag.
        emit scene.signalZoomLevel(0.5f);
        QCOMPARE(outline->transform(), QTransform::fromScale(0.5, 0.5));
        QCOMPARE(outline->pos(), scene.mapToScene(QPointF(5000, 4000)));
        const QRectF drawn = outline->mapRectToScene(outline->path().boundingRect());
        QCOMPARE(drawn.size(), QSizeF(100, 50));
    }

    // A map whose reference size is unknown (0) takes register units as map units, as the
    // hit's marker does, instead of scaling the outline and the zoom into infinity.
    void searchHitWithoutReferenceSize()
    {
        ViewScene2 scene;
        scene.setSceneRect(0, 0, 10000, 6000);
        PathText highlight(&scene);
        highlight.setSizes(20000, 10000, 0, 0);
        highlight.show(QPolygonF({{100, 100}, {300, 100}, {300, 200}, {100, 200}}));
        PathTextItem *outline = highlight.outlineItem();
        QCOMPARE(outline->mapPosition(), QPointF(100, 100));
        QCOMPARE(outline->path().boundingRect(), QRectF(0, 0, 200, 100));
    }

    // Zooming the map by two halves the frame; the frame's centre maps back to map units.
    void navigatorFrameFollowsTheView()
    {
        LocatorWidget navigator(nullptr, QStringLiteral("locatorwidget"));
        navigator.setupScene();
        navigator.setMapSize(2000, 1500);
        QPixmap thumbnail(200, 150);
        thumbnail.fill(Qt::darkGreen);
        navigator.setThumbnail(0, thumbnail);
        QCOMPARE(navigator.scaleX(), 10.0f);
        navigator.slotLocatorRect(QPointF(0, 0), QPointF(1000, 800));
        const QRectF wide = navigator.frame()->rect();
        QCOMPARE(wide.size(), QSizeF(100, 80));
        navigator.slotLocatorRect(QPointF(250, 200), QPointF(750, 600));
        QCOMPARE(navigator.frame()->rect().size(), wide.size() / 2);
        QCOMPARE(navigator.frame()->pos(), QPointF(25, 20));
        QCOMPARE(navigator.frameCentreInMap(), QPointF(500, 400));
        QCOMPARE(navigator.moveFrameBy(QPointF(10, 0)), QPointF(600, 400));
    }

    // Choosing the side-by-side layout shows the strip; thumbnail 0 again empties the strips.
    void navigatorBlendLayouts()
    {
        LocatorWidget navigator(nullptr, QStringLiteral("locatorwidget"));
        navigator.setupScene();
        navigator.setMapSize(2000, 1500);
        QPixmap a(200, 150);
        navigator.setThumbnail(0, a);
        navigator.setThumbnail(1, a);
        QCOMPARE(navigator.thumbnailItem(1)->opacity(), 0.0);
        navigator.slotIndexValueChanged(1, 40);
        QCOMPARE(navigator.thumbnailItem(1)->opacity(), 0.4);
        navigator.setStripPixmap(LocatorWidget::SideBySideStrip, QPixmap(402, 150));
        navigator.slotClickedItem(LocatorWidget::SideBySideStrip);
        QCOMPARE(navigator.viewMode(), int(LocatorWidget::SideBySideStrip));
        QCOMPARE(navigator.thumbnailItem(0)->pixmap().width(), 402);
        QCOMPARE(navigator.thumbnailItem(1)->opacity(), 0.0);
        navigator.setThumbnail(0, a);
        QVERIFY(navigator.stripPixmap(LocatorWidget::SideBySideStrip).isNull());
    }

    // Hover on a double page: of two overlapping frames the first by map id wins; an installed
    // map is outlined red, a missing one greyed; a point outside every frame hides it all.
    void previewHover()
    {
        PreviewScene scene;
        scene.setSceneRect(0, 0, 800, 600);
        QLabel title;
        scene.setTitleLabel(&title);
        auto frame = [](const QString &id, const QString &name, bool installed, QRectF r) {
            PageFrame f(id, name, FloatRect(r.x(), r.y(), r.width(), r.height()));
            f.installed = installed;
            f.outline = {Vector2(r.left(), r.top()), Vector2(r.right(), r.top()),
                Vector2(r.right(), r.bottom()), Vector2(r.left(), r.bottom())};
            return f;
        };
        QMap<QString, PageFrame> areas;
        areas.insert(
            "900100_020_01_02", frame("900100_020_01_02", "Zwei", false, {100, 100, 200, 200}));
        areas.insert(
            "900100_020_01_01", frame("900100_020_01_01", "Eins", true, {150, 150, 200, 200}));
        scene.setHotAreas(areas);
        auto hover = [&scene](const QPointF &mapPoint) {
            QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
            move.setScenePos(scene.mapToScene(mapPoint));
            QCoreApplication::sendEvent(&scene, &move);
        };
        hover({200, 200});
        QCOMPARE(scene.hotMapId(), QStringLiteral("900100_020_01_01"));
        QCOMPARE(scene.hotItem()->pen().color(), QColor(Qt::red));
        QCOMPARE(title.text(), QStringLiteral("Eins"));
        hover({120, 120});
        QCOMPARE(scene.hotMapId(), QStringLiteral("900100_020_01_02"));
        QCOMPARE(scene.hotItem()->pen().color(), QColor(Qt::black));
        QCOMPARE(scene.hotItem()->brush().color().alpha(), 64);
        hover({500, 500});
        QVERIFY(scene.hotMapId().isEmpty());
        QVERIFY(title.text().isEmpty());
        // Neither the wheel nor a drag moves the page.
        const float zoom = scene.zoomLevel();
        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        wheel.setDelta(120);
        QCoreApplication::sendEvent(&scene, &wheel);
        QCOMPARE(scene.zoomLevel(), zoom);
    }

    // The catalogue's frame record becomes the preview's.
    void pageFrameRecord()
    {
        QCOMPARE(PageFrame().installed, true);
        MapFrame frame;
        frame.mapKey = QStringLiteral("900100_020_01_01");
        frame.doublePageId = QStringLiteral("900100_020");
        frame.title = QStringLiteral("Deutschland");
        frame.present = false;
        frame.bounds = QRectF(10, 20, 30, 40);
        frame.points = {{10, 20}, {40, 20}, {40, 60}};
        const PageFrame record = PageFrame::fromMapFrame(frame);
        QCOMPARE(record.mapId, frame.mapKey);
        QCOMPARE(record.pageId, frame.doublePageId);
        QVERIFY(!record.installed);
        QCOMPARE(record.rectangle.width, 30.0f);
        QCOMPARE(record.outline.size(), 3);
        QCOMPARE(record.outline.at(2).y, 60.0f);
    }

    // The hand-off file: 44 bytes that the independent reader takes apart, replaced each time.
    void globeHandoffFile_data()
    {
        QTest::addColumn<QString>("mapId");
        QTest::addColumn<int>("blend");
        QTest::addColumn<QString>("read");
        QTest::newRow("plain map") << "123456_012_03_02" << 0 << "123456 1 12 3 2 0";
        QTest::newRow("Germany") << "900100_020_01_01" << 0 << "900100 1 20 1 1 0";
        QTest::newRow("blend member") << "900100_050_01_1950" << 3 << "900100 1 50 1 1950 3";
        QTest::newRow("not a number") << "900100_xx_01_01" << 0 << "900100 1 0 1 1 0";
    }

    void globeHandoffFile()
    {
        QFETCH(QString, mapId);
        QFETCH(int, blend);
        QFETCH(QString, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tpx.tpxfile"));
        QVERIFY(testtools::writeFile(path, QByteArray(100, 'x')));
        int s[4];
        QVERIFY(globeHandoffSections(mapId, s));
        QCOMPARE(makeGlobeHandoffRecord(QFile::encodeName(path), s[0], 1, s[1], s[2], s[3], blend),
            QFile::encodeName(path));
        QCOMPARE(QFileInfo(path).size(), qint64(44));
        QCOMPARE(testtools::readFile(path).left(4), QByteArray("mTPX"));
        const testtools::SToolResult result = testtools::runPython(tpxTool, {"read", path});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QString::fromLatin1(result.out).trimmed(), read);
        // The globe reads past them, but they belong to the layout: header 1 and 1, then the
        // record's size 32 and version 1.
        const testtools::SToolResult all = testtools::runPython(tpxTool, {"dump", path});
        QCOMPARE(all.exitCode, 0);
        QCOMPARE(QString::fromLatin1(all.out).trimmed(), QStringLiteral("mTPX 1 1 32 1 ") + read);
    }

    void globeHandoffDefaultName()
    {
        QTemporaryDir dir;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        const QByteArray name = makeGlobeHandoffRecord(QByteArray(), 123456, 1, 12, 3, 2, 0);
        QDir::setCurrent(previous);
        QCOMPARE(name, QByteArray("tpx_123456_1_12_3.tpxfile"));
        QCOMPARE(QFileInfo(dir.filePath(QString::fromLatin1(name))).size(), qint64(44));
    }

    void globeHandoffShortId()
    {
        int s[4];
        QVERIFY(!globeHandoffSections(QStringLiteral("900100_020_01"), s));
    }

    // The per-user folder is private, and a planted link in its place is refused.
    void privateHandoffFolder()
    {
        QTemporaryDir temp;
        const QByteArray previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", temp.path().toLocal8Bit());
        const QString folder = ::privateHandoffFolder();
        QVERIFY(!folder.isEmpty());
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0700);
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(temp.path(), folder));
        QVERIFY(::privateHandoffFolder().isEmpty());
        qputenv("TMPDIR", previous);
    }

    // Coach address: the raw link without user, nothing without the marker, else the
    // checksum over marker, article part, user, salt and time window.
    void coachAddress()
    {
        const QString link
            = QStringLiteral("https://coach.example/x?Artikelnr_Seite_Kartennr=900100_020_01");
        QCOMPARE(ZRSkinManager::coachAddress(link, QString(), "salt", 0), link);
        QVERIFY(
            ZRSkinManager::coachAddress(QStringLiteral("https://coach.example/x"), "u", "salt", 0)
                .isEmpty());
        const qint64 now = 7200 * 5 + 10;
        const QByteArray sum = QCryptographicHash::hash(
            QByteArray("Artikelnr_Seite_Kartennr=900100_020_01user=u1abcdefghijkl5"),
            QCryptographicHash::Md5)
                                   .toHex();
        QCOMPARE(ZRSkinManager::coachAddress(link, "u1", "abcdefghijkl", now),
            link + "&user=u1&cs=" + QString::fromLatin1(sum));
    }
};

QTEST_MAIN(tst_Overlays)
#include "tst_overlays.moc"
