/*
 * Keeps the labels in TextList, which owns them, and narrows them down before they reach the
 * screen. CheckVisible fills mVisibleVec with plain pointers to the labels that suit the camera
 * distance and the segments on screen; Draw, DrawColorCodes and StringAt work on that selection. A
 * label that is added or switched on therefore appears only after the next CheckVisible, and code
 * that removes labels takes them out of mVisibleVec too. SetParams must run first, since loading,
 * saving and the visibility check do nothing without it. Bits in mFlags carry the on, selected and
 * highlighted states between the methods.
 */
#include <GL/glew.h>

#include "gl/CGL_StringList.h"

#include "gl/CGL_FontTableau.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_TableauList.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/GreatCircle.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <sstream>

namespace {
// Shared by all lists, and -1 until the first highlight; HighlightLabel uses it to find the label
// that was marked before.
int gLastHighlightId = -1;
}

void CGL_StringList::SetParams(
    CGL_LabelEngine *engine, double baseRadius, double sphereRadius, int firstId, unsigned kind)
{
    // Labels keep a pointer to mParams, so new values here reach them all, and the list must stay
    // at its address while it holds labels.
    mParams.mEngine = engine;
    mParams.mBaseRadius = baseRadius;
    mParams.mSphereRadius = sphereRadius;
    mNextId = firstId;
    mKind = kind;
    mWholeLabelMode = true;
    mInitialized = true;
}

bool CGL_StringList::Load(
    const unsigned char *data, size_t size, const CGL_TableauList &tableaux, double distance)
{
    if (!mInitialized)
        return false;
    CByteReader in(data, size);
    char tag[4];
    int32_t version = 0, count = 0;
    if (!in.Bytes(tag, 4) || !in.Get(&version))
        return false;
    if (version < 257 || version > 259) {
        std::ostringstream s;
        s << "Falsche Datei-Version, ist: " << version << " soll " << 259;
        ShowMessageBoxStream(s);
        return false;
    }
    if (!in.Get(&count))
        return false;
    // The count only limits the loop: with 500 announced and 320 whole labels in the data, 320 are
    // kept and the result is still true.
    for (int32_t i = 0; i < count; ++i) {
        auto label = std::make_unique<CGL_TextString>();
        int fontId = 0;
        if (!label->Read(in, version, &mParams, &fontId))
            break; // the file ends inside this label: keep what was whole
        label->mVertexParams = &mParams;
        label->mRealSize = label->mSize;
        label->mFont = tableaux.Find(unsigned(fontId));
        label->mTabId = uint16_t(fontId);
        // Fits the letter spacing to the current camera distance: a reference of 2000 and a
        // distance of 3000 give 1.5 times 1.2, or 1.8. A zero reference is left out, as it would
        // be divided by.
        if (label->mSpacingMode > 1 && label->mRefDistance != 0)
            label->ScaleSpacing(distance / label->mRefDistance * 1.2);
        // Spaced for the current distance already: later zooms scale it from the list's scale.
        label->mAppliedScale = mScale;
        if (label->mFont) {
            label->CheckFontCategory();
            label->CalcVertexParams(false);
        }
        // Loaded labels start switched off, whatever their stored flags say, and CheckVisible
        // passes over them until the bit is set.
        label->mFlags &= ~unsigned(CGL_TextString::FLAG_ON);
        TextList.push_back(std::move(label));
    }
    return true;
}

bool CGL_StringList::LoadFile(const char *path, const CGL_TableauList &tableaux, double distance)
{
    if (!mInitialized)
        return false;
    int length = 0;
    std::unique_ptr<char[]> bytes(ReadFileToBuffer(path, &length));
    if (!bytes || length < 0)
        return false;
    Load(reinterpret_cast<const unsigned char *>(bytes.get()), size_t(length), tableaux, distance);
    return true;
}

void CGL_StringList::Save(std::string &out, double scale) const
{
    if (!mInitialized)
        return;
    // The header is 12 bytes: tag, version and count in the order Load reads them, in the
    // machine's own byte order. The version is the newest one Load takes.
    const int32_t version = 259, count = int32_t(TextList.size());
    out.append("SLST", 4);
    out.append(reinterpret_cast<const char *>(&version), 4);
    out.append(reinterpret_cast<const char *>(&count), 4);
    for (const auto &label : TextList)
        label->Write(out, scale);
}

bool CGL_StringList::SaveFile(const char *path, double scale) const
{
    std::string bytes;
    Save(bytes, scale);
    return WriteFileAtomically(path, bytes.data(), qint64(bytes.size()));
}

CGL_TextString *CGL_StringList::AddString(const char *text, CGL_FontTableau *font, double lon,
    double lat, double altitude, double size, double rotation, bool colour)
{
    auto owned = std::make_unique<CGL_TextString>();
    CGL_TextString *label = owned.get();
    TextList.push_back(std::move(owned));
    label->mVertexParams = &mParams;
    label->mAltitude = altitude;
    label->SetText(text, font, lon, lat, size);
    // Runs with the new label already in the list, so nothing stays selected; a caller that wants
    // the new label selected sets its flag afterwards, as AddUserString does.
    DeselectAll();
    label->mRealSize = size;
    label->mId = mNextId++;
    label->mMinAltitude = 0;
    label->mMaxAltitude = 20000;
    label->mFlags |= 0x100041;
    if (rotation != 0)
        label->Rotate(rotation, true);
    if (colour)
        label->mTextFlags |= 0x10000;
    mWholeLabelMode = true;
    return label;
}

// A label passes when it is switched on, lies in its distance range, has a font and has at least
// one character in a segment on screen. Each character gets its own 0x1 bit for that, so a long
// name may be partly on screen. At level 0 the segments are not asked and every character counts.
void CGL_StringList::CheckVisible(
    const std::set<CSegment> &segments, int level, double distance, double scale)
{
    if (!mInitialized)
        return;
    mVisibleVec.clear();
    auto inRange = [](const STextChar &c) {
        return c.mLon >= -180 && c.mLon <= 180 && c.mLat >= -90 && c.mLat <= 90;
    };
    for (const auto &owned : TextList) {
        CGL_TextString *label = owned.get();
        if (!(label->mFlags & CGL_TextString::FLAG_ON))
            continue;
        // The lower bound is excluded and the upper one included, so of two labels with ranges 400
        // to 800 and 800 to 1600 only the first passes at 800.
        if (!(label->mMinAltitude < distance && distance <= label->mMaxAltitude))
            continue;
        if (!label->mFont || label->mChars.empty() || !inRange(label->mChars[0]))
            continue;
        bool visible = false, skipped = false;
        for (STextChar &c : label->mChars) {
            // One position outside the valid degrees drops the whole label, even if earlier
            // characters were on screen.
            if (!inRange(c)) {
                skipped = true;
                break;
            }
            bool shown = level == 0;
            if (!shown)
                shown = segments.count(CSegment(level, c.mLon, c.mLat)) != 0;
            if (shown) {
                c.mFlags |= 0x1;
                visible = true;
            } else {
                c.mFlags &= ~0x1u;
            }
        }
        if (skipped || !visible)
            continue;
        if (label->mFlipped != mFlipped)
            label->Reverse();
        label->CalcRealSize(distance, scale);
        // Runs after CalcRealSize, as in RecalcAll; a list whose kind is not 0, such as the user
        // labels, skips this step.
        if (mKind == 0)
            label->CalcVertexParams(false);
        mVisibleVec.push_back(label);
    }
}

std::string LabelName(const CGL_TextString &label)
{
    const unsigned char kMapDot = 158;
    std::string name;
    for (const STextChar &c : label.mChars)
        if (c.mCode != kMapDot)
            name += char(c.mCode);
    const size_t first = name.find_first_not_of(' ');
    // Nothing but blanks and dots: stop here, since the trimming below needs at least one other
    // character. Blanks inside a name stay, so a dot followed by ' New York ' gives 'New York'.
    if (first == std::string::npos)
        return std::string();
    return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

bool LabelPlace(const CGL_TextString &label, double *lon, double *lat)
{
    if (label.mChars.empty())
        return false;
    const unsigned char kMapDot = 158;
    // Without a dot the middle character stands for the place: index 2 for four characters and for
    // five. With several dots the first one counts.
    const STextChar *place = &label.mChars[label.mChars.size() / 2];
    for (const STextChar &c : label.mChars)
        if (c.mCode == kMapDot) {
            place = &c;
            break;
        }
    *lon = place->mLon;
    *lat = place->mLat;
    return true;
}

namespace {

// A name alone does not make the same place: a country and its capital, or two towns, may
// share one. Farther apart than this they are two places and both keep their names.
const double kSamePlaceKm = 10.0;

// Looks up the name first and measures distances only for places that share it; one of them closer
// than 10 km is enough. A label without characters has no place and does not match.
bool NamedNearby(const CGL_TextString &label, const NamedPlaces &named)
{
    const auto range = named.equal_range(LabelName(label));
    if (range.first == range.second)
        return false;
    double lon = 0, lat = 0;
    if (!LabelPlace(label, &lon, &lat))
        return false;
    for (auto it = range.first; it != range.second; ++it)
        if (GreatCircleDistanceKm(lon, lat, it->second.mLon, it->second.mLat) < kSamePlaceKm)
            return true;
    return false;
}

} // namespace

void CGL_StringList::Draw(const NamedPlaces *namedElsewhere)
{
    mDrawnVec.clear();
    if (!mInitialized) {
        ShowMessageBox("***** CGL_StringList init=false");
        return;
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glLineWidth(1);
    for (CGL_TextString *label : mVisibleVec) {
        // Asked again because a label may have been switched off since CheckVisible ran.
        if (!(label->mFlags & CGL_TextString::FLAG_ON))
            continue;
        if (namedElsewhere && !namedElsewhere->empty() && NamedNearby(*label, *namedElsewhere))
            continue;
        label->Draw();
        mDrawnVec.push_back(label);
    }
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    const float white[4] = {1, 1, 1, 1};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
}

void CGL_StringList::DrawColorCodes() const
{
    for (CGL_TextString *label : mVisibleVec)
        label->DrawColorCode();
}

// Only adds the selected flag; taking it off the label selected before is up to the caller, as in
// UserStringClicked.
CGL_TextString *CGL_StringList::StringClicked(const CGL_LabelEngine &engine, int x, int y)
{
    CGL_TextString *label = StringAt(engine, x, y);
    if (label)
        label->mFlags |= CGL_TextString::FLAG_SELECTED;
    return label;
}

// Tests against the upright box around four outer corners, so a slanted label also answers beside
// its letters. Where boxes overlap, the label that comes first in mVisibleVec wins. A label with a
// corner that cannot be projected is passed over. x and y must be in the window coordinates that
// ProjectToWindow gives.
CGL_TextString *CGL_StringList::StringAt(const CGL_LabelEngine &engine, int x, int y) const
{
    for (CGL_TextString *label : mVisibleVec) {
        if (!(label->mFlags & CGL_TextString::FLAG_ON) || label->mChars.empty())
            continue;
        const STextChar &first = label->mChars.front(), &last = label->mChars.back();
        const CVector3<double> corners[4]
            = {first.mCorner[1], first.mCorner[3], last.mCorner[0], last.mCorner[2]};
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        bool ok = true;
        for (const auto &c : corners) {
            double wx, wy;
            if (!engine.ProjectToWindow(c, &wx, &wy)) {
                ok = false;
                break;
            }
            minX = std::min(minX, wx), maxX = std::max(maxX, wx);
            minY = std::min(minY, wy), maxY = std::max(maxY, wy);
        }
        if (ok && x >= minX && x <= maxX && y >= minY && y <= maxY)
            return label;
    }
    return nullptr;
}

void CGL_StringList::Clear()
{
    mVisibleVec.clear();
    TextList.clear();
}

void CGL_StringList::RemoveLast()
{
    if (TextList.empty())
        return;
    CGL_TextString *last = TextList.back().get();
    // Must happen before pop_back frees the label, or the next Draw would follow a dangling
    // pointer.
    mVisibleVec.erase(std::remove(mVisibleVec.begin(), mVisibleVec.end(), last), mVisibleVec.end());
    TextList.pop_back();
}

CGL_TextString *CGL_StringList::FindById(int id) const
{
    for (const auto &label : TextList)
        if (label->mId == id)
            return label.get();
    return nullptr;
}

bool CGL_StringList::HighlightLabel(int id, bool on)
{
    CGL_TextString *label = FindById(id);
    if (!label)
        return false;
    // Clearing the previous label first lets the same id be highlighted twice: its bits go off
    // here and come back below. 0xB joins 0x1, 0x2 and 0x8, so losing the highlight also switches
    // a label off and deselects it.
    if (CGL_TextString *previous = FindById(gLastHighlightId))
        previous->mFlags &= ~0xBu;
    gLastHighlightId = id;
    if (on)
        label->mFlags |= 0xB;
    else
        label->mFlags &= ~0xBu;
    label->CalcVertexParams(false);
    return true;
}

bool CGL_StringList::GetLabelPosition(int id, double *lon, double *lat)
{
    CGL_TextString *label = FindById(id);
    if (!label || label->mChars.empty())
        return false;
    label->CalcVertexParams(false);
    label->CornerToPosition(int(label->mChars.size() / 2), 1, lon, lat);
    return true;
}

const char *CGL_StringList::GetLabelText(int id) const
{
    const CGL_TextString *label = FindById(id);
    return label ? label->GetText() : "??";
}

bool CGL_StringList::GetLabelCategoryName(int id, std::string &name) const
{
    const CGL_TextString *label = FindById(id);
    if (!label)
        return false;
    name = label->GetCategoryName();
    return true;
}

int CGL_StringList::GetLabelMinAltitude(int id) const
{
    const CGL_TextString *label = FindById(id);
    // An unknown id also gives 400, so the result does not tell it from a label that starts there.
    return label ? label->mMinAltitude : 400;
}

// Appends to out and returns its whole size: with 3 entries already in it and 2 matches the result
// is 5.
int CGL_StringList::FindLabels(std::vector<CGL_TextString *> &out, const char *search) const
{
    for (const auto &label : TextList)
        if (label->MatchesText(search))
            out.push_back(label.get());
    return int(out.size());
}

void CGL_StringList::SetCategoryVisible(int category, bool on)
{
    for (const auto &label : TextList)
        if (label->mCategory == category) {
            if (on)
                label->mFlags |= 0x1;
            else
                label->mFlags &= ~0x1u;
        }
}

// One label that is on is enough for its category to count, so handing the set to ShowCategories
// switches the whole category on, including labels that were off.
void CGL_StringList::CollectVisibleCategories(std::set<int> &categories) const
{
    for (const auto &label : TextList)
        if (label->mFlags & 0x1)
            categories.insert(label->mCategory);
}

void CGL_StringList::ShowCategories(const std::set<int> &categories)
{
    for (int c : categories)
        SetCategoryVisible(c, true);
}

void CGL_StringList::SetCategoryFont(int category, CGL_FontTableau *font)
{
    for (const auto &label : TextList)
        if (label->mCategory == category)
            label->mFont = font;
}

void CGL_StringList::ReplaceFont(const CGL_FontTableau *a, CGL_FontTableau *b)
{
    // Fonts are matched by id rather than by pointer, and mTabId keeps the id that came from the
    // file.
    for (const auto &label : TextList)
        if (label->mFont && a && label->mFont->mFontId == a->mFontId)
            label->mFont = b;
}

int CGL_StringList::SetScale(double factor)
{
    if (!mInitialized)
        return 0;
    mScale *= factor;
    for (const auto &label : TextList)
        if ((label->mFlags & 0x1) && label->mSpacingMode > 1) {
            // Factors multiply up in mScale, and each label catches up from the scale it last got.
            // A label that was off while the scale went from 1 to 2 is scaled by 3 when it is on
            // at the next factor of 1.5.
            label->ScaleSpacing(mScale / label->mAppliedScale);
            label->mAppliedScale = mScale;
            label->CalcVertexParams(false);
        }
    return 1;
}

void CGL_StringList::GetStrings(std::vector<SUserString> &out) const
{
    for (const auto &label : TextList) {
        SUserString s;
        // Whole, not through GetText's 255-byte buffer: a scene keeps a long label entire.
        for (const STextChar &c : label->mChars)
            s.mText += char(c.mCode);
        s.mLon = label->mLon;
        s.mLat = label->mLat;
        s.mAltitude = label->mAltitude;
        s.mRotation = label->mRotation;
        s.mSize = label->mRealSize;
        out.push_back(s);
    }
}

void CGL_StringList::SelectOnly(CGL_TextString *label)
{
    // Clears the character marks on every label, while DeselectAll looks only at labels that carry
    // 0x8 themselves. A null label leaves nothing selected.
    for (const auto &l : TextList) {
        l->mFlags &= ~0x8u;
        for (STextChar &c : l->mChars)
            c.mFlags &= ~0x8u;
    }
    if (label)
        label->mFlags |= 0x8;
    mWholeLabelMode = true;
}

void CGL_StringList::DeselectAll()
{
    for (const auto &l : TextList)
        if (l->mFlags & 0x8) {
            l->mFlags &= ~0x8u;
            for (STextChar &c : l->mChars)
                c.mFlags &= ~0x8u;
        }
}

void CGL_StringList::ResizeSelected(double factor)
{
    for (const auto &l : TextList)
        if (l->mFlags & 0x8) {
            l->mRealSize *= factor;
            l->CalcVertexParams(true);
        }
}

CGL_TextString *CGL_StringList::GetSelected() const
{
    if (!mInitialized)
        return nullptr;
    for (const auto &l : TextList)
        if (l->mFlags & 0x8)
            return l.get();
    return nullptr;
}

bool CGL_StringList::UnhighlightLabel(int id)
{
    CGL_TextString *label = FindById(id);
    if (!label)
        return false;
    label->mFlags &= ~0xBu;
    return true;
}

void CGL_StringList::RemoveSelected()
{
    // Has to come first: the test reads the flags through these pointers, and the erase below
    // frees the labels.
    mVisibleVec.erase(std::remove_if(mVisibleVec.begin(), mVisibleVec.end(),
                          [](CGL_TextString *l) { return (l->mFlags & 0x8) != 0; }),
        mVisibleVec.end());
    TextList.erase(
        std::remove_if(TextList.begin(), TextList.end(),
            [](const std::unique_ptr<CGL_TextString> &l) { return (l->mFlags & 0x8) != 0; }),
        TextList.end());
}

CGL_TextString *CGL_StringList::FindByColorCode(const unsigned char code[3]) const
{
    if (!mInitialized)
        return nullptr;
    for (const auto &l : TextList)
        if (std::memcmp(l->mColorCode, code, 3) == 0)
            return l.get();
    return nullptr;
}

void CGL_StringList::SwitchAllOn()
{
    if (!mInitialized)
        return;
    for (const auto &l : TextList)
        l->mFlags |= 0x3;
}

bool CGL_StringList::ClearHighlights()
{
    if (!mInitialized)
        return false;
    bool any = false;
    // 0x400 is a separate mark from the 0xB of HighlightLabel. The geometry is computed again only
    // where it was set, and the result tells whether any label had it.
    for (const auto &l : TextList)
        if (l->mFlags & 0x400) {
            l->mFlags &= ~0x400u;
            l->CalcVertexParams(false);
            any = true;
        }
    return any;
}

void CGL_StringList::RecalcAll(double distance, double scale)
{
    if (!mInitialized)
        return;
    for (const auto &l : TextList) {
        // Size before geometry, for hidden labels as well; RebuildAll repeats only the geometry
        // step.
        l->CalcRealSize(distance, scale);
        l->CalcVertexParams(false);
    }
}

void CGL_StringList::RebuildAll()
{
    if (!mInitialized)
        return;
    for (const auto &l : TextList)
        l->CalcVertexParams(false);
}
