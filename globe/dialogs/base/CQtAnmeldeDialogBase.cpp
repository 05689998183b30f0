/*
 * Carries a login from the posted form to SignalAnmelden. SendLogin posts the items,
 * SlotRequestFinished sorts the outcome and passes an answered body to TestResponse, and a granted
 * account starts the proxy dialog's connection test; SlotConnectionOk emits the signal once told
 * that the test passed. mLoginReply marks the reply that belongs to the dialog, and
 * mRequestPending blocks a second post meanwhile. ConnectNetworkSignals has to run before the
 * first SendLogin, or the reply goes unheard.
 */
#include "dialogs/base/CQtAnmeldeDialogBase.h"

#include "dialogs/base/CQGL_TPX_Proxy.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "engine/MapCodes.h"
#include "server/CHttpRequester.h"
#include "server/ReplyOutcome.h"
#include "server/ServerSettings.h"
#include "util/CTokenTree.h"
#include "util/HexCodes.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include <QAuthenticator>
#include <QDesktopServices>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <QUrlQuery>

#include <cstring>

namespace {

// Proxy credentials are offered this many times in a row; the next question is refused.
const int kMaxProxyAuthAttempts = 9;

enum ELoginText {
    ETEXT_PRODUCT_ID_MISSING = 3000,
    ETEXT_LOGIN_REFUSED = 3002,
    ETEXT_NO_LOGIN_ANSWER = 3003,
    ETEXT_LOGIN_TIMED_OUT = 3005,
    ETEXT_NO_ATLAS = 3010,
    ETEXT_LOGIN_FAILED = 3040
};

// Product codes of the publisher's editions and the atlas each stands for.
struct SProductAtlas
{
    const char *mProductCode;
    int mAtlas;
};
const SProductAtlas kProductAtlases[]
    = {{"WA21", 623501}, {"WA22", 623502}, {"WA23", 623503}, {"GS21", 623510}, {"EN21", 623517}};

// The match is exact and case-sensitive: "WA22" gives 623502, while "wa22" or an empty code gets
// the default atlas. An unknown product therefore still yields a code.
int atlasForProduct(const std::string &code)
{
    for (const SProductAtlas &entry : kProductAtlases) {
        if (code == entry.mProductCode)
            return entry.mAtlas;
    }
    return DefaultAtlasCode();
}

void showText(unsigned int id)
{
    ShowMessageBoxUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialogBase::CQtAnmeldeDialogBase(QWidget *mainWidget)
    : CQtStandardDialog(mainWidget)
    , mMainWidget(mainWidget)
{
}

CQtAnmeldeDialogBase::~CQtAnmeldeDialogBase()
{
    // The manager is a member and is destroyed only after this body. Its connections are cut
    // first, so nothing it emits while going down can reach the slots of a half-destroyed dialog.
    mNetworkManager.disconnect(this);
}

void CQtAnmeldeDialogBase::ConnectNetworkSignals()
{
    // The unique connections keep a repeated call from handling one reply twice.
    connect(&mNetworkManager, SIGNAL(finished(QNetworkReply *)), this,
        SLOT(SlotRequestFinished(QNetworkReply *)), Qt::UniqueConnection);
    connect(&mNetworkManager,
        SIGNAL(proxyAuthenticationRequired(const QNetworkProxy &, QAuthenticator *)), this,
        SLOT(SlotProxyAuthenticationRequired(QNetworkProxy, QAuthenticator *)),
        Qt::UniqueConnection);
}

QNetworkRequest CQtAnmeldeDialogBase::LoginRequest() const
{
    QNetworkRequest request(
        QUrl(QString::fromStdString("https://" + mServerHost + "/zedore/"), QUrl::TolerantMode));
    request.setRawHeader("User-Agent", GetUserAgent());
    // The certificates of the setting are added to the default authorities and do not replace
    // them. With an empty setting the request keeps Qt's default TLS configuration.
    const std::string &caFile = ServerSettings().mLoginCaFile;
    if (!caFile.empty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        QList<QSslCertificate> authorities = ssl.caCertificates();
        authorities += QSslCertificate::fromPath(QString::fromStdString(caFile));
        ssl.setCaCertificates(authorities);
        request.setSslConfiguration(ssl);
    }
    return request;
}

void CQtAnmeldeDialogBase::ResetGrants()
{
    // TestResponse only appends codes and only sets the flag, so anything left here would be
    // credited to the next account.
    mAtlasCodes.clear();
    mHasProductId = false;
}

// Splits an "editor" suffix off the name: "anna#red" gives mUserName "anna" and asks for the
// editorial mode, "anna#x" gives "anna" without it, and "a#b#c" has three pieces and is kept
// whole. mUser itself stays as typed.
void CQtAnmeldeDialogBase::SplitUserName()
{
    std::vector<std::string> pieces;
    SplitString(mAccountSettings.mUser, &pieces, '#');
    // The editorial mode is asked for anew with every login and only where it is allowed.
    mRedFlag = false;
    if (pieces.size() == 2) {
        mAccountSettings.mUserName = pieces[0];
        mRedFlag = pieces[1] == "red" && ServerSettings().mEditorModeAllowed;
    } else {
        mAccountSettings.mUserName = mAccountSettings.mUser;
    }
}

void CQtAnmeldeDialogBase::SaveProxySettings()
{
    WriteProxyFile(GetSettingsFilePath("proxy.txt"), mProxySettings);
}

bool CQtAnmeldeDialogBase::ReadProxySettings()
{
    return ReadProxyFile(GetSettingsFilePath("proxy.txt"), &mProxySettings);
}

std::string CQtAnmeldeDialogBase::ScrambleText(const std::string &text) const
{
    return ScrambleString(text, SettingsScrambleKey());
}

std::string CQtAnmeldeDialogBase::UnscrambleText(const std::string &text) const
{
    return UnscrambleString(text, SettingsScrambleKey());
}

void CQtAnmeldeDialogBase::ApplyProxySettings()
{
    const SProxySettings &p = mProxySettings;
    switch (p.mMode) {
    case 1: {
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, QString::fromStdString(p.mHost),
            quint16(p.mPort), QString::fromLatin1(p.mUser.c_str()),
            QString::fromLatin1(p.mPassword.c_str()));
        QNetworkProxy::setApplicationProxy(proxy);
        break;
    }
    case 2: CQGL_TPX_Proxy::SetSystemProxy(); break;
    case 0:
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        break;
    default: break;
    }
    // Outside the switch on purpose: the globals follow the record in every mode, even one that
    // leaves Qt's own proxy setting alone.
    gProxyMode = p.mMode;
    gProxyHost = p.mHost;
    gProxyPort = p.mPort;
    gProxyUser = p.mUser;
    gProxyPassword = p.mPassword;
}

// The order of the checks decides which message appears: no loginok, a refusal, a missing product
// id, then neither atlas nor product id. The grants are gathered in between, so a failure in the
// last two checks leaves them filled until SendLogin resets them.
bool CQtAnmeldeDialogBase::TestResponse(const char *data, int size)
{
    // The copy supplies the terminating zero that Build needs, since the data comes with a length.
    // A null pointer or a size of 0 or less becomes an empty body.
    const std::string body(data ? data : "", data && size > 0 ? size_t(size) : 0);
    CTokenTree tree;
    tree.Build(body.c_str(), '{', '}');
    if (!tree.Find("loginok", false)) {
        showText(ETEXT_NO_LOGIN_ANSWER);
        return false;
    }
    if (StringToInt(tree.mContentVec.front()) < 1) {
        showText(ETEXT_LOGIN_REFUSED);
        return false;
    }
    if (tree.Find("akz", false))
        mAtlasCodes.push_back(atlasForProduct(tree.mContentVec.front()));
    if (tree.Find("CORE_NR", true)) {
        for (const std::string &value : tree.mContentVec) {
            // "null" is left out so that an empty mAtlasCodes still means that no atlas was
            // granted: the values "623501" and "null" add one code, 623501.
            if (value != "null")
                mAtlasCodes.push_back(StringToInt(value));
        }
    }
    // The presence of P_ID is enough; its value is not read.
    if (tree.Find("P_ID", false)) {
        mHasProductId = true;
        mUserAccountMode = EG3D_USERACCOUNT_PERSONAL;
    }
    // Set by the whiteboard login, for which atlas codes alone do not suffice.
    if (mRequireProductId && !mHasProductId) {
        showText(ETEXT_PRODUCT_ID_MISSING);
        return false;
    }
    if (mAtlasCodes.empty() && !mHasProductId) {
        showText(ETEXT_NO_ATLAS);
        return false;
    }
    return true;
}

CQtProxyDialog *CQtAnmeldeDialogBase::proxyDialog()
{
    if (!mProxyDialog) {
        mProxyDialog = new CQtProxyDialog(this, &mProxySettings);
        mProxyDialog->Init();
        AddDialogToList(mProxyDialog);
    }
    return mProxyDialog;
}

void CQtAnmeldeDialogBase::SlotProxySettings()
{
    // Asked before proxyDialog() fills the pointer; afterwards a new dialog could not be told from
    // a kept one.
    const bool created = !mProxyDialog;
    CQtProxyDialog *dialog = proxyDialog();
    if (created)
        dialog->SetLanguage(mLanguage);
    // The same dialog serves StartConnectionTest, which leaves the silent mode on.
    dialog->mSilentTest = false;
    dialog->mServerHost = mServerHost;
    dialog->ShowDraggable();
}

void CQtAnmeldeDialogBase::StartConnectionTest()
{
    CQtProxyDialog *dialog = proxyDialog();
    dialog->mSilentTest = true;
    dialog->mServerHost = mServerHost;
    dialog->TestConnection();
}

void CQtAnmeldeDialogBase::SlotConnectionOk(bool ok)
{
    if (!ok) {
        AutomaticLoginFailed();
        return;
    }
    // The automatic phase ends before the signal, so later failures do not bring the login screen
    // up. When a manual login fails its test, AutomaticLoginFailed above does nothing.
    mAutomaticLogin = false;
    emit SignalAnmelden(mUserAccountMode);
}

void CQtAnmeldeDialogBase::SlotSaveProxySettings()
{
    SaveProxySettings();
}

void CQtAnmeldeDialogBase::SlotSetLanguageDeutsch()
{
    // The text table is switched before the signal, because dialogs that react to it fetch their
    // captions with GetText.
    SetTextLanguage(ELANGUAGE_GERMAN);
    emit SignalChangeLanguage(ELANGUAGE_GERMAN);
}

void CQtAnmeldeDialogBase::SlotSetLanguageEnglish()
{
    SetTextLanguage(ELANGUAGE_ENGLISH);
    emit SignalChangeLanguage(ELANGUAGE_ENGLISH);
}

void CQtAnmeldeDialogBase::SlotHilfe()
{
    QDesktopServices::openUrl(QUrl(
        QString::fromStdString("http://" + ServerSettings().mHelpHost + "/tpx4/hilfe_anmeldung")));
}

void CQtAnmeldeDialogBase::Slot_sslErrors(QList<QSslError>)
{
    ShowMessageBox("QSslError!");
}

// Back gives up the login on its way too, so its failure cannot pop up over whatever the teacher
// does next.
void CQtAnmeldeDialogBase::SlotAbbrechenClicked(bool)
{
    SlotAbortLogin();
    CloseDialog();
}

void CQtAnmeldeDialogBase::SlotAbortLogin()
{
    QNetworkReply *reply = mLoginReply;
    if (!reply)
        return;
    // Forgotten first: its end is then no reply of this dialog and says nothing.
    mLoginReply = nullptr;
    mRequestPending = false;
    setCursor(Qt::ArrowCursor);
    // This can run SlotRequestFinished before it returns. The state is already reset by then, and
    // that slot still schedules the reply's deletion.
    reply->abort();
}

void CQtAnmeldeDialogBase::SlotRequestFinished(QNetworkReply *reply)
{
    // Replies of other requests are disposed of here too. The deletion is deferred because the
    // reply is still emitting its signal and its body is read below.
    reply->deleteLater();
    const bool own = reply == mLoginReply;
    if (!own)
        return;
    mLoginReply = nullptr;
    const EReplyOutcome outcome = ClassifyReply(reply);
    if (outcome != EREPLY_ANSWERED) {
        if (mAuthFailed)
            SlotProxySettings();
        mRequestPending = false;
        setCursor(Qt::ArrowCursor);
        // Said in the chosen language: a time-out and a server not found each as such; an
        // error answer or a cut one adds its cause to the plain message.
        if (outcome == EREPLY_TIMED_OUT) {
            showText(ETEXT_LOGIN_TIMED_OUT);
        } else if (outcome == EREPLY_UNREACHABLE) {
            showText(kTextServerUnreachable);
        } else if (outcome == EREPLY_CANCELLED || outcome == EREPLY_FAILED) {
            showText(ETEXT_LOGIN_FAILED);
        } else {
            const std::string text = std::string(GetText(ETEXT_LOGIN_FAILED)) + ' '
                + GetText(ReplyFailureText(outcome));
            ShowMessageBoxUtf8(text.c_str());
        }
        AutomaticLoginFailed();
        return;
    }
    const QByteArray body = ReplyBody(reply);
    setCursor(Qt::ArrowCursor);
    mRequestPending = false;
    // mAutomaticLogin stays set during the connection test, so a failed test can still bring up
    // the login screen.
    if (TestResponse(body.constData(), body.size()))
        StartConnectionTest();
    else
        AutomaticLoginFailed();
}

void CQtAnmeldeDialogBase::AutomaticLoginFailed()
{
    if (!mAutomaticLogin)
        return;
    mAutomaticLogin = false;
    ShowForManualLogin();
}

void CQtAnmeldeDialogBase::ShowForManualLogin()
{
    ShowDraggable();
}

void CQtAnmeldeDialogBase::SlotProxyAuthenticationRequired(QNetworkProxy, QAuthenticator *auth)
{
    // Without a user name there is nothing to offer. Leaving the authenticator unfilled makes Qt
    // fail the request, which then ends in SlotRequestFinished, where mAuthFailed opens the proxy
    // settings.
    if (mProxySettings.mUser.empty()) {
        mAuthFailed = true;
        ShowMessageBox("Bitte Proxy Benutzernamen und Passwort eingeben.");
        return;
    }
    // Counted before comparing: questions 1 to 9 are answered, and at the tenth 10 > 9 refuses and
    // the count returns to 0.
    if (++mAuthAttempts > kMaxProxyAuthAttempts) {
        ShowMessageBox("Proxy Benutzernamen oder Passwort falsch");
        mAuthAttempts = 0;
        mAuthFailed = true;
        return;
    }
    auth->setUser(QString::fromLatin1(mProxySettings.mUser.c_str()));
    auth->setPassword(QString::fromLatin1(mProxySettings.mPassword.c_str()));
}

namespace {

// The stored bytes read as Latin-1 and then percent-encoded as UTF-8, as the account server
// expects them.
QString encodeValue(const std::string &bytes)
{
    // Each stored byte counts as one character: "ü", kept by the forms as the bytes C3 BC, goes
    // out as %C3%83%C2%BC.
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(bytes.c_str())));
}

} // namespace

int CQtAnmeldeDialogBase::SendLogin(const std::vector<std::pair<QString, std::string>> &items)
{
    enum { ETEST_PENDING = 0, ETEST_SENT = 2 };
    if (mRequestPending)
        return ETEST_PENDING;
    ResetGrants();
    QUrlQuery query;
    // The values are encoded before they enter the query, so an '&' in a password travels as %26
    // and cannot start another item.
    for (const auto &entry : items)
        query.addQueryItem(entry.first, encodeValue(entry.second));
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("veltmar"));
    const QByteArray body = query.query(QUrl::FullyEncoded).toUtf8();
    mLoginReply = mNetworkManager.post(LoginRequest(), body);
    GuardReply(mLoginReply);
    setCursor(Qt::WaitCursor);
    mRequestPending = true;
    return ETEST_SENT;
}
