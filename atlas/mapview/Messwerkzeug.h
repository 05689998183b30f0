// Measuring symbols of the legend as cards floating over the map: the picture keeps the
// map's scale while frame, title and fold button keep their size; a card fades out when the
// zoom leaves 0.4 to 1.6.
#pragma once

#include "mapview/MapViewTypes.h"

#include <QGraphicsObject>
#include <QList>
#include <QPixmap>

class QGraphicsPixmapItem;
class QGraphicsScene;

class MesswerkzeugItem2 : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit MesswerkzeugItem2(const QPixmap &picture, QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override { return ItemKindMesswerkzeug; }

    void applyZoom(float zoom);
    void setIcons(const QPixmap &collapse, const QPixmap &expand);
    QGraphicsPixmapItem *pictureItem() const { return m_pictureItem; }
    // The card's least width: its title whole before the fold button.
    qreal minimumWidth() const { return m_minimumWidth; }
    // The title in the language now chosen, and the card's width with it.
    void retranslate();
    // Where the fold button lies, in card coordinates.
    QRectF buttonRect() const;
    // Whether the user dragged the card away from the place the tool gave it.
    bool isMovedByUser() const { return m_movedByUser; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void updateMinimumWidth();

    QPointF m_pressPos;
    qreal m_minimumWidth = 0;
    bool m_movedByUser = false;
    QPixmap m_picture;
    QPixmap m_collapseIcon;
    QPixmap m_expandIcon;
    QGraphicsPixmapItem *m_pictureItem; // child
};

class Messwerkzeug : public QObject
{
    Q_OBJECT
public:
    explicit Messwerkzeug(QGraphicsScene *scene, QObject *parent = nullptr);
    ~Messwerkzeug() override;

    void addSymbol(const QPixmap &picture, float zoom);
    void addSymbol(const QString &path, float zoom);
    void setItemVisible(int index, bool visible);
    void setItemsVisible(bool visible);
    void centreItems(bool centre);
    void clear();
    // After a language switch: each card widened to its new title, still inside the view.
    void retranslate();
    const QList<MesswerkzeugItem2 *> &items() const { return m_items; }

    // Card opacity at a zoom level, before the scene clamps it to 0 to 1.
    static qreal opacityAt(float zoom);

public slots:
    void slotZoomLevel(float zoom);
    // A view that changed its size (a split, a window resize): the cards stay in its corner,
    // one the user placed stays inside the view.
    void slotSceneRectChanged();

private:
    void placeInCorner(MesswerkzeugItem2 *card) const;
    void keepInView(MesswerkzeugItem2 *card) const;

    QGraphicsScene *m_scene;
    QList<MesswerkzeugItem2 *> m_items;
};
