// The engine's label operations: forward to the label manager, then recompute the label
// visibility or ask for a redraw.
#include "engine/CG3D_Engine.h"

#include "engine/CG3D_TownEngine.h"
#include "engine/PlaceSearch.h"
#include "gl/CVector2.h"
#include "util/CException.h"
#include "util/MessageBoxes.h"

#include <set>
#include <sstream>
#include <string>

namespace {

void recomputeVisibility(CG3D_Engine &engine)
{
    engine.mStringList.CheckVisible(engine.mVisibleSegmentSet, engine.GetLabelEngine());
}

} // namespace

CG3D_Engine::SPlaceSearchHook::SPlaceSearchHook(CGL_StringListInterface *labels)
    : mLabels(labels)
{
    SetPlaceSearchLabels(labels);
}

CG3D_Engine::SPlaceSearchHook::~SPlaceSearchHook()
{
    if (GetPlaceSearchLabels() == mLabels)
        SetPlaceSearchLabels(nullptr);
}

void CG3D_Engine::UpdateLabelVisibility()
{
    recomputeVisibility(*this);
}

void CG3D_Engine::DrawLayoutLabels()
{
    if (mLabelsFrozen)
        return;
    // A town the town layer names (in the last frame) gets no second name from the place
    // labels; a place of the same name elsewhere keeps its own.
    NamedPlaces towns;
    if (mTownEngine.mLabels)
        for (const STownLabel &label : *mTownEngine.mLabels)
            if (!label.mHidden && label.mTown)
                towns.emplace(label.mTown->mLabel + 1,
                    SNamedPlace {label.mTown->mLongitude, label.mTown->mLatitude});
    mStringList.DrawLayout(&towns);
}

void CG3D_Engine::DrawUserLabels()
{
    mStringList.DrawUser();
}

void CG3D_Engine::SetLabelCategory(int category, bool on)
{
    mStringList.SetCategoryVisible(category, on);
    SetEngineFlag(EG3D_FLAG_LABELRESCALE, true);
}

void CG3D_Engine::UpdateLabelScale()
{
    if (!mStringList.mInitialized)
        return;
    // A reference height of 0 would make the scale infinite.
    if (mLabelRefHeightKm > 0)
        mStringList.SetScale(mHeightKm / mLabelRefHeightKm);
    recomputeVisibility(*this);
}

void CG3D_Engine::SetLabelScale(float scale)
{
    if (!mStringList.mInitialized)
        return;
    mStringList.SetScale(scale);
    recomputeVisibility(*this);
}

void CG3D_Engine::MoveSelectedLabel(float dx, float dy)
{
    mStringList.MoveSelected(dx, dy);
}

CGL_TextString *CG3D_Engine::DeselectLabel()
{
    return mStringList.DeselectUserString();
}

void CG3D_Engine::ClearUserLabels()
{
    mStringList.ClearUserStrings();
    recomputeVisibility(*this);
}

void CG3D_Engine::ReloadLabelLanguage(int language)
{
    try {
        mStringList.LoadLayout(GetLabelEngine(), unsigned(language));
    } catch (const CException &e) {
        // A missing layout list leaves the place labels empty; the globe goes on without them.
        std::ostringstream s;
        s << "Fehler in CGL_StringListInterface::Init Datei:" << (e.mText ? e.mText : "");
        ShowMessageBoxStream(s);
    }
    recomputeVisibility(*this);
}

void CG3D_Engine::RemoveLastUserLabel()
{
    mStringList.RemoveLastUserString();
    recomputeVisibility(*this);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

bool CG3D_Engine::HideSelectedLabel()
{
    if (!mStringList.HideSelected())
        return false;
    recomputeVisibility(*this);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
    return true;
}

bool CG3D_Engine::LabelClicked(int x, int y)
{
    return mStringList.UserStringClicked(GetLabelEngine(), x, y);
}

void CG3D_Engine::ModifySelectedLabel(int type)
{
    mStringList.ModifySelected(type);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::AddUserText(const char *text, const CVector2<double> *position, short height)
{
    if (!position)
        return;
    mStringList.AddUserString(GetLabelEngine(), text, position->x, position->y, float(height));
    recomputeVisibility(*this);
}
