#include "products/ZRNetworkManager.h"

#include "products/NetworkErrorReport.h"
#include "products/ProxyLoginHandler.h"

#include <QMutex>
#include <QUrl>

namespace {
ZRNetworkManager *s_instance = nullptr;
QMutex s_serverMutex;
QString s_contentServer;
const char ListPath[] = "/vxk/xml/desktop/";
} // namespace

ZRNetworkManager::ZRNetworkManager(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ZRNetworkManager"));
    m_proxyAuthentication = std::make_unique<ProxyLoginHandler>();
    s_instance = this;
}

ZRNetworkManager::~ZRNetworkManager()
{
    m_errorReport.reset();
    m_proxyAuthentication.reset();
    if (s_instance == this)
        s_instance = nullptr;
}

ZRNetworkManager *ZRNetworkManager::instance()
{
    return s_instance;
}

ProxyLoginHandler *ZRNetworkManager::proxyAuthentication()
{
    if (!m_proxyAuthentication)
        m_proxyAuthentication = std::make_unique<ProxyLoginHandler>();
    return m_proxyAuthentication.get();
}

void ZRNetworkManager::setProxyAuthentication(ProxyLoginHandler *handler)
{
    m_proxyAuthentication.reset(handler);
}

NetworkErrorReport *ZRNetworkManager::errorReport()
{
    if (!m_errorReport)
        m_errorReport = std::make_unique<NetworkErrorReport>();
    return m_errorReport.get();
}

void ZRNetworkManager::retranslate()
{
    if (m_proxyAuthentication)
        m_proxyAuthentication->retranslate();
}

void ZRNetworkManager::saveSettings()
{
    if (m_proxyAuthentication)
        m_proxyAuthentication->save();
}

QString ZRNetworkManager::defaultContentServer()
{
    return QStringLiteral("https://content.kartovia.example");
}

QString ZRNetworkManager::contentServer()
{
    QMutexLocker lock(&s_serverMutex);
    return s_contentServer.isEmpty() ? defaultContentServer() : s_contentServer;
}

void ZRNetworkManager::setContentServer(const QString &baseUrl)
{
    QMutexLocker lock(&s_serverMutex);
    s_contentServer = baseUrl;
    while (s_contentServer.endsWith(QLatin1Char('/')))
        s_contentServer.chop(1);
}

QString ZRNetworkManager::versionString()
{
    return QStringLiteral("%1.%2.%3.%4").arg(2).arg(6).arg(1).arg(10047);
}

QNetworkRequest ZRNetworkManager::buildRequest(int kind, const QString &param, const QString &url)
{
    QNetworkRequest request;
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("X-Application-ID", "zrp_desktop");
    request.setRawHeader("X-Application-Version", versionString().toLocal8Bit());

    if (kind == List || kind == Version || kind == Products) {
        const QByteArray base = (contentServer() + QLatin1String(ListPath)).toLocal8Bit();
        request.setUrl(QUrl::fromEncoded(base, QUrl::TolerantMode));
    }
    if (!url.isEmpty())
        request.setUrl(QUrl::fromEncoded(url.toLocal8Bit(), QUrl::TolerantMode));

    switch (kind) {
    case List:
        request.setRawHeader("X-License-Request", "liste");
        request.setRawHeader("X-License-Param", param.toLocal8Bit());
        break;
    case Version:
        request.setRawHeader("X-License-Request", "version");
        request.setRawHeader("X-License-Param", param.toLocal8Bit());
        break;
    case Products:
        request.setRawHeader("X-License-Request", "liste");
        request.setRawHeader("X-License-Param", "produkte");
        break;
    default: break;
    }
    return request;
}
