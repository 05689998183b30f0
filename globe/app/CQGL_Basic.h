// Base of the globe's main widget: the Qt OpenGL widget with the globe's fixed start state,
// the two-step start (the first resize arms the one-time initialisation, the first paint runs
// it), the current and previous mouse position, and Qt's input reduced to nine operations.
#pragma once

#include <QGLWidget>

class QApplication;

class CQGL_Basic : public QGLWidget
{
    Q_OBJECT
public:
    explicit CQGL_Basic(QWidget *parent);

    void SetApplication(QApplication *application) { mApplication = application; }
    // 2D drawing over the whole window; 3D perspective over the globe view.
    void StartProjectionView();
    void StartPerspectiveView(float nearPlane, float farPlane);
    void CheckGlError(const char *) { }

    QApplication *mApplication = nullptr;
    int mMouseX = 0;
    int mMouseY = 0;
    int mPrevMouseX = 0;
    int mPrevMouseY = 0;

protected:
    virtual void Draw() = 0;
    virtual void Resize() = 0;
    virtual void MouseMove() = 0;
    virtual void Wheel(float delta) = 0;
    virtual void LeftMouseButton(bool down) = 0;
    virtual void RightMouseButton(bool down) = 0;
    // text: what the key types ("ö" for the o-umlaut key), empty when it types nothing.
    virtual void Key(int key, const QString &text) = 0;
    virtual void Minimized() = 0;
    virtual void Maximized() = 0;

    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void setMousePosition(const QPointF &p);
};
