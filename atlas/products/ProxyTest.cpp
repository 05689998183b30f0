#include "products/ProxyTest.h"

#include "products/NetworkErrorReport.h"
#include "products/ProxyAuthentication.h"
#include "products/TransferGuard.h"
#include "products/ZRNetworkManager.h"

#include <QApplication>
#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {
const int ReportDelayMs = 250;
const char TestPath[] = "/cgi-bin/contest.pl";

QString failureText()
{
    return ProxyTest::tr("Der Proxy-Test ist fehlgeschlagen. Bitte überprüfen Sie Ihre Angaben.\n");
}
} // namespace

ProxyTest::ProxyTest()
{
    setObjectName(QStringLiteral("ProxyTest"));
    m_reportTimer = new QTimer(this);
    m_reportTimer->setSingleShot(true);
    m_reportTimer->setInterval(ReportDelayMs);
    connect(m_reportTimer, &QTimer::timeout, this, &ProxyTest::slotProxyTestFinished);
}

ProxyTest::~ProxyTest()
{
    if (m_reply) {
        disconnect(m_networkAccessManager, nullptr, this, nullptr);
        QApplication::restoreOverrideCursor();
    }
    delete m_networkAccessManager;
}

QByteArray ProxyTest::expectedPrefix()
{
    return QByteArrayLiteral("KARTOVIA");
}

QString ProxyTest::testUrl()
{
    return ZRNetworkManager::contentServer() + QLatin1String(TestPath);
}

bool ProxyTest::answerPasses(QIODevice *answer)
{
    const QByteArray prefix = expectedPrefix();
    return answer && answer->read(prefix.size()) == prefix;
}

QNetworkAccessManager *ProxyTest::networkAccessManager()
{
    if (m_networkAccessManager)
        return m_networkAccessManager;
    m_networkAccessManager = new QNetworkAccessManager;
    connect(
        m_networkAccessManager, &QNetworkAccessManager::finished, this, &ProxyTest::slotFinished);
    // The idle time does not run while the user answers the proxy login; the slots run in the
    // order of these connections.
    connect(
        m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired, this, [this] {
            if (TransferGuard *guard = TransferGuard::of(m_reply))
                guard->suspend();
        });
    if (ZRNetworkManager *manager = ZRNetworkManager::instance()) {
        connect(m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired,
            manager->proxyAuthentication(), &ProxyAuthentication::slotProxyAuthenticationRequired);
    }
    connect(
        m_networkAccessManager, &QNetworkAccessManager::proxyAuthenticationRequired, this, [this] {
            if (TransferGuard *guard = TransferGuard::of(m_reply))
                guard->resume();
        });
    return m_networkAccessManager;
}

void ProxyTest::start()
{
    // A test still running is dropped: its answer must not report, and its wait cursor goes.
    m_reportTimer->stop();
    if (m_reply) {
        disconnect(m_networkAccessManager, nullptr, this, nullptr);
        m_reply = nullptr;
        QApplication::restoreOverrideCursor();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    delete m_networkAccessManager;
    m_networkAccessManager = nullptr;
    // A new manager takes the proxy that was just applied.
    m_reply = networkAccessManager()->get(QNetworkRequest(QUrl(testUrl())));
    // A proxy that takes the connection and never answers (a wrong port, say) must end the
    // test with the failure message instead of a wait cursor for good.
    TransferGuard::watch(m_reply, ZRNetworkManager::transferIdleTimeout(), 0);
}

void ProxyTest::slotFinished(QNetworkReply *reply)
{
    if (reply != m_reply) {
        reply->deleteLater();
        return;
    }
    m_reply = nullptr;
    QApplication::restoreOverrideCursor();
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        const TransferGuard *guard = TransferGuard::of(reply);
        const bool stalled = guard && guard->failure() != TransferGuard::NoFailure;
        // The server was reached through the proxy and answered with an error: neither the
        // connection nor the proxy settings are at fault.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!stalled && NetworkErrorReport::isServerError(status)) {
            ZRNetworkManager::information(
                tr("Achtung"), NetworkErrorReport::serverErrorText(status));
            return;
        }
        NetworkErrorReport *report
            = ZRNetworkManager::instance() ? ZRNetworkManager::instance()->errorReport() : nullptr;
        NetworkErrorReport local;
        if (!report)
            report = &local;
        report->set(int(stalled ? TransferGuard::errorCode(guard->failure()) : reply->error()),
            failureText());
        report->show(QString());
        return;
    }
    m_passed = answerPasses(reply);
    m_reportTimer->start();
}

void ProxyTest::slotProxyTestFinished()
{
    if (m_passed) {
        ZRNetworkManager::information(tr("Information"), tr("Der Proxy-Test war erfolgreich."));
    } else {
        // An answer without the prefix is not the content server (a proxy's own page, say):
        // the user is told the test failed instead of being left without an answer.
        ZRNetworkManager::information(tr("Achtung"), failureText().trimmed());
    }
}
