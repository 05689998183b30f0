// The OpenGL viewport of every map view; it logs when its context is about to go.
#pragma once

#include <QOpenGLWidget>

class OpenGLWidget : public QOpenGLWidget
{
    Q_OBJECT
public:
    explicit OpenGLWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OpenGLWidget() override;

protected:
    void initializeGL() override;

private slots:
    void slotAboutToBeDestroyed();
};
