#pragma once

#include <QBasicTimer>
#include <QNetworkReply>
#include <QObject>
#include <QString>

// Ends a transfer that stalls or grows past its bound. It is a child of the reply it watches
// and lives in the reply's thread. Every sign of life (headers, a byte of body, upload
// progress) restarts the idle time; an answer that announces (Content-Length) or delivers
// more than the size limit is aborted at once. The owner learns the cause from failure()
// when the aborted reply reports its end.
class TransferGuard : public QObject
{
    Q_OBJECT
public:
    enum Failure { NoFailure, Stalled, TooLarge };

    // idleMs <= 0: no idle bound; sizeLimit <= 0: no size bound.
    static TransferGuard *watch(QNetworkReply *reply, int idleMs, qint64 sizeLimit);
    // The guard of a reply; null when it has none.
    static TransferGuard *of(const QNetworkReply *reply);

    Failure failure() const { return m_failure; }
    // The network error and the detail text a failure is reported with.
    static QNetworkReply::NetworkError errorCode(Failure failure);
    static QString errorText(Failure failure, qint64 sizeLimit);
    qint64 sizeLimit() const { return m_sizeLimit; }

    // The idle time does not run while the transfer waits for the user (a proxy login).
    void suspend();
    void resume();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    TransferGuard(QNetworkReply *reply, int idleMs, qint64 sizeLimit);
    void activity();
    void checkSize(qint64 received, qint64 total);
    void fail(Failure failure);

    QBasicTimer m_timer;
    int m_idleMs = 0;
    qint64 m_sizeLimit = 0;
    Failure m_failure = NoFailure;
    bool m_suspended = false;
};
