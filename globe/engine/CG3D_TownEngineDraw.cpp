// Per-frame part of the town engine: filter, label rectangles, declutter, drawing and the
// occlusion pass.
#include <GL/glew.h>

#include "engine/CG3D_TownEngine.h"

#include "engine/SViewState.h"
#include "gl/GLPrimitives.h"
#include "util/GlobalValues.h"
#include "util/GlobeUnits.h"
#include "util/GreatCircle.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Raise of the name against the symbol, by class 1 .. 6.
const int kNameRaise[7] = {0, 0, 0, 1, 1, 2, 1};

} // namespace

// When a capital flag is set in the view, only the matching capitals are shown, whatever their
// population, class or the camera height. Otherwise a town must pass both the population limit for
// the height and the switch of its class. A town of 80000 is hidden at 600 km, where the limit is
// 100000, and passes it at 400 km, where it is 50000.
bool CG3D_TownEngine::ShowTown(const SViewState &view, const CG3D_Town *town)
{
    const bool capitals1 = view.Flag(30), capitals2 = view.Flag(31);
    if (capitals1 || capitals2)
        return (capitals1 && (town->mFlags & CG3D_Town::CAPITAL1))
            || (capitals2 && (town->mFlags & CG3D_Town::CAPITAL2));
    const double h = view.mHeightKm;
    int limit = 0;
    if (h > 2000)
        limit = 500000;
    else if (h > 1000)
        limit = 250000;
    else if (h > 500)
        limit = 100000;
    else if (h > 200)
        limit = 50000;
    else if (h > 100)
        limit = 5000;
    if (town->mPopulation < limit)
        return false;
    // Classes 1 to 6 use view flags 24 to 29; a town with a class outside that range has no switch
    // and is shown.
    if (town->mClass >= 1 && town->mClass <= 6)
        return view.Flag(23 + town->mClass);
    return true;
}

// Turns longitude, latitude and height into globe coordinates, with the north pole at +y. The
// globe's radius is 25 units of 254900 metres, and only the height part is exaggerated. Latitude
// 0, longitude 0 gives theta 180 and phi 360 degrees, hence the point (-r, 0, 0). The offsets are
// added after the signs are turned: a positive dLat moves the point south, a positive dLong west.
void CG3D_TownEngine::TownPointToGlobe(
    const CG3D_Town *town, float out[3], float exaggeration, float dLong, float dLat, float dHeight)
{
    const float theta = (180.0f - town->mLatitude + dLat) * kRadiansPerDegreeF;
    const float phi = (360.0f - town->mLongitude + dLong) * kRadiansPerDegreeF;
    const float r = 25.0f + (town->mHeight + dHeight) * exaggeration / 254900.0f;
    out[0] = r * std::cos(theta) * std::cos(phi);
    out[1] = r * std::sin(theta);
    out[2] = r * std::cos(theta) * std::sin(phi);
}

bool CG3D_TownEngine::CalcLabelRect(
    const CG3D_Town *town, const SViewState &view, float rect[4], double *depth, bool withName)
{
    float p[3];
    // The label is anchored 10 metres above the town's height, before exaggeration.
    TownPointToGlobe(town, p, view.mProfileScale, 0.0f, 0.0f, 10.0f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewport[3] = GLint(float(viewport[3]) - GlobalPanelHeight());
    double wx, wy, wz;
    // A point in the eye plane does not project. It only costs this town its label; ending
    // the program over it would lose the user's unsaved work.
    if (gluProject(p[0], p[1], p[2], view.mModelView, view.mProjection, viewport, &wx, &wy, &wz)
        != GL_TRUE)
        return false;
    const float s = LabelScale();
    // The symbol is centred on the projected point and the name runs to the right of it. With
    // scale 1, symbol width 20 and name label width 120, a point at x = 300 gives 290 to 310
    // without the name and 290 to 410 with it.
    rect[0] = float(wx) - s * float(town->mSymbolWidth / 2);
    rect[1] = float(wy) - s * float(town->mLabelHeight / 2);
    rect[2] = rect[0] + s * float(withName ? town->mNameLabelWidth : town->mSymbolWidth);
    rect[3] = rect[1] + s * float(town->mLabelHeight);
    const float ratio = GlobalDevicePixelRatio();
    if (ratio >= 2.0f) {
        // At ratio 2 and scale 1 the label moves up by 34 pixels.
        rect[1] += 17.0f * ratio * s;
        rect[3] += 17.0f * ratio * s;
    }
    if (depth)
        *depth = wz;
    return true;
}

// Rebuilds the labels from the visible segments, thins them out and draws what is left. The labels
// stay in mLabels afterwards, where the mouse lookup and TestTownVisibility read them, so this has
// to run before either has anything to work on.
void CG3D_TownEngine::DrawTowns(const SViewState &view)
{
    const bool withName = view.Flag(32);
    if (mVisibleSegments.empty())
        return;
    if (!mLabels)
        mLabels.reset(new std::vector<STownLabel>);
    else
        mLabels->clear();

    // Ids that already have a label, since a town can be listed in several segments. An id is
    // added only once its label rectangle has been found.
    std::set<int> labelled;
    for (const CSegment &segment : mVisibleSegments) {
        auto found = mSegmentTowns.find(segment);
        if (found == mSegmentTowns.end())
            continue;
        for (CG3D_Town *town : found->second) {
            if (!ShowTown(view, town) || labelled.count(town->mId))
                continue;
            if (GreatCircleDistanceKm(
                    view.mFrontLong, view.mFrontLati, town->mLongitude, town->mLatitude)
                >= 6000.0)
                continue;
            STownLabel label;
            label.mTown = town;
            float rect[4];
            if (!CalcLabelRect(town, view, rect, &label.mDepth, withName))
                continue;
            label.mX0 = rect[0];
            label.mY0 = rect[1];
            label.mX1 = rect[2];
            label.mY1 = rect[3];
            labelled.insert(town->mId);
            mLabels->push_back(label);
        }
    }

    DeclutterLabels();

    glEnable(GL_TEXTURE_2D);
    for (const STownLabel &label : *mLabels) {
        // The visibility is kept in the town, not in the label, because labels are made anew here;
        // it comes from an earlier TestTownVisibility. While no valid test exists, it is ignored.
        if (!label.mHidden && (label.mTown->mOcclusionVisible || !mOcclusionValid))
            DrawLabel(label, withName);
    }
    glDisable(GL_TEXTURE_2D);
}

// Hides the less populous of two overlapping labels. To avoid comparing all pairs, the window is
// split into 4 by 4 cells and only labels sharing a cell are compared. In a window 1600 wide at
// ratio 1 a cell is 400 wide, so a label from x = 350 to 450 is entered in columns 0 and 1.
void CG3D_TownEngine::DeclutterLabels()
{
    if (!mLabels)
        return;
    const float ratio = GlobalDevicePixelRatio();
    // A window without size yet would make empty cells; one pixel keeps the division sound.
    const int cellW = std::max(1, int(ratio * GlobalWindowWidth() * 0.25f));
    const int cellH = std::max(1, int(ratio * GlobalWindowHeight() * 0.25f));

    std::vector<int> cells[16];
    std::vector<STownLabel> &labels = *mLabels;
    for (int i = 0; i < int(labels.size()); ++i) {
        const STownLabel &l = labels[size_t(i)];
        const int c0 = int(l.mX0 / float(cellW)), c1 = int(l.mX1 / float(cellW));
        const int r0 = int(l.mY0 / float(cellH)), r1 = int(l.mY1 / float(cellH));
        const int corners[4][2] = {{c0, r0}, {c1, r0}, {c0, r1}, {c1, r1}};
        for (const auto &c : corners) {
            // Corners outside the grid are not entered. Because int() cuts toward zero, a corner
            // less than one cell left of or below the window still counts as column or row 0.
            if (c[0] < 0 || c[0] > 3 || c[1] < 0 || c[1] > 3)
                continue;
            std::vector<int> &cell = cells[c[0] + 4 * c[1]];
            // The corners of a small label often share one cell; the label is entered there once.
            if (std::find(cell.begin(), cell.end(), i) == cell.end())
                cell.push_back(i);
        }
    }

    // The overlap test relies on the lower bound coming first.
    auto order = [](STownLabel &l) {
        if (l.mX0 > l.mX1)
            std::swap(l.mX0, l.mX1);
        if (l.mY0 > l.mY1)
            std::swap(l.mY0, l.mY1);
    };
    for (const std::vector<int> &cell : cells) {
        for (size_t a = 0; a < cell.size(); ++a) {
            STownLabel &A = labels[size_t(cell[a])];
            order(A);
            if (A.mHidden)
                continue;
            for (size_t b = a + 1; b < cell.size(); ++b) {
                STownLabel &B = labels[size_t(cell[b])];
                if (B.mTown->mId == A.mTown->mId)
                    continue;
                order(B);
                if (B.mHidden)
                    continue;
                // The bounds are inclusive, so labels that only touch overlap too.
                const bool overlap = std::max(A.mX0, B.mX0) <= std::min(A.mX1, B.mX1)
                    && std::max(A.mY0, B.mY0) <= std::min(A.mY1, B.mY1);
                if (!overlap)
                    continue;
                // On equal population A, the earlier entry, is hidden. The inner loop goes on
                // after that, so a label just hidden can still hide less populous ones.
                if (B.mTown->mPopulation < A.mTown->mPopulation)
                    B.mHidden = true;
                else
                    A.mHidden = true;
            }
        }
    }
}

void CG3D_TownEngine::DrawLabel(const STownLabel &label, bool withName)
{
    const CG3D_Town *town = label.mTown;
    CGL_FontTableau *font = town->mFont;
    if (!font)
        return;
    font->Bind();
    glEnable(GL_BLEND);
    float x = float(int(label.mX0));
    float y = float(int(label.mY0));
    // A hovered town is drawn a tenth larger, while its label rectangle, and so the area the mouse
    // hits, stays the same.
    const float s = LabelScale() * ((town->mFlags & CG3D_Town::HOVER) ? 1.1f : 1.0f);
    bool whole = true;
    for (int i = 0; i < CG3D_Town::kLabelSize && town->mLabel[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(town->mLabel[i]);
        const int *g = font->mCharRects[c];
        const float *t = font->mTexRects[c];
        const float w = s * float(g[2] - g[0]);
        const float h = s * float(g[3] - g[1]);
        GLDrawTexQuad(
            SRectF {x, y, float(int(x + w)), float(int(y + h))}, STexRect {t[0], t[1], t[2], t[3]});
        // Glyphs are set closer than their rectangles are wide: at scale 1 a glyph of width 20 at
        // x = 100 puts the next one at 118. Cutting to int keeps the quads on whole pixels.
        x = float(int(x + w - 4.0f * s + 2.0f));
        // The raise is applied after the symbol, so it moves only the name. Without names the loop
        // ends here, and there is no underline.
        if (i == 0) {
            if (town->mClass >= 1 && town->mClass <= 6)
                y += float(kNameRaise[town->mClass]);
            if (!withName) {
                whole = false;
                break;
            }
        }
    }
    if (!whole)
        return;
    const float width = x - label.mX0;
    const float start[2] = {label.mX0, label.mY0};
    DrawUnderline(town, start, width + 4.0f * GlobalDevicePixelRatio());
}

// A first-kind capital gets a solid line, even if the second flag is set as well; a town with only
// the second flag gets a dashed one. Texturing and mColor are put back at the end because the next
// label's glyphs are drawn right after.
void CG3D_TownEngine::DrawUnderline(const CG3D_Town *town, const float start[2], float length)
{
    const bool first = town->mFlags & CG3D_Town::CAPITAL1;
    const bool second = town->mFlags & CG3D_Town::CAPITAL2;
    if (!first && !second)
        return;
    glLineWidth(2.0f * GlobalDevicePixelRatio());
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.0f, 0.0f, 0.0f, 0.7f);
    if (!first) {
        glLineStipple(1, 0xCCCC);
        glEnable(GL_LINE_STIPPLE);
    }
    glBegin(GL_LINES);
    glVertex2f(start[0], start[1]);
    glVertex2f(start[0] + length, start[1]);
    glEnd();
    if (!first)
        glDisable(GL_LINE_STIPPLE);
    glEnable(GL_TEXTURE_2D);
    glColor4fv(mColor);
}

// Draws an invisible box at each labelled town and counts the samples that pass the depth test.
// The globe's depth must already be in the buffer, or there is nothing to hide a town.
void CG3D_TownEngine::TestTownVisibility(const SViewState &view)
{
    if (!mLabels)
        return;
    // Up to this tilt the test is skipped and, with the result marked invalid, DrawTowns shows
    // towns regardless of relief. Written as a negation, it also takes this path for a NaN tilt.
    if (!(view.mTilt > 22.5)) {
        mOcclusionValid = false;
        return;
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_LIGHTING);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);

    std::vector<GLuint> queries(mLabels->size());
    if (!queries.empty())
        glGenQueries(GLsizei(queries.size()), queries.data());
    // Half the box width in degrees and its height in metres, both halved with each level so the
    // box shrinks as the view gets closer: level 3 gives 0.0625 degrees and 3750 metres.
    const float h = float(0.5 / std::pow(2.0, view.mLevel));
    const float H = float(30000.0 / std::pow(2.0, view.mLevel));
    static const float kOffsets[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    static const int kFaces[6][4]
        = {{0, 1, 2, 3}, {1, 5, 6, 2}, {5, 4, 7, 6}, {0, 3, 7, 4}, {6, 7, 3, 2}, {1, 0, 4, 5}};
    for (size_t i = 0; i < mLabels->size(); ++i) {
        const CG3D_Town *town = (*mLabels)[i].mTown;
        glBeginQuery(GL_SAMPLES_PASSED, queries[i]);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        float corners[8][3];
        // Corners 0 to 3 lie at the town's height, 4 to 7 straight above them; kFaces depends on
        // this numbering.
        for (int k = 0; k < 8; ++k) {
            const float *o = kOffsets[k % 4];
            TownPointToGlobe(
                town, corners[k], view.mProfileScale, o[0] * h, o[1] * h, k < 4 ? 0.0f : H);
        }
        glBegin(GL_QUADS);
        for (const auto &face : kFaces) {
            for (int k : face)
                glVertex3fv(corners[k]);
        }
        glEnd();
        glEndQuery(GL_SAMPLES_PASSED);
    }
    // Fetching a result waits until the GPU has finished the query. Without it, the towns keep
    // their last known visibility, which starts as true, so an unread test hides nothing new.
    if (view.mReadOcclusion) {
        for (size_t i = 0; i < mLabels->size(); ++i) {
            GLuint samples = 0;
            glGetQueryObjectuiv(queries[i], GL_QUERY_RESULT, &samples);
            (*mLabels)[i].mTown->mOcclusionVisible = samples != 0;
        }
    }
    if (!queries.empty())
        glDeleteQueries(GLsizei(queries.size()), queries.data());

    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The front faces are counter-clockwise again after the boxes. The globe and
    // the flat controls are wound that way and drawn with culling on: with clockwise front
    // faces left over, the globe's near side and every control would be culled away.
    glFrontFace(GL_CCW);
    mOcclusionValid = true;
}

void CG3D_TownEngine::DrawTowns(CG3D_Engine &engine)
{
    DrawTowns(MakeViewState(engine));
}

void CG3D_TownEngine::TestTownVisibility(CG3D_Engine &engine)
{
    TestTownVisibility(MakeViewState(engine));
}
