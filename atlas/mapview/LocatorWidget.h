// The navigator of one map view: the map's thumbnail with a draggable frame around the part
// the view shows. Moving the view moves the frame, dragging the frame moves the view. For
// blend maps it holds one thumbnail per member and follows the time slider's fading and
// layouts (16 cross-fade, 15 side by side, 14 one above the other).
#pragma once

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QMap>
#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QGraphicsPixmapItem;
class QGraphicsScene;
class ZRScene;

class LocatorItem : public QObject, public QGraphicsRectItem
{
    Q_OBJECT
public:
    explicit LocatorItem(const QRectF &rect = QRectF(), QGraphicsItem *parent = nullptr,
        QGraphicsScene *scene = nullptr, QObject *owner = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

signals:
    void signalItemMoved(QPointF oldPos);
    void signalItemReleased();

protected:
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};

class LocatorView : public QGraphicsView
{
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;

signals:
    void signalPressView();
    void signalResizeView(QSize size);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

class LocatorWidget : public QWidget
{
    Q_OBJECT
public:
    // Layouts of a blend map, as the time slider names them.
    enum ViewMode { StackedStrip = 14, SideBySideStrip = 15, CrossFade = 16 };

    explicit LocatorWidget(QWidget *parent = nullptr, const QString &name = QString());
    ~LocatorWidget() override;

    void setMapScene(ZRScene *scene) { m_mapScene = scene; }
    ZRScene *mapScene() const { return m_mapScene; }
    void setupScene();
    LocatorView *view() const { return m_view; }
    QGraphicsScene *locatorScene() const { return m_scene; }
    void setMapSize(int width, int height);
    void setThumbnail(int index, const QPixmap &pixmap);
    void setStripPixmap(int id, const QPixmap &pixmap);
    QPixmap stripPixmap(int id) const { return m_stripPixmaps.value(id); }
    void hideThumbnails();
    void setFrameVisible(bool visible);
    void setActive(bool active);
    QPointF moveFrameBy(const QPointF &delta);
    QPointF frameCentreInMap() const;
    void fitToSize(int width, int height);

    LocatorItem *frame() const { return m_frame; }
    QGraphicsPixmapItem *thumbnailItem(int index) const { return m_items.value(index); }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    int viewMode() const { return m_viewMode; }
    QSizeF thumbnailSize() const { return QSizeF(m_thumbWidth, m_thumbHeight); }

signals:
    void signalPressView(QString name);
    void signalLocatorPos(QPointF pos);
    void signalLocatorPos(QPointF pos, QPointF delta);

public slots:
    void slotClickedItem(int id);
    void slotIndexValueChanged(int index, int value);
    void slotViewModeChanged();
    void slotLocatorRect(QPointF topLeft, QPointF bottomRight);
    void slotPressView();
    void slotResizeView(QSize size);

private slots:
    void slotItemMoved(QPointF oldPos);
    void slotItemReleased();

private:
    QPen framePen(bool active) const;

    float m_scaleX = 1;
    float m_scaleY = 1;
    QMap<int, QGraphicsPixmapItem *> m_items; // owned by the navigator scene
    double m_mapWidth = -1;
    double m_mapHeight = -1;
    double m_thumbWidth = -1;
    double m_thumbHeight = -1;
    ZRScene *m_mapScene = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QPixmap m_thumbnail;
    QMap<int, QPixmap> m_stripPixmaps;
    LocatorItem *m_frame = nullptr; // owned by the navigator scene
    QPointF m_topLeft;
    QPointF m_bottomRight;
    bool m_resizePanelPending = false;
    int m_viewMode = CrossFade;
    LocatorView *m_view;
};
