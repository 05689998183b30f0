// Turns a host and a path into an HTTP request with the program's fixed headers and starts it
// on a network access manager. The returned reply is the request's only handle: clients
// recognise the answer by its address. No retries and no redirects followed; a transfer that
// stalls ends as failed (GuardReply).
#pragma once

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

struct CHttpRequester
{
    explicit CHttpRequester(QNetworkAccessManager *manager = nullptr);

    // The path begins with "/" and carries its query, already encoded by the caller.
    // GET on the stored host: "https://" when mHttps, ":" port unless mNoPort, Keep-Alive.
    QNetworkReply *Get(const char *path);
    // GET on the given host, always "http://", port as above, no Keep-Alive headers.
    QNetworkReply *Get(const char *host, const char *path);
    // POST of the body to the given host, always "http://" and never with a port. The
    // manager keeps a shallow copy: a body that only wraps raw data must outlive the reply.
    QNetworkReply *Post(const char *host, const char *path, const QByteArray &body);

    bool mNoPort = true;
    bool mHttps = false;
    QNetworkAccessManager *mManager = nullptr; // not owned
    QString mHost;
    QString mPort;

private:
    QNetworkReply *startGet(QString url, const char *path, bool keepAlive);
};

// "Sphaerix 4.0 / Windows", the same bytes for every request of a run.
const char *GetUserAgent();

// Aborts the reply as soon as its body is known to pass the reply limit of the server
// settings, or once no byte has moved for the transfer idle time, so that it finishes with an
// error and delivers nothing. With a limit, the body is taken out of the reply as it arrives:
// read it with ReplyBody.
void GuardReply(QNetworkReply *reply);
// The whole body of a finished reply: what was taken out of it and what it still holds.
QByteArray ReplyBody(QNetworkReply *reply);
// What is held of the reply's body so far (the block kept and what the reply holds).
qint64 ReplyBufferedBytes(const QNetworkReply *reply);
// Aborts the reply when it has not finished within the given time.
void LimitReplyTime(QNetworkReply *reply, int ms);
// True when one of the two time bounds above ended the reply (its error is then
// OperationCanceledError, as for any abort).
bool ReplyTimedOut(const QNetworkReply *reply);
// True when the finished reply holds more than the reply limit; such a reply counts as failed.
bool ReplyOverLimit(QNetworkReply *reply);
