// Picture bombs: tiny files whose header claims a huge picture (the same shapes as
// tools/fuzzseeds/picture-bombs.py writes for the fuzz corpora).
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

namespace picturebombs {

inline QByteArray jpegSegment(unsigned char marker, const QByteArray &body)
{
    QByteArray out(4, '\0');
    out[0] = char(0xff);
    out[1] = char(marker);
    qToBigEndian<quint16>(quint16(body.size() + 2), out.data() + 2);
    return out + body;
}

// A grey JPEG of width x height whose scan holds `scanBytes` zero bytes: with one-bit codes for
// "no change" and "end of block" each byte decodes four blocks, then the data runs out.
inline QByteArray jpegBomb(int width, int height, bool arithmetic = false, int scanBytes = 4)
{
    QByteArray out("\xff\xd8", 2);
    out += jpegSegment(0xe0, QByteArray("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
    out += jpegSegment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\x01'));
    QByteArray frame(6, '\0');
    frame[0] = 8;
    qToBigEndian<quint16>(quint16(height), frame.data() + 1);
    qToBigEndian<quint16>(quint16(width), frame.data() + 3);
    frame[5] = 1;
    out += jpegSegment(arithmetic ? 0xc9 : 0xc0, frame + QByteArray("\x01\x11\0", 3));
    if (!arithmetic) {
        QByteArray oneCode(17, '\0');
        oneCode[0] = 1;
        out += jpegSegment(0xc4, QByteArray(1, '\0') + oneCode + QByteArray(1, '\x10') + oneCode);
    }
    out += jpegSegment(0xda, QByteArray("\x01\x01\0\0\x3f\0", 6));
    return out + QByteArray(scanBytes, '\0') + QByteArray("\xff\xd9", 2);
}

inline QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))),
        crc.data());
    return out + body + crc;
}

// An 8-bit RGB PNG of width x height whose only IDAT inflates to 4 KB of zero rows.
inline QByteArray pngBomb(quint32 width, quint32 height)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8;
    header[9] = 2;
    const QByteArray rows(4096, '\0');
    QByteArray packed(int(compressBound(uLong(rows.size()))), '\0');
    uLongf packedSize = uLongf(packed.size());
    compress2(reinterpret_cast<Bytef *>(packed.data()), &packedSize,
        reinterpret_cast<const Bytef *>(rows.constData()), uLong(rows.size()), 9);
    packed.resize(int(packedSize));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", packed)
        + pngChunk("IEND", QByteArray());
}

// ImageMagick options for one-colour pictures: the least data a real encoder spends on a
// picture, which the size floor must still accept. Rows of (format, options).
inline void addPlainPictureRows()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("jpg optimized tables")
        << "jpg" << QStringList {"-define", "jpeg:optimize-coding=true", "-quality", "10"};
    QTest::newRow("jpg progressive") << "jpg" << QStringList {"-interlace", "JPEG"};
    QTest::newRow("jpg grey") << "jpg" << QStringList {"-colorspace", "Gray"};
    QTest::newRow("png rgb") << "png" << QStringList {"-define", "png:color-type=2"};
    QTest::newRow("png one bit") << "png" << QStringList {"-type", "Bilevel"};
    QTest::newRow("png interlaced") << "png" << QStringList {"-interlace", "PNG"};
}

} // namespace picturebombs
