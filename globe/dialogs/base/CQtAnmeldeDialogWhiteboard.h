// The login screen of whiteboard mode: large buttons, the language on the screen itself, the
// mouse pointer option and the account login only. It may log in by itself at start when the
// stored settings ask for it.
#pragma once

#include "dialogs/base/CQtAnmeldeDialogBase.h"

#include <memory>

class QEvent;
class Ui_CQtAnmeldeDialogWhiteboard;

// Whether the mouse pointer shows in whiteboard mode (0 or 1).
extern unsigned char gShowMouse;

class CQtAnmeldeDialogWhiteboard : public CQtAnmeldeDialogBase
{
    Q_OBJECT
public:
    explicit CQtAnmeldeDialogWhiteboard(QWidget *mainWidget);
    ~CQtAnmeldeDialogWhiteboard() override;

    // False when it logged in at once and the screen is not to be shown.
    bool Init() override;
    void SetLanguage(int language) override;
    // "account.txt" with exactly USER, PASS and SAVE, only when "save settings" is checked;
    // then "SHOWMOUSE" as well.
    void SaveAccountSettings();
    bool ReadAccountSettings();

    std::unique_ptr<Ui_CQtAnmeldeDialogWhiteboard> mUi;

public slots:
    void SlotAnmeldenClicked();
    void SlotMauspfeil(bool on);

protected:
    void changeEvent(QEvent *event) override;
};
