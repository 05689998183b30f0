// skinfile: writes a layered skin file.
//
//   skinfile [--rle|--zip] [--size WxH] OUTPUT LAYER...
//   skinfile [--rle] --sample OUTPUT
//
// LAYER is NAME=IMAGE[@X,Y][#ID]: a picture file placed at X,Y with the layer id ID.
// --sample writes the sample theme: the four frame corners and a few interface pieces.
#include "PsdWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <cstdio>

namespace {
// Bit 0 of quadrant selects the right side, bit 1 the bottom. Quadrant 3 puts the angle at (18,
// 18) with both arms running back to 2. The pen is 4 wide and centred 2 from the edge, so the
// stroke just reaches the border.
QImage corner(int quadrant)
{
    QImage img(20, 20, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 90, 160), 4));
    const int x = (quadrant & 1) ? 18 : 2;
    const int y = (quadrant & 2) ? 18 : 2;
    p.drawLine(x, y, (quadrant & 1) ? 2 : 18, y);
    p.drawLine(x, y, x, (quadrant & 2) ? 2 : 18);
    return img;
}

QList<WriterLayer> sampleLayers()
{
    QList<WriterLayer> layers;
    const char *names[]
        = {"CornerTopLeft", "CornerTopRight", "CornerBottomLeft", "CornerBottomRight"};
    // The order of names follows the bits corner() tests. Offset 80 plus the 20 pixel image makes
    // a 100x100 document, with ids 2 to 5.
    for (int q = 0; q < 4; ++q) {
        WriterLayer l;
        l.name = names[q];
        l.image = corner(q);
        l.left = (q & 1) ? 80 : 0;
        l.top = (q & 2) ? 80 : 0;
        l.id = q + 2;
        layers << l;
    }
    WriterLayer bar;
    bar.name = "Leiste";
    bar.image = QImage(60, 8, QImage::Format_ARGB32);
    bar.image.fill(QColor(40, 90, 160, 200));
    // Fills the gap between the left and right corners, 20 to 80, and sits at mid height, 46 to 54
    // of 100.
    bar.left = 20;
    bar.top = 46;
    bar.id = 6;
    layers << bar;
    return layers;
}

int fail(const char *message)
{
    std::fprintf(stderr, "skinfile: %s\n", message);
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    PsdWriter::Compression compression = PsdWriter::Raw;
    int width = 0, height = 0;
    bool sample = false;
    // Parsing stops at the first argument without "--", so options must precede OUTPUT. Of several
    // compression options the last one wins.
    while (!args.isEmpty() && args.first().startsWith(QLatin1String("--"))) {
        const QString opt = args.takeFirst();
        if (opt == QLatin1String("--rle")) {
            compression = PsdWriter::PackBits;
        } else if (opt == QLatin1String("--zip")) {
            compression = PsdWriter::Zip;
        } else if (opt == QLatin1String("--sample")) {
            // "--size" as the last argument has no value to take and ends in the unknown option
            // branch.
            sample = true;
        } else if (opt == QLatin1String("--size") && !args.isEmpty()) {
            const QStringList wh = args.takeFirst().split(QLatin1Char('x'));
            if (wh.size() != 2)
                return fail("--size wants WxH");
            width = wh[0].toInt();
            height = wh[1].toInt();
        } else {
            return fail("unknown option");
        }
    }
    if (args.isEmpty())
        return fail("usage: skinfile [--rle] [--size WxH] OUTPUT NAME=IMAGE[@X,Y][#ID]...");
    const QString output = args.takeFirst();

    QList<WriterLayer> layers;
    if (sample) {
        layers = sampleLayers();
    } else {
        // The name ends at the first "=". The path matches as little as possible, so trailing
        // position and id parts are split off: "Bar=a.png@10,-4#7" gives a.png, 10, -4 and 7. A
        // suffix that does not fit, such as "@10" alone, stays part of the path.
        static const QRegularExpression spec(
            QStringLiteral("^([^=]*)=(.+?)(?:@(-?\\d+),(-?\\d+))?(?:#(-?\\d+))?$"));
        int nextId = 1;
        for (const QString &arg : args) {
            const QRegularExpressionMatch m = spec.match(arg);
            if (!m.hasMatch())
                return fail("layer argument must be NAME=IMAGE[@X,Y][#ID]");
            WriterLayer l;
            l.name = m.captured(1).toLatin1();
            if (!l.image.load(m.captured(2)))
                return fail("cannot read a layer image");
            // Without a position the captures are empty and toInt yields 0, which places the layer
            // at the origin.
            l.left = m.captured(3).toInt();
            l.top = m.captured(4).toInt();
            l.id = m.captured(5).isEmpty() ? nextId : m.captured(5).toInt();
            // Numbering continues from an explicit id: after "#7" the next layer without one gets
            // 8.
            nextId = l.id + 1;
            layers << l;
        }
    }
    // --size is only a lower bound, since layers reaching past it enlarge the document: the sample
    // with 50x50 still comes out 100x100. A layer at a negative offset counts only with the part
    // right of or below the origin.
    for (const WriterLayer &l : layers) {
        width = qMax(width, l.left + l.image.width());
        height = qMax(height, l.top + l.image.height());
    }
    // Reached with no layers and no --size, for instance; a size alone is enough for a blank
    // document.
    if (width <= 0 || height <= 0)
        return fail("document would be empty");

    const QByteArray bytes = PsdWriter().write(width, height, layers, compression);
    QSaveFile file(output);
    // The checks run in this order, so commit puts the file in place only after every byte was
    // accepted.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail("cannot write the output file");
    return 0;
}
