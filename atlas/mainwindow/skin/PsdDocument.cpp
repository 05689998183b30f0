/*
 * Parses a layered picture file held in memory into a list of layers with 32-bit ARGB pixels.
 * loadFromData() walks the sections in file order: header, two skipped blocks, layer records,
 * channel data, merged image. Reads go through Cursor, which checks bounds, and each nested
 * section gets a cursor that ends where the section ends. Channel data lie after all records, so
 * the channel lengths are collected first and decoded in a second loop by decodeChannel(). The
 * members are cleared at the start and filled at the very end, so a failed parse leaves an empty
 * document.
 */
#include "mainwindow/skin/PsdDocument.h"

#include <QFile>
#include <zlib.h>

namespace {

// Most pixels we decode from one file, all layers together; keeps a forged header from
// asking for gigabytes.
constexpr qint64 maxLayerPixels = qint64(1) << 26;

// Reads big-endian values from memory it does not own. A failed read returns false and leaves the
// position where it was. size is the end offset counted from data, not the bytes remaining, so
// cursors on the same data with different ends can exchange positions.
class Cursor
{
public:
    Cursor(const uchar *data, qint64 size)
        : data(data)
        , size(size)
    {
    }

    // Compares with the space left instead of adding to pos, so a huge length cannot overflow the
    // sum.
    bool has(qint64 n) const { return n >= 0 && pos <= size && n <= size - pos; }
    bool skip(qint64 n)
    {
        if (!has(n))
            return false;
        pos += n;
        return true;
    }
    bool u8(quint8 &v)
    {
        if (!has(1))
            return false;
        v = data[pos++];
        return true;
    }
    bool u16(quint16 &v)
    {
        if (!has(2))
            return false;
        v = quint16(data[pos] << 8 | data[pos + 1]);
        pos += 2;
        return true;
    }
    bool u32(quint32 &v)
    {
        if (!has(4))
            return false;
        // The bytes are widened to unsigned before the shift; as int, a top byte of 128 or more
        // would be shifted into the sign bit.
        v = quint32(data[pos]) << 24 | quint32(data[pos + 1]) << 16 | quint32(data[pos + 2]) << 8
            | quint32(data[pos + 3]);
        pos += 4;
        return true;
    }
    bool i32(qint32 &v)
    {
        quint32 u;
        if (!u32(u))
            return false;
        v = qint32(u);
        return true;
    }
    bool bytes(QByteArray &out, qint64 n)
    {
        if (!has(n))
            return false;
        out = QByteArray(reinterpret_cast<const char *>(data + pos), int(n));
        pos += n;
        return true;
    }
    // Unchecked: call has() for the wanted length before reading from this pointer.
    const uchar *here() const { return data + pos; }

    const uchar *data;
    qint64 size;
    qint64 pos = 0;
};

// One entry of a layer record's channel list. The id is signed, as alpha is -1 and masks lie
// below; the length includes the two-byte compression word in front of the data.
struct ChannelInfo
{
    qint16 id = 0;
    quint32 length = 0;
};

// Expands run-length data until exactly dstLen bytes are written. A control byte of 0 or more
// copies the next n + 1 bytes, -1 to -127 repeats the next byte 1 - n times, and -128 does
// nothing. So 02 41 42 43 FE 00 gives 41 42 43 00 00 00. A run past either end fails; source bytes
// left over once the row is full are ignored. Each pass consumes input, so the loop ends.
bool unpackBits(const uchar *src, qint64 srcLen, uchar *dst, qint64 dstLen)
{
    qint64 in = 0;
    qint64 out = 0;
    while (out < dstLen) {
        if (in >= srcLen)
            return false;
        const auto n = qint8(src[in++]);
        if (n >= 0) {
            const qint64 count = n + 1;
            if (count > srcLen - in || count > dstLen - out)
                return false;
            memcpy(dst + out, src + in, size_t(count));
            in += count;
            out += count;
        } else if (n != -128) {
            const qint64 count = 1 - n;
            if (in >= srcLen || count > dstLen - out)
                return false;
            memset(dst + out, src[in++], size_t(count));
            out += count;
        }
    }
    return true;
}

// Fewest bytes that can hold w*h pixels in the compression: packed rows need their length word
// and two bytes per 128 pixels, deflate gives at most about 1032 bytes per byte.
qint64 leastChannelBytes(int compression, qint64 w, qint64 h)
{
    switch (compression) {
    case 0: return w * h;
    // For 200x10 pixels: 20 bytes of row lengths plus 10 rows of 2 runs at 2 bytes, 60 in all.
    case 1: return 2 * h + h * 2 * ((w + 127) / 128);
    case 2:
    case 3: return w * h / 1032;
    // An unknown compression passes the size test with 0 and is refused by the switch in
    // decodeChannel().
    default: return 0;
    }
}

// Decodes one channel (compression word included) into w*h bytes. Data too short for the
// layer is refused before the plane is allocated.
bool decodeChannel(const uchar *data, qint64 length, int w, int h, QByteArray &plane)
{
    const qint64 count = qint64(w) * h;
    if (length < 2)
        return false;
    const int compression = data[0] << 8 | data[1];
    if (length - 2 < leastChannelBytes(compression, w, h))
        return false;
    // The int cast holds because the caller has limited all layers together to maxLayerPixels.
    plane = QByteArray(int(count), '\0');
    const uchar *src = data + 2;
    const qint64 srcLen = length - 2;
    auto *dst = reinterpret_cast<uchar *>(plane.data());
    switch (compression) {
    case 0:
        if (srcLen < count)
            return false;
        memcpy(dst, src, size_t(count));
        return true;
    case 1: {
        // Packed data begin with one two-byte length per row; the rows follow in the same order.
        // offset never passes srcLen, as each row length is checked against the rest before it is
        // added.
        const qint64 tableLen = qint64(h) * 2;
        if (srcLen < tableLen)
            return false;
        qint64 offset = tableLen;
        for (int y = 0; y < h; ++y) {
            const qint64 rowLen = src[2 * y] << 8 | src[2 * y + 1];
            if (rowLen > srcLen - offset)
                return false;
            if (!unpackBits(src + offset, rowLen, dst + qint64(y) * w, w))
                return false;
            offset += rowLen;
        }
        return true;
    }
    case 2:
    case 3: {
        // outLen goes in as the room available and comes back as the bytes written. Both a stream
        // that is too long and one that ends early are refused.
        uLongf outLen = uLongf(count);
        if (count == 0)
            return true;
        if (uncompress(dst, &outLen, src, uLong(srcLen)) != Z_OK || qint64(outLen) != count)
            return false;
        // Here each byte is stored as the difference from its left neighbour, modulo 256, starting
        // afresh in every row. Stored 10, 5, 255 become 10, 15, 14. The sum must run left to
        // right, since it uses the neighbour already restored.
        if (compression == 3) {
            for (int y = 0; y < h; ++y) {
                uchar *row = dst + qint64(y) * w;
                for (int x = 1; x < w; ++x)
                    row[x] = uchar(row[x] + row[x - 1]);
            }
        }
        return true;
    }
    default: return false;
    }
}

} // namespace

// If the file cannot be opened, the document loaded before stays as it was; after that point
// loadFromData() discards it.
int PsdDocument::load(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return OpenFailed;
    return loadFromData(file.readAll());
}

int PsdDocument::loadFromData(const QByteArray &bytes)
{
    documentWidth = documentHeight = 0;
    layerList.clear();

    Cursor c(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    QByteArray signature;
    quint16 version, channels, depth, mode;
    quint32 height, width, length;
    if (!c.bytes(signature, 4))
        return Truncated;
    if (signature != "8BPS")
        return BadSignature;
    if (!c.u16(version) || !c.skip(6) || !c.u16(channels) || !c.u32(height) || !c.u32(width)
        || !c.u16(depth) || !c.u16(mode))
        return Truncated;
    // Just 8-bit pictures of version 1 and colour mode 3 pass. The limits on size and channels
    // also keep the products computed for the merged image far inside 64 bits.
    if (version != 1 || depth != 8 || mode != 3 || channels < 3 || channels > 56 || width == 0
        || height == 0 || width > 30000 || height > 30000)
        return Unsupported;

    // Colour mode data and image resources are not needed; only their lengths are checked.
    if (!c.u32(length) || !c.skip(length))
        return Truncated;
    if (!c.u32(length) || !c.skip(length))
        return Truncated;

    quint32 layerMaskLength;
    if (!c.u32(layerMaskLength) || !c.has(layerMaskLength))
        return Truncated;
    // Remembered so that the merged image is found at the declared end of this section, however
    // much of it the layer parsing uses.
    const qint64 layerMaskEnd = c.pos + layerMaskLength;
    QVector<PsdLayer> result;
    // A shorter section has no room for the length field: the file then has no layers, which is
    // not an error.
    if (layerMaskLength >= 4) {
        quint32 layerInfoLength;
        if (!c.u32(layerInfoLength) || qint64(layerInfoLength) > layerMaskEnd - c.pos)
            return Truncated;
        const qint64 layerInfoEnd = c.pos + layerInfoLength;
        // A cursor of its own that ends with the layer info, so a record claiming too much fails
        // as Truncated instead of running into the next section.
        Cursor info(c.data, layerInfoEnd);
        info.pos = c.pos;
        quint16 rawCount = 0;
        if (layerInfoLength > 0 && !info.u16(rawCount))
            return Truncated;
        // The sign of the count is a flag, not part of the number: a raw FFFD reads as -3 and
        // means three layers.
        const int count = qAbs(qint16(rawCount));
        QVector<QVector<ChannelInfo>> channelLists;
        qint64 totalPixels = 0;
        for (int i = 0; i < count; ++i) {
            PsdLayer layer;
            quint16 channelCount;
            if (!info.i32(layer.top) || !info.i32(layer.left) || !info.i32(layer.bottom)
                || !info.i32(layer.right) || !info.u16(channelCount))
                return Truncated;
            // Widened before subtracting, because the difference of two 32-bit coordinates may not
            // fit in 32 bits.
            const qint64 w = qint64(layer.right) - layer.left;
            const qint64 h = qint64(layer.bottom) - layer.top;
            if (w < 0 || h < 0 || w * h > maxLayerPixels || channelCount > 56)
                return BadLayerData;
            // The limit also applies to the sum, so many modest layers cannot exceed it together.
            // One layer of 8192x8192 uses it up entirely.
            totalPixels += w * h;
            if (totalPixels > maxLayerPixels)
                return BadLayerData;
            layer.width = int(w);
            layer.height = int(h);
            QVector<ChannelInfo> list;
            for (int ch = 0; ch < channelCount; ++ch) {
                ChannelInfo ci;
                quint16 id;
                if (!info.u16(id) || !info.u32(ci.length))
                    return Truncated;
                ci.id = qint16(id);
                list.append(ci);
            }
            QByteArray blendSignature;
            quint32 extraLength;
            if (!info.bytes(blendSignature, 4) || !info.skip(8) || !info.u32(extraLength))
                return Truncated;
            if (blendSignature != "8BIM")
                return BadLayerData;
            if (!info.has(extraLength))
                return Truncated;
            const qint64 extraEnd = info.pos + extraLength;
            // Bounded by the record's extra data, so wrong lengths inside cannot reach into the
            // next record.
            Cursor extra(info.data, extraEnd);
            extra.pos = info.pos;
            quint32 sectionLength;
            if (!extra.u32(sectionLength) || !extra.skip(sectionLength)) // layer mask
                return Truncated;
            if (!extra.u32(sectionLength) || !extra.skip(sectionLength)) // blending ranges
                return Truncated;
            quint8 nameLength;
            if (!extra.u8(nameLength) || !extra.bytes(layer.name, nameLength))
                return Truncated;
            // The name with its length byte is filled up to a multiple of 4: 5 letters take 6
            // bytes and 2 of padding, 3 letters take 4 and none.
            const qint64 padded = ((nameLength + 1 + 3) / 4) * 4 - (nameLength + 1);
            if (!extra.skip(padded))
                return Truncated;
            // Additional layer information; only the layer id is taken.
            while (extra.has(12)) {
                QByteArray sig, key;
                quint32 blockLength;
                // These three reads cannot fail, as the loop condition has just found the 12 bytes
                // they take; hence no check.
                extra.bytes(sig, 4);
                extra.bytes(key, 4);
                extra.u32(blockLength);
                if (sig != "8BIM" && sig != "8B64")
                    return BadLayerData;
                if (!extra.has(blockLength))
                    return Truncated;
                if (key == "lyid" && blockLength >= 4) {
                    // Reads the id through a separate cursor, so that extra stays at the start of
                    // the block and the skip below covers exactly its length.
                    Cursor idCursor(extra.data, extra.size);
                    idCursor.pos = extra.pos;
                    qint32 id;
                    idCursor.i32(id);
                    layer.layerId = id;
                }
                extra.skip(blockLength);
            }
            // Moves to the declared end even if a few bytes were left over, so the next record
            // starts at the right place.
            info.pos = extraEnd;
            result.append(layer);
            // Appended in step with result: the second loop pairs both lists by index.
            channelLists.append(list);
        }

        // Channel image data follows the records, layer after layer.
        for (int i = 0; i < count; ++i) {
            PsdLayer &layer = result[i];
            const qint64 pixelCount = qint64(layer.width) * layer.height;
            // Allocated once the first channel has shown that the data fill the layer.
            layer.pixels.clear();
            for (const ChannelInfo &ci : channelLists[i]) {
                if (!info.has(ci.length))
                    return Truncated;
                const uchar *start = info.here();
                // Moved on before the channel is examined, so channels passed over below still
                // leave the cursor at the next one.
                info.skip(ci.length);
                int shift;
                switch (ci.id) {
                case 0: shift = 16; break;
                case 1: shift = 8; break;
                case 2: shift = 0; break;
                case -1: shift = 24; break;
                default: shift = -1; break; // masks are not used
                }
                if (shift < 0 || pixelCount == 0)
                    continue;
                QByteArray plane;
                if (!decodeChannel(start, ci.length, layer.width, layer.height, plane))
                    return BadLayerData;
                // Starts as opaque black: a layer without an alpha channel stays fully opaque, and
                // a colour channel it lacks counts as 0.
                if (layer.pixels.isEmpty())
                    layer.pixels = QVector<uint32_t>(int(pixelCount), 0xff000000u);
                const auto *p = reinterpret_cast<const uchar *>(plane.constData());
                uint32_t *px = layer.pixels.data();
                // Clears just the byte of this channel, so channels may come in any order. With
                // shift 8 the mask is ffff00ff, and a value of 80 turns ff120000 into ff128000.
                const uint32_t keep = ~(0xffu << shift);
                for (qint64 k = 0; k < pixelCount; ++k)
                    px[k] = (px[k] & keep) | (uint32_t(p[k]) << shift);
            }
            // A layer with an area but no colour or alpha data has nothing to show.
            if (pixelCount > 0 && layer.pixels.isEmpty())
                return BadLayerData;
        }
    }

    // The merged image is not used, but it must be all there.
    c.pos = layerMaskEnd;
    quint16 compression;
    if (!c.u16(compression))
        return Truncated;
    // The merged image stores one full plane per channel, so the row count is channels times
    // height: 3 channels of 100 rows make 300.
    const qint64 planes = qint64(channels) * height;
    if (compression == 0) {
        if (!c.has(planes * width))
            return Truncated;
    } else if (compression == 1) {
        // The row lengths of all planes stand together ahead of the data, so they are summed first
        // and the total is checked once.
        qint64 total = 0;
        for (qint64 row = 0; row < planes; ++row) {
            quint16 rowLength;
            if (!c.u16(rowLength))
                return Truncated;
            total += rowLength;
        }
        if (!c.has(total))
            return Truncated;
    } else if (compression > 3) {
        return BadLayerData;
    }

    // Nothing can fail from here on, so the members are set together.
    documentWidth = int(width);
    documentHeight = int(height);
    layerList = result;
    return Ok;
}
