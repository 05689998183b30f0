#include "mapview/OpenGLWidget.h"

#include <QDebug>
#include <QOpenGLContext>

OpenGLWidget::OpenGLWidget(QWidget *parent, Qt::WindowFlags flags)
    : QOpenGLWidget(parent, flags)
{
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
