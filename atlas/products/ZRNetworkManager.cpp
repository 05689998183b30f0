/*
 * Owns the program's network helpers and turns a request kind into a ready QNetworkRequest for the
 * content server. The error report and the two windows are created by their getters on first use
 * and live until the destructor, while the proxy object exists from construction on. The server
 * address, the idle timeout and the reply limit are file-wide values behind static functions, so
 * they work without a manager object and can be read from several threads. buildRequest reads the
 * server address anew on each call, so a changed server applies from the next request on.
 */
#include "products/ZRNetworkManager.h"

#include "core/CommandLine.h"
#include "core/Messages.h"
#include "core/ShellHooks.h"
#include "products/NetworkErrorReport.h"
#include "products/ProxyAuthentication.h"
#include "products/ZRNetworkInfo.h"
#include "products/ZRNetworkWidget.h"

#include <QMutex>
#include <QUrl>

#include <atomic>

namespace {
ZRNetworkManager *s_instance = nullptr;
// Guards s_contentServer, because a QString cannot be read while another thread assigns it. The
// two limits below are single numbers, for which atomics are enough.
QMutex s_serverMutex;
QString s_contentServer;
const char ListPath[] = "/vxk/xml/desktop/";
std::atomic<int> s_transferIdleTimeout {ZRNetworkManager::DefaultTransferIdleTimeout};
std::atomic<qint64> s_listReplyLimit {ZRNetworkManager::DefaultListReplyLimit};
} // namespace

ZRNetworkManager::ZRNetworkManager(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("ZRNetworkManager"));
    s_instance = this;
    m_proxyAuthentication = std::make_unique<ProxyAuthentication>();
}

ZRNetworkManager::~ZRNetworkManager()
{
    m_errorReport.reset();
    m_proxyAuthentication.reset();
    m_networkInfo.reset();
    m_networkSettingWidget.reset();
    // A manager constructed later has already put itself into s_instance, and its registration
    // must outlive this one.
    if (s_instance == this)
        s_instance = nullptr;
}

ZRNetworkManager *ZRNetworkManager::instance()
{
    return s_instance;
}

ProxyAuthentication *ZRNetworkManager::proxyAuthentication()
{
    if (!m_proxyAuthentication)
        m_proxyAuthentication = std::make_unique<ProxyAuthentication>();
    return m_proxyAuthentication.get();
}

NetworkErrorReport *ZRNetworkManager::errorReport()
{
    if (!m_errorReport)
        m_errorReport = std::make_unique<NetworkErrorReport>();
    return m_errorReport.get();
}

ZRNetworkInfo *ZRNetworkManager::networkInfo()
{
    // The window gets no parent widget, so the unique_ptr is its single owner.
    if (!m_networkInfo)
        m_networkInfo = std::make_unique<ZRNetworkInfo>(nullptr, this);
    return m_networkInfo.get();
}

ZRNetworkWidget *ZRNetworkManager::networkSettingWidget()
{
    if (!m_networkSettingWidget)
        m_networkSettingWidget = std::make_unique<ZRNetworkWidget>();
    return m_networkSettingWidget.get();
}

void ZRNetworkManager::slotNetworkSetting()
{
    // exec() blocks in its own event loop until the window closes; the window object is kept and
    // shown again next time.
    networkSettingWidget()->exec();
}

void ZRNetworkManager::retranslate()
{
    // Tests the members instead of calling the getters, which would build windows merely to
    // translate them.
    if (m_proxyAuthentication)
        m_proxyAuthentication->retranslate();
    if (m_networkInfo)
        m_networkInfo->retranslate();
    if (m_networkSettingWidget)
        m_networkSettingWidget->retranslate();
}

int ZRNetworkManager::information(const QString &title, const QString &text)
{
    if (Messages::Box *shared = Messages::shared())
        return shared->information(ShellHooks::topWidget(), title, text, QMessageBox::Ok);
    // Without a shared box a temporary one without a parent window is used, and it is destroyed on
    // return.
    const auto box = Messages::create();
    return box->information(nullptr, title, text, QMessageBox::Ok);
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
    // An empty address stands for the default server. The result is copied while the lock is still
    // held.
    return s_contentServer.isEmpty() ? defaultContentServer() : s_contentServer;
}

void ZRNetworkManager::setContentServer(const QString &baseUrl)
{
    QMutexLocker lock(&s_serverMutex);
    s_contentServer = baseUrl;
    // ListPath begins with a slash, so trailing ones are cut: "host//" becomes "host" and later
    // "host/vxk/xml/desktop/". A value of slashes alone ends up empty and thereby selects the
    // default server.
    while (s_contentServer.endsWith(QLatin1Char('/')))
        s_contentServer.chop(1);
}

int ZRNetworkManager::transferIdleTimeout()
{
    return s_transferIdleTimeout.load();
}

void ZRNetworkManager::setTransferIdleTimeout(int milliseconds)
{
    // Zero and negative values restore the default of 30000 ms instead of switching the timeout
    // off.
    s_transferIdleTimeout = milliseconds > 0 ? milliseconds : int(DefaultTransferIdleTimeout);
}

qint64 ZRNetworkManager::listReplyLimit()
{
    return s_listReplyLimit.load();
}

void ZRNetworkManager::setListReplyLimit(qint64 bytes)
{
    s_listReplyLimit = bytes > 0 ? bytes : DefaultListReplyLimit;
}

QString ZRNetworkManager::versionString()
{
    return CommandLine::versionString();
}

QNetworkRequest ZRNetworkManager::buildRequest(int kind, const QString &param, const QString &url)
{
    QNetworkRequest request;
    request.setAttribute(
        QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Cache-Control", "no-cache");
    request.setRawHeader("X-Application-ID", "zrp_desktop");
    request.setRawHeader("X-Application-Version", versionString().toLocal8Bit());

    // The three list kinds share one address; the server can tell them apart by the X-License
    // headers set below.
    if (kind == List || kind == Version || kind == Products) {
        const QByteArray base = (contentServer() + QLatin1String(ListPath)).toLocal8Bit();
        request.setUrl(QUrl::fromEncoded(base, QUrl::TolerantMode));
    }
    // A given address replaces the list address completely, while the headers still follow the
    // kind. Another kind without an address yields a request with an empty URL.
    if (!url.isEmpty())
        request.setUrl(QUrl::fromEncoded(url.toLocal8Bit(), QUrl::TolerantMode));

    // A null value would drop the header: an empty id still travels as an empty value.
    QByteArray licenseParam = param.toLocal8Bit();
    if (licenseParam.isNull())
        licenseParam = QByteArray("");
    switch (kind) {
    case List:
        request.setRawHeader("X-License-Request", "liste");
        request.setRawHeader("X-License-Param", licenseParam);
        break;
    case Version:
        request.setRawHeader("X-License-Request", "version");
        request.setRawHeader("X-License-Param", licenseParam);
        break;
    // Uses the same request word as List but a fixed parameter, so the caller's param has no
    // effect here.
    case Products:
        request.setRawHeader("X-License-Request", "liste");
        request.setRawHeader("X-License-Param", "produkte");
        break;
    default: break;
    }
    return request;
}
