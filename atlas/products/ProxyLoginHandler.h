#pragma once

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QObject>

// Receiver of proxy logins asked for by any network access manager of the program. The
// proxy settings object derives from it; this base leaves the login empty.
class ProxyLoginHandler : public QObject
{
    Q_OBJECT
public:
    explicit ProxyLoginHandler(QObject *parent = nullptr);

    // Stores the proxy settings at shut-down; re-sets texts after a language change.
    virtual void save() { }
    virtual void retranslate() { }

public slots:
    virtual void slotProxyAuthenticationRequired(const QNetworkProxy &proxy, QAuthenticator *auth);
};
