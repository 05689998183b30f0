// A small frameless window with one line of text while the globe does something that takes
// a moment. Its owner shows, updates and hides it.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class QEvent;
class Ui_CQtWaitMessageDialog;

class CQtWaitMessageDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtWaitMessageDialog(QWidget *parent);
    ~CQtWaitMessageDialog() override;

    void Init();
    // Latin-1 text.
    void SetMessage(const char *text);
    QString GetMessage() const;

    std::unique_ptr<Ui_CQtWaitMessageDialog> mUi;

protected:
    void changeEvent(QEvent *event) override;
};
