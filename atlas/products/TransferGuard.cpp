/*
 * Bounds a network reply in idle time and size. watch() connects the reply's signals to
 * activity(), which restarts a single timer, and to checkSize(). An expired timer or an exceeded
 * size ends in fail(), which records the cause and aborts. The guard must keep the reply as its
 * parent, because activity() and fail() cast parent() back to it.
 */
#include "products/TransferGuard.h"

#include <QDebug>
#include <QTimerEvent>

TransferGuard::TransferGuard(QNetworkReply *reply, int idleMs, qint64 sizeLimit)
    : QObject(reply)
    , m_idleMs(idleMs)
    , m_sizeLimit(sizeLimit)
{
}

TransferGuard *TransferGuard::watch(QNetworkReply *reply, int idleMs, qint64 sizeLimit)
{
    if (!reply)
        return nullptr;
    auto *guard = new TransferGuard(reply, idleMs, sizeLimit);
    connect(reply, &QNetworkReply::metaDataChanged, guard, [guard, reply] {
        guard->activity();
        bool known = false;
        // Without a usable Content-Length, known stays false and only the bytes received can break
        // the limit.
        const qint64 announced
            = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            guard->checkSize(0, announced);
    });
    connect(reply, &QNetworkReply::readyRead, guard, &TransferGuard::activity);
    connect(reply, &QNetworkReply::uploadProgress, guard, &TransferGuard::activity);
    // Qt reports a total of -1 when the length is unknown, which never exceeds a positive limit.
    connect(reply, &QNetworkReply::downloadProgress, guard, [guard](qint64 received, qint64 total) {
        guard->activity();
        guard->checkSize(received, total);
    });
    connect(reply, &QNetworkReply::finished, guard, [guard] { guard->m_timer.stop(); });
    if (reply->isRunning())
        guard->activity();
    return guard;
}

TransferGuard *TransferGuard::of(const QNetworkReply *reply)
{
    return reply ? reply->findChild<TransferGuard *>(QString(), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

QNetworkReply::NetworkError TransferGuard::errorCode(Failure failure)
{
    switch (failure) {
    case Stalled: return QNetworkReply::TimeoutError;
    case TooLarge: return QNetworkReply::ProtocolFailure;
    case NoFailure: break;
    }
    return QNetworkReply::NoError;
}

QString TransferGuard::errorText(Failure failure, qint64 sizeLimit)
{
    switch (failure) {
    case Stalled: return tr("Der Server sendet keine Daten mehr.");
    // Whole kilobytes, rounded down: a limit of 1536 bytes is shown as 1 KB.
    case TooLarge: return tr("Die Antwort des Servers ist größer als %1 KB.").arg(sizeLimit / 1024);
    case NoFailure: break;
    }
    return QString();
}

void TransferGuard::suspend()
{
    // The flag is needed besides the stopped timer, since a late progress signal would otherwise
    // start it again through activity().
    m_suspended = true;
    m_timer.stop();
}

void TransferGuard::resume()
{
    m_suspended = false;
    activity();
}

void TransferGuard::activity()
{
    if (m_failure != NoFailure || m_suspended || m_idleMs <= 0)
        return;
    auto *reply = static_cast<QNetworkReply *>(parent());
    if (reply->isRunning())
        m_timer.start(m_idleMs, this);
}

void TransferGuard::checkSize(qint64 received, qint64 total)
{
    // The limit itself is still allowed: with 1000, a reply of 1000 bytes passes and 1001 fails.
    if (m_sizeLimit > 0 && (received > m_sizeLimit || total > m_sizeLimit))
        fail(TooLarge);
}

void TransferGuard::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer.timerId())
        return;
    fail(Stalled);
}

void TransferGuard::fail(Failure failure)
{
    m_timer.stop();
    auto *reply = static_cast<QNetworkReply *>(parent());
    if (m_failure != NoFailure || !reply->isRunning())
        return;
    // Set before abort(), which emits finished() while it runs: slots called from there can
    // already read the cause, and a second failure cannot replace the first.
    m_failure = failure;
    qDebug() << "'transfer guard'" << (failure == Stalled ? "stalled:" : "too large:")
             << reply->url().toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    reply->abort();
}
