/*
 * Lets the user pick a state by radio button and turns the choice into an atlas code. StateButtons
 * pairs each button with its code from kStateCodes; Init uses the pairs to preselect a state, and
 * GetSelectedAtlasCode uses them to read the choice back. The OK click goes straight to the
 * parent's slot, and the choice is kept nowhere but in the buttons.
 */
#include "dialogs/base/CQtBundeslandDialog.h"

#include "ui_CQtBundeslandDialog.h"

#include <cstring>

namespace {

// Atlas codes of the states' primary-school atlas editions.
struct SStateCode
{
    const char *mState;
    unsigned int mCode;
};

const SStateCode kStateCodes[] = {{"BW", 100801}, {"BY", 100802}, {"HH", 100804}, {"HE", 100805},
    {"MV", 100806}, {"NI", 100807}, {"NRW", 100808}, {"RP", 100809}, {"SN", 100811}, {"ST", 100812},
    {"SH", 100813}, {"TH", 100814}, {"BR", 100803}};

} // namespace

CQtBundeslandDialog::CQtBundeslandDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtBundeslandDialog)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
}

CQtBundeslandDialog::~CQtBundeslandDialog() = default;

// Gives 100808 for "NRW". A null pointer, an unknown name or different case gives 0, which stands
// for no state throughout the dialog.
unsigned int CQtBundeslandDialog::AtlasCodeOfState(const char *state)
{
    for (const SStateCode &entry : kStateCodes)
        if (state && std::strcmp(entry.mState, state) == 0)
            return entry.mCode;
    return 0;
}

// A new state needs its entry in kStateCodes, a pair here and a place in the list of white labels
// in Init.
std::vector<CQtBundeslandDialog::SStateButton> CQtBundeslandDialog::StateButtons() const
{
    const Ui_CQtBundeslandDialog &ui = *mUi;
    return {{ui.radioButtonLandBW, AtlasCodeOfState("BW")},
        {ui.radioButtonLandBY, AtlasCodeOfState("BY")},
        {ui.radioButtonLandHH, AtlasCodeOfState("HH")},
        {ui.radioButtonLandHE, AtlasCodeOfState("HE")},
        {ui.radioButtonLandMV, AtlasCodeOfState("MV")},
        {ui.radioButtonLandNI, AtlasCodeOfState("NI")},
        {ui.radioButtonLandNRW, AtlasCodeOfState("NRW")},
        {ui.radioButtonLandRP, AtlasCodeOfState("RP")},
        {ui.radioButtonLandSN, AtlasCodeOfState("SN")},
        {ui.radioButtonLandST, AtlasCodeOfState("ST")},
        {ui.radioButtonLandSH, AtlasCodeOfState("SH")},
        {ui.radioButtonLandTH, AtlasCodeOfState("TH")},
        {ui.radioButtonLandBR, AtlasCodeOfState("BR")}};
}

void CQtBundeslandDialog::Init(unsigned int atlasCode, bool lock)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    connect(mUi->hideButton, &QPushButton::clicked, this, &CQtStandardDialog::SlotMinimize);
    connect(mUi->closeButton, &QPushButton::clicked, this, &QWidget::close);
    // The default comes first, so one state is checked even if the code passed in matches none.
    mUi->radioButtonLandBW->setChecked(true);
    // The closing nullptr marks the end of the list, as no length is passed on.
    QWidget *white[] = {mUi->radioButtonLandBW, mUi->radioButtonLandBY, mUi->radioButtonLandBR,
        mUi->radioButtonLandHH, mUi->radioButtonLandHE, mUi->radioButtonLandMV,
        mUi->radioButtonLandNI, mUi->radioButtonLandNRW, mUi->radioButtonLandRP,
        mUi->radioButtonLandSN, mUi->radioButtonLandST, mUi->radioButtonLandSH,
        mUi->radioButtonLandTH, nullptr};
    SetWidgetsTextWhite(white);
    if (mParent)
        connect(mUi->pushButtonOk, SIGNAL(clicked()), mParent, SLOT(SlotGrundschulAtlasAuswahl()));
    connect(mUi->pushButtonCancel, &QPushButton::clicked, this, &QWidget::close);
    SetLocked(lock);
    // A match moves the check from the default: 100805 selects HE, while 0 or an unknown code
    // keeps BW.
    for (const SStateButton &state : StateButtons())
        if (atlasCode != 0 && state.mCode == atlasCode)
            state.mButton->setChecked(true);
}

// Locking disables both buttons that close the dialog without a choice; minimizing and OK stay
// available.
void CQtBundeslandDialog::SetLocked(bool lock)
{
    mUi->pushButtonCancel->setEnabled(!lock);
    mUi->closeButton->setEnabled(!lock);
}

unsigned int CQtBundeslandDialog::GetSelectedAtlasCode() const
{
    for (const SStateButton &state : StateButtons())
        if (state.mButton->isChecked())
            return state.mCode;
    return 0;
}

void CQtBundeslandDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}
