// basemap --mask land.png --lines lines.png --ramp ramp.ppm --sea R,G,B --shelf R,G,B
//         --blur SIGMA --out picture.ppm [--small WxH small.png]
//
// Puts one base picture of the globe together from GMT's drawings: the sea in its open-sea
// colour, lighter over the coastal shelf (the land mask blurred), the land in the colour of
// its row's latitude (one pixel column of the ramp picture per row), then the lines with their
// own alpha on top. The land mask is white on land and black on water, anti-aliased at the
// coast. Writes a binary PPM (for cjpeg) and optionally a small smooth-scaled PNG copy.
// Plain integer and float arithmetic in a fixed order: the same input gives the same bytes.
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

bool parseColour(const QString &text, float rgb[3])
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const int v = parts[i].toInt(&ok);
        if (!ok || v < 0 || v > 255)
            return false;
        rgb[i] = float(v);
    }
    return true;
}

// One pass of a running box filter of radius r along rows (step 1) or columns (step w),
// edges clamped.
void boxPass(std::vector<float> &v, int w, int h, int r, bool rows)
{
    const int n = rows ? w : h, lines = rows ? h : w;
    std::vector<float> line(n), out(n);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i)
            line[i] = rows ? v[l * w + i] : v[i * w + l];
        float sum = 0;
        for (int k = -r; k <= r; ++k)
            sum += line[std::clamp(k, 0, n - 1)];
        for (int i = 0; i < n; ++i) {
            out[i] = sum / float(2 * r + 1);
            sum += line[std::min(i + r + 1, n - 1)] - line[std::max(i - r, 0)];
        }
        for (int i = 0; i < n; ++i)
            (rows ? v[l * w + i] : v[i * w + l]) = out[i];
    }
}

// The shelf weight per pixel (0 open sea .. 1 at and near the coast): the mask averaged down
// by 4, blurred by three box passes each way (close to a Gaussian), levelled so that 55 %
// coverage counts as full, and scaled up bilinearly.
std::vector<float> shelfWeights(const std::vector<float> &mask, int W, int H, float sigma)
{
    const int w = W / 4, h = H / 4;
    std::vector<float> small(size_t(w) * h, 0.f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float s = 0;
            for (int dy = 0; dy < 4; ++dy)
                for (int dx = 0; dx < 4; ++dx)
                    s += mask[size_t(4 * y + dy) * W + 4 * x + dx];
            small[size_t(y) * w + x] = s / 16.f;
        }
    // Three box passes of radius r have the variance of a Gaussian with sigma² = r(r+1).
    const float s = sigma / 4.f;
    const int r = std::max(1, int(std::lround((std::sqrt(1.f + 4.f * s * s) - 1.f) / 2.f)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(small, w, h, r, true);
        boxPass(small, w, h, r, false);
    }
    for (float &v : small)
        v = std::min(1.f, v / 0.55f);
    std::vector<float> out(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
        const float fy = std::clamp((y + 0.5f) / 4.f - 0.5f, 0.f, float(h - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, h - 1);
        const float ty = fy - y0;
        for (int x = 0; x < W; ++x) {
            const float fx = std::clamp((x + 0.5f) / 4.f - 0.5f, 0.f, float(w - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, w - 1);
            const float tx = fx - x0;
            const float a = small[size_t(y0) * w + x0] * (1 - tx) + small[size_t(y0) * w + x1] * tx;
            const float b = small[size_t(y1) * w + x0] * (1 - tx) + small[size_t(y1) * w + x1] * tx;
            out[size_t(y) * W + x] = a * (1 - ty) + b * ty;
        }
    }
    return out;
}

int fail(const char *text, const QString &what = QString())
{
    std::fprintf(stderr, "basemap: %s %s\n", text, qPrintable(what));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString maskPath, linesPath, rampPath, outPath, smallPath;
    float sea[3] = {}, shelf[3] = {};
    float sigma = 0;
    int smallW = 0, smallH = 0;
    bool haveSea = false, haveShelf = false;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString &a = args[i], &v = args[i + 1];
        if (a == QLatin1String("--mask")) {
            maskPath = v;
        } else if (a == QLatin1String("--lines")) {
            linesPath = v;
        } else if (a == QLatin1String("--ramp")) {
            rampPath = v;
        } else if (a == QLatin1String("--out")) {
            outPath = v;
        } else if (a == QLatin1String("--sea")) {
            haveSea = parseColour(v, sea);
        } else if (a == QLatin1String("--shelf")) {
            haveShelf = parseColour(v, shelf);
        } else if (a == QLatin1String("--blur")) {
            sigma = v.toFloat();
        } else if (a == QLatin1String("--small") && i + 2 < args.size()) {
            const QStringList wh = v.split(QLatin1Char('x'));
            if (wh.size() == 2) {
                smallW = wh[0].toInt();
                smallH = wh[1].toInt();
            }
            smallPath = args[++i + 1];
        } else {
            return fail("unknown option", a);
        }
    }
    if (maskPath.isEmpty() || linesPath.isEmpty() || rampPath.isEmpty() || outPath.isEmpty()
        || !haveSea || !haveShelf || sigma <= 0) {
        std::fprintf(stderr,
            "usage: basemap --mask land.png --lines lines.png --ramp ramp.ppm --sea R,G,B"
            " --shelf R,G,B --blur SIGMA --out picture.ppm [--small WxH small.png]\n");
        return 2;
    }

    const QImage mask = QImage(maskPath).convertToFormat(QImage::Format_Grayscale8);
    const QImage lines = QImage(linesPath).convertToFormat(QImage::Format_RGBA8888);
    const QImage ramp = QImage(rampPath).convertToFormat(QImage::Format_RGB888);
    if (mask.isNull())
        return fail("cannot read", maskPath);
    const int W = mask.width(), H = mask.height();
    if (W < 4 || H < 4)
        return fail("mask too small", maskPath);
    if (lines.size() != mask.size())
        return fail("lines do not match the mask", linesPath);
    if (ramp.height() != H)
        return fail("ramp needs one row per picture row", rampPath);

    std::vector<float> m(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
        const uchar *row = mask.constScanLine(y);
        for (int x = 0; x < W; ++x)
            m[size_t(y) * W + x] = row[x] / 255.f;
    }
    const std::vector<float> s = shelfWeights(m, W, H, sigma);

    QByteArray ppm
        = QByteArray("P6\n") + QByteArray::number(W) + ' ' + QByteArray::number(H) + "\n255\n";
    const int header = ppm.size();
    ppm.resize(header + W * H * 3);
    uchar *out = reinterpret_cast<uchar *>(ppm.data()) + header;
    for (int y = 0; y < H; ++y) {
        const uchar *land = ramp.constScanLine(y);
        const uchar *line = lines.constScanLine(y);
        for (int x = 0; x < W; ++x) {
            const size_t i = size_t(y) * W + x;
            const float a = line[4 * x + 3] / 255.f;
            for (int c = 0; c < 3; ++c) {
                const float water = sea[c] + (shelf[c] - sea[c]) * s[i];
                const float ground = water + (land[c] - water) * m[i];
                const float v = ground + (line[4 * x + c] - ground) * a;
                *out++ = uchar(std::clamp(int(std::lround(v)), 0, 255));
            }
        }
    }
    QFile f(outPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(ppm) != ppm.size())
        return fail("cannot write", outPath);
    f.close();

    if (!smallPath.isEmpty()) {
        if (smallW <= 0 || smallH <= 0)
            return fail("bad size for the small copy");
        const QImage picture(reinterpret_cast<const uchar *>(ppm.constData()) + header, W, H, W * 3,
            QImage::Format_RGB888);
        const QImage small
            = picture.scaled(smallW, smallH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!small.save(smallPath, "PNG"))
            return fail("cannot write", smallPath);
    }
    return 0;
}
