// The pixel record of both builds and the format-independent image operations.
#include "imagelib/CDataRect.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/RAro3Z.h"

#include <QtTest>

namespace {
// Runs the pixel operations on tiny hand-made blocks and compares the resulting bytes. The helper
// is a template because two separate record types share the same field names. Operations may
// replace the data pointer, so the slots release whatever block the record holds at the end. The
// CGraflibPng calls report refusals through a shared error code, which is cleared where an earlier
// value could be mistaken for a new one.
template <typename Rect> Rect makeRect(int w, int h, int bits, std::initializer_list<int> values)
{
    Rect r;
    r.width = w;
    r.height = h;
    r.bits = bits;
    // Zero-filled, so the tests can list only the leading bytes. The size uses whole bytes per
    // sample group, so bits must be a multiple of 8.
    r.data = new unsigned char[size_t(w) * h * (bits / 8)]();
    int i = 0;
    for (int v : values)
        r.data[i++] = (unsigned char)v;
    return r;
}

QByteArray bytesOf(const unsigned char *data, size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(n));
}
} // namespace

class TestPixelBuffer : public QObject
{
    Q_OBJECT

private slots:
    void mirrorVertical();
    void isUniform();
    void to32BitKeepsOldBlockOnRequest();
    void padToMultiple_data();
    void padToMultiple();
    void halfSize();
    void greyAndAlphaConversions();
    void swapRedBlueLeaves16Bit();
    void combineWithAlpha();
    void scaleBoxFilter();
    void downScaleLine2();
};

void TestPixelBuffer::mirrorVertical()
{
    CDataRect r = makeRect<CDataRect>(2, 3, 8, {1, 2, 3, 4, 5, 6});
    r.MirrorVertical();
    QCOMPARE(bytesOf(r.data, 6), QByteArray("\x05\x06\x03\x04\x01\x02", 6)); // middle row stays
    delete[] r.data;
    RAro3Z::CDataRect one = makeRect<RAro3Z::CDataRect>(3, 1, 8, {1, 2, 3});
    // With a single row the vertical mirror has nothing to exchange, so the expected bytes show
    // the horizontal one alone.
    one.MirrorVertical();
    one.MirrorHorizontal();
    QCOMPARE(bytesOf(one.data, 3), QByteArray("\x03\x02\x01", 3));
    delete[] one.data;
}

void TestPixelBuffer::isUniform()
{
    CDataRect none;
    // A record without pixels counts as uniform.
    QVERIFY(none.IsUniform());
    CDataRect r = makeRect<CDataRect>(4, 2, 8, {7, 7, 7, 7, 7, 7, 7, 7});
    QVERIFY(r.IsUniform());
    r.data[5] = 8;
    QVERIFY(!r.IsUniform());
    // The last byte of the last row is looked at too.
    r.data[5] = 7;
    r.data[7] = 8;
    QVERIFY(!r.IsUniform());
    delete[] r.data;
    // The bytes differ within a pixel but the two pixels match, so the comparison must go pixel by
    // pixel at this depth.
    RAro3Z::CDataRect s = makeRect<RAro3Z::CDataRect>(2, 1, 24, {1, 2, 3, 1, 2, 3});
    QVERIFY(s.IsSingleColour());
    s.data[5] = 4;
    QVERIFY(!s.IsSingleColour());
    delete[] s.data;
}

void TestPixelBuffer::to32BitKeepsOldBlockOnRequest()
{
    CDataRect r = makeRect<CDataRect>(1, 2, 24, {1, 2, 3, 4, 5, 6});
    unsigned char *old = r.data;
    // With true, the previous block is handed back and the caller has to delete it; the record
    // already points at a new one.
    QCOMPARE(r.To32Bit(true), old);
    QCOMPARE(r.bits, 32);
    QCOMPARE(bytesOf(r.data, 8), QByteArray("\x01\x02\x03\xff\x04\x05\x06\xff", 8));
    delete[] old;
    r.To24Bit();
    QCOMPARE(r.bits, 24);
    QCOMPARE(bytesOf(r.data, 6), QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    r.To32Bit(false);
    QCOMPARE(r.To32Bit(false), r.data); // another depth: left alone
    delete[] r.data;
}

void TestPixelBuffer::padToMultiple_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("newW");
    QTest::addColumn<int>("addedColumns");
    QTest::addColumn<int>("addedRows");
    // 300 rounds up to 512, the next multiple of 256, which adds 212 columns; 256 is a multiple
    // already and adds no row.
    QTest::newRow("300x256") << 300 << 256 << 512 << 212 << 0;
    QTest::newRow("512x512") << 512 << 512 << 512 << 0 << 0;
    QTest::newRow("10x300") << 10 << 300 << 256 << 246 << 212;
}

void TestPixelBuffer::padToMultiple()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, newW);
    QFETCH(int, addedColumns);
    QFETCH(int, addedRows);
    // Only the first byte is 9 and the rest are 0, so finding 9 at index 0 afterwards shows that
    // the padding went to the right and the bottom.
    RAro3Z::CDataRect r = makeRect<RAro3Z::CDataRect>(w, h, 8, {9});
    unsigned char *old = r.data;
    // Starting at -1 makes the comparison fail if a count is never written, since 0 is a valid
    // answer.
    int cols = -1, rows = -1;
    r.PadToMultiple(256, 256, &cols, &rows);
    QCOMPARE(cols, addedColumns);
    QCOMPARE(rows, addedRows);
    QCOMPARE(r.width, newW);
    if (cols == 0 && rows == 0)
        QCOMPARE(r.data, old); // the block is kept
    QCOMPARE(int(r.data[0]), 9); // anchored at the top left
    delete[] r.data;
}

void TestPixelBuffer::halfSize()
{
    // The odd fifth column and third row are dropped. The left result is (0 + 4 + 0 + 0) / 4 = 1,
    // the right one (8 + 8 + 8 + 8) / 4 = 8.
    RAro3Z::CDataRect r = makeRect<RAro3Z::CDataRect>(5, 3, 8, {0, 4, 8, 8, 1, 0, 0, 8, 8, 1});
    r.HalfSize();
    QCOMPARE(r.width, 2);
    QCOMPARE(r.height, 1);
    QCOMPARE(int(r.data[0]), 1);
    QCOMPARE(int(r.data[1]), 8);
    delete[] r.data;
    // 16 bits: -1, -1, -1, 0 gives 0, the division rounding toward zero.
    RAro3Z::CDataRect s
        = makeRect<RAro3Z::CDataRect>(2, 2, 16, {0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0, 0});
    s.HalfSize();
    QCOMPARE(bytesOf(s.data, 2), QByteArray(2, '\0'));
    delete[] s.data;
}

void TestPixelBuffer::greyAndAlphaConversions()
{
    RAro3Z::CDataRect grey = makeRect<RAro3Z::CDataRect>(2, 1, 8, {10, 200});
    // The grey value becomes the alpha, 10 as 0x0a and 200 as 0xc8, while the three arguments fill
    // the colour channels.
    grey.GreyToColourAlpha(1, 2, 3);
    QCOMPARE(grey.bits, 32);
    QCOMPARE(bytesOf(grey.data, 8), QByteArray("\x01\x02\x03\x0a\x01\x02\x03\xc8", 8));
    delete[] grey.data;
    RAro3Z::CDataRect rgb = makeRect<RAro3Z::CDataRect>(1, 1, 24, {3, 6, 10});
    rgb.ToGrey();
    QCOMPARE(int(rgb.data[0]), 6);
    // The grey value goes into all four channels, alpha included. A second call is refused because
    // the record is no longer 8 bits deep.
    QVERIFY(rgb.GreyTo32Bit());
    QCOMPARE(bytesOf(rgb.data, 4), QByteArray(4, '\x06'));
    QVERIFY(!rgb.GreyTo32Bit());
    delete[] rgb.data;
    QCOMPARE(
        QString::fromStdString(RAro3Z::CDataRect().ToString()), QString("B=0 W=0 H=0 D=0 Size=0"));
}

void TestPixelBuffer::swapRedBlueLeaves16Bit()
{
    RAro3Z::CDataRect r = makeRect<RAro3Z::CDataRect>(1, 1, 16, {1, 2});
    r.SwapRedBlue();
    QCOMPARE(bytesOf(r.data, 2), QByteArray("\x01\x02", 2));
    // Swaps the two bytes of each 16-bit sample.
    r.SwapWords();
    QCOMPARE(bytesOf(r.data, 2), QByteArray("\x02\x01", 2));
    delete[] r.data;
}

void TestPixelBuffer::combineWithAlpha()
{
    CGraflibPng image;
    image.width = 2;
    image.height = 1;
    image.bits = 24;
    unsigned char base[6] = {0, 0, 0, 200, 200, 200};
    image.data = base;
    // White at alpha 128 over 0 gives 128; black at alpha 1 over 200 leaves 200 * 254 / 255 = 199.
    CDataRect overlay = makeRect<CDataRect>(2, 1, 32, {255, 255, 255, 128, 0, 0, 0, 1});
    image.CombineWithAlpha(overlay);
    QCOMPARE(bytesOf(base, 6), QByteArray("\x80\x80\x80\xc7\xc7\xc7", 6)); // 128 and 199
    CGraflib::ClearError();
    // A base that is not 24 bits deep gives code 3, an overlay that is not 32 bits deep gives 2.
    // The later code replaces the earlier one without a clear in between.
    image.bits = 32;
    image.CombineWithAlpha(overlay);
    QCOMPARE(CGraflib::ErrorCode(), 3);
    image.bits = 24;
    overlay.bits = 24;
    image.CombineWithAlpha(overlay);
    QCOMPARE(CGraflib::ErrorCode(), 2);
    delete[] overlay.data;
    // An overlay without pixels is a misfit, not a crash.
    overlay.bits = 32;
    overlay.data = nullptr;
    // The code is already 2 from the previous refusal, so without this the next check would pass
    // on the old value.
    CGraflib::ClearError();
    image.CombineWithAlpha(overlay);
    QCOMPARE(CGraflib::ErrorCode(), 2);
    QVERIFY(!image.SeparateAlpha(nullptr, nullptr)); // 24 bits
    image.data = nullptr;
    image.bits = 32;
    CGraflib::ClearError();
    CDataRect colour;
    QVERIFY(!image.SeparateAlpha(&colour, nullptr)); // no block
    QCOMPARE(CGraflib::ErrorCode(), 3);
    QVERIFY(!colour.data);
}

void TestPixelBuffer::scaleBoxFilter()
{
    CGraflibPng image;
    image.width = image.height = 4;
    image.bits = 8;
    image.data = new unsigned char[16];
    for (int i = 0; i < 16; ++i)
        image.data[i] = 100;
    unsigned char *block = image.Scale(2, 2, false);
    QVERIFY(block);
    QCOMPARE(image.width, 2);
    QCOMPARE(image.height, 2);
    QCOMPARE(int(block[0]), 100); // a flat image stays flat; the block holds 2 x 3 pixels
    delete[] image.data;

    // A gradient (60 per column, 10 per row): rows 1/3 apart in the source, rounded to nearest.
    image.width = image.height = 4;
    image.data = new unsigned char[16];
    for (int i = 0; i < 16; ++i)
        image.data[i] = (unsigned char)((i % 4) * 60 + (i / 4) * 10);
    block = image.Scale(2, 2, false);
    // Columns 0 and 1 average 30 and columns 2 and 3 average 150, hence the step of 120 within
    // each row. Six bytes are compared because the block has a third row beyond the reported
    // height.
    QCOMPARE(bytesOf(block, 6), QByteArray("\x20\x98\x2d\xa5\x39\xb1", 6)); // 32 152 45 165 57 177
    delete[] image.data;
    image.bits = 12;
    QVERIFY(!image.Scale(2, 2, false));

    // 16-bit samples are signed, so the 32-bit sum goes below zero.
    image.width = image.height = 4;
    image.bits = 16;
    image.data = new unsigned char[32];
    const int16_t minus100 = -100;
    // Copied bytewise, as the block is declared as unsigned char and not as 16-bit samples.
    for (int i = 0; i < 16; ++i)
        memcpy(image.data + 2 * i, &minus100, 2);
    block = image.Scale(2, 2, false);
    QVERIFY(block);
    int16_t first;
    memcpy(&first, block, 2);
    QCOMPARE(int(first), -100);
    QVERIFY(!image.Scale(0, 2, false)); // no target size: nothing changes
    QCOMPARE(image.width, 2);
    QCOMPARE(image.data, block);
    delete[] image.data;
    // The block is already deleted, so the image must not keep pointing at it when it is
    // destroyed.
    image.data = nullptr;
}

void TestPixelBuffer::downScaleLine2()
{
    CGraflibPng image;
    image.width = 5;
    image.bits = 24;
    unsigned char rows[30];
    // Two rows of 15 bytes, five 24-bit pixels each: the first all 4, the second all 8, so each
    // average is 6.
    for (int i = 0; i < 30; ++i)
        rows[i] = (unsigned char)(i < 15 ? 4 : 8);
    unsigned char out[9];
    // The filler shows how far the call writes: the fifth pixel has no partner, so the last three
    // bytes must stay 0xee.
    memset(out, 0xee, sizeof out);
    image.DownScaleLine2(rows, out, 15);
    QCOMPARE(bytesOf(out, 9), QByteArray(6, '\x06') + QByteArray(3, '\xee')); // two pixels
}

QTEST_GUILESS_MAIN(TestPixelBuffer)
#include "tst_pixelbuffer.moc"
