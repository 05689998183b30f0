// The line edit of the forms used on an interactive whiteboard: a click into it asks the main
// widget for the on-screen keyboard. In the town search field the first click clears the
// text instead.
#pragma once

#include "dialogs/base/DialogTypes.h"

#include <QLineEdit>

class QPushButton;

class QLineEditFocus : public QLineEdit
{
    Q_OBJECT
public:
    explicit QLineEditFocus(QWidget *parent = nullptr);

    ETpxDialog mDialogType = ETPXDIALOG_NONE;
    int mCleared = 0;
    QPushButton *mButton = nullptr; // pressed by the keyboard's enter key; not owned

signals:
    void SignalActivateKeyboard(QLineEdit *LineEdit, QPushButton *pb, ETpxDialog DialogType);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};
