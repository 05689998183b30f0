/*
 * Asks for the surface mode and keeps the answer in two stored variables. Init hands the two
 * buttons to slots of the parent and connects nothing without one; SaveChoice writes the mode
 * together with the check box.
 */
#include "dialogs/base/CQtModeSelectDialog.h"

#include "ui_CQtModeSelectDialog.h"
#include "util/CG3D_Vars.h"

CQtModeSelectDialog::CQtModeSelectDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtModeSelectDialog)
{
    mUi->setupUi(this);
}

CQtModeSelectDialog::~CQtModeSelectDialog() = default;

void CQtModeSelectDialog::Init()
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (!mParent)
        return;
    connect(mUi->pushButtonWhiteboard, SIGNAL(clicked()), mParent, SLOT(SlotModeWhiteboard()));
    connect(mUi->pushButtonDesktop, SIGNAL(clicked()), mParent, SLOT(SlotModeDesktop()));
}

void CQtModeSelectDialog::SaveChoice(int mode)
{
    SaveSurfaceMode(mUi->checkBoxSaveSetttings->isChecked() ? 1 : 0, mode);
}

void CQtModeSelectDialog::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

int GetSavedSurfaceMode()
{
    int mode = 0;
    int save = 0;
    if (!CG3D_Vars::GetVarInt("MODE_WB", &mode))
        mode = 0;
    if (!CG3D_Vars::GetVarInt("SAVE_WB", &save))
        save = 0;
    // The mode is written even when it is not to be remembered, so SAVE_WB decides: MODE_WB 1 with
    // SAVE_WB 0 still gives ESURFACE_ASK.
    return save != 0 ? mode : ESURFACE_ASK;
}

void SaveSurfaceMode(int save, int mode)
{
    CG3D_Vars::SetVarInt("MODE_WB", mode);
    CG3D_Vars::SetVarInt("SAVE_WB", save);
}
