// The login-kind dialog: a premium or ordinary account (the account form) or a school
// account (the school form). It only chooses and places the forms.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class CQtAnmeldeDialogReg;
class CQtAnmeldeDialogSchool;
class QEvent;
class Ui_CQtAnmeldeDialog2;
struct SAccountSettings;

class CQtAnmeldeDialog2 : public CQtStandardDialog, public CQTDialogHelper
{
    Q_OBJECT
public:
    // The parent is the login dialog, which receives the forms' login signals.
    explicit CQtAnmeldeDialog2(QWidget *parent);
    ~CQtAnmeldeDialog2() override;

    void Init(SAccountSettings *account);
    void SetLanguage(int language) override;
    void HideDialog() override;

    CQtAnmeldeDialogReg *mAccountForm = nullptr;
    CQtAnmeldeDialogSchool *mSchoolForm = nullptr;
    SAccountSettings *mAccount = nullptr;
    std::unique_ptr<Ui_CQtAnmeldeDialog2> mUi;

public slots:
    void SlotAnmelden();

protected:
    void changeEvent(QEvent *event) override;
};
