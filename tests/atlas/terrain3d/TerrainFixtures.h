// Relief files for the terrain tests, written by the project's independent segment writer
// (tools/globefiles) from pictures made here.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QtEndian>

#include <functional>

namespace terrainfixtures {

// A 16-bit grey PNG whose samples are value(x, y) as signed heights.
inline bool writeProfilePng16(
    const QString &path, int w, int h, const std::function<int(int, int)> &value)
{
    QImage image(w, h, QImage::Format_Grayscale16);
    for (int y = 0; y < h; ++y) {
        quint16 *row = reinterpret_cast<quint16 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            row[x] = quint16(qint16(value(x, y)));
    }
    return image.save(path, "PNG");
}

inline bool writeProfilePng8(const QString &path, int w, int h, int value)
{
    QImage image(w, h, QImage::Format_Grayscale8);
    image.fill(value);
    return image.save(path, "PNG");
}

inline bool writePicture(const QString &path, int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_RGB888);
    image.fill(colour);
    return image.save(path);
}

// Runs "globefiles.py g3vizi-write out spec"; true on success.
inline bool writeSegment(const QString &out, const QJsonObject &spec)
{
    const QString specPath = out + ".json";
    QFile file(specPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(spec).toJson());
    file.close();
    QProcess process;
    process.start("python3",
        {QStringLiteral(SOURCE_DIR "/tools/globefiles/globefiles.py"), "g3vizi-write", out,
            specPath});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

inline QJsonObject terrainSpec(double north, double south, double east, double west)
{
    QJsonObject spec;
    spec["layout"] = "terrain";
    spec["north"] = north;
    spec["south"] = south;
    spec["east"] = east;
    spec["west"] = west;
    return spec;
}

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(bytes) == bytes.size();
}

inline void putInt32(QByteArray &bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

} // namespace terrainfixtures
