/*
 * Turns the groups of an SVG document into one painter path plus a stroke colour and width. read()
 * loads the XML and hands it to readDocument(), which checks the root and walks the groups
 * recursively. Path data goes through a small character reader and a command loop, which converts
 * elliptical arcs to cubic curves. Shapes accumulate in one shared path, while the style is
 * overwritten by each shape that takes it, so document order decides the final colour and width.
 */
#include "mainwindow/kit/SvgParser.h"

#include "core/XmlContent.h"

#include <QCoreApplication>
#include <QDebug>
#include <QIODevice>
#include <QRegularExpression>
#include <QtMath>

#include <cmath>

namespace {

// A cursor over path data that needs no separators between numbers: "10-5.5.5" yields 10, -5.5 and
// .5, because a sign or a second dot ends the number before it.
class NumberReader
{
public:
    explicit NumberReader(const QString &s)
        : s(s)
    {
    }

    void skipSeparators()
    {
        while (i < s.size() && (s[i].isSpace() || s[i] == QLatin1Char(',')))
            ++i;
    }
    void skipSpaces()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    bool atEnd() const { return i >= s.size(); }
    // Gives a null character at the end, which is neither a letter nor a digit, so callers may
    // test it without checking atEnd() first.
    QChar peek() const { return i < s.size() ? s[i] : QChar(); }
    bool nextIsNumber()
    {
        skipSeparators();
        if (atEnd())
            return false;
        const QChar c = s[i];
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+')
            || c == QLatin1Char('.');
    }
    // Returns false without consuming anything but separators when no digit is found.
    bool number(qreal &value)
    {
        skipSeparators();
        const int start = i;
        if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
            ++i;
        bool digits = false;
        while (i < s.size() && s[i].isDigit()) {
            ++i;
            digits = true;
        }
        if (i < s.size() && s[i] == QLatin1Char('.')) {
            ++i;
            while (i < s.size() && s[i].isDigit()) {
                ++i;
                digits = true;
            }
        }
        // A lone sign or dot is not a number; the cursor goes back to where it stood.
        if (!digits) {
            i = start;
            return false;
        }
        // Exponents only with a lower-case e.
        if (i < s.size() && s[i] == QLatin1Char('e')) {
            // Looks ahead with a second index, so that an 'e' without digits after it stays
            // unread: "2em" gives 2 and leaves "em".
            int j = i + 1;
            if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
                ++j;
            if (j < s.size() && s[j].isDigit()) {
                while (j < s.size() && s[j].isDigit())
                    ++j;
                i = j;
            }
        }
        bool ok = false;
        value = s.mid(start, i - start).toDouble(&ok);
        return ok;
    }
    // Takes exactly one character, since arc flags may be written without separators: "0110" is
    // flag 0, flag 1 and then the number 10. number() would swallow all four digits.
    bool flag(qreal &value)
    {
        skipSeparators();
        if (i < s.size() && (s[i] == QLatin1Char('0') || s[i] == QLatin1Char('1'))) {
            value = s[i] == QLatin1Char('1') ? 1 : 0;
            ++i;
            return true;
        }
        return false;
    }
    QChar command()
    {
        skipSeparators();
        return i < s.size() ? s[i++] : QChar();
    }

private:
    // Only a reference, so the string must outlive the reader.
    const QString &s;
    int i = 0;
};

// Elliptical arc from the current point, as cubic curves (SVG 1.1 implementation notes).
void arcTo(QPainterPath &path, qreal rx, qreal ry, qreal angle, bool largeArc, bool sweep, qreal x2,
    qreal y2)
{
    const QPointF p1 = path.currentPosition();
    const qreal x1 = p1.x(), y1 = p1.y();
    if (x1 == x2 && y1 == y2)
        return;
    rx = qAbs(rx);
    ry = qAbs(ry);
    // With a zero radius there is no ellipse, and the arc becomes a straight line. This also keeps
    // the divisions below away from zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(x2, y2);
        return;
    }
    const qreal phi = qDegreesToRadians(angle);
    const qreal cosPhi = qCos(phi), sinPhi = qSin(phi);
    const qreal dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
    // Half the chord, turned into the axes of the ellipse, so that the centre can be found without
    // regard to the rotation.
    const qreal x1p = cosPhi * dx + sinPhi * dy;
    const qreal y1p = -sinPhi * dx + cosPhi * dy;
    const qreal lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // Above 1 the radii are too short to span the end points, and both grow by the same factor.
    // From (0,0) to (10,0) with radii 3, lambda is 25/9 and the radii become 5.
    if (lambda > 1) {
        rx *= qSqrt(lambda);
        ry *= qSqrt(lambda);
    }
    const qreal num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    const qreal den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // Rounding can push the quotient slightly below zero when the ellipse only just fits; the
    // bound keeps the root real.
    qreal coef = den == 0 ? 0 : qSqrt(qMax<qreal>(0, num / den));
    // Two ellipses pass through both points; the sign chooses the centre that matches the two
    // flags.
    if (largeArc == sweep)
        coef = -coef;
    const qreal cxp = coef * rx * y1p / ry;
    const qreal cyp = -coef * ry * x1p / rx;
    const qreal cx = cosPhi * cxp - sinPhi * cyp + (x1 + x2) / 2;
    const qreal cy = sinPhi * cxp + cosPhi * cyp + (y1 + y2) / 2;
    const auto angleOf = [](qreal ux, qreal uy, qreal vx, qreal vy) {
        return qAtan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const qreal theta1 = angleOf(1, 0, (x1p - cxp) / rx, (y1p - cyp) / ry);
    qreal delta = angleOf((x1p - cxp) / rx, (y1p - cyp) / ry, (-x1p - cxp) / rx, (-y1p - cyp) / ry);
    // The angle comes back between minus and plus half a turn; a full turn is added or taken off
    // when its sign contradicts the sweep direction.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // One curve covers a quarter turn at most. The small subtraction stops rounding from adding a
    // piece, so a half turn gives two segments, not three.
    const int segments = qMax(1, int(qCeil(qAbs(delta) / (M_PI / 2) - 1e-9)));
    const qreal step = delta / segments;
    // Length of the control arms on the unit circle, about 0.5523 for a quarter turn. It takes the
    // sign of the step, so the arms also point the right way for negative sweeps.
    const qreal t = 4.0 / 3.0 * qTan(step / 4);
    qreal a = theta1;
    const auto point = [&](qreal ex, qreal ey) {
        return QPointF(
            cosPhi * rx * ex - sinPhi * ry * ey + cx, sinPhi * rx * ex + cosPhi * ry * ey + cy);
    };
    for (int k = 0; k < segments; ++k) {
        const qreal b = a + step;
        const qreal ca = qCos(a), sa = qSin(a), cb = qCos(b), sb = qSin(b);
        const QPointF c1 = point(ca - t * sa, sa + t * ca);
        const QPointF c2 = point(cb + t * sb, sb - t * cb);
        // The last piece ends on the exact target, so rounding does not separate the path's end
        // from the position the caller keeps.
        const QPointF end = k == segments - 1 ? QPointF(x2, y2) : point(cb, sb);
        path.cubicTo(c1, c2, end);
        a = b;
    }
}

} // namespace

SvgParser::SvgParser() = default;
SvgParser::~SvgParser() = default;

// Appends to the given path and stops with false at the first error, leaving what was already
// added. Blank data counts as success. In "M0 0 10 0 h5" the second pair has no letter and becomes
// a line to (10,0), and h5 then leads to (15,0).
bool SvgParser::parsePathData(const QString &data, QPainterPath &path)
{
    NumberReader in(data);
    QPointF current, start, lastControl;
    QChar lastCommand;
    QChar command;
    while (true) {
        in.skipSeparators();
        if (in.atEnd())
            return true;
        const QChar c = in.peek();
        if (c.isLetter()) {
            command = in.command();
        } else if (command.isNull()) {
            // Numbers before the first command have nothing to belong to.
            return false;
        } else if (command == QLatin1Char('M')) {
            command = QLatin1Char('L'); // coordinates after a move repeat as lines
        } else if (command == QLatin1Char('m')) {
            command = QLatin1Char('l');
        }
        const bool rel = command.isLower();
        // Lower-case commands count from the current point. The base is fixed before the case
        // changes that point, so control points and end point share one origin.
        const QPointF base = rel ? current : QPointF(0, 0);
        // Seven values are the most a command takes, in the arc.
        qreal v[7];
        const auto read = [&](int n) {
            for (int k = 0; k < n; ++k)
                if (!in.number(v[k]))
                    return false;
            return true;
        };
        switch (command.toUpper().toLatin1()) {
        case 'M':
            if (!read(2))
                return false;
            current = base + QPointF(v[0], v[1]);
            path.moveTo(current);
            // Remembered for Z, which returns here.
            start = current;
            break;
        case 'L':
            if (!read(2))
                return false;
            current = base + QPointF(v[0], v[1]);
            path.lineTo(current);
            break;
        case 'H':
            if (!read(1))
                return false;
            current.setX(rel ? current.x() + v[0] : v[0]);
            path.lineTo(current);
            break;
        case 'V':
            if (!read(1))
                return false;
            current.setY(rel ? current.y() + v[0] : v[0]);
            path.lineTo(current);
            break;
        case 'C': {
            if (!read(6))
                return false;
            const QPointF c1 = base + QPointF(v[0], v[1]);
            const QPointF c2 = base + QPointF(v[2], v[3]);
            current = base + QPointF(v[4], v[5]);
            path.cubicTo(c1, c2, current);
            lastControl = c2;
            break;
        }
        case 'S': {
            if (!read(4))
                return false;
            const QChar lc = lastCommand.toUpper();
            // The first control point mirrors the previous one only after another cubic command.
            // With the current point at (10,0) and the last control at (8,3) it is (12,-3);
            // otherwise it coincides with the current point.
            const QPointF c1 = (lc == QLatin1Char('C') || lc == QLatin1Char('S'))
                ? 2 * current - lastControl
                : current;
            const QPointF c2 = base + QPointF(v[0], v[1]);
            current = base + QPointF(v[2], v[3]);
            path.cubicTo(c1, c2, current);
            lastControl = c2;
            break;
        }
        case 'Q': {
            if (!read(4))
                return false;
            const QPointF c = base + QPointF(v[0], v[1]);
            current = base + QPointF(v[2], v[3]);
            path.quadTo(c, current);
            lastControl = c;
            break;
        }
        case 'T': {
            if (!read(2))
                return false;
            const QChar lc = lastCommand.toUpper();
            // Same mirroring, but only after a quadratic command. The computed control point is
            // stored, so a run of T commands keeps reflecting it.
            const QPointF c = (lc == QLatin1Char('Q') || lc == QLatin1Char('T'))
                ? 2 * current - lastControl
                : current;
            current = base + QPointF(v[0], v[1]);
            path.quadTo(c, current);
            lastControl = c;
            break;
        }
        case 'A': {
            // Read in order by hand rather than through read(), because the two flags in the
            // middle need flag().
            if (!in.number(v[0]) || !in.number(v[1]) || !in.number(v[2]) || !in.flag(v[3])
                || !in.flag(v[4]) || !in.number(v[5]) || !in.number(v[6]))
                return false;
            const QPointF end = base + QPointF(v[5], v[6]);
            arcTo(path, v[0], v[1], v[2], v[3] != 0, v[4] != 0, end.x(), end.y());
            current = end;
            break;
        }
        case 'Z':
            path.closeSubpath();
            current = start;
            // Set here because the continue below skips the assignment at the end of the loop.
            lastCommand = command;
            // A number right after Z has no command to repeat.
            in.skipSeparators();
            if (!in.atEnd() && !in.peek().isLetter())
                return false;
            continue;
        default: return false;
        }
        lastCommand = command;
    }
}

// Returns an invalid colour for text it cannot interpret. Anything that is neither hex nor rgb()
// is left to QColor's own name lookup.
QColor SvgParser::parseColor(const QString &text)
{
    const QString s = text.trimmed();
    if (s.startsWith(QLatin1Char('#'))) {
        // One to four groups of three digits; this keeps out the eight-digit form with alpha that
        // QColor itself would accept.
        static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{3}){1,4}$"));
        const int digits = s.size() - 1;
        if (digits == 3 || digits == 6 || digits == 9 || digits == 12) {
            if (hex.match(s).hasMatch())
                return QColor(s);
        }
        return QColor();
    }
    if (s.startsWith(QLatin1String("rgb(")) && s.endsWith(QLatin1Char(')'))) {
        // Drops the four characters of "rgb(" and the closing bracket: "rgb(1,2,3)" leaves
        // "1,2,3".
        const QStringList parts = s.mid(4, s.size() - 5).split(QLatin1Char(','));
        if (parts.size() != 3)
            return QColor();
        int c[3];
        // Plain numbers and percentages may be mixed. Fractions are cut off, so 50% becomes 127,
        // and values outside 0 to 255 are clamped.
        for (int k = 0; k < 3; ++k) {
            QString p = parts.at(k).trimmed();
            bool ok = false;
            double value = 0;
            if (p.endsWith(QLatin1Char('%'))) {
                // Single precision, as percentages are usually computed: 100% gives 255.
                value = double(p.chopped(1).toFloat(&ok) * 2.55f);
            } else {
                value = p.toDouble(&ok);
            }
            if (!ok || std::isnan(value))
                return QColor();
            // Bounded before the conversion: a value beyond int has no defined int.
            c[k] = int(qBound(0.0, value, 255.0));
        }
        return QColor(c[0], c[1], c[2]);
    }
    if (s.isEmpty())
        return QColor();
    return QColor(s);
}

// Starts with an empty path, but colour and width keep their former values until a shape sets
// them. With a null device the XML step is skipped and the document already held is walked again.
bool SvgParser::read(QIODevice *device)
{
    shapes = QPainterPath();
    if (device) {
        QString message;
        int line = 0, column = 0;
        if (!setXmlContent(document, device, false, &message, &line, &column)) {
            qDebug().noquote() << QStringLiteral("'svgparser' Error: Parse error at line ")
                    + QString::number(line) + QStringLiteral(", ") + QStringLiteral("column ")
                    + QString::number(column) + QStringLiteral(": ") + message.toLocal8Bit();
            return false;
        }
    }
    QString error;
    return readDocument(document, error);
}

// Does not clear the path, so shapes are added to those already collected. The error text is
// written only when the root element is not svg.
bool SvgParser::readDocument(QDomDocument &doc, QString &errorText)
{
    const QDomElement root = doc.documentElement();
    if (root.tagName() != QLatin1String("svg")) {
        errorText = QCoreApplication::translate("QObject", "Fehler: Keine SVG-Datei");
        qDebug().noquote() << "'svgparser' Error: Load Xml Contents" << errorText;
        return false;
    }
    readGroups(root);
    return true;
}

void SvgParser::readGroups(const QDomElement &root)
{
    // Only groups directly below the root are entered; a path placed straight under svg is
    // ignored.
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        if (e.tagName() == QLatin1String("g"))
            readGroup(e);
    }
}

void SvgParser::readGroup(const QDomElement &element)
{
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QString tag = e.tagName();
        if (tag == QLatin1String("g")) {
            readGroup(e);
        } else if (tag == QLatin1String("path")) {
            // A path with bad data does not change the colour and width taken so far.
            if (readPath(e))
                takeStyle(e);
        } else if (tag == QLatin1String("polyline")) {
            readPolyline(e);
            takeStyle(e);
        }
    }
}

bool SvgParser::readPath(const QDomElement &element)
{
    QPainterPath parsed;
    const bool ok = parsePathData(element.attribute(QStringLiteral("d")), parsed);
    // Added even after an error, so the part before the bad command is still drawn.
    shapes.addPath(parsed);
    if (!ok)
        qDebug() << "'svgparser' fehler!";
    return ok;
}

void SvgParser::readPolyline(const QDomElement &element)
{
    const QStringList tokens
        = element.attribute(QStringLiteral("points"))
              .split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    QPolygonF polygon;
    // Takes complete pairs only: "0,0 10,5 20" gives two points and drops the 20. A token that is
    // not a number counts as 0.
    for (int k = 0; k + 1 < tokens.size(); k += 2)
        polygon << QPointF(tokens.at(k).toDouble(), tokens.at(k + 1).toDouble());
    QPainterPath line;
    line.addPolygon(polygon);
    shapes.addPath(line);
}

// Reads the style from the direct parent alone, not from the shape or from groups further out. A
// parent without a stroke therefore resets the colour to invalid.
void SvgParser::takeStyle(const QDomElement &shape)
{
    const QDomElement parent = shape.parentNode().toElement();
    colour = parseColor(parent.attribute(QStringLiteral("stroke")));
    bool ok = false;
    // Whole numbers only: "2.5" or "2px" fails to convert and gives width 0.
    const int w = parent.attribute(QStringLiteral("stroke-width")).toInt(&ok, 10);
    strokeWidth = ok ? w : 0;
}
