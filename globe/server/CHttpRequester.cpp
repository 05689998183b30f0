#include "server/CHttpRequester.h"

#include "server/ServerSettings.h"
#include "util/TraceHooks.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

const unsigned int kTraceRequester = 0x2000;
// What Qt may hold of a reply before the body is taken out of it. Qt keeps every piece of a
// chunked reply apart, a 1-byte chunk at about 150 bytes with its queued hand-over: while the
// reader is busy the window fills, and 16 KB of such pieces took 2.5 MB.
const qint64 kReadWindow = 4 * 1024;
const char kKeptBodyName[] = "sphaerixKeptBody";
// Set on a reply that a time bound ended: its abort is a time-out, not a cancel.
const char kTimedOutProperty[] = "sphaerixTimedOut";

// The body taken out of a reply as it arrives, in one block that never grows past the limit.
class CKeptBody : public QObject
{
public:
    explicit CKeptBody(QObject *parent)
        : QObject(parent)
    {
        setObjectName(QLatin1String(kKeptBodyName));
    }
    QByteArray mBody;
    bool mOver = false;
};

CKeptBody *keptBody(const QNetworkReply *reply)
{
    return reply ? dynamic_cast<CKeptBody *>(reply->findChild<QObject *>(
               QLatin1String(kKeptBodyName), Qt::FindDirectChildrenOnly))
                 : nullptr;
}

// Moves what the reply holds into the kept body; past the limit the reply is aborted and the
// body dropped.
void takeAvailable(QNetworkReply *reply, CKeptBody *kept, qint64 limit)
{
    const qint64 n = reply->bytesAvailable();
    if (n <= 0 || kept->mOver)
        return;
    const qint64 size = kept->mBody.size();
    if (size + n > limit) {
        kept->mOver = true;
        kept->mBody = QByteArray();
        if (reply->isRunning())
            reply->abort();
        return;
    }
    const qint64 need = size + n;
    if (need > kept->mBody.capacity())
        kept->mBody.reserve(
            int(std::min(limit, std::max(need, 2 * qint64(kept->mBody.capacity())))));
    kept->mBody.resize(int(need));
    const qint64 got = reply->read(kept->mBody.data() + size, n);
    kept->mBody.resize(int(size + std::max<qint64>(got, 0)));
}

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
    // One block of an int holds the body.
    const qint64 limit = std::min<qint64>(ServerSettings().mReplyLimit, INT_MAX / 2);
    if (limit > 0) {
        // Progress comes only every 100 ms, by when a fast server has sent hundreds of
        // megabytes more (a chunked reply names no total). The body is taken out of the reply
        // as it arrives, into one block held to the limit; Qt's transfer waits while its small
        // buffer is full, and a body past the limit ends it.
        auto *kept = new CKeptBody(reply);
        reply->setReadBufferSize(kReadWindow);
        QObject::connect(reply, &QNetworkReply::readyRead, kept,
            [reply, kept, limit] { takeAvailable(reply, kept, limit); });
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
        if (reply->isRunning()) {
            reply->setProperty(kTimedOutProperty, true);
            reply->abort();
        }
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
        if (reply->isRunning()) {
            reply->setProperty(kTimedOutProperty, true);
            reply->abort();
        }
    });
}

bool ReplyTimedOut(const QNetworkReply *reply)
{
    return reply && reply->property(kTimedOutProperty).toBool();
}

bool ReplyOverLimit(QNetworkReply *reply)
{
    const qint64 limit = ServerSettings().mReplyLimit;
    if (CKeptBody *kept = keptBody(reply))
        return kept->mOver
            || (reply->isOpen() && kept->mBody.size() + reply->bytesAvailable() > limit);
    return limit > 0 && reply->isOpen() && reply->bytesAvailable() > limit;
}

QByteArray ReplyBody(QNetworkReply *reply)
{
    QByteArray body;
    if (CKeptBody *kept = keptBody(reply)) {
        body.swap(kept->mBody);
        kept->mBody = QByteArray();
    }
    if (reply->isOpen())
        body += reply->readAll();
    return body;
}

qint64 ReplyBufferedBytes(const QNetworkReply *reply)
{
    const CKeptBody *kept = keptBody(reply);
    return (kept ? kept->mBody.capacity() : 0) + (reply->isOpen() ? reply->bytesAvailable() : 0);
}
