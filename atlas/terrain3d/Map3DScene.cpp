/*
 * Runs the terrain engine inside the scene's background paint. File, texture and renewal requests
 * are only recorded as pending flags, and drawBackground applies them in a fixed order: renewal,
 * load, textures, frame, phase. Toolbar commands, mouse, wheel and pinch input call the engine
 * directly and do nothing until a first paint or an engine() call has created it. Each GL paint
 * starts a repeating zero-interval timer if it is not running, so drawing goes on until setFiles
 * or resetState stops the timer. Elevation factor, sea level and the renewal request are
 * file-level values shared by the static accessors.
 */
#include "terrain3d/Map3DScene.h"

#include "core/Language.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/AbstractScene2.h"
#include "terrain3d/engine/C3dfViewer.h"
#include "terrain3d/engine/CMap3DViewer.h"
#include "terrain3d/engine/Map3dlib.h"

#include <GL/glew.h>

#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QPinchGesture>
#include <QTimer>

#include <algorithm>
#include <sstream>

namespace {

// One 3D scene exists in the program; these outlive a renewal of its engine.
bool gGlInitPending = true;
// Raised by requestEngineRenewal without a scene at hand and consumed by the next GL paint.
bool gRenewalRequested = false;
float gElevationFactor = 1.0f;
float gSeaLevel = 0.0f;

// Steps are added, not multiplied: three plus commands from 1.0 give about 1.3.
constexpr float kElevationStep = 0.1f;
constexpr float kSeaStep = 100.0f;
// The zoom buttons match one wheel notch of 120 in wheelEvent: 120 / 1000 + 1 = 1.12 and -120 /
// 1000 + 1 = 0.88.
constexpr float kZoomIn = 1.12f;
constexpr float kZoomOut = 0.88f;
constexpr float kRotatePerPixel = 0.8f;
// These are the engine's mouse mode values, not the command ids CMD_MOUSE_ROTATE (4) and
// CMD_MOUSE_MOVE (5).
constexpr int kMouseRotate = 2;
constexpr int kMouseMove = 3;

} // namespace

// No engine exists yet, so resetState only puts the file-level factor and sea level back to their
// start values.
Map3DScene::Map3DScene()
{
    setObjectName(QStringLiteral("map3dscene"));
    resetState();
}

// Defined here because the unique_ptr members need the complete Map3dlib and QTimer types, which
// the header only declares.
Map3DScene::~Map3DScene() = default;

// Creates the engine on first use. The command and input handlers test m_engine instead, so they
// never create one.
Map3dlib *Map3DScene::engine()
{
    if (!m_engine)
        m_engine = std::make_unique<Map3dlib>();
    return m_engine.get();
}

// Only sets a flag, as replacing the engine belongs in a paint with the GL context current.
// Map3DWidget::retranslate relies on this: the language is part of the load parameters, so a new
// one needs a fresh load.
void Map3DScene::requestEngineRenewal()
{
    gRenewalRequested = true;
}

float Map3DScene::elevationFactor()
{
    return gElevationFactor;
}

float Map3DScene::seaLevel()
{
    return gSeaLevel;
}

// Interval 0 fires whenever the event loop has nothing else to do, and update() merely schedules a
// paint, so input is still handled between frames.
QTimer *Map3DScene::redrawTimer()
{
    if (!m_redrawTimer) {
        m_redrawTimer = std::make_unique<QTimer>();
        m_redrawTimer->setInterval(0);
        connect(m_redrawTimer.get(), &QTimer::timeout, this, [this] { update(); });
    }
    return m_redrawTimer.get();
}

// An empty list or the list already held only asks for a repaint and keeps the model. A new list
// is marked for loading, and the next GL paint reads it.
void Map3DScene::setFiles(const QStringList &paths)
{
    redrawTimer()->stop();
    m_loadPending = false;
    if (paths.isEmpty() || paths == m_files) {
        update();
        return;
    }
    m_loadPending = true;
    m_files = paths;
    // Pair and phase belong to the old list; with the phase text empty, nothing is sent again
    // after the load.
    m_pairFirst = 0;
    m_texturesPending = false;
    m_phase.clear();
}

void Map3DScene::setBlendGap(int gap)
{
    // With three files gap 1 gives first member 0 and gap 2 gives 1; gap 5 is clamped to 1. With
    // fewer than two files the upper bound is 0, so the result is 0.
    const int first = std::clamp(gap - 1, 0, std::max(0, int(m_files.size()) - 2));
    if (first == m_pairFirst)
        return;
    m_pairFirst = first;
    // A pending load reads the new pair anyway.
    m_texturesPending = !m_loadPending;
}

// A member outside the list gives an empty path, as the second of a pair does when only one file
// is set.
std::string Map3DScene::reliefPath(int member) const
{
    if (member < 0 || member >= m_files.size())
        return std::string();
    return m_files.at(member).toLocal8Bit().toStdString();
}

// The colour reaches the engine only through parameterString, so a loaded model keeps its old one
// until the next load.
void Map3DScene::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
}

void Map3DScene::resetState()
{
    gElevationFactor = 1.0f;
    gSeaLevel = 0.0f;
    if (m_redrawTimer)
        m_redrawTimer->stop();
    // A view shown again on the same map keeps its loaded model, and with it the switches of
    // the last showing; they start over with the toolbar's buttons, or a button would show the
    // opposite of what the model does. The model's place stays.
    if (!m_engine || !m_engine->Viewer())
        return;
    // The Switch calls toggle, so the state is read first; an unconditional call would start a
    // rotation that was off.
    Map3dlib &e = *m_engine;
    if (e.IsRotating())
        e.SwitchRotation();
    if (e.GetMouseMode() != kMouseRotate)
        e.SetMouseMode(kMouseRotate);
    if (e.Viewer()->Scene().TargetScale()[2] != gElevationFactor)
        e.SetElevationScale(gElevationFactor);
    if (e.IsSeaLevelOn())
        e.SwitchSeaLevel();
}

void Map3DScene::setVariantsPending(bool on)
{
    m_variantsPending = on;
}

// Builds key=value items joined by '&'. QString::arg writes the numbers with a decimal point
// whatever the locale, so the commas in the background item only separate its channels.
QString Map3DScene::parameterString() const
{
    QStringList items;
    items << QStringLiteral("background=%1,%2,%3")
                 .arg(m_background.redF(), 0, 'g')
                 .arg(m_background.greenF(), 0, 'g')
                 .arg(m_background.blueF(), 0, 'g');
    items << QStringLiteral("textoffset=250") << QStringLiteral("zoom=1.25")
          << QStringLiteral("rotation=-45.0,0.0,22.5")
          << QStringLiteral("language=%1").arg(currentLanguage());
    // The second member of the pair is named only if it exists: two files with first member 0 pass
    // (2 >= 2), a single file does not.
    if (m_files.size() >= m_pairFirst + 2)
        items << QStringLiteral("phase2=%1").arg(m_files.at(m_pairFirst + 1));
    items << QStringLiteral("fontscale=%1").arg(MyUI::scale(), 0, 'g');
    return items.join(QLatin1Char('&'));
}

// Maps 0 to 100 onto 0 to 1 and clamps the rest: 50 gives "phase=0.5", 150 gives "phase=1", -5
// gives "phase=0".
std::string Map3DScene::phaseItem(int value)
{
    float phase = 0.0f;
    if (value > 100)
        phase = 1.0f;
    else if (value >= 0)
        phase = float(value) / 100.0f;
    std::ostringstream out;
    // The stream's default six digits hide the float's rounding, so 35 is written as 0.35.
    out << "phase=" << double(phase);
    return out.str();
}

// The text is kept even without an engine, so that a later load or model reset can send it again.
void Map3DScene::setPhase(int value)
{
    m_phase = phaseItem(value);
    if (m_engine)
        m_engine->SetParam(m_phase);
}

// Needs an existing engine and the current GL context, so drawBackground calls it after engine().
// With no files the pending flag stays set.
void Map3DScene::loadIfPending()
{
    if (!m_loadPending || m_files.isEmpty())
        return;
    gRenewalRequested = false;
    const QString parameters = parameterString();
    // Tests hand their relief path in through setFiles; there is no side door.
    m_engine->ReadMapfile(reliefPath(m_pairFirst), parameters.toLocal8Bit().toStdString());
    m_engine->SetMouseMode(kMouseRotate);
    m_loadPending = false;
    // The load names both members of the pair, the first as map file and the second as phase2, so
    // a waiting texture change is already covered.
    m_texturesPending = false;
    // The terrain program may only come with the first frame: the phase follows it.
    m_phaseResendPending = !m_phase.empty();
}

void Map3DScene::drawBackground(QPainter *painter, const QRectF &)
{
    if (!AbstractScene2::isOpenGLPainter(painter))
        return;
    // Raw GL calls must stay between this and endNativePainting; a return in between would leave
    // the painter in native mode.
    painter->beginNativePainting();
    // Runs once per program, here and not in the constructor, because glewInit needs a current GL
    // context.
    if (gGlInitPending) {
        gGlInitPending = false;
        engine();
        glewExperimental = GL_TRUE;
        glewInit();
        glEnable(GL_MULTISAMPLE);
        glHint(0x8534, GL_NICEST);
        glGetError(); // the hint is NVIDIA's; other drivers refuse it
    }
    engine();
    // Waits until no load is pending. The flag falls before the signal, so a slot that sets it
    // again is served by a later paint.
    if (m_variantsPending && !m_loadPending) {
        m_variantsPending = false;
        emit signalVariantenView();
    }
    // A new engine holds no model, so the load is marked again; standing before loadIfPending,
    // this reloads within the same paint.
    if (gRenewalRequested) {
        gRenewalRequested = false;
        m_loadPending = true;
        m_engine = std::make_unique<Map3dlib>();
    }
    // The engine's texture uploads set their own row alignment; the painter's glyph cache
    // uploads with the one it found, and garbles the caption without it.
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    loadIfPending();
    // Comes after loadIfPending, which clears the flag when the load has brought the pair itself.
    if (m_texturesPending) {
        m_texturesPending = false;
        m_engine->SetTextures(reliefPath(m_pairFirst), reliefPath(m_pairFirst + 1));
    }
    // The painter may leave its clipping and masks behind; the engine draws the whole view.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glFrontFace(GL_CCW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    int ratio = 1;
    if (!views().isEmpty())
        ratio = int(views().first()->devicePixelRatioF());
    // The scene measures in logical pixels, the viewport in device pixels: 800 x 600 at ratio 2
    // becomes 1600 x 1200.
    const QRectF area = sceneRect();
    const int width = int(ratio * area.width()), height = int(ratio * area.height());
    glViewport(0, 0, width, height);
    m_engine->Draw(width, height);
    if (m_phaseResendPending) {
        m_phaseResendPending = false;
        m_engine->SetParam(m_phase);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    painter->endNativePainting();
    // Restarting here lets any later GL paint resume the continuous drawing after setFiles or
    // resetState stopped it.
    if (!redrawTimer()->isActive())
        redrawTimer()->start();
}

// Ids not listed, such as the toolbar's fold label (13), fall through to default and change
// nothing.
void Map3DScene::command(int id)
{
    if (!m_engine)
        return;
    Map3dlib &e = *m_engine;
    switch (id) {
    case CMD_RESET:
        if (e.IsRotating())
            e.SwitchRotation();
        if (e.GetMouseMode() == kMouseMove)
            e.SetMouseMode(kMouseRotate);
        gElevationFactor = 1.0f;
        e.SetElevationScale(1.0f);
        if (e.IsSeaLevelOn())
            e.SwitchSeaLevel();
        e.ResetModel();
        // The model's place resets, the shown member does not.
        if (!m_phase.empty())
            e.SetParam(m_phase);
        break;
    case CMD_AUTO_ROTATE: e.SwitchRotation(); break;
    case CMD_MOUSE_ROTATE:
        if (e.GetMouseMode() != kMouseRotate)
            e.SetMouseMode(kMouseRotate);
        break;
    case CMD_MOUSE_MOVE:
        if (e.GetMouseMode() != kMouseMove)
            e.SetMouseMode(kMouseMove);
        break;
    case CMD_ELEVATION_RESET:
        gElevationFactor = 1.0f;
        e.SetElevationScale(gElevationFactor);
        break;
    case CMD_ELEVATION_MINUS:
        // The factor never falls below 1, so minus at 1.0 has no effect; plus has no upper limit.
        gElevationFactor = std::max(1.0f, gElevationFactor - kElevationStep);
        e.SetElevationScale(gElevationFactor);
        break;
    case CMD_ELEVATION_PLUS:
        gElevationFactor += kElevationStep;
        e.SetElevationScale(gElevationFactor);
        break;
    case CMD_SEA_SWITCH: e.SwitchSeaLevel(); break;
    case CMD_SEA_MINUS:
        // The level may go negative: two minus commands from 0 give -200.
        gSeaLevel -= kSeaStep;
        e.SetSeaLevel(gSeaLevel);
        break;
    case CMD_SEA_PLUS:
        gSeaLevel += kSeaStep;
        e.SetSeaLevel(gSeaLevel);
        break;
    case CMD_ZOOM_IN: e.Zoom(kZoomIn); break;
    case CMD_ZOOM_OUT: e.Zoom(kZoomOut); break;
    default: break;
    }
}

void Map3DScene::keyPressEvent(QKeyEvent *event)
{
    QGraphicsScene::keyPressEvent(event);
}

void Map3DScene::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Setting both points makes the first move measure from the press and not from an older
    // position.
    m_current = m_previous = QPoint(int(event->scenePos().x()), int(event->scenePos().y()));
    if (event->buttons() & Qt::LeftButton)
        m_leftDown = true;
    else if (event->buttons() & Qt::RightButton)
        m_rightDown = true;
    QGraphicsScene::mousePressEvent(event);
}

void Map3DScene::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    m_current = QPoint(int(event->scenePos().x()), int(event->scenePos().y()));
    float dx = 0, dy = 0;
    // The start value -1 means no earlier position, so the first move yields no jump.
    if (m_previous.x() >= 0) {
        dx = float(m_current.x() - m_previous.x());
        dy = float(m_current.y() - m_previous.y());
    }
    if (m_engine) {
        if (m_rightDown)
            m_engine->Translate(dx, dy);
        if (m_leftDown) {
            // A drag of 10 pixels to the right in rotate mode calls Rotate(0, 0, 8); a vertical
            // drag feeds the first argument.
            const int mode = m_engine->GetMouseMode();
            if (mode == kMouseMove)
                m_engine->Translate(dx, dy);
            else if (mode == kMouseRotate)
                m_engine->Rotate(kRotatePerPixel * dy, 0, kRotatePerPixel * dx);
        }
    }
    m_previous = m_current;
    QGraphicsScene::mouseMoveEvent(event);
}

void Map3DScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    m_leftDown = m_rightDown = false;
    QGraphicsScene::mouseReleaseEvent(event);
}

void Map3DScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    command(CMD_RESET);
    // The reset stops the rotation, the move mode and the water: the toolbar's toggles too.
    emit signalModelReset();
    QGraphicsScene::mouseDoubleClickEvent(event);
}

void Map3DScene::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    if (m_engine)
        m_engine->Zoom(float(event->delta()) / 1000.0f + 1.0f);
    event->setAccepted(true);
    QGraphicsScene::wheelEvent(event);
}

void Map3DScene::slotGesture(Qt::GestureType type, QGesture *gesture)
{
    if (!gesture || type != Qt::PinchGesture || !m_engine)
        return;
    auto *pinch = static_cast<QPinchGesture *>(gesture);
    // scaleFactor is the change since the last gesture step, not the total, so each step can be
    // passed on as a zoom factor.
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
        m_engine->Zoom(float(pinch->scaleFactor()));
}
