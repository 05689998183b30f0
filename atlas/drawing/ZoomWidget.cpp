/*
 * Couples a slider with positions 0 to 100 to the zoom level of the active map scene, in both
 * directions. User input goes through the slider slots and applySliderZoom to the scene, and the
 * level a scene reports comes back through slotZoomLevel; the flags dragging, moved and
 * settingSlider stop the two from answering each other. The plus and minus buttons only step the
 * slider. slotZoomToScreen stores a start and a target, and slotZoomOut and slotZoomIn then run
 * between them on single-shot timers, sharing one progress value.
 */
#include "drawing/ZoomWidget.h"

#include "catalogue/Map.h"
#include "core/AppContext.h"
#include "drawing/PaintItemManager.h"
#include "drawing/PanelTools.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "ui_HeaderWidget.h"

#include <QEasingCurve>
#include <QSlider>
#include <QTimer>
#include <QtMath>

namespace {

// Position 0 is level 0.05, position 50 is 1.025 and position 100 is 2.0.
constexpr float sliderSpan = 1.95f;
constexpr float sliderBase = 0.0499999523f;
constexpr int zoomStepDelayMs = 25;
// Progress from 0 to 1 takes about 40 steps of 25 ms, so roughly one second.
constexpr float stepProgress = 0.025f;
constexpr float positionAllowance = 0.001f;

} // namespace

ZoomWidget::ZoomWidget(QWidget *parent, ZRProdukt *)
    : ZRWidget(QStringLiteral("zoomwidget"), parent)
{
    setAutoFillBackground(true);
    static const char *const names[4]
        = {"verticalLayout", "verticalLayout_2", "verticalLayout_3", "verticalLayout_4"};
    panels::Frames frames = panels::buildFrames(this, names);
    header = new HeaderWidget(frames.inner);
    header->setObjectName(QStringLiteral("header"));
    frames.innerLayout->addWidget(header);
    zoomBody = namedWidget(frames.inner, "zoomBody");
    frames.innerLayout->addWidget(zoomBody);
    QBoxLayout *body = boxLayout(QBoxLayout::TopToBottom, zoomBody, "verticalLayout_5", 0);
    zoomPlus = new UtilsItem(zoomBody);
    zoomPlus->setObjectName(QStringLiteral("ZoomPlus"));
    body->addWidget(zoomPlus, 0, Qt::AlignHCenter);
    QWidget *sliderFrame = namedWidget(zoomBody, "widget_3");
    QBoxLayout *sliderLayout
        = boxLayout(QBoxLayout::TopToBottom, sliderFrame, "verticalLayout_6", 0);
    zoomSlider = new QSlider(Qt::Vertical, sliderFrame);
    zoomSlider->setObjectName(QStringLiteral("zoomSlider"));
    // Keeps the maximum at the top, next to the zoom-in button.
    zoomSlider->setInvertedAppearance(false);
    sliderLayout->addWidget(zoomSlider, 1, Qt::AlignHCenter);
    body->addWidget(sliderFrame, 1);
    zoomMinus = new UtilsItem(zoomBody);
    zoomMinus->setObjectName(QStringLiteral("ZoomMinus"));
    body->addWidget(zoomMinus, 0, Qt::AlignHCenter);
    zoomToScreen = new UtilsItem(zoomBody);
    zoomToScreen->setObjectName(QStringLiteral("ZoomToScreen"));
    body->addWidget(zoomToScreen, 0, Qt::AlignHCenter);

    QList<QLayout *> layouts = frames.layouts;
    layouts << body << sliderLayout;
    MyUI::instance()->scaleLayouts(layouts);
    header->connectClicked(this);

    zoomToScreen->button()->setCheckable(false);
    zoomSlider->setFocusPolicy(Qt::StrongFocus);
    zoomSlider->setValue(0);
    zoomSlider->setSingleStep(5);
    zoomSlider->setRange(0, 100);
    // Connected after value and range are set, so that the setup does not reach the slots.
    connect(zoomSlider, &QSlider::valueChanged, this, &ZoomWidget::slotSliderValueChanged);
    connect(zoomSlider, &QSlider::sliderPressed, this, &ZoomWidget::slotSliderPressed);
    connect(zoomSlider, &QSlider::sliderMoved, this, &ZoomWidget::slotSliderMoved);
    connect(zoomSlider, &QSlider::sliderReleased, this, &ZoomWidget::slotSliderReleased);
    connect(zoomPlus->button(), &QToolButton::clicked, this, &ZoomWidget::slotZoomPlus);
    connect(zoomMinus->button(), &QToolButton::clicked, this, &ZoomWidget::slotZoomMinus);
    connect(zoomToScreen->button(), &QToolButton::clicked, this, &ZoomWidget::slotZoomToScreen);
    for (UtilsItem *item : {zoomPlus, zoomMinus}) {
        item->button()->indicatorVisible = true;
        item->button()->setCheckable(false);
    }

    MyUI::instance()->styleZoomWidget(this);
    retranslate();
    // The height follows the application scale, for example 432 at 1.5; without a context it stays
    // 288. The width is read after styling and kept.
    const double s = AppContext::instance() ? AppContext::instance()->scale() : 1.0;
    resize(width(), int(288 * s));
}

ZoomWidget::~ZoomWidget() = default;

float ZoomWidget::levelForPosition(int position)
{
    return float(position) / 100.0f * sliderSpan + sliderBase;
}

int ZoomWidget::positionForLevel(float level)
{
    // Cut toward zero, but single precision brings the level of position 5 back as 4.99999:
    // without the allowance each zoom-in step would drop the slider one position.
    return int((level - sliderBase) / sliderSpan * 100.0f + positionAllowance);
}

UtilsItem *ZoomWidget::item(const QString &name) const
{
    return findChild<UtilsItem *>(name);
}

// Passing true gives null, so such a caller has to test the result.
Button *ZoomWidget::zoomToScreenButton(bool none) const
{
    return none ? nullptr : zoomToScreen->button();
}

void ZoomWidget::retranslate()
{
    header->setTitle(tr("Zoom"));
    header->ui->label->show();
    header->setToolTip(tr("Zoom"));
    zoomPlus->setToolTip(tr("Hineinzoomen"));
    zoomSlider->setToolTip(tr("Zoom-Regler"));
    zoomMinus->setToolTip(tr("Herauszoomen"));
    zoomToScreen->setToolTip(tr("Automatisches Heraus- und Hineinzoomen zur besseren Übersicht"));
    header->ui->lblMinimize->setToolTip(isFolded() ? tr("Maximieren") : tr("Minimieren"));
}

// Gives null without an active view or when its scene is of another class; callers must test for
// it.
MoveZoomScene *ZoomWidget::activeScene() const
{
    ZRViewObject *view = panels::activeView();
    return view ? qobject_cast<MoveZoomScene *>(view->scene()) : nullptr;
}

// Sets the active map to the level of the position. In a coupled split the other map is moved by
// the same difference, not to the same level: if this one goes from 0.5 to 0.7, the other goes
// from 1.0 to 1.2. The caller provides beginTransform and finishTransform.
void ZoomWidget::applySliderZoom(int value)
{
    MoveZoomScene *scene = activeScene();
    if (!scene)
        return;
    const float before = scene->zoomLevel();
    scene->setZoomLevel(levelForPosition(value));
    ZRViewControl *control = panels::viewControl();
    if (!control || !control->isCoupledSplit() || !control->otherView())
        return;
    ViewScene2 *other = control->otherView()->scene();
    // Uses the level the scene really has after the call, not the requested one.
    const float d = other->zoomLevel() + (scene->zoomLevel() - before);
    // A step that would leave the slider's range is dropped for the other map: at 1.9 a step of
    // 0.2 leaves it at 1.9.
    if (d > 0.05f && d < 2.0f)
        other->setZoomLevel(d);
}

void ZoomWidget::slotZoomLevel(float zoom)
{
    // During a drag the user's hand leads; the reports it causes must not move the slider.
    if (dragging)
        return;
    // Every view's scene reports here: in a split the other view's zoom (a coupled step, say)
    // would put its level on the slider, and the next step would jump the active map there.
    const QObject *from = sender();
    const MoveZoomScene *active = activeScene();
    // Calls without a sender, or from an object that is not a scene, are accepted.
    if (from && active && from != active && qobject_cast<const QGraphicsScene *>(from))
        return;
    zoomedOut = false;
    const int position = positionForLevel(zoom);
    // The flag swallows the echo of this move; a move to the same place sends none.
    if (position == zoomSlider->value())
        return;
    settingSlider = true;
    zoomSlider->setValue(position);
    // Needed even though slotSliderValueChanged clears the flag. It may return earlier during
    // drawing, and a level above 2.0 is clamped to 100, which sends no signal if the slider is
    // already there.
    settingSlider = false;
}

// Handles changes by key, wheel and the plus and minus buttons. While a drawing is in progress the
// value is not passed on from here.
void ZoomWidget::slotSliderValueChanged(int value)
{
    PaintItemManager *drawing = panels::controller();
    if (drawing && drawing->isDrawing())
        return;
    if (settingSlider) {
        settingSlider = false;
        return;
    }
    zoomedOut = false;
    // In a drag Qt sends sliderMoved before valueChanged, so slotSliderMoved has already applied
    // this value.
    if (moved)
        return;
    MoveZoomScene *scene = activeScene();
    if (!scene)
        return;
    scene->beginTransform();
    applySliderZoom(value);
    scene->finishTransform();
}

// Opens one transform for the whole drag; slotSliderReleased finishes it.
void ZoomWidget::slotSliderPressed()
{
    moved = false;
    dragging = true;
    if (MoveZoomScene *scene = activeScene())
        scene->beginTransform();
}

void ZoomWidget::slotSliderMoved(int value)
{
    if (!dragging)
        return;
    applySliderZoom(value);
    moved = true;
}

void ZoomWidget::slotSliderReleased()
{
    if (MoveZoomScene *scene = activeScene())
        scene->finishTransform();
    dragging = false;
    moved = false;
}

// One step is 5 positions, or 0.0975 in level. The slider's valueChanged does the zooming, and at
// position 100 nothing is sent.
void ZoomWidget::slotZoomPlus()
{
    zoomSlider->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

void ZoomWidget::slotZoomMinus()
{
    zoomSlider->triggerAction(QAbstractSlider::SliderSingleStepSub);
}

// Id 4 is the fold label of the header; other ids are ignored.
void ZoomWidget::slotClickedItem(int id)
{
    if (id == 4)
        toggleFolded(header, zoomBody, header->height(), true);
}

// Moving the mouse gives up the way back, so the next press zooms out afresh.
void ZoomWidget::slotMouseMove(QGraphicsSceneMouseEvent *)
{
    zoomedOut = false;
}

void ZoomWidget::slotZoomEnd()
{
    zoomToScreen->button()->setEnabled(true);
}

// Starts the animation to the whole map or, if the map is still zoomed out, back to the stored
// view. The button stays disabled until the last step enables it.
void ZoomWidget::slotZoomToScreen()
{
    MoveZoomScene *scene = activeScene();
    ZRViewObject *view = panels::activeView();
    if (!scene || !view)
        return;
    if (zoomedOut) {
        // progress is left where slotZoomOut ended, just above 1, and slotZoomIn counts down from
        // there. The grey state from before the zoom is put back first.
        zoomToScreen->button()->setEnabled(false);
        scene->setGrey(greyFlag, QColor());
        QTimer::singleShot(0, this, &ZoomWidget::slotZoomIn);
        return;
    }
    const QSize image = view->map()->imageSize();
    const double w = image.width();
    const double h = image.height();
    if (w <= 0 || h <= 0)
        return;
    const QRectF rect = scene->sceneRect();
    const double W = rect.width();
    const double H = rect.height();
    double target;
    // In a wide scene the height decides unless the width would then fill or exceed it. In a scene
    // of 1000 by 600 a map of 4000 by 3000 gets 0.2, while one of 6000 by 3000 would be 1200 wide
    // and gets 0.167. Otherwise the width decides.
    if (W > H) {
        target = H / h;
        if (w * target >= W)
            target = W / w;
    } else {
        target = W / w;
    }
    if (scene->zoomLevel() == float(target))
        return;
    startZoom = scene->zoomLevel();
    greyFlag = scene->isGrey();
    zoomedOut = true;
    progress = 0;
    targetZoom = float(target);
    zoomSpan = float(startZoom - target);
    halfMapWidth = w / 2;
    halfMapHeight = h / 2;
    startCentre = scene->sceneToMap(QPointF(W / 2, H / 2));
    // Distance from the map centre to the present centre; taking all of it away ends on the map
    // centre.
    centreSpan = startCentre - QPointF(halfMapWidth, halfMapHeight);
    zoomToScreen->button()->setEnabled(false);
    QTimer::singleShot(0, this, &ZoomWidget::slotZoomOut);
}

// Draws the state for the current progress; the bound catches the step past either end. The zoom
// runs ahead of the pan: from level 1.0 to 0.2, half progress gives 0.4 while the centre has moved
// only 3 percent.
void ZoomWidget::animationStep()
{
    MoveZoomScene *scene = activeScene();
    if (!scene)
        return;
    const qreal t = qBound(0.0, qreal(progress), 1.0);
    const qreal eZoom = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(t);
    const qreal ePan = QEasingCurve(QEasingCurve::InQuint).valueForProgress(t);
    scene->beginTransform();
    scene->setZoom(float(startCentre.x() - ePan * centreSpan.x()),
        float(startCentre.y() - ePan * centreSpan.y()), 2.0f);
    // Comes after setZoom, which passes a fixed 2.0, so that the animated level is the one that
    // remains.
    scene->setZoomLevel(float(qAbs(startZoom - eZoom * zoomSpan)));
    scene->finishTransform();
}

void ZoomWidget::slotZoomOut()
{
    animationStep();
    // Set again after each step, because a level reported to slotZoomLevel clears it.
    zoomedOut = true;
    if (progress > 1) {
        zoomToScreen->button()->setEnabled(true);
        return;
    }
    QTimer::singleShot(zoomStepDelayMs, this, &ZoomWidget::slotZoomOut);
    progress += stepProgress;
}

// Runs the same curves backwards. The last step has progress below 0, which is drawn as 0 and so
// restores the stored level and centre.
void ZoomWidget::slotZoomIn()
{
    animationStep();
    if (progress < 0) {
        zoomToScreen->button()->setEnabled(true);
        return;
    }
    QTimer::singleShot(zoomStepDelayMs, this, &ZoomWidget::slotZoomIn);
    progress -= stepProgress;
}
