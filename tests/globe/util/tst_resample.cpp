/*
 * Checks the scaling code of CGraflibPng. Scale is compared with a slow but simple floating-point
 * box filter on pseudo-random pictures and with exact results on tiny ones; FitSquare and the
 * line-averaging helpers have their own cases. A test fills in the public size, depth and data
 * fields, calls the method and then examines the same object, which now holds the result. Buffers
 * made with new[] are freed through mData after the call, as the pointer may have changed.
 */
#include "util/CGraflibPng.h"

#include <QtTest>
#include <cmath>
#include <cstring>

namespace {

// Double-precision box filter: each output pixel is the area-weighted mean of the source
// pixels its footprint covers.
std::vector<double> boxReference(
    const std::vector<double> &src, int sw, int sh, int ch, int dw, int dh)
{
    std::vector<double> out(size_t(dw * dh * ch));
    // Source pixels per output pixel: 300 to 10 gives 30, while enlarging 5 to 13 gives about
    // 0.38, so a footprint can be smaller than one source pixel.
    const double fx = double(sw) / dw, fy = double(sh) / dh;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            for (int c = 0; c < ch; ++c) {
                double acc = 0, area = 0;
                // For 40 to 17 columns, output column 1 covers 2.353 to 4.706: 0.647 of source
                // column 2, all of 3 and 0.706 of 4.
                const double x0 = x * fx, x1 = x0 + fx, y0 = y * fy, y1 = y0 + fy;
                // The test against sh guards the last row, where rounding could push y1 slightly
                // past the picture.
                for (int r = int(y0); r < sh && r < y1; ++r) {
                    const double rw = std::min<double>(r + 1, y1) - std::max<double>(r, y0);
                    for (int col = int(x0); col < sw && col < x1; ++col) {
                        const double cw = std::min<double>(col + 1, x1) - std::max<double>(col, x0);
                        if (rw <= 0 || cw <= 0)
                            continue;
                        acc += src[size_t((r * sw + col) * ch + c)] * rw * cw;
                        area += rw * cw;
                    }
                }
                // Dividing by the area actually summed, not by fx * fy, keeps the result a true
                // mean even if rounding trims a footprint at the edge.
                out[size_t((y * dw + x) * ch + c)] = acc / area;
            }
    return out;
}

} // namespace

class TestResample : public QObject
{
    Q_OBJECT

private slots:
    void scaleWithinOneOfBoxFilter_data();
    void scaleWithinOneOfBoxFilter();
    void exactCases_data();
    void exactCases();
    void unsupportedDepthLeavesImage();
    void fitSquare_data();
    void fitSquare();
    void downScaleLines();
};

// The ratios in the row names compare areas, not sides: 97 * 61 to 9 * 6 is about 110, which is
// over 16, and 640 * 480 to 9 * 8 is about 4267, which is over 1024.
void TestResample::scaleWithinOneOfBoxFilter_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("sh");
    QTest::addColumn<int>("dw");
    QTest::addColumn<int>("dh");
    QTest::newRow("8 bits 4:3 down") << 8 << 40 << 30 << 17 << 11;
    QTest::newRow("24 bits non-integer") << 24 << 37 << 23 << 10 << 9;
    QTest::newRow("32 bits up") << 32 << 5 << 4 << 13 << 9;
    QTest::newRow("16 bits down") << 16 << 31 << 29 << 12 << 10;
    QTest::newRow("24 bits ratio over 16 (k=8)") << 24 << 97 << 61 << 9 << 6;
    QTest::newRow("8 bits ratio over 256 (k=4)") << 8 << 300 << 200 << 10 << 7;
    QTest::newRow("8 bits ratio over 1024 (k=2)") << 8 << 640 << 480 << 9 << 8;
    // Whole-number factors on odd sizes, at both precisions, and the common fractional 3/8.
    QTest::newRow("24 bits factor 3") << 24 << 63 << 45 << 21 << 15;
    QTest::newRow("24 bits factor 4 (k=8)") << 24 << 44 << 36 << 11 << 9;
    QTest::newRow("16 bits factor 5 (k=8)") << 16 << 55 << 35 << 11 << 7;
    QTest::newRow("8 bits factor 2 plus one column") << 8 << 65 << 33 << 32 << 16;
    QTest::newRow("32 bits 3/8") << 32 << 83 << 61 << 31 << 22;
    QTest::newRow("24 bits up 7/3") << 24 << 9 << 7 << 21 << 17;
}

void TestResample::scaleWithinOneOfBoxFilter()
{
    QFETCH(int, bits);
    QFETCH(int, sw);
    QFETCH(int, sh);
    QFETCH(int, dw);
    QFETCH(int, dh);
    // A 16-bit picture has one signed sample per pixel; the other depths have one channel per
    // byte.
    const int ch = bits == 16 ? 1 : bits / 8;
    CGraflibPng img;
    img.mWidth = sw;
    img.mHeight = sh;
    img.mBits = bits;
    img.mData = new unsigned char[size_t(sw * sh * bits / 8)];
    std::vector<double> ref(size_t(sw * sh * ch));
    unsigned s = 17;
    for (size_t i = 0; i < ref.size(); ++i) {
        // A fixed starting value and unsigned wrap-around give the same picture on every run.
        s = s * 1664525u + 1013904223u;
        if (bits == 16) {
            // Values run from -8000 to 7999, so negative samples are averaged too.
            const int16_t v = int16_t(int((s >> 12) % 16000) - 8000);
            std::memcpy(img.mData + 2 * i, &v, 2);
            ref[i] = v;
        } else {
            // The top byte is taken because the low bits of such a generator repeat after short
            // periods.
            img.mData[i] = uchar(s >> 24);
            ref[i] = img.mData[i];
        }
    }
    QVERIFY(img.Scale(dw, dh) != nullptr);
    QCOMPARE(img.mWidth, dw);
    QCOMPARE(img.mHeight, dh);
    QCOMPARE(img.mBits, bits);
    const std::vector<double> want = boxReference(ref, sw, sh, ch, dw, dh);
    for (size_t i = 0; i < want.size(); ++i) {
        double got;
        if (bits == 16) {
            int16_t v;
            std::memcpy(&v, img.mData + 2 * i, 2);
            got = v;
        } else {
            got = img.mData[i];
        }
        // Scale works on whole-number samples, so one step either way is accepted; the exact cases
        // check rounding more strictly.
        if (std::fabs(got - want[i]) > 1.0)
            QFAIL(qPrintable(QString("sample %1: %2, box filter %3").arg(i).arg(got).arg(want[i])));
    }
    delete[] img.mData;
}

// In the first row the other blocks work out as 10, 10, 20, 20 = 15, four times 30 = 30, and 5, 5,
// 7, 9 = 6.5, which rounds up to 7.
void TestResample::exactCases_data()
{
    QTest::addColumn<int>("sw");
    QTest::addColumn<int>("sh");
    QTest::addColumn<QByteArray>("src");
    QTest::addColumn<int>("dw");
    QTest::addColumn<int>("dh");
    QTest::addColumn<QByteArray>("expected");
    // 2 x 2 blocks: mean of 1, 2, 3, 4 = 2.5 rounds up; the bottom row counts.
    QTest::newRow("4x4 to 2x2") << 4 << 4 << QByteArray::fromHex("01020a0a030414141e1e05051e1e0709")
                                << 2 << 2 << QByteArray::fromHex("030f1e07");
    QTest::newRow("same size") << 3 << 1 << QByteArray::fromHex("0a0b0c") << 3 << 1
                               << QByteArray::fromHex("0a0b0c");
    // Every output pixel lies inside the only source pixel, so its value is simply repeated.
    QTest::newRow("1x1 to 3x3") << 1 << 1 << QByteArray::fromHex("2a") << 3 << 3
                                << QByteArray(9, '\x2a');
}

void TestResample::exactCases()
{
    QFETCH(int, sw);
    QFETCH(int, sh);
    QFETCH(QByteArray, src);
    QFETCH(int, dw);
    QFETCH(int, dh);
    QFETCH(QByteArray, expected);
    CGraflibPng img;
    img.mWidth = sw;
    img.mHeight = sh;
    img.mBits = 8;
    // Copied to a new[] buffer because the delete[] below frees whatever mData holds after Scale.
    img.mData = new unsigned char[size_t(src.size())];
    std::memcpy(img.mData, src.constData(), size_t(src.size()));
    QVERIFY(img.Scale(dw, dh));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(img.mData), dw * dh).toHex(), expected.toHex());
    delete[] img.mData;
}

void TestResample::unsupportedDepthLeavesImage()
{
    // A local array, so Scale must neither free nor replace it when it refuses. Its six bytes are
    // exactly 2 * 2 pixels of 12 bits.
    unsigned char px[6] = {1, 2, 3, 4, 5, 6};
    CGraflibPng img;
    img.mWidth = 2;
    img.mHeight = 2;
    img.mBits = 12;
    img.mData = px;
    QVERIFY(img.Scale(1, 1) == nullptr);
    QVERIFY(img.mData == px);
    QCOMPARE(img.mWidth, 2);
    // Back to a supported depth, so that the zero width is the only reason left for the refusal.
    img.mBits = 8;
    QVERIFY(img.Scale(0, 1) == nullptr); // no footprint
    QVERIFY(img.mData == px);
    // Detached, as px is not heap memory.
    img.mData = nullptr;
}

void TestResample::fitSquare_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("expected");
    // Both sides end at 256, so the width shrinks while the height grows; the proportions are not
    // kept.
    QTest::newRow("300 wide") << 300 << 200 << 256;
    QTest::newRow("already 256") << 256 << 256 << 256;
}

void TestResample::fitSquare()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, expected);
    CGraflibPng img;
    img.mWidth = w;
    img.mHeight = h;
    img.mBits = 8;
    img.mData = new unsigned char[size_t(w * h)]();
    // Kept to show that a picture already of the right size retains its buffer instead of being
    // rescaled.
    unsigned char *before = img.mData;
    img.FitSquare(64, 1024);
    QCOMPARE(img.mWidth, expected);
    QCOMPARE(img.mHeight, expected);
    if (w == expected && h == expected)
        QVERIFY(img.mData == before);
    delete[] img.mData;
}

void TestResample::downScaleLines()
{
    CGraflibPng img;
    img.mBits = 16;
    const uint16_t lines[4] = {10, 20, 30, 40};
    uint16_t out = 0;
    img.DownScaleLine2(reinterpret_cast<const unsigned char *>(lines),
        reinterpret_cast<unsigned char *>(&out), 2, 4, 0);
    // (10 + 20 + 30 + 40) / 4 = 25, with no rounding involved.
    QCOMPARE(int(out), 25);

    img.mBits = 24;
    img.mWidth = 4;
    // Four lines of four RGB pixels, which are reduced to a single pixel.
    unsigned char four[4 * 12];
    for (int i = 0; i < 48; ++i)
        four[i] = uchar(i);
    unsigned char px[3] = {};
    img.DownScaleLines4(four, px, 12);
    // Channel c: mean of bytes c, c + 3, ..., over four lines of 12 bytes.
    for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int l = 0; l < 4; ++l)
            for (int p = 0; p < 4; ++p)
                sum += 12 * l + 3 * p + c;
        // The shift divides by the 16 pixels and drops the fraction: channel 0 sums to 360, and
        // 22.5 becomes 22. Channels 1 and 2 give 23 and 24.
        QCOMPARE(int(px[c]), sum >> 4);
    }
}

QTEST_GUILESS_MAIN(TestResample)
#include "tst_resample.moc"
