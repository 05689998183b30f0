/*
 * Owns a network access manager on behalf of a reader that works in m_thread. The manager is
 * created on first use in the calling thread, handed to the reader by attach and then moved into
 * the worker; stopThread ends the worker and drops the manager.
 */
#include "products/BasisThreading2.h"

#include "products/ProxyAuthentication.h"
#include "products/ZRNetworkManager.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>

BasisThreading2::BasisThreading2() = default;

BasisThreading2::~BasisThreading2()
{
    // Virtual dispatch in a destructor stops at this class, so an override of stopThread in a
    // subclass does not run from here.
    stopThread();
}

QNetworkAccessManager *BasisThreading2::networkAccessManager()
{
    if (!m_networkAccessManager) {
        m_networkAccessManager = new QNetworkAccessManager;
        // The proxy login is answered in the GUI thread while the worker waits.
        if (ZRNetworkManager *manager = ZRNetworkManager::instance()) {
            QObject::connect(m_networkAccessManager,
                &QNetworkAccessManager::proxyAuthenticationRequired, manager->proxyAuthentication(),
                &ProxyAuthentication::slotProxyAuthenticationRequired,
                Qt::BlockingQueuedConnection);
        }
    }
    return m_networkAccessManager;
}

void BasisThreading2::setNetworkAccessManager(QNetworkAccessManager *) { }

void BasisThreading2::attach(BasisThreading2 *reader)
{
    if (!reader)
        return;
    QNetworkAccessManager *manager = networkAccessManager();
    reader->setNetworkAccessManager(manager);
    manager->moveToThread(&m_thread);
}

void BasisThreading2::stopThread()
{
    bool stopped = true;
    if (m_thread.isRunning()) {
        // The manager, its replies and their timers belong to the worker thread: let that
        // thread delete them as it ends.
        if (m_networkAccessManager)
            m_networkAccessManager->deleteLater();
        m_thread.quit();
        if (!m_thread.wait(3000)) {
            m_thread.terminate();
            m_thread.wait();
            stopped = false;
        }
        m_networkAccessManager = nullptr;
    }
    // With a worker that was not running, no event loop could carry out a deferred delete, so the
    // manager is deleted directly.
    if (m_networkAccessManager && stopped) {
        delete m_networkAccessManager;
    }
    m_networkAccessManager = nullptr;
}
