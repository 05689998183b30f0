// The scene of one map view of the atlas: the map with its items, a logo kept in the lower
// right corner, and the slot through which the navigator and a coupled view centre the map.
#pragma once

#include "drawing/PaintSkinScene.h"

#include <QGraphicsPixmapItem>

class PaintItemBasis;
class ZRViewObject;

class LogoItem : public QGraphicsPixmapItem
{
public:
    using QGraphicsPixmapItem::QGraphicsPixmapItem;
    int type() const override;
};

class ZRScene : public PaintSkinScene
{
    Q_OBJECT
public:
    explicit ZRScene(const QString &name = QString(), QObject *parent = nullptr);

    void setViewObject(ZRViewObject *viewObject) { m_viewObject = viewObject; }
    void setDrawingController(PaintItemBasis *controller) { m_controller = controller; }
    PaintItemBasis *drawingController() const { return m_controller; }
    ZRViewObject *viewObject() const { return m_viewObject; }
    // Adds the logo once, always in the lower right corner.
    void addLogo(int corner, const QPixmap &pixmap);
    LogoItem *logo() const { return m_logo; }
    bool isDefaultMap() const;
    void retranslate();

public slots:
    void slotLocatorPos(QPointF p);
    void slotSceneRectChanged(QRectF rect);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    bool handlePinchGesture(QPinchGesture *gesture) override;

private:
    void placeLogo(const QRectF &sceneArea);

    LogoItem *m_logo = nullptr; // owned by the scene once added
    PaintItemBasis *m_controller = nullptr; // the view object's
    ZRViewObject *m_viewObject = nullptr;
};
