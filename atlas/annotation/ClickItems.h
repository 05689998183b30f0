// Picture buttons that live inside graphics scenes.
#pragma once

#include <QGraphicsObject>
#include <QMap>
#include <QPixmap>

class ClickItem2 : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ClickItem2(int id, QGraphicsItem *parent = nullptr);

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    // A bare field: assigning it neither announces the new bounding rectangle to the scene nor
    // repaints, so fill it before the item is shown.
    QPixmap pixmap;
    int id;

signals:
    void signalClicked(int id);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};

// Has no Q_OBJECT of its own, so its meta object names it ClickItem2; type() tells the two apart.
class ClickItem3 : public ClickItem2
{
public:
    explicit ClickItem3(int id, QGraphicsItem *parent = nullptr);

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    void setPixmap(const QPixmap &picture);
    // Neither this nor setChecked asks for a repaint; a shown button needs an update() after them.
    void setCheckedPixmap(const QPixmap &picture) { checkedPixmap = picture; }
    void setChecked(bool on) { checked = on; }

    QPixmap checkedPixmap;
    QPixmap disabledPixmap;
    bool checked = false;
};

class ClickItem : public QGraphicsObject
{
    Q_OBJECT
public:
    // The number is the value stored under the lowest key of entries, in string order, so "10"
    // comes before "9"; an empty map gives -1.
    ClickItem(const QMap<QString, int> &entries, QGraphicsItem *parent, int mode);

    int type() const override;
    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    void setPixmap(const QPixmap &picture);
    // Sets checkedPixmap, the picture of the checked state, and not the normal one.
    void replacePixmap(const QPixmap &picture);
    void setChecked(bool on);
    void applyChecked(bool on);

    QPixmap pixmap;
    QPixmap checkedPixmap;
    QPixmap disabledPixmap;
    int id = -1;
    bool checked = false;
    int mode = 0;
    // True while a press emits signalClicked; setChecked does nothing during that time.
    bool emitting = false;

signals:
    void signalClicked(int id);
    void signalChangePaintColor(int id, QColor color);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
};

class ClickItemGroup : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit ClickItemGroup(QGraphicsItem *parent = nullptr);

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    ClickItem *addItem(int id, int mode);
    // Gives null for an unknown number.
    ClickItem *itemById(int id) const { return items.value(id); }
    void setItemVisible(int id, bool visible);
    void setHighlightColor(bool on, const QColor &colour);

    // Holds plain pointers: the buttons are child items of the group, which deletes them. The key
    // order is also the left-to-right order in which setItemVisible packs the row.
    QMap<int, ClickItem *> items;
    bool highlight = false;
    QColor highlightColor = Qt::white;

signals:
    void signalClicked(int id);
};

// The normal picture at 30 % opacity on a transparent pixmap of the given size.
QPixmap makeDisabledPixmap(const QPixmap &picture, const QSizeF &size);
