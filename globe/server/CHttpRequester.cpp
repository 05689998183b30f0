#include "server/CHttpRequester.h"

#include "server/ServerSettings.h"
#include "util/TraceHooks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <cstring>

namespace {

const unsigned int kTraceRequester = 0x2000;
const qint64 kReadRoomPastLimit = 1024 * 1024;

QNetworkRequest makeRequest(const QString &url, bool keepAlive)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/tpx"));
    request.setRawHeader("User-Agent", GetUserAgent());
    if (keepAlive) {
        request.setRawHeader("Keep-Alive", "timeout=5, max=100");
        request.setRawHeader("Connection", "Keep-Alive");
    }
    return request;
}

} // namespace

CHttpRequester::CHttpRequester(QNetworkAccessManager *manager)
    : mManager(manager)
{
}

QNetworkReply *CHttpRequester::Get(const char *path)
{
    return startGet(QLatin1String(mHttps ? "https://" : "http://") + mHost, path, true);
}

QNetworkReply *CHttpRequester::Get(const char *host, const char *path)
{
    return startGet(QLatin1String("http://") + QString::fromUtf8(host), path, false);
}

QNetworkReply *CHttpRequester::startGet(QString url, const char *path, bool keepAlive)
{
    if (!mNoPort)
        url += QLatin1Char(':') + mPort;
    url += QString::fromUtf8(path);
    // Without the query: it may carry the aerial service's application code.
    LogTextValue(
        "GET url=", url.section(QLatin1Char('?'), 0, 0).toUtf8().constData(), kTraceRequester);
    QNetworkReply *reply = mManager->get(makeRequest(url, keepAlive));
    GuardReply(reply);
    return reply;
}

QNetworkReply *CHttpRequester::Post(const char *host, const char *path, const QByteArray &body)
{
    const QString url
        = QLatin1String("http://") + QString::fromUtf8(host) + QString::fromUtf8(path);
    QNetworkReply *reply = mManager->post(makeRequest(url, false), body);
    GuardReply(reply);
    return reply;
}

const char *GetUserAgent()
{
    static char *buffer = nullptr;
    if (!buffer) {
        static char storage[256];
        std::strcpy(storage, "Sphaerix 4.0 ");
        std::strcat(storage, "/ Windows");
        buffer = storage;
    }
    return buffer;
}

void GuardReply(QNetworkReply *reply)
{
    if (!reply)
        return;
    const qint64 limit = ServerSettings().mReplyLimit;
    if (limit > 0) {
        // Progress comes only every 100 ms, by when a fast server has sent hundreds of
        // megabytes more (a chunked reply names no total). The reply's buffer stops a little
        // past the limit instead, where Qt's transfer waits, and a buffer past the limit ends
        // it. Qt hands data on in blocks (64 KB) and may wait up to a block short of the
        // buffer's size, so the room above the limit is many blocks wide.
        reply->setReadBufferSize(limit + kReadRoomPastLimit);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, limit] {
            if (reply->bytesAvailable() > limit && reply->isRunning())
                reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
            [reply, limit](qint64 received, qint64 total) {
                if ((received > limit || total > limit) && reply->isRunning())
                    reply->abort();
            });
    }
    const int idleMs = ServerSettings().mTransferIdleMs;
    if (idleMs <= 0)
        return;
    // Every sign of life (headers, a byte up or down) starts the idle time afresh.
    auto *idle = new QTimer(reply);
    idle->setSingleShot(true);
    idle->setInterval(idleMs);
    QObject::connect(idle, &QTimer::timeout, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
    auto restart = [idle] { idle->start(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, idle, restart);
    QObject::connect(reply, &QNetworkReply::downloadProgress, idle, restart);
    QObject::connect(reply, &QNetworkReply::uploadProgress, idle, restart);
    QObject::connect(reply, &QNetworkReply::finished, idle, &QTimer::stop);
    idle->start();
}

void LimitReplyTime(QNetworkReply *reply, int ms)
{
    if (!reply || ms <= 0)
        return;
    QTimer::singleShot(ms, reply, [reply] {
        if (reply->isRunning())
            reply->abort();
    });
}

bool ReplyOverLimit(QNetworkReply *reply)
{
    const qint64 limit = ServerSettings().mReplyLimit;
    return limit > 0 && reply->bytesAvailable() > limit;
}
