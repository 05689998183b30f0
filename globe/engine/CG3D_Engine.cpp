/*
 * Builds and tears down the globe engine, stores its numbered flags and passes the current view to
 * the labels and the graticule. The constructor leaves the matrices, flags and camera in a defined
 * state. InitObjects then loads what is drawn, so the data folder and the user folders have to be
 * set before it. The flag words are shared state: start-up reads them to decide whether to drop
 * the tile cache, and other methods set them to request a redraw or tile update. Flag names
 * resolve only after InitObjects has filled the two maps.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "engine/COsmApi.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_Object.h"
#include "gl/TileAttributionBox.h"
#include "scenes/CGL_ToolDraw.h"
#include "server/MapDataFiles.h"
#include "util/CGraflib.h"
#include "util/GlobalValues.h"

#include <GL/glu.h>

#include <cstring>

namespace {

// Host of the map catalogue requests.
const char kCatalogueServer[] = "katalog.sphaerix.example";

struct SFlagName
{
    const char *mName;
    // Bit number in mFlags; the name map stores it one higher.
    int mNumber;
};

// Interface names of the flags, column by column as the interface lists its buttons;
// "OrthodromBt" stands twice, the second entry changes nothing.
const SFlagName kFlagNames[] = {
    {"LegGradnetzBt", 9},
    {"LegStaatsGrBt", 10},
    {"LegRegionGrBt", 11},
    {"LegAutobahnBt", 12},
    {"LegFernstrBt", 13},
    {"LegHauptstrBt", 14},
    {"LegSonstigeBt", 15},
    {"LegEinbahnBt", 16},
    {"LegMeeresNaBt", 21},
    {"LegStaatsNaBt", 17},
    {"LegRegionNaBt", 18},
    {"LegLandschNaBt", 19},
    {"LegBergMeerBt", 20},
    {"LegGewaessNaBt", 23},
    {"LegMeerBodNaBt", 22},
    {"Leg3MillionBt", 24},
    {"Leg1bis3MillBt", 25},
    {"Leg500000Bt", 26},
    {"Leg100000Bt", 27},
    {"Leg20000Bt", 28},
    {"LegU20000Bt", 29},
    {"LegCapitals1Bt", 30},
    {"LegCapitals2Bt", 31},
    {"LegTownNames", 32},
    {"PhysischKbt", 33},
    {"SatbildBt", 34},
    {"Opt_Halo", 42},
    {"Opt_Cross", 43},
    {"Opt_Stars", 44},
    {"Opt_Interactions", 41},
    {"OrthodromBt", 35},
    {"LoxodromBt", 36},
    {"GrosskreisBt", 37},
    {"OrthodromBt", 35},
    {"KilometerBt", 38},
    {"MeilenBt", 39},
    {"ProfileButton", 40},
    {"InfoLayer", 46},
};

void setIdentity(double m[16])
{
    // Indices 0, 5, 10 and 15 are the diagonal, in row and column order alike.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1 : 0;
}

} // namespace

CG3D_Engine::CG3D_Engine()
{
    // 32 words of 32 bits hold flags 0 to 1023, all cleared by the trailing parentheses. This has
    // to come before the first SetEngineFlag call.
    mFlags = new unsigned int[32]();
    mOsmCacheDeque = std::make_unique<std::deque<SOsmCachedTile>>();
    setIdentity(mModelViewMatrix);
    setIdentity(mTiltMatrix);
    setIdentity(mProjectionMatrix);
    setIdentity(mCameraViewMatrix);
    setIdentity(mViewMatrix);
    mCamera.Reset();
    CalcCenterPosition(nullptr);
    mShowCross = true;
    InitColorCodeTexture();
    // The flypath editor is made on first use.
    mToolDraw = new CGL_ToolDraw;
    // A second pointer to the same tool, not an owner; the destructor deletes through mToolDraw.
    mCurrentTool = mToolDraw;
    mLabelsFrozen = false;
    SetEngineFlag(EG3D_FLAG_START, true);
    mXmlServer = kCatalogueServer;
}

CG3D_Engine::~CG3D_Engine()
{
    // The program keeps its engine to the end; tests make and drop engines with the GL
    // context still current, so everything is released here.
    delete mHalo;
    delete mStarField;
    delete mCross;
    delete mZedore;
    for (CGL_EllipsoidPatched *e : mLevelZedore)
        delete e;
    for (CGL_EllipsoidPatched *e : mSegmentZedore)
        delete e;
    // The array must hold at least 50 texture names. GL ignores names that are 0, and the context
    // must still be current.
    if (mSplitTextures) {
        glDeleteTextures(50, mSplitTextures);
        delete[] mSplitTextures;
    }
    delete[] mFlags;
    delete mOsmApi;
    delete mToolDraw;
    delete mFlypathEdit;
}

std::string CG3D_Engine::GetDataFilePath(const char *name) const
{
    // Plain joining without a separator, so a non-empty folder must end in one: "data/" and
    // "daten/x.xml" give "data/daten/x.xml". A null name gives the folder itself.
    return mDataFolder + (name ? name : "");
}

bool CG3D_Engine::SLabelProjection::ProjectToWindow(
    const CVector3<double> &p, double *x, double *y) const
{
    // Before the first globe pass there is nothing stored yet.
    if (mEngine->mViewport[2] <= 0)
        return CGL_LabelEngine::ProjectToWindow(p, x, y);
    double z = 0;
    // The depth is computed but dropped, so a point on the far side of the globe also gives true.
    // The result is in GL window coordinates, y counted from the bottom.
    return gluProject(p.x, p.y, p.z, mEngine->mModelViewMatrix, mEngine->mProjectionMatrix,
               mEngine->mViewport, x, y, &z)
        == GL_TRUE;
}

CGL_LabelEngine &CG3D_Engine::GetLabelEngine()
{
    // Callers share this one object; a reference kept from earlier shows old view values until the
    // next call refreshes them.
    mLabelEngine.mHeightScale = mProfileScale;
    mLabelEngine.mFontSize = mLabelSizeFactor;
    mLabelEngine.mCameraDistance = mHeightKm;
    mLabelEngine.mHeading = mHeading;
    mLabelEngine.mTextureMode = mLandscape == ELANDSCAPE_SATELLITE ? 1 : 0;
    mLabelEngine.mLevel = mLevel;
    return mLabelEngine;
}

SGradnetzView CG3D_Engine::GetGradnetzView() const
{
    SGradnetzView v;
    v.mLevel = mLevel;
    v.mTilt = mTilt;
    v.mHeightKm = mHeightKm;
    v.mFrontLong = mFrontLong;
    v.mFrontLati = mFrontLati;
    // The matrices are copied, so the returned view stays unchanged when the engine moves on. The
    // sizes come from the target arrays, which must match the engine's.
    std::memcpy(v.mModelView, mModelViewMatrix, sizeof v.mModelView);
    std::memcpy(v.mCameraView, mCameraViewMatrix, sizeof v.mCameraView);
    std::memcpy(v.mProjection, mProjectionMatrix, sizeof v.mProjection);
    std::memcpy(v.mViewport, mViewport, sizeof v.mViewport);
    return v;
}

// Flags ------------------------------------------------------------------------------------

void CG3D_Engine::SetEngineFlag(int n, bool on)
{
    // The quotient by 32 picks the word and the remainder the bit: flag 45 is bit 13 of word 1. No
    // range check is made, so n must lie within 0 to 1023. The unsigned 1 keeps the shift into bit
    // 31 well defined.
    const unsigned int bit = 1u << (unsigned(n) % 32);
    if (on)
        mFlags[unsigned(n) / 32] |= bit;
    else
        mFlags[unsigned(n) / 32] &= ~bit;
}

void CG3D_Engine::ClearEngineFlag(int n)
{
    SetEngineFlag(n, false);
}

void CG3D_Engine::ToggleEngineFlag(int n)
{
    mFlags[unsigned(n) / 32] ^= 1u << (unsigned(n) % 32);
}

bool CG3D_Engine::GetEngineFlag(int n) const
{
    return (mFlags[unsigned(n) / 32] >> (unsigned(n) % 32)) & 1u;
}

void CG3D_Engine::InitFlagMap()
{
    for (const SFlagName &f : kFlagNames) {
        // Stored one higher than the flag number, which GetFlagId takes off again: 35 is kept as
        // 36.
        mFlagNumberMap[f.mName] = f.mNumber + 1;
        // insert keeps the first name of a number, so a repeated entry leaves the map as it is.
        mFlagIdMap.insert({f.mNumber, f.mName});
    }
}

const char *CG3D_Engine::GetMapName(int n) const
{
    // The returned pointer belongs to the map's string, so callers must not free it; an unlisted
    // number gives null.
    const auto it = mFlagIdMap.find(n);
    return it == mFlagIdMap.end() ? nullptr : it->second.c_str();
}

int CG3D_Engine::GetFlagId(const char *name) const
{
    if (!name)
        return 0;
    const auto it = mFlagNumberMap.find(name);
    // Unknown names give 0, which no table entry uses (the lowest is 9), so 0 can be read as "no
    // such flag".
    if (it == mFlagNumberMap.end())
        return 0;
    const int n = it->second - 1;
    return n < 0 ? 0 : n;
}

void CG3D_Engine::GetSetFlags(std::vector<int> *out) const
{
    out->clear();
    // 51 is the highest number in EG3D_Flag; a higher flag would not be reported until this bound
    // is raised. The list comes out in ascending order.
    for (int n = 0; n <= 51; ++n)
        if (GetEngineFlag(n))
            out->push_back(n);
}

// User folders -----------------------------------------------------------------------------

void CG3D_Engine::InitUserPath()
{
    // Fills mPaths, whose tile cache folder InitObjects reads, so this belongs before it.
    CPaths::InitUserPath(&mPaths, GlobalProgramTitle());
    OsmClearCache();
}

void CG3D_Engine::ClearOsmCacheFolder()
{
    mPaths.ClearOsmCacheFolder();
}

void CG3D_Engine::OsmClearCache() { }

void CG3D_Engine::SetBaseTileKind(int kind)
{
    mBaseTileKind = kind;
    // Both flags are set even when the kind stays the same.
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    SetEngineFlag(EG3D_FLAG_TILEUPDATE, true);
}

// Start-up ---------------------------------------------------------------------------------

void CG3D_Engine::LimitPictureSize()
{
    // Pictures from map files and the server are refused before decoding when they are larger
    // than the picture cap or than a texture can be.
    int side = CGraflib::MaxPictureSide();
    // Stays 0 if the query fails, and the test below then keeps the picture cap. The GL limit can
    // only lower it: a cap of 16384 with a limit of 8192 gives 8192.
    GLint textureSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSide);
    if (textureSide > 0 && textureSide < side)
        side = textureSide;
    CGraflib::SetMaxPictureSide(side);
}

void CG3D_Engine::InitObjects(int language)
{
    // Call once per engine with the GL context current. GLEW has to load its function pointers
    // before any later step uses them.
    glewExperimental = GL_TRUE;
    glewInit();
    glGetError(); // GLEW's probe may leave an error behind
    // Comes before the globe textures are loaded so that the lowered cap already applies to them.
    LimitPictureSize();

    InitLighting();
    InitErde();
    InitErde2();
    mCamera.mMatrix.LoadIdentity();

    // After an unclean end the tile cache may be half written: start it anew.
    if (GetEngineFlag(EG3D_FLAG_FAILSAFE))
        DeleteOsmCacheFiles(mPaths.mOsmCacheDir.c_str());
    if (!mOsmApi) {
        mOsmApi = new COsmApi;
        mOsmApi->SetDataFolder(mDataFolder);
    }
    InitTownFonts();

    OpenMapCache();

    mGradnetz.LoadTextTableau(mDataFolder);
    InitFlagMap();
    mStringList.SetDataFolder(mDataFolder);
    // The labels receive the engine's own label object, already filled with the start view, and
    // their data folder is set beforehand.
    mStringList.Init(GetLabelEngine(), unsigned(language));

    mHalo = new CGL_Halo;
    // A ring 4 units wide, from radius 22.8 to 26.8; the values and the texture are in place
    // before Init.
    mHalo->mSegments = 128;
    mHalo->mInner = 22.8f;
    mHalo->mOuter = 26.8f;
    mHalo->LoadTexture(GetDataFilePath("Resource1x/halo5.png").c_str());
    mHalo->Init("halo");

    mStarField = new CGL_StarField;
    mStarField->mCount = 10000;
    mStarField->Init("stars");

    mCross = new CGL_Cross;
    mCross->mHalfLength = 16;
    mCross->Init("cross");

    InitSzenenLokal();
    InitTileAttribution(GetDataFilePath("daten/heremaps.xml").c_str(),
        GetDataFilePath("daten/herelogo.png").c_str());
}
