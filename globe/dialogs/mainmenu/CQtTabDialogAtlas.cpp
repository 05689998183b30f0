// The main menu's atlas and regional-part choice, place search and position input.
#include "dialogs/mainmenu/CQtTabDialog.h"

#include "dialogs/base/QLineEditFocus.h"
#include "engine/CG3D_Engine.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include "ui_CQtTabDialog.h"

#include <algorithm>

namespace {

// Any publisher atlas number serves: the receiver ignores the base of a regional choice.
const unsigned kRegionalBaseCode = 900100;

QString atlasTabText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

// The sign is settled first and applied to each part, then the number runs are added with divisors
// 1, 60 and 3600. "12°30' S" gives -(12/1 + 30/60) = -12.5. Text without digits gives 0.0, so a
// caller cannot tell it from a typed zero.
double ParseGrad(const QString &text)
{
    std::string s = text.toLatin1().toStdString();
    double sign = 1.0;
    // The minus is blanked so that it does not also reach the first number run. It has to cover
    // the minutes too: "-12 30" means -(12 + 0.5) = -12.5, not -12 + 0.5 = -11.5.
    if (!s.empty() && s[0] == '-') {
        s[0] = ' ';
        sign = -1.0;
    }
    // A word for the southern or western half turns the sign ("S", "Süd", "W", "West"); the
    // letters inside other words do not ("Ost" is east, and "West" is west, not east).
    bool wordStart = true;
    // This walks the original text, not the Latin-1 copy, so a letter outside Latin-1 still counts
    // as part of a word. Only the first letter after a non-letter is tested, which is why the "s"
    // in "Ost" changes nothing.
    for (const QChar c : text) {
        if (!c.isLetter()) {
            wordStart = true;
            continue;
        }
        const char letter = c.toLatin1();
        if (wordStart && (letter == 'S' || letter == 's' || letter == 'W' || letter == 'w'))
            sign = -sign;
        wordStart = false;
    }
    std::vector<std::string> runs;
    ExtractTokens(s, &runs, "0123456789.-");
    double value = 0.0;
    double unit = 1.0;
    for (const std::string &run : runs) {
        // The unit grows by 60 with each run, so the runs must come in the order degrees, minutes,
        // seconds.
        value += sign * StringToDouble(run) / unit;
        unit *= 60.0;
    }
    return value;
}

// The comma separates the two values, so fractions need a point: "48.2, 16.4" works, while "48,2,
// 16,4" splits into four pieces and is refused. The outputs are written only on success; on false
// they keep what the caller put there.
bool ParseGradeingabe(const QString &text, bool degrees, double *first, double *second)
{
    std::vector<std::string> pieces;
    SplitString(text.toUtf8().toStdString(), &pieces, ',');
    if (pieces.size() != 2)
        return false;
    double values[2];
    for (int i = 0; i < 2; ++i) {
        // ParseGrad looks for the minus at the very first character. In "48.2, -16.4" the second
        // piece starts with a space, which has to go before the sign can be seen.
        const std::string piece = TrimString(pieces[size_t(i)], " ");
        values[i] = degrees ? ParseGrad(QString::fromUtf8(piece.c_str())) : StringToDouble(piece);
    }
    *first = values[0];
    *second = values[1];
    return true;
}

void CQtTabDialog::ConnectSearchControls()
{
    // activated fires only when the user picks an entry, so filling the boxes in code does not
    // send an atlas choice.
    connect(mUi->atlasBox, QOverload<int>::of(&QComboBox::activated), this,
        &CQtTabDialog::SlotAtlasActivated);
    connect(mUi->atlasBoxLand, QOverload<int>::of(&QComboBox::activated), this,
        &CQtTabDialog::SlotAtlasLandActivated);
    connect(mUi->pushButtonOrtSuchen, &QPushButton::clicked, this, &CQtTabDialog::SlotOrtSuchen);
    connect(
        mUi->pushButtonGotoPosition, &QPushButton::clicked, this, &CQtTabDialog::SlotGotoPosition);
    // toggled, unlike clicked, also fires when code changes the radio, so the hint texts follow
    // either way.
    connect(mUi->radioButtonDezimal, &QRadioButton::toggled, this,
        &CQtTabDialog::SlotLanguageGradEingabeHinweis);

    ConnectToMainWidget(SIGNAL(SignalSetAtlascode(unsigned int, unsigned int)),
        SLOT(SlotSetAtlascode(unsigned int, unsigned int)));
    ConnectToMainWidget(
        SIGNAL(SignalSuchDialog(const QString &)), SLOT(SlotSuchDialog(const QString &)));
    ConnectToMainWidget(SIGNAL(SignalGotoPosition(CG3D_Position<double>)),
        SLOT(SlotGotoPosition(CG3D_Position<double>)));

    mUi->lineEditOrtSuchen->mButton = mUi->pushButtonOrtSuchen;
    mUi->lineEditOrtSuchen->mDialogType = ETPXDIALOG_NONE;
    mUi->lineEditPosition->mButton = mUi->pushButtonGotoPosition;
    mUi->lineEditPosition->mDialogType = ETPXDIALOG_NONE;
    if (mParent) {
        for (QLineEditFocus *edit :
            {mUi->lineEditOrtSuchen, mUi->lineEditPosition, mUi->sceneNameEdit})
            connect(edit, SIGNAL(SignalActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)),
                mParent, SLOT(SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog)));
    }
}

// Everything is emptied and the regional box disabled before the argument is tested, so a null
// list or a missing engine leaves no stale entries behind. The result is the first code in the
// engine's order, or 0 when there is none.
unsigned CQtTabDialog::InitAtlasListe(const std::vector<unsigned int> *codes)
{
    mUi->atlasBox->clear();
    mUi->atlasBoxLand->clear();
    mUi->atlasBoxLand->setEnabled(false);
    mUi->labelSelectAtlasLand->setEnabled(false);
    mAtlasList.clear();
    mAtlasLandList.clear();
    if (!codes || !mEngine)
        return 0;
    // Duplicates are dropped while the first occurrence keeps its place: 5, 7, 5 becomes 5, 7.
    std::vector<unsigned int> unique;
    for (unsigned int code : *codes)
        if (std::find(unique.begin(), unique.end(), code) == unique.end())
            unique.push_back(code);
    std::vector<unsigned int> sorted;
    mEngine->SortAtlasCodes(unique, sorted);
    // The regional box is filled for the first sorted code because a combo box selects its first
    // entry once it is filled.
    if (!sorted.empty() && FillAtlasLandListe(sorted.front())) {
        mUi->atlasBoxLand->setEnabled(true);
        mUi->labelSelectAtlasLand->setEnabled(true);
    }
    for (unsigned int code : sorted) {
        SAtlasInfo info;
        // An atlas without information is left out of both the box and mAtlasList. The two must
        // stay parallel, since the slots use the box index to look up the list.
        if (!mEngine->GetAtlasInfo(code, &info))
            continue;
        mUi->atlasBox->addItem(QString::fromLatin1(info.mName.c_str()));
        mAtlasList.push_back(info);
    }
    return sorted.empty() ? 0 : sorted.front();
}

// The old regional entries go even when the lookup fails. True means that the engine knows a
// mapping for the base code; the list can still be empty, so a caller that indexes it must check
// that too.
bool CQtTabDialog::FillAtlasLandListe(unsigned int baseCode)
{
    mUi->atlasBoxLand->clear();
    mAtlasLandList.clear();
    std::vector<unsigned int> regional;
    if (!mEngine || !mEngine->GetMappedAtlasCodes(baseCode, nullptr, &regional))
        return false;
    for (unsigned int code : regional) {
        SAtlasInfo info;
        if (!mEngine->GetAtlasInfo(code, &info))
            continue;
        mUi->atlasBoxLand->addItem(QString::fromLatin1(info.mName.c_str()));
        mAtlasLandList.push_back(info);
    }
    return true;
}

// An atlas with regional parts is requested through the selected part, with its own number sent as
// the base. Without parts, code and base are the same number and mRegionalAtlasCode returns to 0.
void CQtTabDialog::SlotAtlasActivated(int index)
{
    if (index < 0 || index >= int(mAtlasList.size()))
        return;
    const unsigned base = unsigned(mAtlasList[size_t(index)].mAtlasCode);
    unsigned code = base;
    if (FillAtlasLandListe(base) && !mAtlasLandList.empty()) {
        mUi->atlasBoxLand->setEnabled(true);
        mUi->labelSelectAtlasLand->setEnabled(true);
        // The box was refilled just above, so its current entry is the first part; the lower bound
        // keeps an index of -1 out of the list access.
        const int land = std::max(0, mUi->atlasBoxLand->currentIndex());
        code = mRegionalAtlasCode = unsigned(mAtlasLandList[size_t(land)].mAtlasCode);
    } else {
        mUi->atlasBoxLand->setEnabled(false);
        mUi->labelSelectAtlasLand->setEnabled(false);
        mRegionalAtlasCode = 0;
    }
    emit SignalSetAtlascode(code, base);
}

// The index is read from the box instead of the argument and checked against mAtlasLandList, which
// FillAtlasLandListe keeps in the same order.
void CQtTabDialog::SlotAtlasLandActivated(int)
{
    const int index = mUi->atlasBoxLand->currentIndex();
    if (index >= 0 && index < int(mAtlasLandList.size()))
        emit SignalSetAtlascode(
            unsigned(mAtlasLandList[size_t(index)].mAtlasCode), kRegionalBaseCode);
}

QLineEdit *CQtTabDialog::GetOrtSuchenEdit() const
{
    return mUi->lineEditOrtSuchen;
}

QPushButton *CQtTabDialog::GetOrtSuchenButton() const
{
    return mUi->pushButtonOrtSuchen;
}

void CQtTabDialog::SlotOrtSuchen()
{
    emit SignalSuchDialog(mUi->lineEditOrtSuchen->text());
}

// The argument is ignored and the radio itself is read, so the result is right whether the radio
// was switched on or off.
void CQtTabDialog::SlotLanguageGradEingabeHinweis(bool)
{
    const bool decimal = mUi->radioButtonDezimal->isChecked();
    mUi->labelPositionText2->setText(atlasTabText(decimal ? 1039 : 1041));
    mUi->labelPositionText3->setText(atlasTabText(decimal ? 1040 : 1042));
}

// Input is typed as latitude, longitude, but the position holds longitude in x and latitude in y:
// "48.2, 16.4" becomes x = 16.4, y = 48.2. Input that does not split into two pieces is dropped
// without a signal.
void CQtTabDialog::SlotGotoPosition()
{
    double latitude = 0;
    double longitude = 0;
    if (!ParseGradeingabe(mUi->lineEditPosition->text(), mUi->radioButtonGrad->isChecked(),
            &latitude, &longitude))
        return;
    CG3D_Position<double> position;
    position.x = longitude;
    position.y = latitude;
    position.z = 50.0;
    emit SignalGotoPosition(position);
}
