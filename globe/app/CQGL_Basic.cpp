/*
 * Sets the OpenGL start state and turns Qt's resize, paint and input events into calls of the
 * subclass's operations. Mouse handlers store the position before they call the subclass, which
 * reads it from the members. The global init stage orders the start: the first resize moves it
 * from 0 to 1, and Resize is called only at stage 2.
 */
#include <GL/glew.h>

#include "app/CQGL_Basic.h"

#include "gl/GLPrimitives.h"
#include "util/GlobalValues.h"

#include <GL/glu.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWindowStateChangeEvent>

#include <cmath>

namespace {

QGLFormat globeFormat()
{
    QGLFormat format(QGL::DoubleBuffer | QGL::DepthBuffer);
    format.setPlane(0);
    return format;
}

} // namespace

CQGL_Basic::CQGL_Basic(QWidget *parent)
    : QGLWidget(parent, nullptr, Qt::WindowFlags())
{
    setFormat(globeFormat());
    // Without tracking, Qt sends move events only while a button is held.
    setMouseTracking(true);
}

void CQGL_Basic::setMousePosition(const QPointF &p)
{
    mMouseX = int(std::lround(p.x()));
    mMouseY = int(std::lround(p.y()));
}

void CQGL_Basic::initializeGL()
{
    glShadeModel(GL_SMOOTH);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}

void CQGL_Basic::resizeGL(int w, int h)
{
    // Stored first, because the subclass's Resize reads the size back from the global values.
    GlobalSetWindowSize(float(w), float(h));
    if (GlobalGetInitStage() == 0)
        GlobalSetInitStage(1);
    if (GlobalGetInitStage() == 2)
        Resize();
}

void CQGL_Basic::paintGL()
{
    if (!context() || !context()->isValid())
        return;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Draw();
}

void CQGL_Basic::mousePressEvent(QMouseEvent *event)
{
    // Here only a press updates the previous position, to where the pointer stood before it; moves
    // and releases leave it alone.
    mPrevMouseX = mMouseX;
    mPrevMouseY = mMouseY;
    setMousePosition(event->localPos());
    if (event->button() == Qt::LeftButton)
        LeftMouseButton(true);
    else if (event->button() == Qt::RightButton)
        RightMouseButton(true);
}

void CQGL_Basic::mouseReleaseEvent(QMouseEvent *event)
{
    setMousePosition(event->localPos());
    if (event->button() == Qt::LeftButton)
        LeftMouseButton(false);
    else if (event->button() == Qt::RightButton)
        RightMouseButton(false);
}

void CQGL_Basic::mouseMoveEvent(QMouseEvent *event)
{
    setMousePosition(event->localPos());
    MouseMove();
}

void CQGL_Basic::wheelEvent(QWheelEvent *event)
{
    Wheel(float(event->angleDelta().y()));
    event->accept();
}

void CQGL_Basic::keyPressEvent(QKeyEvent *event)
{
    Key(event->key(), event->text());
}

bool CQGL_Basic::event(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        // A window minimized while maximized carries both flags, so minimized is tested first; a
        // return to normal size calls neither operation.
        if (windowState() & Qt::WindowMinimized)
            Minimized();
        else if (windowState() & Qt::WindowMaximized)
            Maximized();
        return false;
    }
    return QGLWidget::event(event);
}

void CQGL_Basic::StartProjectionView()
{
    glViewport(0, 0, GLsizei(GlobalWindowWidth()), GLsizei(GlobalWindowHeight()));
    GLSetupWindowOrtho();
}

void CQGL_Basic::StartPerspectiveView(float nearPlane, float farPlane)
{
    // The viewport starts at the bottom left, so a view height below the window height leaves a
    // strip free at the top.
    glViewport(0, 0, GLsizei(GlobalWindowWidth()), GLsizei(GlobalViewHeight()));
    GLLoadViewPerspective(nearPlane, farPlane);
    glLoadIdentity();
}
