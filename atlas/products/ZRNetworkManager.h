#pragma once

#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <memory>

class NetworkErrorReport;
class ProxyAuthentication;
class ZRNetworkInfo;
class ZRNetworkWidget;

// The program's one network object: owner of the proxy settings and login, the last network
// error and the network windows, and builder of every content-server request.
class ZRNetworkManager : public QObject
{
    Q_OBJECT
public:
    enum ContentRequest { List = 3, Version = 5, Products = 7 };

    explicit ZRNetworkManager(QObject *parent = nullptr);
    ~ZRNetworkManager() override;

    // The manager the program created; every network access manager sends its proxy logins
    // to this manager's proxy object.
    static ZRNetworkManager *instance();

    ProxyAuthentication *proxyAuthentication();
    NetworkErrorReport *errorReport();
    ZRNetworkInfo *networkInfo();
    ZRNetworkWidget *networkSettingWidget();
    void retranslate();
    void saveSettings();

    // The application's information box over its top window (an own box where the program
    // object is not the atlas application); returns the button pressed.
    static int information(const QString &title, const QString &text);

    // Scheme, host and port of the content server (the "contentserver" setting); the list
    // path is appended to it.
    static QString contentServer();
    static void setContentServer(const QString &baseUrl);
    static QString defaultContentServer();
    // A download or list transfer that receives no byte for this long fails (the
    // "transferidle" option, in seconds; 30 s by default). Read by every worker thread.
    static int transferIdleTimeout();
    static void setTransferIdleTimeout(int milliseconds);
    // A list reply that announces or delivers more bytes fails (the "listlimit" option, in
    // KB; 8 MB by default).
    static qint64 listReplyLimit();
    static void setListReplyLimit(qint64 bytes);
    enum { DefaultTransferIdleTimeout = 30000 };
    static constexpr qint64 DefaultListReplyLimit = 8 * 1024 * 1024;
    // Program version sent with every request ("2.6.1.10047").
    static QString versionString();

    static QNetworkRequest buildRequest(int kind, const QString &param, const QString &url);

public slots:
    // Runs the network settings window modally.
    void slotNetworkSetting();

private:
    std::unique_ptr<ProxyAuthentication> m_proxyAuthentication;
    std::unique_ptr<NetworkErrorReport> m_errorReport;
    std::unique_ptr<ZRNetworkInfo> m_networkInfo;
    std::unique_ptr<ZRNetworkWidget> m_networkSettingWidget;
};
