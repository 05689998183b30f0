// The drawing scene base: a short click on empty map deselects a selected path or label.
#pragma once

#include "mapview/MoveZoomScene.h"

#include <QElapsedTimer>

class PaintSkinScene : public MoveZoomScene
{
    Q_OBJECT
public:
    explicit PaintSkinScene(const QString &name = QString(), QObject *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    QGraphicsItem *rememberedItem = nullptr;
    QElapsedTimer pressTime;
};
