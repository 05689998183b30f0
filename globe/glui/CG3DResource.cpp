/*
 * Keeps the tree of interface resources and runs the walks over it. Each child entry combines its
 * offset with its parent's area into a place and hands that place to the resource it points to, so
 * layout, drawing and hit testing go from parent to child. Search and hit testing report success
 * by throwing, which ends the whole recursion; a normal return means nothing was found. The window
 * record, the draw phase and the entry aligned last are program-wide, so chained alignment depends
 * on the order of visits.
 */
#include <GL/glew.h>

#include "glui/CG3DResource.h"

#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "util/GlobalValues.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

SInterfaceWindow gDefaultWindow;
SInterfaceWindow *gWindow = nullptr;
int gDrawPhase = EG3DPHASE_TREE;
// The entry aligned last, program-wide: "RIGHT_OBJECT" and "BOTTOM_OBJECT" follow it.
CG3DResChild *gPreviousAligned = nullptr;
// Counts destroyed entries (list rows are the ones that come and go), so that no alignment
// follows a reference to an entry that is gone.
unsigned gEntryDeaths = 0;

int resourceTrunc(float v)
{
    return int(v);
}

CG3DGroup *groupOf(CG3DResource *r)
{
    return dynamic_cast<CG3DGroup *>(r);
}

} // namespace

void SetInterfaceWindow(SInterfaceWindow *window)
{
    gWindow = window;
}

SInterfaceWindow *InstalledInterfaceWindow()
{
    return gWindow;
}

SInterfaceWindow &InterfaceWindow()
{
    return gWindow ? *gWindow : gDefaultWindow;
}

void SetDrawPhase(int phase)
{
    gDrawPhase = phase;
}

int DrawPhase()
{
    return gDrawPhase;
}

float InterfaceFlipY(float y)
{
    return float(InterfaceWindow().mHeight) - y;
}

void UseDefaultColor()
{
    glColor4f(1, 1, 1, 1);
}

float *DefaultWhite()
{
    static float white[4] = {1, 1, 1, 1};
    return white;
}

float InterfaceSheetScale()
{
    const float ratio = GlobalDevicePixelRatio();
    return ratio > 1.0f ? ratio / 2.0f : ratio;
}

// CG3DResource -----------------------------------------------------------------------------

CG3DResource::CG3DResource() = default;

// The resource list owns every resource; entries only point to them, since one resource may
// be listed by several parents.
CG3DResource::~CG3DResource() = default;

void CG3DResource::AddReference(CG3DResource *) { }

void CG3DResource::Draw(const SResArea &area)
{
    for (auto &c : mChildren) {
        if (!c->IsActive())
            continue;
        // Entries marked for back or front are left out of the tree phase, because Prepare queues
        // them separately. In the other phases every active child is drawn, so the contents of a
        // queued entry come with it.
        if (gDrawPhase != EG3DPHASE_TREE || !c->Has(EG3DSTAT_BACKDRAW | EG3DSTAT_FRONTDRAW))
            c->Draw(area);
    }
}

void CG3DResource::Show()
{
    std::cout << "Name=" << mName << "\n  Type=";
    switch (mType) {
    case EG3DRES_VOID: std::cout << "void"; break;
    case EG3DRES_STRING: std::cout << "string"; break;
    case EG3DRES_BUTTON: std::cout << "button"; break;
    case EG3DRES_DIALOG: std::cout << "dialog"; break;
    case EG3DRES_IMAGE: std::cout << "image"; break;
    case EG3DRES_TABLEAU: std::cout << "tableau"; break;
    case EG3DRES_OBUTTON: std::cout << "option button"; break;
    default: break;
    }
    std::cout << "\n";
    for (auto &c : mChildren)
        std::cout << "  Child=" << c->mName << "\n";
    for (auto &r : mReferences)
        std::cout << "  Ref=" << r.mName << "\n";
    std::cout << "Show ok\n";
}

// Unlike Draw, this places inactive entries too. An entry must be placed before its resource is
// laid out, since Area() returns the result of that step.
void CG3DResource::Layout(const SResArea &area)
{
    for (auto &c : mChildren) {
        c->CalcAlignPosition(area, true);
        if (c->mResource)
            c->mResource->Layout(c->Area());
    }
}

void CG3DResource::SetRollover(int) { }

// Both edges count as inside after truncation: a place at x 10.7 with a scaled width of 20 covers
// columns 10 to 30.
bool CG3DResource::Inside(const SResRect &place, SResPoint p)
{
    return resourceTrunc(place.x) <= p.x && resourceTrunc(place.y) <= p.y
        && resourceTrunc(place.x + float(UnscaledWidth()) * place.sx) >= p.x
        && resourceTrunc(place.y + float(UnscaledHeight()) * place.sy) >= p.y;
}

// CalcAlignPosition asks for the size of whatever it places, so a type used as a child must
// override this and UnscaledHeight, or the exception ends the walk.
int CG3DResource::UnscaledWidth()
{
    throw CErrorMessage {EG3DERR_SIZEQUERY,
        "virtual CG3DResource::UnscaledWidth() not supported for this type", "", 0};
}

int CG3DResource::UnscaledHeight()
{
    throw CErrorMessage {EG3DERR_SIZEQUERY,
        "virtual CG3DResource::UnscaledHeight() not supported for this type", "", 0};
}

bool CG3DResource::IsValid()
{
    return true;
}

float CG3DResource::ScaledWidth(const SResRect *place)
{
    return float(UnscaledWidth()) * (place ? place->sx : 1.0f);
}

float CG3DResource::ScaledHeight(const SResRect *place)
{
    return float(UnscaledHeight()) * (place ? place->sy : 1.0f);
}

// The table is indexed by mType, so it must keep the order of the EG3DRES_ values. Text for other
// values lives in a static buffer that the next such call overwrites.
const char *CG3DResource::TypeName() const
{
    static const char *const names[]
        = {"ANY", "VOID", "KNOT", "STRING", "BUTTON", "DIALOG", "IMAGE", "TABLEAU", "FONT", "FRAME",
            "BOX", "OPTIONBUTTON", "ROOT", "LINE", "TEXTFIELD", "SLIDER"};
    if (mType >= 0 && mType <= EG3DRES_SLIDER)
        return names[mType];
    static char buffer[32];
    std::snprintf(buffer, sizeof buffer, "?=%d", mType);
    return buffer;
}

bool CG3DResource::IsButtonKind() const
{
    return mType == EG3DRES_BUTTON || mType == EG3DRES_OBUTTON || mType == EG3DRES_SLIDER;
}

CG3DResChild *CG3DResource::AddChild(const std::string &name)
{
    mChildren.push_back(std::make_unique<CG3DResChild>());
    mChildren.back()->mName = name;
    return mChildren.back().get();
}

CG3DResChild *CG3DResource::FindChildByTypeDeep(int type)
{
    for (auto &c : mChildren) {
        if (!c->mResource)
            continue;
        if (c->mResource->mType == type)
            return c.get();
        if (CG3DResChild *found = c->mResource->FindChildByTypeDeep(type))
            return found;
    }
    return nullptr;
}

void CG3DResource::SearchChild(const std::string &name)
{
    for (auto &c : mChildren) {
        if (!c->mResource)
            continue;
        if (c->mResource->mName == name)
            throw CSearchChild {c.get()};
        c->mResource->SearchChild(name);
    }
}

// Children are asked before the resource itself, so a control inside a dialog wins over the
// dialog: the first Inside that throws ends the walk.
void CG3DResource::HitTest(const SResArea &area, SResPoint point, bool selfTestable, bool forward)
{
    auto visit = [&](CG3DResChild *c) {
        if (!c->IsActive())
            return;
        // Without chaining, an entry keeps the reference taken by the last layout or drawing, so
        // visiting children in reverse does not change what they are aligned to.
        c->CalcAlignPosition(area, false);
        if (c->mResource)
            c->mResource->HitTest(
                c->Area(), point, c->Has(EG3DSTAT_HITTEST), c->Has(EG3DSTAT_REVERSE));
    };
    // Backward order asks the child drawn last, and so lying on top, first. For nested resources
    // EG3DSTAT_REVERSE on the entry selects list order instead.
    if (forward) {
        for (auto &c : mChildren)
            visit(c.get());
    } else {
        for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it)
            visit(it->get());
    }
    if (selfTestable)
        Inside(area.r, point);
}

void CG3DResource::PrepareChildren(const SResArea &area, SResDrawItems &back, SResDrawItems &front)
{
    for (auto &c : mChildren)
        if (c->IsActive())
            c->Prepare(area, back, front);
}

// Strings are shown even when on is false, and tooltips can only be hidden here. An entry with
// EG3DSTAT_USERSTAT keeps its own state, yet its children are still visited if it has
// EG3DSTAT_REKURSIV.
void CG3DResource::ShowChildren(bool on)
{
    for (auto &c : mChildren) {
        CG3DResource *r = c->mResource;
        if (r && r->mType == EG3DRES_STRING) {
            c->SetStatus(EG3DSTAT_SHOWN, true);
        } else if (r && r->mType == EG3DRES_TOOLTIPP) {
            if (!on)
                c->SetStatus(EG3DSTAT_SHOWN, false);
        } else {
            if (!c->Has(EG3DSTAT_USERSTAT))
                c->SetStatus(EG3DSTAT_SHOWN, on);
            if (r && c->Has(EG3DSTAT_REKURSIV))
                r->ShowChildren(on);
        }
    }
    SetRollover(2);
}

void CG3DResource::HideSubtree()
{
    for (auto &c : mChildren) {
        c->SetStatus(EG3DSTAT_SHOWN, false);
        if (!c->mResource)
            continue;
        c->mResource->SetRollover(1);
        // EG3DSTAT_NOHIDE does not spare the entry itself, already hidden above; it only leaves
        // the states below it as they are.
        if (!c->Has(EG3DSTAT_NOHIDE))
            c->mResource->HideSubtree();
    }
}

// Among the direct children, knots of the same group are shown if they bear this knot's name and
// hidden otherwise, like tabs. Other groups are left alone.
void CG3DResource::SelectKnot(CG3DResource *knot)
{
    const CG3DGroup *g = groupOf(knot);
    if (!g)
        return;
    for (auto &c : mChildren) {
        CG3DResource *r = c->mResource;
        if (!r || r->mType != EG3DRES_KNOT)
            continue;
        if (static_cast<CG3DResourceKnot *>(r)->mGroup == g->mGroup)
            c->SetStatus(EG3DSTAT_SHOWN, r->mName == knot->mName);
    }
}

// Puts the group's other buttons back to state 0 and hides what lies below them; the named button
// is spared unless all is set. The walk does not search below the group's own buttons.
void CG3DResource::ReleaseGroup(CG3DResource *button, bool all)
{
    const CG3DGroup *g = groupOf(button);
    if (!g)
        return;
    for (auto &c : mChildren) {
        CG3DResource *r = c->mResource;
        if (!r)
            continue;
        if (r->IsButtonKind() && static_cast<CG3DResourceButton *>(r)->mGroup == g->mGroup) {
            if (r->mName != button->mName || all) {
                r->SetRollover(1);
                static_cast<CG3DResourceButton *>(r)->SetButtonStatus(0);
                r->HideSubtree();
            }
        } else {
            r->ReleaseGroup(button, all);
        }
    }
}

void CG3DResource::ShowTooltips(bool on)
{
    for (auto &c : mChildren)
        if (c->mResource && c->mResource->mType == EG3DRES_TOOLTIPP)
            c->SetStatus(EG3DSTAT_SHOWN, on);
}

// A resource listed by several parents ends up with the one visited last, as mParent holds a
// single pointer.
void CG3DResource::SetParent(CG3DResource *parent)
{
    mParent = parent;
    for (auto &c : mChildren)
        if (c->mResource)
            c->mResource->SetParent(this);
}

void CG3DResource::SetFadeDeep(float f)
{
    for (auto &c : mChildren) {
        if (!c->mResource)
            continue;
        if (auto *fader = dynamic_cast<CG3DResourceFader *>(c->mResource))
            fader->SetFade(f);
        c->mResource->SetFadeDeep(f);
    }
}

// CG3DResChild ------------------------------------------------------------------------------

CG3DResChild::~CG3DResChild()
{
    if (gPreviousAligned == this)
        gPreviousAligned = nullptr;
    // The new count makes every stored mAlignRef stale, even one to a living entry; the next
    // chained pass takes them anew.
    ++gEntryDeaths;
}

// The offset is not multiplied by the parent's scale: parent x 100 at scale 2 with offset 10 gives
// 110. Only the scale can be inherited.
void CG3DResChild::ComposePosition(SResRect &out, const SResRect &parent) const
{
    out.x = parent.x + mOffset.x;
    out.y = parent.y + mOffset.y;
    if (mStatus & EG3DSTAT_INHERITSCALE) {
        out.sx = parent.sx * mOffset.sx;
        out.sy = parent.sy * mOffset.sy;
    } else {
        out.sx = mOffset.sx;
        out.sy = mOffset.sy;
    }
}

// Turns offset, stretch and alignment into mPos, mWidth and mHeight. With chain set, the reference
// is the entry aligned last, which may be a descendant of the previous sibling, because the walks
// go down before moving on.
void CG3DResChild::CalcAlignPosition(const SResArea &parent, bool chain)
{
    ComposePosition(mPos, parent.r);
    if (chain && gPreviousAligned) {
        mAlignRef = gPreviousAligned;
        mAlignRefEpoch = gEntryDeaths;
    }
    // This test must precede any use of mAlignRef, which could otherwise point to a destroyed list
    // row.
    if (mAlignRefEpoch != gEntryDeaths)
        mAlignRef = nullptr;
    gPreviousAligned = this;
    if (!mResource) {
        std::cout << "***** NULL Error in CG3DResChild::CalcAlignPosition\n";
        return;
    }
    // Scales come before alignment, which needs the scaled size. At offset scale 1, a resource 50
    // wide in a parent 200 wide gets scale 4.
    if (mStretch & EG3DSTRETCH_X)
        mPos.sx = parent.w / (float(mResource->UnscaledWidth()) * mOffset.sx);
    if (mStretch & EG3DSTRETCH_Y)
        mPos.sy = parent.h / (float(mResource->UnscaledHeight()) * mOffset.sy);

    // The shift is a whole number of pixels: a width of 51 in a parent of 200 gives 74.5, cut to
    // 74.
    if (mAlign & EG3DALIGN_CENTER_X)
        mPos.x += float(resourceTrunc(0.5f * parent.w - 0.5f * mResource->ScaledWidth(&mPos)));
    if (mAlign & EG3DALIGN_CENTER_Y)
        mPos.y += float(resourceTrunc(0.5f * parent.h - 0.5f * mResource->ScaledHeight(&mPos)));
    if (mAlign & EG3DALIGN_RIGHT)
        mPos.x += parent.w - mResource->ScaledWidth(&mPos);
    if (mAlign & EG3DALIGN_BOTTOM)
        mPos.y += parent.h - mResource->ScaledHeight(&mPos);
    if (mAlign & EG3DALIGN_BOTTOM2)
        mPos.y += parent.h;
    bool skipBelow = false;
    if (mAlign & EG3DALIGN_RIGHT_OBJECT) {
        if (mAlignRef)
            mPos.x += mAlignRef->mPos.x + mAlignRef->Width();
        else
            skipBelow = true;
    }
    if ((mAlign & EG3DALIGN_BOTTOM_OBJECT) && !skipBelow && mAlignRef)
        mPos.y += mAlignRef->mPos.y + SubtreeBottom(mAlignRef);

    // The knob is placed from the final mPos, so this has to follow the alignment steps.
    if (mResource->mType == EG3DRES_SLIDER)
        static_cast<CG3DResourceSlider *>(mResource)->PlaceKnob(mPos);
    mWidth = mResource->ScaledWidth(&mPos);
    mHeight = mResource->ScaledHeight(&mPos);
}

namespace {

// Lowest bottom below a place among the active entries of a resource, offsets only.
void subtreeBottom(CG3DResource *r, const SResRect &place, float &bottom, int depth)
{
    // A cycle of entries is refused by the reader; the depth cap only guards hand-made trees.
    if (!r || depth > 64)
        return;
    for (auto &c : r->mChildren) {
        if (!c->IsActive() || !c->mResource || c->mResource->mType == EG3DRES_OBUTTON)
            continue;
        SResRect p;
        c->ComposePosition(p, place);
        bottom = std::max(bottom, p.y + c->mResource->ScaledHeight(&p));
        subtreeBottom(c->mResource, p, bottom, depth + 1);
    }
}

} // namespace

// The result counts from the top of ref: at scale 1, a ref 20 high with a child at y offset 15 and
// 30 high gives 45.
float CG3DResChild::SubtreeBottom(CG3DResChild *ref)
{
    float bottom = ref->Height();
    const SResRect origin {0, 0, ref->mOffset.sx, ref->mOffset.sy};
    subtreeBottom(ref->mResource, origin, bottom, 0);
    return bottom;
}

// An inactive entry is not aligned again and keeps its last place. An active but invisible one is
// aligned without being drawn, so the next entry can still follow it.
void CG3DResChild::Draw(const SResArea &parent)
{
    if (IsActive())
        CalcAlignPosition(parent, true);
    if (mResource && !(mStatus & EG3DSTAT_INVISIBLE))
        mResource->Draw(Area());
}

// An invisible entry is not queued, but its children are still visited. If both draw bits are set,
// back wins, so one call queues the entry at most once.
void CG3DResChild::Prepare(const SResArea &parent, SResDrawItems &back, SResDrawItems &front)
{
    CalcAlignPosition(parent, false);
    if (!(mStatus & EG3DSTAT_INVISIBLE)) {
        SResDrawItem item;
        item.mArea.r = SResRect {0, 0, 1, 1};
        item.mParent = parent;
        item.mChild = this;
        if (mStatus & EG3DSTAT_BACKDRAW)
            back.push_back(item);
        else if (mStatus & EG3DSTAT_FRONTDRAW)
            front.push_back(item);
    }
    if (mResource)
        mResource->PrepareChildren(Area(), back, front);
}

float CG3DResChild::Width()
{
    return mResource ? mResource->ScaledWidth(&mPos) : 0;
}

float CG3DResChild::Height()
{
    return mResource ? mResource->ScaledHeight(&mPos) : 0;
}

void CG3DResChild::SetOffset(float xy[2], int which)
{
    if (which & 1) {
        mOffset.x = xy[0];
    } else if (which & 2) {
        mOffset.y = xy[1];
    } else {
        mOffset.x = xy[0];
        mOffset.y = xy[1];
    }
    xy[0] = mOffset.x;
    xy[1] = mOffset.y;
}

// The caller gets back the offset actually stored: from (10, 20), moving by (5, 7) with which 1
// stores and returns (15, 20).
void CG3DResChild::MoveOffset(float xy[2], int which)
{
    float moved[2] = {mOffset.x + xy[0], mOffset.y + xy[1]};
    SetOffset(moved, which);
    xy[0] = moved[0];
    xy[1] = moved[1];
}
