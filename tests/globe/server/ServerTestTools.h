// Helpers of the map data file tests: the independent reader/writer tools/globefiles, the
// real image tools, and small fixture files.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace servertest {

inline QString python()
{
    const QString system = QStandardPaths::findExecutable("python3", {"/usr/bin"});
    return system.isEmpty() ? QStringLiteral("python3") : system;
}

struct SRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline SRun run(const QString &program, const QStringList &args)
{
    SRun r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return r;
    p.closeWriteChannel();
    p.waitForFinished(60000);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// The real ImageMagick, not a wrapper earlier in PATH.
inline QString tool(const QString &name)
{
    const QString system = "/usr/bin/" + name;
    return QFile::exists(system) ? system : QStandardPaths::findExecutable(name);
}

inline SRun runTool(const QString &name, const QStringList &args)
{
    return run(tool(name), args);
}

inline SRun globefiles(const QStringList &args)
{
    return run(python(), QStringList {SOURCE_DIR "/tools/globefiles/globefiles.py"} + args);
}

inline QJsonDocument globefilesJson(const QStringList &args)
{
    const SRun r = globefiles(args);
    return r.exitCode == 0 ? QJsonDocument::fromJson(r.out) : QJsonDocument();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
