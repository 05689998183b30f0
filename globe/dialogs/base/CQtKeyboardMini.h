// A small German on-screen keyboard for whiteboards and touch screens. It edits its own input
// line and on "Eingabe" hands the text to its target line edit and clicks the target's button,
// as if the user had typed there. The main widget owns the one keyboard and chooses targets.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

class CQtKeyboardMini : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtKeyboardMini(QWidget *parent);

    // Connects the keys (they act on press), the headline buttons, and starts in lower case.
    void ConnectKeys();
    void SetLanguage(int language) override;
    // Copies the target's text and echo mode into the input line; without a target the input
    // line is emptied and the button kept.
    void SetTarget(QLineEdit *target, QPushButton *button);
    void ShowKeyboard();
    // Remembers the place for the next ShowKeyboard, then closes.
    void CloseKeyboard();
    void SetShift(bool on);
    // Appends a Latin-1 character at the end of the input line (upper case after shift).
    void AddKeyChar(unsigned char c);

    QLineEdit *mTargetEdit = nullptr;
    QLineEdit *mLineEdit = nullptr;
    QPushButton *mTargetButton = nullptr;
    bool mShift = false;

    // The form.
    QLabel *WindowTitle = nullptr;
    QPushButton *hideButton = nullptr;
    QPushButton *closeButton = nullptr;
    QLineEdit *lineEditKeyboard = nullptr;
    QPushButton *pushButtonEingabe = nullptr;
    QPushButton *buttonClearAll = nullptr;
    // "key_" + name: "key_a", "key_ae", "key_shift", ...
    std::map<QString, QPushButton *> mKeys;

public slots:
    void SlotEingabeClicked();
    void SlotKey_shift();
    void SlotKey_backspace();
    void SlotClearAll();

protected:
    void changeEvent(QEvent *event) override;

private:
    void ApplyFormTexts();
    bool mKeysConnected = false;
};
