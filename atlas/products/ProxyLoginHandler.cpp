/*
 * Default answer to a proxy login: the authenticator stays unchanged unless a subclass overrides
 * the slot.
 */
#include "products/ProxyLoginHandler.h"

#include <QAuthenticator>
#include <QNetworkProxy>

ProxyLoginHandler::ProxyLoginHandler(QObject *parent)
    : QObject(parent)
{
}

void ProxyLoginHandler::slotProxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *) { }
