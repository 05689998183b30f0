/*
 * Draws a picture scaled into the item's rectangle, with an optional caption, and reports mouse
 * actions as signals. setPixmap takes the rectangle from the picture's size; later resizing only
 * changes the target that drawContent fills. Mouse presses take one of two ways, depending on
 * annotationMode: the annotation handling, or a plain button that emits mousePressed. The XML
 * functions embed the picture as base64 text, and the derived class adds a click signal and a type
 * of its own.
 */
#include "annotation/LabelItem.h"

#include "mapview/MapViewTypes.h"

#include <QDomDocument>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTextOption>

// The base class is told not to fade, because the half-second fade is run here. The animation
// deletes itself at the end, and as a child of the item it also goes when the item is destroyed
// earlier.
LabelItem::LabelItem(const QPixmap &pixmap, QGraphicsScene *scene, bool fadeIn)
    : MyAbstractContent(scene, false, false, nullptr)
{
    setPixmap(pixmap);
    if (fadeIn) {
        auto *fade = new QPropertyAnimation(this, "opacity", this);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setDuration(500);
        fade->setEasingCurve(QEasingCurve::OutQuad);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    writeImage = true;
}

QString LabelItem::contentName() const
{
    return QStringLiteral("LabelItem");
}

int LabelItem::type() const
{
    return ItemKindLabel;
}

// Resets the rectangle to the picture's own size, centred on the position, so an earlier resize is
// lost.
void LabelItem::setPixmap(const QPixmap &pixmap)
{
    labelPixmap = pixmap;
    const double w = pixmap.width();
    const double h = pixmap.height();
    resizeContents(QRectF(-w / 2, -h / 2, w, h), false);
}

// An empty text is ignored, so it does not remove an existing caption.
void LabelItem::setCaption(const QString &text)
{
    if (text.isEmpty())
        return;
    captionPixmap = makeCaptionPixmap(text, QColor(233, 233, 233, 255));
}

// Measures the text at 10 points and adds padding scaled for annotations. At scale 1, a text of 80
// by 14 gives a picture of 100 by 24 with the text starting at 10,5.
QPixmap LabelItem::makeCaptionPixmap(const QString &text, const QColor &background)
{
    const double s = annotationScale();
    QFont font(QStringLiteral("Verdana"), 10, 75, false);
    const QSizeF extent = QFontMetricsF(font).size(Qt::TextWordWrap, text);
    const int width = int(qRound(extent.width()) + 20 * s);
    const int height = int(qRound(extent.height()) + 10 * s);
    // The font shrinks by one point at most: at 9 points the loop condition ends it without
    // another test.
    while (font.pointSize() >= 10) {
        const QFontMetrics m(font);
        if (m.horizontalAdvance(text) <= width && m.height() <= height)
            break;
        font.setPointSize(font.pointSize() - 1);
    }
    QPixmap pixmap(qMax(1, width), qMax(1, height));
    QColor fill = background;
    // Only the fill is made partly transparent, 200 of 255; the text on it stays fully black.
    fill.setAlpha(200);
    pixmap.fill(fill);
    QPainter p(&pixmap);
    p.setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setBrush(background);
    p.drawText(QRectF(10 * s, 5 * s, width, height), text, QTextOption());
    return pixmap;
}

void LabelItem::drawContent(QPainter *painter, const QRect &target, bool)
{
    painter->drawPixmap(QRect(qRound(double(target.x())), qRound(double(target.y())),
                            qRound(double(target.width())), qRound(double(target.height()))),
        labelPixmap);
    if (captionPixmap.isNull())
        return;
    // The caption keeps its own size however the picture is scaled. With controlsBelow it moves
    // above the origin: a height of 24 at scale 1 gives y = -32. Otherwise it starts at the
    // origin.
    const int y = controlsBelow ? int(-(captionPixmap.height() + 8 * annotationScale())) : 0;
    painter->drawPixmap(0, y, captionPixmap);
}

// Outside annotation mode the MyAbstractContent handling is skipped, so a press acts as a button
// click.
void LabelItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (annotationMode)
        MyAbstractContent::mousePressEvent(event);
    else
        QGraphicsObject::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && !annotationMode) {
        // The default handler may ignore the press, and Qt sends the release only to an item that
        // accepted it.
        event->accept();
        emit mousePressed();
    }
}

void LabelItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // Emitted in both modes and before the base class runs, so a directly connected slot must not
    // delete the item.
    if (event->button() == Qt::LeftButton)
        emit mouseReleased();
    MyAbstractContent::mouseReleaseEvent(event);
}

void LabelItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    MyAbstractContent::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit mouseDoubleClicked();
}

void LabelItem::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    QDomDocument document = element.ownerDocument();
    QDomElement object = document.createElement(QStringLiteral("object"));
    element.appendChild(object);
    // Without writeImage there is no image element at all; a null picture leaves an empty one.
    if (writeImage) {
        QDomElement image = document.createElement(QStringLiteral("image"));
        object.appendChild(image);
        if (!labelPixmap.isNull())
            image.appendChild(document.createCDATASection(imageToBase64(labelPixmap.toImage())));
    }
    AbstractContent::toXml(object, sizes);
    object.setTagName(QStringLiteral("object"));
}

// Reports success whatever the base class returns. Without an image element the present picture
// stays.
bool LabelItem::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    const QDomElement image = element.firstChildElement(QStringLiteral("image"));
    // The picture comes first because setPixmap resets the rectangle; the base class reads its
    // part afterwards.
    if (!image.isNull())
        setPixmap(QPixmap::fromImage(imageFromBase64(image.text())));
    AbstractContent::fromXml(element, sizes);
    return true;
}

BildLabelItem::BildLabelItem(const QPixmap &pixmap, QGraphicsScene *scene, bool fadeIn)
    : LabelItem(pixmap, scene, fadeIn)
{
    pictureClosed = true;
}

int BildLabelItem::type() const
{
    return ItemKindBildLabel;
}

void BildLabelItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Sent for any mouse button, with the fixed id 0, and ahead of the normal press handling,
    // which still needs the item to exist.
    emit signalItemClicked(0);
    LabelItem::mousePressEvent(event);
}
