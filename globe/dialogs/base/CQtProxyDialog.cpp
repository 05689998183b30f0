/*
 * Edits the proxy settings it is given and tests the connection through them. Init copies the
 * settings into the form, and only SlotClickedOk writes the form back and signals the parent to
 * save. TestConnection puts up a wait window, sets the proxy for the whole application and sends a
 * request through the test object. The answer arrives in SlotFinished, which removes the wait
 * window, judges the reply and reports by message box, by SignalConnectionOk or by both. While
 * mWaitDialog is set a test is running, and no second one starts.
 */
#include "dialogs/base/CQtProxyDialog.h"

#include "dialogs/base/AccountSettings.h"
#include "dialogs/base/CQGL_TPX_Proxy.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/base/CTestThread.h"
#include "server/CHttpRequester.h"
#include "ui_CQtProxyDialog.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QAuthenticator>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <cstring>
#include <map>

namespace {

const char kConnectionMarker[] = "TPXCONOK";
const int kMarkerSize = 8;
// sizeof also counts the closing zero, so the eight characters give 9. The comparison itself uses
// only kMarkerSize bytes.
static_assert(sizeof kConnectionMarker == kMarkerSize + 1, "the marker has 8 bytes");

// The third question for the form's credentials is refused.
const int kMaxFormAuthAttempts = 2;

// These numbers are what mMode in the settings holds. Init and TestConnection pass over any other
// value.
enum EProxyMode { EPROXY_NONE = 0, EPROXY_MANUAL = 1, EPROXY_SYSTEM = 2 };

// Ids for GetText; they have to agree with the entries of the text table.
enum EProxyDialogText {
    ETEXT_PROXY_TITLE = 200,
    ETEXT_NO_PROXY = 201,
    ETEXT_SYSTEM = 202,
    ETEXT_MANUAL = 203,
    ETEXT_TEST = 204,
    ETEXT_ADDRESS = 205,
    ETEXT_PORT = 206,
    ETEXT_WAIT = 220,
    ETEXT_USER = 149,
    ETEXT_PASSWORD = 150,
    ETEXT_OK = 1000
};

QString proxyText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

// Built on the first call and kept from then on. The texts are plain ASCII, so ErrorText can read
// them as Latin-1.
const std::map<int, const char *> &errorTexts()
{
    static const std::map<int, const char *> texts = {
        {QNetworkReply::ConnectionRefusedError, "der Server hat die Verbindung abgelehnt"},
        {QNetworkReply::RemoteHostClosedError,
            "Der Server hat die Verbindung vorzeitig geschlosse, bevor die Anfrage bearbeitet "
            "wurde"},
        {QNetworkReply::HostNotFoundError, "Der Servername konnte nicht gefunden werden"},
        {QNetworkReply::TimeoutError, "Zeitueberschreitung bei der Verbinung mit dem Server"},
        {QNetworkReply::OperationCanceledError,
            "Die Anfrage wurde abgebrochen, bevor sie beendet werden konnte"},
        {QNetworkReply::SslHandshakeFailedError,
            "SSL/TLS-Handshake fehlgeschlagen, es konnte keine verschluesselte Verbindung "
            "aufgebaut werden"},
        {QNetworkReply::UnknownNetworkError, "Unbekannter Netzwerk-Fehler"},
        {QNetworkReply::ProxyConnectionRefusedError,
            "Die Verbindung wurde vom Proxy-Server abgelehnt"},
        {QNetworkReply::ProxyConnectionClosedError,
            "Die Verbindung zum Proxy-Server wurde vorzeitig beendet"},
        {QNetworkReply::ProxyNotFoundError,
            "Der Name des Proxy-Servers konnte nicht gefunden werden"},
        {QNetworkReply::ProxyTimeoutError,
            "Zeitueberschreitung zum Proxy-Server oder der Proxy antwortet nicht"},
        {QNetworkReply::ProxyAuthenticationRequiredError, "Proxy erfordert Authentifizierung"},
        {QNetworkReply::UnknownProxyError, "Unbekannter Proxy-Fehler"},
        {QNetworkReply::ContentAccessDenied, "Zugriff auf Server verweigert"},
        {QNetworkReply::ContentOperationNotPermittedError,
            "Die angeforderte Operation konnte auf dem Server nicht ausgefuehrt werden"},
        {QNetworkReply::ContentNotFoundError, "Die angeforderten Daten wurden nicht gefunden"},
        {QNetworkReply::AuthenticationRequiredError, "Der Server erfordert Authentifizierung"},
        {QNetworkReply::ContentReSendError, "Die gesendeten Daten konnten nicht empfangen werden"},
        {QNetworkReply::UnknownContentError, "Unbekannter Fehler (remote content)"},
        {QNetworkReply::ProtocolUnknownError, "Unbekanntes Protokoll (Netzwerk API)"},
        {QNetworkReply::ProtocolInvalidOperationError, "Operation ungueltig fuer dieses Protokoll"},
        {QNetworkReply::ProtocolFailure, "Netzwerk-Protokoll Fehler"},
    };
    return texts;
}

} // namespace

CQtProxyDialog::CQtProxyDialog(QWidget *parent, SProxySettings *settings)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtProxyDialog)
    , mSettings(settings)
{
    mUi->setupUi(this);
}

CQtProxyDialog::~CQtProxyDialog()
{
    // The wait window is created without a parent, so no other widget deletes it. When no test is
    // running the pointer is null and delete does nothing.
    delete mWaitDialog;
}

const char *CQtProxyDialog::ConnectionMarker()
{
    return kConnectionMarker;
}

// Only the start of the body counts: the marker followed by a line break is still ECONNECTION_OK,
// while seven bytes are ECONNECTION_SHORT whatever they hold. The size test comes first because
// memcmp reads all eight bytes.
CQtProxyDialog::EConnectionReply CQtProxyDialog::JudgeConnectionReply(const QByteArray &body)
{
    if (body.size() < kMarkerSize)
        return ECONNECTION_SHORT;
    return std::memcmp(body.constData(), kConnectionMarker, kMarkerSize) == 0 ? ECONNECTION_OK
                                                                              : ECONNECTION_WRONG;
}

// A code without an entry is shown as a number, so 4711 gives "unbekannter Netzwerkfehler (4711)".
QString CQtProxyDialog::ErrorText(int code)
{
    const auto it = errorTexts().find(code);
    if (it != errorTexts().end())
        return QString::fromLatin1(it->second);
    return QStringLiteral("unbekannter Netzwerkfehler (%1)").arg(code);
}

void CQtProxyDialog::Init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    connect(mUi->pushButtonOK, SIGNAL(clicked(bool)), this, SLOT(SlotClickedOk()));
    connect(mUi->pushButtonCancel, SIGNAL(clicked(bool)), this, SLOT(SlotClickedCancel()));
    connect(mUi->radioButtonNoProxy, SIGNAL(clicked(bool)), this, SLOT(SlotClickedNoProxy()));
    connect(
        mUi->radioButtonProxyManual, SIGNAL(clicked(bool)), this, SLOT(SlotClickedProxyManual()));
    connect(
        mUi->radioButtonProxySystem, SIGNAL(clicked(bool)), this, SLOT(SlotClickedProxySystem()));
    connect(mUi->pushButtonTesten, SIGNAL(clicked(bool)), this, SLOT(SlotClickedTesten()));
    if (mParent) {
        connect(this, SIGNAL(SignalSaveProxySettings()), mParent, SLOT(SlotSaveProxySettings()));
        connect(this, SIGNAL(SignalConnectionOk(bool)), mParent, SLOT(SlotConnectionOk(bool)));
    }
    mUi->pushButtonTesten->hide();

    // The radio button and the address fields are set together, because setChecked does not emit
    // clicked and so the mode slots do not run here.
    switch (mSettings->mMode) {
    case EPROXY_MANUAL:
        mUi->radioButtonProxyManual->setChecked(true);
        EnableManualFields(true);
        break;
    case EPROXY_NONE:
        mUi->radioButtonNoProxy->setChecked(true);
        EnableManualFields(false);
        break;
    case EPROXY_SYSTEM:
        mUi->radioButtonProxySystem->setChecked(true);
        EnableManualFields(false);
        break;
    default: break;
    }
    mUi->lineEditProxyAdress->setText(QString::fromStdString(mSettings->mHost));
    // Port 0 stands for no port and leaves the field empty; ReadForm turns an empty field back
    // into 0.
    if (mSettings->mPort != 0)
        mUi->lineEditProxyPort->setText(QString::number(mSettings->mPort));
    // User and password are kept as Latin-1 bytes, as the login and the server clients read
    // them when the proxy asks.
    mUi->lineEditProxyUser->setText(QString::fromLatin1(mSettings->mUser.c_str()));
    mUi->lineEditProxyPass->setText(QString::fromLatin1(mSettings->mPassword.c_str()));
}

void CQtProxyDialog::SetLanguage(int language)
{
    // Only languages 0 and 1 are accepted; for others the captions stay as they are.
    if (language < 0 || language > 1)
        return;
    mUi->WindowTitle->setText(proxyText(ETEXT_PROXY_TITLE));
    mUi->groupBoxProxy->setTitle(proxyText(ETEXT_PROXY_TITLE));
    mUi->radioButtonNoProxy->setText(proxyText(ETEXT_NO_PROXY));
    mUi->radioButtonProxySystem->setText(proxyText(ETEXT_SYSTEM));
    mUi->radioButtonProxyManual->setText(proxyText(ETEXT_MANUAL));
    mUi->lblAddress->setText(proxyText(ETEXT_ADDRESS));
    mUi->lblPort->setText(proxyText(ETEXT_PORT));
    mUi->lblUser->setText(proxyText(ETEXT_USER));
    mUi->lblPass->setText(proxyText(ETEXT_PASSWORD));
    mUi->pushButtonTesten->setText(proxyText(ETEXT_TEST));
    mUi->pushButtonOK->setText(proxyText(ETEXT_OK));
}

void CQtProxyDialog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

// User and password are not touched, since a proxy found through the system settings may ask for a
// login as well.
void CQtProxyDialog::EnableManualFields(bool on)
{
    mUi->lineEditProxyAdress->setEnabled(on);
    mUi->lineEditProxyPort->setEnabled(on);
}

// The encodings mirror Init: the host goes through UTF-8, user and password through Latin-1, so
// characters outside Latin-1 are lost in those two. A port that is not a number becomes 0. If no
// radio button is checked, mMode keeps its old value.
void CQtProxyDialog::ReadForm(SProxySettings &settings) const
{
    settings.mHost = mUi->lineEditProxyAdress->text().toUtf8().toStdString();
    settings.mUser = mUi->lineEditProxyUser->text().toLatin1().toStdString();
    settings.mPassword = mUi->lineEditProxyPass->text().toLatin1().toStdString();
    settings.mPort = mUi->lineEditProxyPort->text().toInt(nullptr, 10);
    if (mUi->radioButtonProxySystem->isChecked())
        settings.mMode = EPROXY_SYSTEM;
    else if (mUi->radioButtonProxyManual->isChecked())
        settings.mMode = EPROXY_MANUAL;
    else if (mUi->radioButtonNoProxy->isChecked())
        settings.mMode = EPROXY_NONE;
}

void CQtProxyDialog::SlotClickedOk()
{
    // The settings are filled before the signal, which carries no data itself.
    ReadForm(*mSettings);
    emit SignalSaveProxySettings();
    CloseDialog();
}

// The settings stay untouched, though the fields keep what was typed.
void CQtProxyDialog::SlotClickedCancel()
{
    CloseDialog();
}

void CQtProxyDialog::SlotClickedNoProxy()
{
    EnableManualFields(false);
}

void CQtProxyDialog::SlotClickedProxyManual()
{
    EnableManualFields(true);
}

void CQtProxyDialog::SlotClickedProxySystem()
{
    EnableManualFields(false);
}

void CQtProxyDialog::SlotClickedTesten()
{
    CQGL_TPX_Proxy::ListProxies();
    TestConnection();
}

// Returning without filling the authenticator refuses the login, and Qt then ends the request with
// an authentication error. An empty user name is refused before it is counted.
void CQtProxyDialog::SlotProxyAuthenticationRequired(
    const QNetworkProxy &, QAuthenticator *authenticator)
{
    if (mUi->lineEditProxyUser->text().isEmpty()) {
        ShowMessageBox("Bitte Proxy Benutzernamen und Passwort eingeben.");
        return;
    }
    // The first two questions raise the count to 1 and 2 and are answered. The third makes it 3,
    // which is refused, and the count starts again at 0.
    if (++mAuthCount > kMaxFormAuthAttempts) {
        ShowMessageBox("Proxy Benutzernamen oder Passwort falsch");
        mAuthCount = 0;
        return;
    }
    authenticator->setUser(mUi->lineEditProxyUser->text());
    authenticator->setPassword(mUi->lineEditProxyPass->text());
}

void CQtProxyDialog::TestConnection()
{
    // The test object is created once and kept for later tests, together with its network manager.
    if (!mTestThread)
        mTestThread.reset(new CTestThread);
    // SlotFinished resets the pointer, so a set one means that an answer is still awaited.
    if (mWaitDialog) {
        ShowMessageBox("Test Thread laeuft noch!");
        return;
    }
    mWaitDialog = new CQtWaitMessageDialog(nullptr);
    mWaitDialog->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    mWaitDialog->SetMessage(proxyText(ETEXT_WAIT).toLatin1().constData());
    mWaitDialog->ShowDraggable();

    // Mode, host and port come from the settings, not from the form, so changes in the form count
    // here only after "Ok". The proxy set here stays in force for the application after the test.
    switch (mSettings->mMode) {
    case EPROXY_MANUAL: {
        // The system lookup is turned off so that the proxy named in the settings is the one used.
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        // The test object answers the proxy's question for the login itself.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy,
            QString::fromStdString(mSettings->mHost), quint16(mSettings->mPort)));
        break;
    }
    case EPROXY_SYSTEM: CQGL_TPX_Proxy::SetSystemProxy(); break;
    case EPROXY_NONE:
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        break;
    default: break;
    }

    const QString url
        = QString::fromUtf8(("http://" + mServerHost + "/cgi-bin/contest.pl").c_str());
    CTestThread *test = mTestThread.get();
    // The manager is the same for each test. Connecting it again would run SlotFinished twice for
    // one reply.
    if (!test->mConnected) {
        connect(
            &test->mManager, &QNetworkAccessManager::finished, this, &CQtProxyDialog::SlotFinished);
        connect(&test->mManager, &QNetworkAccessManager::proxyAuthenticationRequired, test,
            &CTestThread::SlotProxyAuthenticationRequired);
        test->mConnected = true;
    }
    test->mUrl = QUrl(url);
    // Unlike the host and port, the login is taken from the form, so a newly typed user and
    // password are tested without being stored first.
    test->mProxyUser = mUi->lineEditProxyUser->text();
    test->mProxyPassword = mUi->lineEditProxyPass->text();
    // Called as a plain method, so it runs in the calling thread. The result comes in through
    // SlotFinished.
    test->run();
}

void CQtProxyDialog::SlotFinished(QNetworkReply *reply)
{
    // The reply is still read further down, so it may only be deleted once control is back in the
    // event loop.
    reply->deleteLater();
    // The test object must not keep a pointer to a reply that is about to go.
    if (mTestThread && mTestThread->mLastReply == reply)
        mTestThread->mLastReply = nullptr;
    // Done before any message box opens: the wait window is gone by then, and with the pointer
    // reset a new test can be started.
    if (mWaitDialog) {
        mWaitDialog->CloseDialog();
        delete mWaitDialog;
        mWaitDialog = nullptr;
    }
    // A failed test after a login says so to the login, which then stays open for another try.
    auto failed = [this] {
        if (mSilentTest)
            emit SignalConnectionOk(false);
    };
    if (reply->error() != QNetworkReply::NoError) {
        // A stalled test that the idle guard ended is a time-out, not a cancelled request.
        const int code
            = reply->error() == QNetworkReply::OperationCanceledError && ReplyTimedOut(reply)
            ? int(QNetworkReply::TimeoutError)
            : int(reply->error());
        ShowMessageBoxText(ErrorText(code));
        failed();
        return;
    }
    // An answer over the size limit is rejected before its body is judged, even if it begins with
    // the marker.
    if (ReplyOverLimit(reply)) {
        ShowMessageBox("Falsche Server-Antwort!");
        failed();
        return;
    }
    switch (JudgeConnectionReply(ReplyBody(reply))) {
    // Too short for the marker is no answer of the globe's server either; without a word the
    // login would just stay open.
    case ECONNECTION_SHORT:
    case ECONNECTION_WRONG:
        ShowMessageBox("Falsche Server-Antwort!");
        failed();
        return;
    case ECONNECTION_OK: break;
    }
    // The signal carries true only when a silent test succeeds. A test that is not silent
    // announces its success in the box and still sends false, so a receiver must not read false as
    // a failed connection.
    if (mSilentTest) {
        emit SignalConnectionOk(true);
    } else {
        ShowMessageBox("Verbindung OK!");
        emit SignalConnectionOk(false);
    }
}
