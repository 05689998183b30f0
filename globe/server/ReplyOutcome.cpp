/*
 * Reduces a finished network reply to one outcome, and an outcome to a text number. The tests run
 * from the most specific cause to the general error code, so their order decides which cause is
 * reported.
 */
#include "server/ReplyOutcome.h"

#include "server/CHttpRequester.h"
#include "util/TextTable.h"

#include <QNetworkReply>

int ReplyStatus(QNetworkReply *reply)
{
    return reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

EReplyOutcome ClassifyReply(QNetworkReply *reply)
{
    if (!reply)
        return EREPLY_UNREACHABLE;
    // Asked before the error code, so that a timed-out reply is not reported as cancelled,
    // whatever error it carries.
    if (ReplyTimedOut(reply))
        return EREPLY_TIMED_OUT;
    const int status = ReplyStatus(reply);
    // Qt sets an error for a status of 400 on.
    if (status >= 400)
        return EREPLY_SERVER_ERROR;
    if (ReplyOverLimit(reply))
        return EREPLY_UNREADABLE;
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        return EREPLY_ANSWERED;
    if (error == QNetworkReply::OperationCanceledError)
        return EREPLY_CANCELLED;
    // The status line came, the body did not: the connection closed or broke mid-answer.
    if (status > 0)
        return EREPLY_UNREADABLE;
    // Reached only when no HTTP status came, so these errors mean that the connection itself was
    // not made or was lost.
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return EREPLY_UNREACHABLE;
    default: return EREPLY_FAILED;
    }
}

unsigned int ReplyFailureText(EReplyOutcome outcome)
{
    switch (outcome) {
    case EREPLY_SERVER_ERROR: return kTextServerError;
    case EREPLY_UNREADABLE: return kTextReplyUnreadable;
    // Timed-out, cancelled and otherwise failed requests share this sentence.
    default: return kTextServerUnreachable;
    }
}
