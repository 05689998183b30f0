// fontatlas <font.ttf> <pixel size> <out.png> <out rect file> [--float] [--italic]
//           [--size WxH] [--pad N] [--reserve x0,y0,x1,y1]... [--no-map-symbols]
//           [--colour R,G,B] [--halo R,G,B,A,RADIUS[,OFFSET]] [--symbol x0,y0,x1,y1,SHAPE]...
//
// Renders the characters 32..255 of Latin-1 (the degree sign included) white on transparent
// into a tableau (512 x 512 unless --size says otherwise), left to right in rows from the top,
// and writes per character code its pixel rectangle x0, y0, x1, y1 (little-endian int32,
// y down), or with --float the newer layout: x0/W, y0/H, x1/W, y1/H as float32, from which
// the reader's pixel rectangles (W x t0, H x t1, W x t2, H x t3) come out upright. The blank
// (32) is as tall as a line. --pad sets the free pixels between glyphs (2), which fonts whose
// rectangles the program widens later need larger. --reserve keeps letters out of an area
// (by the padding) where the caller draws glyphs of its own, such as the town class symbols.
// Codes 158 and 159 are the map symbols the label fonts place by hand at fixed spots
// (390..430 x 460..500 and 417..457 x 450..500): a dot and a wave are drawn there and
// the rows of letters stay above them; --no-map-symbols leaves them out.
// --colour colours the glyphs (white by default); --halo lays a halo of that colour and
// opacity under them, the glyph shapes widened by RADIUS pixels and softened, moved by OFFSET
// pixels right and down for a shadow. --symbol reserves an area and draws a map symbol in it:
// SHAPE is square, square-dot, disc, ring or ring-dot, optionally ":SHARE" of the area.
// All picture arithmetic is integer, so the same arguments give the same bytes.
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QtEndian>

#include <algorithm>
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

bool parseInts(const QString &text, int count, int *out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = parts[i].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

struct SHalo
{
    int rgb[3] = {0, 0, 0};
    int alpha = 0; // 0 = no halo
    int radius = 1;
    int offset = 0;
};

struct SSymbol
{
    QRect rect;
    QString shape;
    double share = 1.0;
};

// Glyph coverage (alpha of the white glyphs) -> coloured glyphs over their halo.
QImage colourise(const QImage &glyphs, const int rgb[3], const SHalo &halo)
{
    const int W = glyphs.width(), H = glyphs.height();
    std::vector<int> a(size_t(W) * H), h(size_t(W) * H, 0);
    for (int y = 0; y < H; ++y) {
        const uchar *row = glyphs.constScanLine(y);
        for (int x = 0; x < W; ++x)
            a[size_t(y) * W + x] = row[4 * x + 3];
    }
    if (halo.alpha > 0) {
        // Widen by a disc of the radius, soften with a 3 x 3 binomial kernel, then move.
        const int r = halo.radius;
        std::vector<int> wide(size_t(W) * H, 0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int m = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        const int X = x + dx, Y = y + dy;
                        if (dx * dx + dy * dy <= r * r + r && X >= 0 && Y >= 0 && X < W && Y < H)
                            m = std::max(m, a[size_t(Y) * W + X]);
                    }
                wide[size_t(y) * W + x] = m;
            }
        static const int k[3] = {1, 2, 1};
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int X = std::clamp(x + dx - halo.offset, 0, W - 1);
                        const int Y = std::clamp(y + dy - halo.offset, 0, H - 1);
                        const bool inside = x - halo.offset >= 0 && y - halo.offset >= 0;
                        sum += inside ? k[dx + 1] * k[dy + 1] * wide[size_t(Y) * W + X] : 0;
                    }
                h[size_t(y) * W + x] = (sum / 16 * halo.alpha + 127) / 255;
            }
    }
    QImage out(W, H, QImage::Format_RGBA8888);
    for (int y = 0; y < H; ++y) {
        uchar *row = out.scanLine(y);
        for (int x = 0; x < W; ++x) {
            const int at = a[size_t(y) * W + x], ah = h[size_t(y) * W + x];
            const int under = ah * (255 - at); // halo share, scaled by 255
            const int total = at * 255 + under; // output alpha, scaled by 255
            for (int c = 0; c < 3; ++c)
                row[4 * x + c] = uchar(
                    total ? (rgb[c] * at * 255 + halo.rgb[c] * under + total / 2) / total : 0);
            row[4 * x + 3] = uchar((total + 127) / 255);
        }
    }
    return out;
}

void drawSymbol(QPainter &p, const SSymbol &s)
{
    const QRectF r(s.rect.x(), s.rect.y(), s.rect.width(), s.rect.height());
    const double d = std::min(r.width(), r.height()) * s.share - 2;
    const QRectF box(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
    const double edge = std::max(1.0, d / 8);
    p.setRenderHint(QPainter::Antialiasing);
    if (s.shape.startsWith(QLatin1String("ring"))) {
        p.setPen(QPen(Qt::black, edge * 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(box.adjusted(edge, edge, -edge, -edge));
    } else {
        p.setPen(QPen(Qt::white, edge));
        p.setBrush(Qt::black);
        if (s.shape.startsWith(QLatin1String("square")))
            p.drawRect(box.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
        else
            p.drawEllipse(box.adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2));
    }
    if (s.shape.endsWith(QLatin1String("-dot"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.shape.startsWith(QLatin1String("square")) ? Qt::white : Qt::black);
        const double dot = d / 2.5;
        p.drawEllipse(QRectF(r.center().x() - dot / 2, r.center().y() - dot / 2, dot, dot));
    }
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The pictures are data: a font DPI or scale factor of the caller's desktop would change
    // the glyphs' hinting and so the bytes. Rendered as with none of them set.
    for (const char *name : {"QT_FONT_DPI", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
             "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
             "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_USE_PHYSICAL_DPI", "QT_DEVICE_PIXEL_RATIO"})
        qunsetenv(name);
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
    std::vector<SSymbol> symbols;
    int colour[3] = {255, 255, 255};
    SHalo halo;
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
        } else if (a == QLatin1String("--colour")) {
            ok = parseInts(value, 3, colour);
            ++i;
        } else if (a == QLatin1String("--halo")) {
            int v[6] = {0, 0, 0, 0, 1, 0};
            ok = parseInts(value, 6, v) || parseInts(value, 5, v);
            for (int c = 0; c < 3; ++c)
                halo.rgb[c] = v[c];
            halo.alpha = v[3];
            halo.radius = v[4];
            halo.offset = v[5];
            ok = ok && halo.alpha >= 0 && halo.alpha <= 255 && halo.radius >= 0 && halo.radius <= 8
                && halo.offset >= 0 && halo.offset <= 8;
            ++i;
        } else if (a == QLatin1String("--symbol")) {
            const int comma = value.lastIndexOf(QLatin1Char(','));
            SSymbol sym;
            ok = comma > 0 && parseRect(value.left(comma), &sym.rect);
            const QStringList shape = value.mid(comma + 1).split(QLatin1Char(':'));
            sym.shape = shape[0];
            if (shape.size() > 1)
                sym.share = shape[1].toDouble(&ok);
            ok = ok && sym.share > 0 && sym.share <= 1
                && QStringList({"square", "square-dot", "disc", "ring", "ring-dot"})
                       .contains(sym.shape);
            symbols.push_back(sym);
            reserved.push_back(sym.rect);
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
    // The face of the file itself: without its style a family shared with the system fonts
    // (DejaVu Sans Oblique, Bold) would match the upright regular face.
    const QRawFont face(args[1], args[2].toInt());
    if (face.isValid()) {
        font.setStyleName(face.styleName());
        font.setWeight(face.weight());
        italic = italic || face.style() != QFont::StyleNormal;
    }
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
    for (int c = 0; c < 3; ++c)
        colour[c] = std::clamp(colour[c], 0, 255), halo.rgb[c] = std::clamp(halo.rgb[c], 0, 255);
    if (colour[0] != 255 || colour[1] != 255 || colour[2] != 255 || halo.alpha > 0)
        image = colourise(image, colour, halo);
    if (!symbols.empty()) {
        QPainter sp(&image);
        for (const SSymbol &sym : symbols)
            drawSymbol(sp, sym);
    }
    if (!image.save(args[3], "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    QByteArray bytes;
    for (auto &r : rects) {
        if (asFloat) {
            const float t[4] = {float(r[0]) / W, float(r[1]) / H, float(r[2]) / W, float(r[3]) / H};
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
