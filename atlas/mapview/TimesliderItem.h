// The drawn parts of the time slider: the panel with track, tick marks, labels and layout
// state, and the draggable knob on the track.
#pragma once

#include "mapview/MapViewTypes.h"

#include <QFont>
#include <QGraphicsObject>
#include <QGraphicsPixmapItem>
#include <QList>
#include <QPixmap>
#include <QStringList>

class ClickItem3;

class SliderItem : public QObject, public QGraphicsPixmapItem
{
    Q_OBJECT
public:
    explicit SliderItem(QGraphicsItem *parent = nullptr);

    int type() const override { return ItemKindSlider; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    void setPixmaps(const QPixmap &normal, const QPixmap &disabled);
    void setEnabled(bool enabled);
    void setValue(float x);
    float value() const;

signals:
    void signalSliderMoved(float x);
    void signalSliderReleased(float x);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QPixmap m_disabled;
    QPixmap m_normal;
};

class TimesliderItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit TimesliderItem(QObject *controller, QGraphicsItem *parent = nullptr);

    int type() const override { return ItemKindTimeslider; }
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    void setSliderEnabled(bool enabled);
    bool isSliderEnabled() const { return m_enabled; }
    void setLayoutButtonEnabled(int id, bool enabled);
    bool isLayoutButtonEnabled(int id) const;
    void reset();
    void setLabels(const QStringList &labels);
    QStringList labels() const { return m_labels; }
    QList<int> markPositions(int first, const QList<int> &middle, int last);
    QList<float> ticks() const { return m_ticks; }
    SliderItem *knob() const { return m_knob; }
    // Step buttons: 1 next mark, 0 previous mark.
    ClickItem3 *stepButton(int id) const { return id == 1 ? m_nextButton : m_previousButton; }
    // Layout buttons 16, 15 and 14; null for other ids.
    ClickItem3 *layoutButton(int id) const;
    int layout() const { return m_layout; }
    void setFullDrawing(bool full) { m_fullDrawing = full; }
    // Where each label is drawn, in item coordinates (its baseline's left end); a null point
    // for a label the compact drawing leaves out.
    QList<QPointF> labelPositions() const;

    // Rounds half away from zero, then truncates, as the marks are placed.
    static int roundMark(float value);

signals:
    void signalResetPosition();

public slots:
    void slotClickedItem(int id);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    bool labelShown(int i) const;

    QStringList m_labels;
    QList<QRectF> m_labelRects;
    QFont m_labelFont;
    ClickItem3 *m_nextButton; // child
    ClickItem3 *m_previousButton; // child
    QList<float> m_ticks;
    SliderItem *m_knob; // child
    // Layout buttons 16, 15 and 14, in this order; children that stay hidden, while their
    // checked and enabled states follow the layout.
    ClickItem3 *m_layoutButtons[3];
    int m_layout = 16;
    bool m_enabled = true;
    bool m_fullDrawing = true;
};
