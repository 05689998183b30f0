// The globe's main menu: a frameless tool window with six tabs (globes, layers, scenes, maps,
// options, search) over the globe. It keeps no globe logic: it fills its tables from the
// engine and the catalogue and turns the user's actions into signals that reach the main
// widget's slots of the same names. The maps tab lists the current atlas's maps, filters
// them by topic, sorts them by name or page and loads a clicked map with its variants one
// after another.
#pragma once

#include "dialogs/base/CQtStandardDialog.h"
#include "engine/CG3D_Engine.h" // ELandscape and SAtlasInfo of signals and lists
#include "engine/CMapInfoXml.h"
#include "util/AppTypes.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CG3D_Engine;
class CQGL_TPX_MapsXml;
class CSimpleTableWidget;
struct SSzeneListEntry;
class QLineEdit;
class QListWidgetItem;
class QPushButton;
class QEvent;
class QKeyEvent;
class QSizeGrip;
class Ui_CQtTabDialog;

enum EMenuTab {
    EMENUTAB_GLOBES = 0,
    EMENUTAB_LAYERS = 1,
    EMENUTAB_SCENES = 2,
    EMENUTAB_MAPS = 3,
    EMENUTAB_OPTIONS = 4,
    EMENUTAB_SEARCH = 5
};

// A typed position "first, second": decimal degrees, or degrees, minutes and seconds with
// S and W (or a leading '-') for south and west. False unless there are exactly two pieces.
bool ParseGradeingabe(const QString &text, bool degrees, double *first, double *second);
double ParseGrad(const QString &text);

// The page text of a map in the table: "12-3", "12-3b", with " (r)" for regional part 1.
QString MapPageText(const CMapInfoXml &map);

class CQtTabDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtTabDialog(QWidget *parent);
    ~CQtTabDialog() override;

    // The start record stays the caller's; its local-scene mode is read at every save.
    void Init(const STPX_Context *context);
    void InitLanguage(int language);
    void SetLanguage(int language) override;
    void PrepareShow() { }
    void RestoreMenuTab();
    // The strip at the foot of the globe window that the menu leaves free (the panel with
    // its search field), in window pixels.
    void SetBottomReserve(int pixels) { mBottomReserve = pixels; }
    void SetLinkModeRadio(int mode);
    // Folds the menu as its fold button does, so that SlotMaximize opens it again; nothing
    // when it is folded already.
    void FoldMenu();
    void SetPrimarySchoolMode();
    void ShowChangeTownLink();

    // Map table and map loading.
    void FillMapTable(int maxRows);
    void ApplyThemenListe();
    int GetPageNum(unsigned int index) const;
    void MapTableClicked(int row, int column);
    // False when no map of the table is shown (nothing was repeated).
    bool RepeatMapTableClick();
    // A map that came another way (hand-off file, pipe, scene) or the maps switched off: a
    // relief change must no longer load the table's map, nor its queued variants follow.
    void ForgetMapTableClick();
    // Loads the next queued variant of the clicked map; 0 when none is left.
    int TestMapQueue();

    // Layer list and display options (CQtTabDialogLayers.cpp).
    void InitLegendList();
    void SetLegendFlag(int key);
    void ClearLegendFlag(int key);
    void SetLegendFlags(const std::vector<int> &keys);
    void ApplyLegendStates(const std::map<int, bool> &states);
    void SetLegendTowns();
    void DisableLegende();
    void EnableLegende();
    void SetLandscapeRadio(int landscape);
    void SyncLandscapeRadio();
    void SetProfileActiveBox(bool on);
    void SetProfileChecked(bool on) { SetProfileActiveBox(on); }
    bool SelectProfileScaleRadio(int index);
    void SetProfileScaleEnabled(bool on);
    bool mAllLayers = true;
    std::vector<QListWidgetItem *> mLayersSwitchedOff;

    // Atlas choice, place search and position input (CQtTabDialogAtlas.cpp).
    unsigned InitAtlasListe(const std::vector<unsigned int> *codes);
    bool FillAtlasLandListe(unsigned int baseCode);
    void ResetMapsActivated() { mMapsActivated = false; }
    QLineEdit *GetOrtSuchenEdit() const;
    QPushButton *GetOrtSuchenButton() const;
    std::vector<SAtlasInfo> mAtlasList;
    std::vector<SAtlasInfo> mAtlasLandList;
    unsigned mRegionalAtlasCode = 0;

    // Scene table (CQtTabDialogScenes.cpp).
    void InitSceneTable();
    // Shows the publisher's list (3) or the user's list (4) of the engine.
    void FillSceneTable(int listKind);
    // The list of that kind could not be fetched: the table says why (the text table's
    // sentence for the cause), and the next visit of the scenes tab asks for the list again.
    void ShowSceneListFailed(int listKind, unsigned int text);
    void SceneTableClicked(int row, int column);
    CSimpleTableWidget *mSceneTable = nullptr;
    const std::vector<SSzeneListEntry> *mCurrentSceneList = nullptr;
    // Own scenes live in the local scene folder, not on the server (set at the login).
    bool LocalSceneMode() const { return mContext && mContext->mLocalSceneMode != 0; }

    std::unique_ptr<Ui_CQtTabDialog> mUi;
    CG3D_Engine *mEngine = nullptr;
    CQGL_TPX_MapsXml *mMapsXml = nullptr;
    std::string mMapServerHost;
    const STPX_Context *mContext = nullptr;
    bool mWhiteboardMode = false;
    std::vector<CMapInfoXml> MapInfoVec;
    std::vector<SMapTopic> mTopics;
    std::deque<int> mMapLoadDeque;
    bool mLayersDisabled = false;
    bool mMapsActivated = false;
    int mCurrentTab = -1;
    QSizeGrip *mSizeGrip = nullptr;
    CSimpleTableWidget *mMapTable = nullptr;
    CMapInfoXml *mCurrentMap = nullptr;
    // Overlay file of the map the table loaded last; empty when none of its maps is shown.
    std::string mRepeatMap;
    int mLastRow = 0;
    int mLastColumn = 0;
    bool mMapClickBusy = false;
    int mDocumentSlot = 0;
    bool mScenesRequested = false;
    // The last scene list asked for did not come; visiting the tab asks for it again.
    bool mSceneListFailed = false;
    // Pixels between the foot of the tab pages and the menu's bottom edge, as last measured.
    int mBelowPages = 4;
    int mBottomReserve = 0;
    bool mPrimarySchoolMode = false;

signals:
    void SignalChangeLanguage(ELanguage language);
    void SignalDisableKeyboard();
    void SignalActivateMaps();
    void SignalEigeneSzenen();
    void SignalVeltmarSzenen();
    void SignalMapControlDialog(CMapInfoXml *map);
    void SignalSwitchStereoMode(EStereoMode mode);
    void SignalSetInteractions(ELinkMode mode);
    void SignalSzeneSpeichern(QString name);
    void SignalSzeneAktivieren(std::string name, ESzeneType type);
    void SignalSzeneLoeschen(std::string name);
    void SignalClickLegendeButton(int key, bool on);
    void SignalSetZedoreTextur(ELandscape landscape);
    void SignalSetProfileScale(float scale);
    void SignalShowProfiles(bool show);
    void SignalSetEngineFlag(int flag, bool on);
    void SignalUpdateDraw();
    void SignalSuchDialog(const QString &text);
    void SignalGotoPosition(CG3D_Position<double> position);
    void SignalSetAtlascode(unsigned int code, unsigned int baseCode);

public slots:
    void SlotCurrentChanged(int index);
    void SlotThisMinimize();
    void SlotClose();
    void SlotLanguageGer();
    void SlotLanguageEng();
    void SlotInterLexicon(bool);
    void SlotInterSearchEngine(bool);
    void SlotInterMap(bool);
    void SlotInterWeather(bool);
    void SlotInterChangeTown(bool);
    void SlotShowLogin(bool checked);
    void SlotNewVersion(bool checked);
    void SlotStereoRedCyan();
    void SlotStereoOff();
    void SlotThemaActivated(int index);
    void SlotSortAlpha(bool checked);
    void SlotSortPage(bool checked);
    void SlotMapTableHeaderClicked(int section);
    void SlotTableCellClicked(int row, int column);
    void SlotItemSelectionChanged();
    void SlotSzeneSpeichernButton(bool);
    void SlotEigeneSzenenButton(bool checked);
    void SlotVeltmarSzenenButton(bool checked);
    void SlotItemActivated(QListWidgetItem *item);
    void SlotAlleEbenen();
    void SlotClickedButtonPhy(bool);
    void SlotClickedButtonSat(bool);
    void SlotProfileScale100p(bool);
    void SlotProfileScale200p(bool);
    void SlotProfileScale300p(bool);
    void SlotProfileScale400p(bool);
    void SlotHaloClicked(bool checked);
    void SlotCrossClicked(bool checked);
    void SlotSterneClicked(bool checked);
    void SlotMauszeiger(bool checked);
    void SlotAtlasActivated(int index);
    void SlotAtlasLandActivated(int index);
    void SlotOrtSuchen();
    void SlotGotoPosition();
    void SlotLanguageGradEingabeHinweis(bool);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SortMapTable(int mode, int column);
    void ConnectToMainWidget(const char *signal, const char *slot);
    void ConnectLayerControls();
    void ConnectSearchControls();
    void ProfileScaleClicked(int index);
    // Asks again for the scene list the radios choose, after it could not be fetched.
    void RetrySceneList();
    // The maps tab asks for the maps once, and again after ResetMapsActivated.
    void ActivateMapsOnce();
    // Moves the menu up (and limits its height) so that it lies inside the globe window.
    void KeepInWindow();
    // The options tab's height that shows its lowest control whole.
    int OptionsTabHeight();
};
