// The login window of the desktop program: the program's picture and version, the login
// button that opens the login-kind dialog, the language choice and the proxy settings.
#pragma once

#include "dialogs/base/CQtAnmeldeDialogBase.h"

#include <memory>

class CQtAnmeldeDialog2;
class QEvent;
class QShowEvent;
class Ui_CQtAnmeldeDialog;

class CQtAnmeldeDialog : public CQtAnmeldeDialogBase
{
    Q_OBJECT
public:
    explicit CQtAnmeldeDialog(QWidget *mainWidget);
    ~CQtAnmeldeDialog() override;

    void SetLanguage(int language) override;
    void HideDialog() override;
    // Reads the settings; false (the dialog is not shown) when it logs in at once.
    bool Init() override;

    void SaveAccountSettings();
    bool ReadAccountSettings();
    // 0: a request is pending; 2: the request was sent.
    int TestAccount(const std::string &user, const std::string &password);
    int TestAccountSchool(
        const std::string &user, const std::string &password, const std::string &schoolId);

    CQtAnmeldeDialog2 *mKindDialog = nullptr;
    std::unique_ptr<Ui_CQtAnmeldeDialog> mUi;

public slots:
    void SlotAnmeldenClicked();
    void SlotAnmeldenReg();
    void SlotAnmeldenSchool();

protected:
    void ShowForManualLogin() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Saves both files, applies the proxy and splits the user name.
    void prepareLogin();
};
