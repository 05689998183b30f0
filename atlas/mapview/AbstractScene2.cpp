#include "mapview/AbstractScene2.h"

#include <QPaintEngine>
#include <QPainter>

AbstractScene2::AbstractScene2(const QString &name, QObject *parent)
    : QGraphicsScene(parent)
{
    // Items follow the map on every move; an index would be rebuilt all the time.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    setObjectName(name.isEmpty() ? QStringLiteral("AbstractScene2") : name);
}

void AbstractScene2::drawBackground(QPainter *painter, const QRectF &rect)
{
    QGraphicsScene::drawBackground(painter, rect);
}

bool AbstractScene2::isOpenGLPainter(QPainter *painter)
{
    const QPaintEngine *engine = painter ? painter->paintEngine() : nullptr;
    return engine
        && (engine->type() == QPaintEngine::OpenGL || engine->type() == QPaintEngine::OpenGL2);
}
