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
    // False once stopThread has run: the worker then takes no more work.
    bool threadRunning() const { return m_thread.isRunning(); }

protected:
    QThread m_thread;

private:
    QNetworkAccessManager *m_networkAccessManager = nullptr;
};
