// Root of the annotation items: the content rectangle with its reference size for zooming,
// the twelve handles, the selection frame, fading in and out, the transformed signal that the
// drawing controller records for undo, and the XML every item reader and writer starts from.
#pragma once

#include "drawing/PaintItem.h"
#include "mapview/ItemData.h"

#include <QCursor>
#include <QGraphicsObject>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class CornerItem;
class QDomElement;

class AbstractDisposeable : public QGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(double contentOpacity READ contentOpacity WRITE setContentOpacity NOTIFY
            signalContentOpacityChanged)
public:
    explicit AbstractDisposeable(bool fadeIn, QGraphicsItem *parent = nullptr);

    double contentOpacity() const { return m_contentOpacity; }
    void setContentOpacity(double opacity);
    virtual void dispose();

signals:
    void signalContentOpacityChanged();

private:
    float m_contentOpacity = 1.0f;
};

class AbstractContent : public AbstractDisposeable, public ItemData
{
    Q_OBJECT
public:
    AbstractContent(
        QGraphicsScene *scene, bool fadeIn, bool rotateOnly, QGraphicsItem *parent = nullptr);
    ~AbstractContent() override;

    void dispose() override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    virtual QString contentName() const = 0;
    virtual void drawContent(QPainter *painter, const QRect &target, bool flag) = 0;
    virtual int contentHeightForWidth(int width) const { return width; }
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    virtual void selectionChanged(bool) { }

    void resizeContents(const QRectF &rect, bool heightForWidth = false);
    void fitHeightToWidth();
    void scaleContents(float factor);
    QRectF contentsRect() const { return m_contentsRect; }
    QRectF baseRect() const { return m_baseRect; }
    void setBaseRect(const QRectF &rect) { m_baseRect = rect; }
    void setMinimumSize(float w, float h) { minimumSize = QSizeF(w, h); }
    void setMaximumSize(float w, float h) { maximumSize = QSizeF(w, h); }
    QSizeF minSize() const { return minimumSize; }
    QSizeF maxSize() const { return maximumSize; }
    void setControlsVisible(bool visible);
    bool areControlsVisible() const { return controlsVisible; }
    void layoutControls();
    void notifyTransformed(
        PaintItem::TransformType type, float startRotation, const QRectF &startRect);
    QPixmap renderToPixmap(double margin) const;
    QList<CornerItem *> corners() const { return cornerItems; }

    QString name;
    QPointF lastMapPosition;
    float resizeZoom = 1.0f;
    QRectF clampRect;
    bool clampToRect = false;
    bool showControls = true;
    bool showSelection = true;
    bool rotationHandles = true;
    bool disproportional = true;
    bool holdDimensions = true;
    bool noTransform = false;
    bool trans = true;
    bool controlsBelow = false;
    bool recordMoves = true;
    bool confirmed = false;
    QList<QGraphicsObject *> controls;
    QPointF posOffset;
    double pixmapMargin = 0;

signals:
    void signalItemTransformed(AbstractContent *abstractContent, PaintItem::TransformType id,
        float startrotation, QRectF startcontentrect);

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QRectF m_contentsRect;
    QRectF m_baseRect;
    QList<CornerItem *> cornerItems;
    bool controlsVisible = false;
    QSizeF minimumSize;
    QSizeF maximumSize;
};

class MyAbstractContent : public AbstractContent
{
    Q_OBJECT
public:
    MyAbstractContent(
        QGraphicsScene *scene, bool fadeIn, bool rotateOnly, QGraphicsItem *parent = nullptr);

    void selectionChanged(bool selected) override;

    QPointF pressScenePos;
    bool moved = false;
    bool suppressConfigRequest = false;
    bool hoverCursor = true;
    QCursor savedCursor;

signals:
    void signalRequestConfig(QString name, bool set);
    void signalItemMoved(QString name);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool showsMoveCursor() const;

    QPointF pressItemPos;
    bool pressTracked = false;
    // The other selected items at the press: Qt drags them along with this one.
    QList<QPair<QPointer<MyAbstractContent>, QPointF>> draggedAlong;
};

// The DPI scale of lengths given in device-independent pixels.
double annotationScale();
// Cursor tables of the map views (kind 0 tool cursors, kind 1 view cursors) and the main
// view's cursor; nothing happens without a running atlas.
void setViewToolCursor(int kind, int id);
QCursor currentViewCursor();
void restoreViewCursor(const QCursor &cursor);
// The active view's drawing controller shows the cursor of its tool again.
void restoreToolCursor();
// The device pixel ratio of the scene's first view, 1 without one.
double firstViewPixelRatio(const QGraphicsScene *scene);
// Qt's number text of the item XML ('g', 6 digits).
QString xmlNumber(double value);
// Appends <tag>text</tag> to parent.
void appendTextElement(QDomElement parent, const QString &tag, const QString &text);
// Base64 PNG of a CDATA section, or a null image for anything that is not one.
QImage imageFromBase64(const QString &text);
QString imageToBase64(const QImage &image);
