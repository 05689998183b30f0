/*
 * Limits the total running time of a network reply: the timer starts once in create, and arriving
 * data does not extend it. When it fires, a reply still running is closed, unless stopTimer came
 * first.
 */
#include "products/ReplyTimeout.h"

#include <QNetworkReply>
#include <QTimerEvent>

ReplyTimeout::ReplyTimeout(QNetworkReply *reply)
    : QObject(reply)
{
}

ReplyTimeout *ReplyTimeout::create(QNetworkReply *reply, int milliseconds)
{
    auto *timeout = new ReplyTimeout(reply);
    // A null or finished reply gets no timer; with null the object also has no parent, so the
    // caller must delete it.
    if (reply && reply->isRunning())
        timeout->m_timer.start(milliseconds, timeout);
    return timeout;
}

ReplyTimeout::~ReplyTimeout()
{
    if (m_timer.isActive()) {
        qDebug("'reply timeout' Bye bye!");
        m_timer.stop();
    }
}

void ReplyTimeout::stopTimer()
{
    if (m_timer.isActive()) {
        qDebug("'reply timeout' stop - ok");
        m_timer.stop();
    }
}

void ReplyTimeout::timerEvent(QTimerEvent *event)
{
    if (!m_timer.isActive() || event->timerId() != m_timer.timerId())
        return;
    // Stopped first: closing reports the reply's end at once, which must not find it running.
    m_timer.stop();
    auto *reply = qobject_cast<QNetworkReply *>(parent());
    if (reply && reply->isRunning()) {
        qDebug("'reply timeout' request timeout trigger");
        reply->close();
    }
}
