// The account form: user name and password of a registered user. It writes what
// was typed into the login dialog's account record and signals the login dialog.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class QEvent;
class Ui_CQtAnmeldeDialogReg;
struct SAccountSettings;

class CQtAnmeldeDialogReg : public CQtStandardDialog, public CQTDialogHelper
{
    Q_OBJECT
public:
    explicit CQtAnmeldeDialogReg(QWidget *parent);
    ~CQtAnmeldeDialogReg() override;

    // The receiver gets SignalAnmeldenReg() at its slot SlotAnmeldenReg().
    void Init(QObject *receiver, SAccountSettings *account);
    void SetLanguage(int language) override;

    QObject *mReceiver = nullptr;
    SAccountSettings *mAccount = nullptr;
    std::unique_ptr<Ui_CQtAnmeldeDialogReg> mUi;

signals:
    void SignalAnmeldenReg();

public slots:
    void SlotAnmeldenClicked();

protected:
    void changeEvent(QEvent *event) override;
};
