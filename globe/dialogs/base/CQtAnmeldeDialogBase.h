// Base of the login windows: the account and proxy records with their files, its own network
// access manager for the login requests, the atlas numbers the login grants and the whole
// request and reply handling. A login counts only after the proxy dialog's connection test
// has passed; then SignalAnmelden reaches the main widget.
#pragma once

#include "dialogs/base/AccountSettings.h"
#include "dialogs/base/CQtStandardDialog.h"
#include "dialogs/base/DialogTypes.h"
#include "util/AppTypes.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <string>
#include <utility>
#include <vector>

class CG3D_Engine;
class CQtProxyDialog;
class QAuthenticator;
class QNetworkReply;
class QNetworkRequest;
class QSslError;

class CQtAnmeldeDialogBase : public CQtStandardDialog, public CQTDialogHelper
{
    Q_OBJECT
public:
    explicit CQtAnmeldeDialogBase(QWidget *mainWidget);
    ~CQtAnmeldeDialogBase() override;

    // Builds the connections, reads the settings files; true when the dialog is to be shown.
    virtual bool Init() = 0;

    void SetEngine(CG3D_Engine *engine) { mEngine = engine; }
    void ConnectNetworkSignals();
    void StartConnectionTest();
    void SplitUserName();
    // Puts the proxy record into force for the whole program and the server clients.
    void ApplyProxySettings();
    // Judges the reply body of a login: true when the account was granted.
    virtual bool TestResponse(const char *data, int size);
    void SaveProxySettings();
    bool ReadProxySettings();
    std::string ScrambleText(const std::string &text) const;
    std::string UnscrambleText(const std::string &text) const;

    std::string mServerHost;
    EG3D_UserAccountMode mUserAccountMode = EG3D_USERACCOUNT_PERSONAL;
    QNetworkAccessManager mNetworkManager;
    QNetworkReply *mLoginReply = nullptr;
    bool mRequestPending = false;
    QWidget *mMainWidget = nullptr;
    CG3D_Engine *mEngine = nullptr;
    std::vector<int> mAtlasCodes;
    int mRequireProductId = 0;
    bool mHasProductId = false;
    bool mRedFlag = false;
    SAccountSettings mAccountSettings;
    CQtProxyDialog *mProxyDialog = nullptr;
    SProxySettings mProxySettings;
    bool mAuthFailed = false;
    int mAuthAttempts = 0;
    // The stored account is being logged in without the dialog having been shown.
    bool mAutomaticLogin = false;

signals:
    void SignalAnmelden(EG3D_UserAccountMode UserAccountMode);
    void SignalChangeLanguage(ELanguage);

protected slots:
    void SlotAbbrechenClicked(bool b);
    void Slot_sslErrors(QList<QSslError> SslError);
    void SlotProxySettings();
    void SlotHilfe();
    void SlotSaveProxySettings();
    void SlotSetLanguageEnglish();
    void SlotSetLanguageDeutsch();
    void SlotConnectionOk(bool ok);
    void SlotRequestFinished(QNetworkReply *reply);
    void SlotProxyAuthenticationRequired(QNetworkProxy proxy, QAuthenticator *auth);
    // The forms' Back: a login still on its way is given up without a word.
    void SlotAbortLogin();

protected:
    // A login request to the account server: TLS verified against the system's authorities
    // and the ones of the login CA setting.
    QNetworkRequest LoginRequest() const;
    // Forgets what an earlier attempt granted; every reply is judged on its own.
    void ResetGrants();
    // Posts the login form (the items, then "app"); 0 while a request is pending, 2 when sent.
    int SendLogin(const std::vector<std::pair<QString, std::string>> &items);
    // A failed automatic login shows the dialog, so that the user can log in by hand.
    void AutomaticLoginFailed();
    // Shows the dialog where its caller would have shown it.
    virtual void ShowForManualLogin();

private:
    CQtProxyDialog *proxyDialog();
};
