// The globe program's one main window: an OpenGL widget that owns the engine, the in-GL
// interface, the server clients, the frame timer and the dialogs. The constructor only sets
// defaults; everything that needs the OpenGL context or the user folders is done once, on the
// first paint (Init). The 16 ms frame timer drives it by application mode.
//
// Its sources: construction, start and configuration (CQGL_VeltmarZedore.cpp), frame timer
// and drawing (CQGL_VeltmarZedoreFrame.cpp), input (CQGL_VeltmarZedoreInput.cpp), dialogs,
// end dialog and the login slots (CQGL_VeltmarZedoreSlots.cpp), street-map tiles
// (CQGL_VeltmarZedoreTiles.cpp), drawing, symbol and material slots with the hold actions
// (CQGL_VeltmarZedoreTools.cpp).
#pragma once

#include "app/CQGL_Basic.h"
#include "app/CSmartboardPenInput.h"
#include "dialogs/base/DialogTypes.h"
#include "engine/CG3D_Engine.h" // ELandscape of the slots
#include "glui/InterfaceTypes.h"
#include "server/COsmRequestQueue.h"
#include "server/ReplyOutcome.h"
#include "server/SMapRegionInfo.h"
#include "util/AppTypes.h"
#include "util/CEventList.h"
// The reply types of its slots (moc needs them complete).
#include "server/CQGL_TPX_Network.h"
#include "server/SOsmTile.h"

#include <QMutex>
#include <QRect>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CConfig;
class CG3D_Engine;
class CG3D_NightGlobe;
class CGL_Sphere;
class CMapInfoXml;
class CQGL_Http_Daemon;
class CQGL_TPX_Interface;
class CQGL_TPX_MapsXml;
class CQGL_TPX_Network;
class CQtAnmeldeDialogBase;
class CQtBundeslandDialog;
class CQtFlypathDialog;
class CQtKeyboardMini;
class QLineEdit;
class QPushButton;
class CQtLegendeDialog;
class CQtModeSelectDialog;
class CQtNightControlDialog;
class CQtAnaglyphSettings;
class CQtSucheingabeDialog;
class CQtSuchergebnisDialog;
class CQtStandardDialog;
class CQtTabDialog;
class CQtVeltmarMapsControl;
class CQtWaitMessageDialog;
class CQtMaterialDialog;
class CQtSymbolEigenschaftenDialog;
class CQtWerkzeugeDialog;
class QLineEdit;
class QPushButton;
class QTimer;
class QNetworkReply;
class CDataRect;
struct SAtlasKarte;
struct SDocSzene;

// Application modes of the main widget (the interface knows the first six).
enum EAppModeZedore {
    EAPPMODE_STARTSCREEN = EAPPMODE_START,
    EAPPMODE_ENDDIALOG = EAPPMODE_END,
    EAPPMODE_REGISTER = EAPPMODE_LOGIN,
    EAPPMODE_MODESELECT = 6
};
static_assert(EAPPMODE_STARTSCREEN == 1, "the start record begins in the start screen");

// Option flags of the command line.
enum EOptionFlag {
    EOPT_FULLSCREEN = 0x01,
    EOPT_STEREO = 0x02,
    EOPT_ANAGLYPH = 0x04,
    EOPT_WHITEBOARD = 0x08,
    EOPT_EDITORIAL = 0x10,
    EOPT_PRIMARYSCHOOL = 0x20
};

// The small textured globe in the upper right corner.
class CQGL_TPX_NaviZedore
{
public:
    CQGL_TPX_NaviZedore();
    ~CQGL_TPX_NaviZedore();
    void Init(const std::string &dataFolder);
    void Draw(float x, float y, float z);

private:
    std::unique_ptr<CGL_Sphere> mSphere;
};

// Started at initialisation; waits on a condition that only the program's end wakes.
class CQT_LoadThread : public QThread
{
    Q_OBJECT
public:
    explicit CQT_LoadThread(QObject *zedore);
    // Sets the stop flag, wakes the condition and waits for the thread to end.
    void Stop();

signals:
    void SignalLoadFinished();

protected:
    void run() override;

private:
    QObject *mZedore;
    QMutex mMutex;
    QMutex mMutex2;
    QWaitCondition mCondition;
    std::atomic<bool> mStop {false};
};

class CQGL_VeltmarZedore : public CQGL_Basic,
                           public STPX_Context,
                           public CSmartboardMessageProcessor
{
    Q_OBJECT
public:
    explicit CQGL_VeltmarZedore(QWidget *parent);
    ~CQGL_VeltmarZedore() override;

    void ParseArgs(int argc, char **argv);
    void ShowByMode();
    // The two stereo displays, each switched on and off again by a second call.
    void SwitchAnaglyph();
    void SwitchQuadBufferStereo();
    bool Init();
    bool CheckCriticalFolders();
    void InitTranslator(const char *language);
    void InitEngine();
    void InitInterface();
    void InitTimer();
    void InitLoadThread();

    // Configuration files.
    void ReadConfig();
    void ReadSettings();
    void InitConfigEngine();
    void InitConfigInterface();
    void InitLegende();
    void WriteSettings();
    void CopyConfigFile(const char *source, const char *destination);

    // Frame timer.
    void Timer50hzRun();
    bool ProcessEventList();
    bool AutoRotateStep();
    void StartLoginMode();
    // The list of open dialogs that the end dialog hides and restores.
    void AddStandardDialogToList(CQtStandardDialog *dialog);
    void StartPrimarySchool();
    void SetupPrimarySchoolInterface();
    void EnterPrimarySchoolRun();
    void RequestTownSegments(int count);

    // Street-map tiles.
    int GetOsmLevel() const;
    void GetOsmSegment();
    void ProcessOsmRequestDeque();

    // Shared operations.
    void SetWaitCursor(bool wait);
    void UpdateCursor();
    // The pen image of a drawing tool at the mouse in place of the cursor (1 pen, 2 measuring,
    // 4 pen of the flypath); false, with the normal cursor, over the panel or on the board.
    bool PenCursor(int kind);
    // Opens the web page of the town under the mouse; true when a town was there.
    bool OpenWebLookup();
    void DragView();
    void SliderStep();
    void RefreshViewMatrices();
    bool UserHasAtlas(unsigned code) const;
    bool IsEditorialMode() const { return (mFlags & EOPT_EDITORIAL) != 0; }

    // Dialogs and the end dialog.
    void CreateDialogs();
    // Stores whether the menu is open, for the next login; only a run (mode) says so.
    void RememberMenuShown(int mode);
    void InitEndDialog();
    void FinishEndDialog();
    // An end asked for from outside (the session ends, a kill): what the end dialog's "Ja"
    // does, without asking.
    void EndWithoutQuestion();
    void SetDialogsLanguage(int language);
    bool IsInsideDialog(int x, int y) const;
    void ShowHideAllDialogs(bool hide);
    void CheckNewVersion();
    void CleanCachesByVersion();

    // Atlas maps (CQGL_VeltmarZedoreMaps.cpp).
    void ConnectPipe();
    void ShowMainMenu();
    CQtWaitMessageDialog *WaitDialog() const;
    void FillMainMenuMaps();
    void ParseActionDeq();
    // A map list that did not come: said with its cause (a text table sentence), and asked for
    // again at the next visit of the maps tab.
    // A cause of 0: it was said already.
    void MapListFailed(unsigned int causeText);
    void SlotActivateLocalMapList();
    // The catalogue code of a pipe atlas; empty for an atlas the pipe does not serve.
    std::string PipeAtlasIsbn(int atlas) const;
    CQtTabDialog *MainMenu() const { return mSceneDialog; }
    CQtVeltmarMapsControl *MapsControl() const { return mVeltmarMapsCtrl; }
    CQtLegendeDialog *LegendeDialog() const { return mLegendeDialog; }
    CQtBundeslandDialog *BundeslandDialog() const { return mBundeslandDialog; }
    CQGL_TPX_MapsXml *MapsXml() const { return mMapsXml; }
    CQGL_TPX_Network *NetworkMaps() const { return mNetworkMaps; }

    // View, display, search and screen (CQGL_VeltmarZedoreView.cpp).
    void CreateHttpDaemon();
    CQGL_Http_Daemon *HttpDaemon() const { return mHttpDaemon; }
    // The globe picture without the panel, rows top first, logo in its corner; false when the
    // window gives no picture.
    bool GrabGlobePicture(CDataRect *picture);
    // Writes the globe picture as PNG; false (and no file) when it cannot be written.
    bool SaveGlobePicture(const QString &path);
    // The frame buffer above the panel as a picture, rows top first, with the logo
    // "daten/printlogo.png" in its lower right corner.
    static bool ReadGlobePicture(CDataRect *picture, int panelHeight);
    static bool WriteGlobePicture(CDataRect *picture, const QString &path);
    // Zoom toggle state: 0 idle, 1 flying out, 2 flying back.
    static int ZoomPhase();
    // The zoom toggle: 0 starts (out, or back to where it started), 1 steps once per frame,
    // 2 stops.
    static void ZoomToggle(CG3D_Engine *engine, int action);
    // Timed message for a number of frames.
    void ShowTimedMessage(const char *text, int frames);
    // A copy of a server reply that could not be written (a full disk), said on the globe.
    void TellFileNotWritten(const std::string &path);
    bool mDiagnosticLine = false;
    // A version reply could not be read (and was reported): the start goes on to the login.
    bool mVersionReplyFailed = false;
    // Without a version reply no tile server is known: it is asked again at growing pauses,
    // and the teacher told only of the first failure.
    CRetryPause mVersionPause;
    bool mVersionAskedAgain = false;
    void AskVersionAgain();
    // A login before the version reply picked its atlas without the server's atlases, and the
    // map list it wanted could not be asked: both wait for the reply.
    bool mAtlasPickedWithoutServer = false;
    bool mMapListAwaitsVersion = false;
    void PickUserAtlas();
    int mProfileScale = 1;
    // What the run-mode frames have drawn so far, and the lines of the last distance box.
    struct SFrameTrace
    {
        // Run-mode frames drawn since the start.
        int mFrames = 0;
        int mMeasureBoxes = 0;
        int mPenCursors = 0;
        int mEyeBars = 0;
        int mStereoPasses = 0;
        int mWhiteboardTexts = 0;
        std::string mMeasureLine;
        std::string mOrthodromeLine;
        // The on-screen texts of the last run-mode frame and where they were drawn (widget
        // pixels, top-left origin): the attribution, the diagnostic line, the timed message
        // and the whiteboard read-outs.
        std::vector<std::pair<std::string, QRect>> mTextPlaces;
        // The attribution's logo (widget pixels) and where its text lines begin.
        QRect mAttributionLogo;
        int mAttributionTextLeft = 0;
    };
    SFrameTrace mFrameTrace;

    // Flypaths, flights and the server's flight files (CQGL_VeltmarZedore_flights.cpp).
    void HideFlightDialogs(bool deletePath);
    void LoadServerFile(const char *folder, const std::string &fileName, int replyType);
    void SaveServerFile(
        const char *folder, const std::string &fileName, const QByteArray &bytes, int replyType);
    void DeleteServerFile(const char *folder, const std::string &fileName, int replyType);
    void GetFlightListAnswer(QByteArray *data);
    void LoadserverFlypathAnswer(QByteArray *data);
    void UploadFlightList();
    // The replies of the flight files (types 9, 10, 12, 13); false for other types.
    bool HandleFlightFileData(QByteArray *data, int type);
    void CreateKeyboardDialog();
    CQtFlypathDialog *FlypathDialog() const { return mFlypathDialog; }
    CQtKeyboardMini *Keyboard() const { return mKeyboard; }

    // Night view (CQGL_VeltmarZedoreNight.cpp).
    void DrawNightGlobe();
    void DrawNightTimeLabel();
    CQtNightControlDialog *NightDialog() const { return mNightDialog; }
    CQtSucheingabeDialog *SearchInput() const { return mSearchInput; }
    CQtSuchergebnisDialog *SearchResults() const { return mSearchResults; }
    // "HH:MM" of the local time shown for a view longitude.
    static std::string NightTimeText(double longitude);
    // Sun angle in degrees for a position of the season slider.
    static float NightSunAngle(int value);
    // Checks the four night files (day and night picture, vertex and fragment shader), one box
    // per missing file, then reads the pictures and builds the globe; false when it cannot.
    static bool PrepareNightGlobe(CG3D_NightGlobe *globe, const char *const files[4]);

    // Whiteboard (CQGL_VeltmarZedoreWhiteboard.cpp).
    // Loads the bridge beside the program and initialises the board; a missing library or
    // export is reported once and the globe runs without board input.
    int InitSmartBoard();
    // Asks the bridge for queued board messages; called on every frame tick.
    bool PollSmartBoard();
    void ProcessSmartBoardMessage(const SSmartboardMessage *message) override;
    void CaptureScreenToClipboard();
    CSmartboardPenInput *PenInput() const { return mPenInput.get(); }
    bool mSmartBoardEnabled = false;

    // Hand-off files and second starts.
    bool LoadTpxMapfile(const char *path);
    void HandOver(const QByteArray &argument);

    CG3D_Engine *Engine() const { return mEngine; }
    CQGL_TPX_Interface *Interface() const { return mInterface; }
    CQGL_TPX_Network *Network() const { return mNetwork; }
    CQGL_TPX_Network *NetworkOsm() const { return mNetworkOsm; }
    CEventList &Events() { return mEvents; }
    CQtAnmeldeDialogBase *LoginDialog() const { return mAnmeldeDialog; }
    CQtModeSelectDialog *ModeSelectDialog() const { return mModeSelectDialog; }
    const COsmRequestQueue &OsmQueue() const { return mOsmQueue; }
    const std::string &UserAccountName() const { return mUserAccountName; }
    unsigned UserAtlascode() const { return mUserAtlascode; }
    bool IsLoggedIn() const { return mLoggedIn; }
    const std::string &MessageText() const { return mMessageText; }

    std::string mServerHost;
    std::string mServerHost2;
    int mLocalMaps = 0;
    unsigned mUserAtlascode = 0;
    bool mInterfaceVisible = true;
    bool mOverviewVisible = true;
    bool mStereoSwapped = false;
    std::string mMessageText;
    int mAutoRotate = 0;
    int mMessageCount = 0;
    int mClickCount = 0;
    bool mFlightRunning = false;
    int mWheelCount = 0;
    // The tile queue's periodic look at an unchanged view: it draws only what it changes.
    bool mTileRecheck = false;
    double mRecheckView[5] = {};
    // Longitude and latitude angles, heading, tilt and height of the camera.
    void ViewSignature(double out[5]) const;
    // The view centre and height the panel's read-outs were last written for by the tick.
    double mReadoutView[3] = {};
    void RefreshPositionReadouts();
    int mReplayState = 0;
    int mStereoMode = 0;
    float mEyeDistance = 20.0f;
    int mOsmLevel = 0;
    // The two atlases the pipe serves, with their catalogue codes ("config3.txt": PIPE_ATLAS1,
    // PIPE_ISBN1, PIPE_ATLAS2, PIPE_ISBN2).
    int mPipeAtlas[2] = {900100, 623501};
    std::string mPipeIsbn[2] = {"978-3-00-900100-6", "978-3-00-623501-3"};
    std::deque<int> mActionDeq;
    // Pick results of the last normal globe pass.
    SOsmTile mPickTile;
    double mPickLongitude = 0;
    double mPickLatitude = 0;
    short mPickHeight = 0;

signals:
    void SignalLoadKartePipe(const SAtlasKarte *);
    void SignalShowMessageBox(const char *);

public slots:
    void SlotTimer50hz();
    void SlotLoadFinished() { }
    void SlotShowMessageBox(const char *text);
    void SlotVersionInfo(QByteArray *reply);
    void SlotAnmelden(EG3D_UserAccountMode mode);
    void SlotChangeLanguage(ELanguage language);
    void SlotModeDesktop();
    void SlotModeWhiteboard();
    void SlotSaveDesktopScheme();
    void SlotSaveWhiteboardScheme();
    void SlotGrundschuleSchulSuche();
    void SlotJaNeinButton(bool yes);
    void SlotStartNeueVersion() { }
    void SlotStartZugangsDaten() { }
    void SlotOsmTileReceived(QByteArray *data, const SOsmTile &tile, EContentType type, int);
    void SlotOsmTileFailed(const SOsmTile &tile);
    void SlotOsmTransparenz(int value);
    void SlotOsmRefresh() { }
    void SlotSetOsmMode(bool on);
    void SlotSetOsmServer(int server); // EOsmServer
    void SlotSetInteractions(ELinkMode mode);

    // Atlas, catalogue and map requests.
    void SlotSetAtlascode(unsigned int newAtlasCode, unsigned int atlasListCode);
    void SlotActivateMaps();
    void SlotMapXmlRead(QByteArray *data, EReplyOutcome outcome);
    void SlotSingleMapReadXml(QByteArray *data, EReplyOutcome outcome);
    void SlotLoadKarteExtern(const SAtlasKarte *karte);
    void SlotLoadKartePipe(const SAtlasKarte *karte);
    void SlotKartenAus();
    // An overlay whose segment list did not come: an on-screen message names it.
    void SlotSegListFailed(const QString &mapName, EReplyOutcome outcome);
    void SlotVeltmarMapsClosed();
    void SlotMapControlDialog(CMapInfoXml *map);
    void SlotGrundschulAtlasAuswahl();
    void SlotBundeslandDialog();
    void SlotShowMainMenu();
    // Overlay segments, server data and the legend.
    void SlotGetSeglist(const QString &kmz);
    void SlotSegListRead(QByteArray *data);
    void SlotMapSegmentRead(QByteArray *data, const std::string &segmentName);
    void SlotSegInfoRead(QByteArray *data, SMapInfoFile info);
    void SlotNetSegment(QByteArray *data, CSegment &segment);
    void SlotNetFileData(QByteArray *data, std::string fileName, ENetDataType type);
    void SlotMapFile(const SFileLoadInfo info);
    void SlotSetActDocument(int slot);
    void SlotMapLegende(bool show);
    void SlotLegendeRead(QByteArray *data);
    void SlotLegendeDialogClosed();
    void SlotClickLegendeButton(int buttonId, bool on);
    void SlotSetLegendeTowns();
    // Scenes (CQGL_VeltmarZedoreScenes.cpp).
    void SlotVeltmarSzenen();
    void SlotEigeneSzenen();
    void SlotSzeneSpeichern(QString name);
    void SlotSzeneAktivieren(std::string name, ESzeneType type);
    void SlotSzeneLoeschen(std::string name);
    void SlotSzeneAus();

public:
    // Scene replies of the file service (types 3 to 8, 11); false for other types.
    bool HandleSceneFileData(const QByteArray &data, int type);
    void ActivateSzeneData(const QByteArray &data);
    void ActivateSzeneDataLokal(const std::string &name);
    // Clears the tool groups and the maps and applies the scene, or says it cannot be loaded.
    void ApplyScene(const char *data, int length, unsigned int toolGroups);
    // The two halves around applying a scene: what goes before it, and its layers and map.
    void ClearForScene(unsigned int toolGroups);
    void FinishScene(const SDocSzene &doc, const std::map<int, bool> &legend);
    void SwitchLegendButtons(const std::map<int, bool> &states);
    // The teacher's own state of each layer a scene switched and the teacher has not switched
    // since, and the landscape before a scene changed it (-1: none): the settings keep these,
    // so a scene's layers last only until the program ends.
    std::map<int, bool> mOwnLayerStates;
    int mOwnLandscape = -1;
    void ActivateDocScene(const SDocSzene &doc);
    // Own scenes live on the scene server only for personal online accounts.
    bool ScenesOnServer() const;
    // Asks the server for a scene list (3 publisher, 4 the user's); when no list can come, the
    // main menu says why.
    void RequestSceneList(const char *owner, int listKind);
    // A scene post that the server did not take (the text table's sentence for the cause):
    // the teacher hears it, and the own list is asked for again.
    void SceneSaveFailed(unsigned int causeText);
    // A request the teacher made that fails is reported with the text of its cause.
    void TellIfFailed(QNetworkReply *reply);
    // Drawing tools: the press starts a line or a point; the flight step of the frame timer.
    bool ToolLeftButtonDown();
    // Runs the pick pass at the mouse now, outside the frame; false over the sky.
    bool PickAtMouse();
    void FlightStep();
    bool mToolDown = false;
    bool mAddPointNextFrame = false;

public slots:
    // View, display, search and screen.
    void SlotRedraw();
    void SlotUpdateDraw();
    void SlotGotoPosition(CG3D_Position<double> position);
    void SlotGotoPositionDelayed(CG3D_Position<double> position);
    void SlotZoomInOut(int action);
    void SlotGetHeight(QByteArray *reply);
    void SlotSwitchZedoreTexture(ELandscape landscape);
    void SlotSetZedoreTextur(ELandscape landscape);
    void SlotShowProfiles(bool show);
    void SlotSwitchProfiles();
    void SlotSetProfileScale(float scale);
    void SlotSetEngineFlag(int flag, bool on);
    void SlotSetInteractions(bool on);
    void SlotSwitchStereoMode(EStereoMode mode);
    void SlotStereoSidesToggled(bool checked);
    void SlotStereoAugenabstand(int pos);
    // OK of the anaglyph settings: pair 0 switches the anaglyph display off, 1 to 4 on.
    void SlotAnaglyphSettings(int colourPair, int eyeDistance, bool swapped);
    void SlotSwitchAutoRotate();
    void SlotAutoRotation(bool on);
    void SlotSetArrowCursor();
    void SlotSetFocus();
    void SlotActivateWindow();
    void SlotKeyPress(int key);
    void SlotQuit();
    void SlotSaveScreen();
    void SlotScreenCaptureToMeeting();
    // Town search.
    void SlotSuchDialog(const QString &text);
    void SlotSucheOkButton();
    void SlotSucheButton();
    void SlotSuchergebnisClicked();
    void SlotShowFlypathDialog();
    void SlotStartFlugModus();
    void SlotPauseFlugModus();
    void SlotCancelFlugModus();
    void SlotCloseFlugDialog();
    void SlotCloseFlypathDialog();
    void SlotFlypathLoaded();
    void SlotSetHelicopterMode(bool on);
    void SlotLoadserverFlypath(const std::string &fileName);
    void SlotSaveFlightPath(const std::string &serverFile, const std::string &localFile);
    void SlotDeleteServerFlypath(const std::string &fileName);
    // A flypath change the dialog could not write (a full disk).
    void SlotFlypathFileNotWritten(const std::string &path);
    void SlotActivateKeyboard(QLineEdit *lineEdit, QPushButton *button, ETpxDialog dialog);
    void SlotDisableKeyboard();
    // Night view.
    void SlotActivateNightGlobe();
    void SlotDeactivateNightGlobe();
    void SlotNightTimeChanged(int value);
    void SlotChangeNightView(int view);
    void SlotNightShowTowns(bool show);
    void SlotActivateZeitzonen(bool on);
    void SlotPrintScreen();

    // Drawing, texts, measuring (CQGL_VeltmarZedoreTools.cpp).
    void SlotShowToolMenu();
    void SlotActivateToolPage(ETabToolPage page);
    void SlotActivateDrawTool(bool showDialog);
    void SlotActivateTextTool();
    void SlotSetToolMode(EToolMode mode);
    void SlotSetToolColor(const float *rgba, bool change);
    void SlotSetToolLineWidth(float width);
    void SlotSetToolTransparency(float transparency);
    void SlotLoeschen(unsigned int flags);
    void SlotDeleteLast();
    void SlotDeleteLastLine();
    void SlotDeleteLastText();
    void SlotFinishPolyline();
    void SlotUnselectPoly();
    void SlotAddUserText(const QString &text);
    void SlotTextToolReleased();
    void SlotFinishTextmode();
    void SlotMeasureUnit(int unit);
    void SlotMeasureGkreis(bool showGkreis);
    void SlotWerkzeugDialogClosed();
    void SlotSetSmartButton(ETabToolPage page);
    void SlotCloseWhiteboardControl();
    // Symbols, material links and hold actions.
    void SlotAddSymbol(unsigned int symbolId, ESymbolType symbolType);
    void SlotChangeSymbol();
    void SlotSymbolLoeschenClicked();
    void SlotShowSymbolProperties(unsigned int symbolId, bool mode3d);
    void SlotCloseSymbolEigenschaftenDialog();
    void SlotGetSelectedSymbolHeight();
    void SlotTrafficSignsClicked();
    void SlotMaterialLinksClicked();
    void SlotMaterialReceived(QByteArray *data);
    void SlotMaterialFailed(unsigned int causeText);
    void SlotShowSymbols(bool) { }
    void SlotModifyObject(EModifyMode mode);
    void SlotStartHoldAction(EModifyMode mode);
    void SlotModifierButtonReleased();
    void SlotDrehenLinksPressed();
    void SlotDrehenRechtsPressed();
    void SlotScaleMinusPressed();
    void SlotScalePlusPressed();

public:
    // Dialog group of the tools dialog: the drawing tool current, the tools dialog shown.
    void ShowWerkzeugDialog();
    CQtSymbolEigenschaftenDialog *CreateSymbolDialog();
    void DoHoldAction();
    void CallSymbolLink();
    void SingleClickAction();
    void DoubleClickSymbol();
    void DrawSymbols(bool mode3d);
    // Selection of the left button (Shift held): 0 none, 1 label, 2 symbol, 3 tool line.
    int PickWithShift();
    bool ShiftPickObject();
    bool MoveHoldObject();
    void DeselectAll();
    CQtWerkzeugeDialog *WerkzeugDialog() const { return mWerkzeugDialog; }
    CQtSymbolEigenschaftenDialog *SymbolDialog() const { return mSymbolDialog; }
    CQtMaterialDialog *MaterialDialog() const { return mMaterialDialog; }
    int HoldAction() const { return mHold.Mode(); }
    // Kind of the object last clicked or created (EClickObject; 0 none).
    int mClickObject = 0;
    // The selected object the current press holds and moves (EClickObject; 0 none).
    int mHoldObject = 0;
    // What a terrain height reply is for: 0 the camera's ground, 2 the selected symbol.
    int mHeightPurpose = 0;
    double mHoldLongitude = 0;
    double mHoldLatitude = 0;
    bool mShiftPickResult = false;
    // A symbol clicked without Shift; its link is followed when the click countdown ends.
    bool mSingleClick = false;
    // The material file asked of the data server: a plain click does not select its symbol,
    // so the reply is named after the request, not after the selection.
    std::string mRequestedMaterial;

protected:
    void Draw() override;
    void Resize() override;
    void MouseMove() override;
    void Wheel(float delta) override;
    void LeftMouseButton(bool down) override;
    void RightMouseButton(bool down) override;
    void Key(int key, const QString &text) override;
    void Minimized() override { }
    void Maximized() override { }
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // The shown map overlay follows a relief change (the relief slots).
    void FollowReliefWithMaps();
    void DrawStartScreen();
    void DrawRunMode();
    void DrawEndDialog();
    void DrawTest();
    void DrawZedoreNormal();
    void DrawZedoreStereo();
    void DrawEyeDistanceBar();
    void DrawMeasureTexts();
    void DrawWhiteboardTexts();
    // Returns where the text lies (as ShadowTextRect).
    QRect DrawShadowText(const std::string &text, int x, int y, int size);
    // Where DrawShadowText puts text (widget pixels, top-left origin), shadow included.
    QRect ShadowTextRect(const std::string &text, int x, int y, int size) const;
    // The lowest baseline, at least wanted, that keeps a text of the size clear of what is
    // stacked below it up to height below (pixels above the window's bottom).
    static int BaselineAbove(int below, int wanted, int size);
    // Both return the height above the window's bottom up to which they have drawn.
    int DrawAttribution();
    int DrawDiagnosticLine(int below);
    void SetGlobeFlag(int flag, bool on);

    CQGL_TPX_Interface *mInterface = nullptr;
    std::unique_ptr<CQGL_TPX_NaviZedore> mNavi;
    CG3D_Engine *mEngine = nullptr;
    QTimer *mTimer = nullptr;
    CEventList mEvents;
    CHoldRepeat mHold;
    CQT_LoadThread *mLoadThread = nullptr;
    CQGL_TPX_Network *mNetwork = nullptr;
    CQGL_TPX_Network *mNetworkMaps = nullptr;
    CQGL_TPX_Network *mNetworkOsm = nullptr;
    CQGL_TPX_MapsXml *mMapsXml = nullptr;
    // The user has heard in this session that map segments could not be stored.
    bool mMapNotStoredTold = false;
    // The title of the map control window while it shows, else the fallback.
    QString ShownMapTitle(const QString &fallback) const;
    CQtAnmeldeDialogBase *mAnmeldeDialog = nullptr;
    CQtModeSelectDialog *mModeSelectDialog = nullptr;
    CQtTabDialog *mSceneDialog = nullptr;
    CQtVeltmarMapsControl *mVeltmarMapsCtrl = nullptr;
    CQtLegendeDialog *mLegendeDialog = nullptr;
    CQtBundeslandDialog *mBundeslandDialog = nullptr;
    CQGL_Http_Daemon *mHttpDaemon = nullptr;
    CQtNightControlDialog *mNightDialog = nullptr;
    CQtSucheingabeDialog *mSearchInput = nullptr;
    CQtSuchergebnisDialog *mSearchResults = nullptr;
    CQtAnaglyphSettings *mAnaglyphSettings = nullptr;
    // The atlas map on the globe now, whichever way it came (maps list, pipe, hand-off file);
    // a saved scene names this one.
    bool mShownMapValid = false;
    // A map chosen in the menu replaces the shown one only once its segment list has come;
    // until then the shown map's record waits here to be put back if the list does not come.
    bool mReplaceShownOnList = false;
    std::shared_ptr<CMapInfoXml> mMapBeforeMenu;
    // The scene list the teacher asked for last (publisher or own): only it fills the table.
    int mSceneListAsked = ENETDATA_SZENELIST_USER;
    // The own scene whose deletion was asked for last; the reply does not name it.
    std::string mSceneDeleting;
    // The scene posted last, named when the server does not take it.
    QString mSceneSaving;
    int mShownMapAtlas = 0;
    int mShownMapPageCode = 0;
    void RememberShownMap(const CMapInfoXml &map);
    // The atlas of the map asked for last; its entry may not come.
    int mMapAskedAtlas = 0;
    void askSingleMap(const std::string &isbn, const SAtlasKarte &karte);
    // A timed message naming the map that did not come, with the text table sentence of its
    // cause when there is one (0: none); the map shown stays.
    void TellMapNotLoaded(int atlas, int page, int map, unsigned int causeText);
    CQtWerkzeugeDialog *mWerkzeugDialog = nullptr;
    CQtSymbolEigenschaftenDialog *mSymbolDialog = nullptr;
    CQtMaterialDialog *mMaterialDialog = nullptr;
    CQtFlypathDialog *mFlypathDialog = nullptr;
    CQtKeyboardMini *mKeyboard = nullptr;
    std::unique_ptr<CInterfaceTafelbrug> mTafelbrug;
    std::unique_ptr<CSmartboardPenInput> mPenInput;
    unsigned mBoardMessageId = 0;
    bool mAtlasListFilled = false;
    std::vector<CQtStandardDialog *> mDialogList;

    COsmRequestQueue mOsmQueue;
    // A received tile could not be written to the disk cache (said once a session).
    bool mOsmCacheFullTold = false;

    // Input state.
    bool mHandled = false;
    bool mPressedInDialog = false;
    bool mPressPending = false;
    bool mRightDown = false;
    bool mViewChanged = false;

    // Login and end dialog.
    int mAccountMode = 0;
    std::string mUserAccountName;
    const std::vector<int> *mAtlasCodesVec = nullptr;
    // The primary-school start has no login whose atlas codes it could point to.
    std::vector<int> mPrimaryAtlasCodes;
    // The empty list that stands for a login without atlases in the local map list.
    std::vector<int> mOwnAtlasCodes;
    bool mLoggedIn = false;
    int mModeBeforeEnd = EAPPMODE_STARTSCREEN;
    std::unique_ptr<class QElapsedTimer> mStartTimer;
};

// The program's main widget, null before the entry has made it.
CQGL_VeltmarZedore *GlobalZedore();
void GlobalSetZedore(CQGL_VeltmarZedore *zedore);
// The first command-line argument (or the last file-open event's file); empty when none.
const std::string &FirstArgument();
void SetFirstArgument(const std::string &argument);
void ClearFirstArgument();
// A first argument exists and does not begin with "-".
bool HasDocumentArgument();
