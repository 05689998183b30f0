#pragma once

#include "products/BasisThreading2.h"

#include <QAuthenticator>
#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>
#include <atomic>

class QNetworkAccessManager;
class ReplyTimeout;

// Base of the workers that fetch a list from the content server and read it. Each worker
// lives in its own thread with its own network access manager; the GUI thread hands it work
// by queued calls and learns the outcome from finishedAllRequests(int).
class Parser2 : public QObject, public BasisThreading2
{
    Q_OBJECT
public:
    explicit Parser2(QObject *parent = nullptr);
    ~Parser2() override;

    // GUI side: each call is queued into the worker thread.
    void addRequest(const QNetworkRequest &request);
    void addData(const QByteArray &bytes);
    void arm();

    // Time after which a request still running is closed; 60000 ms unless a test shortens it.
    void setReplyTimeout(int milliseconds) { m_replyTimeoutMs = milliseconds; }
    int replyTimeout() const { return m_replyTimeoutMs; }

    void setNetworkAccessManager(QNetworkAccessManager *manager) override;
    // Ends the worker; replies that finish from then on are dropped unread. Each reader calls
    // it first in its destructor, so the worker never meets a reader half destroyed.
    void stopThread() override;

    int errorCode = 0;
    QString errorText;
    // The HTTP status of the last reply, 0 when none came (no connection).
    int httpStatus = 0;
    int resultCode = 0;
    // The last body read came from addData (a kept copy) rather than from the server.
    bool fromLocal = false;

signals:
    void finishedAllRequests(int errorCode);

protected:
    // Reads one finished reply. By default: takeReply, then parseData with the body, its
    // "Content-Hash" header and fromLocal false.
    virtual void parseReply(QNetworkReply *reply);
    // Reads a body after its hash check (addData hands an empty hash, which always passes).
    virtual void parseData(const QByteArray &body, const QByteArray &hash, bool local);
    // The reader's code for a failed transfer; a batch cut short by SSL errors ends with it.
    virtual int networkErrorCode() const = 0;

    // The first steps of every reply: false for a null reply, and for a failed transfer after
    // recording errorCode, errorText and networkErrorCode(); otherwise the whole body and its
    // "Content-Hash" header.
    bool takeReply(QNetworkReply *reply, QByteArray &body, QByteArray &hash);
    // False, with resultCode set to mismatchCode, when the hash is given and does not match.
    bool checkContentHash(const QByteArray &body, const QByteArray &hash, int mismatchCode);
    // The head of a parseData that reads bodies: no body gives emptyCode; otherwise fromLocal
    // is noted and the hash checked. True when the body is to be read.
    bool acceptBody(const QByteArray &body, const QByteArray &hash, bool local, int emptyCode,
        int mismatchCode);

    QByteArray data;

private slots:
    void finished();
    void error(QNetworkReply::NetworkError code);
    void sslErrors(const QList<QSslError> &errors);
    void slotProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);

private:
    Q_INVOKABLE void addRequestImpl(const QNetworkRequest &req);
    Q_INVOKABLE void armImpl();
    Q_INVOKABLE void addDataImpl(const QByteArray &ba);

    QPointer<ReplyTimeout> m_timeout;
    bool m_armed = false;
    QList<QNetworkReply *> m_pending;
    QPointer<QNetworkAccessManager> m_networkAccessManager;
    QMetaMethod m_addRequestMethod;
    QMetaMethod m_armMethod;
    QMetaMethod m_addDataMethod;
    std::atomic<int> m_replyTimeoutMs {60000};
    std::atomic<bool> m_stopping {false};
    // Drops a reply that ends after stopThread began; true when it did.
    bool dropWhenStopping(QNetworkReply *reply);
};

// True when the expected hash is empty or equals the lower-case hex SHA-1 of the body.
bool contentHashMatches(const QByteArray &body, const QByteArray &expected);

// Hands a worker's last error to the network error report and shows it.
void logParserError(Parser2 *parser, const QString &extra);
