// How a finished request ended, decided in one place for every client of the program: the
// teacher hears the same cause for the same failure, whichever dialog asked.
#pragma once

class QNetworkReply;

enum EReplyOutcome {
    EREPLY_ANSWERED, // a whole answer came; whether it is readable is the caller's to judge
    EREPLY_UNREACHABLE, // no server answered (none listens, no route, no request started)
    EREPLY_TIMED_OUT, // one of the requester's time bounds ended it
    EREPLY_SERVER_ERROR, // the server answered with an error status
    EREPLY_UNREADABLE, // an answer began but came cut short or past the reply limit
    EREPLY_CANCELLED, // the program gave it up itself
    EREPLY_FAILED // any other failure before an answer (the certificate refused, a protocol fault)
};

// Decides for a finished reply (null: no request could be started).
EReplyOutcome ClassifyReply(QNetworkReply *reply);
// The HTTP status of the reply's answer, 0 when none came.
int ReplyStatus(QNetworkReply *reply);
// The text table's sentence for a failed outcome (the server unreachable for the outcomes that
// end with no answer).
unsigned int ReplyFailureText(EReplyOutcome outcome);
