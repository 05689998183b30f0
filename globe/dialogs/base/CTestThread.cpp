/*
 * Sends one GET request for the stored URL and answers a proxy's login request with the stored
 * credentials, so these fields must be set before run().
 */
#include "dialogs/base/CTestThread.h"

#include "server/CHttpRequester.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>

CTestThread::CTestThread() = default;

CTestThread::~CTestThread()
{
    mManager.disconnect();
}

void CTestThread::run()
{
    mLastReply = mManager.get(QNetworkRequest(mUrl));
    GuardReply(mLastReply);
}

void CTestThread::SlotProxyAuthenticationRequired(
    const QNetworkProxy &, QAuthenticator *authenticator)
{
    authenticator->setUser(mProxyUser);
    authenticator->setPassword(mProxyPassword);
}
