/*
 * Shows one line of text in a box that is sized from the text and centred on the item's position.
 * setText measures the text with the current font and sets the rectangle, and drawContent later
 * fills whatever rectangle it is given. Font and text therefore belong together: after a font
 * change the text has to be set again. The XML functions store highlight, font and text in child
 * elements and leave the rest to the base class.
 */
#include "annotation/GraphicsSimpleTextItem.h"

#include "mainwindow/skin/SkinColors.h"
#include "mapview/MapViewTypes.h"

#include <QDomDocument>
#include <QFontMetricsF>
#include <QPainter>

GraphicsSimpleTextItem::GraphicsSimpleTextItem(QGraphicsItem *parent, QGraphicsScene *scene)
    : AbstractContent(scene, false, false, parent)
    , labelFont(QStringLiteral("Verdana"), 8, QFont::Bold, false)
{
}

void GraphicsSimpleTextItem::paint(
    QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    AbstractContent::paint(painter, option, widget);
}

QString GraphicsSimpleTextItem::contentName() const
{
    return tr("Simple Text");
}

int GraphicsSimpleTextItem::type() const
{
    return ItemKindGraphicsSimpleText;
}

// The padding grows with the annotation scale, half of it on each side. At scale 1, a text of 40
// by 12 gives a box of 48 by 16 that starts at -24,-8.
void GraphicsSimpleTextItem::setText(const QString &text)
{
    labelText = text;
    const QRectF r = QFontMetricsF(labelFont).boundingRect(text);
    const double s = annotationScale();
    const float w = float(r.width() + 8 * s);
    const float h = float(r.height() + 4 * s);
    resizeContents(QRectF(-w / 2, -h / 2, w, h), false);
}

void GraphicsSimpleTextItem::drawContent(QPainter *painter, const QRect &target, bool)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setPen(QPen(skinColor(100)));
    painter->setBrush(highlighted ? QBrush(Qt::red) : QBrush(skinColor(150)));
    painter->drawRect(target);
    // A highlighted label writes its text in the border colour set above; otherwise the text has a
    // colour of its own.
    if (!highlighted)
        painter->setPen(skinColor(120));
    painter->setFont(labelFont);
    painter->drawText(target, Qt::AlignCenter, labelText);
}

void GraphicsSimpleTextItem::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    QDomDocument document = element.ownerDocument();
    QDomElement simple = document.createElement(QStringLiteral("simpletext"));
    element.appendChild(simple);
    simple.setAttribute(QStringLiteral("type"), QString::number(type()));
    QDomElement highlight = document.createElement(QStringLiteral("highlight"));
    highlight.setAttribute(QStringLiteral("id"), highlighted ? "1" : "0");
    simple.appendChild(highlight);
    QDomElement font = document.createElement(QStringLiteral("default-font"));
    font.setAttribute(QStringLiteral("font-family"), labelFont.family());
    font.setAttribute(QStringLiteral("font-size"), QString::number(labelFont.pointSize()));
    simple.appendChild(font);
    appendTextElement(simple, QStringLiteral("html-text"), labelText);
    // Set before the base class call, which writes the common part of the item.
    const_cast<GraphicsSimpleTextItem *>(this)->pixmapMargin = 1.0;
    AbstractContent::toXml(simple, sizes);
    simple.setTagName(QStringLiteral("simpletext"));
}

// A missing highlight or font element keeps the present value, while a missing text element sets
// an empty text. The result is that of the base class.
bool GraphicsSimpleTextItem::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    const QDomElement highlight = element.firstChildElement(QStringLiteral("highlight"));
    if (!highlight.isNull())
        highlighted = highlight.attribute(QStringLiteral("id")).toInt() != 0;
    const QDomElement font = element.firstChildElement(QStringLiteral("default-font"));
    // Only the family comes from the element; size and weight are fixed at 8 points and 75. This
    // must come before setText, which measures with this font.
    if (!font.isNull())
        labelFont = QFont(font.attribute(QStringLiteral("font-family")), 8, 75, false);
    setText(element.firstChildElement(QStringLiteral("html-text")).text());
    return AbstractContent::fromXml(element, sizes);
}
