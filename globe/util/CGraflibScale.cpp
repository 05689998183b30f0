// Resizing members of CGraflib: the fixed-point box filter and the line halving.
#include "util/CGraflib.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

// The footprint of one output column (or row) on the source axis, in units of 1/S: the first
// source index with its covered fraction, the whole ones after it up to `wholeEnd`
// (exclusive), and the last, partly covered index with its fraction. A fraction of zero is
// never read, so indices stay inside the image.
struct SSpan
{
    int first;
    int64_t firstWeight;
    int wholeEnd;
    int last;
    int64_t lastWeight;
};

// Spans of all outputs along one axis of `size` source samples, step in units of 1/2^K.
std::vector<SSpan> axisSpans(int outputs, int64_t step, int size, int k)
{
    const int64_t S = int64_t(1) << k, mask = S - 1;
    std::vector<SSpan> spans(static_cast<size_t>(outputs));
    for (int i = 0; i < outputs; ++i) {
        const int64_t p0 = int64_t(i) * step, p1 = p0 + step;
        const int64_t c0 = p0 >> k, c1 = p1 >> k;
        SSpan &s = spans[size_t(i)];
        s.first = int(c0);
        if (c0 == c1) {
            s.firstWeight = (p1 & mask) - (p0 & mask);
            s.wholeEnd = int(c0) + 1;
            s.last = int(c0);
            s.lastWeight = 0;
            continue;
        }
        s.firstWeight = S - (p0 & mask);
        // p1 never passes size * S, so a last index beyond the image has no weight.
        s.wholeEnd = int(std::min<int64_t>(c1, size));
        s.lastWeight = c1 < size ? (p1 & mask) : 0;
        s.last = s.lastWeight ? int(c1) : int(c0);
    }
    return spans;
}

// The rounded mean from an accumulated sum: q = (acc * S) / area truncated, then rounded half
// up at the fixed point. The division by the constant area goes through a double and one
// correction, which is exact while the dividend fits the double's 53 bits.
class CRounder
{
public:
    CRounder(int k, int64_t area)
        : mK(k)
        , mArea(area)
        , mInverse(1.0 / double(area))
    {
    }

    int64_t operator()(int64_t acc) const
    {
        const int64_t S = int64_t(1) << mK;
        const int64_t n = acc * S;
        const int64_t q = quotient(n);
        return (q >> mK) + ((q & (S - 1)) >= S / 2 ? 1 : 0);
    }

private:
    // n / area truncated towards zero, as the integer division gives it.
    int64_t quotient(int64_t n) const
    {
        const int64_t m = n < 0 ? -n : n;
        if (m >= (int64_t(1) << 52))
            return n / mArea;
        int64_t q = int64_t(double(m) * mInverse);
        if (q * mArea > m)
            --q;
        else if ((q + 1) * mArea <= m)
            ++q;
        return n < 0 ? -q : q;
    }

    int mK;
    int64_t mArea;
    double mInverse;
};

template <typename Sample> inline int64_t scaleSampleAt(const unsigned char *row, size_t index)
{
    Sample v;
    std::memcpy(&v, row + index * sizeof(Sample), sizeof v);
    return v;
}

template <typename Sample> inline void storeSample(unsigned char *out, size_t index, int64_t v)
{
    const Sample o = static_cast<Sample>(v);
    std::memcpy(out + index * sizeof(Sample), &o, sizeof o);
}

// Every output pixel is the area-weighted mean of the source pixels its footprint covers:
// acc = sum of sample * ((column weight * row weight) >> k). Whole columns weigh S, so their
// products reduce to the row weight and their samples are summed first, once per source row;
// only the two partly covered columns need their own products.
template <typename Sample, int Channels>
void scaleSpans(const unsigned char *src, int srcWidth, int srcHeight, unsigned char *out,
    int newWidth, int newHeight, int k, int64_t stepX, int64_t stepY, int64_t area)
{
    const std::vector<SSpan> columns = axisSpans(newWidth, stepX, srcWidth, k);
    const std::vector<SSpan> rows = axisSpans(newHeight, stepY, srcHeight, k);
    const CRounder round(k, area);
    const size_t srcRowBytes = size_t(srcWidth) * Channels * sizeof(Sample);
    const size_t outCount = size_t(newWidth) * Channels;
    std::vector<int64_t> acc(outCount);

    // Adds source row r with weight rw to every output column.
    auto addRow = [&](int r, int64_t rw) {
        if (rw == 0)
            return;
        const unsigned char *row = src + size_t(r) * srcRowBytes;
        for (int x = 0; x < newWidth; ++x) {
            const SSpan &cs = columns[size_t(x)];
            int64_t sum[Channels] = {};
            for (int c = cs.first + 1; c < cs.wholeEnd; ++c)
                for (int ch = 0; ch < Channels; ++ch)
                    sum[ch] += scaleSampleAt<Sample>(row, size_t(c) * Channels + ch);
            const int64_t wf = (cs.firstWeight * rw) >> k;
            const int64_t wl = (cs.lastWeight * rw) >> k;
            int64_t *a = &acc[size_t(x) * Channels];
            for (int ch = 0; ch < Channels; ++ch) {
                a[ch] += wf * scaleSampleAt<Sample>(row, size_t(cs.first) * Channels + ch)
                    + wl * scaleSampleAt<Sample>(row, size_t(cs.last) * Channels + ch)
                    + rw * sum[ch];
            }
        }
    };

    for (int y = 0; y < newHeight; ++y) {
        std::fill(acc.begin(), acc.end(), 0);
        const SSpan &rs = rows[size_t(y)];
        addRow(rs.first, rs.firstWeight);
        for (int r = rs.first + 1; r < rs.wholeEnd; ++r)
            addRow(r, int64_t(1) << k);
        if (rs.last != rs.first)
            addRow(rs.last, rs.lastWeight);
        unsigned char *o = out + size_t(y) * outCount * sizeof(Sample);
        for (size_t i = 0; i < outCount; ++i)
            storeSample<Sample>(o, i, round(acc[i]));
    }
}

// Whole-number reduction factors: every weight is S, so each output is the rounded mean of an
// fx x fy block, from the plain block sum.
// FX is the block width when known at compile time (0: taken from fx), so the common
// factors get unrolled, vectorised sums.
template <typename Sample, int Channels, typename Sum, int FX = 0>
void scaleBlocks(const unsigned char *src, int srcWidth, unsigned char *out, int newWidth,
    int newHeight, int fxRuntime, int fy, int k, int64_t area)
{
    const int fx = FX ? FX : fxRuntime;
    const CRounder round(k, area);
    const int64_t S = int64_t(1) << k;
    const size_t srcRowSamples = size_t(srcWidth) * Channels;
    const size_t outCount = size_t(newWidth) * Channels;
    std::vector<Sum> sum(outCount);
    // 8-bit sums of small blocks take their rounded means from a table.
    std::vector<Sample> table;
    const int64_t maxSum = int64_t(fx) * fy * 255;
    const bool useTable = sizeof(Sample) == 1 && maxSum <= 65535;
    if (useTable) {
        table.resize(size_t(maxSum) + 1);
        for (int64_t v = 0; v <= maxSum; ++v)
            table[size_t(v)] = static_cast<Sample>(round(v * S));
    }
    for (int y = 0; y < newHeight; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int r = y * fy; r < (y + 1) * fy; ++r) {
            const unsigned char *row = src + size_t(r) * srcRowSamples * sizeof(Sample);
            size_t c = 0;
            for (int x = 0; x < newWidth; ++x) {
                Sum *s = &sum[size_t(x) * Channels];
                for (int i = 0; i < fx; ++i, c += Channels)
                    for (int ch = 0; ch < Channels; ++ch)
                        s[ch] += Sum(scaleSampleAt<Sample>(row, c + ch));
            }
        }
        unsigned char *o = out + size_t(y) * outCount * sizeof(Sample);
        if (useTable) {
            for (size_t i = 0; i < outCount; ++i)
                storeSample<Sample>(o, i, table[size_t(sum[i])]);
        } else {
            for (size_t i = 0; i < outCount; ++i)
                storeSample<Sample>(o, i, round(int64_t(sum[i]) * S));
        }
    }
}

template <typename Sample, int Channels>
void scaleDepth(const unsigned char *src, int srcWidth, int srcHeight, unsigned char *out,
    int newWidth, int newHeight, int k, int64_t stepX, int64_t stepY, int64_t area)
{
    const int64_t S = int64_t(1) << k;
    if (stepX % S == 0 && stepY % S == 0) {
        const int fx = int(stepX / S), fy = int(stepY / S);
        // 8-bit block sums fit 32 bits for any block of up to 2^24 pixels: half the memory
        // traffic of the sum row and wider vector lanes, the same sums.
        if constexpr (sizeof(Sample) == 1) {
            if (int64_t(fx) * fy <= (int64_t(1) << 24)) {
                auto blocks = fx == 2 ? scaleBlocks<Sample, Channels, uint32_t, 2>
                    : fx == 4         ? scaleBlocks<Sample, Channels, uint32_t, 4>
                                      : scaleBlocks<Sample, Channels, uint32_t>;
                blocks(src, srcWidth, out, newWidth, newHeight, fx, fy, k, area);
                return;
            }
        }
        scaleBlocks<Sample, Channels, int64_t>(
            src, srcWidth, out, newWidth, newHeight, fx, fy, k, area);
    } else {
        scaleSpans<Sample, Channels>(
            src, srcWidth, srcHeight, out, newWidth, newHeight, k, stepX, stepY, area);
    }
}

} // namespace

unsigned char *CGraflib::Scale(int newWidth, int newHeight)
{
    if (mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32) {
        std::cout << "***** unsupported bitcount:" << mBits << "\n" << std::flush;
        return nullptr;
    }
    // Empty or oversized pictures would divide by zero or allocate without bound.
    if (newWidth < 1 || newHeight < 1 || !mData || mWidth < 1 || mHeight < 1
        || !SizeAcceptable(newWidth, newHeight, mBits))
        return nullptr;
    const double ratio = (double(mWidth) / newWidth) * (double(mHeight) / newHeight);
    const int k = ratio < 16 ? 16 : ratio < 256 ? 8 : ratio < 1024 ? 4 : 2;
    const int64_t stepX = (int64_t(mWidth) << k) / newWidth;
    const int64_t stepY = (int64_t(mHeight) << k) / newHeight;
    // A step of zero (enlarging beyond the fixed-point resolution) has no footprint, and a
    // step beyond int32 cannot be carried by the sampler.
    if (stepX < 1 || stepY < 1 || stepX > INT32_MAX || stepY > INT32_MAX)
        return nullptr;
    const int64_t area = (stepX * stepY) >> k;
    if (area < 1)
        return nullptr;
    const size_t bpp = size_t(mBits / 8);
    unsigned char *out = new unsigned char[size_t(newWidth) * newHeight * bpp];
    const int w = mWidth, h = mHeight;
    switch (mBits) {
    case 8:
        scaleDepth<uint8_t, 1>(mData, w, h, out, newWidth, newHeight, k, stepX, stepY, area);
        break;
    case 16:
        scaleDepth<int16_t, 1>(mData, w, h, out, newWidth, newHeight, k, stepX, stepY, area);
        break;
    case 24:
        scaleDepth<uint8_t, 3>(mData, w, h, out, newWidth, newHeight, k, stepX, stepY, area);
        break;
    default:
        scaleDepth<uint8_t, 4>(mData, w, h, out, newWidth, newHeight, k, stepX, stepY, area);
        break;
    }
    delete[] mData;
    mData = out;
    mWidth = newWidth;
    mHeight = newHeight;
    return out;
}

void CGraflib::FitSquare(int minSize, int size)
{
    int d = size;
    // d > 1 ends the halving for an empty picture, which Scale refuses anyway.
    while (d >= minSize && d > mWidth && d > 1)
        d /= 2;
    if (mWidth == d && mHeight == d)
        return;
    Scale(d, d);
}

void CGraflib::DownScaleLine2(const unsigned char *source, unsigned char *destination, int width,
    int rowBytes, int channel) const
{
    const unsigned char *a = source;
    const unsigned char *b = source + rowBytes;
    const int half = width / 2;
    switch (mBits) {
    case 8:
        for (int k = 0; k < half; ++k)
            destination[k] = (a[2 * k] + a[2 * k + 1] + b[2 * k] + b[2 * k + 1]) >> 2;
        break;
    case 16:
        for (int k = 0; k < half; ++k) {
            uint16_t s[4], o;
            std::memcpy(&s[0], a + 4 * k, 2);
            std::memcpy(&s[1], a + 4 * k + 2, 2);
            std::memcpy(&s[2], b + 4 * k, 2);
            std::memcpy(&s[3], b + 4 * k + 2, 2);
            o = static_cast<uint16_t>((unsigned(s[0]) + s[1] + s[2] + s[3]) >> 2);
            std::memcpy(destination + 2 * k, &o, 2);
        }
        break;
    case 24:
    case 32: {
        const int bpp = mBits / 8;
        for (int k = 0; k < half; ++k) {
            const int i0 = 2 * k * bpp + channel, i1 = (2 * k + 1) * bpp + channel;
            destination[k * bpp + channel] = (a[i0] + a[i1] + b[i0] + b[i1]) >> 2;
        }
        break;
    }
    default: break;
    }
}

void CGraflib::DownScaleLines2(
    const unsigned char *source, unsigned char *destination, int rowBytes) const
{
    const int channels = mBits >= 24 ? mBits / 8 : 1;
    for (int c = 0; c < channels; ++c)
        DownScaleLine2(source, destination, mWidth, rowBytes, c);
}

bool CGraflib::ScaleHalfTo(CGraflib &target, const char *sourcePath, const char *targetPath)
{
    if (!OpenReadLine(sourcePath))
        return false;
    // Lines of other depths have no 2 x 2 reduction: halving them would write blank rows.
    if (mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32) {
        CloseReadLine();
        return false;
    }
    target.mWidth = mWidth / 2;
    target.mHeight = mHeight / 2;
    target.mBits = mBits;
    if (!target.OpenWriteLine(targetPath)) {
        CloseReadLine();
        return false;
    }
    const size_t row = LineBytes();
    std::vector<unsigned char> in(2 * row), out(target.LineBytes() + 4);
    // A failed read or write ends the copy and reports it: going on would write garbage rows
    // and call a damaged file a success.
    bool ok = true;
    for (int y = 0; y < target.mHeight && ok; ++y) {
        ok = ReadLine(in.data()) && ReadLine(in.data() + row);
        if (!ok)
            break;
        DownScaleLines2(in.data(), out.data(), int(row));
        ok = target.WriteLine(out.data());
    }
    CloseReadLine();
    target.CloseWriteLine();
    return ok;
}

void CGraflib::DownScaleLine4(const unsigned char *source, unsigned char *destination, int width,
    int rowBytes, int channel) const
{
    if (mBits != 24)
        return;
    for (int k = 0; k < width / 4; ++k) {
        int sum = 0;
        for (int line = 0; line < 4; ++line)
            for (int p = 0; p < 4; ++p)
                sum += source[size_t(line) * rowBytes + (4 * k + p) * 3 + channel];
        destination[3 * k + channel] = static_cast<unsigned char>(sum >> 4);
    }
}

void CGraflib::DownScaleLines4(
    const unsigned char *source, unsigned char *destination, int rowBytes) const
{
    if (mBits != 24)
        return;
    for (int c = 0; c < 3; ++c)
        DownScaleLine4(source, destination, mWidth, rowBytes, c);
}
