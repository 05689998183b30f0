// The globe's main menu: a frameless tool window with six tabs (globes, layers, scenes, maps,
// options, search) over the globe. It keeps no globe logic: it fills its tables from the
// engine and the catalogue and turns the user's actions into signals that reach the main
// widget's slots of the same names. The maps tab lists the current atlas's maps, filters
// them by topic, sorts them by name or page and loads a clicked map with its variants one
// after another.
#pragma once

#include "app/AppTypes.h"
#include "dialogs/base/CQtStandardDialog.h"
#include "engine/CMapInfoXml.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class CG3D_Engine;
class CQGL_TPX_MapsXml;
class CSimpleTableWidget;
struct SSzeneListEntry;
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

// The page text of a map in the table: "12-3", "12-3b", with " (r)" for regional part 1.
QString MapPageText(const CMapInfoXml &map);

class CQtTabDialog : public CQtStandardDialog
{
    Q_OBJECT
public:
    explicit CQtTabDialog(QWidget *parent);
    ~CQtTabDialog() override;

    void Init(bool whiteboardMode);
    void InitLanguage(int language);
    void SetLanguage(int language) override;
    void PrepareShow() { }
    void RestoreMenuTab();
    void SetLinkModeRadio(int mode);
    void SetPrimarySchoolMode();
    void ShowChangeTownLink();

    // Map table and map loading.
    void FillMapTable(int maxRows);
    void ApplyThemenListe();
    int GetPageNum(unsigned int index) const;
    void MapTableClicked(int row, int column);
    void RepeatMapTableClick();
    // Loads the next queued variant of the clicked map; 0 when none is left.
    int TestMapQueue();

    // Scene table (CQtTabDialogScenes.cpp).
    void InitSceneTable();
    // Shows the publisher's list (3) or the user's list (4) of the engine.
    void FillSceneTable(int listKind);
    void SceneTableClicked(int row, int column);
    CSimpleTableWidget *mSceneTable = nullptr;
    const std::vector<SSzeneListEntry> *mCurrentSceneList = nullptr;
    // Own scenes live in the local scene folder, not on the server.
    bool mLocalSceneMode = false;

    std::unique_ptr<Ui_CQtTabDialog> mUi;
    CG3D_Engine *mEngine = nullptr;
    CQGL_TPX_MapsXml *mMapsXml = nullptr;
    std::string mMapServerHost;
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
    int mLastRow = 0;
    int mLastColumn = 0;
    bool mMapClickBusy = false;
    int mDocumentSlot = 0;
    bool mScenesRequested = false;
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SortMapTable(int mode, int column);
    void ConnectToMainWidget(const char *signal, const char *slot);
};
