// Starts and stops our local content server (tools/contentserver) for a test.
#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

namespace testtools {

// Starts the server and returns its base URL, empty when it did not come up.
inline QString startContentServer(QProcess &server, const QStringList &arguments)
{
    server.start(QStringLiteral("python3"),
        QStringList {QStringLiteral(SOURCE_DIR "/tools/contentserver/contentserver.py")}
            + arguments);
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

inline void stopContentServer(QProcess &server)
{
    server.closeWriteChannel();
    if (!server.waitForFinished(5000))
        server.kill();
    server.waitForFinished(5000);
}

// Sets a run-time switch of the server ("status=500", "hash=wrong", ...).
inline bool controlContentServer(const QString &base, const QString &query)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(base + "/_control?" + query)));
    QSignalSpy done(reply, &QNetworkReply::finished);
    const bool ok = done.wait(10000) && reply->error() == QNetworkReply::NoError;
    reply->deleteLater();
    return ok;
}

} // namespace testtools
