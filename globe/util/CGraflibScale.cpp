// Resizing members of CGraflib: the fixed-point box filter and the line halving.
#include "util/CGraflib.h"

#include <cstring>
#include <iostream>
#include <vector>

namespace {

struct SSampler
{
    int srcWidth;
    int srcHeight;
    int stepX;
    int stepY;
    int64_t area;
};

// Weight of source index c inside the footprint [p0, p1) in units of 1/S.
template <int K> inline int64_t footprintWeight(int64_t p0, int64_t p1, int64_t c)
{
    const int64_t S = int64_t(1) << K;
    const int64_t mask = S - 1;
    const int64_t c0 = p0 >> K, c1 = p1 >> K;
    if (c0 == c1)
        return (p1 & mask) - (p0 & mask);
    if (c == c0)
        return S - (p0 & mask);
    if (c == c1)
        return p1 & mask;
    return S;
}

// One output pixel: the area-weighted mean of the covered source pixels. The accumulator is
// 64-bit so that 16-bit samples cannot overflow it.
template <typename Sample, int Channels, int K>
void boxPixel(const SSampler &s, const unsigned char *src, unsigned char *out, int x, int y)
{
    const int64_t S = int64_t(1) << K;
    const int64_t x0 = int64_t(x) * s.stepX, x1 = x0 + s.stepX;
    const int64_t y0 = int64_t(y) * s.stepY, y1 = y0 + s.stepY;
    const int64_t cFirst = x0 >> K, cLast = std::min<int64_t>(x1 >> K, s.srcWidth - 1);
    const int64_t rFirst = y0 >> K, rLast = std::min<int64_t>(y1 >> K, s.srcHeight - 1);
    int64_t acc[Channels] = {};
    for (int64_t r = rFirst; r <= rLast; ++r) {
        const int64_t rw = footprintWeight<K>(y0, y1, r);
        if (rw == 0)
            continue;
        const Sample *row
            = reinterpret_cast<const Sample *>(src) + size_t(r) * size_t(s.srcWidth) * Channels;
        for (int64_t c = cFirst; c <= cLast; ++c) {
            const int64_t cw = footprintWeight<K>(x0, x1, c);
            if (cw == 0)
                continue;
            const int64_t w = (cw * rw) >> K;
            for (int ch = 0; ch < Channels; ++ch) {
                Sample v;
                std::memcpy(&v, row + size_t(c) * Channels + ch, sizeof v);
                acc[ch] += int64_t(v) * w;
            }
        }
    }
    for (int ch = 0; ch < Channels; ++ch) {
        const int64_t q = (acc[ch] * S) / s.area;
        int64_t v = q >> K;
        if ((q & (S - 1)) >= S / 2)
            ++v;
        const Sample o = static_cast<Sample>(v);
        std::memcpy(out + ch * sizeof(Sample), &o, sizeof o);
    }
}

template <typename Sample, int Channels, int K>
void scaleAll(const SSampler &s, const unsigned char *src, unsigned char *out, int w, int h)
{
    const size_t px = sizeof(Sample) * Channels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x, out += px)
            boxPixel<Sample, Channels, K>(s, src, out, x, y);
}

template <typename Sample, int Channels>
void scaleDepth(
    int k, const SSampler &s, const unsigned char *src, unsigned char *out, int w, int h)
{
    switch (k) {
    case 16: scaleAll<Sample, Channels, 16>(s, src, out, w, h); break;
    case 8: scaleAll<Sample, Channels, 8>(s, src, out, w, h); break;
    case 4: scaleAll<Sample, Channels, 4>(s, src, out, w, h); break;
    default: scaleAll<Sample, Channels, 2>(s, src, out, w, h); break;
    }
}

} // namespace

unsigned char *CGraflib::Scale(int newWidth, int newHeight)
{
    if (mBits != 8 && mBits != 16 && mBits != 24 && mBits != 32) {
        std::cout << "***** unsupported bitcount:" << mBits << "\n" << std::flush;
        return nullptr;
    }
    if (newWidth < 1 || newHeight < 1 || !mData || mWidth < 1 || mHeight < 1
        || !SizeAcceptable(newWidth, newHeight, mBits))
        return nullptr;
    const double ratio = (double(mWidth) / newWidth) * (double(mHeight) / newHeight);
    const int k = ratio < 16 ? 16 : ratio < 256 ? 8 : ratio < 1024 ? 4 : 2;
    SSampler s;
    s.srcWidth = mWidth;
    s.srcHeight = mHeight;
    const int64_t stepX = (int64_t(mWidth) << k) / newWidth;
    const int64_t stepY = (int64_t(mHeight) << k) / newHeight;
    // A step of zero (enlarging beyond the fixed-point resolution) has no footprint, and a
    // step beyond int32 cannot be carried by the sampler.
    if (stepX < 1 || stepY < 1 || stepX > INT32_MAX || stepY > INT32_MAX)
        return nullptr;
    s.stepX = int(stepX);
    s.stepY = int(stepY);
    s.area = (stepX * stepY) >> k;
    if (s.area < 1)
        return nullptr;
    const size_t bpp = size_t(mBits / 8);
    unsigned char *out = new unsigned char[size_t(newWidth) * newHeight * bpp];
    switch (mBits) {
    case 8: scaleDepth<uint8_t, 1>(k, s, mData, out, newWidth, newHeight); break;
    case 16: scaleDepth<int16_t, 1>(k, s, mData, out, newWidth, newHeight); break;
    case 24: scaleDepth<uint8_t, 3>(k, s, mData, out, newWidth, newHeight); break;
    default: scaleDepth<uint8_t, 4>(k, s, mData, out, newWidth, newHeight); break;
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
    target.mWidth = mWidth / 2;
    target.mHeight = mHeight / 2;
    target.mBits = mBits;
    if (!target.OpenWriteLine(targetPath)) {
        CloseReadLine();
        return false;
    }
    const size_t row = LineBytes();
    std::vector<unsigned char> in(2 * row), out(target.LineBytes() + 4);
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
