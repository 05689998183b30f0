// The scale bar in the lower left corner of a map view: two segments with "0", the half and
// the full distance above and "km" beside, its length a power-of-two multiple of the map's
// base distance that stays below a limit growing with the view width.
#pragma once

#include <QGraphicsLineItem>
#include <QGraphicsSimpleTextItem>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>

#include "mapview/MapViewTypes.h"

class ClickItem2;
class QGraphicsScene;

class SimpleTextItem : public QGraphicsSimpleTextItem
{
public:
    using QGraphicsSimpleTextItem::QGraphicsSimpleTextItem;
    int type() const override { return ItemKindSimpleText; }
};

class MassstabItem : public QGraphicsLineItem
{
public:
    using QGraphicsLineItem::QGraphicsLineItem;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    int type() const override { return ItemKindMassstab; }

    void setButton(QGraphicsItem *button) { m_button = button; }
    QGraphicsItem *button() const { return m_button; }
    // Screenshots hide the projection button while they render.
    void setButtonVisible(bool visible);
    bool isButtonVisible() const { return m_buttonShown; }

private:
    QGraphicsItem *m_button = nullptr; // a child item
    bool m_buttonShown = true;
};

class Massstab2 : public QObject
{
    Q_OBJECT
public:
    enum LabelKey { LabelZero = 0, LabelHalf = 1, LabelFull = 2, LabelUnit = 3 };

    explicit Massstab2(QGraphicsScene *scene, QObject *parent = nullptr);

    void setScale(float pixelLength, float km);
    void setProjectionText(const QString &text);
    QString projectionText() const { return m_projectionText; }
    void setVisible(bool on);
    bool isShown() const { return m_shown; }

    MassstabItem *bar() const { return m_bar; }
    // The projection button, a child of the bar; null before the first setScale.
    ClickItem2 *infoButton() const { return m_infoButton; }
    // The white item of a label pair; null before the first setScale.
    SimpleTextItem *label(int key) const;
    SimpleTextItem *shadow(int key) const;
    QList<float> candidates() const { return m_candidates; }

    // Moves the bar this far right of its place in the corner, where a floating panel would
    // cover it; 0 puts it back.
    void setShift(double shift);
    double shift() const { return m_shift; }
    // Where the bar, its plate, labels and button lie in the scene; empty before setScale.
    QRectF extent() const;

    // "%.2f" without ".00", and without one trailing zero.
    static QString formatValue(float value);

public slots:
    void slotZoomLevel(float zoom);
    void slotSceneRectChanged(QRectF rect);
    void slotClickedItem(int id);

private:
    void createLabels();
    void createButton();
    void setLabelText(int key, const QString &text);
    void placeLabels(float sceneHeight, bool withZero);
    void hideOnOverlap(int key, int against);

    QGraphicsScene *m_scene;
    MassstabItem *m_bar = nullptr; // owned by the scene
    ClickItem2 *m_infoButton = nullptr; // owned by the bar
    QMap<int, QPair<SimpleTextItem *, SimpleTextItem *>> m_labels; // owned by the scene
    float m_pixelLength = 0;
    float m_km = 0;
    QList<float> m_candidates;
    bool m_shown = false;
    QString m_projectionText;
    double m_shift = 0;
};
