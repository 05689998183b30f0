/*
 * Puts the fonts and two label lists behind one set of calls: mLayout holds the place names read
 * from a file, mUser the labels added at run time. Init loads the fonts, then the layout for the
 * language, and sets mInitialized only once both lists stand; DrawLayout and DrawUser do nothing
 * until then. CheckVisible must run before them, because they draw the selection it makes.
 * mSelected points into mUser without owning the label, so calls that delete user labels also
 * reset it.
 */
#include <GL/glew.h>

#include "gl/CGL_StringListInterface.h"

#include "gl/CGL_FontTableau.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/GLPrimitives.h"
#include "util/CException.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <climits>
#include <sstream>

CGL_StringListInterface::CGL_StringListInterface() = default;
CGL_StringListInterface::~CGL_StringListInterface() = default;

namespace {

struct SFontRow
{
    unsigned id;
    const char *texture;
    const char *rects;
    int special; // glyph to set, 0 for none
    int rect[4];
    int expand[4];
};

// The ids are the ones stored with the labels, which Load looks up, so changing one breaks that
// link. Both fonts of each pair in SwitchFonts share a rectangle file. Glyph 158 is the map dot
// that LabelPlace looks for.
const SFontRow kFonts[] = {
    {0, "font_phys_03.png", "Rect-Arial.bin", 158, {390, 460, 430, 500}, {-2, -2, 2, 2}},
    {5, "normal_weiss_schatten.png", "Rect-Arial.bin", 158, {390, 460, 430, 500}, {-4, -4, 4, 4}},
    {1, "font_meeresboden_phys.png", "Rect-Arial-0-italic.bin", 0, {}, {-4, -4, 4, 4}},
    {7, "font_meeresboden_sat.png", "Rect-Arial-0-italic.bin", 0, {}, {-4, -4, 4, 4}},
    {12, "Arial-italic.png", "Rect-Arial-0-italic.bin", 0, {}, {-4, -4, 4, 4}},
    {13, "kursiv_weiss_schatten.png", "Rect-Arial-0-italic.bin", 0, {}, {-4, -4, 6, 4}},
    {2, "font_rivers.png", "Rect-Font-Rivers.bin", 159, {417, 450, 457, 500}, {-4, -4, 4, 4}},
    {8, "font_gewaesser_sat.png", "Rect-Font-Rivers.bin", 159, {417, 450, 457, 500}, {0, 0, 0, 0}},
};

} // namespace

// Gives null both when Init fails and when mTableaux refuses the font, so the caller can go on
// with the next one. AddFont throws in the first case instead.
CGL_FontTableau *CGL_StringListInterface::LoadFont(
    const char *folder, const char *texture, const char *rects, unsigned fontId)
{
    auto tableau = std::make_unique<CGL_FontTableau>();
    tableau->mFontId = fontId;
    const std::string f(folder ? folder : "");
    if (!tableau->Init((f + texture).c_str(), (f + rects).c_str(), int(GlobalWindowHeight()), 2))
        return nullptr;
    CGL_FontTableau *raw = tableau.get();
    return mTableaux.AddTableau(std::move(tableau)) ? raw : nullptr;
}

CGL_FontTableau *CGL_StringListInterface::AddFont(
    const char *folder, const char *texture, const char *alpha, const char *rects, unsigned fontId)
{
    auto tableau = std::make_unique<CGL_FontTableau>();
    tableau->mFontId = fontId;
    const std::string f(folder ? folder : "");
    const std::string r = rects ? f + rects : std::string();
    if (!tableau->InitAlpha(
            (f + texture).c_str(), (f + alpha).c_str(), r.c_str(), int(GlobalWindowHeight()), 2))
        throw CException {1, texture};
    CGL_FontTableau *raw = tableau.get();
    return mTableaux.AddTableau(std::move(tableau)) ? raw : nullptr;
}

// Returns 1 either way; mInitialized tells whether the lists came up.
int CGL_StringListInterface::Init(CGL_LabelEngine &engine, unsigned language)
{
    const std::string folder = mDataFolder + "Resource1x/Fonts-Layout/";
    // Fonts come first because loading the layout looks up each label's font in mTableaux.
    for (const SFontRow &row : kFonts) {
        // A font that failed to load has shown its message; its adjustments are skipped.
        CGL_FontTableau *t = LoadFont(folder.c_str(), row.texture, row.rects, row.id);
        if (!t)
            continue;
        if (row.special)
            t->SetCharRect(row.special, row.rect[0], row.rect[1], row.rect[2], row.rect[3]);
        if (row.expand[0] || row.expand[1] || row.expand[2] || row.expand[3])
            t->ExpandCharRects(row.expand[0], row.expand[1], row.expand[2], row.expand[3]);
    }
    try {
        mLayout = std::make_unique<CGL_StringList>();
        LoadLayout(engine, language);
        mUser = std::make_unique<CGL_StringList>();
        mUser->SetParams(&engine, 25.0, 25.0, 100000, 1);
        mInitialized = true;
    } catch (const CException &e) {
        std::ostringstream s;
        s << "Fehler in CGL_StringListInterface::Init Datei:" << (e.mText ? e.mText : "");
        ShowMessageBoxStream(s);
    }
    return 1;
}

void CGL_StringListInterface::LoadLayout(CGL_LabelEngine &engine, unsigned language)
{
    if (language == mLanguage || !mLayout)
        return;
    std::set<int> categories;
    // An mLanguage of 4 means that no list is loaded. The visible categories are read before Clear
    // drops the labels; after a failed load they come from the set saved then, so going from 0 to
    // a list that fails and back to 0 shows the same categories again.
    if (mLanguage != 4)
        mLayout->CollectVisibleCategories(categories);
    else
        categories.swap(mCategoriesBeforeFailure);
    mLanguage = language;
    // SetParams has to come before LoadFile, which refuses a list that is not set up, and Clear is
    // needed because Load appends.
    mLayout->SetParams(&engine, 25.001, 25.001, 100000, 0);
    mLayout->Clear();
    // Language 0 has its own list; the other numbers share Layout.lst.
    mLayoutPath = mDataFolder
        + (language == 0 ? "Resource1x/Layout/Layout_german.lst" : "Resource1x/Layout/Layout.lst");
    if (!mLayout->LoadFile(mLayoutPath.c_str(), mTableaux, engine.mCameraDistance)) {
        // No list is loaded now: choosing this language again tries again.
        mLanguage = 4;
        mCategoriesBeforeFailure = categories;
        throw CException {1, mLayoutPath.c_str()};
    }
    if (!categories.empty())
        mLayout->ShowCategories(categories);
    // Font 12 goes in before SwitchFonts, so that texture mode 1 can turn it into 13 along with
    // the rest.
    SetCategoryFont(5, 12);
    SwitchFonts(engine.mTextureMode);
}

int CGL_StringListInterface::CheckVisible(
    const std::set<CSegment> &segments, const CGL_LabelEngine &engine)
{
    if (!mInitialized)
        return 0;
    const double d = engine.mCameraDistance;
    // The scale grows with the camera distance: 1800 gives 20.
    mLayout->CheckVisible(segments, engine.mLevel, d, d / 90);
    mUser->CheckVisible(segments, engine.mLevel, d, d / 90);
    return 1;
}

void CGL_StringListInterface::DrawLayout(const NamedPlaces *namedElsewhere)
{
    if (!mInitialized)
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    mLayout->Draw(namedElsewhere);
}

void CGL_StringListInterface::DrawUser()
{
    if (!mInitialized)
        return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // User labels are drawn over whatever is already there; the depth test stays off after this
    // call.
    glDisable(GL_DEPTH_TEST);
    mUser->Draw();
}

void CGL_StringListInterface::SwitchFonts(int textureMode)
{
    static const unsigned kPairs[4][2] = {{0, 5}, {1, 7}, {2, 8}, {12, 13}};
    // Mode 1 takes the second font of each pair, mode 0 goes back to the first, and other modes
    // change nothing. Only mLayout is affected, so user labels keep font 0.
    for (const auto &p : kPairs) {
        if (textureMode == 1)
            ReplaceFont(p[0], p[1]);
        else if (textureMode == 0)
            ReplaceFont(p[1], p[0]);
    }
}

void CGL_StringListInterface::ReplaceFont(unsigned a, unsigned b)
{
    CGL_FontTableau *ta = mTableaux.Find(a), *tb = mTableaux.Find(b);
    if (ta && tb && mLayout)
        mLayout->ReplaceFont(ta, tb);
}

void CGL_StringListInterface::SetCategoryFont(int category, unsigned fontId)
{
    if (CGL_FontTableau *t = mTableaux.Find(fontId))
        if (mLayout)
            mLayout->SetCategoryFont(category, t);
}

int CGL_StringListInterface::SetScale(double factor)
{
    return mInitialized && mLayout ? mLayout->SetScale(factor) : 0;
}

void CGL_StringListInterface::SetCategoryVisible(int category, bool on)
{
    if (mInitialized)
        mLayout->SetCategoryVisible(category, on);
}

bool CGL_StringListInterface::GetFlipped() const
{
    return mLayout && mLayout->mFlipped;
}

void CGL_StringListInterface::SetFlipped(bool on)
{
    // Labels that differ from the new setting are reversed in the next CheckVisible.
    if (mLayout)
        mLayout->mFlipped = on;
}

void CGL_StringListInterface::AddUserString(
    CGL_LabelEngine &engine, const char *text, double lon, double lat, float heightMetres)
{
    CGL_FontTableau *font = mTableaux.Find(0);
    if (!mInitialized || !font)
        return;
    // Whole metres only: 2549.9 becomes 2549 and gives 0.01. The size below follows the camera
    // distance, so 1200 gives 0.01 as well.
    const double altitude = double(int(heightMetres)) / 254900.0;
    // The heading is applied once, inside AddString; turning the label again would double it.
    CGL_TextString *label = mUser->AddString(
        text, font, lon, lat, altitude, engine.mCameraDistance / 120000, engine.mHeading, false);
    // Set after AddString, which deselects the labels in the list before it returns.
    label->mFlags |= CGL_TextString::FLAG_SELECTED;
    mSelected = label;
}

void CGL_StringListInterface::AddSceneString(const SUserString &s)
{
    CGL_FontTableau *font = mTableaux.Find(0);
    if (!mInitialized || !font)
        return;
    // Altitude and size are passed on as GetStrings stored them, without the conversions of
    // AddUserString. Rotation 0 keeps AddString from turning the label, so the turn below is the
    // only one. The new label does not become mSelected.
    CGL_TextString *label
        = mUser->AddString(s.mText.c_str(), font, s.mLon, s.mLat, s.mAltitude, s.mSize, 0, false);
    label->Rotate(s.mRotation, true);
}

void CGL_StringListInterface::GetUserStrings(std::vector<SUserString> &out) const
{
    if (mInitialized)
        mUser->GetStrings(out);
}

void CGL_StringListInterface::ClearUserStrings()
{
    if (!mInitialized)
        return;
    mUser->Clear();
    mSelected = nullptr;
}

bool CGL_StringListInterface::RemoveLastUserString()
{
    if (!mInitialized)
        return false;
    mUser->RemoveLast();
    // It may have pointed at the label just deleted, so the selection is dropped even if it was
    // another one.
    mSelected = nullptr;
    return true;
}

bool CGL_StringListInterface::UserStringClicked(const CGL_LabelEngine &engine, int x, int y)
{
    if (!mInitialized)
        return mSelected != nullptr;
    // The old mark goes before the hit test, so a click beside all labels deselects.
    if (mSelected)
        mSelected->mFlags &= ~unsigned(CGL_TextString::FLAG_SELECTED);
    mSelected = mUser->StringClicked(engine, x, y);
    return mSelected != nullptr;
}

CGL_TextString *CGL_StringListInterface::DeselectUserString()
{
    CGL_TextString *label = mSelected;
    if (label)
        label->mFlags &= ~unsigned(CGL_TextString::FLAG_SELECTED);
    mSelected = nullptr;
    return label;
}

bool CGL_StringListInterface::HideSelected()
{
    if (!mInitialized || !mSelected)
        return false;
    // The label stays in the list, so GetUserStrings still returns it.
    mSelected->mFlags &= ~unsigned(CGL_TextString::FLAG_ON);
    mSelected = nullptr;
    return true;
}

void CGL_StringListInterface::MoveSelected(float dlon, float dlat)
{
    if (mInitialized && mSelected)
        mSelected->Move(dlon, dlat);
}

void CGL_StringListInterface::ModifySelected(int kind)
{
    if (!mInitialized || !mSelected)
        return;
    switch (kind) {
    case 1: mSelected->Rotate(4.5, true); break;
    case 2: mSelected->Rotate(-4.5, true); break;
    case 3: mSelected->Resize(1.1); break;
    // About 1 / 1.1, so kind 4 undoes kind 3.
    case 4: mSelected->Resize(0.90909094); break;
    default: break;
    }
}

// Takes the upright box in space around the label's outline, projects its eight corners and
// returns the window rectangle around those that can be projected. The result may therefore be
// larger than the label itself.
bool CGL_StringListInterface::GetSelectedRect(const CGL_LabelEngine &engine, int rect[4])
{
    if (!mSelected)
        return false;
    const auto outline = mSelected->GetOutline();
    CVector3<double> lo(1000000.0, 1000000.0, 1000000.0), hi(-1000000.0, -1000000.0, -1000000.0);
    for (const auto &p : outline) {
        lo.Set(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi.Set(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
    }
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    // Each bit of k picks the low or high end of one axis: k = 5 is high x, low y, high z.
    for (int k = 0; k < 8; ++k) {
        const CVector3<double> c(
            (k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        double wx, wy;
        if (!engine.ProjectToWindow(c, &wx, &wy))
            continue;
        minX = std::min(minX, int(wx)), maxX = std::max(maxX, int(wx));
        minY = std::min(minY, int(wy)), maxY = std::max(maxY, int(wy));
    }
    rect[0] = minX, rect[1] = minY, rect[2] = maxX, rect[3] = maxY;
    // Kept for DrawTestRect2D, which shows the rectangle of the last call.
    mTestRect[0] = float(minX), mTestRect[1] = float(minY), mTestRect[2] = float(maxX),
    mTestRect[3] = float(maxY);
    return true;
}

void CGL_StringListInterface::DrawTestRect2D() const
{
    glColor3f(1, 1, 1);
    GLDrawFrame(SRectF {mTestRect[0], mTestRect[1], mTestRect[2], mTestRect[3]});
}

// Frees the layout list only; the user labels and the fonts stay, but with mInitialized off they
// are no longer drawn.
void CGL_StringListInterface::Destroy()
{
    if (!mInitialized)
        return;
    mSelected = nullptr;
    mLayout.reset();
    mInitialized = false;
}
