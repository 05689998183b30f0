/*
 * Lays out a rich-text document and paints it character by character, in straight lines or along a
 * curve. updateTextLayout measures each visible block into blockRects and sizes the item;
 * drawContent then walks the same blocks in the same order and scales the result to its target, so
 * layout has to follow changes to text or path. The curve comes from a child shape editor through
 * its shapeChanged signal, and an empty path means straight text. XML holds the HTML, the default
 * font, the colour and the editor's four control points.
 */
#include "annotation/TextContent.h"

#include "annotation/BezierCubicItem.h"
#include "core/Language.h"
#include "mapview/MapViewTypes.h"

#include <QAbstractTextDocumentLayout>
#include <QDomDocument>
#include <QFontMetrics>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>

TextContent::TextContent(bool fadeIn, QGraphicsScene *scene, QGraphicsItem *parent)
    : MyAbstractContent(scene, fadeIn, false, parent)
{
    textDocument = new QTextDocument(this);
    textMargin = int(textDocument->documentMargin());
    textDocument->setDefaultFont(QFont(QStringLiteral("Verdana"), 16));
    textDocument->setPlainText(placeholderText());
    // The round trip through HTML writes the default font into the text as explicit formatting. A
    // later change of the default font alone would therefore not restyle it.
    textDocument->setHtml(textDocument->toHtml());
    updateTextLayout();
    m_textColor = Qt::red;
    m_shapeEditor = new BezierCubicItem(this);
    m_shapeEditor->hide();
    m_shapeEditor->setControlPoints(
        {QPointF(-100, -50), QPointF(-10, 40), QPointF(100, -50), QPointF(100, 50)});
    // Connected after the starting points are set, so setting them cannot give a new text a curve.
    connect(m_shapeEditor, &BezierCubicItem::shapeChanged, this, &TextContent::setShapePath);
}

TextContent::~TextContent()
{
    // Deleting the children here takes them off the parent's lists, so the base destructors do not
    // delete them twice.
    delete m_shapeEditor;
    m_shapeEditor = nullptr;
    delete textDocument;
    textDocument = nullptr;
}

QString TextContent::placeholderText()
{
    return textPlaceholder();
}

QString TextContent::contentName() const
{
    return tr("Text");
}

int TextContent::type() const
{
    return ItemKindTextContent;
}

QString TextContent::toHtml() const
{
    return textDocument->toHtml();
}

void TextContent::setHtml(const QString &htmlCode)
{
    textDocument->setHtml(htmlCode);
    updateTextLayout();
}

QString TextContent::toPlainText() const
{
    return textDocument->toPlainText();
}

void TextContent::setPlainText(const QString &text)
{
    textDocument->setPlainText(text);
    textDocument->setHtml(textDocument->toHtml());
    updateTextLayout();
}

// Rebuilds the text from its plain form so that the new font takes hold everywhere; mixed
// formatting inside the text is lost.
void TextContent::setDefaultFont(const QFont &font)
{
    textDocument->setDefaultFont(font);
    setPlainText(toPlainText());
}

// Returns the font of the first fragment in a visible, laid-out block. A text without fragments
// gives the document's default font.
QFont TextContent::textFont() const
{
    int k = 0;
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        if (k++ >= blockRects.size())
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid())
                return fragment.charFormat().font();
        }
    }
    return textDocument->defaultFont();
}

// Scales the contents rectangle into the base rectangle and lets applyBaseHeight do the resizing.
// Contents of 200 by 50 with factor 2 give a base height of 100.
void TextContent::scaleText(float factor)
{
    setBaseRect(QTransform::fromScale(factor, factor).mapRect(contentsRect()));
    applyBaseHeight();
}

// Only the height of the base rectangle counts; the width follows from the proportions of the
// contents. With contents of 200 by 50 and a base height of 100, the width is 100 * 200 / 50 =
// 400, centred on the origin. Zero heights skip the resize and so avoid a division by zero.
void TextContent::applyBaseHeight()
{
    const float W = float(contentsRect().width());
    const float H = float(contentsRect().height());
    const float Hb = float(baseRect().height());
    if (H > 0 && Hb > 0 && !qFuzzyCompare(Hb / H, 1.0f)) {
        const float w = Hb * W / H;
        resizeContents(QRectF(-w / 2, -Hb / 2, w, Hb), false);
    }
    // Brings the base rectangle in line with the real contents, whose width may differ from the
    // one requested.
    setBaseRect(contentsRect());
}

void TextContent::updateTextLayout()
{
    blockRects.clear();
    m_textRect = QRectF(0, 0, 0, 0);
    int tallest = 0;
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            continue;
        QRectF r(0, 0, 0, 0);
        bool anyFragment = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // Set before the test for blank text, so a block of spaces does not count as empty
            // below.
            anyFragment = true;
            const QString text = fragment.text();
            if (text.trimmed().isEmpty())
                continue;
            const QFontMetrics metrics(fragment.charFormat().font());
            tallest = qMax(tallest, metrics.height());
            // The metrics are relative to the baseline, so the top is negative. A top of -14 and a
            // bottom of 3 give y = -14 and height 17; a taller fragment with top -20 then raises
            // the height to 23.
            const QRect b = metrics.boundingRect(text);
            if (b.top() < r.y())
                r.setTop(b.top());
            if (b.bottom() > r.y() + r.height())
                r.setHeight(b.bottom() - r.y());
            r.setWidth(r.width() + metrics.horizontalAdvance(text));
        }
        // A block without fragments keeps one line of height, so blank lines still take up space.
        if (!anyFragment)
            r = QRectF(0, 0, 1, QFontMetrics(block.charFormat().font()).height());
        const QTextBlockFormat format = block.blockFormat();
        // setX and setY move only the left and top edges, so these margins enlarge the rectangle:
        // x 0, width 80 and a left margin of 10 become x -10, width 90.
        r.setX(r.x() - format.leftMargin());
        r.setY(r.y() - format.topMargin());
        r.setWidth(r.width() + format.rightMargin());
        r.setHeight(r.height() + format.bottomMargin());
        // Stored before the shift below, because drawContent needs y relative to the baseline.
        blockRects.append(r);
        // Moves the block to one unit below the text so far. A first block 17 high runs from 1 to
        // 18, and the next one starts at 19.
        r.translate(0, m_textRect.bottom() - r.y() + 1);
        m_textRect.setLeft(qMin(m_textRect.left(), r.left()));
        m_textRect.setRight(qMax(m_textRect.right(), r.right()));
        m_textRect.setTop(qMin(m_textRect.top(), r.top()));
        m_textRect.setBottom(qMax(m_textRect.bottom(), r.bottom()));
    }
    m_textRect.adjust(-textMargin, -textMargin, textMargin, textMargin);
    // Straight text is centred on the item's origin.
    if (shapePathValue.isEmpty()) {
        const float w = float(m_textRect.width());
        const float h = float(m_textRect.height());
        resizeContents(QRectF(-w / 2, -h / 2, w, h), false);
        return;
    }
    const QRectF b = shapePathValue.boundingRect();
    const int x = qRound(b.x());
    const int y = qRound(b.y());
    const int w = qRound(b.width());
    const int h = qRound(b.height());
    // Letters stand off the curve, so its box is padded on all sides by the tallest font height,
    // held between 10 and 500. A curve of 200 by 100 with a height of 24 gives 248 by 148.
    const int p = tallest > 500 ? 500 : (tallest > 10 ? tallest : 10);
    shapeRect = QRectF(x - p, y - p, w + 2 * p, h + 2 * p);
    resizeContents(shapeRect, false);
}

int TextContent::contentHeightForWidth(int width) const
{
    // Keeps the proportions of the straight text: 200 by 50 at width 400 gives 100. A text
    // rectangle below one unit on either side falls back to a square.
    if (m_textRect.width() >= 1 && m_textRect.height() >= 1)
        return int(width * m_textRect.height() / m_textRect.width());
    return width;
}

void TextContent::drawContent(QPainter *painter, const QRect &target, bool)
{
    const bool curve = !shapePathValue.isEmpty() && shapeRect.width() > 0 && shapeRect.height() > 0;
    const QSizeF frame = curve ? shapeRect.size() : m_textRect.size();
    painter->save();
    painter->translate(target.topLeft());
    if (frame.width() > 0 && frame.height() > 0) {
        // Layout units are stretched to the target on each axis separately, so a 200 wide layout
        // in a 400 wide target is drawn at factor 2.
        const double sx = target.width() / frame.width();
        const double sy = target.height() / frame.height();
        if (!qFuzzyCompare(sx, 1.0) || !qFuzzyCompare(sy, 1.0))
            painter->scale(sx, sy);
    }
    // Comes after the scaling, so the shift is in layout units and the padded corner of the curve
    // lands on the target's corner.
    if (curve)
        painter->translate(-shapeRect.x(), -shapeRect.y());
    double cursorY = -m_textRect.y();
    double offsetY = 0;
    int k = 0;
    auto *random = QRandomGenerator::global();
    for (QTextBlock block = textDocument->begin(); block.isValid(); block = block.next()) {
        // Must skip the same blocks as updateTextLayout; otherwise k would pair a block with
        // another one's rectangle.
        if (!block.isVisible())
            continue;
        if (k >= blockRects.size())
            break;
        const QRectF r = blockRects.at(k++);
        // Subtracting the negative y leads from the top of the block to its baseline: with cursorY
        // 4 and y -14 the letters stand on 18.
        QPointF origin(-m_textRect.x() - r.x(), cursorY - r.y());
        // Each block starts 8 units along the curve, not where the previous one ended.
        double length = 8.0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QFont font = fragment.charFormat().font();
            const QFontMetrics metrics(font);
            painter->setFont(font);
            painter->setPen(m_textColor);
            painter->setBrush(Qt::NoBrush);
            for (const QChar c : fragment.text()) {
                const int w = metrics.horizontalAdvance(c);
                if (!curve) {
                    painter->drawText(origin, QString(c));
                    origin.rx() += w;
                    continue;
                }
                // Converts a distance along the path to its parameter. Beyond the end this gives
                // 1, so letters that no longer fit gather at the end point.
                const qreal t = shapePathValue.percentAtLength(length);
                QPointF point = shapePathValue.pointAtPercent(t);
                // Path angles run counter-clockwise and painter rotation clockwise, hence the
                // minus sign.
                const qreal angle = -shapePathValue.angleAtPercent(t);
                const int s = m_shakeRadius;
                if (s > 0) {
                    // The mask clears the sign bit, so the remainders below cannot be negative. A
                    // radius of 4 shifts x by -1 to 2 and y by -3 to 4. New numbers are drawn at
                    // every paint, so the letters move with each repaint; straight text has left
                    // the loop body before this point.
                    const int ry = int(random->generate() & 0x7fffffff);
                    const int rx = int(random->generate() & 0x7fffffff);
                    point.rx() += (rx % s) + 1 - s / 2;
                    point.ry() += (ry % (2 * s)) + 1 - s;
                }
                painter->save();
                painter->translate(point);
                painter->rotate(angle);
                // The offset applies after the rotation, so further blocks run beside the curve at
                // a right angle to it.
                painter->drawText(QPointF(0, offsetY), QString(c));
                painter->restore();
                length += w;
            }
        }
        cursorY += r.height();
        offsetY += r.height();
    }
    painter->restore();
}

bool TextContent::hasShape() const
{
    return !shapePathValue.isEmpty();
}

bool TextContent::isShapeEditing() const
{
    return m_shapeEditor && m_shapeEditor->isVisible();
}

QPainterPath TextContent::shapePath() const
{
    return shapePathValue;
}

void TextContent::setShapePath(const QPainterPath &path)
{
    // An unchanged path returns early, which saves a full layout.
    if (path == shapePathValue)
        return;
    m_textRect = QRectF();
    shapeRect = QRectF();
    shapePathValue = path;
    updateTextLayout();
}

// The editing signal is sent only when the editor's visibility really changes. Turning editing on
// for straight text also gives it the editor's current curve; turning it off keeps the curve.
void TextContent::setShapeEditing(bool enabled)
{
    if (!enabled) {
        if (m_shapeEditor->isVisible()) {
            m_shapeEditor->hide();
            emit signalNotifyShapeEditing(false);
        }
        return;
    }
    if (!m_shapeEditor->isVisible()) {
        m_shapeEditor->show();
        emit signalNotifyShapeEditing(true);
    }
    if (shapePathValue.isEmpty()) {
        setShapePath(m_shapeEditor->shape());
        emit signalNotifyHasShape(true);
    }
}

// The editor's control points are untouched, so switching editing on again brings back the last
// curve. The signal is sent even if there was no curve.
void TextContent::clearShape()
{
    setShapePath(QPainterPath());
    setShapeEditing(false);
    emit signalNotifyHasShape(false);
}

void TextContent::slotShakeLess()
{
    // 0 is the lower limit and means no shaking.
    if (m_shakeRadius <= 0)
        return;
    --m_shakeRadius;
    updateTextLayout();
}

void TextContent::slotShakeMore()
{
    ++m_shakeRadius;
    updateTextLayout();
}

void TextContent::selectionChanged(bool selected)
{
    // A deselected item must not keep its shape editor open.
    if (!selected && isShapeEditing())
        setShapeEditing(false);
    MyAbstractContent::selectionChanged(selected);
}

void TextContent::toXml(QDomElement element, const ItemXmlSizes *sizes) const
{
    AbstractContent::toXml(element, sizes);
    element.setTagName(QStringLiteral("text"));
    QDomDocument document = element.ownerDocument();
    appendTextElement(element, QStringLiteral("html-text"), textDocument->toHtml());
    QDomElement font = document.createElement(QStringLiteral("default-font"));
    font.setAttribute(QStringLiteral("font-family"), textDocument->defaultFont().family());
    // A font sized in pixels has a point size of -1, which fromXml refuses, leaving the size of a
    // newly built font.
    font.setAttribute(
        QStringLiteral("font-size"), QString::number(textDocument->defaultFont().pointSize()));
    // name() writes red, green and blue only, so transparency is not saved.
    font.setAttribute(QStringLiteral("font-color"), m_textColor.name());
    element.appendChild(font);
    QDomElement shapeElement = document.createElement(QStringLiteral("shape"));
    shapeElement.setAttribute(QStringLiteral("enabled"), hasShape() ? "1" : "0");
    element.appendChild(shapeElement);
    if (!hasShape())
        return;
    QDomElement points = document.createElement(QStringLiteral("control-points"));
    // Control points are saved instead of the path, because the editor rebuilds the path from
    // them.
    const QList<QPointF> p = m_shapeEditor->controlPoints();
    const char *names[4] = {"one", "two", "three", "four"};
    for (int i = 0; i < 4 && i < p.size(); ++i)
        points.setAttribute(QLatin1String(names[i]),
            xmlNumber(p.at(i).x()) + QLatin1Char(' ') + xmlNumber(p.at(i).y()));
    shapeElement.appendChild(points);
}

bool TextContent::fromXml(const QDomElement &element, const ItemXmlSizes *sizes)
{
    setHtml(element.firstChildElement(QStringLiteral("html-text")).text());
    const QDomElement font = element.firstChildElement(QStringLiteral("default-font"));
    if (!font.isNull()) {
        QFont f(font.attribute(QStringLiteral("font-family")));
        const int size = font.attribute(QStringLiteral("font-size")).toInt();
        // Sizes beyond any readable text are refused like a size that is no number.
        if (size > 0 && size <= 1000)
            f.setPointSize(size);
        // Set on the document directly: the class's own setDefaultFont would rebuild the text and
        // drop the formatting just loaded.
        textDocument->setDefaultFont(f);
        m_textColor = QColor();
        m_textColor.setNamedColor(font.attribute(QStringLiteral("font-color")));
    }
    const QDomElement shapeElement = element.firstChildElement(QStringLiteral("shape"));
    const QDomElement points = shapeElement.firstChildElement(QStringLiteral("control-points"));
    if (!shapeElement.isNull() && shapeElement.attribute(QStringLiteral("enabled")).toInt() != 0
        && !points.isNull()) {
        QList<QPointF> p;
        bool finite = true;
        for (const char *name : {"one", "two", "three", "four"}) {
            const QStringList parts = points.attribute(QLatin1String(name)).split(QLatin1Char(' '));
            const float x = parts.value(0).toFloat();
            const float y = parts.value(1).toFloat();
            // One bad coordinate rejects all four points. A missing number reads as 0 and passes.
            finite = finite && std::isfinite(x) && std::isfinite(y) && std::abs(x) < 1e5f
                && std::abs(y) < 1e5f;
            p.append(QPointF(x, y));
        }
        // There is no direct call of setShapePath here; handing the curve to the text is left to
        // the editor's shapeChanged connection.
        if (finite)
            m_shapeEditor->setControlPoints(p);
    }
    // Runs last, so the resizing done by the layout above cannot overwrite what the base class
    // reads.
    AbstractContent::fromXml(element, sizes);
    return true;
}
