// Starts our small picture server (picture_server.py) on 127.0.0.1 for a test.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace notestest {

// Lets a test run the picture server in a process it owns, on a folder it passes, and read the
// logged requests from that folder.
inline QString startPictureServer(QProcess &server, const QString &folder)
{
    return testtools::startPythonServer(
        server, testtools::testsPath("atlas/annotation/picture_server.py"), {folder});
}

inline void stopPictureServer(QProcess &server)
{
    testtools::stopPythonServer(server);
}

// One entry per non-empty line, in file order; a log that cannot be opened gives an empty list.
inline QStringList requestsOf(const QString &folder)
{
    QFile log(folder + QStringLiteral("/requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace notestest
