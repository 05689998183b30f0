/*
 * Assembles a layered PSD in memory as one big-endian byte string. Each layer image is converted
 * to ARGB32, split into four byte planes and compressed plane by plane. Layer records and pixel
 * data grow in separate buffers, because the format puts the records of all layers before the
 * first pixels. Blocks with a length prefix are finished first and then appended behind their
 * size. A flattened picture of the layers over white closes the file, uncompressed whatever
 * compression the layers use.
 */
#include "PsdWriter.h"

#include <QPainter>

namespace {
void u8(QByteArray &b, int v)
{
    b.append(char(v & 0xff));
}
void u16(QByteArray &b, int v)
{
    u8(b, v >> 8);
    u8(b, v);
}
// Takes an unsigned value so that the shift brings in zeros. Negative coordinates arrive as two's
// complement: -5 is written as FF FF FF FB.
void u32(QByteArray &b, quint32 v)
{
    u16(b, int(v >> 16));
    u16(b, int(v & 0xffff));
}

// PackBits for one row: runs of 2 to 128 equal bytes become a count and a value, other stretches a
// count and the bytes themselves. The bytes A B B give 0 A 255 B.
QByteArray packRow(const uchar *row, int n)
{
    QByteArray out;
    int i = 0;
    while (i < n) {
        int run = 1;
        while (i + run < n && run < 128 && row[i + run] == row[i])
            ++run;
        if (run >= 2) {
            u8(out, 257 - run); // -(run-1) as a signed byte
            u8(out, row[i]);
            i += run;
            continue;
        }
        int lit = 1;
        // A literal stretch ends just before a pair of equal bytes, leaving the pair to the run
        // branch in the next round.
        while (i + lit < n && lit < 128 && !(i + lit + 1 < n && row[i + lit] == row[i + lit + 1]))
            ++lit;
        u8(out, lit - 1);
        out.append(reinterpret_cast<const char *>(row + i), lit);
        i += lit;
    }
    return out;
}

QByteArray channelData(const QByteArray &plane, int w, int h, PsdWriter::Compression c)
{
    QByteArray out;
    u16(out, c);
    if (c == PsdWriter::Raw) {
        out.append(plane);
        return out;
    }
    if (c == PsdWriter::Zip) {
        // qCompress puts a 4-byte length before the zlib stream; the file wants the stream.
        out.append(qCompress(plane).mid(4));
        return out;
    }
    QList<QByteArray> rows;
    for (int y = 0; y < h; ++y)
        rows << packRow(reinterpret_cast<const uchar *>(plane.constData()) + qint64(y) * w, w);
    // The byte counts of all rows come before the row data. A fully transparent 20x20 plane takes
    // 2 + 40 + 40 bytes: compression word, counts, and two bytes per row.
    for (const QByteArray &r : rows)
        u16(out, r.size());
    for (const QByteArray &r : rows)
        out.append(r);
    return out;
}

QByteArray plane(const QImage &img, int shift)
{
    QByteArray p;
    p.reserve(img.width() * img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const quint32 *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            p.append(char((line[x] >> shift) & 0xff));
    }
    return p;
}
} // namespace

QByteArray PsdWriter::write(
    int width, int height, const QList<WriterLayer> &layers, Compression compression) const
{
    QByteArray out;
    out.append("8BPS");
    u16(out, 1);
    out.append(6, '\0');
    u16(out, 3);
    u32(out, quint32(height));
    u32(out, quint32(width));
    u16(out, 8);
    u16(out, 3);
    u32(out, 0); // colour mode data
    u32(out, 0); // image resources

    QByteArray records;
    QByteArray pixels;
    for (const WriterLayer &layer : layers) {
        const QImage img = layer.image.convertToFormat(QImage::Format_ARGB32);
        const int w = img.width(), h = img.height();
        u32(records, quint32(layer.top));
        u32(records, quint32(layer.left));
        u32(records, quint32(layer.top + h));
        u32(records, quint32(layer.left + w));
        u16(records, 4);
        // Channel ids and bit shifts pair up by index: -1 is alpha in the top byte, then red,
        // green and blue.
        const int ids[] = {-1, 0, 1, 2};
        const int shifts[] = {24, 16, 8, 0};
        QList<QByteArray> channels;
        for (int k = 0; k < 4; ++k)
            channels << channelData(plane(img, shifts[k]), w, h, compression);
        for (int k = 0; k < 4; ++k) {
            u16(records, ids[k] & 0xffff);
            // The length includes the two-byte compression word that channelData puts in front.
            u32(records, quint32(channels[k].size()));
            pixels.append(channels[k]);
        }
        records.append("8BIMnorm");
        u8(records, 255); // opacity
        u8(records, 0); // clipping
        u8(records, 0); // flags
        u8(records, 0); // filler
        QByteArray extra;
        u32(extra, 0); // layer mask
        u32(extra, 0); // blending ranges
        const QByteArray name = layer.name.left(255);
        // The eight bytes already in extra keep the alignment, so padding extra to a multiple of
        // four also pads the name: "Leiste" takes 1 + 6 bytes and one zero.
        u8(extra, name.size());
        extra.append(name);
        while ((name.size() + 1) % 4 != 0 && extra.size() % 4 != 0)
            u8(extra, 0);
        while (extra.size() % 4 != 0)
            u8(extra, 0);
        extra.append("8BIMlyid");
        u32(extra, 4);
        u32(extra, quint32(layer.id));
        u32(records, quint32(extra.size()));
        records.append(extra);
    }
    QByteArray layerInfo;
    u16(layerInfo, layers.size());
    layerInfo.append(records);
    layerInfo.append(pixels);
    // Padded before the size is taken, so the stored length covers the padding.
    while (layerInfo.size() % 4 != 0)
        u8(layerInfo, 0);

    QByteArray section;
    u32(section, quint32(layerInfo.size()));
    section.append(layerInfo);
    u32(section, 0); // global layer mask
    u32(out, quint32(section.size()));
    out.append(section);

    // Merged image: the layers over white, raw.
    QImage merged(width, height, QImage::Format_ARGB32);
    merged.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels of merged are read.
        QPainter p(&merged);
        for (const WriterLayer &layer : layers)
            p.drawImage(layer.left, layer.top, layer.image);
    }
    u16(out, 0);
    for (int shift : {16, 8, 0})
        out.append(plane(merged, shift));
    return out;
}
