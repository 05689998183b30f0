// Starts and stops our local content server (tools/contentserver) for a test.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"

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
    return startPythonServer(
        server, testtools::sourcePath("tools/contentserver/contentserver.py"), arguments);
}

inline void stopContentServer(QProcess &server)
{
    stopPythonServer(server);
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
