#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <memory>

class NetworkErrorReport;
class ProxyLoginHandler;

// The program's one network object: owner of the proxy login and the last network error,
// and builder of every content-server request.
class ZRNetworkManager : public QObject
{
    Q_OBJECT
public:
    enum ContentRequest { List = 3, Version = 5, Products = 7 };

    explicit ZRNetworkManager(QObject *parent = nullptr);
    ~ZRNetworkManager() override;

    // The manager the program created; the list workers send proxy logins to its handler.
    static ZRNetworkManager *instance();

    ProxyLoginHandler *proxyAuthentication();
    // The proxy settings object takes over the logins once it exists.
    void setProxyAuthentication(ProxyLoginHandler *handler);
    NetworkErrorReport *errorReport();
    void retranslate();
    void saveSettings();

    // Scheme, host and port of the content server (the "contentserver" setting); the list
    // path is appended to it.
    static QString contentServer();
    static void setContentServer(const QString &baseUrl);
    static QString defaultContentServer();
    // Program version sent with every request ("2.6.1.10047").
    static QString versionString();

    static QNetworkRequest buildRequest(int kind, const QString &param, const QString &url);

private:
    std::unique_ptr<ProxyLoginHandler> m_proxyAuthentication;
    std::unique_ptr<NetworkErrorReport> m_errorReport;
};
