// The start-time question whether the globe runs on a desktop or on an interactive
// whiteboard, with a check box that remembers the choice in "vars.txt" ("MODE_WB", "SAVE_WB").
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>

class QEvent;
class Ui_CQtModeSelectDialog;

class CQtModeSelectDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtModeSelectDialog(QWidget *parent);
    ~CQtModeSelectDialog() override;

    // Frameless tool window; its buttons reach the parent's SlotModeWhiteboard() and
    // SlotModeDesktop().
    void Init();
    // "MODE_WB" := mode, "SAVE_WB" := the check box.
    void SaveChoice(int mode);

    std::unique_ptr<Ui_CQtModeSelectDialog> mUi;

protected:
    void changeEvent(QEvent *event) override;
};

enum ESurfaceMode { ESURFACE_DESKTOP = 0, ESURFACE_WHITEBOARD = 1, ESURFACE_ASK = 2 };

// The remembered surface, or ESURFACE_ASK when no choice is remembered.
int GetSavedSurfaceMode();
void SaveSurfaceMode(int save, int mode);
