// Choice of the federal state (or Luxembourg) whose primary-school atlas the globe uses.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

#include <memory>
#include <vector>

class QEvent;
class QRadioButton;
class Ui_CQtBundeslandDialog;

class CQtBundeslandDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtBundeslandDialog(QWidget *parent);
    ~CQtBundeslandDialog() override;

    // Checks the state of the atlas code (Baden-Würtemberg for any other code); with lock the
    // dialog can only be left with "Ok".
    void Init(unsigned int atlasCode, bool lock);
    // Locked, the dialog can only be left with "Ok" (cancel and close are off).
    void SetLocked(bool lock);
    // The code of the checked state; 0 for Luxembourg.
    unsigned int GetSelectedAtlasCode() const;
    // The primary-school atlas code of a state button's abbreviation ("BW", "NRW", ...).
    static unsigned int AtlasCodeOfState(const char *state);

    std::unique_ptr<Ui_CQtBundeslandDialog> mUi;

protected:
    void changeEvent(QEvent *event) override;

private:
    struct SStateButton
    {
        QRadioButton *mButton;
        unsigned int mCode;
    };
    // In the order GetSelectedAtlasCode tests them.
    std::vector<SStateButton> StateButtons() const;
};
