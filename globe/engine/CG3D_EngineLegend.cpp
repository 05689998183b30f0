/*
 * Carries out legend switches and tests whether a window position is over a town, a symbol or a
 * user label. A switch number picks a landscape texture, goes through the switch table to tile
 * layers, label categories and an engine flag, or is set directly as an engine flag. The hit test
 * needs interactions turned on and stops at the first match.
 */
#include "engine/CG3D_Engine.h"

#include "engine/COsmApi.h"

#include "engine/CG3D_SymbolTable.h"
#include "engine/SViewState.h"
#include "gl/CGL_StringList.h"
#include "scenes/LegendSwitches.h"

void CG3D_Engine::SetFlag(int number, bool on)
{
    switch (number) {
    case ELEGEND_PHYSICAL:
        // Switching a landscape off changes nothing; it is replaced by switching the other one on.
        if (on)
            SetZedoreTexture(ELANDSCAPE_PHYSICAL);
        return;
    case ELEGEND_SATELLITE:
        if (on)
            SetZedoreTexture(ELANDSCAPE_SATELLITE);
        return;
    case ELEGEND_NONE: return;
    default: break;
    }
    if (const SLegendSwitch *s = FindLegendSwitch(number)) {
        // Borders, local borders, roads and railways are layers of the street-map tiles too.
        if (s->mOverlayBits && mOsmApi)
            mOsmApi->SetLayer(s->mOverlayBits, on);
        for (int i = 0; i < s->mCategoryCount; ++i)
            SetLabelCategory(s->mCategories[i], on);
        SetEngineFlag(number, on);
        if (s->mRedraw)
            SetEngineFlag(EG3D_FLAG_REDRAW, true);
        return;
    }
    SetEngineFlag(number, on);
}

bool CG3D_Engine::IsOverGlobeObject(int x, int y)
{
    if (!GetEngineFlag(EG3D_FLAG_INTERACTIONS))
        return false;
    if (FindTownAtWindow(x, y, nullptr))
        return true;
    // Symbols and labels are hit in viewport pixels, as the clicks hit them.
    int vx = 0, vy = 0;
    WindowToViewport(x, y, &vx, &vy);
    if (mSymbolTable && mSymbolTable->SymbolAt(MakeViewState(*this), vx, vy))
        return true;
    return mStringList.mInitialized && mStringList.User()
        && mStringList.User()->StringAt(GetLabelEngine(), vx, vy);
}
