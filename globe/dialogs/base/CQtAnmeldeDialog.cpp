/*
 * Runs the desktop login from stored settings to the request sent to the server. Init reads the
 * language, account and proxy, and either logs in at once or leaves the dialog to be shown.
 * Otherwise the login button opens the login-kind dialog, which works on the same account record.
 * Both login slots save the settings, apply the proxy and split the user name before they send
 * anything.
 */
#include "dialogs/base/CQtAnmeldeDialog.h"

#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "server/CHttpRequester.h"
#include "ui_CQtAnmeldeDialog.h"
#include "util/CG3D_Vars.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPixmap>

namespace {

enum ELoginDialogText { ETEXT_LOGIN = 156, ETEXT_TITLE = 158, ETEXT_NETWORK = 1201 };

QString anmeldeText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialog::CQtAnmeldeDialog(QWidget *mainWidget)
    : CQtAnmeldeDialogBase(mainWidget)
    , mUi(new Ui_CQtAnmeldeDialog)
{
    mUi->setupUi(this);
}

CQtAnmeldeDialog::~CQtAnmeldeDialog() = default;

bool CQtAnmeldeDialog::Init()
{
    int language = 0;
    if (!CG3D_Vars::GetVarInt("LANGUAGE", &language))
        language = 0;
    mLanguage = language;
    mAccountSettings.mLanguage = language;
    SetTextLanguage(language);
    // The argument does not select the texts, which are fetched by id alone, so SetTextLanguage
    // has to come first.
    SetLanguage(mLanguage);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    connect(mUi->AnmeldenButton, SIGNAL(clicked()), this, SLOT(SlotAnmeldenClicked()));
    ConnectNetworkSignals();
    // These connections must stand before the language signals further down are emitted, or the
    // main widget would miss them.
    if (mMainWidget) {
        connect(this, SIGNAL(SignalAnmelden(EG3D_UserAccountMode)), mMainWidget,
            SLOT(SlotAnmelden(EG3D_UserAccountMode)));
        connect(this, SIGNAL(SignalChangeLanguage(ELanguage)), mMainWidget,
            SLOT(SlotChangeLanguage(ELanguage)));
    }
    connect(mUi->pushButtonProxy, SIGNAL(clicked()), this, SLOT(SlotProxySettings()));
    connect(mUi->radioButtonDeutsch, SIGNAL(clicked()), this, SLOT(SlotSetLanguageDeutsch()));
    connect(mUi->radioButtonEnglish, SIGNAL(clicked()), this, SLOT(SlotSetLanguageEnglish()));

    (mLanguage != 0 ? mUi->radioButtonEnglish : mUi->radioButtonDeutsch)->setChecked(true);
    mUi->labelVersion->setText(QString::fromLatin1(GlobalVersionText()));
    // Cleared here so that the test after the automatic login sees only what that login did.
    mRequestPending = false;
    mUi->lblZedore->setPixmap(QPixmap(QStringLiteral("daten/buttons/veltmarzedore.png")));

    ReadAccountSettings();
    ReadProxySettings();
    if (mAccountSettings.mLanguage == ELANGUAGE_GERMAN) {
        emit SignalChangeLanguage(ELANGUAGE_GERMAN);
        mUi->radioButtonDeutsch->setChecked(true);
    } else if (mAccountSettings.mLanguage == ELANGUAGE_ENGLISH) {
        emit SignalChangeLanguage(ELANGUAGE_ENGLISH);
        mUi->radioButtonEnglish->setChecked(true);
    }
    emit SignalChangeLanguage(ELanguage(mLanguage));

    int noDialog = 1;
    // The automatic login needs the variable to exist with the value 0, and a stored user or
    // password. A missing variable or any other value leads to the dialog.
    if (CG3D_Vars::GetVarInt("RARADUZAZEZ", &noDialog) && noDialog == 0
        && (!mAccountSettings.mUser.empty() || !mAccountSettings.mPassword.empty())) {
        // Set before the slot runs, so that the flag already holds while the request is being
        // sent.
        mAutomaticLogin = true;
        SlotAnmeldenReg();
        // Without a user name nothing was sent: the dialog is shown at once.
        if (mRequestPending)
            return false;
        mAutomaticLogin = false;
    }
    return true;
}

void CQtAnmeldeDialog::ShowForManualLogin()
{
    // As the main widget shows the desktop login: in the middle of the globe.
    CenterInWindow(0, 0);
    ShowDraggable();
}

void CQtAnmeldeDialog::SetLanguage(int language)
{
    mUi->WindowTitle->setText(anmeldeText(ETEXT_TITLE));
    mUi->AnmeldenButton->setText(anmeldeText(ETEXT_LOGIN));
    mUi->pushButtonProxy->setText(anmeldeText(ETEXT_NETWORK));
    // The kind dialog exists only after the first click on the login button. Until then the
    // language is just remembered, and SlotAnmeldenClicked passes it on when it makes the dialog.
    if (mKindDialog)
        mKindDialog->SetLanguage(language);
    mLanguage = language;
    mAccountSettings.mLanguage = language;
}

void CQtAnmeldeDialog::HideDialog()
{
    // The kind dialog hides its own account and school forms too, so one call here closes the
    // whole chain of windows.
    if (mKindDialog)
        mKindDialog->HideDialog();
    hide();
}

void CQtAnmeldeDialog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

void CQtAnmeldeDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}

void CQtAnmeldeDialog::SaveAccountSettings()
{
    // Without the save option nothing is written, and an account file from an earlier login stays
    // as it is.
    if (mAccountSettings.mSaveAccount == 0)
        return;
    if (!WriteAccountFile(GetSettingsFilePath("account.txt"), mAccountSettings))
        ShowMessageBox("SaveAccountSettings FAILED");
}

bool CQtAnmeldeDialog::ReadAccountSettings()
{
    int language = 0;
    if (!CG3D_Vars::GetVarInt("LANGUAGE", &language))
        language = 0;
    // The account file has no entry for the language, so it comes from the program variable even
    // when the file cannot be opened.
    mAccountSettings.mLanguage = language;
    return ReadAccountFile(GetSettingsFilePath("account.txt"), &mAccountSettings);
}

void CQtAnmeldeDialog::SlotAnmeldenClicked()
{
    if (!mKindDialog) {
        mKindDialog = new CQtAnmeldeDialog2(this);
        // The kind dialog keeps this pointer and hands it to its forms, so they share the record
        // that the login slots read.
        mKindDialog->Init(&mAccountSettings);
        mKindDialog->MoveToWidget(this);
        mKindDialog->SetLanguage(mLanguage);
    }
    mKindDialog->ShowDraggable();
}

// The order matters: the proxy has to be in force before the request goes out, and the split has
// to be done before the slots pass mUserName on. The settings are saved even if the login then
// stops for want of a user name.
void CQtAnmeldeDialog::prepareLogin()
{
    SaveAccountSettings();
    SaveProxySettings();
    ApplyProxySettings();
    SplitUserName();
}

void CQtAnmeldeDialog::SlotAnmeldenReg()
{
    prepareLogin();
    // The mode is set before the request is sent, so it already names the login kind when the
    // reply arrives.
    mUserAccountMode = EG3D_USERACCOUNT_PERSONAL;
    // The test looks at the name as typed, while the request carries mUserName, the part without
    // the suffix.
    if (mAccountSettings.mUser.empty())
        ShowMessageBox("Bitte Benutzernamen angeben.");
    else
        TestAccount(mAccountSettings.mUserName, mAccountSettings.mPassword);
}

void CQtAnmeldeDialog::SlotAnmeldenSchool()
{
    setCursor(Qt::WaitCursor);
    prepareLogin();
    mUserAccountMode = EG3D_USERACCOUNT_SCHOOL;
    if (mAccountSettings.mUser.empty()) {
        ShowMessageBox("Bitte Benutzernamen angeben.");
    } else {
        // Unlike the personal login, this one also sends the school's id from the account record.
        TestAccountSchool(
            mAccountSettings.mUserName, mAccountSettings.mPassword, mAccountSettings.mSchoolId);
    }
}

// Returns what SendLogin returns; the slots ignore it, and Init looks at mRequestPending instead.
int CQtAnmeldeDialog::TestAccount(const std::string &user, const std::string &password)
{
    return SendLogin({{QStringLiteral("account"), user}, {QStringLiteral("pwd"), password}});
}

int CQtAnmeldeDialog::TestAccountSchool(
    const std::string &user, const std::string &password, const std::string &schoolId)
{
    // The user goes under "zsv_account" here and under "account" in the personal login, while the
    // password field has the same name in both.
    return SendLogin({{QStringLiteral("zsv_account"), user}, {QStringLiteral("pwd"), password},
        {QStringLiteral("school_id"), schoolId}});
}
