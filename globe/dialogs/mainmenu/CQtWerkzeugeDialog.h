// The globe's tool window: six icon pages (cursor, pen, measure, text, objects, delete). It
// keeps almost no drawing state: every choice goes at once as a signal to the main widget
// (its parent), whose slots of the same names drive the interface and the engine. The objects
// page lists the symbols of one kind of the engine's symbol table
// (CQtWerkzeugeDialogSymbols.cpp).
#pragma once

#include "dialogs/base/CQtStandardDialog.h"
#include "glui/InterfaceTypes.h"

#include <memory>

class CG3D_SymbolTable;
class QAbstractButton;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class Ui_CQtWerkzeugeDialog;

// True on the first call in the process, false on every later one.
bool IsFirstToolMenuCall();

class CQtWerkzeugeDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtWerkzeugeDialog(QWidget *parent);
    ~CQtWerkzeugeDialog() override;

    void Init();
    void SetLanguage(int language) override;
    // Selects the page and runs its page steps, also when it already was the current one.
    void SetCurrentIndex(int page);
    int GetToolMode() const { return mToolMode; }
    QLineEdit *GetUserTextEdit() const;
    QPushButton *GetUserTextButton() const;
    // While a whiteboard pen is held, the pen page shows only the hints that its settings do
    // not apply to the pens.
    void SetSmartboardPen(bool penActive);
    int PageIndex() const { return mPageIndex; }
    int SymbolType() const { return mSymbolType; }
    const float *CurrentColor() const { return mCurrentColor; }

    // Symbol list of the objects page.
    void InitSymbolBox(CG3D_SymbolTable *table);
    void InitSymbols();
    void LoadSymbols(int symbolType, int language);
    // The main widget's primary-school mode: only economic symbols are offered.
    void SetPrimarySchool(bool on) { mPrimarySchool = on; }

    // Colour table rows (RGBA); constant for the program's life. Null outside 0..8.
    static const float *ColorRow(int index);

    std::unique_ptr<Ui_CQtWerkzeugeDialog> mUi;

signals:
    void SignalSetToolMode(EToolMode mode);
    void SignalLoeschen(unsigned int flags);
    void SignalSetToolColor(const float *rgba, bool chosen);
    void SignalAddUserText(const QString &text);
    void SignalModifyString(EModifyMode mode);
    void SignalSetToolLineWidth(float width);
    void SignalSetToolTransparency(float transparency);
    void SignalMeasureUnit(int unit);
    void SignalMeasureGkreis(bool on);
    void SignalSetSmartButton(ETabToolPage page);
    void SignalDisableKeyboard();
    void SignalShowSymbolProperties(unsigned int symbolId, bool mode3d);
    void SignalWerkzeugDialogClosed();
    void SignalSetArrowCursor();

public slots:
    void SlotThisMinimize();
    void SlotStrich1Clicked();
    void SlotStrich2Clicked();
    void SlotStrich3Clicked();
    void SlotStrich4Clicked();
    void SlotStrich5Clicked();
    void SlotStrich6Clicked();
    void SlotDrawPenClicked();
    void SlotDrawLineClicked();
    void SlotDrawPolylineClicked();
    void SlotDrawPenFillClicked();
    void SlotDrawLineFillClicked();
    void SlotLoeschenClicked();
    void SlotUserTextClicked();
    void SlotCurrentChanged(int page);
    void SlotComboBoxColorActivated(int index);
    void SlotComboBoxTransparencyActivated(int index);
    void SlotNeueMessungClicked();
    void SlotButtonScalePlus();
    void SlotButtonScaleMinus();
    void SlotButtonRotateRight();
    void SlotButtonRotateLeft();
    void SlotKilometerClicked();
    void SlotMeilenClicked();
    void SlotClose();
    void SlotChangedSignType(int index);
    void SlotSymbolClicked(QListWidgetItem *item);

protected:
    void changeEvent(QEvent *event) override;

private:
    void InitColorBox();
    void InitTransparencyBox();
    void SelectToolMode(int mode);
    void SelectLineWidth(int index);
    void HighlightDrawButton(int index);
    void FillSymbolKindBox();
    // The symbol type that item index of the kind box stands for.
    int SymbolTypeOfKind(int index) const;

    const float *mCurrentColor;
    // The pen kind when no page was changed yet, so the first opening of the tool menu draws.
    int mToolMode = ETOOL_PEN;
    int mSymbolType = 2;
    int mPageIndex = 0;
    bool mPrimarySchool = false;
};

// Sets the flat property of the button at the position and clears it on all others of the
// null-terminated list; a position outside the list highlights none.
void HighlightButton(QAbstractButton *const *buttons, int position);
