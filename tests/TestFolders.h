// The checkout's source folder and the build folder, as the tests see them at run time.
// They are not compiled in: a path in the compile would keep a second checkout from sharing the
// compiler cache. CTest sets TEST_SOURCE_DIR and TEST_BUILD_DIR; a test program started by hand
// finds test-folders.txt, written by CMake into the build folder, above its own executable.
// Header only, Qt Core only; safe to use before a QCoreApplication exists.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

namespace testtools {

namespace folders {

// The value of a "key=value" line of the nearest test-folders.txt above the executable.
inline QString fromFile(const QString &key)
{
    QDir dir = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).dir();
    do {
        QFile file(dir.filePath(QStringLiteral("test-folders.txt")));
        if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine()).trimmed();
                if (line.startsWith(key + '='))
                    return line.mid(key.size() + 1);
            }
            return QString();
        }
    } while (dir.cdUp());
    return QString();
}

inline QString find(const char *variable, const QString &key)
{
    QString dir = qEnvironmentVariable(variable);
    if (dir.isEmpty())
        dir = fromFile(key);
    if (dir.isEmpty())
        qWarning("%s is not set and no test-folders.txt lies above the test program", variable);
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

} // namespace folders

inline const QString &sourceDir()
{
    static const QString dir = folders::find("TEST_SOURCE_DIR", QStringLiteral("source"));
    return dir;
}

inline const QString &buildDir()
{
    static const QString dir = folders::find("TEST_BUILD_DIR", QStringLiteral("build"));
    return dir;
}

inline QString testsDir()
{
    return sourceDir() + QStringLiteral("/tests");
}

// A path below one of the folders, e.g. sourcePath("tools/tpxfile/tpxfile.py").
inline QString sourcePath(const QString &relative)
{
    return sourceDir() + '/' + relative;
}

inline QString buildPath(const QString &relative)
{
    return buildDir() + '/' + relative;
}

inline QString testsPath(const QString &relative)
{
    return testsDir() + '/' + relative;
}

} // namespace testtools
