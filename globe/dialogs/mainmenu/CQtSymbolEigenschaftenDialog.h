// The symbol-properties window ("Symbole"): one traffic sign or economic symbol with its
// picture and name; it inserts it on the globe and resizes, turns or deletes the symbol
// selected there. Every action goes to the main widget's slots of the same names.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"
#include "dialogs/base/DialogTypes.h"
#include "glui/InterfaceTypes.h"

#include <QImage>

#include <memory>

class CG3D_Symbol;
class Ui_CQtSymbolEigenschaftenDialog;

// The symbol's picture as an ARGB image; null when the symbol has none.
QImage SymbolImage(const CG3D_Symbol &symbol);
// The symbol's name in the language (1 English, else German), empty when it has none.
QString SymbolName(const CG3D_Symbol &symbol, int language);

class CQtSymbolEigenschaftenDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtSymbolEigenschaftenDialog(QWidget *parent);
    ~CQtSymbolEigenschaftenDialog() override;

    void Init();
    void SetLanguage(int language) override;
    // Shows the symbol (a null one, or one without picture, keeps what is shown); "Löschen"
    // is enabled exactly for a placed symbol.
    void SetSymbolData(CG3D_Symbol *symbol, bool placed, int language);
    CG3D_Symbol *CurrentSymbol() const { return mSymbol; }

    std::unique_ptr<Ui_CQtSymbolEigenschaftenDialog> mUi;

signals:
    void SignalModifySymbol(EModifyMode mode);
    void SignalAddSymbol(unsigned int symbolId, ESymbolType type);

public slots:
    void SlotButtonScalePlus();
    void SlotButtonScaleMinus();
    void SlotButtonRotateRight();
    void SlotButtonRotateLeft();
    void SlotButtonEinsetzenClicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    CG3D_Symbol *mSymbol = nullptr; // held by the engine's symbol table
};
