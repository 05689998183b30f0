#include "dialogs/base/CQtAnmeldeDialog2.h"

#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtAnmeldeDialogSchool.h"
#include "ui_CQtAnmeldeDialog2.h"
#include "util/TextTable.h"

namespace {

enum EKindDialogText {
    ETEXT_CHOOSE = 1251,
    ETEXT_SCHOOL = 1252,
    ETEXT_BACK = 1255,
    ETEXT_LOGIN = 1256
};

QString anmelde2Text(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

CQtAnmeldeDialog2::CQtAnmeldeDialog2(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtAnmeldeDialog2)
{
    mUi->setupUi(this);
}

CQtAnmeldeDialog2::~CQtAnmeldeDialog2() = default;

void CQtAnmeldeDialog2::Init(SAccountSettings *account)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    connect(mUi->pushButtonZurueck, SIGNAL(clicked()), this, SLOT(close()));
    connect(mUi->pushButtonAnmelden, SIGNAL(clicked()), this, SLOT(SlotAnmelden()));
    mUi->radioButtonLoginUsername->setChecked(true);
    QWidget *white[] = {mUi->labelTextWaehleAccount, mUi->radioButtonLoginUsername,
        mUi->radioButtonLoginPremium, nullptr};
    SetWidgetsTextWhite(white);
    mAccount = account;
}

void CQtAnmeldeDialog2::SetLanguage(int language)
{
    mUi->WindowTitle->setText(anmelde2Text(ETEXT_LOGIN));
    mUi->labelTextWaehleAccount->setText(anmelde2Text(ETEXT_CHOOSE));
    // The pupils' choice is a text of the interface; the two account names are names.
    mUi->radioButtonLoginSchool->setText(anmelde2Text(ETEXT_SCHOOL));
    mUi->pushButtonZurueck->setText(anmelde2Text(ETEXT_BACK));
    mUi->pushButtonAnmelden->setText(anmelde2Text(ETEXT_LOGIN));
    mLanguage = language;
    if (mAccountForm)
        mAccountForm->SetLanguage(language);
    // The school form follows too: left in the language it was made in, it would speak
    // German after a switch to English.
    if (mSchoolForm)
        mSchoolForm->SetLanguage(language);
}

void CQtAnmeldeDialog2::HideDialog()
{
    if (mAccountForm)
        mAccountForm->hide();
    if (mSchoolForm)
        mSchoolForm->hide();
    hide();
}

void CQtAnmeldeDialog2::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

namespace {

// The form of one login kind: made, placed over the kind dialog and given its language the
// first time only; a form that exists is shown where the user left it.
template <typename Form>
void showForm(Form *&form, CQtAnmeldeDialog2 *kind, SAccountSettings *account, int language)
{
    if (!form) {
        form = new Form(kind);
        form->Init(kind->mParent, account);
        form->MoveToWidget(kind);
        form->SetLanguage(language);
    }
    form->ShowDraggable();
}

} // namespace

void CQtAnmeldeDialog2::SlotAnmelden()
{
    if (mUi->radioButtonLoginUsername->isChecked() || mUi->radioButtonLoginPremium->isChecked())
        showForm(mAccountForm, this, mAccount, mLanguage);
    else if (mUi->radioButtonLoginSchool->isChecked())
        showForm(mSchoolForm, this, mAccount, mLanguage);
    else
        ShowMessageBoxUtf8("Bitte wählen Sie aus, wie sie sich anmelden wollen.");
}
