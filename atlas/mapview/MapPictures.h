// Pictures of the map area: a clean rendering of a map scene for snapshots, and the whole
// area with note windows, legend, logo and caption for saving and for scene previews.
#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

class QGraphicsItem;
class QGraphicsScene;
class QWidget;

QList<QGraphicsItem *> hideOverlayItems(QGraphicsScene *scene);
QList<QGraphicsItem *> hideHelperItems(QGraphicsScene *scene);
void showItems(const QList<QGraphicsItem *> &items);
// The windows of the scene's visible note items, bottom to top of the widget stack.
QList<QWidget *> visibleItemsInStackingOrder(QGraphicsScene *scene);
// Renders the whole scene rectangle at the device pixel ratio of the scene's first view.
bool renderSceneToImage(QWidget *view, QGraphicsScene *scene, QImage *out);
void appendImage(QImage *picture, const QImage *addition, bool atRight);
bool drawLogo(QImage *picture, QPoint margin);
// Two lines at the top: the year with the program's name, and the map title in quotes.
bool drawCaption(QImage *picture, const QString &title, int x);
QStringList captionLines(const QString &title);
QImage composeAreaPicture(bool withLegends);
