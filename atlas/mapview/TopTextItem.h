// The caption at the top of a map view: one line of bold text on a coloured box, optionally
// kept horizontally centred on the scene. A left click is reported by a signal.
#pragma once

#include <QColor>
#include <QGraphicsSimpleTextItem>
#include <QObject>

class QGraphicsScene;

class TopTextItem : public QObject, public QGraphicsSimpleTextItem
{
    Q_OBJECT
public:
    explicit TopTextItem(QGraphicsItem *parent = nullptr);
    // The centred map title at the top of a view's scene, above everything else in it.
    static TopTextItem *addCaption(QGraphicsScene *scene);

    int type() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    void setCentred(bool on) { m_centred = on; }
    bool isCentred() const { return m_centred; }
    void setBackgroundColor(const QColor &colour) { m_boxColour = colour; }
    QColor backgroundColor() const { return m_boxColour; }
    QRectF textRect() const { return QGraphicsSimpleTextItem::boundingRect(); }

signals:
    void signalMousePressed();

public slots:
    void slotSceneRectChanged(QRectF rect);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QColor m_boxColour;
    bool m_centred = false;
};
