// Drawing and hit tests of the placed symbols.
#include <GL/glew.h>

#include "engine/CG3D_SymbolTable.h"

#include "engine/SViewState.h"
#include "util/GlobalValues.h"
#include "util/GreatCircle.h"

#include <GL/glu.h>

#include <algorithm>
#include <functional>
#include <map>

// Draws the 3D entries in list order with the depth test off, so a later entry covers an earlier
// one. SymbolAt walks the list backwards for that reason: the symbol seen on top is the one hit
// first.
void CG3D_SymbolTable::DrawSymbols3D(bool showSelection)
{
    if (mSymbolList.empty())
        return;
    NumberEntries();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (CG3D_SymbolEntry &e : mSymbolList) {
        if (Drawable(e) && (e.mFlags & CG3D_SymbolEntry::FLAG_3D))
            e.Draw3D(showSelection);
    }
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// A null engine draws nothing; the engine overloads of SymbolClicked and GetSelectedSymbolRect
// return false for it.
void CG3D_SymbolTable::DrawSymbols2D(CG3D_Engine *engine, CGL_FontTableau *font, bool showSelection)
{
    if (engine)
        DrawSymbols2D(MakeViewState(*engine), font, showSelection);
}

void CG3D_SymbolTable::DrawSymbols2D(
    const SViewState &view, CGL_FontTableau *font, bool showSelection)
{
    if (mSymbolList.empty())
        return;
    NumberEntries();
    // Farthest first; an entry at the depth of one already taken is not drawn again.
    std::map<double, CG3D_SymbolEntry *, std::greater<double>> drawSet;
    for (CG3D_SymbolEntry &e : mSymbolList) {
        // The flag is dropped before the entry is tested, so a symbol skipped in this frame cannot
        // be clicked through the rectangle of an earlier one.
        e.mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_RECT);
        if (!Drawable(e) || !e.IsVisible2D(float(view.mHeightKm)))
            continue;
        // Distance along the globe's surface from the view's front point; it keeps symbols on the
        // far side from being painted over the near one.
        if (GreatCircleDistanceKm(view.mFrontLong, view.mFrontLati, e.mLongitude, e.mLatitude)
            >= 6000.0)
            continue;
        e.CalcScreenRect(view, e.mRect);
        drawSet.emplace(e.mDepth, &e);
        e.mFlags |= CG3D_SymbolEntry::FLAG_RECT;
    }
    if (drawSet.empty())
        return;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blending needs this back-to-front order, and each title follows its own symbol so that
    // nearer symbols cover it.
    for (auto &d : drawSet) {
        d.second->Draw2D(showSelection);
        d.second->DrawTitle(font);
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

bool CG3D_SymbolTable::SymbolClicked(CG3D_Engine *engine, int x, int y, bool select)
{
    return engine && SymbolClicked(MakeViewState(*engine), x, y, select);
}

// Moves the selection to the symbol under the point. With select false the hit entry still becomes
// the selected and clicked symbol, only without the flag. A miss clears the old flag, leaves both
// pointers as they are and returns false.
bool CG3D_SymbolTable::SymbolClicked(const SViewState &view, int x, int y, bool select)
{
    NumberEntries();
    if (mSelectedSymbol)
        mSelectedSymbol->mFlags &= ~unsigned(CG3D_SymbolEntry::FLAG_SELECTED);
    CG3D_SymbolEntry *e = SymbolAt(view, x, y);
    if (!e)
        return false;
    if (select)
        e->mFlags |= CG3D_SymbolEntry::FLAG_SELECTED;
    mSelectedSymbol = e;
    mClickedSymbol = e;
    return true;
}

// A 3D symbol is hit anywhere in the screen box around its projected vertices, a 2D symbol in the
// rectangle stored by the last DrawSymbols2D. A 2D symbol can therefore not be hit before it has
// been through a draw.
CG3D_SymbolEntry *CG3D_SymbolTable::SymbolAt(const SViewState &view, int x, int y)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewport[3] = GLint(float(viewport[3]) - GlobalPanelHeight());
    for (auto it = mSymbolList.rbegin(); it != mSymbolList.rend(); ++it) {
        CG3D_SymbolEntry &e = *it;
        if (!Drawable(e))
            continue;
        bool hit = false;
        if (e.mFlags & CG3D_SymbolEntry::FLAG_3D) {
            if (!(e.mFlags & CG3D_SymbolEntry::FLAG_VERTICES))
                continue;
            // The box starts inside out: if no vertex projects, x0 stays above x1 and the test
            // below fails.
            double x0 = 1000000, y0 = 1000000, x1 = -1000000, y1 = -1000000;
            for (const auto &v : e.mVertices) {
                double wx, wy, wz;
                if (gluProject(v[0], v[1], v[2], view.mModelView, view.mProjection, viewport, &wx,
                        &wy, &wz)
                    != GL_TRUE)
                    continue;
                x0 = std::min(x0, wx);
                x1 = std::max(x1, wx);
                y0 = std::min(y0, wy);
                y1 = std::max(y1, wy);
            }
            hit = x0 <= x && x <= x1 && y0 <= y && y <= y1;
        } else if (e.IsVisible2D(float(view.mHeightKm))
            && (e.mFlags & CG3D_SymbolEntry::FLAG_RECT)) {
            // Every caller passes viewport pixels (origin at the bottom left), the rectangle's
            // own frame: compared as they are. Flipped, a click hit a symbol only where its
            // rectangle overlapped its mirror image about the view's middle row.
            hit = e.mRect[0] <= x && x <= e.mRect[2] && e.mRect[1] <= y && y <= e.mRect[3];
        }
        if (hit)
            return &e;
    }
    return nullptr;
}

bool CG3D_SymbolTable::GetSelectedSymbolRect(CG3D_Engine *engine, int rect[4])
{
    return engine && GetSelectedSymbolRect(MakeViewState(*engine), rect);
}

// Returns left, bottom, right, top in rect, which is left untouched when the result is false. That
// happens without a selection, or for a 2D symbol that got no rectangle in the last draw.
bool CG3D_SymbolTable::GetSelectedSymbolRect(const SViewState &view, int rect[4])
{
    if (!mSelectedSymbol)
        return false;
    const CG3D_SymbolEntry &e = *mSelectedSymbol;
    if (e.mFlags & CG3D_SymbolEntry::FLAG_3D) {
        double lo[3] = {1000000, 1000000, 1000000}, hi[3] = {-1000000, -1000000, -1000000};
        for (const auto &v : e.mVertices) {
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], v[k]);
                hi[k] = std::max(hi[k], v[k]);
            }
        }
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        int x0 = 2147483647, y0 = 2147483647, x1 = -2147483647 - 1, y1 = -2147483647 - 1;
        // The bits of c pick the low or high bound per axis: c = 5 takes high x, low y, high z.
        // Projecting the eight corners of the box rather than the vertices can give a rectangle
        // somewhat larger than the symbol.
        for (int c = 0; c < 8; ++c) {
            double wx = 0, wy = 0, wz = 0;
            gluProject((c & 1) ? hi[0] : lo[0], (c & 2) ? hi[1] : lo[1], (c & 4) ? hi[2] : lo[2],
                view.mModelView, view.mProjection, viewport, &wx, &wy, &wz);
            x0 = std::min(x0, int(wx));
            x1 = std::max(x1, int(wx));
            y0 = std::min(y0, int(wy));
            y1 = std::max(y1, int(wy));
        }
        rect[0] = x0;
        rect[1] = y0;
        rect[2] = x1;
        rect[3] = y1;
        return true;
    }
    if (!(e.mFlags & CG3D_SymbolEntry::FLAG_RECT))
        return false;
    rect[0] = int(e.mRect[0]);
    rect[1] = int(e.mRect[1]);
    rect[2] = int(e.mRect[2]);
    rect[3] = int(e.mRect[3]);
    return true;
}
