/*
 * Checks the in-memory pixel operations of CGraflib images on small hand-made buffers, without
 * reading any image file. A typical test fills an image from hex bytes, runs one or more
 * operations and compares the resulting bytes as hex. Operations may replace the buffer and change
 * size or depth, so results are read through the image's current fields. The tests own the pixels
 * and free them before an image is filled again.
 */
#include "util/CGraflibPng.h"

#include <QtTest>
#include <cstring>

namespace {

// An image object holding a copy of `bytes`; the test frees it.
void fill(CGraflib &img, int w, int h, int bits, const QByteArray &bytes)
{
    img.mWidth = w;
    img.mHeight = h;
    img.mBits = bits;
    // Allocated with new[] to match the delete[] in the tests. An earlier buffer is not freed
    // here.
    img.mData = new unsigned char[size_t(bytes.size())];
    std::memcpy(img.mData, bytes.constData(), size_t(bytes.size()));
}

QByteArray data(const CGraflib &img)
{
    // Assumes rows without padding: 2 x 1 pixels at 32 bits give 2 * 1 * 32 / 8 = 8 bytes.
    return QByteArray(
        reinterpret_cast<const char *>(img.mData), img.mWidth * img.mHeight * img.mBits / 8);
}

} // namespace

class TestGraflibBuffer : public QObject
{
    Q_OBJECT

private slots:
    void colorKeyMakesMatchingPixelsTransparent();
    void interleaveAlphaNeedsMatchingImage();
    void flipAndMirror();
    void rotateLeft90();
    void toStringOfEmptyBuffer();
    void freePixelsLeavesNoPointers();
    void padToMultipleCentresImage();
    void channelsSplitAndMerge();
    void swapAndRotateBytes();
};

void TestGraflibBuffer::colorKeyMakesMatchingPixelsTransparent()
{
    CGraflibPng img;
    fill(img, 2, 1, 24, QByteArray::fromHex("000000ffffff"));
    QVERIFY(img.SetColorKey(0, 0, 0));
    QCOMPARE(img.mBits, 32);
    QCOMPARE(data(img).toHex(), QByteArray("00000000ffffffff"));
    // 32 bits: in place; a near miss stays opaque.
    QVERIFY(img.SetColorKey(255, 255, 254));
    // White misses the key by one in the last channel and stays ff. The first pixel goes from 00
    // back to ff, so a second key replaces the earlier alpha instead of adding to it.
    QCOMPARE(data(img).toHex(), QByteArray("000000ffffffffff"));
    img.mBits = 16;
    QVERIFY(!img.SetColorKey(0, 0, 0));
    delete[] img.mData;
}

void TestGraflibBuffer::interleaveAlphaNeedsMatchingImage()
{
    CGraflibPng img, alpha;
    fill(img, 2, 1, 24, QByteArray::fromHex("010203040506"));
    fill(alpha, 2, 2, 8, QByteArray::fromHex("aabbccdd"));
    QVERIFY(!img.InterleaveAlpha(alpha));
    QCOMPARE(img.mBits, 24);
    // Now both are 2 x 1. The alpha buffer still holds four bytes, but just aa and bb belong to
    // the image.
    alpha.mHeight = 1;
    QVERIFY(img.InterleaveAlpha(alpha));
    QCOMPARE(data(img).toHex(), QByteArray("010203aa040506bb"));
    QVERIFY(!img.AddAlpha(7)); // already 32 bits
    delete[] img.mData;
    delete[] alpha.mData;
}

void TestGraflibBuffer::flipAndMirror()
{
    CGraflibPng img;
    fill(img, 1, 3, 8, QByteArray::fromHex("010203"));
    img.FlipVertical();
    QCOMPARE(data(img).toHex(), QByteArray("030201")); // middle row stays
    img.MirrorHorizontal();
    QCOMPARE(data(img).toHex(), QByteArray("030201")); // one pixel wide: unchanged
    delete[] img.mData;
    fill(img, 3, 1, 16, QByteArray::fromHex("010203040506"));
    img.MirrorHorizontal();
    // The pixels 0102, 0304, 0506 change places as whole pairs; the bytes inside each pair keep
    // their order.
    QCOMPARE(data(img).toHex(), QByteArray("050603040102"));
    delete[] img.mData;
}

void TestGraflibBuffer::rotateLeft90()
{
    CGraflibPng img;
    fill(img, 2, 1, 24, QByteArray::fromHex("aaaaaabbbbbb")); // [A B]
    img.RotateLeft90();
    QCOMPARE(img.mWidth, 1);
    QCOMPARE(img.mHeight, 2);
    QCOMPARE(data(img).toHex(), QByteArray("bbbbbbaaaaaa")); // B on top
    delete[] img.mData;
}

void TestGraflibBuffer::toStringOfEmptyBuffer()
{
    CDataRect r;
    QCOMPARE(QString::fromStdString(r.ToString()), QString("w=0 h=0 b=0 d=0"));
}

void TestGraflibBuffer::freePixelsLeavesNoPointers()
{
    CGraflibPng img;
    fill(img, 2, 2, 8, QByteArray(4, '\x01'));
    img.mPalette = new unsigned char[256 * 3];
    img.FreePixels();
    QVERIFY(img.mData == nullptr);
    QVERIFY(img.mPalette == nullptr);
    img.FreePixels(); // a second call has nothing left to free
    // The size survives, so a non-zero width does not mean that there are pixels.
    QCOMPARE(img.mWidth, 2);
}

void TestGraflibBuffer::padToMultipleCentresImage()
{
    CGraflibPng img;
    QByteArray src(20 * 16, '\x09');
    fill(img, 20, 16, 8, src);
    // Width 20 grows to 32, and the 12 new columns are split 6 and 6, so the image fills columns 6
    // to 25. Height 16 is already a multiple.
    img.PadToMultiple(16, 16);
    QCOMPARE(img.mWidth, 32);
    QCOMPARE(img.mHeight, 16);
    QCOMPARE(int(img.mData[5]), 0);
    QCOMPARE(int(img.mData[6]), 9); // image at offset (6, 0)
    QCOMPARE(int(img.mData[25]), 9);
    QCOMPARE(int(img.mData[26]), 0);
    unsigned char *before = img.mData;
    img.PadToMultiple(16, 16);
    // Both sides fit already, so the buffer must not be reallocated.
    QVERIFY(img.mData == before);
    delete[] img.mData;
}

void TestGraflibBuffer::channelsSplitAndMerge()
{
    CGraflibPng img;
    fill(img, 2, 1, 24, QByteArray::fromHex("010203040506"));
    unsigned char *p0, *p1, *p2;
    QVERIFY(img.SplitChannels(p0, p1, p2));
    QCOMPARE(int(p0[1]), 4);
    QCOMPARE(int(p2[0]), 3);
    // The planes are 0104, 0205 and 0306; passing them in reverse order swaps the first and third
    // channel. They remain the caller's to free.
    QVERIFY(img.MergeChannels(p2, p1, p0));
    QCOMPARE(data(img).toHex(), QByteArray("030201060504"));
    delete[] p0;
    delete[] p1;
    delete[] p2;
    delete[] img.mData;
}

void TestGraflibBuffer::swapAndRotateBytes()
{
    CGraflibPng img;
    fill(img, 1, 1, 32, QByteArray::fromHex("01020304"));
    QVERIFY(img.RotateAlphaFirst());
    QCOMPARE(data(img).toHex(), QByteArray("04010203"));
    img.SwapRB();
    // SwapRB goes by position: it exchanges bytes 0 and 2 even though alpha now comes first.
    QCOMPARE(data(img).toHex(), QByteArray("02010403"));
    delete[] img.mData;
    fill(img, 2, 1, 16, QByteArray::fromHex("0102ff00"));
    img.SwapWords();
    QCOMPARE(data(img).toHex(), QByteArray("020100ff"));
    img.OffsetWords();
    // Adds 0x8000 to each little-endian word, modulo 65536: 0x0102 becomes 0x8102, and 0xff00
    // wraps to 0x7f00.
    QCOMPARE(data(img).toHex(), QByteArray("0281007f"));
    delete[] img.mData;
}

QTEST_GUILESS_MAIN(TestGraflibBuffer)
#include "tst_graflibbuffer.moc"
