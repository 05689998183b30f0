/*
 * Keeps the symbol definitions, their picture sheets and the list of entries placed on the globe.
 * Definitions come from set files or the built-in traffic-sign layout and are found by id; entries
 * name an id and get the pointer when resolved. The edit methods work on mSelectedSymbol, which
 * points into mSymbolList, so removing entries has to reset it and mClickedSymbol. Entries are
 * told apart by serial, with 0 for not yet numbered. Edits that change a quad clear FLAG_VERTICES,
 * so that the next Draw3D computes its corners again.
 */
#include "engine/CG3D_SymbolTable.h"

#include "util/CFileIO.h"
#include "util/CGraflibPng.h"
#include "util/GlobeUnits.h"
#include "util/StringUtil.h"

#include <sstream>

namespace {

// Position of the one program-wide listing of GetFirstSymbol / GetNextSymbol: the id last
// handed out, so that the listing survives changes of the tables.
bool gCursorValid = false;
unsigned gCursorId = 0;

// A field that does not start with a number gives zero instead of an error. Text after the number
// is ignored, so "12 px" reads as 12.
template <class T> T readNumber(const std::string &field)
{
    std::istringstream in(field);
    T value {};
    if (!(in >> value))
        return T {};
    return value;
}

// Reads a PNG sheet; the holder keeps the image object (and so its pixels) alive.
std::unique_ptr<CGraflibPng> readSheet(const char *path)
{
    std::unique_ptr<CGraflibPng> png(new CGraflibPng);
    bool ok = false;
    try {
        ok = png->Read(path);
    } catch (...) {
        ok = false;
    }
    if (!ok || !png->mData) {
        delete[] png->mData;
        png->mData = nullptr;
        return nullptr;
    }
    return png;
}

// Upload, then keep the pixels in blue-before-red order for the dialogs.
void makeSheet(CG3D_SymbolTexture &sheet, CGraflibPng *png)
{
    // SetTextureRect divides by this size, so a sheet has to pass through here before symbols are
    // cut from it.
    sheet.mWidth = png->mWidth;
    sheet.mHeight = png->mHeight;
    sheet.mBits = png->mBits;
    sheet.LoadTextureData(png, nullptr);
    // Swapping has to follow the upload, which takes the pixels in the order they were read.
    png->SwapRB();
    sheet.mTextureData = png;
}

// Traffic-sign sheets belong to the program, not to a table. Every set ever loaded stays
// until exit, so symbols of an earlier load never point at a freed sheet.
struct STrafficSheets
{
    std::unique_ptr<CG3D_SymbolTexture> mSheet[2];
    std::unique_ptr<CGraflibPng> mPng[2];
    // Also runs for a set given up halfway: if the second sheet cannot be read, the first one's
    // pixels are freed here.
    ~STrafficSheets()
    {
        for (auto &png : mPng) {
            if (png)
                png->FreePixels();
        }
    }
};

std::vector<std::unique_ptr<STrafficSheets>> &trafficSheets()
{
    static std::vector<std::unique_ptr<STrafficSheets>> sets;
    return sets;
}

// A pixel rectangle on one of the two traffic-sign sheets. The sheet number counts from 1, and a
// negative x0 ends the table.
struct SExtraSign
{
    int x0, y0, x1, y1, sheet;
};

// The order fixes the ids and the names taken from the text file, so a new sign belongs at the
// end, before the closing row.
const SExtraSign kExtraSigns[] = {
    {0, 810, 75, 900, 1},
    {75, 810, 150, 900, 1},
    {150, 810, 225, 900, 1},
    {225, 840, 320, 900, 1},
    {330, 810, 420, 900, 1},
    {430, 810, 520, 900, 1},
    {0, 900, 75, 990, 1},
    {80, 930, 170, 990, 1},
    {180, 930, 270, 990, 1},
    {280, 930, 390, 990, 1},
    {390, 920, 500, 990, 1},
    {530, 850, 600, 990, 1},
    {605, 850, 675, 990, 1},
    {685, 895, 745, 990, 1},
    {769, 847, 806, 986, 1},
    {827, 877, 868, 986, 1},
    {904, 859, 980, 930, 1},
    {903, 930, 977, 983, 1},
    {0, 0, 69, 92, 2},
    {78, 0, 143, 92, 2},
    {154, 0, 220, 92, 2},
    {228, 0, 294, 92, 2},
    {307, 0, 352, 92, 2},
    {365, 34, 470, 92, 2},
    {489, 26, 596, 92, 2},
    {619, 34, 707, 92, 2},
    {-1, 0, 0, 0, 0},
};

} // namespace

CG3D_SymbolTable::CG3D_SymbolTable() = default;

CG3D_SymbolTable::~CG3D_SymbolTable()
{
    // The images own the pixels that the sheets' mTextureData points to, so GetSymbolData must not
    // be used on these sheets afterwards.
    for (auto &png : mSheetImages)
        png->FreePixels();
}

// Reads the set line by line with running settings: ICONSCALE, SYMBOLTYPE and STARTID hold for the
// SYMBOL lines after them. False means the file could not be opened; unusable lines are skipped
// and still give true.
bool CG3D_SymbolTable::ReadSymbolSet(const char *path)
{
    CFileIO file;
    if (!path || !file.OpenFileRead(path, std::ios_base::in | std::ios_base::binary))
        return false;
    // Picture names are relative to the set file: for "data/set.txt" the folder is "data".
    std::string folder(path);
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos)
        folder.erase(slash);

    int nextId = 2000;
    float iconScale = 1.0f;
    int symbolType = 3;
    std::vector<std::string> f;
    // The file layer drops a last line without a line break; set files end with one.
    while (file.ReadStringVector(&f, '\t')) {
        if (f.empty())
            continue;
        const std::string &key = f[0];
        if (key == "TEXTURE") {
            if (f.size() < 3)
                continue;
            const unsigned index = readNumber<unsigned>(f[1]);
            const std::string picture = folder + "/" + f[2];
            std::unique_ptr<CGraflibPng> png = readSheet(picture.c_str());
            if (!png)
                continue;
            // The first sheet of an index stays, because symbols may already point at it; the new
            // picture's pixels are released.
            if (mTextures.count(index)) {
                png->FreePixels();
                continue;
            }
            CG3D_SymbolTexture &sheet = mTextures[index];
            sheet.mIndex = int(index);
            makeSheet(sheet, png.get());
            mSheetImages.push_back(std::move(png));
        } else if (key == "ICONSCALE") {
            if (f.size() >= 2)
                iconScale = readNumber<float>(f[1]);
        } else if (key == "STARTID") {
            if (f.size() >= 2)
                nextId = readNumber<int>(f[1]);
        } else if (key == "SYMBOLTYPE") {
            if (f.size() >= 2)
                symbolType = readNumber<int>(f[1]);
        } else if (key == "SYMBOL") {
            if (f.size() < 6)
                continue;
            CG3D_Symbol s;
            s.mId = nextId;
            s.mBaseScale = 1.0f;
            s.mIconScale = iconScale;
            s.mSymbolType = symbolType;
            s.mLinkType = readNumber<int>(f[2]);
            s.mName = f[4];
            s.mText = f[5];
            // The sheet must be set before SetTextureRect, which needs its size. A TEXTURE line
            // therefore has to come before the symbols using it; otherwise the symbol is stored
            // without a sheet and Drawable refuses it.
            s.mTexture = FindTexture(readNumber<unsigned>(f[1]));
            std::vector<std::string> rect;
            SplitString(f[3], &rect, ',');
            if (rect.size() == 4)
                s.SetTextureRect(readNumber<int>(rect[0]), readNumber<int>(rect[1]),
                    readNumber<int>(rect[2]), readNumber<int>(rect[3]));
            // The first definition of an id stays.
            mSymbols.emplace(unsigned(s.mId), s);
            // Counts on even when the id was taken and the definition dropped, so the ids of later
            // lines do not depend on what was loaded before.
            nextId = s.mId + 1;
        }
    }
    file.CloseFile();
    return true;
}

// Nothing is added unless both sheets can be read; a missing text file just leaves the names
// empty. On a repeated call the definitions already present stay and keep pointing at their
// earlier sheets.
void CG3D_SymbolTable::InitTrafficSigns(
    const char *sheet1, const char *sheet2, const char *textFile)
{
    std::unique_ptr<STrafficSheets> set(new STrafficSheets);
    for (auto &sheet : set->mSheet)
        sheet.reset(new CG3D_SymbolTexture);

    std::vector<std::string> names;
    CFileIO text;
    if (textFile && text.OpenFileRead(textFile, std::ios_base::in | std::ios_base::binary)) {
        std::string line;
        while (text.ReadLine(&line))
            names.push_back(line);
        text.CloseFile();
    }

    set->mPng[0] = readSheet(sheet1);
    if (!set->mPng[0])
        return;
    set->mPng[1] = readSheet(sheet2);
    if (!set->mPng[1])
        return;
    // Sizes and textures must be ready before the first add, which derives the texture rectangles
    // from them.
    for (int i = 0; i < 2; ++i)
        makeSheet(*set->mSheet[i], set->mPng[i].get());

    size_t nextName = 0;
    auto add = [&](int id, CG3D_SymbolTexture *sheet, int x0, int y0, int x1, int y1,
                   const char *label) {
        CG3D_Symbol s;
        s.mId = id;
        s.mBaseScale = 1.0f;
        s.mIconScale = 1.0f;
        // The tools dialog lists traffic signs as their own kind, apart from the economic
        // symbols of kind 0.
        s.mSymbolType = 2;
        // Signs carry no link; the dialogs pass the value through.
        s.mLinkType = 0;
        s.mName = nextName < names.size() ? names[nextName] : std::string();
        ++nextName;
        s.mText = label;
        s.mTexture = sheet;
        s.SetTextureRect(x0, y0, x1, y1);
        mSymbols.emplace(unsigned(id), s);
    };

    int id = 1000;
    // Nine rows of thirteen signs, each 75 by 90 pixels, take the ids 1000 to 1116. The extra
    // signs follow from 1117.
    for (int y = 0; y <= 720; y += 90) {
        for (int x = 0; x <= 900; x += 75)
            add(id++, set->mSheet[0].get(), x, y, x + 75, y + 90, "Sign");
    }
    for (const SExtraSign *e = kExtraSigns; e->x0 >= 0; ++e)
        add(id++, set->mSheet[e->sheet - 1].get(), e->x0, e->y0, e->x1, e->y1, "");

    // Moving the holder leaves the sheets where they are, so the pointers stored in the symbols
    // stay valid.
    trafficSheets().push_back(std::move(set));
}

CG3D_Symbol *CG3D_SymbolTable::FindSymbol(int id)
{
    auto it = mSymbols.find(unsigned(id));
    return it == mSymbols.end() ? nullptr : &it->second;
}

CG3D_SymbolTexture *CG3D_SymbolTable::FindTexture(unsigned index)
{
    auto it = mTextures.find(index);
    return it == mTextures.end() ? nullptr : &it->second;
}

int CG3D_SymbolTable::CountSymbols(int symbolType) const
{
    int n = 0;
    for (const auto &s : mSymbols) {
        if (s.second.mSymbolType == symbolType)
            ++n;
    }
    return n;
}

// Restarts the shared listing, although the method is const. A second listing begun meanwhile,
// even on another table, moves the same position.
bool CG3D_SymbolTable::GetFirstSymbol(int symbolType, CG3D_Symbol &out) const
{
    gCursorValid = false;
    return GetNextSymbol(symbolType, out);
}

bool CG3D_SymbolTable::GetNextSymbol(int symbolType, CG3D_Symbol &out) const
{
    // Continues at the first id above the last one handed out: after 2003 it looks from 2004 on,
    // even if 2003 itself is gone.
    auto it = gCursorValid ? mSymbols.upper_bound(gCursorId) : mSymbols.begin();
    for (; it != mSymbols.end(); ++it) {
        if (it->second.mSymbolType == symbolType) {
            out = it->second;
            gCursorValid = true;
            gCursorId = it->first;
            return true;
        }
    }
    // Past the end: later calls keep answering false.
    if (!mSymbols.empty()) {
        gCursorValid = true;
        gCursorId = mSymbols.rbegin()->first;
    }
    return false;
}

// Must run before entries are compared by serial: several unnumbered ones would all share 0, and
// deleting one would take the others along.
void CG3D_SymbolTable::NumberEntries()
{
    for (CG3D_SymbolEntry &e : mSymbolList) {
        if (e.mSerial == 0)
            e.mSerial = ++mEntryCounter;
    }
}

template <class Pred> void CG3D_SymbolTable::EraseEntries(Pred pick)
{
    for (auto it = mSymbolList.begin(); it != mSymbolList.end();) {
        if (pick(*it)) {
            // The pointers are compared and reset before the erase, while the element's address
            // still belongs to it.
            if (mSelectedSymbol == &*it)
                mSelectedSymbol = nullptr;
            if (mClickedSymbol == &*it)
                mClickedSymbol = nullptr;
            it = mSymbolList.erase(it);
        } else {
            ++it;
        }
    }
}

bool CG3D_SymbolTable::ResolveSymbol(CG3D_SymbolEntry &entry)
{
    // A failed lookup is not remembered, so an entry whose set is loaded later is found on a later
    // call.
    if (!entry.mSymbol)
        entry.mSymbol = FindSymbol(entry.mSymbolId);
    return entry.mSymbol != nullptr;
}

bool CG3D_SymbolTable::Drawable(CG3D_SymbolEntry &entry)
{
    return ResolveSymbol(entry) && entry.mSymbol->mTexture;
}

// The type picks the mode and the starting size; types other than 0 and 2 give a 2D entry. The new
// entry becomes the selected one. An unknown id returns false and changes nothing.
bool CG3D_SymbolTable::AddSymbolEntry(
    int id, int type, const double position[3], double heightKm, bool inRegion)
{
    CG3D_Symbol *symbol = FindSymbol(id);
    if (!symbol)
        return false;
    NumberEntries();
    CG3D_SymbolEntry e;
    e.mSerial = ++mEntryCounter;
    e.mSymbolId = id;
    e.mSymbol = symbol;
    e.mLongitude = position[0];
    e.mLatitude = position[1];
    e.mRadius = position[2];
    switch (type) {
    case 0:
        e.mFlags |= CG3D_SymbolEntry::FLAG_3D;
        e.mScale = (inRegion ? 0.1f : 3.0f) * symbol->mBaseScale;
        break;
    case 1: e.mScale = 0.75f; break;
    case 2:
        e.mFlags |= CG3D_SymbolEntry::FLAG_3D;
        // Grows with the camera height, so the symbol covers a similar part of the view from far
        // and near: at 100 km and base scale 1 the scale is 6.
        e.mScale = 0.06f * symbol->mBaseScale * heightKm;
        break;
    default: e.mScale = 1.0; break;
    }
    mSymbolList.push_back(e);
    // The old selection is read after the push_back, so this relies on the list keeping its
    // elements in place when one is added.
    if (mSelectedSymbol)
        mSelectedSymbol->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_SELECTED);
    mSelectedSymbol = &mSymbolList.back();
    mSelectedSymbol->mFlags |= CG3D_SymbolEntry::FLAG_SELECTED;
    return true;
}

CG3D_SymbolEntry *CG3D_SymbolTable::AppendSceneEntry(const CG3D_SymbolEntry &entry)
{
    // Older entries get their numbers first, so that serials follow the order of the list.
    NumberEntries();
    mSymbolList.push_back(entry);
    CG3D_SymbolEntry &e = mSymbolList.back();
    // Replaces whatever serial the copied entry had, as two entries with one serial would count as
    // the same.
    e.mSerial = ++mEntryCounter;
    e.mFlags |= CG3D_SymbolEntry::FLAG_SCENE;
    return &e;
}

CG3D_SymbolEntry *CG3D_SymbolTable::DeselectSymbol()
{
    CG3D_SymbolEntry *was = mSelectedSymbol;
    if (was)
        was->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_SELECTED);
    mSelectedSymbol = nullptr;
    return was;
}

// The last entry of the list takes over the selection. True means that an entry is selected
// afterwards; false comes back both when nothing was selected and when the last entry was just
// deleted.
bool CG3D_SymbolTable::DeleteSelectedSymbol()
{
    if (!mSelectedSymbol)
        return false;
    NumberEntries();
    const int serial = mSelectedSymbol->mSerial;
    EraseEntries([serial](const CG3D_SymbolEntry &e) { return e.mSerial == serial; });
    if (mSymbolList.empty()) {
        mSelectedSymbol = nullptr;
        return false;
    }
    mSelectedSymbol = &mSymbolList.back();
    mSelectedSymbol->mFlags |= CG3D_SymbolEntry::FLAG_SELECTED;
    return true;
}

void CG3D_SymbolTable::ClearSymbolEntries()
{
    // The counter is not reset, so new entries do not repeat the serials of cleared ones.
    mSymbolList.clear();
    mSelectedSymbol = nullptr;
    mClickedSymbol = nullptr;
}

void CG3D_SymbolTable::RemoveSceneSymbols()
{
    NumberEntries();
    std::vector<int> serials;
    for (const CG3D_SymbolEntry &e : mSymbolList) {
        if (e.mFlags & CG3D_SymbolEntry::FLAG_SCENE)
            serials.push_back(e.mSerial);
    }
    EraseEntries([&serials](const CG3D_SymbolEntry &e) {
        for (int s : serials) {
            if (s == e.mSerial)
                return true;
        }
        return false;
    });
}

// The angle is in radians, as CalcVertices passes the sum to cos and sin. One turn at most is
// added or removed: 6.0 + 0.5 becomes about 0.217. Steps should therefore stay below a full turn.
int CG3D_SymbolTable::RotateSelectedSymbol(float angle)
{
    if (mSelectedSymbol) {
        double r = mSelectedSymbol->mRotation + angle;
        if (r > 6.2831855)
            r -= 6.2831855;
        if (r < 0)
            r += 6.2831855;
        mSelectedSymbol->mRotation = r;
        mSelectedSymbol->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_VERTICES);
    }
    return 1;
}

int CG3D_SymbolTable::ScaleSelectedSymbol(float factor)
{
    if (mSelectedSymbol) {
        CG3D_SymbolEntry &e = *mSelectedSymbol;
        e.mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_VERTICES);
        e.mScale *= factor;
        // The limits hold for 2D entries, whose scale is in window pixels: 4.0 times 1.5 ends at
        // 5.0. A 3D scale may go beyond them, as type 2 entries start with a scale taken from the
        // camera height.
        if (!(e.mFlags & CG3D_SymbolEntry::FLAG_3D)) {
            if (e.mScale < 0.2)
                e.mScale = 0.2;
            if (e.mScale > 5.0)
                e.mScale = 5.0;
        }
    }
    return 1;
}

// Both offsets are in degrees. Unlike rotating and scaling, this returns 0 when nothing is
// selected.
int CG3D_SymbolTable::MoveSelectedSymbol(double dLong, double dLat)
{
    if (!mSelectedSymbol)
        return 0;
    mSelectedSymbol->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_VERTICES);
    mSelectedSymbol->mLongitude += dLong;
    mSelectedSymbol->mLatitude += dLat;
    return 1;
}

void CG3D_SymbolTable::SetSelectedSymbolHeight(double metres)
{
    if (!mSelectedSymbol)
        return;
    // The cast drops the fraction, so 12.9 metres count as 12.
    mSelectedSymbol->mRadius = 25.0 + HeightToGlobeUnits(int(metres));
    mSelectedSymbol->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_VERTICES);
}

std::string CG3D_SymbolTable::GetSelectedSymbolName()
{
    // Resolves the entry first, since one appended from a scene may not have its symbol pointer
    // yet.
    if (!mSelectedSymbol || !ResolveSymbol(*mSelectedSymbol))
        return std::string();
    return mSelectedSymbol->mSymbol->mName;
}

// The pointer leads into the list itself and is good until that entry is erased.
CG3D_SymbolEntry *CG3D_SymbolTable::GetLastSymbolEntry()
{
    return mSymbolList.empty() ? nullptr : &mSymbolList.back();
}
