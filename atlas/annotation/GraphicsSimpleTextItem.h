// A one-line text in a small filled box centred on its position: the distance labels.
#pragma once

#include "annotation/AbstractContent.h"

#include <QFont>

// The box does not follow its members by itself: only setText fits it to the text.
class GraphicsSimpleTextItem : public AbstractContent
{
    Q_OBJECT
public:
    explicit GraphicsSimpleTextItem(
        QGraphicsItem *parent = nullptr, QGraphicsScene *scene = nullptr);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;
    QString contentName() const override;
    void drawContent(QPainter *painter, const QRect &target, bool flag) override;
    bool fromXml(const QDomElement &element, const ItemXmlSizes *sizes) override;
    void toXml(QDomElement element, const ItemXmlSizes *sizes) const override;
    int type() const override;

    void setText(const QString &text);
    QString text() const { return labelText; }

    // Set it before setText, since changing it later leaves the box at its old size.
    QFont labelFont;
    // Fills the box red instead of the skin colour; saved with the item.
    bool highlighted = false;

private:
    QString labelText;
};
