// The one engine object of the globe: camera and view, engine flags, user folders, what the
// server announced, the base globe and its level meshes, overlays, replay and picking. The
// main widget creates it with the OpenGL context current and calls it for every frame and
// every user action; everything runs on the GUI thread.
#pragma once

#include "engine/CG3D_TownEngine.h"
#include "engine/COrtSuchErgebnis.h"
#include "engine/CReplayTrack.h"
#include "gl/CGL_Camera.h"
#include "gl/CGL_Gradnetz.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_StringListInterface.h"
#include "gl/CGL_Texture.h"
#include "scenes/CG3D_FlyTo.h"
#include "scenes/CG3D_LocalScene.h"
#include "scenes/CGL_DocumentPatchList.h"
#include "scenes/CMessKreisList.h"
#include "server/CFilePackage.h"
#include "server/CVeltmarMaps.h"
#include "server/SMapRegionInfo.h"
#include "util/AppTypes.h"
#include "util/CPaths.h"
#include "util/CSegment.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <set>
#include <string>
#include <vector>

class CDataRect;
class CGraflibTga;
class CMapSegment;
class CG3D_Symbol;
class CG3D_SymbolEntry;
class CG3D_SymbolTable;
class CGL_Cross;
class CGL_EllipsoidPatched;
class CGL_Halo;
class CGL_StarField;
class CGL_ToolDraw;
struct SPoly;
class CTPXSzene;
struct SDocSzene;
struct SSzeneLine;
class COsmApi;
struct SOsmCachedTile;
struct SOsmTile;
class CGL_TextString;
class CMapInfoXml;
class CXml;
struct CXmlElem;
struct SMapInfoFile;
struct SMapRegionInfo;
struct SMapTopic;
template <class T> class CKnotT;
template <typename T> class CVector2;

// Engine flag numbers that several parts of the program share.
enum EG3D_Flag {
    EG3D_FLAG_VIEWMOVED = 1,
    EG3D_FLAG_REDRAW = 2,
    EG3D_FLAG_REDRAW_UI = 3,
    EG3D_FLAG_VIEWCHANGED = 4,
    EG3D_FLAG_LABELRESCALE = 6,
    EG3D_FLAG_FAILSAFE = 7,
    EG3D_FLAG_TILEUPDATE = 8,
    EG3D_FLAG_GRADNETZ = 9,
    // Measuring display: the arc, the rhumb line, the whole great circle and the unit.
    EG3D_FLAG_ORTHODROME = 35,
    EG3D_FLAG_LOXODROME = 36,
    EG3D_FLAG_GREATCIRCLE = 37,
    EG3D_FLAG_KILOMETRES = 38,
    EG3D_FLAG_MILES = 39,
    EG3D_FLAG_PROFILESHOW = 40,
    EG3D_FLAG_INTERACTIONS = 41,
    EG3D_FLAG_HALO = 42,
    EG3D_FLAG_CROSS = 43,
    EG3D_FLAG_STARS = 44,
    EG3D_FLAG_START = 45,
    EG3D_FLAG_INFOLAYER = 46,
    EG3D_FLAG_NIGHTGLOBE = 47,
    EG3D_FLAG_STREETMAP = 49,
    EG3D_FLAG_MAPOVERLAY = 50,
    EG3D_FLAG_RELIEFCHANGED = 51
};

// Delete flags of ToolDelete.
enum ETooldeleteFlag : unsigned int {
    ETOOLDELETE_LINES = 0x01,
    ETOOLDELETE_LABELS = 0x02,
    ETOOLDELETE_SYMBOLS = 0x04,
    ETOOLDELETE_MEASURE = 0x08,
    ETOOLDELETE_FLYPATH = 0x10,
    ETOOLDELETE_SELECTED = 0x20
};

// Kind of a clicked globe object.
enum EClickObject { ECLICKOBJECT_LABEL = 1, ECLICKOBJECT_SYMBOL = 2, ECLICKOBJECT_LINE = 3 };

// A textured quad at a window position; the rectangles in the order GLDrawTexQuad takes them.
struct STexturedQuad
{
    const unsigned int *mTexture = nullptr;
    float mQuad[4] = {0, 0, 0, 0};
    float mTexRect[4] = {0, 0, 0, 0};
};

// One patch found by the feedback pick: its nearest window depth and its pick number.
struct SPickHit
{
    float mDepth = 0;
    int mPickNumber = 0;
};

// The hits of n values of a 3D feedback buffer: each pick number once with the nearest depth
// of its polygons, nearest first.
void ReadFeedbackHits(const float *buffer, long n, std::vector<SPickHit> &out);

// A segment in the segment index map: the segment and nine values the engine copies whole.
struct SSegIndexRecord
{
    CSegment mSegment;
    int mValues[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

static_assert(sizeof(SSegIndexRecord) == 13 * sizeof(int), "13 ints");

// Free helpers of the engine's drawing and input (CG3D_EngineCamera.cpp,
// CG3D_EngineProjection.cpp, CG3D_EngineOverlays.cpp, CG3D_EngineReplay.cpp).

// Fills the stencil buffer with 1 on every second pixel row, starting with row 1.
void MakeRowStencilMask();
// Window coordinates (top-left origin, logical pixels) to GL viewport coordinates; always true.
bool WindowToViewport(int x, int y, int *vx, int *vy);
// Direction of a pointer movement from (x1, y1) to (x0, y0); false for 10 pixels or less.
bool GetDragAngle(int x0, int y0, int x1, int y1, float *angle);
int ReturnZero();
// Of the lines "TEXTURES", "LINES" and "MAPS" (keyword TAB number) of "cacheversions.txt",
// clears the flag of each version that equals the server's (CG3D_EngineMessages.cpp).
void ReadCacheVersions(const std::string &text, unsigned int textures, unsigned int maps,
    bool *texturesChanged, bool *mapsChanged);
// Called when a replay recording ends, before it is saved; nothing to do.
void EndReplayRecording();

class CG3D_Engine
{
public:
    // Construction, set-up and data files (CG3D_Engine.cpp).
    CG3D_Engine();
    ~CG3D_Engine();
    CG3D_Engine(const CG3D_Engine &) = delete;
    CG3D_Engine &operator=(const CG3D_Engine &) = delete;

    void InitObjects(int language);
    // Lowers the cap of decoded pictures to the GL maximum texture size.
    void LimitPictureSize();

    // Folder holding "daten", "Resource1x" and "Resource2x"; empty for the working folder.
    void SetDataFolder(const std::string &folder) { mDataFolder = folder; }
    // Data file names pass through here; they are taken relative to the data folder.
    std::string GetDataFilePath(const char *name) const;

    // The view values the place labels and the graticule read, refreshed at each call.
    CGL_LabelEngine &GetLabelEngine();
    SGradnetzView GetGradnetzView() const;

    // Engine flags (CG3D_Engine.cpp).
    void SetEngineFlag(int n, bool on);
    void ClearEngineFlag(int n);
    void ToggleEngineFlag(int n);
    bool GetEngineFlag(int n) const;
    void InitFlagMap();
    const char *GetMapName(int n) const;
    int GetFlagId(const char *name) const;
    void GetSetFlags(std::vector<int> *out) const;
    // Legend switches and the hover test of clickable globe objects (CG3D_EngineLegend.cpp).
    void SetFlag(int number, bool on);
    // Flag 41 set and a town, symbol or user label under the window point.
    bool IsOverGlobeObject(int x, int y);

    // User folders (CG3D_Engine.cpp).
    void InitUserPath();
    const std::string &GetSettingsDir() const { return mPaths.mSettingsDir; }
    std::string &GetMapsDir() { return mPaths.mVeltmarMapsDir; }
    void ClearOsmCacheFolder();
    void OsmClearCache();

    // Server version info and atlas set (CG3D_EngineVersion.cpp).
    // *written (when given) is false when the reply could not be stored in the temp folder;
    // it is then read from memory.
    bool ParseVersionInfo(const char *data, int size, bool *written = nullptr);
    bool GetAtlasInfo(unsigned int code, SAtlasInfo *out) const;
    void SortAtlasCodes(
        const std::vector<unsigned int> &codes, std::vector<unsigned int> &out) const;
    void GetServerAtlasCodes(std::vector<unsigned int> &out) const;
    void SortMappedAtlasCodes();
    // The atlas codes an edition bundle stands for; false without a list for exactly the code.
    bool GetMappedAtlasCodes(
        unsigned int code, unsigned int *key, std::vector<unsigned int> *codes) const;
    // The first code of the bundle (the default atlas code for an empty list).
    bool GetMappedAtlasCode(unsigned int code, unsigned int *out) const;
    // The map on the atlas's web site; empty for an atlas the server did not announce.
    std::string GetWebAtlasLink(int atlas, int page, int map) const;

    // Binary server messages and the cache version test (CG3D_EngineMessages.cpp).
    // Dispatches a segment reply (with the request's segment) or a town search reply (no
    // segment); returns the message type, 15 when the bytes are no complete message.
    int ProcessCacheData(const char *data, int size, const CSegment *segment);
    // Payload length of a file message (types 2 and 7); otherwise dumps it and gives -1.
    int CheckFileMessage(const char *data, int size);
    // Stores a received file list (type 7, kind 1) in the maps folder and parses it; the
    // server's refusals are reported. Only a plain file name is stored.
    void ProcessFileListData(const char *fileName, int kind, const char *data, int size);
    void ReloadFileList();
    CVeltmarMaps &GetVeltmarMaps() { return mVeltmarMaps; }
    // The (server file, cache file) pairs of a document's files, one per plain file name;
    // the caller owns the list.
    std::unique_ptr<std::vector<SDownloadFilePair>> CreateDownloadFilelist(
        const SMapListEntry &document);
    // The pair of one file of the document of the last request; false for a name that is no
    // plain file name.
    bool GetFilePaths(SDownloadFilePair *out, const std::string &fileName);
    // Writes the bytes to "malmsg.txt" of the user temp folder, replacing an earlier dump.
    void DumpServerMessage(const char *data, int size);
    // A town segment's reply: its towns as far as they came; true when the whole segment came.
    // One cut short or no town message leaves the segment to be asked again a few times.
    bool ProcessSegmentTowns(const char *data, int size, const CSegment &segment);
    // Files the towns of a segment message; false when fewer records came than it counts.
    bool ProcessTownData(const char *data, int size, const CSegment &segment);
    void ProcessTownSearchData(const char *data, int size);
    std::string GetCacheFilePath(const char *name) const;
    // Compares "cacheversions.txt" with the server's cache versions: changed textures clear
    // the tile cache, changed maps append the maps folder to the folders the caller empties.
    // False when neither changed; otherwise the file is written anew. Files stay empty.
    bool CacheVersionTest(std::vector<std::string> &folders, std::vector<std::string> &files);

    // Camera and view set-up, GL context current (CG3D_EngineCamera.cpp).
    void InitLighting();
    void SetupModelView();
    void ReadGlMatrices();
    void SetupPerspective();
    static void SetupOrtho2D();
    void PushPerspective(float nearPlane, float farPlane);
    void PopPerspective();
    void EnableClipPlane(bool enable, bool shift);
    void SetNearFar(float nearPlane, float farPlane);
    void RotateBySegmentWidth(const CSegment &segment);
    void SetFogByHeight();

    // View movement (CG3D_EngineCamera.cpp).
    void MoveView(double dx, double dy, double dHeading, bool keepLatitude);
    void MoveLongitude(double dx);
    void ClampTilt();
    int SpinStep(bool towardsNegative, bool towardsPositive);
    void TurnByMouse(int dx, int dy);
    void NormalizeHeading();
    void PushViewState();
    void PopViewState();
    void MoveEye(double dx, double dy, double dz);
    void MoveTarget(double dx, double dy, double dz);

    // Heights and bookkeeping (CG3D_EngineCamera.cpp; SetBaseTileKind in CG3D_Engine.cpp).
    double GetMinHeight();
    // The satellite globe shows its detail here (a detail region, the street map or an
    // overlay), which gives the zoom its steeper curve.
    bool SatelliteDetailHere() const;
    double GetGroundHeightKm() const;
    void SetGroundHeightKm(double km);
    void UpdateViewOffset();
    void ApplyPendingViewOffset();
    void FillTiltRamp(std::map<float, float> *ramp) const;
    void ProcessPendingUpdates();
    void SetHeightKm(double km);
    void SetRedrawCount(int n) { mRedrawCount = n; }
    bool UpdateLevel();
    int GetFlyMode() const { return mFlyMode; }
    void SetBaseTileKind(int kind);
    // What the globe turns about: 0 the object, 1 the viewer.
    int mRotationReference = 0;

    // Base globe textures and level meshes (CG3D_EngineEarth.cpp).
    void InitErde();
    void InitErde2();
    unsigned int *CreateSplitTextures(const char *file, int columns, int rows, const int params[2]);
    const char *GetLevel1TextureName();
    void SetZedoreTexture(ELandscape type);
    void ApplyZedoreTexture(ELandscape type);
    void ReplaceSplitTextures(const char *file);

    // Halo, star field, crosses and view frame (CG3D_EngineOverlays.cpp).
    void InitColorCodeTexture();
    void DrawHalo();
    void DrawStarField();
    void DrawCross(float x, float y);
    void DrawCenterCross();
    void DrawViewFrame();
    void DrawTexturedQuadAt(float x, float y, const STexturedQuad &quad);
    bool DrawTileLoadBar();
    void StartTileLoadBar(float count);
    bool UpdateTileLoadBar(float count);
    void DrawGreenCross(float x, float y);
    void SetColorWhite();
    bool IsBackgroundPixel(int x, int y, unsigned char rgb[3]);
    void SetUpTemporarySphere();
    void DrawGraticule();
    void DrawGraticuleLabels();

    // Replay (CG3D_EngineReplay.cpp).
    int RecordReplayStep();
    bool PlayReplayStep(unsigned int *index);
    bool StartReplay();
    void RewindReplay();
    void ClearReplay();
    void SaveReplay(const char *path);
    int LoadReplay(const char *path);
    void InitReplayFiles(const char *folder);
    bool NextReplayFile(std::string *path);
    bool PreviousReplayFile(std::string *path);
    int LoadReplayFileByIndex(int index);

    // Segment index map (CG3D_EngineSegIndex.cpp).
    bool FindSegmentAtPixel(int x, int y, CSegment *out);
    void ShowSegIndexMap(bool found);

    // Picking by feedback (CG3D_EnginePicking.cpp).
    void CheckFeedback(std::vector<SPickHit> &out);
    void PreparePickPass();
    void StartFeedbackView();
    void DrawGlobeForPicking(int renderMode);
    int SetRenderMode(int mode);

    // Screen projection and hit tests (CG3D_EngineProjection.cpp).
    void CalcCenterPosition(int *segment);
    bool ProjectToScreen(const CVector3<double> &point, double out[2]) const;
    void ProjectBoxToScreen(const double box[6], int rect[4]) const;
    bool IsPointListVisible(const std::vector<CVector3<double>> &points) const;
    bool IsPatchOnScreen(const std::vector<CVector3<double>> &points) const;
    bool HitTestQuad(const CVector3<double> *p0, const CVector3<double> *p1,
        const CVector3<double> *p2, const CVector3<double> *p3, int x, int y) const;
    bool HitTestQuadArray(const CVector3<double> points[4], int x, int y) const;
    bool IsAboveCameraHeight(double metres) const;
    void SetClipPlanesForLevel(int level);
    void SetClipPlanes(float nearPlane, float farPlane);

    // Visible segment set (CG3D_EngineSegments.cpp).
    void BuildVisibleSegmentSet();
    void GetChildSegments(const CSegment &segment, std::vector<CSegment> &out) const;
    void AddChildSegments(const CSegment &segment, std::set<CSegment> &out) const;
    void AddNeighbours(std::set<CSegment> &segments) const;
    int AddSegmentWithNeighbours(const CSegment &segment, float value, bool withNeighbours);

    // Tile layer: tile choice, received and cached tiles, drawing and picking
    // (CG3D_EngineOsm.cpp).
    void CollectOsmTiles(
        int server, int zoom, double lon, double lat, std::deque<SOsmTile> &requests, bool busy);
    // A received tile; false when it could not be written to the disk cache (it is shown and
    // kept for this session all the same).
    bool SetOsmTile(const char *data, int size, const SOsmTile &tile, int contentType);
    void SetOsmTileFile(const std::string &path, long long offset, int size, const SOsmTile &tile);
    void SetOsmTileFileNotEmpty(
        const std::string &path, long long offset, int size, const SOsmTile &tile);
    enum EOsmPlacement { EOSMPLACE_DONE, EOSMPLACE_SKIPPED, EOSMPLACE_UNREADABLE };
    // Decodes a tile's bytes in memory and hands the picture to the tile layer.
    EOsmPlacement PlaceOsmTileBytes(const unsigned char *bytes, size_t count, const SOsmTile &tile);
    // The tile cache's data file ("osmcache.dat"); empty without a tile layer.
    std::string OsmCacheDataPath() const;
    // A tile answered in this session that the disk cache does not hold.
    void SetSessionOsmTile(const SOsmTile &tile);
    void SetCachedOsmTiles();
    void ClearOsmCacheDeque();
    size_t OsmCacheDequeSize() const;
    // The request got no answer; tiles of its kind rest a while before they are asked again.
    void OsmTileFailed(const SOsmTile &tile);
    // Whether the tile's request may go now (tiles of a kind that failed wait); false when not.
    bool OsmTileMayGo(const SOsmTile &tile);
    // Whether tiles of that kind wait after a failure.
    bool OsmTilesPausing(int kind) const;
    // Whether the reply to a dropped tile's probe came since the last call.
    bool TakeOsmProbeReply();
    // The server has no such tile; false as SetOsmTile.
    bool SetEmptyOsmTile(const SOsmTile &tile);
    // The base tile kind (aerial or relief) by another name: the tile server the globe asks.
    void SetOsmServer(int server);
    int GetOsmServer() const { return mBaseTileKind; }
    void SetOsmTransparency(int value);
    int GetOsmMode() const;
    void SetOsmLevel(int level);
    bool HasOsmOverlays() const;
    void ToggleOsmOutlines();
    void ResetOsmPatches();
    void ReleaseOsmSlots();
    void DrawOsm();
    bool PickOsmPosition(int x, int y, SOsmTile *tile, double *lon, double *lat, short *height);
    // The next pick pass saves its colour-coded picture as "tpx_savescreen_kalib.png" in the
    // user's temp folder.
    void RequestOsmCalibration();
    COsmApi *GetOsmApi() { return mOsmApi; }

    // Frames until the level and tile update of a view that has come to rest.
    int mSettleCount = 0;
    std::unique_ptr<std::deque<SOsmCachedTile>> mOsmCacheDeque;

    // Members, in the order of the engine's data model.
    int mLandscape = ELANDSCAPE_SATELLITE;
    double mLatAngle = 0;
    double mLonAngle = 0;
    double mHeading = 0;
    double mLastLatStep = 0;
    double mLastLonStep = 0;
    double mTilt = 0;
    double mHeightKm = 12800;
    // Until the zoom slider takes its own, labels scale against the start height.
    double mLabelRefHeightKm = 12800;
    double mFrontLong = 0;
    double mFrontLati = 0;
    float mMinHeightKm = 0.5f;
    unsigned int mServerVersion = 0;
    int mOnlineMode = 1;
    std::string mOnlineText;
    std::string mLink;
    std::string mLink2;
    float mProfileScale = 1.0f;
    // The relief scale changed since the drawings were last tessellated.
    bool mRetessellatePending = false;
    unsigned int *mFlags = nullptr;
    int mLevel = 0;
    int mRedrawCount = 0;
    int mForceRedrawTicks = 0;
    bool mLabelsFrozen = false;
    double mModelViewMatrix[16];
    double mTiltMatrix[16];
    double mProjectionMatrix[16];
    double mCameraViewMatrix[16];
    double mViewMatrix[16];
    unsigned int mCacheVersionTextures = 0;
    unsigned int mCacheVersionMaps = 0;
    unsigned int mCacheVersionLines = 0;
    int mViewport[4] = {0, 0, 0, 0};
    float mLabelSizeFactor = 1.0f;
    double mDetailRegion[4] = {2.437195, 46.526382, 18.955444, 56.61356};
    bool mInDetailRegion = false;

    // Flypath editor and player.
    int mFlypathPoint = -1;
    int mPathsStep = 0;
    int mPathsSteps = 0;
    int mFlySpeedIndex = 1;
    CGL_ToolDraw *mFlypathEdit = nullptr;
    std::vector<CVector3<double>> mFlypathPoints;
    int mPathsRounds = 0;
    int mFlyCounter = 0;
    float mFlySpeedFactor = 0.5f;
    int mFlyMode = 0;
    bool mShowFlypathLine = false;

    CReplayTrack mReplayTrack;
    std::vector<std::string> mReplayFiles;
    int mReplayIndex = 0;
    std::string mReplayFolder;

    std::set<SAtlasInfo> mServerAtlasSet;
    std::map<int, std::vector<int>> mAtlasCodeMap;
    unsigned int mServerTime = 0;
    std::string mXmlServer;

    CGL_Gradnetz mGradnetz;
    bool mShowCross = true;
    CPaths mPaths;
    double mViewOffset[3] = {0, 0, 0};
    double mTiltPivot = 0;
    float mLightPosition[3] = {0, 0, 0};
    CGL_EllipsoidPatched *mZedore = nullptr;
    CGL_EllipsoidPatched *mLevelZedore[14] = {};
    CGL_EllipsoidPatched *mSegmentZedore[15] = {};
    CGL_Camera mCamera;
    int mMaxLevel = 15;
    CGL_ToolDraw *mToolDraw = nullptr;
    CGL_ToolDraw *mCurrentTool = nullptr;

    std::map<int, const SSegIndexRecord *> mSegIndexMap;
    std::map<int, CSegment> mSegIndexMap0;
    int mPickedSegment[13] = {};
    bool mPickedValid = false;
    int mPixelHit = 0;
    CGL_Texture mColorCodeTexture;

    std::set<CSegment> mVisibleSegmentSet;
    // What the set was last built from (front column and row, width, level), and its size then.
    std::array<int, 4> mVisibleSetKey {0, 0, 0, -1000};
    size_t mVisibleSetSize = 0;
    std::map<CSegment, float> mSegmentValues;
    std::set<CSegment> mSkipSegments;
    int mRenderMode = 0x1C00; // GL_RENDER
    int mPickLevel = 0;
    std::vector<CSegment> mPickSegments;

    float mNearPlane = 0.05f;
    float mFarPlane = 100.0f;
    std::vector<double> mSegmentDegrees;
    unsigned int *mSplitTextures = nullptr;
    int mReadOcclusion = 0;
    CGL_StringListInterface mStringList;
    COsmApi *mOsmApi = nullptr;
    int mBaseTileKind = 0;
    std::map<std::string, int> mFlagNumberMap;
    std::map<int, std::string> mFlagIdMap;
    CGL_Halo *mHalo = nullptr;
    CGL_StarField *mStarField = nullptr;
    CGL_Cross *mCross = nullptr;

    // Symbols, towns and the town search (CG3D_EngineSymbols.cpp, CG3D_EngineTowns.cpp).
    void LoadSymbolsTrafficSigns();
    void LoadSymbolTable(const std::string &path);
    CG3D_SymbolTable *GetSymbolTable() { return mSymbolTable; }
    CG3D_Symbol *FindSymbol(int id);
    int AddSymbol(int id, int type);
    void DrawSymbols2D(bool showSelection);
    void DrawSymbols3D(bool showSelection);
    bool SymbolClicked(int x, int y, bool select);
    CG3D_SymbolEntry *DeselectSymbol();
    bool DeleteSelectedSymbol();
    int RotateSelectedSymbol(float angle);
    int MoveSelectedSymbol(double dLong, double dLat);
    void SymbolCommand(int command);
    void SetSelectedSymbolHeight(double metres);
    CG3D_SymbolEntry *GetSelectedSymbol();
    CG3D_Symbol *GetSelectedSymbolData();
    CG3D_SymbolEntry *GetClickedSymbol();
    int GetClickedSymbolKind();
    std::string GetSelectedSymbolName();
    void RemoveSceneSymbols();
    // The path of the written file in the temp folder; empty when it could not be written.
    std::string WriteTempFile(const char *name, const char *data, int length);
    // Loads the two town fonts (24- or 48-pixel font by the UI scale, then the 14-pixel one).
    void InitTownFonts();
    bool GetTownRequest(CSegment &out, int kind);
    void TownNetSegment();
    void ReloadTownLanguage();
    bool FindTownAtWindow(int x, int y, CG3D_Town **out);
    int TownMouseMove(int x, int y);
    void ClearTownHover();
    void DrawTownLabels();
    // A frame without town labels: none to point at, none that names a place.
    void ForgetTownLabels();
    void TestTownLabelVisibility();

    CG3D_TownEngine mTownEngine;
    COrtSuchErgebnis mTownSearchResult;
    // Made by LoadSymbolsTrafficSigns and kept for the program's life.
    CG3D_SymbolTable *mSymbolTable = nullptr;
    std::shared_ptr<CG3D_SymbolTable> mSymbolTableOwner;
    // The main widget's account name, stored at login; the file-service header reads it.
    std::string *mUserAccount = nullptr;

    // Drawing tool and flypath editor (CG3D_EngineTools.cpp).
    void DrawToolLines();
    CGL_ToolDraw *SelectToolDraw(int flag);
    bool ToolPolygonStarted() const;
    SPoly *NewToolLine(const float rgb[3], float width, float transparency, bool active);
    void AddToolPoint(double lon, double lat, double height);
    void UnselectToolLines();
    int SelectToolLineAt(int x, int y);
    SPoly *DeselectToolLine();
    // y counted from the top of the window.
    bool ToolHitTest(int x, int y);
    void SetToolColor(const float rgb[3]);
    void SetToolLineWidth(float width);
    void SetToolTransparency(float t);
    void MoveToolLine(double dlon, double dlat);
    void MoveToolLineByView(double a, double b);
    void DeleteSelectedToolLine();
    void ToolDeleteLast();
    void FadeToolLines();
    int ToolTessPoly();
    void SetDrawToolMode(int mode);
    void StoreToolMode();
    int RestoreToolMode();
    void DrawToolSelectionFrame();
    void ToolDelete(unsigned int flags, int clickObject);
    bool InsideSelectedRect(int clickObject, int mx, int my);
    CGL_ToolDraw *GetToolDraw() { return mToolDraw; }

    // Scene lists, the local scene store and the scene operations (CG3D_EngineScenes.cpp).
    // False, with the list in hand kept, when the reply lacks its end line (empty or cut).
    bool ParseSzeneList(int type, const char *data, int length);
    // True when the reply is a whole scene list and the scene is not in it.
    static bool SceneListLacks(const char *data, int length, const std::string &name);
    void FillUserSzeneListLokal();
    bool UserSceneHasName(const std::string &name) const;
    bool GetSzeneListEntry(int kind, int index, SSzeneListEntry *entry) const;
    void SortSzeneList(int kind, int order);
    void InitSzenenLokal();
    bool SaveSzeneLokal(const std::string &name, const char *data, int length);
    bool DeleteSzeneLokal(const std::string &name);
    // Writes "szene.xml" in the scenes folder with the upload header; returns its path, or an
    // empty one when it could not be written (a full disk).
    std::string CreateSceneXmlFile(const std::string &name, const std::string &owner,
        const SDocSzene *doc, const std::map<int, bool> *legendStates);
    void ActivateSzene(
        const char *data, int length, SDocSzene *doc, std::map<int, bool> *legendStates);
    // Reads the local scene and, when it holds a whole scene, calls beforeApply (what the
    // globe clears for it) and applies it; false, with nothing changed, when the name is
    // unknown or the file is missing, unreadable or no whole scene.
    bool ActivateSzeneLokal(const std::string &name, SDocSzene *doc,
        std::map<int, bool> *legendStates, const std::function<void()> &beforeApply = {});
    // The bytes of a local scene's file; false when the store lacks the name or the file
    // cannot be read.
    bool ReadSzeneLokal(const std::string &name, std::string *bytes) const;
    // Returns how many filled drawings were left out as too costly to fill.
    int AddSzeneDrawings(const std::vector<std::unique_ptr<SSzeneLine>> &lines);
    void RemoveSzeneDrawings();
    void SetSzeneSymbolList(CTPXSzene &scene);
    void FillSzeneUserTexts(CTPXSzene &scene);

    // Flypath editor and the flypath store of the server folder (CG3D_EngineFlypaths.cpp).
    void InitFlypathEditor();
    void SetServerFlypathList(const std::string &path);
    // The list from memory when its file could not be written; later changes go to path.
    void SetServerFlypathList(const std::string &path, const char *data, int length);
    // Empty when the list file could not be written: nothing to upload then.
    std::string WriteServerFlypathList();
    // A list or flypath file that cannot be written (a full disk) leaves the list as it was;
    // false, and *notWritten (when given) names the file.
    bool SaveFlypathServer(const std::string &name, int &exists, std::string &fileName,
        std::string &path, bool overwrite, std::string *notWritten = nullptr);
    bool FlypathLoeschenServer(const std::string &name, std::string *notWritten = nullptr);
    // *written (when given) is false when the flypath could not be stored in the temp
    // folder; it is then read from memory.
    bool LoadServerFlypath(const char *data, int length, bool *written = nullptr);
    bool GetFlypathFilename(const std::string &name, std::string &fileName) const;
    // True when the flypath editor holds at least one point, the least a save can store.
    bool HasFlypathRoute() const;
    void FillUserFlypathList(std::vector<SSzeneListEntry> &list) const;

    // Flights along the flypath, fly-to and the camera moves (CG3D_EngineFlights.cpp).
    bool InitFlyPath();
    bool FlyAlongPath();
    void ChangeSpeed(int index);
    void SetFlySpeedIndex(int index);
    void ResetFlypathEdit();
    void SetShowFlypathLine(bool on);
    void SetFlyMode(int mode) { mFlyMode = mode; }
    void SetFlyEndless(bool on) { mFlyEndless = on; }
    int FlyStep();
    bool Zoom(double factor);
    void ZoomStep(float direction);
    void ClampMinHeight();
    void UpdateEyeDistance();
    void ViewChanged();
    void GotoLongLat(double lon, double lat);
    void GotoView(double lon, double lat, double heightKm, double heading, double tilt);
    void ClearZoomStepped() { mZoomStepped = false; }

    std::vector<SSzeneListEntry> mVeltmarSzeneList;
    std::vector<SSzeneListEntry> mUserSzeneList;
    std::unique_ptr<CG3D_LocalScene> mSzenenLokal;
    std::unique_ptr<CG3D_LocalScene> mFlypathsServer;
    std::vector<SSzeneListEntry> mUserFlypathList;
    CG3D_FlyTo mFlyTo;
    bool mFlyEndless = false;
    bool mZoomStepped = false;

    // Map catalogue, overlays and document maps; labels facade; measuring and relief ------

    // Map catalogue: received ("maplist.xml", "singlemap.xml" in the temp folder) and
    // installed ("daten/") catalogues; records point into the last parsed document
    // (CG3D_EngineMapCatalogue.cpp). False, taking nothing, for a reply that is no whole
    // catalogue (empty, cut short, no "tpx" element).
    bool ParseMapXml(const char *data, int size);
    bool ParseSingleMapXml(const char *data, int size);
    void ParseSavedMapXml(int mode);
    static void GetMapInfoXml(std::vector<CMapInfoXml> &list);
    static bool GetSingleMapInfoXml(CMapInfoXml &out, int part, int map);
    // Throws the CException of a missing child element.
    static bool ParsenKartenTag(CXml &doc, CKnotT<CXmlElem> *karte, CMapInfoXml &out);
    static bool IsNewMapInfo(const std::vector<CMapInfoXml> &list, const CMapInfoXml &info);
    static void CollectLayerVariants(CMapInfoXml &info, std::vector<CMapInfoXml> &list);
    static void CollectLayerVariantsOnce(CMapInfoXml &info, std::vector<CMapInfoXml> &list);
    static void BuildTopicList(
        const std::vector<CMapInfoXml> &list, std::vector<SMapTopic> &topics);
    static void TrimSpaces(std::string &text);

    // Segment lists and map information. Map and file names from the server must be plain
    // names: anything else is refused (false, or an empty path) (CG3D_EngineSegmentList.cpp).
    bool SetOverlayMap(const std::string &name);
    std::string GetMapFolder() const;
    std::string GetMapFilename(const char *suffix) const;
    std::string GetMapDataPath(const char *file) const;
    // True when the package was emptied because the list's date changed.
    bool ParseSeglist(
        const std::string &mapName, const char *data, int size, std::queue<std::string> &names);
    void QueueMissingSegments(std::queue<std::string> &names, std::queue<std::string> &requests);
    void ClearSegmentNames();
    void AddToSegInfo(const SMapInfoFile &info, const char *data, int size);
    void InsideMapinfo(double lon, double lat, std::vector<SMapRegionInfo *> &out);
    // Asks the flight code for a flight; the request waits in mFlyTarget.
    void StartFly(double lon, double lat, double heightKm);
    void StartFlyToRegion(double lonA, double lonB, double latA, double latB);

    // Map segments and document maps (CG3D_EngineDocumentMaps.cpp).
    // Opens the map cache "mapcache.idx" of the user maps folder at start-up; after an
    // unclean end (flag 7) the old cache files are deleted first.
    void OpenMapCache();
    // True for a map segment; *stored (when given) is false when it could not be stored in
    // the map's package (a full disk): it is then draped from the bytes and kept in memory.
    bool ParseMapSegment(
        const char *data, int size, const std::string &name, bool *stored = nullptr);
    bool CreateMapSegment(const std::string &dataFile, int offset);
    bool CreateMapSegmentBytes(const std::string &bytes);
    // The data file of the map package that holds the received segments.
    std::string MapPackageDataPath() const { return mMapPackage.GetDataPath(); }
    bool TestMapSegment(const std::string &name);
    int RebuildDocumentMaps();
    int ResetDocumentMap(int slot);
    void SelectFirstDocumentMap();
    void ResetAllDocumentMaps();
    void DrawDocumentMaps();
    void DrawDocumentBlend(int slot, float t);
    // Opacity of every document-map slot, within 0..1; the blend between the slots comes on
    // top of it.
    void SetDocMapOpacity(float value);
    float GetDocMapOpacity() const;
    void SetDocMapPhase(float value) { mDocumentPhase = value; }
    int MapcacheSaveMessage(const std::string &name, const char *message, int size);
    void CreateDocumentPatch(int index);
    int FindCachedMapFile(const std::string &name) const;
    char *GetCachedMapFile(int index, int *size) const;

    // Labels facade over mStringList (CG3D_EngineLabels.cpp).
    void UpdateLabelVisibility();
    void DrawLayoutLabels();
    void DrawUserLabels();
    void SetLabelCategory(int category, bool on);
    void UpdateLabelScale();
    void SetLabelScale(float scale);
    void MoveSelectedLabel(float dx, float dy);
    CGL_TextString *DeselectLabel();
    void ClearUserLabels();
    void ReloadLabelLanguage(int language);
    void RemoveLastUserLabel();
    bool HideSelectedLabel();
    bool LabelClicked(int x, int y);
    void ModifySelectedLabel(int type);
    void AddUserText(const char *text, const CVector2<double> *position, short height);

    // Measuring points and relief scale (CG3D_EngineMeasure.cpp).
    void AddMeasurePoint(double lon, double lat, double height);
    void GetMeasureTotals(double *a, double *b, double *c) const;
    int GetMeasureCircleCount() const;
    void ClearMeasureCircles();
    double GetScaledRadialHeight(double height) const;
    bool ProjectMeasurePoint(SMeasureMarker &point) const;
    void DrawMeasureMarkers();
    void SetProfileScale(float scale);

    static const int kDocumentSlots = 4;
    std::string mOverlayMapName;
    std::string mOverlayAtlas;
    CFilePackage mMapPackage;
    std::vector<std::string> mSegmentNames[kDocumentSlots];
    // Segments that came but could not be stored, by name, for this session.
    std::map<std::string, std::string> mUnstoredSegments;
    using SegmentReader
        = std::function<bool(CMapSegment &, CDataRect *, CGraflibTga *, CDataRect *)>;
    bool drapeMapSegment(const SegmentReader &read);
    CGL_DocumentPatchList mDocumentMaps[kDocumentSlots];
    int mDocumentSlot = 0;
    int mMaxVeltmarMap = 0;
    float mDocumentPhase = 0;
    CVeltmarMaps mVeltmarMaps;
    std::string mFileListPath; // the last received map file list
    std::string mSecondFilePath;
    CMessKreisList mMeasureCircles;
    std::vector<SMeasureMarker> mMeasurePoints;
    // A flight asked for by a new overlay map, for the flight code to take.
    struct SFlyTarget
    {
        bool mPending = false;
        double mLon = 0;
        double mLat = 0;
        double mHeightKm = 0;
    } mFlyTarget;
    // Lets the place search reach mStringList while this engine lives (CG3D_EngineLabels.cpp).
    struct SPlaceSearchHook
    {
        explicit SPlaceSearchHook(CGL_StringListInterface *labels);
        ~SPlaceSearchHook();
        CGL_StringListInterface *mLabels;
    } mPlaceSearchHook {&mStringList};

private:
    // Labels project with the matrices of the last globe pass: between frames the GL
    // matrices are the 2D interface's.
    struct SLabelProjection : CGL_LabelEngine
    {
        explicit SLabelProjection(const CG3D_Engine *engine)
            : mEngine(engine)
        {
        }
        bool ProjectToWindow(const CVector3<double> &p, double *x, double *y) const override;
        const CG3D_Engine *mEngine;
    };

    std::string mDataFolder;
    SLabelProjection mLabelEngine {this};
};
