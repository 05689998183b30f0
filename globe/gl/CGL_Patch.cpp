/*
 * Turns a longitude/latitude window of an ellipsoid into points: angles are in radians, y is the
 * polar axis, and the latitude angle starts at latStart + pi / 2 and falls as the row number
 * rises. Grids are stored column by column, S + 1 columns of T + 1 points, and DrawStrips relies
 * on that order. A mesh is built first, with even or Mercator rows, and can then be drawn
 * repeatedly; its arrays belong to the caller, who frees them with Release.
 */
#include <GL/glew.h>

#include "gl/CGL_Patch.h"

#include "gl/CGL_MatObject.h"
#include "util/GlobeUnits.h"

#include <cmath>

namespace {
bool gWireOverlay = false;
const double kHalfPi = M_PI / 2;
} // namespace

void SetPatchWireOverlay(bool on)
{
    gWireOverlay = on;
}

bool PatchWireOverlay()
{
    return gWireOverlay;
}

// Gives 0 at the equator and grows without bound towards the poles, so phi must lie strictly
// between -pi / 2 and pi / 2; pi / 4 gives about 0.881.
double MercatorY(double phi)
{
    return std::log(std::tan(phi / 2 + M_PI / 4));
}

double MercatorYFromColatitude(double c)
{
    return MercatorY(M_PI - c);
}

double HeightValueToGlobe(short h)
{
    return HeightToGlobeUnits(h);
}

// Columns are mirrored: with a width of 257, column 0 of row 0 is value 256 and column 256 is
// value 0. A column must be below the width, or the index runs into the previous row.
double GetGridHeight(const SHeightGrid &heights, int column, int row)
{
    return HeightToGlobeUnits(
        heights.mData[size_t(row) * heights.mWidth + (heights.mWidth - 1 - column)]);
}

// x and z are rounded to float while y keeps double precision, so these points can differ slightly
// from CreateMesh vertices at the same angles.
CVector3<double> CGL_Patch::Point(double alpha, double theta) const
{
    const double c = std::cos(theta);
    return CVector3<double>(float(mRadiusA * c * std::cos(alpha)), mRadiusB * std::sin(theta),
        float(mRadiusA * c * std::sin(alpha)));
}

void CGL_Patch::DrawPositionStrips(
    double lonStart, double latStart, double dLon, double dLat, unsigned S, unsigned T) const
{
    DrawTexturedStrips(lonStart, latStart, dLon, dLat, int(S), int(T), 1);
}

void CGL_Patch::DrawTexturedStrips(double lonStart, double latStart, double dLon, double dLat,
    int S, int T, int positionsOnly) const
{
    for (int i = 0; i < S; ++i) {
        glBegin(GL_TRIANGLE_STRIP);
        for (int j = 0; j <= T; ++j) {
            for (int k = 0; k < 2; ++k) {
                const int ii = i + k;
                const double theta = latStart + kHalfPi - j * dLat;
                const CVector3<double> p = Point(lonStart + ii * dLon, theta);
                if (!positionsOnly) {
                    glTexCoord2f(1.0f - float(ii) / float(S), float(j) / float(T));
                    CVector3<double> n = p;
                    n.Normalize();
                    glNormal3dv(n.Data());
                }
                glVertex3dv(p.Data());
            }
        }
        glEnd();
    }
}

// Returns a new[] array of x, y, z triples that the caller must delete[]; S = 2 and T = 3 give 12
// points, 36 floats. count may be null.
float *CGL_Patch::CreatePositionArray(float lonStart, float latStart, float dLon, float dLat,
    unsigned S, unsigned T, unsigned *count) const
{
    const unsigned n = (S + 1) * (T + 1);
    float *out = new float[size_t(n) * 3];
    size_t k = 0;
    for (unsigned i = 0; i <= S; ++i)
        for (unsigned j = 0; j <= T; ++j) {
            const float a = lonStart + float(i) * dLon;
            const float t = latStart + float(kHalfPi) - float(j) * dLat;
            out[k++] = float(mRadiusA) * std::cos(t) * std::cos(a);
            out[k++] = float(mRadiusB) * std::sin(t);
            out[k++] = float(mRadiusA) * std::cos(t) * std::sin(a);
        }
    if (count)
        *count = n;
    return out;
}

void CGL_Patch::CollectPoints(double lonStart, double latStart, double dLon, double dLat, int S,
    int T, std::vector<CVector3<double>> &out) const
{
    for (int i = 0; i <= S; ++i)
        for (int j = 0; j <= T; ++j)
            out.push_back(Point(lonStart + i * dLon, latStart + kHalfPi - j * dLat));
}

// Pointers already in mesh are overwritten, not freed, so it must be empty or released beforehand.
// With positionsOnly the normal and texture pointers stay as they were, and the mesh is not fit
// for DrawStrips mode 0.
void CGL_Patch::CreateMesh(CGL_PatchArrays &mesh, double lonStart, double latStart, double dLon,
    double dLat, double rotation, const SHeightGrid *heights, double heightScale,
    bool positionsOnly) const
{
    const int S = mPsegS, T = mPsegT;
    const int n = (S + 1) * (T + 1);
    mesh.mVertices = new CVector3<double>[n];
    mesh.AllocIndices(2 * (T + 1));
    if (!positionsOnly) {
        mesh.AllocNormals(n);
        mesh.AllocTexCoords(n);
    }
    int k = 0;
    for (int i = 0; i <= S; ++i)
        for (int j = 0; j <= T; ++j, ++k) {
            // Heights are read in vertex order, column by column, without mWidth, unlike the
            // mirrored rows CreateMercatorMesh reads.
            const double h = heights && heights->mData
                ? heightScale * HeightToGlobeUnits(heights->mData[k])
                : 0.0;
            const double a = lonStart + i * dLon;
            const double t = latStart + kHalfPi - j * dLat;
            CVector3<double> &v = mesh.mVertices[k];
            v.Set((mRadiusA + h) * std::cos(t) * std::cos(a), (mRadiusB + h) * std::sin(t),
                (mRadiusA + h) * std::cos(t) * std::sin(a));
            if (!positionsOnly) {
                mesh.mNormals[k] = v;
                mesh.mNormals[k].Normalize();
                mesh.mTexCoords[2 * k] = 1.0f - float(i) / float(S);
                mesh.mTexCoords[2 * k + 1] = float(j) / float(T);
            }
        }
    // Turns the vertices about the axis through the window's middle point; rotation is in radians,
    // as RotatePoints expects.
    if (rotation != 0) {
        const double a = lonStart + dLon * S / 2;
        const double t = latStart + kHalfPi - dLat * T / 2;
        CVector3<double> axis(mRadiusA * std::cos(t) * std::cos(a), mRadiusB * std::sin(t),
            mRadiusA * std::cos(t) * std::sin(a));
        axis.Normalize();
        CGL_MatObject<double> m;
        m.RotatePoints(mesh.mVertices, axis, rotation, n);
    }
}

// Spaces the rows evenly in Mercator y instead of latitude, so they line up with a Mercator image
// whose v runs linearly. latStart must lie between 0 and pi, and the bottom row must stop short of
// the pole, or the logarithm has no finite value. The unnamed rotation argument is ignored.
void CGL_Patch::CreateMercatorMesh(CGL_PatchArrays &mesh, double lonStart, double latStart,
    double dLon, double dLat, double, const SHeightGrid *heights, double heightScale)
{
    const int S = mPsegS, T = mPsegT;
    const int n = (S + 1) * (T + 1);
    mesh.mVertices = new CVector3<double>[n];
    mesh.AllocIndices(2 * (T + 1));
    mesh.AllocNormals(n);
    mesh.AllocTexCoords(n);
    const double phiTop = kHalfPi - latStart;
    const double yTop = MercatorY(phiTop);
    // The span is stretched by 257 / 256, like the column step below: T = 256 covers 257 dLat.
    const double phiBottom = phiTop + T * dLat * 257.0 / 256.0;
    const double yBottom = MercatorY(phiBottom);
    double a = lonStart;
    for (int i = 0; i <= S; ++i, a += dLon * 257.0 / 256.0) {
        double y = yTop;
        double theta = M_PI - phiTop;
        for (int j = 0; j <= T; ++j) {
            const int k = i * (T + 1) + j;
            const double h
                = heights && heights->mData ? heightScale * GetGridHeight(*heights, i, j) : 0.0;
            CVector3<double> &v = mesh.mVertices[k];
            v.Set((mRadiusA + h) * std::cos(theta) * std::cos(a), (mRadiusB + h) * std::sin(theta),
                (mRadiusA + h) * std::cos(theta) * std::sin(a));
            mesh.mNormals[k] = v;
            mesh.mNormals[k].Normalize();
            mesh.mTexCoords[2 * k] = 1.0f - float(i) / float(S);
            mesh.mTexCoords[2 * k + 1] = float(j) / float(T);
            y += (yBottom - yTop) / T;
            // Inverts MercatorY: phi is 2 atan(e^y) - pi / 2, and theta = pi - phi has the same
            // sine. At y = 0, phi is 0 and theta is pi.
            theta = M_PI - (2 * std::atan(std::exp(y)) - kHalfPi);
        }
    }
    // Appends top and bottom of the first column, then of the last; earlier entries stay, so
    // repeated builds accumulate.
    mCornerPoints.push_back(mesh.mVertices[0]);
    mCornerPoints.push_back(mesh.mVertices[T]);
    mCornerPoints.push_back(mesh.mVertices[S * (T + 1)]);
    mCornerPoints.push_back(mesh.mVertices[S * (T + 1) + T]);
}

// The caller must have enabled the vertex array, and for mode 0 the normal and texture arrays too.
// The pointers are client memory, so no array buffer may be bound.
void CGL_Patch::DrawStrips(const CGL_PatchArrays &mesh, int mode) const
{
    const int S = mPsegS, T = mPsegT;
    if (2 * (T + 1) > 65536)
        return; // 16-bit indices cannot reach across one strip's two rows
    // Indices count from each strip's first vertex, so a grid of more than 65536 points
    // (a height profile finer than 256 x 256) still draws; the arrays move row by row.
    for (int j = 0; j <= T; ++j) {
        // For T = 2 the indices are 0, 3, 1, 4, 2, 5, a zigzag between one column and the next.
        mesh.mIndices[2 * j] = uint16_t(j);
        mesh.mIndices[2 * j + 1] = uint16_t(T + 1 + j);
    }
    for (int i = 0; i < S; ++i) {
        const int base = i * (T + 1);
        glVertexPointer(3, GL_DOUBLE, 0, mesh.mVertices + base);
        if (mode == 0) {
            glNormalPointer(GL_DOUBLE, 0, mesh.mNormals + base);
            glTexCoordPointer(2, GL_FLOAT, 0, mesh.mTexCoords + 2 * base);
        }
        glDrawElements(GL_TRIANGLE_STRIP, 2 * T + 2, GL_UNSIGNED_SHORT, mesh.mIndices);
        // The overlay draws the same index path as a line; lighting ends enabled and the colour
        // white, whatever they were before.
        if (gWireOverlay) {
            glDisable(GL_LIGHTING);
            glColor4f(0.5f, 0, 1, 1);
            glDrawElements(GL_LINE_STRIP, 2 * T + 2, GL_UNSIGNED_SHORT, mesh.mIndices);
            glEnable(GL_LIGHTING);
            glColor4f(1, 1, 1, 1);
        }
    }
    // The arrays are left at the mesh's start, as a whole-grid draw leaves them: a later draw
    // of positions only must not read the other arrays from a moved row.
    glVertexPointer(3, GL_DOUBLE, 0, mesh.mVertices);
    if (mode == 0) {
        glNormalPointer(GL_DOUBLE, 0, mesh.mNormals);
        glTexCoordPointer(2, GL_FLOAT, 0, mesh.mTexCoords);
    }
}
