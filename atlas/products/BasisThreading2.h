#pragma once

#include <QThread>

class Parser2;
class QNetworkAccessManager;

// The worker thread of a list reader and the network access manager that lives in it.
class BasisThreading2
{
public:
    BasisThreading2();
    ~BasisThreading2();
    BasisThreading2(const BasisThreading2 &) = delete;
    BasisThreading2 &operator=(const BasisThreading2 &) = delete;

    QNetworkAccessManager *networkAccessManager();
    void attach(Parser2 *parser);
    void stopThread();

protected:
    QThread m_thread;

private:
    QNetworkAccessManager *m_networkAccessManager = nullptr;
};
