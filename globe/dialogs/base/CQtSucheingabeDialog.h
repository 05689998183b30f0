// The small town-search entry floating over the globe window's top-left corner: one line
// edit whose Return asks the main widget to search for the text.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"

class QLineEditFocus;

class CQtSucheingabeDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtSucheingabeDialog(QWidget *parent);

    // Frameless tool window at (x + dx, y + dy); Return reaches the main widget's
    // SlotSucheOkButton.
    void Init(int x, int y, int dx, int dy);
    void MoveToOffset(int x, int y);
    QString GetText() const;
    void SetLanguage(int language) override;

    int mOffsetX = 0;
    int mOffsetY = 0;
    QLineEditFocus *lineEditSuche = nullptr;

protected:
    void changeEvent(QEvent *event) override;
};
