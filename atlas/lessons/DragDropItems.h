// The items of the drag-and-drop lesson: name labels that the pupil drags from the tray in
// the side view onto answer boxes on the map, the boxes and map points (anchors), the band
// between a point and its box, the side view's scene, and the tray and result panels.
// A label travels as an "item/data" record; only drags that start in this program are taken,
// and a record that does not read back cleanly is dropped.
#pragma once

#include "annotation/AbstractContent.h"

#include <QColor>
#include <QGraphicsLineItem>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPixmap>
#include <QPolygonF>

class Anchor;
class Arrow;
class QGraphicsSceneDragDropEvent;
class QMimeData;

// The record of a dragged label.
struct LabelPayload
{
    qint32 id = 0;
    QString name;
    QPointF position;
    QString subText;
    bool combined = false;
    QPixmap textPixmap;
    QPixmap combinedPixmap;

    QByteArray toBytes() const;
    // False (and the record left at its defaults) for a record that is cut short, too long,
    // carries more than it should or pictures beyond any label's size.
    bool fromBytes(const QByteArray &bytes);

    static constexpr int maximumBytes = 8 * 1024 * 1024;
    static constexpr int maximumPictureSide = 4096;
};

// The label record of a drop, when the drop comes from this program and reads cleanly.
bool readDroppedLabel(const QGraphicsSceneDragDropEvent *event, LabelPayload *payload);

class ItemScene : public QGraphicsScene
{
    Q_OBJECT
public:
    explicit ItemScene(QObject *parent = nullptr);

public slots:
    void slotResizeView(QSize size);
};

class NewNode : public QGraphicsObject
{
    Q_OBJECT
public:
    NewNode(int id, const QString &name, QGraphicsItem *parent = nullptr);

    void setText(const QString &text, const QColor &background);
    void setSubText(const QString &text, bool render, const QColor &background);
    void setCombinedPixmap(const QPixmap &pixmap, bool compose);
    QString text() const { return m_text; }
    int displayWidth() const;
    LabelPayload payload() const;
    QMimeData *dragData() const;
    // Takes the label out after its drag moved it elsewhere (the drag's end calls it).
    void finishMove();

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    Anchor *homeAnchor = nullptr;
    QPixmap textPixmap;
    QPointF listPosition;
    int id;
    QString name;
    QPixmap iconPixmap;
    bool combined = false;
    QPixmap combinedPixmap;
    QRect frameRect;
    QColor stateColor = Qt::black;
    QPixmap subPixmap;
    QString subText;
    bool hasSubText = false;

signals:
    void signalTextChanged(int id, QString text);
    void signalMouseDoubleClick(int id, QString bezeichnung);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    static QPixmap renderTextPixmap(const QString &text, const QColor &background);

    QString m_text;
};

class Anchor : public AbstractContent
{
    Q_OBJECT
public:
    Anchor(int id, const QString &name, QGraphicsScene *scene, QGraphicsItem *parent = nullptr);

    void setPicture(const QPixmap &pixmap);
    void setIcon(const QPixmap &pixmap);
    void setSolution(int id, const QString &text, const QPixmap &picture);
    int id() const { return m_id; }
    void addArrow(Arrow *arrow) { arrows.append(arrow); }
    Arrow *firstArrow() const { return arrows.isEmpty() ? nullptr : arrows.constFirst(); }
    void releaseLabel();
    void acceptLabel(const LabelPayload &payload);
    void setResult(bool correct);
    void showResult();
    int evaluate();

    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    void selectionChanged(bool selected) override;
    int type() const override;

    QColor stateColor = QColor(0, 0, 0, 255);
    QString currentName;
    NewNode *dockedLabel = nullptr;
    bool docked = false;
    QPixmap picture;
    QPixmap icon;
    int result = 0;
    QList<Arrow *> arrows;
    QPointF pressPosition;
    bool moved = false;
    QPixmap solutionPicture;
    int solutionId = -1;
    QString solutionText;
    QString correctName;

signals:
    void signalItemMoved(AbstractContent *ac);
    void signalRequestContextMenu(QPointF pos, AbstractContent *ac);
    void signalMouseDoubleClick(int id, QString bezeichnung);

public slots:
    void slotTriggerRightClick();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointF labelPosition(const QSizeF &label) const;
    // Where the docked label's correction covers nothing; in this anchor's coordinates.
    QPointF correctionPosition(const QSizeF &size) const;
    // The first of the places (this anchor's coordinates) where a label of that size covers no
    // other flag, pin, label or correction nor any of ownParts (scene), and stays in the view
    // clear of the panels; else the one that covers least.
    QPointF freePlace(
        const QSizeF &label, const QVector<QPointF> &sides, const QList<QRectF> &ownParts) const;
    QRectF flagInScene() const;

    int m_id;
};

class Arrow : public QGraphicsLineItem
{
public:
    Arrow(QGraphicsItem *firstItem, QGraphicsItem *secondItem, QGraphicsItem *parent = nullptr,
        QGraphicsScene *scene = nullptr);

    void updatePosition();
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override;

    QGraphicsItem *firstItem;
    QGraphicsItem *secondItem;
    QColor lineColor = Qt::black;
    QColor fillColor = QColor(0, 0, 0, 255);
    QPolygonF band;
    QPointF offset;
    int mode = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

// A filled panel the size of the side view's scene.
class GraphicsObjectPrivate : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit GraphicsObjectPrivate(QGraphicsItem *parent = nullptr);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    QColor panelColor = Qt::white;
    double panelWidth = -1.0;
    double panelHeight = -1.0;

public slots:
    void slotSceneRectChanged(const QRectF &rect);
};

class SolutionItem2 : public GraphicsObjectPrivate
{
public:
    explicit SolutionItem2(QGraphicsItem *parent = nullptr);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};

class ExerciseItem2 : public GraphicsObjectPrivate
{
    Q_OBJECT
public:
    explicit ExerciseItem2(QGraphicsItem *parent = nullptr);

    int type() const override;

    QString lastDropText;

signals:
    void signalMouseDoubleClick(int id, QString bezeichnung);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent *event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent *event) override;
    void dropEvent(QGraphicsSceneDragDropEvent *event) override;
};
