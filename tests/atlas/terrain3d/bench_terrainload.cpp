// Loading and meshing a relief with a 1024 x 1024 16-bit profile (read, byte swap, halving,
// mesh, normals and smoothing; no GL) against decoding the same profile PNG alone with libpng.
//   bench_terrainload [rounds]
#include "BenchTools.h"
#include "DirectDecode.h"
#include "terrain3d/engine/CGL_HeightMap.h"
#include "terrain3d/engine/CMapSegment.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The terrain layout: 112-byte header, 16-byte extension, the profile PNG from byte 128.
QByteArray relief(const QByteArray &profilePng)
{
    // Zero filled, so each field not set below reads as 0. The helpers write through data()
    // unchecked, so an offset plus its field's size must stay within these 128 bytes.
    QByteArray bytes(128, '\0');
    std::memcpy(bytes.data(), "MSEG", 4);
    auto putInt
        = [&bytes](int offset, qint32 v) { qToLittleEndian<qint32>(v, bytes.data() + offset); };
    // Goes through the bit pattern so that the eight bytes land little-endian on any host.
    auto putDouble = [&bytes](int offset, double v) {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        qToLittleEndian<quint64>(bits, bytes.data() + offset);
    };
    putInt(4, 112);
    putInt(8, 2);
    putDouble(16, 55.0);
    putDouble(24, 47.0);
    putDouble(32, 15.0);
    putDouble(40, 5.0);
    // The profile's start and its length in bytes: the PNG is appended right behind the 128 bytes,
    // so the start equals the block's size.
    putInt(88, 128);
    putInt(92, profilePng.size());
    putInt(96, 1);
    putInt(100, 10);
    putInt(104, 3);
    return bytes + profilePng;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    QTemporaryDir dir;
    const QString pngPath = dir.filePath("profile.png");
    QImage image(1024, 1024, QImage::Format_Grayscale16);
    for (int y = 0; y < 1024; ++y) {
        quint16 *row = reinterpret_cast<quint16 *>(image.scanLine(y));
        // Heights stay between 200 and 1400, so the cast to unsigned never wraps; column 0 is 800
        // throughout because sin(0) is 0.
        for (int x = 0; x < 1024; ++x)
            row[x] = quint16(800 + 600 * std::sin(x * 0.013) * std::cos(y * 0.021));
    }
    if (!image.save(pngPath, "PNG"))
        return 1;
    // The relief embeds the very bytes of the PNG file, so both sides of the comparison decode
    // identical compressed data.
    QFile png(pngPath);
    png.open(QIODevice::ReadOnly);
    const QString reliefPath = dir.filePath("relief.g3vizi");
    QFile out(reliefPath);
    if (!out.open(QIODevice::WriteOnly) || out.write(relief(png.readAll())) <= 0)
        return 1;
    // Flushes the buffered bytes; the segment reader opens the file by its path.
    out.close();

    // Converted here to keep the string work out of the timings.
    const std::string reliefFile = reliefPath.toStdString();
    const std::string pngFile = pngPath.toStdString();
    const benchtools::SPairTimes times = benchtools::interleave(
        rounds, 1,
        [&] {
            // Segment and mesh live inside the timed lambda, so building and destroying them
            // counts in every run.
            return benchtools::timed([&] {
                CMapSegment segment;
                if (!segment.ReadMapSegment(reliefFile) || !segment.HasUsableProfile())
                    std::exit(2);
                LatLongBox box {segment.mNorth, segment.mSouth, segment.mEast, segment.mWest};
                CGL_HeightMap mesh;
                mesh.SetLongLati(box);
                mesh.BuildMesh(segment.mProfile, segment.mNSmooth);
                // The caller frees the profile, only after the mesh has been built from it.
                CMapSegment::FreeImage(segment.mProfile);
            });
        },
        [&] { return benchtools::timed([&] { directdecode::directPng(pngFile.c_str()); }); });
    benchtools::report("relief 1024x1024 16-bit: load and mesh", "libpng decode alone", times);
    return 0;
}
