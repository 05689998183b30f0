// bench_graflib <picture.png> <picture.jpg> [rounds]: the globe's image library on a large
// picture (the README's command makes one of 8000 x 4000). Decoding with its PNG and JPEG
// classes against libpng and libjpeg straight into one block, each pass in a child process of
// its own so that the peak memory printed is the pass's own; and CGraflib::Scale of the 24-bit
// picture to 1/4, 1/2 and 3/8 of its size against a plain box filter (block means for the
// whole-number factors, an area-weighted separable filter for 3/8). Lines end with the ratio
// of the medians of CPU time.
#include "BenchTools.h"
#include "DirectDecode.h"
#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using directdecode::fail;

// Mean of each f x f block of an RGB picture, rounded half up.
void blockMeans(const unsigned char *src, int width, int height, int f, unsigned char *out)
{
    const int w = width / f, h = height / f, n = f * f;
    std::vector<uint32_t> sum(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 0u);
        for (int r = y * f; r < (y + 1) * f; ++r) {
            const unsigned char *p = src + size_t(r) * width * 3;
            for (int x = 0; x < w; ++x)
                for (int i = 0; i < f; ++i, p += 3) {
                    sum[size_t(x) * 3] += p[0];
                    sum[size_t(x) * 3 + 1] += p[1];
                    sum[size_t(x) * 3 + 2] += p[2];
                }
        }
        unsigned char *o = out + size_t(y) * w * 3;
        for (size_t i = 0; i < sum.size(); ++i)
            o[i] = (unsigned char)((sum[i] + n / 2) / n);
    }
}

// Covered fraction of every source index for each output index along one axis.
struct SWeights
{
    std::vector<int> first;
    std::vector<std::vector<float>> weights;
};

SWeights axisWeights(int source, int target)
{
    SWeights w;
    const double step = double(source) / target;
    for (int i = 0; i < target; ++i) {
        const double a = i * step, b = a + step;
        const int first = int(a), last = std::min(source - 1, int(std::ceil(b)) - 1);
        w.first.push_back(first);
        std::vector<float> row;
        for (int c = first; c <= last; ++c)
            row.push_back(float((std::min(b, c + 1.0) - std::max(a, double(c))) / step));
        w.weights.push_back(row);
    }
    return w;
}

// Area-weighted box filter of an RGB picture, separable: rows first, then columns.
void separableBox(const unsigned char *src, int width, int height, int w, int h, unsigned char *out)
{
    const SWeights cols = axisWeights(width, w), rows = axisWeights(height, h);
    std::vector<float> line(size_t(w) * 3), acc(size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), 0.f);
        for (size_t k = 0; k < rows.weights[size_t(y)].size(); ++k) {
            const unsigned char *p = src + size_t(rows.first[size_t(y)] + int(k)) * width * 3;
            for (int x = 0; x < w; ++x) {
                float r = 0, g = 0, b = 0;
                const unsigned char *q = p + size_t(cols.first[size_t(x)]) * 3;
                for (const float cw : cols.weights[size_t(x)]) {
                    r += cw * q[0];
                    g += cw * q[1];
                    b += cw * q[2];
                    q += 3;
                }
                line[size_t(x) * 3] = r;
                line[size_t(x) * 3 + 1] = g;
                line[size_t(x) * 3 + 2] = b;
            }
            const float rw = rows.weights[size_t(y)][k];
            for (size_t i = 0; i < acc.size(); ++i)
                acc[i] += rw * line[i];
        }
        unsigned char *o = out + size_t(y) * w * 3;
        for (size_t i = 0; i < acc.size(); ++i)
            o[i] = (unsigned char)std::min(255.f, acc[i] + 0.5f);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_graflib <picture.png> <picture.jpg> [rounds]\n");
        return 2;
    }
    const char *pngPath = argv[1];
    const char *jpegPath = argv[2];
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::printf("CPU time, medians of %d rounds after 1 warm-up round\n", rounds);

    directdecode::benchReaders<CGraflibPng, CGraflibJpeg>(
        pngPath, jpegPath, rounds, [](auto &image) { return image.mData; });

    CGraflibPng picture;
    if (!picture.Read(pngPath) || picture.mBits != 24)
        fail("reading the 24-bit picture");
    const int width = picture.mWidth, height = picture.mHeight;
    const size_t bytes = size_t(width) * height * 3;
    struct SFactor
    {
        const char *name;
        int numerator, denominator;
    };
    for (const SFactor f : {SFactor {"1/4", 1, 4}, SFactor {"1/2", 1, 2}, SFactor {"3/8", 3, 8}}) {
        const int w = width * f.numerator / f.denominator;
        const int h = height * f.numerator / f.denominator;
        CGraflibPng image;
        const benchtools::SPairTimes t = benchtools::interleave(
            rounds, 1,
            [&] {
                // A fresh copy each round: Scale replaces the picture it holds.
                image.mData = new unsigned char[bytes];
                std::memcpy(image.mData, picture.mData, bytes);
                image.mWidth = width;
                image.mHeight = height;
                image.mBits = 24;
                const double spent = benchtools::timed([&] {
                    if (!image.Scale(w, h))
                        fail("CGraflib::Scale");
                });
                delete[] image.mData;
                image.mData = nullptr;
                return spent;
            },
            [&] {
                // Allocated alike: a fresh copy in, a new block out, the copy freed.
                auto *copy = new unsigned char[bytes];
                std::memcpy(copy, picture.mData, bytes);
                unsigned char *out = nullptr;
                const double spent = benchtools::timed([&] {
                    out = new unsigned char[size_t(w) * h * 3];
                    if (f.numerator == 1)
                        blockMeans(copy, width, height, f.denominator, out);
                    else
                        separableBox(copy, width, height, w, h, out);
                    delete[] copy;
                });
                delete[] out;
                return spent;
            });
        benchtools::report(std::string("CGraflib::Scale to ") + f.name,
            f.numerator == 1 ? "block means" : "separable box filter", t);
    }
    delete[] picture.mData;
    return 0;
}
