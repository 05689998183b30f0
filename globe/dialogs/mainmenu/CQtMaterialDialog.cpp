/*
 * Translates between the fields of the form and a symbol entry, and turns button presses into
 * signals for the main widget. Init copies the material symbols into the combo box and mSymbolVec
 * in the same order, so mActiveKategorie is a valid index for both. Inserting emits the chosen
 * symbol's id; the entry itself is filled when InitSymbolEntry is called from outside.
 * InitDialogWithSymbol goes the other way and must undo the same encodings: UTF-8 for the link,
 * Latin-1 for the title, number lists for the text.
 */
#include "dialogs/mainmenu/CQtMaterialDialog.h"

#include "engine/CG3D_SymbolEntry.h"
#include "engine/CG3D_SymbolTable.h"
#include "util/StringUtil.h"

#include "ui_CQtMaterialDialog.h"

#include <QApplication>
#include <QEvent>

namespace {

const char *const kDefaultFromKm = "0";
const char *const kDefaultToKm = "12800";

// The leading number, as a stream reads it ("500 km" is 500); text that is no number is 0.
float readKm(const QString &text)
{
    return StringToFloat(text.trimmed().toStdString());
}

} // namespace

// The result consists of digits and commas, so line breaks and umlauts need no special care in
// storage: "Aä" becomes "65,228". A character beyond the 16-bit range gives two numbers, its
// surrogate pair, which GetUnicodeText joins again by appending both.
std::string EncodeUnicodeText(const QString &text)
{
    std::string out;
    for (int i = 0; i < text.size(); ++i) {
        if (i > 0)
            out += ',';
        out += std::to_string(unsigned(text.at(i).unicode()));
    }
    return out;
}

QString CQtMaterialDialog::GetUnicodeText(const std::string &stored)
{
    QString out;
    // Splitting an empty string yields one empty piece, which would come back as a text of one
    // null character; hence the early return.
    if (stored.empty())
        return out;
    for (const QString &piece : QString::fromLatin1(stored.c_str()).split(QLatin1Char(','))) {
        bool ok = false;
        // Numbers above 65535 fail here as well as words do. "65,x,66" gives A, a null character
        // and B, so later characters keep their positions.
        const ushort unit = piece.toUShort(&ok);
        out.append(QChar(ok ? unit : ushort(0)));
    }
    return out;
}

CQtMaterialDialog::CQtMaterialDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtMaterialDialog)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
}

// Defined here because the unique_ptr needs the complete form class to delete it.
CQtMaterialDialog::~CQtMaterialDialog() = default;

// Meant to run once: a second call would connect everything again and append the categories a
// second time.
void CQtMaterialDialog::Init(CG3D_SymbolTable *table)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    Ui_CQtMaterialDialog &ui = *mUi;
    connect(ui.hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(ui.closeButton, &QPushButton::clicked, this, &CQtMaterialDialog::SlotClose);
    // activated follows the user's choice and not setCurrentIndex, which is why
    // InitDialogWithSymbol sets mActiveKategorie itself.
    connect(ui.comboBoxKategorie, QOverload<int>::of(&QComboBox::activated), this,
        &CQtMaterialDialog::SlotKategorieActivated);
    connect(ui.pushButtonEinsetzen, &QPushButton::clicked, this,
        &CQtMaterialDialog::SlotEinsetzenClicked);
    if (QWidget *w = mParent) {
        connect(this, SIGNAL(SignalAddSymbol(unsigned int, ESymbolType)), w,
            SLOT(SlotAddSymbol(unsigned int, ESymbolType)));
        connect(
            this, SIGNAL(SignalModifySymbol(EModifyMode)), w, SLOT(SlotModifyObject(EModifyMode)));
        connect(this, SIGNAL(SignalSetToolMode(EToolMode)), w, SLOT(SlotSetToolMode(EToolMode)));
        connect(ui.pushButtonUebernehmen, SIGNAL(clicked()), w, SLOT(SlotChangeSymbol()));
        connect(ui.pushButtonLoeschen, SIGNAL(clicked()), w, SLOT(SlotSymbolLoeschenClicked()));
        connect(ui.pushButtonHoeheKorrigieren, SIGNAL(clicked()), w,
            SLOT(SlotGetSelectedSymbolHeight()));
        // Pressing a scale button starts the change through this class, and releasing it goes
        // straight to the main widget. Both halves are needed to tell how long the button is held.
        connect(ui.buttonScalePlus, SIGNAL(released()), w, SLOT(SlotModifierButtonReleased()));
        connect(ui.buttonScaleMinus, SIGNAL(released()), w, SLOT(SlotModifierButtonReleased()));
    }
    if (table) {
        CG3D_Symbol symbol;
        // The box entry and the vector element are added in the same pass to keep their indexes
        // equal. Without a table there are no categories, and inserting does nothing.
        for (bool more = table->GetFirstSymbol(ESYMBOL_MATERIAL, symbol); more;
             more = table->GetNextSymbol(ESYMBOL_MATERIAL, symbol)) {
            ui.comboBoxKategorie->addItem(QString::fromStdString(symbol.mName));
            mSymbolVec.push_back(symbol);
        }
    }
    ui.lineEditVonKm->setText(QString::fromLatin1(kDefaultFromKm));
    ui.lineEditBisKm->setText(QString::fromLatin1(kDefaultToKm));
    EnableSymbolButtons(false);
    connect(
        ui.buttonScalePlus, &QPushButton::pressed, this, &CQtMaterialDialog::SlotButtonScalePlus);
    connect(
        ui.buttonScaleMinus, &QPushButton::pressed, this, &CQtMaterialDialog::SlotButtonScaleMinus);
    // The window itself never takes the focus, its fields do: focus entering one of them from
    // outside is the window receiving the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        // Tabbing from the title to the link has old inside the window and emits nothing; coming
        // from another window, old is null or outside, and the tool is switched. Focus on the
        // window itself is left to focusInEvent. With this as context the connection ends with the
        // dialog.
        if (now && now != this && isAncestorOf(now) && !(old && (old == this || isAncestorOf(old))))
            emit SignalSetToolMode(ETOOL_OBJECTS);
    });
}

void CQtMaterialDialog::EnableSymbolButtons(bool on)
{
    mUi->pushButtonUebernehmen->setEnabled(on);
    mUi->pushButtonHoeheKorrigieren->setEnabled(on);
    mUi->pushButtonLoeschen->setEnabled(on);
}

void CQtMaterialDialog::SlotKategorieActivated(int index)
{
    mActiveKategorie = index;
}

void CQtMaterialDialog::SlotEinsetzenClicked()
{
    EnableSymbolButtons(true);
    if (mActiveKategorie < 0 || mActiveKategorie >= KategorieCount())
        return;
    // The id sent is the symbol's own from the table, not the 2000 + category that InitSymbolEntry
    // writes into the entry.
    emit SignalAddSymbol(unsigned(mSymbolVec[size_t(mActiveKategorie)].mId), ESYMBOL_MATERIAL);
}

void CQtMaterialDialog::SlotButtonScalePlus()
{
    emit SignalModifySymbol(EMODIFY_ENLARGE);
}

void CQtMaterialDialog::SlotButtonScaleMinus()
{
    emit SignalModifySymbol(EMODIFY_SHRINK);
}

void CQtMaterialDialog::SlotClose()
{
    emit SignalSetToolMode(ETOOL_HAND);
    CloseDialog();
}

void CQtMaterialDialog::focusInEvent(QFocusEvent *event)
{
    CQtStandardDialog::focusInEvent(event);
    emit SignalSetToolMode(ETOOL_OBJECTS);
}

void CQtMaterialDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

void CQtMaterialDialog::InitSymbolEntry(CG3D_SymbolEntry *entry)
{
    if (!entry || mActiveKategorie < 0 || mActiveKategorie >= KategorieCount())
        return;
    // The link stays UTF-8 both ways: it is opened as a web address or a material file name.
    entry->mLink = mUi->lineEditLink->text().toUtf8().toStdString();
    // The title is Latin-1, as the globe's fonts draw it and scene files read it; UTF-8 here
    // would show every umlaut as two letters on the globe. It is read back the same way.
    entry->mTitle = mUi->lineEditTitel->text().toLatin1().toStdString();
    entry->mText = EncodeUnicodeText(mUi->textEditText->toPlainText());
    entry->mMinHeight = readKm(mUi->lineEditVonKm->text());
    entry->mMaxHeight = readKm(mUi->lineEditBisKm->text());
    entry->mSymbol = nullptr;
    // Category 3 is stored as 2003, and InitDialogWithSymbol subtracts 2000 to find it again. The
    // order of the symbol table thus decides what a stored id means.
    entry->mSymbolId = kMaterialIdBase + mActiveKategorie;
}

// Null leaves the distances and the category as they were, ready for the next symbol. Without
// loaded categories an entry enables the buttons but its fields are not shown.
void CQtMaterialDialog::InitDialogWithSymbol(CG3D_SymbolEntry *entry)
{
    Ui_CQtMaterialDialog &ui = *mUi;
    if (!entry) {
        ui.lineEditTitel->clear();
        ui.lineEditLink->clear();
        ui.textEditText->clear();
        EnableSymbolButtons(false);
        return;
    }
    EnableSymbolButtons(true);
    if (mActiveKategorie >= KategorieCount())
        return;
    ui.lineEditLink->setText(QString::fromStdString(entry->mLink));
    ui.lineEditTitel->setText(QString::fromLatin1(entry->mTitle.c_str()));
    if (entry->mText.empty())
        ui.textEditText->clear();
    else
        ui.textEditText->setPlainText(GetUnicodeText(entry->mText));
    ui.lineEditVonKm->setText(QString::fromStdString(DoubleToString(entry->mMinHeight)));
    ui.lineEditBisKm->setText(QString::fromStdString(DoubleToString(entry->mMaxHeight)));
    const int category = entry->mSymbolId - kMaterialIdBase;
    // An id outside the range, such as 1999 giving -1, keeps the category chosen before. Index and
    // box are set together, as the box does not report this change.
    if (category >= 0 && category < KategorieCount()) {
        mActiveKategorie = category;
        ui.comboBoxKategorie->setCurrentIndex(category);
    }
}
