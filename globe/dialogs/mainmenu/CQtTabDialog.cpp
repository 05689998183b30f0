#include "dialogs/mainmenu/CQtTabDialog.h"

#include "dialogs/base/CQtModeSelectDialog.h"
#include "dialogs/base/CSimpleTableWidget.h"
#include "engine/CG3D_Engine.h"
#include "server/CQGL_TPX_MapsXml.h"
#include "util/CG3D_Vars.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"
#include "util/TextTable.h"

#include "ui_CQtTabDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QSizeGrip>

#include <algorithm>

namespace {

// Our text table is written as UTF-8, so its texts are not read as Latin-1.
QString tabText(unsigned int id)
{
    return QString::fromUtf8(GetText(id));
}

const char *const kLayersOffMessage
    = "Ebenen werden nicht dargestellt, solange eine Veltmar-Karte geladen ist. Schalten Sie die "
      "Karte aus, um die Ebenen zu sehen";

// The surface choice ("TPX Dateien öffnen") lies at the foot of the options tab, below the
// 500 pixels of the other controls; the tab is at least as tall as its page.
const int kOptionsTabHeight = 556;

} // namespace

QString MapPageText(const CMapInfoXml &map)
{
    QString page = map.mLayer < 1
        ? QString::asprintf("%d-%d", map.mSeite, map.mAbbildung)
        : QString::asprintf("%d-%d%c", map.mSeite, map.mAbbildung, char('a' + map.mLayer - 1));
    if (map.mRegionalteil == 1)
        page += " (r)";
    return page;
}

CQtTabDialog::CQtTabDialog(QWidget *parent)
    : CQtStandardDialog(parent)
    , mUi(new Ui_CQtTabDialog)
{
    mUi->setupUi(this);
    mMinimizeButton = mUi->hideButton;
    // On the maps tab the arrow keys of any widget of the menu still move the globe; until
    // then a key typed into a field of the menu stays there.
    mForwardKeys = false;
    InstallKeyFilter();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    mSizeGrip = new QSizeGrip(this);
    mUi->verticalLayout->addWidget(mSizeGrip, 0, Qt::AlignRight | Qt::AlignBottom);
    mSizeGrip->hide();
}

CQtTabDialog::~CQtTabDialog()
{
    delete mMapTable;
}

void CQtTabDialog::ConnectToMainWidget(const char *signal, const char *slot)
{
    if (mParent)
        connect(this, signal, mParent, slot);
}

void CQtTabDialog::Init(const STPX_Context *context)
{
    mContext = context;
    mWhiteboardMode = context && context->mWhiteboardMode != 0;
    mUi->tab_1->setCurrentIndex(0);
    SetWidgetTextWhite(mUi->WindowTitle);
    InitLegendList();

    connect(mUi->tab_1, &QTabWidget::currentChanged, this, &CQtTabDialog::SlotCurrentChanged);
    connect(mUi->hideButton, &QPushButton::clicked, this, &CQtTabDialog::SlotThisMinimize);
    connect(mUi->closeButton, &QPushButton::clicked, this, &CQtTabDialog::SlotClose);
    connect(mUi->radioButtonLangGer, &QRadioButton::clicked, this, &CQtTabDialog::SlotLanguageGer);
    connect(mUi->radioButtonLangEng, &QRadioButton::clicked, this, &CQtTabDialog::SlotLanguageEng);
    connect(mUi->radioButtonInterLexicon, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotInterLexicon);
    connect(mUi->radioButtonInterSearchengine, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotInterSearchEngine);
    connect(mUi->radioButtonInterMap, &QRadioButton::clicked, this, &CQtTabDialog::SlotInterMap);
    connect(mUi->radioButtonInterWeather, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotInterWeather);
    connect(mUi->radioButtonInterChangeTown, &QRadioButton::clicked, this,
        &CQtTabDialog::SlotInterChangeTown);
    connect(mUi->checkBoxShowLogin, &QCheckBox::clicked, this, &CQtTabDialog::SlotShowLogin);
    connect(mUi->checkNewVersion, &QCheckBox::clicked, this, &CQtTabDialog::SlotNewVersion);
    connect(mUi->themenBox, QOverload<int>::of(&QComboBox::activated), this,
        &CQtTabDialog::SlotThemaActivated);
    connect(mUi->sortAlpha, &QRadioButton::clicked, this, &CQtTabDialog::SlotSortAlpha);
    connect(mUi->sortPage, &QRadioButton::clicked, this, &CQtTabDialog::SlotSortPage);

    // The main widget's slots of the same names.
    ConnectToMainWidget(
        SIGNAL(SignalChangeLanguage(ELanguage)), SLOT(SlotChangeLanguage(ELanguage)));
    ConnectToMainWidget(SIGNAL(SignalDisableKeyboard()), SLOT(SlotDisableKeyboard()));
    ConnectToMainWidget(SIGNAL(SignalActivateMaps()), SLOT(SlotActivateMaps()));
    ConnectToMainWidget(SIGNAL(SignalEigeneSzenen()), SLOT(SlotEigeneSzenen()));
    ConnectToMainWidget(SIGNAL(SignalVeltmarSzenen()), SLOT(SlotVeltmarSzenen()));
    ConnectToMainWidget(
        SIGNAL(SignalMapControlDialog(CMapInfoXml *)), SLOT(SlotMapControlDialog(CMapInfoXml *)));
    ConnectToMainWidget(
        SIGNAL(SignalSwitchStereoMode(EStereoMode)), SLOT(SlotSwitchStereoMode(EStereoMode)));
    ConnectToMainWidget(
        SIGNAL(SignalSetInteractions(ELinkMode)), SLOT(SlotSetInteractions(ELinkMode)));
    if (mParent) {
        connect(mUi->radioButtonNight, SIGNAL(clicked()), mParent, SLOT(SlotActivateNightGlobe()));
        connect(mUi->pushButtonSzeneAus, SIGNAL(clicked()), mParent, SLOT(SlotSzeneAus()));
        connect(mUi->checkBoxInteractions, SIGNAL(clicked(bool)), mParent,
            SLOT(SlotSetInteractions(bool)));
        connect(mUi->checkBoxProfileActive, SIGNAL(clicked(bool)), mParent,
            SLOT(SlotShowProfiles(bool)));
        connect(
            mUi->pushButtonBundesland, SIGNAL(clicked()), mParent, SLOT(SlotBundeslandDialog()));
        connect(mUi->pushButtonSaveScreen, SIGNAL(clicked()), mParent, SLOT(SlotSaveScreen()));
        connect(mUi->pushButtonPrintScreen, SIGNAL(clicked()), mParent, SLOT(SlotPrintScreen()));
        connect(mUi->radioButtonDesktopScheme, SIGNAL(clicked()), mParent,
            SLOT(SlotSaveDesktopScheme()));
        connect(mUi->radioButtonWhiteboardScheme, SIGNAL(clicked()), mParent,
            SLOT(SlotSaveWhiteboardScheme()));
    }

    ConnectLayerControls();
    ConnectSearchControls();

    if (!mWhiteboardMode)
        mUi->checkBoxMauszeiger->hide();
    int showLogin = 1;
    if (CG3D_Vars::GetVarInt("RARADUZAZEZ", &showLogin))
        mUi->checkBoxShowLogin->setChecked(showLogin != 0);
    else {
        mUi->checkBoxShowLogin->setChecked(true);
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
    }
    int checkVersion = 1;
    if (!CG3D_Vars::GetVarInt("CHECKVERSION", &checkVersion))
        CG3D_Vars::SetVarInt("CHECKVERSION", 1);
    // The box is connected to the variable, so it shows what the start will do.
    mUi->checkNewVersion->setChecked(checkVersion != 0);
    mUi->radioButtonInterChangeTown->hide();
    // Only the primary-school mode offers the federal-state choice (SetPrimarySchoolMode).
    mUi->pushButtonBundesland->hide();
    (mLanguage == 1 ? mUi->radioButtonLangEng : mUi->radioButtonLangGer)->setChecked(true);
    mUi->radioButtonDezimal->setChecked(true);

    mMapTable = new CSimpleTableWidget;
    mMapTable->mOwner = this;
    mMapTable->Init(mUi->VeltmarMapsTableWidgetA);
    QHeaderView *header = mUi->VeltmarMapsTableWidgetA->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &CQtTabDialog::SlotMapTableHeaderClicked);
    header->setHighlightSections(false);
    // The name column takes what the page column leaves: wider than the table, a click on a
    // name would scroll the page numbers out of view.
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    mUi->VeltmarMapsTableWidgetA->verticalHeader()->hide();
    mUi->VeltmarMapsTableWidgetB->verticalHeader()->hide();
    mUi->sortPage->setChecked(true);
    InitSceneTable();

    (GetSavedSurfaceMode() == 1 ? mUi->radioButtonWhiteboardScheme : mUi->radioButtonDesktopScheme)
        ->setChecked(true);
    mUi->widget_2->setStyleSheet(
        QString("QWidget#widget_2 { ") + "background-color: rgb(8, 118, 178);" + " }");
    SetHeight(220);
    MoveTo(40, 100);
}

void CQtTabDialog::InitLanguage(int language)
{
    if (language != 0 && language != 1)
        return;
    mUi->WindowTitle->setText(tabText(75));
    const unsigned tabTexts[] = {3, 4, 5, 6, 8, 7};
    for (int i = 0; i < 6; ++i)
        mUi->tab_1->setTabText(i, tabText(tabTexts[i]));
    mUi->radioButtonPhy->setText(tabText(9));
    mUi->radioButtonSat->setText(tabText(10));
    mUi->radioButtonNight->setText(tabText(1200));
    mUi->checkBoxProfileActive->setText(tabText(11));
    mUi->labelProfileScale->setText(tabText(12));
    mUi->radioButtonProfile100p->setText(tabText(13));
    mUi->groupBoxProfiles->setTitle(tabText(14));
    mUi->groupBoxInteract->setTitle(tabText(15));
    mUi->checkBoxInteractions->setText(tabText(16));
    mUi->labelOnlineLink->setText(tabText(17));
    mUi->radioButtonInterSearchengine->setText(tabText(18));
    mUi->radioButtonInterLexicon->setText(tabText(19));
    mUi->radioButtonInterWeather->setText(tabText(20));
    mUi->radioButtonInterMap->setText(tabText(21));
    mUi->radioButtonWhiteboardScheme->setText(tabText(501));
    mUi->radioButtonDesktopScheme->setText(tabText(500));
    mUi->groupBoxTPXfiles->setTitle(tabText(502));
    mUi->checkBoxShowLogin->setText(tabText(4500));
    mUi->checkNewVersion->setText(tabText(4501));
    mUi->groupBoxSprache->setTitle(tabText(503));
    mUi->groupBoxDisplay->setTitle(tabText(504));
    mUi->checkBoxHalo->setText(tabText(26));
    mUi->checkBoxCross->setText(tabText(27));
    mUi->checkBoxSterne->setText(tabText(28));
    mUi->pushButtonPrintScreen->setText(tabText(29));
    mUi->pushButtonSaveScreen->setText(tabText(30));
    mUi->sortAlpha->setText(tabText(31));
    mUi->sortPage->setText(tabText(32));
    mUi->groupBoxOrtSuchen->setTitle(tabText(33));
    mUi->pushButtonOrtSuchen->setText(tabText(34));
    mUi->groupBoxGotoPosition->setTitle(tabText(35));
    mUi->radioButtonDezimal->setText(tabText(36));
    mUi->radioButtonGrad->setText(tabText(37));
    mUi->pushButtonGotoPosition->setText(tabText(38));
    mUi->labelPositionText1->setText(tabText(39));
    mUi->veltmarSzenenButton->setText(tabText(40));
    mUi->eigeneSzenenButton->setText(tabText(41));
    mUi->szeneSpeichernButton->setText(tabText(42));
    mUi->pushButtonSzeneAus->setText(tabText(2810));
    // The publisher's list has no delete column, only a sliver: a header there would be cut.
    const bool userScenes = mEngine && mCurrentSceneList == &mEngine->mUserSzeneList;
    mUi->sceneTable->setHorizontalHeaderLabels({tabText(43), userScenes ? tabText(48) : QString()});
    mUi->labelMapTheme->setText(tabText(46));
    mUi->labelSelectAtlasLand->setText(tabText(106) + QLatin1Char(':'));
    mUi->VeltmarMapsTableWidgetA->setHorizontalHeaderLabels({tabText(47), tabText(49)});
    // The page column is narrow for its numbers; it keeps room for its header's text.
    QHeaderView *mapHeader = mUi->VeltmarMapsTableWidgetA->horizontalHeader();
    if (mapHeader->sectionSize(0) < mapHeader->sectionSizeHint(0))
        mapHeader->resizeSection(0, mapHeader->sectionSizeHint(0));
    (language == 0 ? mUi->radioButtonLangGer : mUi->radioButtonLangEng)->setChecked(true);
    mUi->checkBoxMauszeiger->setChecked(CG3D_Vars::GetVarBool("SHOWMOUSE", false));
    mUi->pushButtonAlleAus->setText(tabText(mAllLayers ? 1601 : 1602));
    const unsigned layerTexts[] = {1600, 50, 51, 52, 53, 54, 55, 73, 58, 59, 66, 67, 56, 57, 60, 61,
        74, 65, 64, 72, 71, 63, 62};
    for (int i = 0; i < int(sizeof layerTexts / sizeof layerTexts[0]); ++i)
        if (QListWidgetItem *item = mUi->listLegende->item(i))
            item->setText(tabText(layerTexts[i]));
    SlotLanguageGradEingabeHinweis(true);
}

void CQtTabDialog::SetLanguage(int language)
{
    CQtStandardDialog::SetLanguage(language);
    // The place labels follow; the engine reloads them only when their language changes.
    if (mEngine && (language == 0 || language == 1))
        mEngine->ReloadLabelLanguage(language);
    InitLanguage(language);
}

void CQtTabDialog::RestoreMenuTab()
{
    int tab = EMENUTAB_MAPS;
    if (!CG3D_Vars::GetVarInt("MENU_TAB", &tab))
        tab = EMENUTAB_MAPS;
    if (tab == mCurrentTab) {
        // The menu opened again on the scenes or the maps tab asks again for a list that could
        // not be fetched: the tab is already current, so no tab change would ask.
        if (tab == EMENUTAB_SCENES)
            RetrySceneList();
        if (tab == EMENUTAB_MAPS)
            ActivateMapsOnce();
        // The window may have become smaller since the menu was last placed.
        KeepInWindow();
        return;
    }
    {
        // Selecting the tab must not run the handling twice.
        const QSignalBlocker block(mUi->tab_1);
        mUi->tab_1->setCurrentIndex(tab);
    }
    SlotCurrentChanged(tab);
}

void CQtTabDialog::SlotCurrentChanged(int index)
{
    CG3D_Vars::SetVarInt("MENU_TAB", index);
    mCurrentTab = index;
    SetLanguage(mLanguage);
    emit SignalDisableKeyboard();
    if (mUi->hideButton->isChecked())
        mUi->hideButton->click();

    switch (index) {
    case EMENUTAB_GLOBES: SetHeight(220); break;
    case EMENUTAB_LAYERS: SetHeight(526); break;
    case EMENUTAB_OPTIONS: SetHeight(OptionsTabHeight()); break;
    case EMENUTAB_SEARCH: SetHeight(445); break;
    default: SetHeight(510); break;
    }
    mSizeGrip->setVisible(index == EMENUTAB_SCENES || index == EMENUTAB_MAPS);
    KeepInWindow();
    if (index == EMENUTAB_LAYERS && mLayersDisabled)
        ShowMessageBox(kLayersOffMessage);

    if (index == EMENUTAB_MAPS) {
        mForwardKeys = true;
        ActivateMapsOnce();
    } else {
        mForwardKeys = false;
    }
    if (index == EMENUTAB_SCENES && !mScenesRequested) {
        mScenesRequested = true;
        if (mPrimarySchoolMode)
            emit SignalEigeneSzenen();
        else
            emit SignalVeltmarSzenen();
    } else if (index == EMENUTAB_SCENES) {
        // Asked for once per run, unless the list could not be fetched: then every visit asks
        // again, so that the list comes once the server is back.
        RetrySceneList();
    }
}

void CQtTabDialog::ActivateMapsOnce()
{
    if (mMapsActivated)
        return;
    mMapsActivated = true;
    emit SignalActivateMaps();
}

void CQtTabDialog::SlotThisMinimize()
{
    if (!mMinimized) {
        mMinimized = true;
        mRestoreHeight = height();
        setMinimumHeight(48);
        SetHeight(48);
        mSizeGrip->hide();
    } else {
        mMinimized = false;
        SetHeight(mRestoreHeight);
        mSizeGrip->setVisible(mCurrentTab == EMENUTAB_SCENES || mCurrentTab == EMENUTAB_MAPS);
        KeepInWindow();
    }
}

int CQtTabDialog::OptionsTabHeight()
{
    // The tab bar's height follows the font: the fixed height could cut the surface choice at
    // the foot of the page. The menu is as tall as the page's lowest control needs.
    QWidget *page = mUi->tab_Opt;
    if (layout())
        layout()->activate();
    int bottom = 0;
    for (QWidget *child : page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            bottom = std::max(bottom, child->geometry().bottom() + 1);
    // The pages' top lies a fixed distance below the menu's; the strip below them is measured
    // while the pages' size follows the menu's (a window resized just now reports its new
    // height before its children have followed).
    QWidget *stack = page->parentWidget();
    if (!stack || bottom == 0)
        return kOptionsTabHeight;
    const int top = stack->mapTo(this, QPoint(0, 0)).y();
    // The size grip of the scenes and maps tabs takes a row of its own; the options tab has none.
    const int grip = mSizeGrip && mSizeGrip->isVisible() ? mSizeGrip->height() : 0;
    const int below = height() - top - stack->height() - grip;
    if (below >= 0 && below < 20)
        mBelowPages = below;
    const int chrome = top + mBelowPages;
    if (top <= 0 || top > 200)
        return kOptionsTabHeight;
    // A few pixels below the lowest frame, as between the page's other groups.
    return std::max(kOptionsTabHeight, bottom + 4 + chrome);
}

void CQtTabDialog::KeepInWindow()
{
    // The menu is centred with the height of the tab it showed before; a taller tab then
    // reaches below a small window (1280 x 800) and its lower controls cannot be reached.
    // The tab keeps its height where the window allows and the menu moves up instead.
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window || !window->isVisible() || mMinimized)
        return;
    // The panel at the foot stays uncovered: its search field would take the typing out of
    // sight beneath the menu.
    const int reserve = std::clamp(mBottomReserve, 0, window->height() / 2);
    const QRect area(
        window->mapToGlobal(QPoint(0, 0)), QSize(window->width(), window->height() - reserve));
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // The frame around the client area (none for this frameless window, but kept exact).
    const int above = inner.top() - frame.top();
    const int extra = frame.height() - inner.height();
    if (frame.height() > area.height())
        SetHeight(std::max(minimumHeight(), area.height() - extra));
    const int frameHeight = geometry().height() + extra;
    int top = frame.top();
    if (top + frameHeight > area.bottom() + 1)
        top = area.bottom() + 1 - frameHeight;
    top = std::max(top, area.top());
    if (top != frame.top())
        MoveTo(inner.left(), top + above);
}

void CQtTabDialog::FoldMenu()
{
    if (!mMinimized)
        mUi->hideButton->click();
}

void CQtTabDialog::SlotClose()
{
    CloseDialog();
}

void CQtTabDialog::SetLinkModeRadio(int mode)
{
    switch (mode) {
    case ELINK_LEXICON: mUi->radioButtonInterLexicon->setChecked(true); break;
    case ELINK_SEARCHENGINE: mUi->radioButtonInterSearchengine->setChecked(true); break;
    case ELINK_MAP: mUi->radioButtonInterMap->setChecked(true); break;
    case ELINK_WEATHER: mUi->radioButtonInterWeather->setChecked(true); break;
    default: break;
    }
}

void CQtTabDialog::ShowChangeTownLink()
{
    mUi->radioButtonInterChangeTown->show();
}

void CQtTabDialog::SetPrimarySchoolMode()
{
    for (QWidget *w : std::initializer_list<QWidget *> {mUi->radioButtonPhy, mUi->radioButtonNight,
             mUi->groupBoxSprache, mUi->groupBoxInteract, mUi->veltmarSzenenButton,
             mUi->eigeneSzenenButton, mUi->checkBoxShowLogin, mUi->groupBoxGotoPosition})
        w->hide();
    mUi->pushButtonBundesland->show();
    // In the place of the hidden language group: at (10, 210) it covered the relief radios.
    mUi->pushButtonBundesland->move(20, 275);
    mPrimarySchoolMode = true;
}

void CQtTabDialog::SlotLanguageGer()
{
    SetTextLanguage(0);
    emit SignalChangeLanguage(ELANGUAGE_GERMAN);
}

void CQtTabDialog::SlotLanguageEng()
{
    SetTextLanguage(1);
    emit SignalChangeLanguage(ELANGUAGE_ENGLISH);
}

void CQtTabDialog::SlotInterLexicon(bool)
{
    emit SignalSetInteractions(ELINK_LEXICON);
}

void CQtTabDialog::SlotInterSearchEngine(bool)
{
    emit SignalSetInteractions(ELINK_SEARCHENGINE);
}

void CQtTabDialog::SlotInterMap(bool)
{
    emit SignalSetInteractions(ELINK_MAP);
}

void CQtTabDialog::SlotInterWeather(bool)
{
    emit SignalSetInteractions(ELINK_WEATHER);
}

void CQtTabDialog::SlotInterChangeTown(bool)
{
    emit SignalSetInteractions(ELINK_CHANGETOWN);
}

void CQtTabDialog::SlotShowLogin(bool checked)
{
    CG3D_Vars::SetVarInt("RARADUZAZEZ", checked ? 1 : 0);
}

void CQtTabDialog::SlotNewVersion(bool checked)
{
    CG3D_Vars::SetVarInt("CHECKVERSION", checked ? 1 : 0);
}

void CQtTabDialog::SlotStereoRedCyan()
{
    emit SignalSwitchStereoMode(ESTEREO_REDCYAN);
}

void CQtTabDialog::SlotStereoOff()
{
    emit SignalSwitchStereoMode(ESTEREO_OFF);
}

void CQtTabDialog::keyPressEvent(QKeyEvent *event)
{
    // With forwarding on, the key filter has handed this key on already at its first stop; a
    // second signal would make the globe act on it twice.
    if (!mForwardKeys)
        emit SignalKeyPress(event->key());
}

void CQtTabDialog::changeEvent(QEvent *event)
{
    CQtStandardDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        mUi->retranslateUi(this);
}

// Map table ---------------------------------------------------------------------------------

void CQtTabDialog::FillMapTable(int maxRows)
{
    // The clicked entry goes with the old list; the repeat finds its map by the file name.
    mCurrentMap = nullptr;
    // So do the queued variants: they follow by their overlay files, and no map of another
    // list takes their slots.
    std::vector<std::string> queued;
    for (int index : mMapLoadDeque)
        if (index >= 0 && index < int(MapInfoVec.size()))
            queued.push_back(MapInfoVec[size_t(index)].mKmzDatei);
    mMapLoadDeque.clear();
    MapInfoVec.clear();
    mTopics.clear();
    CG3D_Engine::GetMapInfoXml(MapInfoVec);
    for (const std::string &file : queued) {
        const auto found = std::find_if(MapInfoVec.begin(), MapInfoVec.end(),
            [&file](const CMapInfoXml &map) { return map.mKmzDatei == file; });
        if (found != MapInfoVec.end())
            mMapLoadDeque.push_back(int(found - MapInfoVec.begin()));
    }
    CG3D_Engine::BuildTopicList(MapInfoVec, mTopics);
    ApplyThemenListe();
    mMapTable->Clear();

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(8, 118, 178));
    setPalette(pal);

    mMapTable->SetHeaderLabels({"Seite", "Kartenname"});
    mMapTable->SetColumnWidths({50, 300});
    mUi->VeltmarMapsTableWidgetB->show();
    mUi->VeltmarMapsTableWidgetA->hide();
    repaint();

    int row = 0;
    for (size_t i = 0; i < MapInfoVec.size() && row < maxRows; ++i) {
        const CMapInfoXml &map = MapInfoVec[i];
        if (!map.mKmzValid || map.mKmzDatei.empty() || map.mIsVariant)
            continue;
        const std::string title = TruncateUtf8(map.mTitel, "...", 48);
        mMapTable->SetTextWithValue(row, 0, int(i), MapPageText(map));
        mMapTable->SetTextWithValue(row, 1, int(i), QString::fromStdString(title));
        mMapTable->SetVerticalHeaderItem(row, nullptr);
        ++row;
    }
    mUi->stackedWidget->setCurrentWidget(mUi->pageA);
    mUi->VeltmarMapsTableWidgetA->show();
    mUi->VeltmarMapsTableWidgetA->horizontalHeader()->show();
    mUi->VeltmarMapsTableWidgetB->hide();
    // A new list (another atlas, a reload) comes in the order the checked radio shows.
    if (mUi->sortAlpha->isChecked())
        SlotSortAlpha(true);
    else if (mUi->sortPage->isChecked())
        SlotSortPage(true);
    SetLanguage(mLanguage);
}

void CQtTabDialog::ApplyThemenListe()
{
    if (mTopics.empty())
        return;
    mUi->themenBox->clear();
    if (mLanguage == 0)
        mUi->themenBox->addItem("Alle");
    else if (mLanguage == 1)
        mUi->themenBox->addItem("All");
    for (const SMapTopic &topic : mTopics)
        mUi->themenBox->addItem(QString::fromStdString(topic.mTopic));
}

int CQtTabDialog::GetPageNum(unsigned int index) const
{
    return index < MapInfoVec.size() ? MapInfoVec[index].mSeite : 0;
}

void CQtTabDialog::SlotThemaActivated(int index)
{
    QTableWidget *table = mUi->VeltmarMapsTableWidgetA;
    if (index <= 0 || index > int(mTopics.size())) {
        for (int row = 0; row < table->rowCount(); ++row)
            table->setRowHidden(row, false);
        return;
    }
    const SMapTopic &topic = mTopics[size_t(index - 1)];
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *item = mMapTable->GetItem(row, 1);
        const auto *cell = dynamic_cast<CG3D_TableWidgetItem *>(item);
        const int page = cell ? GetPageNum(unsigned(cell->mValue)) : 0;
        table->setRowHidden(row, topic.mPages.count(page) == 0);
    }
}

void CQtTabDialog::SortMapTable(int mode, int column)
{
    CG3D_TableWidgetItem::SetSortMode(mode);
    mUi->VeltmarMapsTableWidgetA->sortItems(column, Qt::AscendingOrder);
}

void CQtTabDialog::SlotSortAlpha(bool checked)
{
    if (checked)
        SortMapTable(0, 1);
}

void CQtTabDialog::SlotSortPage(bool checked)
{
    if (checked)
        SortMapTable(1, 0);
}

void CQtTabDialog::SlotMapTableHeaderClicked(int section)
{
    if (section == 0)
        SortMapTable(1, 0);
    else if (section == 1)
        SortMapTable(0, 1);
    mUi->VeltmarMapsTableWidgetA->horizontalHeader()->setHighlightSections(false);
    mUi->VeltmarMapsTableWidgetA->verticalHeader()->setHighlightSections(false);
}

void CQtTabDialog::SlotTableCellClicked(int row, int column)
{
    if (mEngine)
        mEngine->ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    if (mCurrentTab == EMENUTAB_MAPS)
        MapTableClicked(row, column);
    else if (mCurrentTab == EMENUTAB_SCENES)
        SceneTableClicked(row, column);
}

void CQtTabDialog::SlotItemSelectionChanged()
{
    // Choosing a row with the keys loads its map or activates its scene.
    // A mouse press selects the row too, and its click follows: acting on both
    // loaded the map or the scene twice, the second time over what the user did meanwhile.
    if (QApplication::mouseButtons() != Qt::NoButton)
        return;
    CSimpleTableWidget *table = mCurrentTab == EMENUTAB_MAPS ? mMapTable
        : mCurrentTab == EMENUTAB_SCENES                     ? mSceneTable
                                                             : nullptr;
    if (!table)
        return;
    const QList<QTableWidgetItem *> items = table->SelectedItems();
    if (!items.isEmpty() && items.front()->column() == 0)
        SlotTableCellClicked(items.front()->row(), 0);
}

void CQtTabDialog::MapTableClicked(int row, int column)
{
    mLastRow = row;
    mLastColumn = column;
    if (mMapClickBusy)
        return;
    mMapClickBusy = true;
    QTableWidgetItem *item = mMapTable->SelectCell(row, column);
    const auto *cell = dynamic_cast<CG3D_TableWidgetItem *>(item);
    const int index = cell ? cell->mValue : -1;
    // The shown map gives way when the new map's segment list has come.
    mDocumentSlot = 0;
    if (index >= 0 && index < int(MapInfoVec.size())) {
        mCurrentMap = &MapInfoVec[size_t(index)];
        mRepeatMap = mCurrentMap->mKmzDatei;
        // The variants of an earlier map must not follow this one.
        mMapLoadDeque.clear();
        emit SignalMapControlDialog(mCurrentMap);
        if (mMapsXml) {
            mMapsXml->ClearSegmentQueue();
            mMapsXml->GetSeglist(mMapServerHost, mCurrentMap->mKmzDatei, true);
        }
        DisableLegende();
        if (mCurrentMap->mVariants.empty()) {
            SetProfileScaleEnabled(true);
            repaint();
            mMapClickBusy = false;
            return;
        }
        mMapLoadDeque.assign(mCurrentMap->mVariants.begin(), mCurrentMap->mVariants.end());
    }
    repaint();
    mMapClickBusy = false;
}

bool CQtTabDialog::RepeatMapTableClick()
{
    // Without a map of the table shown a repeated click would only wipe the overlay that came
    // another way (hand-off file, pipe, scene); the caller drapes that one again instead.
    if (mRepeatMap.empty())
        return false;
    // The row is looked up again: sorting or refilling the table moves the maps to other rows.
    QTableWidget *table = mUi->VeltmarMapsTableWidgetA;
    for (int row = 0; row < table->rowCount(); ++row) {
        const auto *cell = dynamic_cast<CG3D_TableWidgetItem *>(table->item(row, mLastColumn));
        if (cell && cell->mValue >= 0 && cell->mValue < int(MapInfoVec.size())
            && MapInfoVec[size_t(cell->mValue)].mKmzDatei == mRepeatMap) {
            MapTableClicked(row, mLastColumn);
            return true;
        }
    }
    return false;
}

void CQtTabDialog::ForgetMapTableClick()
{
    mRepeatMap.clear();
    mCurrentMap = nullptr;
    // Variants still queued belong to the table's map, not to the one now shown.
    mMapLoadDeque.clear();
}

int CQtTabDialog::TestMapQueue()
{
    if (!mMapLoadDeque.empty()) {
        ++mDocumentSlot;
        if (mEngine)
            mEngine->ResetDocumentMap(mDocumentSlot);
        const int index = mMapLoadDeque.front();
        mMapLoadDeque.pop_front();
        if (index < 0 || index >= int(MapInfoVec.size()) || !mMapsXml)
            return 0;
        return mMapsXml->GetSeglist(mMapServerHost, MapInfoVec[size_t(index)].mKmzDatei, false);
    }
    mDocumentSlot = 0;
    if (mEngine)
        mEngine->mDocumentSlot = 0;
    return 0;
}
