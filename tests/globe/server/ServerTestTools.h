// Helpers of the map data file tests: the independent reader/writer tools/globefiles, the
// real image tools, and small fixture files.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace servertest {

using testtools::readFile;
using testtools::runTool;
using testtools::SToolResult;
using testtools::writeFile;

inline SToolResult globefiles(const QStringList &args)
{
    return testtools::runPython(testtools::sourcePath("tools/globefiles/globefiles.py"), args);
}

inline QJsonDocument globefilesJson(const QStringList &args)
{
    const SToolResult r = globefiles(args);
    return r.exitCode == 0 ? QJsonDocument::fromJson(r.out) : QJsonDocument();
}

inline bool writeJson(const QString &path, const QVariant &value)
{
    return writeFile(path, QJsonDocument::fromVariant(value).toJson());
}

// A JPEG of one colour made by ImageMagick (JFIF).
inline bool makeJpeg(const QString &path, int width, int height, const QString &colour)
{
    return runTool("convert",
               {"-size", QString("%1x%2").arg(width).arg(height), "xc:" + colour, "-quality", "95",
                   path})
               .exitCode
        == 0;
}

inline const char *c(const QString &s)
{
    static QByteArray keep[8];
    static int next = 0;
    QByteArray &slot = keep[next++ % 8];
    slot = QFile::encodeName(s);
    return slot.constData();
}

} // namespace servertest
