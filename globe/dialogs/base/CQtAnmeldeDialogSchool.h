// The school form: user name, password and an optional school id. It writes what
// was typed into the login dialog's account record and signals the login dialog.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class QEvent;
class Ui_CQtAnmeldeDialogSchool;
struct SAccountSettings;

class CQtAnmeldeDialogSchool : public CQtStandardDialog, public CQTDialogHelper
{
    Q_OBJECT
public:
    explicit CQtAnmeldeDialogSchool(QWidget *parent);
    ~CQtAnmeldeDialogSchool() override;

    // The receiver gets SignalAnmeldenSchool() at its slot SlotAnmeldenSchool().
    void Init(QObject *receiver, SAccountSettings *account);
    void SetLanguage(int language) override;

    QObject *mReceiver = nullptr;
    SAccountSettings *mAccount = nullptr;
    std::unique_ptr<Ui_CQtAnmeldeDialogSchool> mUi;

signals:
    void SignalAnmeldenSchool();

public slots:
    void SlotAnmeldenSchool();

protected:
    void changeEvent(QEvent *event) override;
};
