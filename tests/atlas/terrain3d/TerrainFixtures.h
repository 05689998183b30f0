// Relief files for the terrain tests, written by the project's independent segment writer
// (tools/globefiles) from pictures made here.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <functional>

#include "../../TestFolders.h"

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

inline bool runWriter(const QStringList &arguments)
{
    QProcess process;
    process.start("python3",
        QStringList {testtools::sourcePath("tools/globefiles/globefiles.py")} + arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

inline bool writeJson(const QString &path, const QJsonDocument &document)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(document.toJson()) > 0;
}

// Runs "globefiles.py g3vizi-write out spec"; true on success.
inline bool writeSegment(const QString &out, const QJsonObject &spec)
{
    const QString specPath = out + ".json";
    return writeJson(specPath, QJsonDocument(spec)) && runWriter({"g3vizi-write", out, specPath});
}

// Writes every (out, spec) pair in one writer run: an interpreter start costs seconds on a
// busy machine, so a test writes its whole set once rather than once per row.
inline bool writeSegments(const QString &specPath, const QList<QPair<QString, QJsonObject>> &files)
{
    QJsonArray list;
    for (const auto &file : files)
        list.append(QJsonObject {{"out", file.first}, {"spec", file.second}});
    return writeJson(specPath, QJsonDocument(list)) && runWriter({"g3vizi-write-many", specPath});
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
