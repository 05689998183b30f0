/*
 * Shows the whiteboard login and, if the stored settings ask for it, logs in without showing it.
 * Init restores language, pointer option, account and proxy, makes the connections and then
 * decides between the screen and an automatic login. Both ways lead through SlotAnmeldenClicked,
 * which saves and applies the settings and calls the base's SendLogin. From there the base class
 * handles the reply, and a failed automatic login brings the screen up after all.
 */
#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h"

#include "dialogs/base/AccountSettings.h"
#include "ui_CQtAnmeldeDialogWhiteboard.h"
#include "util/CG3D_Vars.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QEvent>

unsigned char gShowMouse = 0;

namespace {

QString whiteboardText(unsigned id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialogWhiteboard::CQtAnmeldeDialogWhiteboard(QWidget *mainWidget)
    : CQtAnmeldeDialogBase(mainWidget)
    , mUi(new Ui_CQtAnmeldeDialogWhiteboard)
{
    // Makes TestResponse refuse an account that comes without a product id, even if it grants
    // atlas codes.
    mRequireProductId = 1;
    mLanguage = 0;
    mUi->setupUi(this);
}

CQtAnmeldeDialogWhiteboard::~CQtAnmeldeDialogWhiteboard() = default;

// The order matters: the connections to the main widget are made before the settings are read,
// because ReadAccountSettings already emits the language signal, and the fields must be filled
// before the automatic login looks at the name.
bool CQtAnmeldeDialogWhiteboard::Init()
{
    int language = mLanguage;
    // A separate variable is used so that mLanguage keeps its value if LANGUAGE is not set.
    if (CG3D_Vars::GetVarInt("LANGUAGE", &language))
        mLanguage = language;
    int showMouse = 0;
    // Read as a number: read as a byte, the stored digit "0" would be a non-zero character.
    if (CG3D_Vars::GetVarInt("SHOWMOUSE", &showMouse))
        gShowMouse = showMouse ? 1 : 0;
    SetTextLanguage(mLanguage);
    SetLanguage(mLanguage);
    (mLanguage != 0 ? mUi->radioButtonEnglish : mUi->radioButtonDeutsch)->setChecked(true);
    mUi->mauspfeilCheckbox->setChecked(gShowMouse != 0);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    connect(mUi->AnmeldenButton, SIGNAL(clicked()), this, SLOT(SlotAnmeldenClicked()));
    if (mMainWidget) {
        connect(this, SIGNAL(SignalAnmelden(EG3D_UserAccountMode)), mMainWidget,
            SLOT(SlotAnmelden(EG3D_UserAccountMode)));
        for (QLineEditFocus *edit : {mUi->benutzerNameEdit, mUi->benutzerPassEdit})
            connect(edit, SIGNAL(SignalActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)),
                mMainWidget, SLOT(SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)));
        connect(this, SIGNAL(SignalChangeLanguage(ELanguage)), mMainWidget,
            SLOT(SlotChangeLanguage(ELanguage)));
    }
    connect(mUi->pushButtonProxy, SIGNAL(clicked()), this, SLOT(SlotProxySettings()));
    connect(mUi->radioButtonDeutsch, SIGNAL(clicked()), this, SLOT(SlotSetLanguageDeutsch()));
    connect(mUi->radioButtonEnglish, SIGNAL(clicked()), this, SLOT(SlotSetLanguageEnglish()));
    connect(mUi->mauspfeilCheckbox, &QCheckBox::clicked, this,
        &CQtAnmeldeDialogWhiteboard::SlotMauspfeil);
    for (QLineEditFocus *edit : {mUi->benutzerNameEdit, mUi->benutzerPassEdit}) {
        // Each field carries its dialog type and login button, matching the arguments of the
        // keyboard signal connected above.
        edit->mDialogType = ETPXDIALOG_WHITEBOARDLOGIN;
        edit->mButton = mUi->AnmeldenButton;
    }
    ConnectNetworkSignals();
    mUi->benutzerNameEdit->setFocus(Qt::OtherFocusReason);
    mUi->benutzerPassEdit->setEchoMode(QLineEdit::Password);
    mRequestPending = false;
    ReadAccountSettings();
    ReadProxySettings();

    bool show = true;
    int noDialog = 1;
    // Two conditions must hold: the variable exists with the value 0, and a user name was stored.
    // If it is missing, or has another value such as 1, the screen is shown.
    if (CG3D_Vars::GetVarInt("RARADUZAZEZ", &noDialog) && noDialog == 0
        && !mUi->benutzerNameEdit->text().isEmpty()) {
        // Set before the login starts, since its failure is reported only after Init has returned
        // false, and this flag then lets AutomaticLoginFailed show the screen.
        mAutomaticLogin = true;
        SlotAnmeldenClicked();
        show = false;
    }
    if (mLanguage != 0)
        SlotSetLanguageEnglish();
    else
        SlotSetLanguageDeutsch();
    return show;
}

void CQtAnmeldeDialogWhiteboard::SetLanguage(int language)
{
    mLanguage = language;
    // Any other value is remembered in mLanguage but leaves the captions as they are.
    if (language != 0 && language != 1)
        return;
    mUi->WindowTitle->setText(whiteboardText(158));
    mUi->AnmeldenButton->setText(whiteboardText(158));
    mUi->benutzerNameLabel->setText(whiteboardText(149));
    mUi->passwortLabel->setText(whiteboardText(150));
    mUi->merkenCheckbox->setText(whiteboardText(159));
    mUi->mauspfeilCheckbox->setText(whiteboardText(1258));
    mUi->pushButtonProxy->setText(whiteboardText(1201));
}

void CQtAnmeldeDialogWhiteboard::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

bool CQtAnmeldeDialogWhiteboard::ReadAccountSettings()
{
    int language = 0;
    mLanguage = CG3D_Vars::GetVarInt("LANGUAGE", &language) ? language : 0;
    // Put in before the file is read, so that the record has a language even if the file supplies
    // none.
    mAccountSettings.mLanguage = mLanguage;
    const bool read = ReadAccountFile(GetSettingsFilePath("account.txt"), &mAccountSettings);
    // The fields are filled whether or not the file could be read; on failure they show what the
    // record holds at that point.
    mUi->benutzerNameEdit->setText(QString::fromUtf8(mAccountSettings.mUser.c_str()));
    mUi->benutzerPassEdit->setText(QString::fromUtf8(mAccountSettings.mPassword.c_str()));
    emit SignalChangeLanguage(ELanguage(mAccountSettings.mLanguage));
    mUi->merkenCheckbox->setChecked(mAccountSettings.mSaveAccount != 0);
    return read;
}

void CQtAnmeldeDialogWhiteboard::SaveAccountSettings()
{
    if (!mUi->merkenCheckbox->isChecked())
        return;
    SAccountSettings account;
    account.mUser = mUi->benutzerNameEdit->text().toStdString();
    account.mPassword = mUi->benutzerPassEdit->text().toStdString();
    account.mSaveAccount = 1;
    // Written whole or not at all, readable by its owner only; the login goes on either way.
    WriteLoginOnlyAccountFile(GetSettingsFilePath("account.txt"), account);
    gShowMouse = mUi->mauspfeilCheckbox->isChecked() ? 1 : 0;
    CG3D_Vars::SetVarInt("SHOWMOUSE", gShowMouse);
}

void CQtAnmeldeDialogWhiteboard::SlotMauspfeil(bool on)
{
    // Takes effect at once but is not stored here; SHOWMOUSE is written by SaveAccountSettings
    // with the next login.
    gShowMouse = on ? 1 : 0;
}

void CQtAnmeldeDialogWhiteboard::SlotAnmeldenClicked()
{
    SaveAccountSettings();
    SaveProxySettings();
    // Must come before SendLogin, so that the login request already uses the chosen proxy.
    ApplyProxySettings();
    mAccountSettings.mUser = mUi->benutzerNameEdit->text().toStdString();
    mAccountSettings.mPassword = mUi->benutzerPassEdit->text().toStdString();
    mAccountSettings.mSaveAccount = mUi->merkenCheckbox->isChecked() ? 1 : 0;
    // Works on mUser, so it has to follow the assignments above.
    SplitUserName();
    mUserAccountMode = EG3D_USERACCOUNT_PERSONAL;
    // Checked after saving, so the settings are kept even when no request goes out.
    if (mAccountSettings.mUser.empty()) {
        ShowMessageBox("Bitte Benutzernamen angeben.");
        return;
    }
    SendLogin({{QStringLiteral("account"), mAccountSettings.mUser},
        {QStringLiteral("pwd"), mAccountSettings.mPassword}});
}
