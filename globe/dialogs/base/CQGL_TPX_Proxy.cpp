/*
 * Uses Qt's proxy factory to adopt the system's proxy configuration or to trace the proxies it
 * yields for an empty query.
 */
#include "dialogs/base/CQGL_TPX_Proxy.h"

#include "util/TraceHooks.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

#include <sstream>

namespace {

const unsigned int kTrace = 0x2000;
// The order follows the values 0 to 5 of QNetworkProxy::ProxyType, because the type is used as the
// index: 3 gives "HttpProxy".
const char *const kProxyTypeNames[] = {
    "DefaultProxy", "Socks5Proxy", "NoProxy", "HttpProxy", "HttpCachingProxy", "FtpCachingProxy"};

} // namespace

void CQGL_TPX_Proxy::SetSystemProxy()
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

void CQGL_TPX_Proxy::ListProxies()
{
    const QList<QNetworkProxy> proxies
        = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
    for (const QNetworkProxy &proxy : proxies) {
        const int type = int(proxy.type());
        std::ostringstream s;
        // A type outside the table is written as "?" instead of reading past its end.
        s << "Proxy host=" << proxy.hostName().toStdString()
          << " user=" << proxy.user().toStdString() << " port=" << proxy.port()
          << " type=" << (type >= 0 && type < 6 ? kProxyTypeNames[type] : "?");
        LogText(s.str().c_str(), kTrace);
    }
}
