#pragma once

#include <QString>

class QWidget;

// The last network error and its German information box.
class NetworkErrorReport
{
public:
    int code = 0;
    QString details;

    void set(int errorCode, const QString &errorDetails);
    // The text the box shows for the stored error.
    QString message(const QString &extra) const;
    void show(const QString &extra, QWidget *parent = nullptr) const;

    // Whether a reply's HTTP status says that the server was reached and answered with an
    // error. A proxy's 407 asks for this machine's proxy login: no answer of the server.
    static bool isServerError(int httpStatus);
    // What the user is told of such an answer.
    static QString serverErrorText(int httpStatus);
};
