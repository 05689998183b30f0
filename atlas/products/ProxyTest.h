#pragma once

#include <QByteArray>
#include <QObject>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Checks that the content server can be reached with the proxy just applied: fetches the
// server's test script and looks for the prefix the script writes first. A wait cursor shows
// that a test runs; the result comes as a message box 250 ms after the answer.
class ProxyTest : public QObject
{
    Q_OBJECT
public:
    ProxyTest();
    ~ProxyTest() override;

    // The first bytes of the test script's answer.
    static QByteArray expectedPrefix();
    // The content server's test script.
    static QString testUrl();
    // Whether the answer of the test script begins with expectedPrefix; reads no more of it.
    static bool answerPasses(QIODevice *answer);

    void start();
    QNetworkAccessManager *networkAccessManager();
    bool passed() const { return m_passed; }
    bool isRunning() const { return m_reply != nullptr; }

public slots:
    void slotFinished(QNetworkReply *reply);
    void slotProxyTestFinished();

private:
    QNetworkAccessManager *m_networkAccessManager = nullptr;
    QNetworkReply *m_reply = nullptr;
    bool m_passed = false;
    QTimer *m_reportTimer = nullptr;
};
