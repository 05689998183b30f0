// fontatlas <font.ttf> <pixel size> <out.png> <out rect file> [--float] [--italic]
//           [--size WxH] [--pad N] [--reserve x0,y0,x1,y1]... [--no-map-symbols]
//
// Renders the characters 32..255 of Latin-1 (the degree sign included) white on transparent
// into a tableau (512 x 512 unless --size says otherwise), left to right in rows from the top,
// and writes per character code its pixel rectangle x0, y0, x1, y1 (little-endian int32,
// y down), or with --float the texture rectangle x0/W, y1/H, x1/W, y0/H as float32. The blank
// (32) is as tall as a line. --pad sets the free pixels between glyphs (2), which fonts whose
// rectangles the program widens later need larger. --reserve keeps letters out of an area
// (by the padding) where the caller draws glyphs of its own, such as the town class symbols.
// Codes 158 and 159 are the map symbols the label fonts place by hand at fixed spots
// (390..430 x 460..500 and 417..457 x 450..500): a dot and a wave are drawn there and
// the rows of letters stay above them; --no-map-symbols leaves them out.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QtEndian>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

bool parseRect(const QString &text, QRect *rect)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    if (v[2] <= v[0] || v[3] <= v[1])
        return false;
    *rect = QRect(QPoint(v[0], v[1]), QPoint(v[2] - 1, v[3] - 1));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr,
            "usage: fontatlas font.ttf size out.png out.bin [--float] [--italic] [--size WxH]"
            " [--pad N] [--reserve x0,y0,x1,y1]... [--no-map-symbols]\n");
        return 2;
    }
    int W = 512, H = 512, pad = 2;
    bool asFloat = false, italic = false, mapSymbols = true;
    std::vector<QRect> reserved;
    for (int i = 5; i < args.size(); ++i) {
        const QString &a = args[i];
        const QString value = i + 1 < args.size() ? args[i + 1] : QString();
        bool ok = true;
        if (a == QLatin1String("--float")) {
            asFloat = true;
        } else if (a == QLatin1String("--italic")) {
            italic = true;
        } else if (a == QLatin1String("--no-map-symbols")) {
            mapSymbols = false;
        } else if (a == QLatin1String("--size")) {
            const QStringList wh = value.split(QLatin1Char('x'));
            bool okW = false, okH = false;
            if (wh.size() == 2) {
                W = wh[0].toInt(&okW);
                H = wh[1].toInt(&okH);
            }
            ok = okW && okH && W >= 64 && H >= 64 && W <= 8192 && H <= 8192;
            ++i;
        } else if (a == QLatin1String("--pad")) {
            pad = value.toInt(&ok);
            ok = ok && pad >= 0 && pad <= 64;
            ++i;
        } else if (a == QLatin1String("--reserve")) {
            QRect r;
            ok = parseRect(value, &r);
            reserved.push_back(r);
            ++i;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "bad option %s %s\n", qPrintable(a), qPrintable(value));
            return 2;
        }
    }
    if (mapSymbols && (W < 512 || H < 512)) {
        std::fprintf(stderr, "the map symbols need a tableau of at least 512 x 512\n");
        return 2;
    }

    const int id = QFontDatabase::addApplicationFont(args[1]);
    if (id < 0) {
        std::fprintf(stderr, "cannot load font %s\n", qPrintable(args[1]));
        return 1;
    }
    QFont font(QFontDatabase::applicationFontFamilies(id).value(0));
    font.setPixelSize(args[2].toInt());
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    const QFontMetrics fm(font);
    const int lineHeight = fm.height();
    // Rows of letters end above the map symbols, or at the bottom of the tableau.
    const int bottom = mapSymbols ? 440 : H;

    QImage image(W, H, QImage::Format_RGBA8888);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::white);
    p.setRenderHint(QPainter::Antialiasing);

    // The first reserved area a glyph box (with its padding) would touch, or null.
    auto blocking = [&](const QRect &box) -> const QRect * {
        const QRect grown = box.adjusted(-pad, -pad, pad, pad);
        for (const QRect &r : reserved)
            if (grown.intersects(r))
                return &r;
        return nullptr;
    };

    int rects[256][4] = {};
    int x = 0, y = 0;
    for (int code = 32; code < 256; ++code) {
        if (code == 127 || (code >= 128 && code < 160))
            continue;
        const QChar ch = QChar::fromLatin1(char(code));
        const int advance = std::max(1, fm.horizontalAdvance(ch));
        for (;;) {
            if (x + advance + pad > W) {
                x = 0;
                y += lineHeight + pad;
            }
            if (y + lineHeight > bottom) {
                std::fprintf(stderr, "font too large for the tableau\n");
                return 1;
            }
            const QRect *r = blocking(QRect(x, y, advance, lineHeight));
            if (!r)
                break;
            x = r->right() + 1 + pad;
        }
        p.drawText(x, y + fm.ascent(), QString(ch));
        rects[code][0] = x;
        rects[code][1] = y;
        rects[code][2] = x + advance;
        rects[code][3] = y + lineHeight;
        x += advance + pad;
    }
    if (mapSymbols) {
        // The two map symbols at their fixed places.
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(398, 468, 24, 24));
        rects[158][0] = 390, rects[158][1] = 460, rects[158][2] = 430, rects[158][3] = 500;
        p.setPen(QPen(Qt::white, 3));
        p.drawArc(QRect(420, 462, 16, 24), 0, 180 * 16);
        p.drawArc(QRect(436, 462, 16, 24), 180 * 16, 180 * 16);
        rects[159][0] = 417, rects[159][1] = 450, rects[159][2] = 457, rects[159][3] = 500;
    }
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
