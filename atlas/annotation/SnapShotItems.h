// The map-section tool's frame and the map snapshot it leaves on the scene.
#pragma once

#include "mapview/ItemData.h"

#include <QCursor>
#include <QGraphicsObject>
#include <QImage>
#include <QList>
#include <QPixmap>

// Declares a resizable selection frame and a movable picture item, both of which report clicks as
// a number through a signal. The frame's rectangle is what its mouse handlers change and what
// callers read back. The picture item derives its size from image and pixel ratio together, so the
// ratio has to be set before the image.
class ClickItem2;

class SnapShotFrameItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit SnapShotFrameItem(const QSizeF &size, QGraphicsItem *parent = nullptr);

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    void setButtonPixmaps(QPixmap *ok, QPixmap *close, QList<QPixmap> *corners);
    void setToolTips();
    // In item coordinates; map it to the scene before comparing it with other items.
    QRectF frame() const { return frameRect; }

signals:
    void signalClicked(int id);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    QRectF gripRect(int corner) const;
    // The view's cursor on hover entry, put back when the pointer leaves.
    QCursor savedCursor;
    void placeButtons();

    bool resizing = false;
    // Added to a scene position during a drag to give the new corner in item coordinates.
    QPointF grabOffset;
    QRectF frameRect;
    // Index of the grabbed grip, 0 to 3, or -1 when the last press hit none.
    int activeCorner = -1;
    QPixmap *okPixmap = nullptr;
    QPixmap *closePixmap = nullptr;
    QList<QPixmap> *cornerPixmaps = nullptr;
    ClickItem2 *closeButton = nullptr;
    ClickItem2 *setButton = nullptr;
};

// QGraphicsObject must stay the first base, since moc expects the QObject branch there.
class SnapShotItem : public QGraphicsObject, public ItemData
{
    Q_OBJECT
public:
    explicit SnapShotItem(QGraphicsItem *parent = nullptr);

    int type() const override;
    QRectF boundingRect() const override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    void setButtonPixmaps(const QPixmap &copy, const QPixmap &close);
    void setToolTips();
    // Only stores the number: no geometry change is announced and the close button is not moved.
    // Call setImage afterwards.
    void setPixelRatio(double ratio) { pixelRatio = ratio; }
    double ratio() const { return pixelRatio; }
    void setImage(const QImage &picture);
    QImage picture() const { return image; }
    ClickItem2 *copyButtonItem() const { return copyButton; }
    ClickItem2 *closeButtonItem() const { return closeButton; }

    static int borderWidth();
    static int titleBarHeight();

signals:
    // 0 is the close button, 1 the copy button and 2 a press on the item itself.
    void signalItemClicked(int id);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QImage image;
    QPointF pressPos;
    ClickItem2 *copyButton = nullptr;
    ClickItem2 *closeButton = nullptr;
    // Image pixels per logical unit; a divisor in the bounds, so it must stay above 0.
    double pixelRatio = 1.0;
};
