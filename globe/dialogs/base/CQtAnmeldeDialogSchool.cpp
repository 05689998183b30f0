/*
 * Collects a user name, a password and a school id for the login dialog. Init ties the form to an
 * account record owned elsewhere and fills the fields from it if the account was saved; the login
 * button writes the fields back and emits SignalAnmeldenSchool, on which the receiver acts. Init
 * has to come before the first click, because the slot uses mAccount without a check.
 */
#include "dialogs/base/CQtAnmeldeDialogSchool.h"

#include "dialogs/base/AccountSettings.h"
#include "ui_CQtAnmeldeDialogSchool.h"
#include "util/TextTable.h"

namespace {

// The labels the school form shares with the account form take the account form's texts.
enum ESchoolFormText {
    ETEXT_TITLE = 158,
    ETEXT_USER = 149,
    ETEXT_PASSWORD = 150,
    ETEXT_KEEP = 159,
    ETEXT_SCHOOL_ID = 1253,
    ETEXT_BACK = 1255,
    ETEXT_LOGIN = 1256
};

QString schoolText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialogSchool::CQtAnmeldeDialogSchool(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtAnmeldeDialogSchool)
{
    mUi->setupUi(this);
}

CQtAnmeldeDialogSchool::~CQtAnmeldeDialogSchool() = default;

// The account is read at once and must not be null. Without a receiver the form still opens,
// closes and fills the record, but nobody is told of the login.
void CQtAnmeldeDialogSchool::Init(QObject *receiver, SAccountSettings *account)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    mReceiver = receiver;
    mAccount = account;
    connect(mUi->pushButtonZurueck, SIGNAL(clicked()), this, SLOT(close()));
    // This is the form's own slot. The receiver has one of the same name, which is reached through
    // the signal connected below.
    connect(mUi->pushButtonAnmelden, SIGNAL(clicked()), this, SLOT(SlotAnmeldenSchool()));
    if (account->mSaveAccount != 0) {
        mUi->benutzerNameEdit->setText(QString::fromStdString(account->mUser));
        mUi->benutzerPassEdit->setText(QString::fromStdString(account->mPassword));
        mUi->merkenCheckbox->setChecked(true);
        // The school id is filled in only along with a saved account, and only if there is one, so
        // the field otherwise keeps what setupUi gave it.
        if (!account->mSchoolId.empty())
            mUi->benutzerSchoolID->setText(QString::fromStdString(account->mSchoolId));
    }
    if (receiver) {
        connect(this, SIGNAL(SignalAnmeldenSchool()), receiver, SLOT(SlotAnmeldenSchool()));
        // Back gives up a login still on its way, which would answer over the next window.
        connect(mUi->pushButtonZurueck, SIGNAL(clicked()), receiver, SLOT(SlotAbortLogin()));
    }
    mUi->benutzerNameEdit->setFocus(Qt::OtherFocusReason);
}

void CQtAnmeldeDialogSchool::SetLanguage(int)
{
    // Otherwise the English interface asks for "Benutzername" and "Passwort".
    mUi->WindowTitle->setText(schoolText(ETEXT_TITLE));
    mUi->benutzerNameLabel->setText(schoolText(ETEXT_USER));
    mUi->benutzerPassLabel->setText(schoolText(ETEXT_PASSWORD));
    mUi->merkenCheckbox->setText(schoolText(ETEXT_KEEP));
    mUi->label->setText(schoolText(ETEXT_SCHOOL_ID));
    mUi->pushButtonAnmelden->setText(schoolText(ETEXT_LOGIN));
    mUi->pushButtonZurueck->setText(schoolText(ETEXT_BACK));
}

void CQtAnmeldeDialogSchool::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

void CQtAnmeldeDialogSchool::SlotAnmeldenSchool()
{
    mAccount->mUser = mUi->benutzerNameEdit->text().toUtf8().toStdString();
    mAccount->mPassword = mUi->benutzerPassEdit->text().toUtf8().toStdString();
    const QString schoolId = mUi->benutzerSchoolID->text();
    // An empty field leaves the id already in the record untouched.
    if (!schoolId.isEmpty())
        mAccount->mSchoolId = schoolId.toUtf8().toStdString();
    mAccount->mSaveAccount = mUi->merkenCheckbox->isChecked() ? 1 : 0;
    // Emitted last, so that a directly connected receiver finds the new values in the record.
    emit SignalAnmeldenSchool();
}
