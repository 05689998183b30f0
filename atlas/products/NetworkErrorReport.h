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
};
