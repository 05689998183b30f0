// Draws the pictures of the RivArur quiz as PNG files, made for display scale 2 (the quiz
// halves them at 96 DPI): the start picture, the target at rest, blinking and asking to go
// on, and the 30 frames of the waving flag.
//   kartovia_rivarurgen OUTPUT_FOLDER
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

const QColor ink(60, 60, 60);
const QColor red(200, 30, 30);
const QColor green(40, 150, 70);

// A new QImage holds uninitialised pixels, so the fill is needed; whatever a picture leaves
// unpainted then stays transparent in the PNG.
QImage canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

bool save(const QImage &image, const QString &path)
{
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A landscape with hills, a river and the quiz's name.
QImage landscape()
{
    const int w = 800, h = 500;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(1, QColor(220, 240, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, w, h), 30, 30);
    p.setBrush(QColor(250, 220, 90));
    p.drawEllipse(QPointF(715, 85), 45, 45);
    // Each hill runs along its curve and down to both lower corners, and filling closes the shape.
    // The hills fill those corners, so only the upper corners of the picture stay rounded.
    QPainterPath far;
    far.moveTo(0, 330);
    far.cubicTo(160, 230, 300, 300, 420, 260);
    far.cubicTo(560, 215, 680, 300, 800, 250);
    far.lineTo(800, 500);
    far.lineTo(0, 500);
    p.setBrush(QColor(110, 170, 90));
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(0, 400);
    near.cubicTo(200, 330, 450, 420, 800, 360);
    near.lineTo(800, 500);
    near.lineTo(0, 500);
    p.setBrush(QColor(70, 135, 60));
    p.drawPath(near);
    QPainterPath river;
    river.moveTo(120, 500);
    river.cubicTo(220, 430, 360, 420, 420, 330);
    p.setPen(QPen(QColor(60, 120, 200), 18, Qt::SolidLine, Qt::RoundCap));
    // Without this the brush of the near hill would fill the area between the river's curve and
    // the straight line joining its ends.
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(90);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRectF(0, 40, w, 160), Qt::AlignCenter, QStringLiteral("RivArur"));
    return image;
}

// The target: rings of red and white; highlight adds a glowing ring, the arrow asks to go on.
QImage target(int variant)
{
    const int side = 160;
    QImage image = canvas(side, side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(side / 2.0, side / 2.0);
    // Variants 1 and 3 glow, 2 and 3 carry the arrow, 0 has neither. The glow must come first, as
    // the discs cover its middle: they reach 64 pixels from the centre, the glow 80. At 64, which
    // is 0.8 of the glow's radius, its alpha has dropped from 200 to about 133.
    if (variant == 1 || variant == 3) {
        QRadialGradient glow(c, side / 2.0);
        glow.setColorAt(0.7, QColor(255, 230, 60, 200));
        glow.setColorAt(1.0, QColor(255, 230, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, side / 2.0, side / 2.0);
    }
    const double radius = side * 0.4;
    for (int ring = 0; ring < 5; ++ring) {
        p.setPen(QPen(ink, 1.5));
        p.setBrush(ring % 2 == 0 ? red : Qt::white);
        // The radii shrink from 64 to 12.8, so the larger discs must be drawn first. Even numbers
        // are red, which makes both the rim and the centre red.
        const double r = radius * (5 - ring) / 5.0;
        p.drawEllipse(c, r, r);
    }
    p.setPen(QPen(ink, 3));
    p.drawLine(QPointF(c.x() - radius - 8, c.y()), QPointF(c.x() + radius + 8, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - radius - 8), QPointF(c.x(), c.y() + radius + 8));
    if (variant >= 2) {
        // A green arrow to the right: "weiter".
        p.setPen(Qt::NoPen);
        p.setBrush(variant == 3 ? green.lighter(130) : green);
        const QPointF arrow[] = {{c.x() - 30, c.y() - 14}, {c.x() + 5, c.y() - 14},
            {c.x() + 5, c.y() - 30}, {c.x() + 38, c.y()}, {c.x() + 5, c.y() + 30},
            {c.x() + 5, c.y() + 14}, {c.x() - 30, c.y() + 14}};
        p.drawPolygon(arrow, 7);
    }
    return image;
}

// One flag frame: a pole whose foot lies at (38, 218) and a cloth that waves with the frame.
QImage flagFrame(int frame, int frames)
{
    const int w = 160, h = 240;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double poleX = 38;
    const double foot = 218;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(QPointF(poleX, foot), 16, 5);
    p.setPen(QPen(QColor(90, 70, 50), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(poleX, foot), QPointF(poleX, 14));
    // M_PI makes the product a double, so the division keeps its fraction. With 30 frames each
    // step is 12 degrees, and frame 30 would equal frame 0, so the sequence loops without a jump.
    const double phase = 2 * M_PI * frame / frames;
    QPainterPath cloth;
    const double top = 20, height = 70, length = 110;
    cloth.moveTo(poleX + 3, top);
    for (int i = 1; i <= 20; ++i) {
        const double x = poleX + 3 + length * i / 20.0;
        // The factor i / 20.0 ties the cloth to the pole: no swing at i = 0, up to 8 pixels at the
        // free edge. The cloth ends at x = 151 and stays between y = 12 and y = 98, inside the
        // canvas.
        const double wave = 8 * qSin(phase + i * 0.45) * i / 20.0;
        cloth.lineTo(x, top + wave);
    }
    // The lower edge runs back from right to left to give one closed outline. It must use the same
    // wave formula as the upper edge, or the cloth would not keep its height of 70 pixels.
    for (int i = 20; i >= 0; --i) {
        const double x = poleX + 3 + length * i / 20.0;
        const double wave = 8 * qSin(phase + i * 0.45) * i / 20.0;
        cloth.lineTo(x, top + height + wave);
    }
    cloth.closeSubpath();
    p.setPen(QPen(QColor(120, 10, 10), 2));
    p.setBrush(red);
    p.drawPath(cloth);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs the application object before fonts are used, and landscape() draws text.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: kartovia_rivarurgen OUTPUT_FOLDER\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath() also creates the output folder itself and missing parents, and succeeds when they
    // exist, so this one call prepares both places written to below.
    if (!out.mkpath(QStringLiteral("Fahne"))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(landscape(), out.filePath(QStringLiteral("RivArur_landscape.png")));
    // save() stands left of && so that it runs even after an earlier failure: every picture is
    // tried, and one failure is enough for exit code 1.
    ok = save(target(0), out.filePath(QStringLiteral("rivarur_zielscheibe.png"))) && ok;
    ok = save(target(0), out.filePath(QStringLiteral("gz01_phase_01.png"))) && ok;
    ok = save(target(1), out.filePath(QStringLiteral("gz01_phase_02.png"))) && ok;
    ok = save(target(2), out.filePath(QStringLiteral("weiter_phase_01.png"))) && ok;
    ok = save(target(3), out.filePath(QStringLiteral("weiter_phase_02.png"))) && ok;
    const int frames = 30;
    for (int i = 0; i < frames; ++i) {
        // Four digits padded with zeros: i = 7 gives Fahne/fahne0007.png.
        const QString name = QStringLiteral("Fahne/fahne%1.png").arg(i, 4, 10, QLatin1Char('0'));
        ok = save(flagFrame(i, frames), out.filePath(name)) && ok;
    }
    return ok ? 0 : 1;
}
