// An annotation that shows a picture scaled into its rectangle: stamps of the legend symbols,
// the lessons' picture buttons and the picture viewer's large picture.
#pragma once

#include "annotation/AbstractContent.h"

// With annotationMode off it behaves as a picture button, with it on as an editable annotation.
class LabelItem : public MyAbstractContent
{
    Q_OBJECT
public:
    LabelItem(const QPixmap &pixmap, QGraphicsScene *scene, bool fadeIn);

    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    int type() const override;

    void setPixmap(const QPixmap &pixmap);
    QPixmap pixmap() const { return labelPixmap; }
    void setCaption(const QString &text);
    // Needs no item, so captions can also be made for other uses; the background's own alpha is
    // replaced.
    static QPixmap makeCaptionPixmap(const QString &text, const QColor &background);

    // Chooses who handles a press; mousePressed is emitted only while this is false.
    bool annotationMode = false;
    // Null means no caption is drawn.
    QPixmap captionPixmap;
    // Set to false to save the item without its picture data.
    bool writeImage = true;

signals:
    void mousePressed();
    // Unlike mousePressed, this and the double click are emitted in both modes, for the left
    // button only.
    void mouseReleased();
    void mouseDoubleClicked();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPixmap labelPixmap;
};

// Adds a click signal that does not depend on annotationMode or on the button pressed.
class BildLabelItem : public LabelItem
{
    Q_OBJECT
public:
    BildLabelItem(const QPixmap &pixmap, QGraphicsScene *scene, bool fadeIn);

    int type() const override;

    bool pictureClosed = true;

signals:
    void signalItemClicked(int id);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
};
