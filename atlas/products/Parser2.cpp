#include "products/Parser2.h"

#include "products/NetworkErrorReport.h"
#include "products/ReplyTimeout.h"
#include "products/TransferGuard.h"
#include "products/ZRNetworkManager.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>

#include <utility>

namespace {

// What Qt may hold of a list reply before the parser takes it. Without a bound Qt queues
// every received block, so a reply in tiny chunks costs many times its size in blocks before
// the size limit is even counted.
constexpr qint64 kReplyWindowBytes = 64 * 1024;

// The body of a list reply taken as it comes, in one block; a child of its reply, found by
// its name (the class has no meta-object of its own to be found by).
class KeptBody : public QObject
{
public:
    explicit KeptBody(QNetworkReply *reply)
        : QObject(reply)
    {
        setObjectName(name());
        connect(
            reply, &QNetworkReply::readyRead, this, [this, reply] { bytes += reply->readAll(); });
    }

    static QByteArray take(QNetworkReply *reply)
    {
        auto *kept = static_cast<KeptBody *>(
            reply->findChild<QObject *>(name(), Qt::FindDirectChildrenOnly));
        if (!kept)
            return reply->readAll();
        kept->bytes += reply->readAll();
        return std::exchange(kept->bytes, QByteArray());
    }

private:
    static QString name() { return QStringLiteral("keptBody"); }

    QByteArray bytes;
};

} // namespace

Parser2::Parser2(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<QNetworkRequest>("QNetworkRequest");
    qRegisterMetaType<QList<QSslError>>("QList<QSslError>");
    qRegisterMetaType<QNetworkReply::NetworkError>("QNetworkReply::NetworkError");

    const QMetaObject *meta = &Parser2::staticMetaObject;
    m_addRequestMethod = meta->method(meta->indexOfMethod("addRequestImpl(QNetworkRequest)"));
    m_armMethod = meta->method(meta->indexOfMethod("armImpl()"));
    m_addDataMethod = meta->method(meta->indexOfMethod("addDataImpl(QByteArray)"));

    moveToThread(&m_thread);
    attach(this);
    m_thread.start(QThread::InheritPriority);
}

Parser2::~Parser2()
{
    // Stop the thread before the object goes away: nothing may run in it any more.
    stopThread();
}

void Parser2::stopThread()
{
    m_stopping = true;
    BasisThreading2::stopThread();
}

bool Parser2::dropWhenStopping(QNetworkReply *reply)
{
    if (!m_stopping)
        return false;
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_pending.removeAll(reply);
    return true;
}

void Parser2::addRequest(const QNetworkRequest &request)
{
    m_addRequestMethod.invoke(this, Qt::AutoConnection, Q_ARG(QNetworkRequest, request));
}

void Parser2::addData(const QByteArray &bytes)
{
    m_addDataMethod.invoke(this, Qt::AutoConnection, Q_ARG(QByteArray, bytes));
}

void Parser2::arm()
{
    m_armMethod.invoke(this, Qt::AutoConnection);
}

void Parser2::setNetworkAccessManager(QNetworkAccessManager *manager)
{
    m_networkAccessManager = manager;
    if (manager) {
        connect(manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &Parser2::slotProxyAuthenticationRequired);
    }
}

void Parser2::parseReply(QNetworkReply *reply)
{
    QByteArray body;
    QByteArray hash;
    if (takeReply(reply, body, hash))
        parseData(body, hash, false);
}

void Parser2::parseData(const QByteArray &, const QByteArray &, bool) { }

bool Parser2::takeReply(QNetworkReply *reply, QByteArray &body, QByteArray &hash)
{
    if (!reply)
        return false;
    errorCode = reply->error();
    httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (errorCode != QNetworkReply::NoError) {
        errorText = reply->errorString();
        // A reply our guard cut off says why, not merely that it was cancelled.
        if (const TransferGuard *guard = TransferGuard::of(reply)) {
            if (guard->failure() != TransferGuard::NoFailure) {
                errorCode = TransferGuard::errorCode(guard->failure());
                errorText = TransferGuard::errorText(guard->failure(), guard->sizeLimit());
            }
        }
        resultCode = networkErrorCode();
        return false;
    }
    body = KeptBody::take(reply);
    hash = reply->rawHeader("Content-Hash");
    return true;
}

bool Parser2::acceptBody(
    const QByteArray &body, const QByteArray &hash, bool local, int emptyCode, int mismatchCode)
{
    // Set first: the edition manager ends the program when its own kept data fails, and
    // empty kept data is such a failure.
    fromLocal = local;
    if (body.isEmpty()) {
        resultCode = emptyCode;
        return false;
    }
    return checkContentHash(body, hash, mismatchCode);
}

bool Parser2::checkContentHash(const QByteArray &body, const QByteArray &hash, int mismatchCode)
{
    if (contentHashMatches(body, hash))
        return true;
    resultCode = mismatchCode;
    return false;
}

void Parser2::addRequestImpl(const QNetworkRequest &req)
{
    if (m_stopping)
        return;
    if (!m_networkAccessManager) {
        emit finishedAllRequests(resultCode);
        return;
    }
    QNetworkReply *reply = m_networkAccessManager->get(req);
    // Taken as it comes, so the guard's size limit bounds what is held.
    reply->setReadBufferSize(kReplyWindowBytes);
    new KeptBody(reply);
    connect(reply, &QNetworkReply::finished, this, &Parser2::finished);
    connect(reply, &QNetworkReply::errorOccurred, this, &Parser2::error);
    connect(reply, &QNetworkReply::sslErrors, this, &Parser2::sslErrors);
    m_pending.append(reply);
    m_timeout = ReplyTimeout::create(reply, m_replyTimeoutMs);
    // Besides the time-out of the whole reply: a reply that stops delivering, or delivers
    // more than any list needs, ends early instead of holding the batch or the memory.
    TransferGuard::watch(
        reply, ZRNetworkManager::transferIdleTimeout(), ZRNetworkManager::listReplyLimit());
}

void Parser2::armImpl()
{
    if (m_pending.isEmpty()) {
        m_armed = false;
        emit finishedAllRequests(resultCode);
    } else {
        m_armed = true;
    }
}

void Parser2::addDataImpl(const QByteArray &ba)
{
    data = ba;
    parseData(data, QByteArray(), true);
    emit finishedAllRequests(resultCode);
    m_armed = false;
}

void Parser2::finished()
{
    if (dropWhenStopping(qobject_cast<QNetworkReply *>(sender())))
        return;
    if (m_timeout) {
        m_timeout->stopTimer();
        m_timeout->deleteLater();
        m_timeout = nullptr;
    }
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    errorText.clear();
    parseReply(reply);
    m_pending.removeAll(reply);
    if (m_armed && m_pending.isEmpty()) {
        m_armed = false;
        emit finishedAllRequests(resultCode);
    }
    if (reply)
        reply->deleteLater();
}

void Parser2::error(QNetworkReply::NetworkError) { }

void Parser2::sslErrors(const QList<QSslError> &errors)
{
    if (dropWhenStopping(qobject_cast<QNetworkReply *>(sender())))
        return;
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    m_pending.removeAll(reply);
    if (m_timeout) {
        m_timeout->deleteLater();
        m_timeout = nullptr;
    }
    // The errors are not ignored, so the transfer fails; settle the outcome here so the
    // batch still ends whether or not the reply reports its end.
    QStringList texts;
    for (const QSslError &e : errors)
        texts << e.errorString();
    errorCode = QNetworkReply::SslHandshakeFailedError;
    errorText = texts.join(QLatin1Char('\n'));
    resultCode = networkErrorCode();
    if (reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
    }
    if (m_armed && m_pending.isEmpty()) {
        m_armed = false;
        emit finishedAllRequests(resultCode);
    }
}

void Parser2::slotProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *)
{
    if (m_timeout) {
        m_timeout->deleteLater();
        m_timeout = nullptr;
    }
    // The thread was blocked while the user answered; the idle time starts afresh now.
    for (QNetworkReply *reply : qAsConst(m_pending)) {
        if (TransferGuard *guard = TransferGuard::of(reply))
            guard->resume();
    }
}

bool contentHashMatches(const QByteArray &body, const QByteArray &expected)
{
    if (expected.isEmpty())
        return true;
    return QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex() == expected;
}

void logParserError(Parser2 *parser, const QString &extra)
{
    if (!parser)
        return;
    ZRNetworkManager *manager = ZRNetworkManager::instance();
    if (!manager)
        return;
    NetworkErrorReport *report = manager->errorReport();
    report->set(parser->errorCode, parser->errorText);
    report->show(extra);
}
