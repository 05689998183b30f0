/*
 * Takes a user name and password and hands them to the login dialog through a shared account
 * record. Init stores the pointer to that record, prefills the fields and wires the buttons; a
 * click on login or Return in either field then writes the record and emits SignalAnmeldenReg. The
 * form sends nothing itself, and Init must have run before a login click, because the slot writes
 * through mAccount unchecked.
 */
#include "dialogs/base/CQtAnmeldeDialogReg.h"

#include "dialogs/base/AccountSettings.h"
#include "ui_CQtAnmeldeDialogReg.h"
#include "util/TextTable.h"

namespace {

enum EAccountFormText {
    ETEXT_USER = 149,
    ETEXT_PASSWORD = 150,
    ETEXT_TITLE = 158,
    ETEXT_KEEP = 159,
    ETEXT_BACK = 1255,
    ETEXT_LOGIN = 1256
};

QString regText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialogReg::CQtAnmeldeDialogReg(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtAnmeldeDialogReg)
{
    mUi->setupUi(this);
}

CQtAnmeldeDialogReg::~CQtAnmeldeDialogReg() = default;

// The account must not be null and has to outlive the form's use of it; a null receiver is
// accepted and merely leaves the signal and the abort unconnected.
void CQtAnmeldeDialogReg::Init(QObject *receiver, SAccountSettings *account)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    mReceiver = receiver;
    mAccount = account;
    connect(mUi->pushButtonZurueck, SIGNAL(clicked()), this, SLOT(close()));
    connect(mUi->pushButtonAnmelden, SIGNAL(clicked()), this, SLOT(SlotAnmeldenClicked()));
    connect(mUi->benutzerNameEdit, SIGNAL(returnPressed()), this, SLOT(SlotAnmeldenClicked()));
    connect(mUi->benutzerPassEdit, SIGNAL(returnPressed()), this, SLOT(SlotAnmeldenClicked()));
    if (account->mSaveAccount != 0) {
        mUi->benutzerNameEdit->setText(QString::fromStdString(account->mUser));
        mUi->benutzerPassEdit->setText(QString::fromStdString(account->mPassword));
        mUi->merkenCheckbox->setChecked(true);
    }
    if (receiver) {
        connect(this, SIGNAL(SignalAnmeldenReg()), receiver, SLOT(SlotAnmeldenReg()));
        // Back gives up a login still on its way, which would answer over the next window.
        connect(mUi->pushButtonZurueck, SIGNAL(clicked()), receiver, SLOT(SlotAbortLogin()));
    }
    mUi->pushButtonAnmelden->setAutoDefault(true);
    mUi->pushButtonAnmelden->setFocus(Qt::OtherFocusReason);
}

// The language argument is ignored: GetText supplies the texts, so the text table has to be
// switched before this call.
void CQtAnmeldeDialogReg::SetLanguage(int)
{
    mUi->WindowTitle->setText(regText(ETEXT_TITLE));
    mUi->benutzerNameLabel->setText(regText(ETEXT_USER));
    mUi->benutzerPassLabel->setText(regText(ETEXT_PASSWORD));
    mUi->merkenCheckbox->setText(regText(ETEXT_KEEP));
    mUi->pushButtonAnmelden->setText(regText(ETEXT_LOGIN));
    mUi->pushButtonZurueck->setText(regText(ETEXT_BACK));
    mUi->pushButtonAnmelden->setDefault(true);
    mUi->pushButtonAnmelden->setFocus(Qt::OtherFocusReason);
}

void CQtAnmeldeDialogReg::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

void CQtAnmeldeDialogReg::SlotAnmeldenClicked()
{
    // The record is complete before the signal goes out, since a directly connected receiver runs
    // inside the emit. The text is stored as UTF-8, which fromStdString in Init reads back.
    mAccount->mUser = mUi->benutzerNameEdit->text().toUtf8().toStdString();
    mAccount->mPassword = mUi->benutzerPassEdit->text().toUtf8().toStdString();
    mAccount->mSaveAccount = mUi->merkenCheckbox->isChecked() ? 1 : 0;
    emit SignalAnmeldenReg();
}
