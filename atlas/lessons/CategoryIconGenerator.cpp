// Draws the lesson category icons and the anchors' correction arrow at build time:
//   lesson-icongen <output folder> <key>...   writes <output folder>/icons/<key>.png
// Drawn for display scale 2, like the interface icons; the icon store halves them at 96 DPI.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

#include <functional>
#include <map>

namespace {

using Draw = std::function<void(QPainter &)>;

// A round badge of the category colour with a white symbol on it; 48 x 48.
void badge(QPainter &p, const QColor &colour)
{
    // Leaves the painter with a white pen and no brush, so a symbol drawn next is an outline.
    // Symbols that need a filling set their brush after this call.
    p.setPen(QPen(QColor(60, 60, 60), 2));
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 3, 42, 42));
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
}

// The key is both the command line argument and the name of the written file, so renaming one
// changes the output of the build.
std::map<QString, Draw> icons()
{
    std::map<QString, Draw> m;
    m["neutral"] = [](QPainter &p) {
        badge(p, QColor(140, 140, 140));
        // A point drawn with the round pen of width 3 becomes a small dot in the centre.
        p.drawPoint(QPointF(24, 24));
    };
    m["landschaft"] = [](QPainter &p) {
        badge(p, QColor(110, 160, 70));
        p.drawPolyline(QPolygonF({{12, 30}, {20, 22}, {26, 28}, {32, 20}, {38, 30}}));
    };
    m["gebirge"] = [](QPainter &p) {
        badge(p, QColor(150, 110, 70));
        p.drawPolyline(QPolygonF({{11, 34}, {21, 16}, {27, 26}, {31, 20}, {37, 34}}));
    };
    m["ort"] = [](QPainter &p) {
        badge(p, QColor(200, 60, 50));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(18, 18, 12, 12));
    };
    m["fluesse"] = [](QPainter &p) {
        badge(p, QColor(50, 110, 200));
        QPainterPath path(QPointF(12, 30));
        path.cubicTo(QPointF(20, 14), QPointF(28, 36), QPointF(36, 18));
        p.drawPath(path);
    };
    m["see"] = [](QPainter &p) {
        badge(p, QColor(60, 150, 210));
        p.drawEllipse(QRectF(14, 18, 20, 12));
    };
    m["meer"] = [](QPainter &p) {
        badge(p, QColor(20, 70, 150));
        // The same wave twice, 8 pixels apart; the control points lie above and below y and so
        // bend it up and down.
        for (double y : {19.0, 27.0}) {
            QPainterPath wave(QPointF(12, y));
            wave.cubicTo(QPointF(18, y - 5), QPointF(22, y + 5), QPointF(28, y));
            wave.cubicTo(QPointF(32, y - 5), QPointF(34, y + 3), QPointF(36, y));
            p.drawPath(wave);
        }
    };
    m["insel"] = [](QPainter &p) {
        badge(p, QColor(40, 160, 160));
        p.setBrush(QColor(240, 220, 150));
        p.drawEllipse(QRectF(14, 20, 20, 10));
    };
    m["bilder"] = [](QPainter &p) {
        badge(p, QColor(150, 80, 160));
        p.drawRect(QRectF(14, 16, 20, 16));
        p.drawPolyline(QPolygonF({{16, 30}, {22, 23}, {26, 27}, {32, 21}}));
    };
    m["staaten"] = [](QPainter &p) {
        badge(p, QColor(220, 150, 40));
        p.drawPolygon(QPolygonF({{14, 16}, {30, 13}, {35, 24}, {28, 35}, {15, 31}}));
    };
    m["hauptstadt"] = [](QPainter &p) {
        badge(p, QColor(180, 30, 40));
        p.setBrush(Qt::white);
        QPolygonF star;
        // Ten corners, 36 degrees apart, alternate between radius 12 and 5. Corner 0 points
        // straight up at (24,12), corner 1 lies at about (26.9,20), and so five tips arise.
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 5 : 12;
            const double a = -M_PI / 2 + i * M_PI / 5;
            star << QPointF(24 + r * std::cos(a), 24 + r * std::sin(a));
        }
        p.drawPolygon(star);
    };
    // The correction arrow beside a wrongly answered box.
    m["layer_pfeil"] = [](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(254, 0, 0));
        // No badge here: the arrow stands alone on the transparent ground, with a shaft from y 18
        // to 30 and its tip at (44,24).
        p.drawPolygon(
            QPolygonF({{6, 18}, {28, 18}, {28, 8}, {44, 24}, {28, 40}, {28, 30}, {6, 30}}));
    };
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return 1;
    const QDir out(args.at(1));
    // QImage::save does not create folders. If this fails, the first save fails too and ends the
    // run with 1.
    out.mkpath(QStringLiteral("icons"));
    const std::map<QString, Draw> table = icons();
    // Stops at the first unknown key with 2 or at a failed save with 1; icons written before that
    // stay on disk.
    for (int i = 2; i < args.size(); ++i) {
        const auto it = table.find(args.at(i));
        if (it == table.end())
            return 2;
        QImage img(48, 48, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so the ground outside the symbol must be set.
        img.fill(Qt::transparent);
        {
            // The painter has to end before the image is saved, hence the inner block.
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing);
            it->second(p);
        }
        if (!img.save(out.filePath(QStringLiteral("icons/%1.png").arg(args.at(i)))))
            return 1;
    }
    return 0;
}
