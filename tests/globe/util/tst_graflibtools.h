// Helpers of the image-library tests: running the real image tools and small fixtures.
#pragma once

#include "../../TestTools.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Skips the running test alone when a tool it needs is missing; the tool-free tests still run.
#define GRAFLIB_REQUIRE_TOOL(name)                                                                 \
    do {                                                                                           \
        if (graflibtest::toolPath(QStringLiteral(name)).isEmpty())                                 \
            QSKIP(name " is not installed");                                                       \
    } while (false)

namespace graflibtest {

using testtools::readFile;
using testtools::runTool;
using testtools::SToolResult;
using testtools::toolPath;
using testtools::writeFile;

// Decoded pixels of an image file as ImageMagick sees them ("rgb", "rgba" or "gray"). Its TGA
// reader keeps the stored order and records the origin as orientation; -auto-orient applies it.
inline QByteArray magickPixels(
    const QString &file, const QString &format, const QStringList &extra = {})
{
    QStringList args {file};
    args << "-auto-orient" << extra << "-depth"
         << "8" << (format + ":-");
    const SToolResult r = runTool("convert", args);
    return r.exitCode == 0 ? r.out : QByteArray();
}

// A w x h RGB image with runs and noise, so run-length coding has both packet kinds.
inline QByteArray patternRgb(int w, int h, unsigned seed = 7)
{
    QByteArray px(w * h * 3, '\0');
    unsigned s = seed;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char *p = reinterpret_cast<unsigned char *>(px.data()) + 3 * (y * w + x);
            if (x < w / 3) {
                p[0] = 200;
                p[1] = static_cast<unsigned char>(10 * y);
                p[2] = 30;
            } else {
                s = s * 1103515245u + 12345u;
                p[0] = (s >> 16) & 0xFF;
                p[1] = (s >> 8) & 0xFF;
                p[2] = static_cast<unsigned char>(x * 20);
            }
        }
    return px;
}

inline QByteArray ppm(int w, int h, const QByteArray &rgb)
{
    return QByteArray("P6\n") + QByteArray::number(w) + " " + QByteArray::number(h) + "\n255\n"
        + rgb;
}

inline QByteArray pgm(int w, int h, const QByteArray &grey)
{
    return QByteArray("P5\n") + QByteArray::number(w) + " " + QByteArray::number(h) + "\n255\n"
        + grey;
}

// Body of a binary PPM/PGM (the header has exactly three whitespace-terminated fields after
// the magic as our tools write it).
inline QByteArray netpbmBody(const QByteArray &file)
{
    int fields = 0, i = 0;
    while (i < file.size() && fields < 4) {
        while (i < file.size() && QChar(file[i]).isSpace())
            ++i;
        if (i < file.size() && file[i] == '#') {
            while (i < file.size() && file[i] != '\n')
                ++i;
            continue;
        }
        while (i < file.size() && !QChar(file[i]).isSpace())
            ++i;
        ++fields;
    }
    return file.mid(i + 1);
}

inline QByteArray bytesOf(const unsigned char *data, size_t n)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(n));
}

} // namespace graflibtest
