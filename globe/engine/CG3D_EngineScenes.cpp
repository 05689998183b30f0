// Scene lists, the local scene store, and turning the globe into a scene document and back.
#include "engine/CG3D_Engine.h"

#include "engine/CG3D_SymbolTable.h"
#include "gl/CGL_TextString.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CTPXSzene.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// The two lists have two separate numberings, in opposite order: 3 and 4 are the reply types of
// ParseSzeneList, 0 and 1 the list kinds for reading and sorting. They must not be mixed.
enum ENetSceneList { ENETDATA_SZENELIST_VELTMAR = 3, ENETDATA_SZENELIST_USER = 4 };
enum ESceneListKind { ESCENELIST_USER = 0, ESCENELIST_VELTMAR = 1 };

const char kSceneListFile[] = "szenenliste.txt";
const char kScenePrefix[] = "scene_";
const char kSceneFile[] = "szene.xml";
// The fill work a scene's filled drawings may take together (half a second or so), so that
// many drawings each within their own budget do not add up to a frozen globe.
const double kMaxSceneFillWork = 5.0e6;

// Scenes of a list reply, ordered by number, then by name byte by byte.
struct SListOrder
{
    // Entries equal in both number and name count as the same one, so the set below keeps a
    // repeated scene once.
    bool operator()(const SSzeneListEntry &a, const SSzeneListEntry &b) const
    {
        if (a.mNumber != b.mNumber)
            return a.mNumber < b.mNumber;
        return a.mName < b.mName;
    }
};

// Reads a list reply up to its first NUL; false when the end line is missing.
bool parseUserList(const char *data, int length, std::vector<SSzeneListEntry> &out)
{
    // The lines "USERDIR START", "FILE Alps 12" and "USERDIR END", with tabs between the fields,
    // give one scene Alps with number 12 and the result true. FILE lines before the start line are
    // ignored.
    std::set<SSzeneListEntry, SListOrder> scenes;
    bool collecting = false, ended = false;
    int i = 0;
    while (i < length && data[i] != '\0' && !ended) {
        std::string line;
        while (i < length && data[i] != '\0' && data[i] != '\r' && data[i] != '\n')
            line += data[i++];
        // Takes a whole run of line ends at once, so CR LF and blank lines produce no empty lines.
        while (i < length && (data[i] == '\r' || data[i] == '\n'))
            ++i;
        std::vector<std::string> pieces;
        SplitStringAt(line, &pieces, '\t');
        if (pieces.size() < 2)
            continue;
        if (pieces[0] == "USERDIR") {
            if (pieces[1] == "START")
                collecting = true;
            else if (pieces[1] == "END")
                ended = true;
        } else if (pieces[0] == "FILE" && collecting && pieces.size() >= 3) {
            SSzeneListEntry e;
            e.mName = pieces[1];
            e.mNumber = unsigned(std::strtoul(pieces[2].c_str(), nullptr, 10));
            // strtoul also accepts blanks and signs, and would turn "-1" into a huge number. A
            // field that does not begin with a digit therefore counts as 0.
            if (pieces[2].empty() || pieces[2][0] < '0' || pieces[2][0] > '9')
                e.mNumber = 0;
            scenes.insert(e);
        }
    }
    // The scenes are handed out even when the end line is missing; the result tells the caller
    // whether the list is complete.
    out.assign(scenes.begin(), scenes.end());
    return ended;
}

} // namespace

// Lists --------------------------------------------------------------------------------------

bool CG3D_Engine::ParseSzeneList(int type, const char *data, int length)
{
    std::vector<SSzeneListEntry> *target = nullptr;
    if (type == ENETDATA_SZENELIST_VELTMAR)
        target = &mVeltmarSzeneList;
    else if (type == ENETDATA_SZENELIST_USER)
        target = &mUserSzeneList;
    if (!target) {
        ShowMessageBox("Unhandled switch in CG3D_Engine::ParseSzeneList");
        return false;
    }
    // A reply without its end line is cut short: the list in hand stays.
    std::vector<SSzeneListEntry> scenes;
    // Null data is read as an empty reply, which has no end line and so fails like one cut short.
    if (!parseUserList(data ? data : "", data ? length : 0, scenes))
        return false;
    *target = std::move(scenes);
    return true;
}

// True only when a complete list does not hold the name. For a reply cut short the answer is
// false, since the name could stand in the part that did not arrive.
bool CG3D_Engine::SceneListLacks(const char *data, int length, const std::string &name)
{
    std::vector<SSzeneListEntry> scenes;
    if (!parseUserList(data ? data : "", data ? length : 0, scenes))
        return false;
    return std::none_of(scenes.begin(), scenes.end(),
        [&name](const SSzeneListEntry &e) { return e.mName == name; });
}

// Fills the same mUserSzeneList that a user list reply replaces, so the lookups by name and index
// work alike for both sources. Without a local store the list stays as it is.
void CG3D_Engine::FillUserSzeneListLokal()
{
    if (mSzenenLokal)
        mSzenenLokal->FillUserSzeneList(mUserSzeneList);
}

bool CG3D_Engine::UserSceneHasName(const std::string &name) const
{
    return std::any_of(mUserSzeneList.begin(), mUserSzeneList.end(),
        [&name](const SSzeneListEntry &e) { return e.mName == name; });
}

// index counts in the list's present order, so SortSzeneList or a new reply can change which scene
// it means. An unknown kind or an index out of range leaves *entry alone.
bool CG3D_Engine::GetSzeneListEntry(int kind, int index, SSzeneListEntry *entry) const
{
    const std::vector<SSzeneListEntry> *list = kind == ESCENELIST_USER ? &mUserSzeneList
        : kind == ESCENELIST_VELTMAR                                   ? &mVeltmarSzeneList
                                                                       : nullptr;
    if (!list || index < 0 || size_t(index) >= list->size())
        return false;
    *entry = (*list)[size_t(index)];
    return true;
}

// Order 0 sorts by name, order 1 by number with the highest first, and other values leave the list
// alone. The sorts are stable: sorting by name and then by number keeps the names in order within
// one number.
void CG3D_Engine::SortSzeneList(int kind, int order)
{
    std::vector<SSzeneListEntry> *list = kind == ESCENELIST_USER ? &mUserSzeneList
        : kind == ESCENELIST_VELTMAR                             ? &mVeltmarSzeneList
                                                                 : nullptr;
    if (!list)
        return;
    if (order == 0)
        std::stable_sort(
            list->begin(), list->end(), [](const SSzeneListEntry &a, const SSzeneListEntry &b) {
                return CompareUmlautLess(a.mName, b.mName, true);
            });
    else if (order == 1)
        std::stable_sort(
            list->begin(), list->end(), [](const SSzeneListEntry &a, const SSzeneListEntry &b) {
                return a.mNumber > b.mNumber;
            });
}

// Local store --------------------------------------------------------------------------------

void CG3D_Engine::InitSzenenLokal()
{
    // Replaces a store already in memory, then reads its list from the scenes folder.
    mSzenenLokal = std::make_unique<CG3D_LocalScene>(kScenePrefix, true);
    mSzenenLokal->Read(mPaths.mScenes + kPathSeparator + kSceneListFile);
}

// Makes the store on first use, so saving works without InitSzenenLokal. The store picks the file
// name for the scene, and an empty one means that it did not take the scene.
bool CG3D_Engine::SaveSzeneLokal(const std::string &name, const char *data, int length)
{
    if (!mSzenenLokal)
        InitSzenenLokal();
    const std::string file = mSzenenLokal->AddScene(name);
    if (file.empty())
        return false;
    const std::string path = mPaths.mScenes + kPathSeparator + file;
    // A negative length is written as an empty file.
    return WriteFileAtomically(path.c_str(), data, length < 0 ? 0 : length);
}

// The store gives up the name and reports its file, which is then removed. Unlike saving, this
// does not make a store: without one the result is false.
bool CG3D_Engine::DeleteSzeneLokal(const std::string &name)
{
    std::string file;
    if (!mSzenenLokal || !mSzenenLokal->DeleteScene(name, &file))
        return false;
    std::remove((mPaths.mScenes + kPathSeparator + file).c_str());
    return true;
}

// Scene operations ---------------------------------------------------------------------------

void CG3D_Engine::SetSzeneSymbolList(CTPXSzene &scene)
{
    // The scene only borrows the table's list, so the symbol table must outlive it. Both callers
    // keep their scene local to one call.
    scene.mSymbolEntryVec = mSymbolTable ? &mSymbolTable->mSymbolList : nullptr;
}

// Counterpart of the label loop at the end of ActivateSzene: a field added to one has to be added
// to the other, or it is lost on reloading. The label's size travels as the scene's scale.
void CG3D_Engine::FillSzeneUserTexts(CTPXSzene &scene)
{
    scene.mUserTextVec.clear();
    std::vector<SUserString> labels;
    mStringList.GetUserStrings(labels);
    for (const SUserString &l : labels) {
        SSzeneUserText t;
        t.mText = l.mText;
        t.mLongitude = l.mLon;
        t.mLatitude = l.mLat;
        t.mAltitude = l.mAltitude;
        t.mRotation = l.mRotation;
        t.mScale = l.mSize;
        scene.mUserTextVec.push_back(t);
    }
}

// Collects the view, document, layers, labels and drawings into a scene and writes it to one fixed
// file in the scenes folder, so each call replaces the file of the last. The result is its path,
// or an empty string when writing fails. doc and legendStates may be null, and their parts are
// then left out.
std::string CG3D_Engine::CreateSceneXmlFile(const std::string &name, const std::string &owner,
    const SDocSzene *doc, const std::map<int, bool> *legendStates)
{
    const std::string path = mPaths.mScenes + kPathSeparator + kSceneFile;
    CTPXSzene scene;
    scene.mName = name;
    // The centre comes from the values CalcCenterPosition stored, so they must be up to date
    // before saving.
    scene.mLongitude = mFrontLong;
    scene.mLatitude = mFrontLati;
    scene.mAltitude = mHeightKm;
    scene.mRotation = mHeading;
    scene.mTilt = mTilt;
    if (doc) {
        scene.mDocPage = doc->mPageCode;
        scene.mDocAtlas = doc->mAtlas;
        scene.mDocTransparency = double(doc->mTransparency);
    }
    if (legendStates) {
        std::map<int, std::string> names;
        InitSzeneLayerMaps(nullptr, &names);
        for (const auto &state : *legendStates) {
            const auto it = names.find(state.first);
            // Only layers that are switched on and have a scene name are saved; numbers without a
            // name are passed over.
            if (state.second && it != names.end())
                scene.mLayerVec.push_back(it->second);
        }
    }
    FillSzeneUserTexts(scene);
    SetSzeneSymbolList(scene);
    // Borrowed like the symbol list: the drawings must stay unchanged until the file is written
    // below.
    if (mToolDraw)
        scene.mDrawPolygons = &mToolDraw->mPolygonList;
    scene.mOwner = owner;
    static const char *const kTextures[] = {"phy", "sat", "pol"};
    // The landscape number picks the name, so 1 gives "sat"; a number outside 0 to 2 gives "?".
    scene.mTexture = (mLandscape >= 0 && mLandscape < 3) ? kTextures[mLandscape] : "?";
    // A file left from an earlier save must not pass for this one.
    return scene.WriteXmlFile(path, true) == 0 ? path : std::string();
}

// Parses first and touches camera, layers, drawings and labels only if that worked; after a parse
// error only the relief flag has changed. Layer states go into legendStates and document data into
// doc, for the caller to apply. Either may be null.
void CG3D_Engine::ActivateSzene(
    const char *data, int length, SDocSzene *doc, std::map<int, bool> *legendStates)
{
    CTPXSzene scene;
    ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    SetSzeneSymbolList(scene);
    scene.mTempFolder = mPaths.mTemp;
    scene.ParseXmlContent(data, length);
    if (scene.mErrorCount != 0) {
        ShowMessageBox("ParseXmlContent Error");
        return;
    }
    mHeading = scene.mRotation;
    mTilt = scene.mTilt;
    GotoLongLat(scene.mLongitude, scene.mLatitude);
    SetHeightKm(scene.mAltitude);
    // Comes after the position and height, so that the level is worked out from the new view.
    UpdateLevel();

    if (legendStates) {
        std::map<std::string, int> numbers;
        InitSzeneLayerMaps(&numbers, nullptr);
        AddAllLayerNumbers(*legendStates);
        auto turnOn = [&](const std::string &name) {
            const auto it = numbers.find(name);
            // The map's numbers are one higher than the legend's keys: a value of 5 switches on
            // key 4, and 0 or less stands for no layer. Names the map does not know are ignored.
            if (it != numbers.end() && it->second > 0)
                (*legendStates)[it->second - 1] = true;
        };
        turnOn(scene.mTexture);
        for (const std::string &layer : scene.mLayerVec)
            turnOn(layer);
    }

    // The previous scene's lines must go before the new ones arrive, or both would be shown.
    if (mToolDraw)
        mToolDraw->RemoveSceneLines();
    // Adds the lines the parser refused to the filled drawings that cost too much, so one message
    // covers both.
    const int leftOut = scene.mRefusedLines + AddSzeneDrawings(scene.mLineVec);
    if (leftOut > 0) {
        ShowMessageBoxText(QString::fromUtf8("Die Szene enthält %1 Zeichnung(en) mit mehr als %2 "
                                             "Punkten oder zu vielen Überschneidungen; sie "
                                             "werden nicht gezeigt.")
                               .arg(leftOut)
                               .arg(CTPXSzene::kMaxLineVertices));
    }

    // A page code of 0 or less means a scene without a document; doc then stays untouched and the
    // start flag stays set if it was.
    if (doc && scene.mDocPage > 0) {
        doc->mValid = true;
        doc->mPageCode = scene.mDocPage;
        doc->mAtlas = scene.mDocAtlas;
        doc->mTransparency = float(scene.mDocTransparency);
        ClearEngineFlag(EG3D_FLAG_START);
    }

    // The scene's labels replace the user labels present now instead of joining them.
    mStringList.ClearUserStrings();
    for (const SSzeneUserText &t : scene.mUserTextVec) {
        SUserString s;
        s.mText = t.mText;
        s.mLon = t.mLongitude;
        s.mLat = t.mLatitude;
        s.mAltitude = t.mAltitude;
        s.mSize = t.mScale;
        s.mRotation = t.mRotation;
        mStringList.AddSceneString(s);
    }
    UpdateLabelVisibility();
}

// Loads a stored scene in two steps: read and check it, then apply it. beforeApply may be empty;
// it runs only once the file has passed the check and before the globe changes, so it still sees
// the old view.
bool CG3D_Engine::ActivateSzeneLokal(const std::string &name, SDocSzene *doc,
    std::map<int, bool> *legendStates, const std::function<void()> &beforeApply)
{
    // Checked before anything goes: a file missing or cut short leaves the globe as it was.
    std::string bytes;
    if (!ReadSzeneLokal(name, &bytes) || !CTPXSzene::HoldsDocument(bytes.data(), int(bytes.size())))
        return false;
    ClearEngineFlag(EG3D_FLAG_RELIEFCHANGED);
    if (beforeApply)
        beforeApply();
    ActivateSzene(bytes.data(), int(bytes.size()), doc, legendStates);
    return true;
}

// *bytes is written only on success. The buffer's length is used, not a closing NUL, so bytes of 0
// inside the file are kept.
bool CG3D_Engine::ReadSzeneLokal(const std::string &name, std::string *bytes) const
{
    std::string file;
    if (!mSzenenLokal || !mSzenenLokal->GetSzeneFilename(name, &file))
        return false;
    int length = 0;
    std::unique_ptr<char[]> data(ReadFileToBuffer(mPaths.mScenes + kPathSeparator + file, &length));
    if (!data)
        return false;
    bytes->assign(data.get(), size_t(length));
    return true;
}

// Rebuilds drawings from a flat list of records. Freehand and polygon records begin a new drawing,
// while DRAWMODE_LINIE adds its points to the one still open. A filled freehand record, two
// DRAWMODE_LINIE records and a polygon thus give two drawings, the first filled when the polygon
// begins. Returns how many filled drawings were left out.
int CG3D_Engine::AddSzeneDrawings(const std::vector<std::unique_ptr<SSzeneLine>> &lines)
{
    if (!mToolDraw)
        return 0;
    CGL_ToolDraw &tool = *mToolDraw;
    // Scene points are placed as they were saved, whatever line tool is chosen now.
    const int savedMode = tool.mMode;
    tool.mMode = ETOOLMODE_PEN;
    enum { NONE, OPEN, OPEN_FILLED } state = NONE;
    int leftOut = 0;
    double workLeft = kMaxSceneFillWork;
    // Finishes the open drawing, if there is one. TessellateLast and DeleteLast act on the newest
    // line, so this must run before the next NewLine.
    auto close = [&]() {
        if (state == NONE)
            return;
        tool.EndLine();
        // A filled drawing too costly to fill, alone or after the others, is left out (and
        // counted for the message).
        double work = 0;
        if (state == OPEN_FILLED) {
            // Each drawing may use its own limit or what is left for the scene, whichever is less:
            // after one of 3 million, at most 2 million remain. A failed one takes nothing off, so
            // a cheaper one later can still fit.
            if (tool.TessellateLast(
                    mProfileScale, std::min(CGL_ToolDraw::kMaxFillWork, workLeft), &work)) {
                workLeft -= work;
            } else {
                tool.DeleteLast();
                ++leftOut;
            }
        }
        state = NONE;
    };
    // Bits that describe a moment of editing, not the line.
    const unsigned int transient = EPOLY_FLAG_EDIT | EPOLY_FLAG_SELECTED | EPOLY_FLAG_ERASED;
    static const float kDefaultColour[4] = {1, 0, 0, 1};
    for (const auto &line : lines) {
        // A record without a colour is drawn in opaque red.
        const SLineStyle *style
            = tool.AddStyle(line->mColor ? line->mColor.get() : kDefaultColour, line->mWidth);
        const std::vector<double *> *points = &line->mVertex;
        switch (line->mDrawMode) {
        case DRAWMODE_FREIHAND:
            close();
            // The saved flags replace those from NewLine, apart from the editing bits, and the
            // filled flag among them decides whether closing fills the drawing.
            tool.NewLine(*style)->mFlags = (line->mFlags & ~transient) | EPOLY_FLAG_SCENE;
            state = (line->mFlags & EPOLY_FLAG_FILLED) ? OPEN_FILLED : OPEN;
            break;
        case DRAWMODE_LINIE: break;
        case DRAWMODE_FREIHAND_FUELL:
            close();
            tool.NewLine(*style)->mFlags |= EPOLY_FLAG_SCENE;
            state = OPEN_FILLED;
            break;
        case DRAWMODE_POLY: {
            close();
            SPoly *poly = tool.NewLine(*style);
            // Clears the filled flag NewLine may have set, so that this mode stays an outline; the
            // other flags are kept.
            poly->mFlags = (poly->mFlags & ~EPOLY_FLAG_FILLED) | EPOLY_FLAG_SCENE;
            state = OPEN;
            // Polygon records take their points from mControl, where the freehand ones use
            // mVertex.
            points = &line->mControl;
            break;
        }
        case DRAWMODE_POLY_FUELL:
            close();
            tool.NewLine(*style)->mFlags |= EPOLY_FLAG_FILLED | EPOLY_FLAG_SCENE;
            state = OPEN_FILLED;
            points = &line->mControl;
            break;
        // A skipped record does not close the open drawing, so a DRAWMODE_LINIE after it still
        // extends that one.
        default:
            // Arrows and unknown modes have no geometry here; the rest of the scene stays.
            continue;
        }
        // The record's flag decides how its points are read, separately for each record, so one
        // drawing can mix both kinds.
        for (const double *p : *points) {
            if (line->mFlags & EPOLY_FLAG_PROJECTED)
                tool.AddProjectedPoint(p[0], p[1], p[2]);
            else
                tool.AddPoint(p[0], p[1], p[2], false);
        }
    }
    // The last drawing has no successor to close it; without this call it would be neither ended
    // nor filled. It comes before the mode is put back, so that it too ends in pen mode.
    close();
    tool.mMode = savedMode;
    return leftOut;
}

void CG3D_Engine::RemoveSzeneDrawings()
{
    if (mToolDraw)
        mToolDraw->RemoveSceneLines();
}
