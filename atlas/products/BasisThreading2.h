#pragma once

#include <QThread>

class QNetworkAccessManager;

// The worker thread of a list reader and the network access manager that lives in it.
class BasisThreading2
{
public:
    BasisThreading2();
    virtual ~BasisThreading2();
    BasisThreading2(const BasisThreading2 &) = delete;
    BasisThreading2 &operator=(const BasisThreading2 &) = delete;

    QNetworkAccessManager *networkAccessManager();
    // Hands the worker's manager to a reader running in this thread and moves the manager there.
    void attach(BasisThreading2 *reader);
    // The reader takes the manager its requests go through.
    virtual void setNetworkAccessManager(QNetworkAccessManager *manager);
    virtual void stopThread();
    // False once stopThread has run: the worker then takes no more work.
    bool threadRunning() const { return m_thread.isRunning(); }

protected:
    QThread m_thread;

private:
    QNetworkAccessManager *m_networkAccessManager = nullptr;
};
