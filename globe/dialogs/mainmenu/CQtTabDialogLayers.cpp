// The main menu's layer list, landscape and relief radios and display check boxes. The menu
// only passes layer keys on; what a key shows is the engine's business.
#include "dialogs/mainmenu/CQtTabDialog.h"

#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h" // gShowMouse
#include "engine/CG3D_Engine.h"
#include "util/CG3D_Vars.h"
#include "util/TextTable.h"

#include "ui_CQtTabDialog.h"

#include <QKeyEvent>
#include <QListWidget>

#include <functional>

namespace {

// The space key ticks a layer as a click on its box does. Qt's own toggle changes only the box,
// and the globe would go on showing the layer as it was.
class LayerKeyToggle : public QObject
{
public:
    // The list becomes the parent, so Qt deletes this filter together with it and the stored list
    // pointer cannot outlive its target.
    LayerKeyToggle(QListWidget *list, std::function<void(QListWidgetItem *)> report)
        : QObject(list)
        , mList(list)
        , mReport(std::move(report))
    {
    }

    // Returning false hands the event on to the list as usual. Returning true consumes it, which
    // keeps the list's own toggle from flipping the box back a second time.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Space && key->key() != Qt::Key_Select)
            || key->modifiers() != Qt::NoModifier)
            return false;
        // Rows that are disabled or have no check box are left to the list. An item has valid
        // check state data only after setCheckState was called on it, which InitLegendList does
        // just for rows with mCheckBox set.
        QListWidgetItem *item = mList->currentItem();
        if (!item || !(item->flags() & Qt::ItemIsEnabled)
            || !item->data(Qt::CheckStateRole).isValid())
            return false;
        // The box changes before the report, because SlotItemActivated reads the new state from
        // the item.
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        mReport(item);
        return true;
    }

private:
    QListWidget *mList;
    std::function<void(QListWidgetItem *)> mReport;
};

// One row of the layer list. The key becomes the type of the list item, and that is how the other
// methods find a row again.
struct SLayerItem
{
    const char *mIcon;
    const char *mText;
    int mKey;
    // False gives a row without a check box, which the space key then leaves alone.
    bool mCheckBox;
};

// The order here is the order on screen and is independent of the keys. A key must appear only
// once, since SetLegendFlag and ClearLegendFlag stop at the first match. Texts are read as
// Latin-1, so a new entry has to be encoded that way.
const SLayerItem kLayerItems[] = {
    {"info-ebene.png", "Infolayers", 46, true},
    {"Bt_town_3million.png", "ueber 3 Millionen Einwohner", 24, true},
    {"Bt_town_1million.png", "1 bis 3 Millionen Einwohner", 25, true},
    {"Bt_town_500000.png", "500000 bis 1 Million", 26, true},
    {"Bt_town_100000.png", "100000 bis 500000", 27, true},
    {"Bt_town_g20000.png", "20000 bis 100000", 28, true},
    {"Bt_town_k20000.png", "unter 20000 Einwohner", 29, true},
    {"Bt_TownNames.png", "Ortsnamen", 32, true},
    {"Bt_capitals1.png", "nur Hauptstaedte", 30, true},
    {"Bt_capitals2.png", "nur Regionshauptstaedte", 31, true},
    {"Bt_Rails.png", "Eisenbahnlinien", 16, true},
    {"Bt_Autobahn.png", "Autobahnen", 12, true},
    {"Bt_Borders1.png", "Staatsgrenzen", 10, true},
    {"Bt_Borders2.png", "Regionsgrenzen", 11, true},
    {"Bt_Country.png", "Staatsnamen", 17, true},
    {"Bt_District.png", "Regionsnamen", 18, true},
    {"Bt_WaterBody.png", "Gewaessernamen", 23, true},
    {"Bt_Mountains.png", "Berge", 20, true},
    {"Bt_Landscape.png", "Landschaftsnamen", 19, true},
    {"Bt_SeaNames.png", "Meeresnamen", 21, true},
    {"Bt_SeaGround.png", "Meeresboden", 22, true},
    {"Bt_GlobalGrid.png", "Gradnetz", 9, true},
    {"Bt_Glaciers.png", "Gletscher", 0, false},
};

QString layersTabText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

} // namespace

// The buttons, radios and check boxes are connected through clicked, which code calling setChecked
// does not trigger. Methods such as SetLegendFlag and SetLandscapeRadio can therefore update the
// controls without sending the change out again.
void CQtTabDialog::ConnectLayerControls()
{
    connect(mUi->listLegende, &QListWidget::itemClicked, this, &CQtTabDialog::SlotItemActivated);
    // The filter sits on the list because that widget receives the key presses. It reports through
    // the same slot as a mouse click, so both ways send the same signal.
    mUi->listLegende->installEventFilter(new LayerKeyToggle(
        mUi->listLegende, [this](QListWidgetItem *item) { SlotItemActivated(item); }));
    connect(mUi->pushButtonAlleAus, &QPushButton::clicked, this, &CQtTabDialog::SlotAlleEbenen);
    connect(mUi->radioButtonPhy, &QRadioButton::clicked, this, &CQtTabDialog::SlotClickedButtonPhy);
    connect(mUi->radioButtonSat, &QRadioButton::clicked, this, &CQtTabDialog::SlotClickedButtonSat);
    connect(mUi->radioButtonProfile100p, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotProfileScale100p);
    connect(mUi->radioButtonProfile200p, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotProfileScale200p);
    connect(mUi->radioButtonProfile300p, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotProfileScale300p);
    connect(mUi->radioButtonProfile400p, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotProfileScale400p);
    connect(mUi->checkBoxHalo, &QCheckBox::clicked, this, &CQtTabDialog::SlotHaloClicked);
    connect(mUi->checkBoxCross, &QCheckBox::clicked, this, &CQtTabDialog::SlotCrossClicked);
    connect(mUi->checkBoxSterne, &QCheckBox::clicked, this, &CQtTabDialog::SlotSterneClicked);
    connect(mUi->checkBoxMauszeiger, &QCheckBox::clicked, this, &CQtTabDialog::SlotMauszeiger);

    ConnectToMainWidget(
        SIGNAL(SignalClickLegendeButton(int, bool)), SLOT(SlotClickLegendeButton(int, bool)));
    ConnectToMainWidget(
        SIGNAL(SignalSetZedoreTextur(ELandscape)), SLOT(SlotSetZedoreTextur(ELandscape)));
    ConnectToMainWidget(SIGNAL(SignalSetProfileScale(float)), SLOT(SlotSetProfileScale(float)));
    ConnectToMainWidget(SIGNAL(SignalShowProfiles(bool)), SLOT(SlotShowProfiles(bool)));
    ConnectToMainWidget(SIGNAL(SignalSetEngineFlag(int, bool)), SLOT(SlotSetEngineFlag(int, bool)));
    ConnectToMainWidget(SIGNAL(SignalUpdateDraw()), SLOT(SlotUpdateDraw()));
}

// Must run before SetLegendFlag, which otherwise finds no row for a layer key. It appends without
// clearing, so a second call would double every row.
void CQtTabDialog::InitLegendList()
{
    QListWidget *list = mUi->listLegende;
    list->setIconSize(QSize(39, 13));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (const SLayerItem &row : kLayerItems) {
        // Data paths are relative to the program folder, which is the working folder.
        const QString icon = QStringLiteral("daten/buttons/") + QLatin1String(row.mIcon);
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto *item
            = new QListWidgetItem(QIcon(icon), QString::fromLatin1(row.mText), list, row.mKey);
        // Setting any check state is what makes the box appear.
        if (row.mCheckBox)
            item->setCheckState(Qt::Unchecked);
    }
}

// Sends the state the box has now and does not toggle it. A click on the text beside the box
// therefore repeats the current state.
void CQtTabDialog::SlotItemActivated(QListWidgetItem *item)
{
    if (item)
        emit SignalClickLegendeButton(item->type(), item->checkState() == Qt::Checked);
}

// Ticks the control that belongs to the key and sets the flag in the engine directly, without a
// signal. Keys missing from the list may belong to a radio or check box elsewhere in the menu; a
// key with no control at all still reaches the engine.
void CQtTabDialog::SetLegendFlag(int key)
{
    QListWidget *list = mUi->listLegende;
    QListWidgetItem *found = nullptr;
    // item(i) returns null past the last row, which ends the loop.
    for (int i = 0; QListWidgetItem *item = list->item(i); ++i)
        if (item->type() == key) {
            found = item;
            break;
        }
    if (found) {
        found->setCheckState(Qt::Checked);
    } else {
        switch (key) {
        case 33: mUi->radioButtonPhy->setChecked(true); break;
        case 34: mUi->radioButtonSat->setChecked(true); break;
        case EG3D_FLAG_PROFILESHOW: mUi->checkBoxProfileActive->setChecked(true); break;
        case 41: mUi->checkBoxInteractions->setChecked(true); break;
        case 42: mUi->checkBoxHalo->setChecked(true); break;
        case 43: mUi->checkBoxCross->setChecked(true); break;
        case 44: mUi->checkBoxSterne->setChecked(true); break;
        default: break;
        }
    }
    if (mEngine)
        mEngine->SetFlag(key, true);
}

// Only the box in the list changes. Unlike SetLegendFlag, this neither tells the engine nor
// touches controls outside the list, and an unknown key does nothing.
void CQtTabDialog::ClearLegendFlag(int key)
{
    QListWidget *list = mUi->listLegende;
    for (int i = 0; QListWidgetItem *item = list->item(i); ++i)
        if (item->type() == key) {
            item->setCheckState(Qt::Unchecked);
            return;
        }
}

// Adds the given keys to those already ticked; nothing is cleared first. The 100p radio is then
// selected without sending a scale, because setChecked does not trigger clicked.
void CQtTabDialog::SetLegendFlags(const std::vector<int> &keys)
{
    for (int key : keys)
        SetLegendFlag(key);
    mUi->radioButtonProfile100p->setChecked(true);
}

// The map runs in ascending key order. If both 33 and 34 are true, radioButtonSat is therefore
// ticked after radioButtonPhy. Keys absent from the map keep their state.
void CQtTabDialog::ApplyLegendStates(const std::map<int, bool> &states)
{
    for (const auto &s : states) {
        if (s.second)
            SetLegendFlag(s.first);
        else
            ClearLegendFlag(s.first);
    }
}

// Covers the six rows for town sizes and the one for place names. The two rows for capitals, 30
// and 31, are left as they are.
void CQtTabDialog::SetLegendTowns()
{
    for (int key : {24, 25, 26, 27, 28, 29, 32})
        SetLegendFlag(key);
}

// Works as a two-step switch. With 12 and 24 ticked, the first press clears and remembers both,
// and the next press ticks exactly those two again. A layer the user ticks in between stays on, as
// the second step only adds.
void CQtTabDialog::SlotAlleEbenen()
{
    QListWidget *list = mUi->listLegende;
    const bool wasSet = mAllLayers;
    if (mAllLayers) {
        // The remembered entries are plain pointers to items owned by the list, so the list must
        // not be cleared or rebuilt between the two presses.
        mLayersSwitchedOff.clear();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            if (item->checkState() != Qt::Checked)
                continue;
            mLayersSwitchedOff.push_back(item);
            // Changing a check state in code does not trigger itemClicked, so each change has to
            // be reported here explicitly.
            emit SignalClickLegendeButton(item->type(), false);
            item->setCheckState(Qt::Unchecked);
        }
    } else {
        for (QListWidgetItem *item : mLayersSwitchedOff) {
            item->setCheckState(Qt::Checked);
            emit SignalClickLegendeButton(item->type(), true);
        }
    }
    mAllLayers = !mAllLayers;
    // The caption follows the next action: text 1602 after switching off, 1601 after restoring.
    mUi->pushButtonAlleAus->setText(layersTabText(wasSet ? 1602 : 1601));
}

// Without the enabled flag Qt ignores clicks on the rows, and LayerKeyToggle passes over them. The
// ticks stay as they are, so EnableLegende brings the list back unchanged.
void CQtTabDialog::DisableLegende()
{
    QListWidget *list = mUi->listLegende;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setFlags(list->item(i)->flags() & ~Qt::ItemIsEnabled);
    mLayersDisabled = true;
}

void CQtTabDialog::EnableLegende()
{
    QListWidget *list = mUi->listLegende;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setFlags(list->item(i)->flags() | Qt::ItemIsEnabled);
    mLayersDisabled = false;
}

void CQtTabDialog::SlotClickedButtonPhy(bool)
{
    emit SignalSetZedoreTextur(ELANDSCAPE_PHYSICAL);
}

void CQtTabDialog::SlotClickedButtonSat(bool)
{
    emit SignalSetZedoreTextur(ELANDSCAPE_SATELLITE);
}

// Only moves the radio and sends no texture signal, so it can follow a change made elsewhere
// without requesting it again. Other values leave both radios alone.
void CQtTabDialog::SetLandscapeRadio(int landscape)
{
    if (landscape == ELANDSCAPE_PHYSICAL)
        mUi->radioButtonPhy->setChecked(true);
    else if (landscape == ELANDSCAPE_SATELLITE)
        mUi->radioButtonSat->setChecked(true);
}

// Takes the engine's current landscape as the truth; without an engine the radios stay put.
void CQtTabDialog::SyncLandscapeRadio()
{
    if (mEngine)
        SetLandscapeRadio(mEngine->mLandscape);
}

void CQtTabDialog::SetProfileActiveBox(bool on)
{
    mUi->checkBoxProfileActive->setChecked(on);
}

// The index counts from 0 and the scale from 1, so the 200p radio with index 1 sends 2.0. Choosing
// a scale also turns the profiles on: the box is ticked here and the signal sent separately, since
// setChecked alone reports nothing through clicked.
void CQtTabDialog::ProfileScaleClicked(int index)
{
    // The first radio stands for all four, because SetProfileScaleEnabled switches them together.
    if (mUi->radioButtonProfile100p->isEnabled())
        emit SignalSetProfileScale(float(index + 1));
    mUi->checkBoxProfileActive->setChecked(true);
    emit SignalShowProfiles(true);
}

void CQtTabDialog::SlotProfileScale100p(bool)
{
    ProfileScaleClicked(0);
}

void CQtTabDialog::SlotProfileScale200p(bool)
{
    ProfileScaleClicked(1);
}

void CQtTabDialog::SlotProfileScale300p(bool)
{
    ProfileScaleClicked(2);
}

void CQtTabDialog::SlotProfileScale400p(bool)
{
    ProfileScaleClicked(3);
}

// Selects a radio without sending a scale. False means that nothing changed, either because the
// radios are disabled or because the index lies outside 0 to 3.
bool CQtTabDialog::SelectProfileScaleRadio(int index)
{
    QRadioButton *radios[] = {mUi->radioButtonProfile100p, mUi->radioButtonProfile200p,
        mUi->radioButtonProfile300p, mUi->radioButtonProfile400p};
    if (!radios[0]->isEnabled() || index < 0 || index > 3)
        return false;
    // The radios share no exclusive group across the form's layout, so uncheck the others.
    for (int i = 0; i < 4; ++i) {
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusiveness is
        // lifted for the moment of the change. With 100p ticked and index 2 given, the first pass
        // clears 100p and the third ticks 300p.
        radios[i]->setAutoExclusive(false);
        radios[i]->setChecked(i == index);
        radios[i]->setAutoExclusive(true);
    }
    return true;
}

// All four must change together, as ProfileScaleClicked and SelectProfileScaleRadio test only the
// first one.
void CQtTabDialog::SetProfileScaleEnabled(bool on)
{
    for (QRadioButton *r : {mUi->radioButtonProfile100p, mUi->radioButtonProfile200p,
             mUi->radioButtonProfile300p, mUi->radioButtonProfile400p})
        r->setEnabled(on);
}

// The keys 42, 43 and 44 in this and the next two slots must match the cases in SetLegendFlag,
// which ticks the same boxes from the engine side.
void CQtTabDialog::SlotHaloClicked(bool checked)
{
    emit SignalSetEngineFlag(42, checked);
}

void CQtTabDialog::SlotCrossClicked(bool checked)
{
    emit SignalSetEngineFlag(43, checked);
}

void CQtTabDialog::SlotSterneClicked(bool checked)
{
    emit SignalSetEngineFlag(44, checked);
}

// The choice goes both into the running global and into the variable SHOWMOUSE, so the two must be
// changed together. No engine flag is involved, which is why a redraw is requested separately.
void CQtTabDialog::SlotMauszeiger(bool checked)
{
    gShowMouse = checked ? 1 : 0;
    CG3D_Vars::SetVarInt("SHOWMOUSE", checked ? 1 : 0);
    emit SignalUpdateDraw();
}
