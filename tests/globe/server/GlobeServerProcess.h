// Our stand-in for the globe's servers (tools/globeserver) in a test: started on 127.0.0.1
// with an ephemeral port, switched at run time, asked what it received, and ended with the
// test. Header only.
#pragma once

#include "../../TestFolders.h"
#include "../../TestTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QStringList>
#include <QTimer>

#include <cstring>
#include <functional>

// One request of the globe's file service: command (0 save, 1 load, 3 delete), user, folder,
// file and the uploaded bytes.
struct GlobeFileRequest
{
    int mCommand = -1;
    QString mUser;
    QString mFolder;
    QString mFile;
    QByteArray mData;
};

class GlobeServerProcess
{
public:
    ~GlobeServerProcess() { Stop(); }

    // False when the server did not come up; Error() tells why.
    bool Start(const QStringList &arguments = QStringList())
    {
        mProcess.setProcessChannelMode(QProcess::SeparateChannels);
        mProcess.start(testtools::python(),
            QStringList {testtools::sourcePath("tools/globeserver/globeserver.py"), "--watch-stdin",
                // Drawn tiles are kept for every test and run.
                "--tile-cache", testtools::buildPath("globeserver/tilecache")}
                + arguments);
        if (!mProcess.waitForStarted(10000))
            return fail("globeserver did not start");
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 60000) {
            while (mProcess.canReadLine()) {
                const QByteArray line = mProcess.readLine().trimmed();
                if (line.startsWith("PORT "))
                    mPort = line.mid(5).toInt();
                else if (line.startsWith("CERT "))
                    mCertificate = QString::fromLocal8Bit(line.mid(5));
            }
            // The certificate line follows the port at once when there is one.
            if (mPort > 0 && (!mCertificate.isEmpty() || !wantsCertificate(arguments)))
                return true;
            if (mProcess.state() != QProcess::Running)
                return fail("globeserver ended: " + mProcess.readAllStandardError());
            mProcess.waitForReadyRead(500);
        }
        return mPort > 0 || fail("globeserver printed no port");
    }

    void Stop()
    {
        if (mProcess.state() == QProcess::NotRunning)
            return;
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(5000)) {
            mProcess.kill();
            mProcess.waitForFinished(5000);
        }
    }

    int Port() const { return mPort; }
    // "127.0.0.1:<port>": a host text that carries the port.
    QString Host() const { return QStringLiteral("127.0.0.1:%1").arg(mPort); }
    QString Certificate() const { return mCertificate; }
    QString Error() const { return mError; }

    // Sets switches of the server (name=value pairs).
    bool Control(const QString &query) { return !get("/_control?" + query).isNull(); }
    bool Reset() { return !get("/_reset").isNull(); }

    // The requests the server saw since the last reset, oldest first.
    // Any request of the stand-in, answered as the switches say; null when it failed.
    QByteArray Fetch(const QString &path) { return get(path); }
    QJsonArray Requests() { return QJsonDocument::fromJson(get("/_requests")).array(); }
    QJsonObject State() { return QJsonDocument::fromJson(get("/_state")).object(); }

    // The requests' targets (path and query as sent).
    // The file service's requests so far, decoded from their 128-byte headers.
    QList<GlobeFileRequest> FileRequests()
    {
        QList<GlobeFileRequest> out;
        for (const QJsonValue &r : Requests()) {
            const QJsonObject o = r.toObject();
            if (o["method"].toString() != "POST" || !o["target"].toString().contains("/iffiles"))
                continue;
            const QByteArray body = QByteArray::fromHex(o["body"].toString().toLatin1());
            if (body.size() < 128)
                continue;
            GlobeFileRequest f;
            std::memcpy(&f.mCommand, body.constData() + 8, 4);
            f.mUser = headerName(body, 16);
            f.mFolder = headerName(body, 48);
            f.mFile = headerName(body, 80);
            f.mData = body.mid(128);
            out << f;
        }
        return out;
    }

    QStringList Targets()
    {
        QStringList out;
        for (const QJsonValue &r : Requests())
            out << r.toObject().value("target").toString();
        return out;
    }

private:
    static QString headerName(const QByteArray &body, int offset)
    {
        const QByteArray field = body.mid(offset, 32);
        const int end = field.indexOf('\0');
        return QString::fromUtf8(end < 0 ? field : field.left(end));
    }

    static bool wantsCertificate(const QStringList &arguments)
    {
        return !arguments.contains(QStringLiteral("--tls-cert"));
    }

    bool fail(const QString &text)
    {
        mError = text;
        return false;
    }

    // A control request on its own manager, past any application proxy a test has set.
    QByteArray get(const QString &path)
    {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkReply *reply = manager.get(QNetworkRequest(QUrl("http://" + Host() + path)));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        QByteArray body; // null for a failed request
        if (reply->error() == QNetworkReply::NoError) {
            body = reply->readAll();
            if (body.isNull())
                body = QByteArray("");
        }
        delete reply;
        return body;
    }

    QProcess mProcess;
    int mPort = 0;
    QString mCertificate;
    QString mError;
};

namespace servertest {

// Runs the event loop until the condition holds or the time is up.
inline bool waitFor(const std::function<bool()> &condition, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace servertest
