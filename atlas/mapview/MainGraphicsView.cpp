/*
 * Shows a scene through its own viewport widget and keeps the scene rectangle equal to the view's
 * size in pixels. A resize runs through the base class, the observer's first hook, the refit and
 * the observer's second hook, in that order. Gestures, presses, showing and dropped files leave as
 * signals, so the view itself decides nothing about them.
 */
#include "mapview/MainGraphicsView.h"

#include "mapview/AbstractScene2.h"
#include "mapview/OpenGLWidget.h"
#include "mapview/ViewScene2.h"

#include <QDragEnterEvent>
#include <QGestureEvent>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>

MainGraphicsView::MainGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
    , m_viewportWidget(new OpenGLWidget(nullptr, Qt::WindowFlags()))
{
    setAcceptDrops(true);
    // The view takes ownership of the viewport, which is why it is created without a parent and
    // must not be deleted separately.
    setViewport(m_viewportWidget);
    // High-quality antialiasing is part of plain antialiasing in this Qt.
    setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void MainGraphicsView::refitSceneRect(int width, int height)
{
    QGraphicsScene *s = scene();
    if (!s)
        return;
    // The detour makes the scene report a change even when the size stays the same.
    const QRectF current = s->sceneRect();
    // Qt reports only a rectangle that differs from the current one. Refitting 800 by 600 to the
    // same size passes through the origin (-1, -1), so the change is reported on the way out and
    // again on the way back.
    if (qFuzzyCompare(current.width(), double(width))
        && qFuzzyCompare(current.height(), double(height)))
        s->setSceneRect(-1, -1, width, height);
    s->setSceneRect(0, 0, width, height);
}

void MainGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (m_sceneObserver)
        m_sceneObserver->beforeViewResize();
    refitSceneRect(event->size().width(), event->size().height());
    if (m_sceneObserver)
        m_sceneObserver->afterViewResize();
}

// Refits to the stored target size instead of an event's size, and calls only the observer's
// second hook.
void MainGraphicsView::slotResizeView()
{
    refitSceneRect(m_targetWidth, m_targetHeight);
    if (m_sceneObserver)
        m_sceneObserver->afterViewResize();
}

bool MainGraphicsView::gestureEvent(QGestureEvent *event)
{
    // A swipe hides a pan in the same event, while a pinch is reported alongside either. The
    // result is true even when none of the three is present.
    if (QGesture *swipe = event->gesture(Qt::SwipeGesture))
        emit signalGesture(Qt::SwipeGesture, swipe);
    else if (QGesture *pan = event->gesture(Qt::PanGesture))
        emit signalGesture(Qt::PanGesture, pan);
    if (QGesture *pinch = event->gesture(Qt::PinchGesture))
        emit signalGesture(Qt::PinchGesture, pinch);
    return true;
}

bool MainGraphicsView::event(QEvent *event)
{
    // Gestures can arrive at the view or at its viewport; this and viewportEvent lead both to the
    // same handler.
    if (event->type() == QEvent::Gesture)
        return gestureEvent(static_cast<QGestureEvent *>(event));
    return QGraphicsView::event(event);
}

bool MainGraphicsView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Gesture: return gestureEvent(static_cast<QGestureEvent *>(event));
    // Touches are not taken, so the platform turns them into mouse events.
    case QEvent::TouchBegin: return false;
    default: return QGraphicsView::viewportEvent(event);
    }
}

void MainGraphicsView::mousePressEvent(QMouseEvent *event)
{
    // Announced before the scene handles the press, so listeners already know the view when items
    // react.
    emit signalMousePress(this);
    QGraphicsView::mousePressEvent(event);
}

void MainGraphicsView::paintEvent(QPaintEvent *event)
{
    // While painting is switched off, the event is swallowed and nothing is drawn.
    if (m_paintEnabled)
        QGraphicsView::paintEvent(event);
}

void MainGraphicsView::showEvent(QShowEvent *event)
{
    if (scene())
        emit signalShowView();
    QGraphicsView::showEvent(event);
}

void MainGraphicsView::closeEvent(QCloseEvent *event)
{
    // The cast yields null for any other kind of scene or for none, and then there are no timers
    // to stop.
    if (auto *mapScene = qobject_cast<ViewScene2 *>(scene()))
        mapScene->stopAllTimers();
    QWidget::closeEvent(event);
}

void MainGraphicsView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QGraphicsView::dragEnterEvent(event);
}

void MainGraphicsView::dragMoveEvent(QDragMoveEvent *event)
{
    // Files have to be accepted on each move as well: the base class would ask the items under the
    // pointer, and a refusal there would prevent the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
    else
        QGraphicsView::dragMoveEvent(event);
}

void MainGraphicsView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    QGraphicsView::dragLeaveEvent(event);
}

void MainGraphicsView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasUrls()) {
        QGraphicsView::dropEvent(event);
    } else {
        // Only the first of several files is reported. An address that is not a local file arrives
        // as an empty path, so receivers must expect one.
        const QList<QUrl> urls = event->mimeData()->urls();
        if (!urls.isEmpty())
            emit signalDroppedFile(urls.first().toLocalFile());
    }
    event->acceptProposedAction();
}
