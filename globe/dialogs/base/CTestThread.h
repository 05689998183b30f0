// The connection test's request object: its own network access manager, the test URL and
// the proxy credentials given at the start of a test. Despite its base it adds no thread:
// run() is called directly on the GUI thread, where the reply arrives too.
#pragma once

#include <QNetworkAccessManager>
#include <QThread>
#include <QUrl>

class QAuthenticator;
class QNetworkProxy;
class QNetworkReply;

class CTestThread : public QThread
{
    Q_OBJECT
public:
    CTestThread();
    ~CTestThread() override;

    // Sends the GET to the URL; the reply goes to whoever the dialog connected.
    void run() override;

    bool mConnected = false;
    QString mProxyUser;
    QString mProxyPassword;
    QNetworkAccessManager mManager;
    QNetworkReply *mLastReply = nullptr; // until its answer has been judged
    QUrl mUrl;

public slots:
    void SlotProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *authenticator);
};
