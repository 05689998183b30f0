// Starts our small picture server (picture_server.py) on 127.0.0.1 for a test.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace notestest {

inline QString startPictureServer(QProcess &server, const QString &folder)
{
    server.start(QStringLiteral("python3"),
        {QStringLiteral(TESTS_DIR "/atlas/annotation/picture_server.py"), folder});
    if (!server.waitForStarted(10000))
        return QString();
    QElapsedTimer timer;
    timer.start();
    while (!server.canReadLine() && timer.elapsed() < 30000)
        server.waitForReadyRead(1000);
    const QByteArray line = server.readLine().trimmed();
    if (!line.startsWith("PORT "))
        return QString();
    return QStringLiteral("http://127.0.0.1:") + QString::fromLatin1(line.mid(5));
}

inline void stopPictureServer(QProcess &server)
{
    server.closeWriteChannel();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
}

inline QStringList requestsOf(const QString &folder)
{
    QFile log(folder + QStringLiteral("/requests.log"));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace notestest
