#include "mapview/OpenGLWidget.h"

#include <QDebug>
#include <QOpenGLContext>

OpenGLWidget::OpenGLWidget(QWidget *parent, Qt::WindowFlags flags)
    : QOpenGLWidget(parent, flags)
{
}

// The base class destroys the context after this part of the object is gone; the slot must
// not be called on what is then only a QOpenGLWidget.
OpenGLWidget::~OpenGLWidget()
{
    if (QOpenGLContext *c = context())
        disconnect(c, nullptr, this, nullptr);
}

void OpenGLWidget::initializeGL()
{
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this,
        &OpenGLWidget::slotAboutToBeDestroyed, Qt::DirectConnection);
    QOpenGLWidget::initializeGL();
}

void OpenGLWidget::slotAboutToBeDestroyed()
{
    qDebug("'openglwidget' context : aboutToBeDestroyed");
}
