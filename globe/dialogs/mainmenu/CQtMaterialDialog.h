// The material-link window ("Materialverknüpfungen"): places symbols of kind 1 that carry a
// file name or web link, a title, a description and the range of viewing distances, and
// edits, resizes and deletes the one selected on the globe. The globe work is the main
// widget's; this window only fills and reads symbol entries.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"
#include "dialogs/base/DialogTypes.h"
#include "engine/CG3D_Symbol.h"
#include "glui/InterfaceTypes.h"

#include <memory>
#include <string>
#include <vector>

class CG3D_SymbolEntry;
class CG3D_SymbolTable;
class Ui_CQtMaterialDialog;

// Material symbol entries filled by this window carry the id 2000 + category.
const int kMaterialIdBase = 2000;

// The description as stored in a symbol entry: the decimal values of its UTF-16 code units
// joined by ","; empty for an empty text.
std::string EncodeUnicodeText(const QString &text);

class CQtMaterialDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtMaterialDialog(QWidget *parent);
    ~CQtMaterialDialog() override;

    void Init(CG3D_SymbolTable *table);
    // Writes the fields into the entry; nothing for null or without a chosen category.
    void InitSymbolEntry(CG3D_SymbolEntry *entry);
    // Shows the entry; null clears link, title and text and disables the entry buttons.
    void InitDialogWithSymbol(CG3D_SymbolEntry *entry);
    // Reads a stored description back; pieces that are no number give code unit 0.
    static QString GetUnicodeText(const std::string &stored);

    int ActiveKategorie() const { return mActiveKategorie; }
    int KategorieCount() const { return int(mSymbolVec.size()); }

    std::unique_ptr<Ui_CQtMaterialDialog> mUi;

signals:
    void SignalAddSymbol(unsigned int symbolId, ESymbolType type);
    void SignalModifySymbol(EModifyMode mode);
    void SignalSetToolMode(EToolMode mode);

public slots:
    void SlotKategorieActivated(int index);
    void SlotEinsetzenClicked();
    void SlotButtonScalePlus();
    void SlotButtonScaleMinus();
    void SlotClose();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void EnableSymbolButtons(bool on);

    int mActiveKategorie = 0;
    std::vector<CG3D_Symbol> mSymbolVec;
};
