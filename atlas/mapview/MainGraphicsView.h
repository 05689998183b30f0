// The view of every map scene: an OpenGL viewport, a scene rectangle equal to the view size,
// touch gestures as a signal, dropped files, and painting that can be switched off.
#pragma once

#include <QGraphicsView>

class AbstractScene2;
class OpenGLWidget;
class QGesture;
class QGestureEvent;

class MainGraphicsView : public QGraphicsView
{
    Q_OBJECT
public:
    explicit MainGraphicsView(QWidget *parent = nullptr);

    // Painting is switched off while the system suspends.
    void setPaintEnabled(bool on) { m_paintEnabled = on; }
    bool paintEnabled() const { return m_paintEnabled; }
    // A scene that wants to hear before and after every refit of its rectangle.
    void setSceneObserver(AbstractScene2 *observer) { m_sceneObserver = observer; }
    AbstractScene2 *sceneObserver() const { return m_sceneObserver; }
    OpenGLWidget *glViewport() const { return m_viewportWidget; }

signals:
    void signalDroppedFile(QString fileName);
    void signalShowView();
    void signalMousePress(QWidget *view);
    void signalGesture(Qt::GestureType type, QGesture *gesture);

public slots:
    void slotResizeView();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void refitSceneRect(int width, int height);
    bool gestureEvent(QGestureEvent *event);

    OpenGLWidget *m_viewportWidget;
    int m_targetWidth = -1;
    int m_targetHeight = -1;
    AbstractScene2 *m_sceneObserver = nullptr;
    bool m_paintEnabled = true;
};
