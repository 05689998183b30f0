/*
 * Translates the knob's place on the track into a segment and a percentage, which the map scene
 * receives through signalIndexValueChanged. Dragging and the animated jumps both end in
 * slotSliderMoved, while slotClickedItem starts the jumps and handles the layout choices.
 * createItem has to come before labels and steps, which are ignored without an item. A saved state
 * is first read by readVariante and takes effect in applySavedState.
 */
#include "mapview/Timeslider.h"

#include "mainwindow/skin/MyUI.h"
#include "mapview/TimesliderItem.h"
#include "mapview/ViewScene2.h"

#include <QDomElement>
#include <QEasingCurve>
#include <QGraphicsScene>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {

// Progress added per tick of an animation that runs from 0 to 1. At 25 ms a tick, 0.025 takes
// about a second, and 0.07 needs 15 ticks, roughly 0.4 seconds.
constexpr float defaultIncrement = 0.025f;
constexpr float snapIncrement = 0.07f;
constexpr int tickMs = 25;
constexpr qreal itemZ = 900;

// The ids that move the knob. Other ids given to slotClickedItem are choices such as the layouts
// 14, 15 and 16.
enum SliderId { PrevMark = 0, NextMark = 1, TrackStart = 2, TrackEnd = 3 };

} // namespace

// Marks, knob values and animation distances share this unit: at a scale of 1.5 the track is 405
// long.
float Timeslider::trackLength()
{
    return float(270 * MyUI::scale());
}

Timeslider::Timeslider(QObject *mapScene, QObject *parent)
    : QObject(parent)
    , m_mapScene(mapScene)
{
    if (auto *scene = qobject_cast<ViewScene2 *>(mapScene)) {
        connect(scene, &QGraphicsScene::sceneRectChanged, this, &Timeslider::slotSceneRectChanged);
        connect(scene, &ViewScene2::signalVariantenView, this, &Timeslider::slotVariantenView);
        connect(
            this, &Timeslider::signalIndexValueChanged, scene, &ViewScene2::slotIndexValueChanged);
    }
}

// The map scene stays connected as in the other constructor; only the item is shown in the
// embedding scene.
Timeslider::Timeslider(QObject *mapScene, QGraphicsScene *embeddingScene, QObject *parent)
    : Timeslider(mapScene, parent)
{
    m_embeddingScene = embeddingScene;
}

Timeslider::~Timeslider()
{
    // The pointer is null if a scene has already deleted the item, and deleting null does nothing.
    delete m_item.data();
}

TimesliderItem *Timeslider::item() const
{
    return m_item.data();
}

QGraphicsScene *Timeslider::graphicsScene() const
{
    return qobject_cast<QGraphicsScene *>(m_mapScene);
}

void Timeslider::createItem()
{
    m_item = new TimesliderItem(this);
    m_item->setZValue(itemZ);
    connect(m_item->knob(), &SliderItem::signalSliderMoved, this, &Timeslider::slotSliderMoved);
    connect(
        m_item->knob(), &SliderItem::signalSliderReleased, this, &Timeslider::slotSliderReleased);
    m_item->setFlag(QGraphicsItem::ItemIsSelectable);
    // In an embedding scene the item is fixed at the origin. On the map itself it starts in the
    // corner and can be dragged.
    if (m_embeddingScene) {
        m_item->setFullDrawing(false);
        m_item->setPos(0, 0);
        m_embeddingScene->addItem(m_item);
        m_item->setFlag(QGraphicsItem::ItemIsMovable, false);
    } else if (QGraphicsScene *scene = graphicsScene()) {
        m_item->setFlag(QGraphicsItem::ItemIsMovable);
        placeInCorner();
        scene->addItem(m_item);
    }
}

// Uses the size of the map scene for the bottom right corner. At scale 1, a scene of 1000 by 800
// and an item of 300 by 100 give x = 685 and y = 651.
void Timeslider::placeInCorner()
{
    QGraphicsScene *scene = graphicsScene();
    if (!m_item || !scene)
        return;
    const double s = MyUI::scale();
    const QRectF r = scene->sceneRect();
    const QRectF b = m_item->boundingRect();
    m_item->setPos(r.width() - b.width() - 15 * s, r.height() - b.height() - 15 * s - 34 * s);
}

void Timeslider::setVisible(bool visible)
{
    if (m_item)
        m_item->setVisible(visible);
}

void Timeslider::setLabels(const QStringList &labels)
{
    if (m_item)
        m_item->setLabels(labels);
}

// A pending variant is dropped here, so setPendingVariant must be called after this. The first key
// sits at the track's start and has no entry in m_positions: entry 0 belongs to the second key.
void Timeslider::setSteps(int first, const QList<int> &middle, int last)
{
    if (!m_item)
        return;
    m_pendingKey = -1;
    m_pendingValue = -1;
    m_keys = QList<int>() << first << middle << last;
    m_positions = m_item->markPositions(first, middle, last);
}

void Timeslider::reset()
{
    if (m_item)
        m_item->reset();
    // A new map starts as a fresh slider: a layout or step chosen on the previous one would
    // otherwise make the same choice on this map count as a repeat and be ignored.
    m_lastId = -1;
}

void Timeslider::setLayoutButtonEnabled(int id, bool enabled)
{
    if (m_item)
        m_item->setLayoutButtonEnabled(id, enabled);
}

// Kept until the scene sends signalVariantenView. Only a key above 0 is then used; a value above
// -1 is a knob position and takes precedence over the key's mark.
void Timeslider::setPendingVariant(int key, float value)
{
    m_pendingKey = key;
    m_pendingValue = value;
}

float Timeslider::sliderPosition() const
{
    // NaN tells a missing slider apart from a knob at 0.
    if (!m_item || !m_item->knob())
        return std::numeric_limits<float>::quiet_NaN();
    return m_item->knob()->value();
}

void Timeslider::setSliderPosition(float x)
{
    if (m_item && m_item->knob())
        m_item->knob()->setValue(x);
}

// Segments count from 1, and a mark belongs to the segment it ends. With marks at 90, 180 and 270,
// x = 120 lies a third into segment 2, and x = 90 gives segment 1 at 100 percent. Without marks
// the whole track is segment 1.
QPair<int, int> Timeslider::indexValueAt(float x) const
{
    if (m_positions.isEmpty())
        return qMakePair(1, TimesliderItem::roundMark(x * float(100 / trackLength())));
    for (int j = 0; j < m_positions.size(); ++j) {
        const int p = m_positions.at(j);
        if (p < x)
            continue;
        const int g = j == 0 ? 0 : m_positions.at(j - 1);
        // Two marks at one place: the knob has reached the segment's end.
        if (p == g)
            return qMakePair(j + 1, 100);
        return qMakePair(j + 1, TimesliderItem::roundMark(100 * (x - g) / float(p - g)));
    }
    // Past the last mark (its rounding can leave a sliver at the track's end).
    return qMakePair(int(m_positions.size()), 100);
}

void Timeslider::moveKnob(float x)
{
    if (!m_item || !m_item->knob())
        return;
    const double s = MyUI::scale();
    // The track begins 30 scaled units inside the item, so value 0 is drawn there. The move is
    // then reported directly, which makes the map follow each animation step.
    m_item->knob()->setPos(30 * s + x, 68 * s);
    slotSliderMoved(x);
}

void Timeslider::moveKnobToPercent(float percent)
{
    moveKnob(percent * float(trackLength() / 100));
}

void Timeslider::slotSliderMoved(float x)
{
    const QPair<int, int> at = indexValueAt(x);
    emit signalIndexValueChanged(at.first, at.second);
}

// Near either end of a segment the knob slides onto the mark; between 15 and 85 percent it stays.
// With marks at 90 and 180, a release at 100 (11 percent) goes back to 90, and one at 170 goes on
// to 180.
void Timeslider::slotSliderReleased(float x)
{
    const int percent = indexValueAt(x).second;
    if (percent < 15) {
        // Set before the call, because slotClickedItem runs the first animation step at once. The
        // step functions restore the default when they finish.
        m_dt = snapIncrement;
        slotClickedItem(PrevMark);
    } else if (percent > 85) {
        m_dt = snapIncrement;
        slotClickedItem(NextMark);
    }
}

void Timeslider::slotClickedItem(int id)
{
    m_t = 0;
    // Without marks the jumps go to the ends of the track, which also keeps the code below from
    // taking the last of an empty list.
    if (m_positions.isEmpty()) {
        if (id == NextMark)
            id = TrackEnd;
        else if (id == PrevMark)
            id = TrackStart;
    }
    const float x = sliderPosition();
    switch (id) {
    case PrevMark: {
        // Clearing the opposite flag ends an animation in the other direction at its next tick.
        m_backward = true;
        m_forward = false;
        // The nearest mark left of the knob, or the track's start if there is none: from 200 with
        // marks at 90, 180 and 270 the target is 180 and the distance 20.
        float target = 0;
        for (int p : qAsConst(m_positions)) {
            if (p < x)
                target = float(p);
        }
        m_start = x;
        m_distance = x - target;
        slotPrevCheck();
        break;
    }
    case NextMark: {
        m_forward = true;
        m_backward = false;
        if (x >= float(m_positions.last()))
            return;
        float target = float(m_positions.last());
        for (int p : qAsConst(m_positions)) {
            if (p > x) {
                target = float(p);
                break;
            }
        }
        m_start = x;
        m_distance = target - x;
        slotNextCheck();
        break;
    }
    case TrackStart:
        m_backward = true;
        m_forward = false;
        m_start = x;
        m_distance = x;
        slotPrevCheck();
        break;
    case TrackEnd:
        m_forward = true;
        m_backward = false;
        m_start = x;
        m_distance = trackLength() - x;
        slotNextCheck();
        break;
    default:
        // A repeated choice is ignored. The jumps share m_lastId, so after one of them the same
        // layout counts as new again.
        if (id == m_lastId)
            return;
        m_lastId = id;
        if (id == 14 || id == 15 || id == 16) {
            moveKnob(0);
            auto *scene = qobject_cast<ViewScene2 *>(m_mapScene);
            if (id == 16 && scene && scene->variant() > 1)
                scene->setVariant(1);
            // Deferred to the event loop, so the repaint comes after the receivers of
            // signalClickedItem below have been called directly.
            QTimer::singleShot(0, this, &Timeslider::slotSceneUpdate);
        }
        emit signalClickedItem(id);
        return;
    }
    // A repeated jump still moves the knob, but is reported only the first time in a row.
    if (id != m_lastId) {
        m_lastId = id;
        emit signalClickedItem(id);
    }
}

// One animation step, which schedules the next. The easing starts fast and slows down: halfway in
// time, three quarters of the distance are done, so a move from 90 to 180 is at 157.5.
void Timeslider::slotNextCheck()
{
    static const QEasingCurve curve(QEasingCurve::OutQuad);
    // Progress can overshoot, for example to 1.05; clamping it puts the knob exactly on the target
    // in the last step, which runs before the end is tested.
    const float v = float(curve.valueForProgress(qBound(0.0f, m_t, 1.0f)));
    moveKnob(m_start + v * m_distance);
    if (m_t > 1 || !m_forward) {
        m_dt = defaultIncrement;
        return;
    }
    QTimer::singleShot(tickMs, this, &Timeslider::slotNextCheck);
    m_t += m_dt;
}

void Timeslider::slotPrevCheck()
{
    static const QEasingCurve curve(QEasingCurve::OutQuad);
    const float v = float(curve.valueForProgress(qBound(0.0f, m_t, 1.0f)));
    // The distance is positive in both directions, so moving back subtracts it.
    moveKnob(m_start - v * m_distance);
    if (m_t > 1 || !m_backward) {
        m_dt = defaultIncrement;
        return;
    }
    QTimer::singleShot(tickMs, this, &Timeslider::slotPrevCheck);
    m_t += m_dt;
}

// A value above -1 is taken as the knob position and the key is not looked at. Otherwise the key's
// mark is used, and an unknown key changes nothing. With keys 5, 7, 9 and positions 135, 270, key
// 7 has index 1 and moves the knob to 135.
void Timeslider::showVariant(int key, float value)
{
    if (value > -1) {
        setSliderPosition(value);
        return;
    }
    const int i = m_keys.indexOf(key);
    if (i < 0)
        return;
    if (i == 0)
        moveKnobToPercent(0);
    else if (i == m_keys.size() - 1)
        moveKnobToPercent(100);
    else
        moveKnob(float(m_positions.value(i - 1)));
}

void Timeslider::slotVariantenView()
{
    // Used once and then cleared, so later signals leave the knob where the user put it.
    if (m_pendingKey > 0) {
        showVariant(m_pendingKey, m_pendingValue);
        m_pendingKey = -1;
        m_pendingValue = -1;
    }
}

void Timeslider::slotSceneUpdate()
{
    if (QGraphicsScene *scene = graphicsScene())
        scene->update();
}

void Timeslider::slotSceneRectChanged(QRectF)
{
    // An embedded item keeps its place at the origin. On the map, a slider the user has moved
    // returns to the corner too.
    if (m_item && !m_embeddingScene)
        placeInCorner();
}

// Moves the slider back only when it is no longer completely inside the scene's area, so a place
// chosen by the user survives if it still fits.
void Timeslider::slotResetPosition()
{
    QGraphicsScene *scene = graphicsScene();
    if (!scene || !m_item)
        return;
    const QRectF area(0, 0, scene->sceneRect().width(), scene->sceneRect().height());
    if (!area.contains(QRectF(m_item->pos(), m_item->boundingRect().size())))
        placeInCorner();
}

// Needs a mapInfo child in the given node and writes nothing without it. A split layout is stored
// by its id, while layout 16 is implied by storing the knob position as step.
void Timeslider::writeVariante(QDomNode &parent) const
{
    QDomElement mapInfo = parent.firstChildElement(QStringLiteral("mapInfo"));
    if (mapInfo.isNull())
        return;
    QDomElement variante = parent.ownerDocument().createElement(QStringLiteral("variante"));
    mapInfo.appendChild(variante);
    if (m_item && m_item->layout() != 16)
        variante.setAttribute(QStringLiteral("layout"), m_item->layout());
    else
        variante.setAttribute(QStringLiteral("step"), QString::number(sliderPosition()));
}

void Timeslider::writeVariante(QDomNode &parent, const QString &layout, const QString &step)
{
    QDomElement mapInfo = parent.firstChildElement(QStringLiteral("mapInfo"));
    if (mapInfo.isNull())
        return;
    QDomElement variante = parent.ownerDocument().createElement(QStringLiteral("variante"));
    mapInfo.appendChild(variante);
    if (!layout.isEmpty())
        variante.setAttribute(QStringLiteral("layout"), layout);
    else
        variante.setAttribute(QStringLiteral("step"), step.isEmpty() ? QStringLiteral("0") : step);
}

// Only stores the values; -1 means nothing was saved. A mapInfo with an id but no variante element
// yields layout 16 at step 0, as missing attributes read as empty.
void Timeslider::readVariante(const QDomElement &mapInfo)
{
    m_savedStep = -1;
    m_savedLayout = -1;
    if (mapInfo.isNull() || mapInfo.attribute(QStringLiteral("mapId")).isEmpty())
        return;
    const QDomElement variante = mapInfo.firstChildElement(QStringLiteral("variante"));
    const QString layout = variante.attribute(QStringLiteral("layout"));
    if (!layout.isEmpty()) {
        m_savedLayout = layout.toInt();
        return;
    }
    m_savedLayout = 16;
    // A step from another machine's scale or a damaged file stays on the track.
    m_savedStep = qBound(0.0f, variante.attribute(QStringLiteral("step")).toFloat(), trackLength());
}

void Timeslider::applySavedState()
{
    if (m_savedLayout < 0)
        return;
    // Choosing a layout sends the knob to the start, so the saved step has to be set afterwards.
    slotClickedItem(m_savedLayout);
    if (m_item)
        m_item->slotClickedItem(m_savedLayout);
    if (m_savedLayout == 16 && m_savedStep > -1)
        setSliderPosition(m_savedStep);
}
