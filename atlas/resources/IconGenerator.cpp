// Draws Kartovia's interface icons as PNG files: simple, flat shapes of our own.
//   kartovia_icongen OUTPUT_FOLDER NAME...
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {
// Builds a table that maps icon names to a pixel size and a paint function, then renders the names
// given on the command line. The paint functions are made by small factories such as checkBox,
// lock or map3d, whose lambdas keep their settings by copy, so they still work after the function
// that made them has returned. They place shapes mostly as fractions of the width and height they
// receive, with y growing downwards. haloed wraps a paint function and recolours its strokes into
// a dark body with a white rim. main gives each icon a new image and painter, so pen and brush
// settings carry over within one drawing but not between icons.
const QColor ink(60, 60, 60);
const QColor accent(40, 110, 180);
// Stands for the disabled or inactive look: checkBox, sliderHandle and the open lock switch to it,
// and the picture for a map that is not loaded is framed in it. The three colours live at
// namespace scope, so the lambdas use them without capturing them.
const QColor grey(150, 150, 150);

using Draw = std::function<void(QPainter &, int, int)>;

// One table entry. main creates the image from size and passes the same two numbers to draw, so a
// drawing must cope with pictures that are not square, such as the 38 by 35 radio button or the 12
// by 32 fold arrow.
struct Icon
{
    QSize size;
    // Called with a painter fresh from main: antialiasing is on, the pen is Qt's default thin
    // black one and the brush is empty. A drawing that wants anything else sets it first and need
    // not restore it afterwards.
    Draw draw;
};

// Fills the triangle without an outline; the order of the corners does not matter. It leaves the
// painter with no pen and with the brush set to the colour, so a caller that wants to stroke lines
// afterwards has to set its pen again, as the clock picture does, or draw its triangles last.
void triangle(QPainter &p, QPointF a, QPointF b, QPointF c, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF pts[] = {a, b, c};
    p.drawPolygon(pts, 3);
}

// Draws a white stroke picture as a dark body with a light rim: readable on the light bars of
// the sample theme and on dark bars too.
Draw haloed(Draw white)
{
    // The paint function is captured by copy because the returned lambda is stored in the icon
    // table and runs long after haloed has ended. The drawing goes to a layer of its own first,
    // since both the rim and the body are made from its shape.
    return [white](QPainter &p, int w, int h) {
        QImage layer(w, h, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, so the layer must be cleared before anything is
        // painted on it. Leftover alpha would turn into rim and body later.
        layer.fill(Qt::transparent);
        {
            // The inner braces end this painter before the layer is copied for tinting. It is a
            // second painter, so it does not inherit main's antialiasing and needs the hint set
            // again.
            QPainter q(&layer);
            q.setRenderHint(QPainter::Antialiasing);
            white(q, w, h);
        }
        auto tinted = [&layer](const QColor &colour) {
            QImage t = layer;
            QPainter q(&t);
            // SourceIn keeps the alpha already in the image and replaces the colour: a pixel half
            // covered by a stroke becomes the new colour at half strength. Only the coverage of
            // the wrapped drawing therefore counts, and its pens may be white or dark with the
            // same result. Different colours inside one haloed drawing all merge into a single
            // body colour.
            q.setCompositionMode(QPainter::CompositionMode_SourceIn);
            q.fillRect(t.rect(), colour);
            return t;
        };
        const QImage rim = tinted(Qt::white);
        // At least two pixels, so that a rim survives the halving of small symbols.
        const int r = qMax(2, w / 28);
        // Stamps the white shape at each whole-pixel offset inside a disc of radius r, which
        // thickens it by r on all sides. For a width of 56, w / 28 gives 2, and the test dx * dx +
        // dy * dy <= 4 admits 13 offsets, from the centre out to (2, 0) but not (2, 1). A radius
        // of 3 is first reached at a width of 84. The rim is cut off where a stroke comes nearer
        // than r to the edge of the picture.
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy <= r * r)
                    p.drawImage(dx, dy, rim);
            }
        }
        // The body comes last and unshifted, so it covers the middle of the stamped shape and
        // leaves white only around the edge. Drawn earlier, it would vanish under the rim.
        p.drawImage(0, 0, tinted(QColor(35, 45, 60)));
    };
}

// The arms run between the quarter points, and the round caps add half the pen width at each end.
// At 28 pixels that is a line from 7 to 21 with a pen 3.5 wide. Dividing by 8.0 rather than 8
// keeps that fraction.
void cross(QPainter &p, int w, int h, const QColor &colour)
{
    p.setPen(QPen(colour, w / 8.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.25, h * 0.25), QPointF(w * 0.75, h * 0.75));
    p.drawLine(QPointF(w * 0.75, h * 0.25), QPointF(w * 0.25, h * 0.75));
}

// White window controls with a dark rim, seen on the dark header strips and on the light
// bars alike.
void rimmedTriangle(QPainter &p, QPointF a, QPointF b, QPointF c)
{
    // The pen is centred on the edge, so one of its two pixels lies outside the given corners.
    // Callers have to keep the corners at least that far from the border of the picture.
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    const QPointF pts[] = {a, b, c};
    p.drawPolygon(pts, 3);
}

// Draws the same cross twice, first wide and dark, then narrower and white through cross. At 32
// pixels the strokes are 7 and 4 wide, which leaves a rim of 1.5 pixels on each side. Both passes
// must use the same end points, so a change to the lines in cross has to be repeated here.
void rimmedCross(QPainter &p, int w, int h)
{
    p.setPen(QPen(ink, w / 8.0 + 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(w * 0.25, h * 0.25), QPointF(w * 0.75, h * 0.75));
    p.drawLine(QPointF(w * 0.75, h * 0.25), QPointF(w * 0.25, h * 0.75));
    cross(p, w, h, Qt::white);
}

// Returns the drawing for one of the four combinations. The disabled state changes the frame and
// the tick to grey, while the ground stays white. The tick depends on checked alone, so a disabled
// box still shows its value.
Draw checkBox(bool checked, bool disabled)
{
    return [=](QPainter &p, int w, int h) {
        const QColor frame = disabled ? grey : ink;
        p.setPen(QPen(frame, 3));
        p.setBrush(Qt::white);
        // The inset of 3 leaves room for the 3 pixel pen, half of which falls outside the
        // rectangle: at 38 pixels the frame's outer edge is 1.5 pixels from the border. A smaller
        // inset than half the pen would clip the frame.
        p.drawRoundedRect(QRectF(3, 3, w - 6, h - 6), 5, 5);
        if (checked) {
            p.setPen(QPen(disabled ? grey : accent, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {{w * 0.25, h * 0.5}, {w * 0.43, h * 0.7}, {w * 0.75, h * 0.3}};
            p.drawPolyline(tick, 3);
        }
    };
}

Draw radio(bool checked)
{
    return [=](QPainter &p, int w, int h) {
        p.setPen(QPen(ink, 3));
        p.setBrush(Qt::white);
        // Takes the shorter side so that the ring stays a circle in a picture that is not square.
        // For 38 by 35 the diameter is 35 - 6 = 29, and the next line centres it with 4.5 pixels
        // on the left and 3 at the top.
        const qreal d = qMin(w, h) - 6;
        const QRectF r((w - d) / 2, (h - d) / 2, d, d);
        p.drawEllipse(r);
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            // Pulling each side in by a quarter of the diameter leaves a dot half as wide as the
            // ring: 14.5 pixels for a ring of 29. The pen is switched off before it so that the
            // dot does not grow by an outline.
            p.drawEllipse(r.adjusted(d * 0.25, d * 0.25, -d * 0.25, -d * 0.25));
        }
    };
}

// The colour arrives by reference, but the lambda's [=] copies the colour itself, so passing a
// temporary is fine. The lens is centred at 0.375 with radius 0.275, which puts its lower right
// edge at about 0.57 on the diagonal; the handle starts at 0.58 and so joins the ring without
// entering the glass.
Draw magnifier(const QColor &colour)
{
    return [=](QPainter &p, int w, int h) {
        p.setPen(QPen(colour, w / 9.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(w * 0.1, h * 0.1, w * 0.55, h * 0.55));
        p.drawLine(QPointF(w * 0.58, h * 0.58), QPointF(w * 0.9, h * 0.9));
    };
}

// The ellipse follows the picture's proportions instead of forcing a circle. The 46 by 46 handle
// is therefore round, while the 27 by 42 slidercontrol made by the same function is an upright
// oval.
Draw sliderHandle(bool enabled)
{
    return [=](QPainter &p, int w, int h) {
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(enabled ? accent : grey);
        p.drawEllipse(QRectF(3, 3, w - 6, h - 6));
    };
}

// Drawing cursor: a pencil whose tip is the hot spot (x 7, y tipY of 32 at scale 1), with the
// tool's sign at the upper right.
Draw toolCursor(int tipY, const std::function<void(QPainter &, const QRectF &)> &sign)
{
    return [=](QPainter &p, int w, int h) {
        // The drawing is laid out on a grid of 32 units, and k turns units into pixels: at 64
        // pixels k is 2, so tipY 26 puts the tip at (14, 52) and the other end of the pencil at
        // (34, 32). A changed tipY moves the drawn tip, and the hot spot used with the picture has
        // to move with it.
        const qreal k = w / 32.0;
        const QPointF tip(7 * k, tipY * k);
        const QPointF end(tip.x() + 10 * k, tip.y() - 10 * k);
        // The wide white line goes first and the narrower dark one over it, which leaves an edge
        // of one unit on each side of the pencil. In the other order the white would hide the
        // pencil.
        p.setPen(QPen(Qt::white, 5 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip, end);
        p.setPen(QPen(ink, 3 * k, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(tip, end);
        // Prepares the pen and the empty brush for the sign, so the sign functions only need to
        // place shapes in the rectangle they are given. At 64 pixels that rectangle runs from (34,
        // 4) to (60, 30), and lines on its border reach 1.5 pixels beyond it.
        p.setPen(QPen(ink, 1.5 * k, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        sign(p, QRectF(17 * k, 2 * k, 13 * k, 13 * k));
        Q_UNUSED(h)
    };
}

// Icons of the tool windows, browser, home and options windows: dark strokes.
// Sort arrows of the result table and the states of the map download list.
void listIcons(QMap<QString, Icon> &m)
{
    // The map key is at once the name expected on the command line and the base name of the PNG
    // file. Renaming a key therefore changes both. The size comes first in the braces, then the
    // paint function.
    m["bullet_up"]
        = {{16, 16}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.2, h * 0.7}, {w * 0.8, h * 0.7}, {w * 0.5, h * 0.3}, ink);
           }};
    m["bullet_down"]
        = {{16, 16}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.2, h * 0.3}, {w * 0.8, h * 0.3}, {w * 0.5, h * 0.7}, ink);
           }};
    // One framed square per state, told apart by colour and mark.
    auto state = [](const QColor &colour, int mark) {
        // Returns a lambda with its own copies of colour and mark, so the four calls below give
        // independent drawings. The frame has a fixed 3 pixel pen, while the mark's pen grows with
        // the width.
        return [=](QPainter &p, int w, int h) {
            p.setPen(QPen(colour, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3, 3, w - 6, h - 6));
            p.setPen(QPen(colour, w / 10.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            switch (mark) {
            case 0: { // loaded: a tick
                const QPointF tick[]
                    = {{w * 0.28, h * 0.52}, {w * 0.44, h * 0.68}, {w * 0.72, h * 0.34}};
                p.drawPolyline(tick, 3);
                break;
            }
            case 1: // not loaded: a dash
                p.drawLine(QPointF(w * 0.3, h * 0.5), QPointF(w * 0.7, h * 0.5));
                break;
            case 2: // update: a turning arrow
                // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three
                // o'clock. This arc starts at twelve o'clock and runs 270 degrees round to three,
                // leaving the upper right quarter open. The arrowhead sits at the start and points
                // right into that gap, so the whole reads as a clockwise turn. It is drawn after
                // the arc because triangle switches the pen off.
                p.drawArc(QRectF(w * 0.28, h * 0.28, w * 0.44, h * 0.44), 90 * 16, 270 * 16);
                triangle(
                    p, {w * 0.42, h * 0.18}, {w * 0.42, h * 0.38}, {w * 0.6, h * 0.28}, colour);
                break;
            default: // new: a plus
                p.drawLine(QPointF(w * 0.5, h * 0.28), QPointF(w * 0.5, h * 0.72));
                p.drawLine(QPointF(w * 0.28, h * 0.5), QPointF(w * 0.72, h * 0.5));
                break;
            }
        };
    };
    m["geladen_rechteck"] = {{48, 48}, state(QColor(60, 150, 60), 0)};
    m["nicht-geladen_rechteck"] = {{48, 48}, state(grey, 1)};
    m["update_rechteck"] = {{48, 48}, state(QColor(220, 140, 30), 2)};
    m["neue-karte_rechteck"] = {{48, 48}, state(accent, 3)};
    m["warnung"] = {{48, 48}, [](QPainter &p, int w, int h) {
                        p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                        p.setBrush(QColor(245, 200, 40));
                        p.drawPolygon(QPolygonF(
                            {{w * 0.5, h * 0.08}, {w * 0.94, h * 0.9}, {w * 0.06, h * 0.9}}));
                        // The sign is built from back to front: the yellow triangle first, then
                        // the bar and the dot of the exclamation mark on top. fillRect ignores the
                        // pen, whereas the dot needs the pen switched off to keep its size.
                        p.fillRect(QRectF(w * 0.46, h * 0.36, w * 0.08, h * 0.3), ink);
                        p.setPen(Qt::NoPen);
                        p.setBrush(ink);
                        p.drawEllipse(QPointF(w * 0.5, h * 0.76), w * 0.05, h * 0.05);
                    }};
}

void windowIcons(QMap<QString, Icon> &m)
{
    const QColor dark(50, 50, 50);
    // Shared set-up for the line pictures: sets the pen and clears the brush, so that rectangles
    // and ellipses stay open. The dark colour is captured by copy because the drawings that hold
    // this helper outlive windowIcons. Widths are in pixels of the finished picture.
    auto pen = [dark](QPainter &p, qreal width) {
        p.setPen(QPen(dark, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    // Text alignment: four lines, their ends set by the alignment.
    auto align = [pen](int kind) {
        return [=](QPainter &p, int w, int h) {
            pen(p, w / 14.0);
            const qreal widths[] = {0.6, 0.4, 0.6, 0.4};
            for (int i = 0; i < 4; ++i) {
                // Justified text uses the full length on all lines, the other kinds alternate 0.6
                // and 0.4. With a length of 0.4 the second line runs from 0.2 to 0.6 for left, 0.3
                // to 0.7 for centred and 0.4 to 0.8 for right alignment. The long lines always
                // span 0.2 to 0.8, so the text block keeps its place in all four pictures.
                const qreal len = kind == 3 ? 0.6 : widths[i];
                qreal x = 0.2;
                if (kind == 1)
                    x = 0.5 - len / 2;
                else if (kind == 2)
                    x = 0.8 - len;
                const qreal y = h * (0.25 + 0.17 * i);
                p.drawLine(QPointF(w * x, y), QPointF(w * (x + len), y));
            }
        };
    };
    m["links"] = {{40, 40}, align(0)};
    m["zentriert"] = {{40, 40}, align(1)};
    m["rechts"] = {{40, 40}, align(2)};
    m["block"] = {{40, 40}, align(3)};
    m["unterstrichen"]
        = {{40, 40}, [pen](QPainter &p, int w, int h) {
               QFont f(QStringLiteral("DejaVu Sans"));
               // The size is set in pixels, not points, so the letter has the same size whatever
               // resolution the platform reports: 40 * 0.55 gives 22. The text box below takes
               // only the upper 80 per cent of the height, which keeps the letter clear of the
               // underline at 0.82.
               f.setPixelSize(int(h * 0.55));
               p.setFont(f);
               p.setPen(QColor(50, 50, 50));
               p.drawText(QRectF(0, 0, w, h * 0.8), Qt::AlignCenter, QStringLiteral("U"));
               pen(p, w / 14.0);
               p.drawLine(QPointF(w * 0.3, h * 0.82), QPointF(w * 0.7, h * 0.82));
           }};
    m["einfuegen"] = {{56, 56}, [pen](QPainter &p, int w, int h) {
                          pen(p, 3);
                          p.drawRect(QRectF(w * 0.22, h * 0.2, w * 0.46, h * 0.62));
                          p.drawRect(QRectF(w * 0.38, h * 0.14, w * 0.14, h * 0.1));
                          // The front page is filled white before it is framed, because its
                          // rectangle overlaps the board behind it and the board's lines would
                          // otherwise show through. fillRect draws no outline, so the frame needs
                          // the second call.
                          p.fillRect(QRectF(w * 0.48, h * 0.45, w * 0.34, h * 0.42), Qt::white);
                          p.drawRect(QRectF(w * 0.48, h * 0.45, w * 0.34, h * 0.42));
                      }};
    m["link"] = {{56, 56}, [pen](QPainter &p, int w, int h) {
                     pen(p, 4);
                     p.drawRoundedRect(QRectF(w * 0.12, h * 0.38, w * 0.42, h * 0.24), 8, 8);
                     p.drawRoundedRect(QRectF(w * 0.46, h * 0.38, w * 0.42, h * 0.24), 8, 8);
                 }};
    m["bild"] = {{56, 56}, [pen](QPainter &p, int w, int h) {
                     pen(p, 3);
                     p.drawRect(QRectF(w * 0.15, h * 0.2, w * 0.7, h * 0.6));
                     p.drawPolyline(QPolygonF({{w * 0.18, h * 0.75}, {w * 0.4, h * 0.45},
                         {w * 0.55, h * 0.62}, {w * 0.65, h * 0.52}, {w * 0.82, h * 0.75}}));
                     p.drawEllipse(QPointF(w * 0.68, h * 0.34), w * 0.05, h * 0.05);
                 }};
    m["skalieren"] = {{56, 56}, [pen](QPainter &p, int w, int h) {
                          pen(p, 3);
                          p.drawRect(QRectF(w * 0.15, h * 0.15, w * 0.4, h * 0.4));
                          p.drawLine(QPointF(w * 0.5, h * 0.5), QPointF(w * 0.85, h * 0.85));
                          p.drawLine(QPointF(w * 0.85, h * 0.85), QPointF(w * 0.65, h * 0.85));
                          p.drawLine(QPointF(w * 0.85, h * 0.85), QPointF(w * 0.85, h * 0.65));
                      }};
    m["apply"] = {
        {56, 56}, [](QPainter &p, int w, int h) {
            p.setPen(
                QPen(QColor(40, 140, 60), w / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF tick[] = {{w * 0.2, h * 0.52}, {w * 0.42, h * 0.74}, {w * 0.8, h * 0.28}};
            p.drawPolyline(tick, 3);
        }};
    m["netzwerk"] = {{48, 48}, [](QPainter &p, int w, int h) {
                         p.setPen(QPen(Qt::white, w / 16.0));
                         p.setBrush(Qt::NoBrush);
                         const QPointF hub(w * 0.5, h * 0.5);
                         const QPointF ends[] = {{w * 0.18, h * 0.2}, {w * 0.82, h * 0.2},
                             {w * 0.18, h * 0.8}, {w * 0.82, h * 0.8}};
                         // The spokes and the open end circles come first, with the brush empty.
                         // The filled hub is drawn last so that it covers the point where the four
                         // lines meet.
                         for (const QPointF &e : ends) {
                             p.drawLine(hub, e);
                             p.drawEllipse(e, w * 0.08, h * 0.08);
                         }
                         p.setBrush(Qt::white);
                         p.drawEllipse(hub, w * 0.11, h * 0.11);
                     }};
    // The publisher's mark on the home and edition windows.
    m["zedore"] = {{240, 64}, [](QPainter &p, int w, int h) {
                       p.setPen(Qt::NoPen);
                       p.setBrush(accent);
                       // The disc is sized by the height alone, which keeps it round in the wide
                       // picture: 64 * 0.8 gives about 51 pixels. The letter is centred in the
                       // same rectangle, and the word starts at x = h, a tenth of the height after
                       // the disc ends.
                       p.drawEllipse(QRectF(h * 0.1, h * 0.1, h * 0.8, h * 0.8));
                       QFont f(QStringLiteral("DejaVu Sans"));
                       f.setBold(true);
                       f.setPixelSize(int(h * 0.5));
                       p.setFont(f);
                       p.setPen(Qt::white);
                       p.drawText(QRectF(h * 0.1, h * 0.1, h * 0.8, h * 0.8), Qt::AlignCenter,
                           QStringLiteral("Z"));
                       // Both windows show the mark on a dark bar: the word in white.
                       p.setPen(Qt::white);
                       p.drawText(QRectF(h, 0, w - h, h), Qt::AlignVCenter | Qt::AlignLeft,
                           QStringLiteral("Zedore"));
                   }};
    // View modes of the browser's list pages: with a light rim, as they stand on the dark
    // bar of the browser and are shown faded while not chosen.
    m["details"] = {{48, 48}, haloed([pen](QPainter &p, int w, int h) {
                        pen(p, 3);
                        for (qreal y : {0.28, 0.5, 0.72}) {
                            // With a round cap, a single point is painted as a dot as wide as the
                            // pen, here 3 pixels. That gives the bullets in front of the three
                            // lines.
                            p.drawPoint(QPointF(w * 0.2, h * y));
                            p.drawLine(QPointF(w * 0.32, h * y), QPointF(w * 0.82, h * y));
                        }
                    })};
    m["coverflow"] = {{48, 48}, haloed([pen](QPainter &p, int w, int h) {
                          pen(p, 3);
                          p.drawRect(QRectF(w * 0.35, h * 0.22, w * 0.3, h * 0.56));
                          p.drawLine(QPointF(w * 0.12, h * 0.3), QPointF(w * 0.25, h * 0.26));
                          p.drawLine(QPointF(w * 0.12, h * 0.7), QPointF(w * 0.25, h * 0.74));
                          p.drawLine(QPointF(w * 0.88, h * 0.3), QPointF(w * 0.75, h * 0.26));
                          p.drawLine(QPointF(w * 0.88, h * 0.7), QPointF(w * 0.75, h * 0.74));
                      })};
    // One drawing for both double page pictures. With the list, the pages move up and shrink to
    // 0.18 through 0.56 of the height, which frees the space for the two lines at 0.7 and 0.82.
    // Without it they are centred from 0.25 to 0.75.
    auto spread = [pen](bool list) {
        return haloed([=](QPainter &p, int w, int h) {
            pen(p, 3);
            const qreal top = list ? 0.18 : 0.25, height = list ? 0.38 : 0.5;
            p.drawRect(QRectF(w * 0.12, h * top, w * 0.38, h * height));
            p.drawRect(QRectF(w * 0.5, h * top, w * 0.38, h * height));
            if (list)
                for (qreal y : {0.7, 0.82})
                    p.drawLine(QPointF(w * 0.12, h * y), QPointF(w * 0.88, h * y));
        });
    };
    m["doppelseite_liste"] = {{48, 48}, spread(true)};
    m["doppelseite"] = {{48, 48}, spread(false)};
}

// Fills the whole table with sizes and functions; nothing is painted until main calls a draw.
// Assigning to a key that is already there replaces the earlier entry without notice. windowIcons
// and listIcons run at the end, so on an equal name their entry would win.
QMap<QString, Icon> icons()
{
    QMap<QString, Icon> m;
    m["klapppfeil_zu_klein"]
        = {{32, 32}, [](QPainter &p, int w, int h) {
               rimmedTriangle(p, {w * 0.2, h * 0.7}, {w * 0.8, h * 0.7}, {w * 0.5, h * 0.3});
           }};
    m["klapppfeil_auf_klein"]
        = {{32, 32}, [](QPainter &p, int w, int h) {
               rimmedTriangle(p, {w * 0.2, h * 0.3}, {w * 0.8, h * 0.3}, {w * 0.5, h * 0.7});
           }};
    // The vertical bar's arrows are narrow: the bar leaves them a few pixels beside its margins.
    m["klapppfeil_zu_v_klein"]
        = {{12, 32}, [](QPainter &p, int w, int h) {
               // The 2 pixel outline reaches one pixel past the corners, so they stay clear of the
               // border: at a width of 12 they lie at 10.2 and 1.8, and the painted shape spans
               // about 0.8 to 11.2.
               rimmedTriangle(p, {w * 0.85, h * 0.25}, {w * 0.85, h * 0.75}, {w * 0.15, h * 0.5});
           }};
    m["klapppfeil_auf_v_klein"]
        = {{12, 32}, [](QPainter &p, int w, int h) {
               rimmedTriangle(p, {w * 0.15, h * 0.25}, {w * 0.15, h * 0.75}, {w * 0.85, h * 0.5});
           }};
    m["arrow_left"]
        = {{24, 24}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.7, h * 0.2}, {w * 0.7, h * 0.8}, {w * 0.25, h * 0.5}, ink);
           }};
    m["arrow_down"] = {{12, 8}, [](QPainter &p, int w, int h) {
                           // This arrow fills its 12 by 8 picture right to the edges. The casts to
                           // qreal are needed because an int variable in braces is not converted
                           // to the point's floating-point coordinates without an error; products
                           // such as w * 0.5 are already floating point.
                           triangle(p, {0, 0}, {qreal(w), 0}, {w * 0.5, qreal(h)}, ink);
                       }};
    m["menu_indicator"]
        = {{16, 24}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.2, h * 0.2}, {w * 0.2, h * 0.8}, {w * 0.8, h * 0.5}, ink);
           }};
    m["menu_indicator2"]
        = {{24, 16}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.2, h * 0.2}, {w * 0.8, h * 0.2}, {w * 0.5, h * 0.8}, ink);
           }};
    m["minimieren"] = {{32, 32}, [](QPainter &p, int w, int h) {
                           p.setPen(QPen(ink, 2));
                           p.setBrush(Qt::white);
                           p.drawRect(QRectF(w * 0.2, h * 0.6, w * 0.6, h * 0.12));
                       }};
    m["maximieren"] = {{32, 32}, [](QPainter &p, int w, int h) {
                           p.setBrush(Qt::NoBrush);
                           p.setPen(QPen(ink, 6));
                           // The frame is drawn twice on the same rectangle, 6 pixels dark and
                           // then 3 pixels white, so a dark rim of 1.5 pixels stays on both the
                           // inner and the outer side. The order matters, as the second stroke
                           // lies over the first.
                           p.drawRect(QRectF(w * 0.22, h * 0.22, w * 0.56, h * 0.56));
                           p.setPen(QPen(Qt::white, 3));
                           p.drawRect(QRectF(w * 0.22, h * 0.22, w * 0.56, h * 0.56));
                       }};
    m["close"] = {{32, 32}, [](QPainter &p, int w, int h) { rimmedCross(p, w, h); }};
    m["x-close"] = {{28, 28}, [](QPainter &p, int w, int h) { cross(p, w, h, ink); }};
    m["checkbox_checked"] = {{38, 38}, checkBox(true, false)};
    m["checkbox_unchecked"] = {{38, 38}, checkBox(false, false)};
    m["checkbox_checked_disabled"] = {{38, 38}, checkBox(true, true)};
    m["checkbox_unchecked_disabled"] = {{38, 38}, checkBox(false, true)};
    // Stands in an empty place where a row has no such check box.
    m["checkbox_transparent"] = {{38, 38}, [](QPainter &, int, int) {}};
    m["radiobutton_checked"] = {{38, 35}, radio(true)};
    m["radiobutton_unchecked"] = {{38, 35}, radio(false)};
    m["checkbox_auge"] = {{38, 38}, [](QPainter &p, int w, int h) {
                              QPainterPath eye;
                              eye.moveTo(w * 0.1, h * 0.5);
                              // A quadratic curve only goes halfway towards its control point:
                              // with the ends at 0.5 and the control at 0.1, the lid peaks at 0.3
                              // of the height. The brush is still empty here, so the white of the
                              // eye stays transparent; it is set only afterwards, for the pupil.
                              eye.quadTo(w * 0.5, h * 0.1, w * 0.9, h * 0.5);
                              eye.quadTo(w * 0.5, h * 0.9, w * 0.1, h * 0.5);
                              p.setPen(QPen(ink, 3));
                              p.drawPath(eye);
                              p.setBrush(ink);
                              p.drawEllipse(QPointF(w * 0.5, h * 0.5), w * 0.12, h * 0.12);
                          }};
    m["checkbox_text"] = {{38, 38}, [](QPainter &p, int w, int h) {
                              p.fillRect(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.12), ink);
                              p.fillRect(QRectF(w * 0.44, h * 0.2, w * 0.12, h * 0.6), ink);
                          }};
    m["cursor_linien"] = {{64, 64}, toolCursor(26, [](QPainter &p, const QRectF &r) {
                              p.drawLine(r.bottomLeft(), r.topRight());
                          })};
    m["cursor_freiform"] = {{64, 64}, toolCursor(24, [](QPainter &p, const QRectF &r) {
                                QPainterPath path(r.bottomLeft());
                                path.cubicTo(r.topLeft(), r.bottomRight(), r.topRight());
                                p.drawPath(path);
                            })};
    m["cursor_polygonform"] = {{64, 64}, toolCursor(26, [](QPainter &p, const QRectF &r) {
                                   const QPointF pts[] = {r.bottomLeft(), {r.center().x(), r.top()},
                                       r.topRight(), r.bottomRight()};
                                   p.drawPolygon(pts, 4);
                               })};
    m["cursor_text"]
        = {{64, 64}, toolCursor(22, [](QPainter &p, const QRectF &r) {
               p.drawLine(r.topLeft(), r.topRight());
               p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
           })};
    m["cursor_messwerkzeug"] = {{64, 64}, toolCursor(27, [](QPainter &p, const QRectF &r) {
                                    p.drawRect(r.adjusted(0, r.height() * 0.6, 0, 0));
                                    // The body takes the lower 40 per cent of the sign's box and
                                    // the three marks stand on its upper edge. At 64 pixels the
                                    // box is 26 wide from x = 34, so the marks are at 40.5, 47 and
                                    // 53.5. Starting at 1 and stopping before 4 leaves out the two
                                    // ends.
                                    for (int i = 1; i < 4; ++i) {
                                        const qreal x = r.left() + r.width() * i / 4;
                                        p.drawLine(QPointF(x, r.top() + r.height() * 0.6),
                                            QPointF(x, r.top() + r.height() * 0.3));
                                    }
                                })};
    m["cursor_dreieck"]
        = {{64, 64}, toolCursor(21, [](QPainter &p, const QRectF &r) {
               const QPointF pts[] = {r.bottomLeft(), r.bottomRight(), {r.center().x(), r.top()}};
               p.drawPolygon(pts, 3);
           })};
    m["cursor_quadrat"] = {{64, 64},
        toolCursor(19, [](QPainter &p, const QRectF &r) { p.drawRect(r.adjusted(1, 1, -1, -1)); })};
    m["cursor_kreis"] = {{64, 64}, toolCursor(20, [](QPainter &p, const QRectF &r) {
                             p.drawEllipse(r.adjusted(1, 1, -1, -1));
                         })};
    // Stamp: its lower left corner is the hot spot (x 0, y 22 at scale 1). Haloed, so that it
    // reads on the tools column and as a cursor over any map.
    m["stempel"] = {{64, 64}, haloed([](QPainter &p, int w, int h) {
                        // Again a grid of 32 units. The base plate fills x 0 to 16 and y 18 to 22,
                        // so its lower left corner is exactly the hot spot named above. The parts
                        // above it are all centred on x = 8, and the knob reaches one unit into
                        // the handle so that no gap shows between them.
                        const qreal k = w / 32.0;
                        p.setPen(Qt::NoPen);
                        p.setBrush(ink);
                        p.drawRect(QRectF(0, 18 * k, 16 * k, 4 * k));
                        p.drawRect(QRectF(2 * k, 14 * k, 12 * k, 4 * k));
                        p.drawRect(QRectF(6 * k, 6 * k, 4 * k, 8 * k));
                        p.drawEllipse(QRectF(3 * k, 0, 10 * k, 7 * k));
                        Q_UNUSED(h)
                    })};
    // Legend window: a frame with an arrow leaving it (detach) or entering it (dock).
    auto windowArrow = [](bool out) {
        return [out](QPainter &p, int w, int h) {
            p.setPen(QPen(ink, w / 16.0));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(w * 0.1, h * 0.3, w * 0.55, h * 0.6));
            const QPointF a(w * 0.4, h * 0.6);
            const QPointF b(w * 0.88, h * 0.12);
            const QPointF tip = out ? b : a;
            const QPointF from = out ? a : b;
            p.drawLine(from, tip);
            // Makes both barbs point back along the shaft. Going out, the tip is at the upper
            // right and d is positive, so the barbs run left and down. Coming in, the tip is
            // inside the frame and the negative d turns them right and up. At 32 pixels each barb
            // is 5.76 long.
            const qreal d = w * 0.18 * (out ? 1 : -1);
            p.drawLine(tip, tip + QPointF(-d, 0));
            p.drawLine(tip, tip + QPointF(0, d));
        };
    };
    m["fenster_raus"] = {{32, 32}, windowArrow(true)};
    m["fenster_rein"] = {{32, 32}, windowArrow(false)};
    m["bookmark"] = {{32, 40}, [](QPainter &p, int w, int h) {
                         p.setPen(Qt::NoPen);
                         p.setBrush(accent);
                         const QPointF pts[] = {{w * 0.2, h * 0.1}, {w * 0.8, h * 0.1},
                             {w * 0.8, h * 0.9}, {w * 0.5, h * 0.65}, {w * 0.2, h * 0.9}};
                         p.drawPolygon(pts, 5);
                     }};
    // A round dot: the economy menu scales it to show its four signature sizes.
    m["zoom-slider"] = {{48, 48}, [](QPainter &p, int w, int h) {
                            p.setPen(Qt::NoPen);
                            p.setBrush(ink);
                            p.drawEllipse(QRectF(w * 0.04, h * 0.04, w * 0.92, h * 0.92));
                        }};
    m["sliderhandle"] = {{46, 46}, sliderHandle(true)};
    m["sliderhandle_disabled"] = {{46, 46}, sliderHandle(false)};
    m["herunterladen_rechteck"]
        = {{48, 48}, [](QPainter &p, int w, int h) {
               p.setPen(QPen(accent, 3));
               p.drawRect(QRectF(3, 3, w - 6, h - 6));
               triangle(p, {w * 0.3, h * 0.45}, {w * 0.7, h * 0.45}, {w * 0.5, h * 0.75}, accent);
               p.fillRect(QRectF(w * 0.44, h * 0.2, w * 0.12, h * 0.3), accent);
           }};
    m["coach"] = {{48, 48}, [](QPainter &p, int w, int h) {
                      p.setPen(Qt::NoPen);
                      p.setBrush(accent);
                      p.drawEllipse(QPointF(w * 0.5, h * 0.3), w * 0.16, h * 0.16);
                      // The shoulders are the upper half of an ellipse whose box reaches below the
                      // picture. Its centre is at 0.5 + 0.35 = 0.85 of the height, and the flat
                      // side of the half lies there, so nothing is cut off.
                      p.drawPie(QRectF(w * 0.2, h * 0.5, w * 0.6, h * 0.7), 0, 180 * 16);
                  }};
    m["defaultcover"] = {{128, 180}, [](QPainter &p, int w, int h) {
                             QLinearGradient g(0, 0, 0, h);
                             g.setColorAt(0, QColor(210, 220, 230));
                             g.setColorAt(1, QColor(160, 175, 190));
                             p.fillRect(0, 0, w, h, g);
                             p.setPen(QPen(ink, 2));
                             // With a 2 pixel pen centred one pixel inside the border, the frame
                             // covers exactly the outermost two pixels of the cover. It comes
                             // after the gradient, which would otherwise paint over it.
                             p.drawRect(1, 1, w - 2, h - 2);
                         }};
    m["anzeige_item"] = {{32, 32}, [](QPainter &p, int w, int h) {
                             p.setPen(QPen(ink, 3));
                             p.drawRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.55));
                             p.drawLine(QPointF(w * 0.35, h * 0.85), QPointF(w * 0.65, h * 0.85));
                         }};
    m["suchelupe"] = {{32, 32}, magnifier(ink)};
    m["suchelupe2"] = {{26, 26}, magnifier(Qt::white)};
    m["sizegrip"]
        = {{28, 28}, [](QPainter &p, int w, int h) {
               p.setPen(Qt::NoPen);
               p.setBrush(grey);
               // Sets six dots in a triangle in the lower right corner: i counts the diagonals
               // from the corner, and j walks along one of them. At 28 pixels the columns are at x
               // = 23, 15 and 7. These distances are fixed pixels, so a larger picture would keep
               // the same small grip in its corner.
               for (int i = 0; i < 3; ++i)
                   for (int j = 0; j <= i; ++j)
                       p.drawEllipse(QPointF(w - 5 - 8 * j, h - 5 - 8 * (i - j)), 2.5, 2.5);
           }};
    m["logo_brakenholm"] = {{120, 48}, [](QPainter &p, int w, int h) {
                                p.setPen(Qt::NoPen);
                                p.setBrush(accent);
                                p.drawEllipse(QRectF(4, 4, h - 8, h - 8));
                                p.fillRect(QRectF(h + 4, h * 0.4, w - h - 8, h * 0.2), ink);
                            }};
    m["introscreen"] = {{800, 400}, [](QPainter &p, int w, int h) {
                            QLinearGradient g(0, 0, w, h);
                            g.setColorAt(0, QColor(30, 70, 120));
                            g.setColorAt(1, QColor(90, 150, 200));
                            p.fillRect(0, 0, w, h, g);
                            p.setPen(QPen(QColor(255, 255, 255, 120), 4));
                            p.setBrush(Qt::NoBrush);
                            p.drawEllipse(QPointF(w * 0.75, h * 0.5), h * 0.35, h * 0.35);
                        }};

    // Overlays of the map view: scale bar, time slider, split layouts and toolbar.
    m["informationen"] = {{32, 32}, [](QPainter &p, int w, int h) {
                              p.setPen(Qt::NoPen);
                              p.setBrush(Qt::white);
                              p.drawEllipse(QRectF(w * 0.1, h * 0.1, w * 0.8, h * 0.8));
                              p.setBrush(accent);
                              p.drawEllipse(QPointF(w * 0.5, h * 0.3), w * 0.07, h * 0.07);
                              p.fillRect(QRectF(w * 0.43, h * 0.42, w * 0.14, h * 0.35), accent);
                          }};
    m["next"]
        = {{28, 28}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.3, h * 0.15}, {w * 0.3, h * 0.85}, {w * 0.85, h * 0.5}, ink);
           }};
    m["prev"]
        = {{28, 28}, [](QPainter &p, int w, int h) {
               triangle(p, {w * 0.7, h * 0.15}, {w * 0.7, h * 0.85}, {w * 0.15, h * 0.5}, ink);
           }};
    m["pfeil_rechts"] = {{40, 60}, [](QPainter &p, int w, int h) {
                             triangle(p, {w * 0.2, h * 0.1}, {w * 0.2, h * 0.9}, {w * 0.9, h * 0.5},
                                 QColor(255, 255, 255, 200));
                         }};
    m["pfeil_links"] = {{40, 60}, [](QPainter &p, int w, int h) {
                            triangle(p, {w * 0.8, h * 0.1}, {w * 0.8, h * 0.9}, {w * 0.1, h * 0.5},
                                QColor(255, 255, 255, 200));
                        }};
    m["slidercontrol"] = {{27, 42}, sliderHandle(true)};
    m["slidercontrol_disabled"] = {{27, 42}, sliderHandle(false)};
    m["ueberblenden"] = {{40, 32}, [](QPainter &p, int w, int h) {
                             p.setPen(QPen(ink, 2));
                             // Both sheets are partly transparent, so the second one lets the
                             // first show through where they overlap, and the two colours mix
                             // there. The outlines are opaque and stay visible in the overlap.
                             p.setBrush(QColor(40, 110, 180, 120));
                             p.drawRect(QRectF(w * 0.1, h * 0.15, w * 0.55, h * 0.55));
                             p.setBrush(QColor(200, 120, 40, 120));
                             p.drawRect(QRectF(w * 0.35, h * 0.3, w * 0.55, h * 0.55));
                         }};
    m["split-horizontal"] = {{40, 32}, [](QPainter &p, int w, int h) {
                                 p.setPen(QPen(Qt::white, 2));
                                 p.drawRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.7));
                                 // The line is vertical, so the panes stand side by side;
                                 // split-vertikal has the horizontal line and stacks them. The
                                 // names follow the direction in which the panes are lined up.
                                 p.drawLine(QPointF(w * 0.5, h * 0.15), QPointF(w * 0.5, h * 0.85));
                             }};
    m["split-vertikal"] = {{40, 32}, [](QPainter &p, int w, int h) {
                               p.setPen(QPen(Qt::white, 2));
                               p.drawRect(QRectF(w * 0.1, h * 0.15, w * 0.8, h * 0.7));
                               p.drawLine(QPointF(w * 0.1, h * 0.5), QPointF(w * 0.9, h * 0.5));
                           }};
    // Scene documents: a neutral page with a folded corner, and a folder closed and open.
    m["szeneiconneutral"]
        = {{32, 32}, [](QPainter &p, int w, int h) {
               p.setPen(QPen(QColor(90, 90, 90), 1.5));
               p.setBrush(QColor(235, 235, 235));
               p.drawPolygon(QPolygonF({{w * 0.2, h * 0.08}, {w * 0.62, h * 0.08},
                   {w * 0.8, h * 0.26}, {w * 0.8, h * 0.92}, {w * 0.2, h * 0.92}}));
               p.drawLine(QPointF(w * 0.62, h * 0.08), QPointF(w * 0.62, h * 0.26));
               p.drawLine(QPointF(w * 0.62, h * 0.26), QPointF(w * 0.8, h * 0.26));
           }};
    m["szenen_ordner_zu"] = {{24, 24}, [](QPainter &p, int w, int h) {
                                 p.setPen(QPen(QColor(150, 110, 30), 1));
                                 p.setBrush(QColor(235, 190, 80));
                                 p.drawRect(QRectF(w * 0.08, h * 0.25, w * 0.84, h * 0.6));
                                 p.drawRect(QRectF(w * 0.08, h * 0.15, w * 0.35, h * 0.12));
                             }};
    m["szenen_ordner_auf"]
        = {{24, 24}, [](QPainter &p, int w, int h) {
               p.setPen(QPen(QColor(150, 110, 30), 1));
               p.setBrush(QColor(200, 150, 50));
               p.drawRect(QRectF(w * 0.08, h * 0.25, w * 0.84, h * 0.6));
               p.setBrush(QColor(250, 210, 110));
               // The darker back of the folder is drawn first, and this lighter, slanted front
               // covers its lower part. The right corner is one pixel short of the width so that
               // the outline is not cut off at the border.
               p.drawPolygon(QPolygonF({{w * 0.2, h * 0.45}, {qreal(w) - 1, h * 0.45},
                   {w * 0.8, h * 0.85}, {w * 0.08, h * 0.85}}));
           }};
    m["gebookmarkt2"] = {{24, 24}, [](QPainter &p, int w, int h) {
                             p.setPen(Qt::NoPen);
                             p.setBrush(QColor(220, 60, 60));
                             p.drawPolygon(QPolygonF({{w * 0.25, 0.0}, {w * 0.75, 0.0},
                                 {w * 0.75, qreal(h)}, {w * 0.5, h * 0.75}, {w * 0.25, qreal(h)}}));
                         }};
    m["gebookmarkt2_2"] = {{24, 24}, [](QPainter &p, int w, int h) {
                               p.setPen(QPen(QColor(220, 60, 60), 2));
                               p.setBrush(Qt::NoBrush);
                               // The outline version of the filled bookmark above. The shape is
                               // drawn one pixel inside the top and bottom because half of the 2
                               // pixel pen lies outside the line; on the border itself that half
                               // would be lost.
                               p.drawPolygon(QPolygonF({{w * 0.25, 1.0}, {w * 0.75, 1.0},
                                   {w * 0.75, h - 1.0}, {w * 0.5, h * 0.75}, {w * 0.25, h - 1.0}}));
                           }};
    m["3D-vorhanden2"]
        = {{24, 24}, [](QPainter &p, int w, int h) {
               triangle(p, {0, h * 0.9}, {w * 0.45, h * 0.15}, {w * 0.9, h * 0.9}, ink);
               triangle(p, {w * 0.35, h * 0.9}, {w * 0.7, h * 0.4}, {qreal(w), h * 0.9}, grey);
           }};
    // Note window title bar: pen and the two locks (the bin comes with the tools panel).
    m["stift_editor"]
        = {{32, 32}, [](QPainter &p, int w, int h) {
               p.setPen(QPen(ink, w / 8.0, Qt::SolidLine, Qt::RoundCap));
               p.drawLine(QPointF(w * 0.3, h * 0.7), QPointF(w * 0.8, h * 0.2));
               triangle(p, {w * 0.18, h * 0.82}, {w * 0.22, h * 0.6}, {w * 0.4, h * 0.78}, ink);
           }};
    auto lock = [](bool closed) {
        return [closed](QPainter &p, int w, int h) {
            p.setPen(QPen(ink, w / 10.0, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // In the closed lock the half arc drawn in this box ends at mid-height, 0.1 + 0.25 =
            // 0.35, on the left and right sides. The two short legs start there and run down to
            // the body's upper edge at 0.45, so those three numbers belong together.
            const QRectF shackle(w * 0.3, h * 0.1, w * 0.4, h * 0.5);
            if (closed)
                p.drawArc(shackle, 0, 180 * 16);
            else
                p.drawArc(shackle.translated(w * 0.15, -h * 0.05), 0, 180 * 16);
            p.drawLine(QPointF(w * 0.3, h * 0.35), QPointF(w * 0.3, h * 0.45));
            if (closed)
                p.drawLine(QPointF(w * 0.7, h * 0.35), QPointF(w * 0.7, h * 0.45));
            p.setPen(Qt::NoPen);
            p.setBrush(closed ? ink : grey);
            p.drawRoundedRect(QRectF(w * 0.2, h * 0.45, w * 0.6, h * 0.45), 3, 3);
        };
    };
    m["schloss-offen_2"] = {{32, 32}, lock(false)};
    m["schloss-geschlossen"] = {{32, 32}, lock(true)};
    // Main toolbar: one picture per command, drawn as strokes and given a dark body with a light
    // rim so that it reads on light and dark bars alike.
    auto line = [](QPainter &p, int w) {
        p.setPen(QPen(Qt::white, w / 14.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    m["aufgaben"] = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                         // A list of tasks: three boxes with their lines.
                         line(p, w);
                         for (int i = 0; i < 3; ++i) {
                             const qreal y = h * (0.25 + 0.25 * i);
                             p.drawRect(QRectF(w * 0.12, y - h * 0.08, w * 0.16, h * 0.16));
                             p.drawLine(QPointF(w * 0.4, y), QPointF(w * 0.88, y));
                         }
                     })};
    m["3D-oeffnen2"] = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                            // A block seen from above: the relief in three dimensions.
                            line(p, w);
                            const QPointF top[] = {{w * 0.5, h * 0.12}, {w * 0.88, h * 0.3},
                                {w * 0.5, h * 0.48}, {w * 0.12, h * 0.3}};
                            p.drawPolygon(top, 4);
                            p.drawLine(QPointF(w * 0.12, h * 0.3), QPointF(w * 0.12, h * 0.68));
                            p.drawLine(QPointF(w * 0.88, h * 0.3), QPointF(w * 0.88, h * 0.68));
                            p.drawLine(QPointF(w * 0.5, h * 0.48), QPointF(w * 0.5, h * 0.88));
                            p.drawLine(QPointF(w * 0.12, h * 0.68), QPointF(w * 0.5, h * 0.88));
                            p.drawLine(QPointF(w * 0.88, h * 0.68), QPointF(w * 0.5, h * 0.88));
                        })};
    m["chronik"] = {
        {56, 56}, haloed([=](QPainter &p, int w, int h) {
            // A clock face with hands and the arrow going back.
            line(p, w);
            const QRectF face(w * 0.2, h * 0.2, w * 0.6, h * 0.6);
            // The arc starts at 120 degrees and runs 300 degrees counter-clockwise to 60, which
            // leaves a gap of 60 degrees at the top. The arrowhead sits at the start of the arc on
            // the upper left and points back.
            p.drawArc(face, 120 * 16, 300 * 16);
            triangle(p, {w * 0.14, h * 0.26}, {w * 0.34, h * 0.22}, {w * 0.2, h * 0.4}, Qt::white);
            // triangle has just switched the pen off. Without this second call the two clock hands
            // would not appear.
            line(p, w);
            p.drawLine(QPointF(w * 0.5, h * 0.5), QPointF(w * 0.5, h * 0.32));
            p.drawLine(QPointF(w * 0.5, h * 0.5), QPointF(w * 0.64, h * 0.58));
        })};
    m["speichern"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                          // A floppy disk: body, shutter and label.
                          line(p, w);
                          p.drawPolygon(QPolygonF({{w * 0.18, h * 0.18}, {w * 0.7, h * 0.18},
                              {w * 0.82, h * 0.3}, {w * 0.82, h * 0.82}, {w * 0.18, h * 0.82}}));
                          p.drawRect(QRectF(w * 0.32, h * 0.18, w * 0.32, h * 0.2));
                          p.drawRect(QRectF(w * 0.3, h * 0.56, w * 0.4, h * 0.26));
                      })};
    // Common part of the pictures for opening and closing the second map. It leaves the pen from
    // line active, and both callers rely on that for the plus and the cross they add at the lower
    // right.
    auto twoPanes = [=](QPainter &p, int w, int h) {
        line(p, w);
        p.drawRect(QRectF(w * 0.1, h * 0.22, w * 0.62, h * 0.5));
        p.drawLine(QPointF(w * 0.41, h * 0.22), QPointF(w * 0.41, h * 0.72));
    };
    m["split-laden"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                            // Two panes and a plus: open a second map beside the first.
                            twoPanes(p, w, h);
                            p.drawLine(QPointF(w * 0.8, h * 0.6), QPointF(w * 0.8, h * 0.9));
                            p.drawLine(QPointF(w * 0.65, h * 0.75), QPointF(w * 0.95, h * 0.75));
                        })};
    m["split-entfernen"]
        = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
               // Two panes and a cross: close the second map.
               twoPanes(p, w, h);
               p.drawLine(QPointF(w * 0.68, h * 0.63), QPointF(w * 0.92, h * 0.87));
               p.drawLine(QPointF(w * 0.92, h * 0.63), QPointF(w * 0.68, h * 0.87));
           })};
    m["split_zoomsync"] = {
        {56, 56}, haloed([=](QPainter &p, int w, int h) {
            // Two panes joined by arrows both ways: move both maps together.
            line(p, w);
            p.drawRect(QRectF(w * 0.08, h * 0.3, w * 0.32, h * 0.4));
            p.drawRect(QRectF(w * 0.6, h * 0.3, w * 0.32, h * 0.4));
            p.drawLine(QPointF(w * 0.4, h * 0.42), QPointF(w * 0.56, h * 0.42));
            p.drawLine(QPointF(w * 0.44, h * 0.58), QPointF(w * 0.6, h * 0.58));
            // Both arrowheads are drawn after all the lines because triangle removes the pen. The
            // upper one points right and touches the right pane at 0.6, the lower one points left
            // and touches the left pane at 0.4.
            triangle(p, {w * 0.6, h * 0.42}, {w * 0.52, h * 0.35}, {w * 0.52, h * 0.49}, Qt::white);
            triangle(p, {w * 0.4, h * 0.58}, {w * 0.48, h * 0.51}, {w * 0.48, h * 0.65}, Qt::white);
        })};
    m["zedore_icon"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                            // The globe: outline, meridians and parallels.
                            line(p, w);
                            const QRectF ball(w * 0.16, h * 0.16, w * 0.68, h * 0.68);
                            p.drawEllipse(ball);
                            // Drawing the outline again with 0.2 of the width taken off each side
                            // gives the pair of meridians: 0.68 shrinks to 0.28 wide while the
                            // height stays, so they meet the outline at the poles.
                            p.drawEllipse(ball.adjusted(w * 0.2, 0, -w * 0.2, 0));
                            p.drawLine(QPointF(w * 0.5, h * 0.16), QPointF(w * 0.5, h * 0.84));
                            p.drawLine(QPointF(w * 0.16, h * 0.5), QPointF(w * 0.84, h * 0.5));
                            p.drawLine(QPointF(w * 0.24, h * 0.32), QPointF(w * 0.76, h * 0.32));
                            p.drawLine(QPointF(w * 0.24, h * 0.68), QPointF(w * 0.76, h * 0.68));
                        })};
    m["webportal"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                          // A browser window with its address bar and a pointing arrow.
                          line(p, w);
                          p.drawRoundedRect(QRectF(w * 0.1, h * 0.16, w * 0.8, h * 0.6), 4, 4);
                          p.drawLine(QPointF(w * 0.1, h * 0.32), QPointF(w * 0.9, h * 0.32));
                          p.drawPoint(QPointF(w * 0.18, h * 0.24));
                          p.drawPoint(QPointF(w * 0.27, h * 0.24));
                          // Switches from strokes to a filled shape for the pointer. In the haloed
                          // picture the pointer and the window take the same body colour and merge
                          // where the pointer crosses the lower frame; the rim runs around the
                          // joined shape.
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          p.drawPolygon(QPolygonF({{w * 0.5, h * 0.44}, {w * 0.5, h * 0.94},
                              {w * 0.61, h * 0.83}, {w * 0.7, h * 0.98}, {w * 0.77, h * 0.94},
                              {w * 0.68, h * 0.79}, {w * 0.82, h * 0.78}}));
                      })};
    m["fenster"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                        // The screen with its panels: show or hide the palettes.
                        line(p, w);
                        p.drawRect(QRectF(w * 0.1, h * 0.16, w * 0.8, h * 0.68));
                        p.setPen(Qt::NoPen);
                        p.setBrush(Qt::white);
                        p.drawRect(QRectF(w * 0.18, h * 0.26, w * 0.14, h * 0.48));
                        p.drawRect(QRectF(w * 0.68, h * 0.26, w * 0.14, h * 0.22));
                        p.drawRect(QRectF(w * 0.68, h * 0.54, w * 0.14, h * 0.2));
                    })};
    m["klapppfeil_geschlossen"]
        = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
               // Fold the bar out: a double chevron.
               line(p, w);
               p.drawPolyline(
                   QPolygonF({{w * 0.3, h * 0.25}, {w * 0.5, h * 0.5}, {w * 0.3, h * 0.75}}));
               p.drawPolyline(
                   QPolygonF({{w * 0.5, h * 0.25}, {w * 0.7, h * 0.5}, {w * 0.5, h * 0.75}}));
           })};

    // Tool panels: tools, drawing palette, text tool and zoom. The panels are dark or middle
    // slate, so their pictures are haloed like the toolbar's: a light rim on any of them.
    const QColor light(50, 50, 50);
    // Counterpart of line with a free width in pixels. Despite its name, light is a dark grey.
    // This makes no difference in the haloed pictures, but it is the colour really seen in those
    // used bare, such as papierkorb and linien.
    auto stroke = [light](QPainter &p, qreal width) {
        p.setPen(QPen(light, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    m["mauszeiger"] = {{56, 56}, [=](QPainter &p, int w, int h) {
                           // The pointer is not haloed. It brings its own light edge, a 2 pixel
                           // white outline around the dark fill.
                           p.setPen(QPen(Qt::white, 2));
                           p.setBrush(light);
                           p.drawPolygon(QPolygonF({{w * 0.3, h * 0.15}, {w * 0.3, h * 0.8},
                               {w * 0.45, h * 0.65}, {w * 0.58, h * 0.88}, {w * 0.66, h * 0.84},
                               {w * 0.54, h * 0.61}, {w * 0.74, h * 0.61}}));
                       }};
    m["stift"]
        = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
               stroke(p, w / 9.0);
               p.drawLine(QPointF(w * 0.25, h * 0.75), QPointF(w * 0.75, h * 0.25));
               triangle(p, {w * 0.16, h * 0.84}, {w * 0.2, h * 0.68}, {w * 0.32, h * 0.8}, light);
           })};
    m["lineal"] = {{56, 56}, haloed([=](QPainter &p, int w, int h) {
                       stroke(p, 3);
                       p.drawRect(QRectF(w * 0.1, h * 0.38, w * 0.8, h * 0.24));
                       // Draws six marks at a seventh of the ruler's length apart, 0.8 / 7 being
                       // about 0.114, from 0.214 to 0.784. Odd marks end at 0.46 and even ones at
                       // 0.52, which gives the change of short and long.
                       for (int i = 1; i < 7; ++i)
                           p.drawLine(QPointF(w * (0.1 + i * 0.114), h * 0.38),
                               QPointF(w * (0.1 + i * 0.114), h * (i % 2 ? 0.46 : 0.52)));
                   })};
    // Makes a picture of a short text centred in the whole area. size is the share of the height
    // used as pixel size, cut down to a whole number: 56 * 0.7 gives 39. The two-character signs
    // pass a smaller share so that they fit the width. How the letters look depends on the font
    // the system supplies for the family name.
    auto letter = [light](const QString &text, bool bold, bool italic, qreal size) {
        return [=](QPainter &p, int w, int h) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(int(h * size));
            font.setBold(bold);
            font.setItalic(italic);
            p.setFont(font);
            p.setPen(light);
            p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, text);
        };
    };
    m["schrift"] = {{56, 56}, haloed(letter(QStringLiteral("A"), true, false, 0.7))};
    m["schrift-normal"] = {{40, 40}, haloed(letter(QStringLiteral("A"), false, false, 0.7))};
    m["schrift-fett"] = {{40, 40}, haloed(letter(QStringLiteral("F"), true, false, 0.7))};
    m["schrift-kursiv"] = {{40, 40}, haloed(letter(QStringLiteral("K"), false, true, 0.7))};
    m["schrift-plus"] = {{40, 40}, haloed(letter(QStringLiteral("A+"), false, false, 0.55))};
    m["schrift-minus"] = {{40, 40}, haloed(letter(QStringLiteral("A-"), false, false, 0.45))};
    // The head points down at the end of the arc: down the left side turns counter-clockwise,
    // down the right side clockwise.
    auto turn = [=](bool clockwise) {
        return [=](QPainter &p, int w, int h) {
            stroke(p, w / 10.0);
            const QRectF r(w * 0.2, h * 0.2, w * 0.6, h * 0.6);
            // Clockwise starts at three o'clock with a positive span and runs over the top and
            // left to six o'clock, so the lower right quarter stays open. The other direction
            // starts at nine o'clock with a negative span and is its mirror image, open at the
            // lower left. The head on the next lines sits at the arc's starting point and points
            // into the open quarter.
            p.drawArc(r, clockwise ? 0 : 180 * 16, clockwise ? 270 * 16 : -270 * 16);
            const qreal x = clockwise ? w * 0.8 : w * 0.2;
            triangle(p, {x - w * 0.14, h * 0.45}, {x + w * 0.14, h * 0.45}, {x, h * 0.65}, light);
        };
    };
    m["schrift-drehen-gegenuhr"] = {{40, 40}, haloed(turn(false))};
    m["schrift-drehen-imuhr"] = {{40, 40}, haloed(turn(true))};
    // Used twice: haloed at 56 pixels as muelleimer and bare at 32 pixels as papierkorb. The pen
    // stays 3 pixels wide in both, so the lines look heavier in the small picture, while the shape
    // itself scales.
    auto bin = [=](QPainter &p, int w, int h) {
        stroke(p, 3);
        p.drawLine(QPointF(w * 0.2, h * 0.25), QPointF(w * 0.8, h * 0.25));
        p.drawLine(QPointF(w * 0.4, h * 0.17), QPointF(w * 0.6, h * 0.17));
        p.drawPolygon(QPolygonF({{w * 0.27, h * 0.3}, {w * 0.73, h * 0.3}, {w * 0.67, h * 0.85},
            {w * 0.33, h * 0.85}}));
        for (qreal x : {0.42, 0.5, 0.58})
            p.drawLine(QPointF(w * x, h * 0.4), QPointF(w * x, h * 0.75));
    };
    m["muelleimer"] = {{56, 56}, haloed(bin)};
    m["papierkorb"] = {{32, 32}, bin};
    auto arrow = [=](bool back) {
        return [=](QPainter &p, int w, int h) {
            stroke(p, w / 10.0);
            const qreal to = back ? 0.3 : 0.7;
            // Draws only the upper half of the ellipse. Going back, it runs from the right over
            // the top to the left, and the head hangs at the left end, centred at 0.3; going
            // forward, the negative span mirrors this and the head sits at 0.7. to and the two
            // angle choices must be changed together.
            p.drawArc(QRectF(w * 0.25, h * 0.3, w * 0.5, h * 0.45), back ? 0 : 180 * 16,
                back ? 180 * 16 : -180 * 16);
            triangle(p, {w * (to - 0.14), h * 0.5}, {w * (to + 0.14), h * 0.5}, {w * to, h * 0.7},
                light);
        };
    };
    m["zurueck"] = {{56, 56}, haloed(arrow(true))};
    m["vor"] = {{56, 56}, haloed(arrow(false))};
    auto camera = [=](bool section) {
        return [=](QPainter &p, int w, int h) {
            stroke(p, 3);
            // The section picture consists of a dashed frame alone and returns before the camera
            // is drawn. The new pen replaces the solid one from stroke, but the empty brush set
            // there still applies, so the frame stays open.
            if (section) {
                p.setPen(QPen(light, 3, Qt::DashLine));
                p.drawRect(QRectF(w * 0.15, h * 0.2, w * 0.7, h * 0.6));
                return;
            }
            p.drawRoundedRect(QRectF(w * 0.12, h * 0.3, w * 0.76, h * 0.5), 4, 4);
            p.drawEllipse(QPointF(w * 0.5, h * 0.55), w * 0.15, h * 0.15);
            p.drawRect(QRectF(w * 0.35, h * 0.2, w * 0.2, h * 0.1));
        };
    };
    m["screenshot01"] = {{56, 56}, haloed(camera(false))};
    m["screenshot02"] = {{56, 56}, haloed(camera(true))};
    m["linien"] = {{56, 56}, [=](QPainter &p, int w, int h) {
                       p.setPen(Qt::NoPen);
                       p.setBrush(grey);
                       p.drawRect(QRectF(w * 0.15, h * 0.2, w * 0.7, h * 0.6));
                       // The grey plate was filled with the pen switched off, so the pen has to be
                       // set again before the three lines. The picture is not haloed, which is why
                       // the plate can keep a grey of its own.
                       stroke(p, 2);
                       for (qreal y : {0.35, 0.5, 0.65})
                           p.drawLine(QPointF(w * 0.2, h * y), QPointF(w * 0.8, h * y));
                   }};
    m["notiz"] = {{56, 56}, [=](QPainter &p, int w, int h) {
                      p.setPen(QPen(ink, 2));
                      p.setBrush(QColor(250, 230, 120));
                      p.drawPolygon(QPolygonF({{w * 0.2, h * 0.15}, {w * 0.8, h * 0.15},
                          {w * 0.8, h * 0.65}, {w * 0.6, h * 0.85}, {w * 0.2, h * 0.85}}));
                      p.drawLine(QPointF(w * 0.3, h * 0.35), QPointF(w * 0.7, h * 0.35));
                      p.drawLine(QPointF(w * 0.3, h * 0.5), QPointF(w * 0.7, h * 0.5));
                  }};
    m["freihand"] = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                         stroke(p, 3);
                         QPainterPath path(QPointF(w * 0.15, h * 0.7));
                         path.cubicTo(QPointF(w * 0.35, h * 0.1), QPointF(w * 0.55, h * 0.9),
                             QPointF(w * 0.85, h * 0.3));
                         p.drawPath(path);
                     })};
    m["gerade"] = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                       stroke(p, 3);
                       p.drawLine(QPointF(w * 0.15, h * 0.8), QPointF(w * 0.85, h * 0.2));
                   })};
    m["bezier"] = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                       stroke(p, 3);
                       // Joins the four points with straight pieces; the picture shows a bent line
                       // and not a curve, in contrast to freihand above.
                       p.drawPolyline(QPolygonF({{w * 0.12, h * 0.75}, {w * 0.35, h * 0.3},
                           {w * 0.6, h * 0.65}, {w * 0.88, h * 0.2}}));
                   })};
    // Draws one of five forms either as a fill without an outline or as an outline without a fill.
    // form calls it once each way, and because both come from the same coordinates they match
    // exactly. A kind outside 0 to 3 gives the circle.
    auto filled = [=](int kind, bool inside) {
        return [=](QPainter &p, int w, int h) {
            // QPen and QBrush are written out so that both sides of each choice have the same
            // type.
            p.setPen(inside ? QPen(Qt::NoPen) : QPen(light, 2));
            p.setBrush(inside ? QBrush(QColor(225, 232, 240)) : QBrush(Qt::NoBrush));
            switch (kind) {
            case 0: {
                // A hand-drawn blob with three lobes and deep bays, so that it reads as no
                // circle or polygon.
                QPainterPath path(QPointF(w * 0.12, h * 0.50));
                // Each curve begins where the one before ended, and the last returns to the
                // starting point at (0.12, 0.50). When the blob is reshaped, that last point has
                // to follow the first, or closeSubpath adds a straight edge.
                path.cubicTo(QPointF(w * 0.06, h * 0.16), QPointF(w * 0.36, h * 0.04),
                    QPointF(w * 0.46, h * 0.38));
                path.cubicTo(QPointF(w * 0.54, h * 0.06), QPointF(w * 0.94, h * 0.08),
                    QPointF(w * 0.86, h * 0.42));
                path.cubicTo(QPointF(w * 0.80, h * 0.58), QPointF(w * 0.54, h * 0.48),
                    QPointF(w * 0.64, h * 0.68));
                path.cubicTo(QPointF(w * 0.78, h * 0.96), QPointF(w * 0.38, h * 0.98),
                    QPointF(w * 0.36, h * 0.76));
                path.cubicTo(QPointF(w * 0.34, h * 0.60), QPointF(w * 0.16, h * 0.82),
                    QPointF(w * 0.12, h * 0.50));
                path.closeSubpath();
                p.drawPath(path);
                break;
            }
            case 1:
                p.drawPolygon(QPolygonF({{w * 0.15, h * 0.4}, {w * 0.5, h * 0.15},
                    {w * 0.85, h * 0.45}, {w * 0.7, h * 0.85}, {w * 0.25, h * 0.8}}));
                break;
            case 2:
                p.drawPolygon(
                    QPolygonF({{w * 0.5, h * 0.15}, {w * 0.85, h * 0.82}, {w * 0.15, h * 0.82}}));
                break;
            case 3: p.drawRect(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6)); break;
            default: p.drawEllipse(QRectF(w * 0.18, h * 0.18, w * 0.64, h * 0.64)); break;
            }
        };
    };
    // A light inside under the haloed outline: the form reads as filled on the slate palette.
    auto form = [=](int kind) {
        // The fill is kept apart from haloed, which would recolour it into the dark body and lose
        // the light inside. Both functions are made once here and copied into the returned lambda.
        // The fill must be painted first, so that the outline and its rim lie on top of it.
        const Draw inside = filled(kind, true);
        const Draw outline = haloed(filled(kind, false));
        return [=](QPainter &p, int w, int h) {
            inside(p, w, h);
            outline(p, w, h);
        };
    };
    m["form-linienkurve"] = {{48, 48}, form(0)};
    m["form-liniengerade"] = {{48, 48}, form(1)};
    m["form-dreieck"] = {{48, 48}, form(2)};
    m["form-rechteck"] = {{48, 48}, form(3)};
    m["form-kreis"] = {{48, 48}, form(4)};
    // The thinnest stays thick enough to keep a dark core when the palette shows it small.
    const qreal widths[] = {3, 5, 8, 12};
    for (int i = 0; i < 4; ++i) {
        // Copies the single value so that the lambda keeps one number instead of the whole array.
        // The names count from 1 while the array counts from 0: strichstaerke1 has width 3 and
        // strichstaerke4 has width 12.
        const qreal width = widths[i];
        m[QStringLiteral("strichstaerke%1").arg(i + 1)]
            = {{48, 48}, haloed([=](QPainter &p, int w, int h) {
                   // The flat cap keeps all four lines equally long, from 7.2 to 40.8 pixels.
                   // Round caps would add half the width at each end; at width 12 the line would
                   // then start at 1.2, leaving less than the 2 pixels its rim needs.
                   p.setPen(QPen(light, width, Qt::SolidLine, Qt::FlatCap));
                   p.drawLine(QPointF(w * 0.15, h * 0.5), QPointF(w * 0.85, h * 0.5));
               })};
    }
    auto zoomSign = [=](int kind) {
        return [=](QPainter &p, int w, int h) {
            stroke(p, w / 10.0);
            // Kind 2 is the eye and returns early. The other two share the horizontal stroke, and
            // kind 0 adds the vertical one that turns the minus into a plus.
            if (kind == 2) {
                QPainterPath eye(QPointF(w * 0.1, h * 0.5));
                eye.quadTo(QPointF(w * 0.5, h * 0.1), QPointF(w * 0.9, h * 0.5));
                eye.quadTo(QPointF(w * 0.5, h * 0.9), QPointF(w * 0.1, h * 0.5));
                p.drawPath(eye);
                p.setBrush(light);
                p.drawEllipse(QPointF(w * 0.5, h * 0.5), w * 0.1, h * 0.1);
                return;
            }
            p.drawLine(QPointF(w * 0.25, h * 0.5), QPointF(w * 0.75, h * 0.5));
            if (kind == 0)
                p.drawLine(QPointF(w * 0.5, h * 0.25), QPointF(w * 0.5, h * 0.75));
        };
    };
    m["zoom-plus"] = {{48, 48}, haloed(zoomSign(0))};
    m["zoom-minus"] = {{48, 48}, haloed(zoomSign(1))};
    m["zoom-auge"] = {{48, 48}, haloed(zoomSign(2))};

    // Help button of the main window: a question mark in a ring.
    m["fragezeichen"] = {{48, 48}, [](QPainter &p, int w, int h) {
                             p.setPen(QPen(ink, w / 12.0));
                             p.setBrush(Qt::white);
                             p.drawEllipse(QRectF(w * 0.08, h * 0.08, w * 0.84, h * 0.84));
                             QFont f(QStringLiteral("DejaVu Sans"));
                             f.setBold(true);
                             f.setPixelSize(int(h * 0.6));
                             p.setFont(f);
                             // Drawn with the pen that also made the ring; for text only its
                             // colour matters, not its width. The letter is 28 pixels high in
                             // nominal size, as 48 * 0.6 = 28.8 is cut to a whole number.
                             p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, QStringLiteral("?"));
                         }};

    // The program's own icon on the options page: a globe with graticule and a map pin.
    m["app_icon"]
        = {{64, 64}, [](QPainter &p, int w, int h) {
               const QRectF ball(w * 0.06, h * 0.06, w * 0.78, h * 0.78);
               // The gradient uses picture coordinates, so it is tied to the corners of the
               // globe's box and has to be built from the same rectangle as the ellipse it fills.
               QLinearGradient sea(ball.topLeft(), ball.bottomRight());
               sea.setColorAt(0, QColor(90, 160, 220));
               sea.setColorAt(1, accent);
               p.setPen(QPen(Qt::white, w / 24.0));
               p.setBrush(sea);
               p.drawEllipse(ball);
               p.setPen(QPen(QColor(255, 255, 255, 150), w / 48.0));
               p.setBrush(Qt::NoBrush);
               // Taking a quarter of the globe's width off each side gives a half-wide ellipse of
               // the same height, which forms two meridians. The brush was cleared before it,
               // otherwise it would fill over the sea.
               p.drawEllipse(ball.adjusted(ball.width() * 0.25, 0, -ball.width() * 0.25, 0));
               p.drawLine(QPointF(ball.center().x(), ball.top()),
                   QPointF(ball.center().x(), ball.bottom()));
               p.drawLine(QPointF(ball.left(), ball.center().y()),
                   QPointF(ball.right(), ball.center().y()));
               // The pin: a drop over the lower right of the globe.
               QPainterPath pin(QPointF(w * 0.74, h * 0.95));
               // The path starts at the point at the bottom, goes up the left side to the top at
               // 0.44 and down the right side again. The control points mirror each other around x
               // = 0.74, 0.52 against 0.96 and 0.56 against 0.92, so moving the pin means shifting
               // them all by the same amount.
               pin.cubicTo(QPointF(w * 0.52, h * 0.66), QPointF(w * 0.56, h * 0.44),
                   QPointF(w * 0.74, h * 0.44));
               pin.cubicTo(QPointF(w * 0.92, h * 0.44), QPointF(w * 0.96, h * 0.66),
                   QPointF(w * 0.74, h * 0.95));
               p.setPen(QPen(Qt::white, w / 32.0));
               p.setBrush(QColor(215, 60, 45));
               p.drawPath(pin);
               p.setPen(Qt::NoPen);
               p.setBrush(Qt::white);
               p.drawEllipse(QPointF(w * 0.74, h * 0.58), w * 0.06, h * 0.06);
           }};
    // 3D toolbar: a block diagram with a sign (rotate, move, zoom, exaggeration, sea level).
    auto block = [](QPainter &p, int w, int h) {
        // Draws the ground shared by the twelve 3D pictures. It stays below half the height, apart
        // from the pen's own width, so that the sign's box, which ends at 0.42, is free. The upper
        // face is a closed polygon; the lines below it add the three visible edges and the lower
        // border.
        p.setPen(QPen(Qt::white, w / 24.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const QPolygonF top(
            {{w * 0.15, h * 0.62}, {w * 0.5, h * 0.5}, {w * 0.85, h * 0.62}, {w * 0.5, h * 0.74}});
        p.drawPolygon(top);
        p.drawLine(QPointF(w * 0.15, h * 0.62), QPointF(w * 0.15, h * 0.74));
        p.drawLine(QPointF(w * 0.85, h * 0.62), QPointF(w * 0.85, h * 0.74));
        p.drawLine(QPointF(w * 0.5, h * 0.74), QPointF(w * 0.5, h * 0.86));
        p.drawLine(QPointF(w * 0.15, h * 0.74), QPointF(w * 0.5, h * 0.86));
        p.drawLine(QPointF(w * 0.85, h * 0.74), QPointF(w * 0.5, h * 0.86));
    };
    // The kind is the position of the name in map3dNames, so the case numbers and that list must
    // be kept in the same order.
    auto map3d = [=](int kind) {
        return [=](QPainter &p, int w, int h) {
            block(p, w, h);
            // Replaces the thinner pen left by block, so the sign stands out: at 56 pixels it is
            // 3.5 wide against about 2.3 for the block.
            p.setPen(QPen(Qt::white, w / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QRectF sign(w * 0.3, h * 0.08, w * 0.4, h * 0.34);
            const qreal cx = sign.center().x();
            const qreal cy = sign.center().y();
            switch (kind) {
            case 0: // reset: a circular arrow
            case 1: // automatic rotation: the arrow twice
            case 2: // rotate
                p.drawArc(sign, 30 * 16, 300 * 16);
                triangle(p, {sign.right(), cy - h * 0.1}, {sign.right() + w * 0.08, cy},
                    {sign.right() - w * 0.08, cy}, Qt::white);
                if (kind == 1)
                    p.drawArc(sign.adjusted(w * 0.1, h * 0.08, -w * 0.1, -h * 0.08), 0, 360 * 16);
                if (kind == 0)
                    p.drawPoint(QPointF(cx, cy));
                break;
            case 3: // move: a cross of arrows
                p.drawLine(QPointF(sign.left(), cy), QPointF(sign.right(), cy));
                p.drawLine(QPointF(cx, sign.top()), QPointF(cx, sign.bottom()));
                break;
            case 4: // zoom in
            case 5: // zoom out
                p.drawEllipse(sign.adjusted(w * 0.04, 0, -w * 0.04, -h * 0.04));
                p.drawLine(QPointF(cx - w * 0.08, cy), QPointF(cx + w * 0.08, cy));
                if (kind == 4)
                    p.drawLine(QPointF(cx, cy - h * 0.08), QPointF(cx, cy + h * 0.08));
                break;
            case 6: // exaggeration 1:1
                // No font is set here, so the text uses the painter's default font, which comes
                // from the application, at its normal size. The pen only supplies the colour.
                p.drawText(sign, Qt::AlignCenter, QStringLiteral("1:1"));
                break;
            case 7: // exaggeration down
            case 8: // exaggeration up: a peak with a sign
                p.drawPolyline(QPolygonF({{sign.left(), sign.bottom()}, {cx, sign.top()},
                    {sign.right(), sign.bottom()}}));
                // The sign stands to the right of the peak. Its horizontal stroke is 0.14 of the
                // width long, and for kind 8 the vertical stroke crosses it at the middle, 0.07 in
                // and from -0.01 to 0.13 around 0.06.
                p.drawLine(QPointF(sign.right(), sign.top() + h * 0.06),
                    QPointF(sign.right() + w * 0.14, sign.top() + h * 0.06));
                if (kind == 8)
                    p.drawLine(QPointF(sign.right() + w * 0.07, sign.top() - h * 0.01),
                        QPointF(sign.right() + w * 0.07, sign.top() + h * 0.13));
                break;
            default: { // sea level: waves, with a sign for down and up
                QPainterPath wave(QPointF(sign.left(), cy));
                // The first control point pulls the line up and the second pulls it down, which
                // gives one full swing between the two sides of the box. The second wave is the
                // same path moved down by 0.12 of the height.
                wave.cubicTo(QPointF(sign.left() + w * 0.1, cy - h * 0.1),
                    QPointF(cx, cy + h * 0.1), QPointF(sign.right(), cy));
                p.drawPath(wave);
                p.drawPath(wave.translated(0, h * 0.12));
                // Kind 9 shows the waves alone. Kinds 10 and 11 add the horizontal stroke, and
                // kind 11 also the vertical one, so 10 reads as minus and 11 as plus.
                if (kind == 10 || kind == 11)
                    p.drawLine(QPointF(sign.right(), sign.top()),
                        QPointF(sign.right() + w * 0.14, sign.top()));
                if (kind == 11)
                    p.drawLine(QPointF(sign.right() + w * 0.07, sign.top() - h * 0.07),
                        QPointF(sign.right() + w * 0.07, sign.top() + h * 0.07));
                break;
            }
            }
        };
    };
    // The order is fixed by the case numbers in map3d: the first name gets kind 0 and the last
    // kind 11. A new picture needs a name here, a case there and a higher limit in the loop below.
    const char *map3dNames[] = {"Map3D_Reset", "Map3D_Rotate_Ani", "Map3D_Rotate", "Map3D_Move",
        "Map3D_zoom_plus", "Map3D_zoom_minus", "Map3D_Uberh1zu1", "Map3D_Uberh_minus",
        "Map3D_Uberh_plus", "Map3D_Water", "Map3D_Water_minus", "Map3D_Water_plus"};
    for (int i = 0; i < 12; ++i)
        m[QLatin1String(map3dNames[i])] = {{56, 56}, haloed(map3d(i))};
    windowIcons(m);
    listIcons(m);
    return m;
}
} // namespace

// The exit code is 0 on success, 1 when the output folder is not given or a file cannot be saved,
// and 2 for a name that is not in the table. Names are handled in the order given and work stops
// at the first failure, so pictures written before it remain in the folder. With a folder but no
// names, only the tooltip pixel is written.
int main(int argc, char **argv)
{
    // No window is opened, but the application object must exist before the drawings run, since
    // painting text needs the font support it sets up.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 1;
    const QDir out(args.at(1));
    // Creates the output folder itself as well if it is missing, and accepts folders that already
    // exist. QImage::save creates no folders, so if this step fails, a later save fails too and
    // the program ends with 1.
    out.mkpath(QStringLiteral("icons"));

    // The tooltip's ground, under text in colour 100 (white in the sample theme): the dark
    // end of the theme's header gradient (colour 141).
    QImage pixel(1, 1, QImage::Format_ARGB32);
    // The single pixel is fully opaque. It is saved in the output folder itself, not in icons, and
    // it is written on each run whatever names are asked for.
    pixel.fill(QColor(30, 60, 90));
    if (!pixel.save(out.filePath(QStringLiteral("tt_pixel.png"))))
        return 1;

    // Built once for all names, as the entries are only sizes and functions and can be used
    // repeatedly.
    const QMap<QString, Icon> table = icons();
    for (int i = 2; i < args.size(); ++i) {
        // Looks the name up without creating an entry. The end check has to come before draw is
        // used: an entry made by default would hold an empty function, and calling that throws an
        // exception. Names must match exactly, including upper and lower case.
        const auto it = table.constFind(args.at(i));
        if (it == table.constEnd())
            return 2;
        QImage img(it->size, QImage::Format_ARGB32);
        // The image memory starts undefined, so it must be cleared. This also gives the
        // transparent ground that the drawings rely on; checkbox_transparent paints nothing and
        // consists of this fill alone.
        img.fill(Qt::transparent);
        {
            // The painter lives only inside these braces, so painting is finished before the image
            // is saved below. A new painter for each name also gives the drawing Qt's default pen,
            // brush and font to start from.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            it->draw(p, img.width(), img.height());
        }
        // The format follows from the file name's ending. The name is used unchanged, so the file
        // is called like its table key.
        if (!img.save(out.filePath(QStringLiteral("icons/%1.png").arg(args.at(i)))))
            return 1;
    }
    return 0;
}
