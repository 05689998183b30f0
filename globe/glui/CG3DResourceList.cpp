/*
 * Lays out, draws and hit-tests the resource tree below the root and keeps the pointer state.
 * Adjust places the tree for the current window; Draw gathers the back and front items before its
 * passes, and Rollover later tests those same back items, so it works on what the last Draw found.
 * Rollover stores the hovered resource, on which clicks, the timer and the tooltip calls then act.
 * Searches and hit tests report a find by throwing, which ends the walk at once.
 */
#include "glui/CG3DResourceList.h"

#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceScrollList.h"
#include "glui/CG3DResourceString.h"

#include <iostream>

namespace {

// The hovered resource of the timer step that last changed it, one for the program.
CG3DResource *gTooltipResource = nullptr;

} // namespace

CG3DResourceList::CG3DResourceList() = default;

CG3DResourceList::~CG3DResourceList()
{
    // The pointer is shared by all lists, so it is cleared when its resource is about to die with
    // this one.
    if (gTooltipResource) {
        for (auto &r : mOwned)
            if (r.get() == gTooltipResource)
                gTooltipResource = nullptr;
    }
}

CG3DResource *CG3DResourceList::Add(std::unique_ptr<CG3DResource> resource)
{
    // Taken before the move empties the unique_ptr; mOwned keeps the resource alive after Read has
    // cleared mResources.
    CG3DResource *r = resource.get();
    mOwned.push_back(std::move(resource));
    mResources.push_back(r);
    return r;
}

void CG3DResourceList::Adjust()
{
    if (!mRoot)
        return;
    const SInterfaceWindow &w = InterfaceWindow();
    mRoot->mLeft = 0;
    mRoot->mTop = 0;
    mRoot->mRight = w.mWidth;
    mRoot->mBottom = w.mHeight;
    mRoot->mRect.w = float(mRoot->UnscaledWidth());
    mRoot->mRect.h = float(mRoot->UnscaledHeight());
    SResArea window;
    window.w = float(w.mWidth);
    window.h = float(w.mHeight);
    // Fonts get the whole window and come before the tree, wherever they stand in the list.
    for (CG3DResource *r : mResources)
        if (r->mType == EG3DRES_FONT)
            r->Layout(window);
    mRoot->Layout(mRoot->mRect);
}

void CG3DResourceList::Draw()
{
    if (!mRoot)
        return;
    mBackItems.clear();
    mFrontItems.clear();
    mRoot->PrepareChildren(mRoot->mRect, mBackItems, mFrontItems);
    SetDrawPhase(EG3DPHASE_FRONT);
    for (SResDrawItem &item : mFrontItems)
        item.mChild->Draw(item.mParent);
    SetDrawPhase(EG3DPHASE_TREE);
    mRoot->Draw(mRoot->mRect);
    SetDrawPhase(EG3DPHASE_BACK);
    for (SResDrawItem &item : mBackItems)
        item.mChild->Draw(item.mParent);
}

int CG3DResourceList::Rollover(SResPoint point)
{
    if (mHovered)
        mHovered->ShowTooltips(false);
    // Back items, which Draw paints last, are asked first; a CInsideObject from one of them keeps
    // the tree from being asked.
    try {
        for (SResDrawItem &item : mBackItems) {
            CG3DResChild *c = item.mChild;
            if (c->mResource)
                c->mResource->HitTest(
                    c->Area(), point, c->Has(EG3DSTAT_HITTEST), c->Has(EG3DSTAT_REVERSE));
        }
        if (mRoot)
            mRoot->HitTest(mRoot->mRect, point, false, false);
    } catch (const CInsideObject &hit) {
        if (mHovered && mHovered != hit.mResource)
            mHovered->SetRollover(0);
        if (mHovered != hit.mResource)
            mHoverSteps = 0;
        mHovered = hit.mResource;
        return 1;
    }
    if (mHovered) {
        mHovered = nullptr;
        return 1;
    }
    return 0;
}

int CG3DResourceList::LeftMouseClick(std::string *name, CG3DResChild **entry)
{
    if (!mHovered)
        return 0;
    CG3DResource *r = mHovered;
    switch (r->mType) {
    case EG3DRES_BUTTON:
    case EG3DRES_OBUTTON:
    case EG3DRES_SLIDER:
        // A click on a button or slider ends the editing of a text field.
        if (mEdited) {
            mEdited->mEditing = false;
            mEdited = nullptr;
        }
        static_cast<CG3DResourceButton *>(r)->Click(*this);
        break;
    case EG3DRES_TEXTFIELD: {
        auto *field = static_cast<CG3DResourceTextfield *>(r);
        mEdited = field;
        field->mEditing = true;
        field->SetFocus(true);
        break;
    }
    case EG3DRES_LISTBOX: static_cast<CG3DResourceScrollList *>(r)->Click(); break;
    default: break;
    }
    if (name)
        *name = r->mName;
    if (entry)
        *entry = SearchChild(r->mName);
    Adjust();
    return 1;
}

CG3DResChild *CG3DResourceList::SearchChild(const std::string &name)
{
    return mRoot ? SearchChildBelow(mRoot, name) : nullptr;
}

CG3DResChild *CG3DResourceList::SearchChildBelow(CG3DResource *resource, const std::string &name)
{
    if (!resource)
        return nullptr;
    // A normal return of SearchChild means that no entry matched.
    try {
        resource->SearchChild(name);
    } catch (const CSearchChild &found) {
        return found.mChild;
    }
    return nullptr;
}

CG3DResource *CG3DResourceList::SearchResource(const std::string &name) const
{
    for (CG3DResource *r : mResources)
        if (r->mName == name)
            return r;
    return nullptr;
}

float *CG3DResourceList::FindColor(const std::string &name)
{
    // Of two colours with one name the earlier is found.
    for (SNamedColor &c : mColors)
        if (c.mName == name)
            return c.mRgba;
    return nullptr;
}

int CG3DResourceList::Timer()
{
    // The first step on a newly hovered resource only records it and returns 1. With a delay of 3,
    // the next two steps count 1 and 2, and the third shows the tooltips.
    if (!mHovered)
        return 0;
    if (mHovered == gTooltipResource) {
        // The delay of the window record shows the tooltips of a resource held under the
        // pointer that long; nothing else shows them.
        if (++mHoverSteps >= InterfaceWindow().mTooltipDelay)
            mHovered->ShowTooltips(true);
        return 0;
    }
    mHovered->ShowTooltips(false);
    mHoverSteps = 0;
    gTooltipResource = mHovered;
    return 1;
}

void CG3DResourceList::ResetTooltipp()
{
    if (mHovered)
        mHovered->ShowTooltips(false);
}

bool CG3DResourceList::PointerLeft()
{
    // The last hovered resource would keep its tooltip, and the timer would show it again,
    // while the pointer works in another window (a dialog the panel opened).
    if (!mHovered)
        return false;
    mHovered->ShowTooltips(false);
    mHovered->SetRollover(0);
    // gTooltipResource keeps its value; if the pointer returns to the same resource, Rollover sees
    // a change from null and starts the count at 0 again.
    mHovered = nullptr;
    return true;
}

void CG3DResourceList::Show()
{
    std::cout << "CG3DResourceList::Show START\n";
    if (mQuiet == 0)
        for (CG3DResource *r : mResources)
            r->Show();
    std::cout << "CG3DResourceList::Show OK\n";
}
