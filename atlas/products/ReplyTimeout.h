#pragma once

#include <QBasicTimer>
#include <QObject>

class QNetworkReply;

// Closes a network reply that has not finished in time. Lives as a child of the reply.
class ReplyTimeout : public QObject
{
    Q_OBJECT
public:
    static ReplyTimeout *create(QNetworkReply *reply, int milliseconds);
    ~ReplyTimeout() override;

    void stopTimer();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    explicit ReplyTimeout(QNetworkReply *reply);
    QBasicTimer m_timer;
};
