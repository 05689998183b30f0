// fontatlas <font.ttf> <pixel size> <out.png> <out rect file> [--float] [--italic]
//
// Renders the characters 32..255 of Latin-1 (the degree sign included) white on transparent
// into a 512 x 512 tableau, left to right in rows from the top, and writes per character code
// its pixel rectangle x0, y0, x1, y1 (little-endian int32, y down), or with --float the
// texture rectangle x0/W, y1/H, x1/W, y0/H as float32. The blank (32) is as tall as a line.
// Codes 158 and 159 are the map symbols the label fonts place by hand at fixed spots
// (390..430 x 460..500 and 417..457 x 450..500): a dot and a wave are drawn there and
// the rows of letters stay above them.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(
            stderr, "usage: fontatlas font.ttf size out.png out.bin [--float] [--italic]\n");
        return 2;
    }
    const int id = QFontDatabase::addApplicationFont(args[1]);
    if (id < 0) {
        std::fprintf(stderr, "cannot load font %s\n", qPrintable(args[1]));
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(args[2].toInt());
    font.setItalic(args.contains(QStringLiteral("--italic")));
    font.setStyleStrategy(QFont::PreferAntialias);
    const bool asFloat = args.contains(QStringLiteral("--float"));
    const QFontMetrics fm(font);
    const int W = 512, H = 512, lineHeight = fm.height();

    QImage image(W, H, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.setRenderHint(QPainter::Antialiasing);

    int rects[256][4] = {};
    int x = 0, y = 0;
    const int pad = 2;
    for (int code = 32; code < 256; ++code) {
        if (code == 127 || (code >= 128 && code < 160 && code != 158 && code != 159))
            continue;
        if (code == 158 || code == 159)
            continue;
        const QChar ch = QChar::fromLatin1(char(code));
        const int advance = std::max(1, fm.horizontalAdvance(ch));
        if (x + advance + pad > W) {
            x = 0;
            y += lineHeight + pad;
        }
        if (y + lineHeight > 440) {
            std::fprintf(stderr, "font too large for the tableau\n");
            return 1;
        }
        p.drawText(x, y + fm.ascent(), QString(ch));
        rects[code][0] = x;
        rects[code][1] = y;
        rects[code][2] = x + advance;
        rects[code][3] = y + lineHeight;
        x += advance + pad;
    }
    // The two map symbols at their fixed places.
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(398, 468, 24, 24));
    rects[158][0] = 390, rects[158][1] = 460, rects[158][2] = 430, rects[158][3] = 500;
    p.setPen(QPen(Qt::white, 3));
    p.drawArc(QRect(420, 462, 16, 24), 0, 180 * 16);
    p.drawArc(QRect(436, 462, 16, 24), 180 * 16, 180 * 16);
    rects[159][0] = 417, rects[159][1] = 450, rects[159][2] = 457, rects[159][3] = 500;
    p.end();
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    QByteArray bytes;
    for (auto &r : rects) {
        if (asFloat) {
            const float t[4] = {float(r[0]) / W, float(r[3]) / H, float(r[2]) / W, float(r[1]) / H};
            for (float v : t) {
                quint32 bits;
                std::memcpy(&bits, &v, 4);
                const quint32 le = qToLittleEndian(bits);
                bytes.append(reinterpret_cast<const char *>(&le), 4);
            }
        } else {
            for (int v : r) {
                const qint32 le = qToLittleEndian(qint32(v));
                bytes.append(reinterpret_cast<const char *>(&le), 4);
            }
        }
    }
    QFile out(args[4]);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != 4096) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[4]));
        return 1;
    }
    return 0;
}
