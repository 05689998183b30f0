// Base of every map scene: the background drawing switch and the hooks around a view's refit.
#pragma once

#include <QGraphicsScene>

class QPainter;

class AbstractScene2 : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit AbstractScene2(const QString &name = QString(), QObject *parent = nullptr);

    // Called by the graphics view before and after it refits the scene rectangle.
    virtual void beforeViewResize() { }
    virtual void afterViewResize() { }

    bool isMapDrawingEnabled() const { return mapDrawingEnabled; }
    void setMapDrawingEnabled(bool on) { mapDrawingEnabled = on; }

    static bool isOpenGLPainter(QPainter *painter);

signals:
    void signalNewViewFinished(bool newview);

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;

    bool mapDrawingEnabled = true;
};
