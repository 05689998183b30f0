// The engine's side of the drawing tool and the flypath editor: picks the tool, forwards the
// call, asks for a redraw where the picture changes, and combines the tools with user labels
// and symbols for selecting and deleting.
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "engine/CG3D_SymbolTable.h"
#include "scenes/CGL_ToolDraw.h"
#include "util/GlobalValues.h"

#include <cmath>

namespace {

// The drawing tool's mode saved while the main menu is open; kNoSavedMode: none saved.
const int kNoSavedMode = ETOOLMODE_MENU;
// One variable for the whole program, not one per engine. As the menu mode itself is the marker,
// storing while the tool is in that mode counts as nothing saved.
int sSavedToolMode = kNoSavedMode;

} // namespace

void CG3D_Engine::DrawToolLines()
{
    glDisable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
    // Filled areas lie on the relief; their display lists are rebuilt here, where the GL
    // context is current.
    if (mToolDraw && mRetessellatePending)
        mToolDraw->RetessellateAll(mProfileScale);
    // Cleared even when there is no drawing tool, so the request does not wait for one.
    mRetessellatePending = false;
    if (mToolDraw)
        mToolDraw->DrawAllLines(*this);
    // The flypath is left out only when mFlyMode is 1 and mShowFlypathLine is off.
    if (mFlypathEdit && (mShowFlypathLine || mFlyMode != 1)) {
        // Without the depth test the relief cannot cover the flypath lines.
        glDisable(GL_DEPTH_TEST);
        mFlypathEdit->DrawAllLines(*this);
        glDisable(GL_DEPTH_TEST);
    }
    mMeasureCircles.DrawAll(*this);
    // The GL colour is global state; white keeps the last line's colour from tinting what is drawn
    // next.
    glColor4f(1, 1, 1, 1);
}

CGL_ToolDraw *CG3D_Engine::SelectToolDraw(int flag)
{
    // The methods that use mCurrentTool act on the tool chosen here, so this comes before them.
    // The choice may be null if that tool does not exist, and they then do nothing or return an
    // empty result.
    mCurrentTool = flag ? mFlypathEdit : mToolDraw;
    return mCurrentTool;
}

bool CG3D_Engine::ToolPolygonStarted() const
{
    if (!mCurrentTool || !mCurrentTool->mCurrentPoly)
        return false;
    const int mode = mCurrentTool->mMode;
    // A line without vertices does not count as started, even though mCurrentPoly is already set.
    return (mode == ETOOLMODE_POLYLINE || mode == ETOOLMODE_POLY_FILLED)
        && !mCurrentTool->mCurrentPoly->mVertices.empty();
}

SPoly *CG3D_Engine::NewToolLine(const float rgb[3], float width, float transparency, bool active)
{
    if (!mCurrentTool)
        return nullptr;
    SLineStyle style;
    style.mColor[0] = rgb[0];
    style.mColor[1] = rgb[1];
    style.mColor[2] = rgb[2];
    style.mColor[3] = 1;
    style.mWidth = width;
    style.mTransparency = transparency;
    style.mShowPoints = false;
    SPoly *line = mCurrentTool->NewLine(style);
    // The empty box is inside out, minimum at the largest int and maximum at the smallest, so any
    // first point compared with it replaces the bounds. The smallest int is written as a
    // subtraction because 2147483648 does not fit an int.
    line->mXmin = line->mYmin = 2147483647;
    line->mXmax = line->mYmax = -2147483647 - 1;
    // The edit flag is cleared on the whole list before the new line may get it, so at most one
    // line of this tool carries it. In the other order the new line could lose it again.
    for (auto &p : mCurrentTool->mPolygonList)
        p->mFlags &= ~EPOLY_FLAG_EDIT;
    if (active)
        line->mFlags |= EPOLY_FLAG_EDIT;
    return line;
}

void CG3D_Engine::AddToolPoint(double lon, double lat, double height)
{
    if (mCurrentTool)
        mCurrentTool->AddPoint(lon, lat, height, true);
}

void CG3D_Engine::UnselectToolLines()
{
    if (!mCurrentTool)
        return;
    for (auto &p : mCurrentTool->mPolygonList)
        p->mFlags &= ~EPOLY_FLAG_EDIT;
    // Only the reference to the current line is dropped; the lines stay in mPolygonList.
    mCurrentTool->mCurrentPoly = nullptr;
}

int CG3D_Engine::SelectToolLineAt(int x, int y)
{
    if (!mCurrentTool)
        return 0;
    return mCurrentTool->SelectAt(x, y, *this) ? 1 : 0;
}

SPoly *CG3D_Engine::DeselectToolLine()
{
    return mCurrentTool ? mCurrentTool->Deselect() : nullptr;
}

bool CG3D_Engine::ToolHitTest(int x, int y)
{
    if (!mCurrentTool)
        return false;
    // EraseAt gets y counted from the bottom, while SelectAt gets it unchanged: y 100 in a window
    // 600 high arrives as 500.
    return mCurrentTool->EraseAt(x, int(GlobalWindowHeight()) - y, *this);
}

void CG3D_Engine::SetToolColor(const float rgb[3])
{
    if (!mCurrentTool || !mCurrentTool->mSelectedPoly)
        return;
    mCurrentTool->SetSelectedColor(rgb);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::SetToolLineWidth(float width)
{
    if (!mCurrentTool || !mCurrentTool->mSelectedPoly)
        return;
    mCurrentTool->SetSelectedWidth(width);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::SetToolTransparency(float t)
{
    if (!mCurrentTool || !mCurrentTool->mSelectedPoly)
        return;
    mCurrentTool->SetSelectedTransparency(t);
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::MoveToolLine(double dlon, double dlat)
{
    if (mCurrentTool)
        mCurrentTool->MoveSelectedBy(dlon, dlat, *this);
}

void CG3D_Engine::MoveToolLineByView(double a, double b)
{
    const double h = mHeading * M_PI / 180;
    // A degree of longitude shrinks with the cosine of the latitude, so the longitude step grows
    // to match. Towards the poles the factor becomes very large.
    const double c = 1 / std::cos(mFrontLati * M_PI / 180);
    MoveToolLine(
        0.25 * c * (a * std::cos(h) - b * std::sin(h)), 0.25 * (a * std::sin(h) + b * std::cos(h)));
}

void CG3D_Engine::DeleteSelectedToolLine()
{
    if (mCurrentTool)
        mCurrentTool->DeleteSelected();
}

void CG3D_Engine::ToolDeleteLast()
{
    if (mCurrentTool)
        mCurrentTool->DeleteLast();
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

void CG3D_Engine::FadeToolLines()
{
    if (mCurrentTool && mCurrentTool->FadeStep())
        SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

int CG3D_Engine::ToolTessPoly()
{
    // Works on the drawing tool whichever tool is selected, and returns 1 only if TessellateLast
    // reports success.
    return mToolDraw && mToolDraw->TessellateLast(mProfileScale) ? 1 : 0;
}

void CG3D_Engine::SetDrawToolMode(int mode)
{
    if (mToolDraw)
        mToolDraw->SetMode(mode);
}

void CG3D_Engine::StoreToolMode()
{
    if (mToolDraw)
        sSavedToolMode = mToolDraw->mMode;
}

int CG3D_Engine::RestoreToolMode()
{
    if (!mToolDraw)
        return 0;
    if (sSavedToolMode != kNoSavedMode) {
        // The field is set directly, so nothing that SetMode may do besides runs here.
        mToolDraw->mMode = sSavedToolMode;
        // A saved mode is used once; a second call leaves the tool's mode alone and just returns
        // it.
        sSavedToolMode = kNoSavedMode;
    }
    return mToolDraw->mMode;
}

void CG3D_Engine::DrawToolSelectionFrame()
{
    if (mFlyMode == 0 && mCurrentTool)
        mCurrentTool->DrawSelection();
}

void CG3D_Engine::ToolDelete(unsigned int flags, int clickObject)
{
    // The flags are separate bits and can be combined in one call. The selected object goes first,
    // while the lists that the later steps clear are still filled.
    if (flags & ETOOLDELETE_SELECTED) {
        if (clickObject == ECLICKOBJECT_SYMBOL)
            DeleteSelectedSymbol();
        else if (clickObject == ECLICKOBJECT_LINE)
            DeleteSelectedToolLine();
        else if (clickObject == ECLICKOBJECT_LABEL)
            HideSelectedLabel();
    }
    // Clears the drawing tool's lines whichever tool is selected, whereas deleting the selected
    // line above goes through mCurrentTool.
    if ((flags & ETOOLDELETE_LINES) && mToolDraw)
        mToolDraw->Clear();
    if ((flags & ETOOLDELETE_FLYPATH) && mFlypathEdit)
        mFlypathEdit->Clear();
    if ((flags & ETOOLDELETE_LABELS) && mStringList.mInitialized)
        ClearUserLabels();
    if (flags & ETOOLDELETE_MEASURE) {
        mMeasureCircles.Clear();
        mMeasurePoints.clear();
    }
    if ((flags & ETOOLDELETE_SYMBOLS) && mSymbolTable)
        mSymbolTable->ClearSymbolEntries();
    SetEngineFlag(EG3D_FLAG_REDRAW, true);
}

bool CG3D_Engine::InsideSelectedRect(int clickObject, int mx, int my)
{
    int r[4] = {0, 0, 0, 0};
    bool have = false;
    if (clickObject == ECLICKOBJECT_SYMBOL)
        have = mSymbolTable && mSymbolTable->GetSelectedSymbolRect(this, r);
    else if (clickObject == ECLICKOBJECT_LINE)
        have = mToolDraw && mToolDraw->GetSelectedRect(r);
    else if (clickObject == ECLICKOBJECT_LABEL)
        have = mStringList.mInitialized && mStringList.GetSelectedRect(GetLabelEngine(), r);
    if (!have)
        return false;
    // r holds the lower x, lower y, upper x and upper y, with the edges inside: for {10, 20, 30,
    // 40} the point 30, 40 is a hit and 31, 40 is not.
    return r[0] <= mx && mx <= r[2] && r[1] <= my && my <= r[3];
}
