/*
 * Turns a grid of height samples into a closed block and draws it, with a sheet of water as a
 * separate pass. SetLongLati() fixes the proportions first; Create() then builds the vertex
 * arrays, normals, walls and plates through BuildMesh() and uploads all but the surface, whose
 * buffer is made by the first Draw(). The walls hang from border vertices collected while the grid
 * is filled, so they match the terrain edge exactly. Clear() must run before a new load, because
 * the plates and the surface buffer are otherwise kept from the previous map.
 */
#include "terrain3d/engine/CGL_HeightMap.h"

#include "imagelib/RAro3Z.h"
#include "terrain3d/engine/CGL_Matrix4.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/CGL_Texture.h"
#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kKmPerDegree = 111.2262638888889;
// InitBottom() places its plate at -10 in its own numbers, so changing this depth alone would part
// the walls from the bottom.
constexpr float kWallDepth = 10.0f;

CGL_Vector3 vec(const std::vector<float> &a, int index)
{
    return {a[size_t(3 * index)], a[size_t(3 * index + 1)], a[size_t(3 * index + 2)]};
}

void store(std::vector<float> &a, int index, const CGL_Vector3 &v)
{
    a[size_t(3 * index)] = v.x;
    a[size_t(3 * index + 1)] = v.y;
    a[size_t(3 * index + 2)] = v.z;
}
} // namespace

void CGL_QuadArray::Add(const float *p, const float *n, const float *t)
{
    positions.insert(positions.end(), p, p + 3);
    normals.insert(normals.end(), n, n + 3);
    // buildQuadBuffer() uses texture coordinates once there are any, so one array must have them
    // for all its vertices or for none.
    if (t)
        texCoords.insert(texCoords.end(), t, t + 2);
    ++mVindex;
}

CGL_HeightMap::CGL_HeightMap() = default;
CGL_HeightMap::~CGL_HeightMap() = default;

void CGL_HeightMap::Clear()
{
    mPositions.clear();
    mNormals.clear();
    mTexCoords.clear();
    for (auto &q : mWallQuads)
        q.reset();
    // BuildMesh() makes these two only when they are null, and their width depends on mAspect, so
    // a new map needs them gone.
    mBottomQuads.reset();
    mWaterSurface.reset();
    if (mTexture)
        mTexture->DeleteTexture();
    mTexture.reset();
    if (mTexturePhase2)
        mTexturePhase2->DeleteTexture();
    mTexturePhase2.reset();
    mSurface.Delete();
    for (auto &w : mWalls)
        w.Delete();
    // The bottom and water buffers are rebuilt on every load; free the old ones too.
    mBottom.Delete();
    mWaterBuffer.Delete();
}

void CGL_HeightMap::SetLongLati(const LatLongBox &box)
{
    // A degree of longitude shrinks with the cosine of the latitude, taken here at the middle of
    // the box. A box of 1 by 1 degree centred on 60 degrees north has c = 0.5 and aspect 2, so its
    // mesh is 50 units wide. Width and height must be above zero, as both end up in divisors.
    const float c = float(std::cos((box.north + box.south) / 2));
    const double width = std::fabs(box.east - box.west);
    mAspect = float(std::fabs(box.north - box.south) / (width * c));
    // In the same box the width is about 55.6 km and the scale about 0.0036, so a 16-bit sample of
    // 1000 rises 3.6 units.
    mBaseHeightScale = float(0.2 / (c * width * 180.0 / M_PI * kKmPerDegree));
    mHeightScale = mBaseHeightScale;
}

float CGL_HeightMap::HeightAt(const RAro3Z::CDataRect &profile, int i, int j) const
{
    if (!profile.data || profile.width <= 0 || profile.height <= 0)
        return 0;
    i = std::clamp(i, 0, profile.width - 1);
    j = std::clamp(j, 0, profile.height - 1);
    // The image is stored row by row, whereas the mesh is stored column by column.
    const size_t index = size_t(j) * size_t(profile.width) + size_t(i);
    if (profile.bits == 16) {
        int16_t sample;
        // Copying the two bytes avoids a misaligned read; they are taken in the machine's own byte
        // order.
        std::memcpy(&sample, profile.data + 2 * index, 2);
        return mHeightScale * float(sample);
    }
    // One step of an 8-bit sample counts as four 16-bit units, so 250 here is as high as 1000
    // there.
    if (profile.bits == 8)
        return mHeightScale * 4.0f * float(profile.data[index]);
    return 0;
}

bool CGL_HeightMap::BuildMesh(const RAro3Z::CDataRect &profile, int passes)
{
    M3D_LOG("CGL_HeightMap::Create START w=" << profile.width << " h=" << profile.height
                                             << " b=" << profile.bits);
    // Two samples each way are the least, since the positions divide by w - 1 and h - 1.
    if (!profile.data || profile.width < 2 || profile.height < 2)
        return false;
    const int w = profile.width, h = profile.height;
    mColumns = w;
    mRows = h;
    const size_t n = size_t(w) * size_t(h);
    mPositions.assign(3 * n, 0.0f);
    mNormals.assign(3 * n, 0.0f);
    mTexCoords.assign(2 * n, 0.0f);
    std::vector<float> west, east, south, north;
    const float du = 1.0f / float(w), dv = 1.0f / float(h);
    float u = 0;
    for (int i = 0; i < w; ++i) {
        float v = 0;
        for (int j = 0; j < h; ++j) {
            const int index = i * h + j;
            // x runs over 100 / mAspect units and y over 100, both centred on 0: with 101 columns
            // and aspect 2, i = 0 gives -25, i = 50 gives 0 and i = 100 gives 25.
            const float p[3] = {((float(i) / float(w - 1)) * 100.0f - 50.0f) / mAspect,
                (float(j) / float(h - 1)) * 100.0f - 50.0f, HeightAt(profile, i, j)};
            std::memcpy(&mPositions[size_t(3 * index)], p, sizeof p);
            mTexCoords[size_t(2 * index)] = u;
            mTexCoords[size_t(2 * index + 1)] = v;
            // The west and east lists run northwards, the south and north lists eastwards, and
            // each corner vertex enters two lists so that neighbouring walls meet.
            if (i == 0)
                west.insert(west.end(), p, p + 3);
            if (i == w - 1)
                east.insert(east.end(), p, p + 3);
            if (j == 0)
                south.insert(south.end(), p, p + 3);
            if (j == h - 1)
                north.insert(north.end(), p, p + 3);
            v += dv;
        }
        u += du;
    }
    M3D_LOG("CreateNormals START");
    CreateNormals();
    if (!mWaterSurface)
        InitWaterSurface();
    if (!mBottomQuads)
        InitBottom();
    M3D_LOG("SmoothNormals START");
    for (int pass = 0; pass < passes; ++pass)
        SmoothNormals();
    const float normals[4][3] = {{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    const std::vector<float> *edges[4] = {&west, &east, &south, &north};
    // Picks which end of an edge segment comes first, so that each wall winds counter-clockwise
    // seen from outside; with the other value, back-face culling in Draw() would hide it.
    const int orders[4] = {1, 0, 0, 1};
    for (int k = 0; k < 4; ++k) {
        mWallQuads[k] = std::make_unique<CGL_QuadArray>();
        CreateQuads(*mWallQuads[k], *edges[k], orders[k], normals[k], kWallDepth);
        M3D_LOG("CreateQuads " << k << " OK");
    }
    return true;
}

bool CGL_HeightMap::Create(const RAro3Z::CDataRect &profile, int passes)
{
    if (!BuildMesh(profile, passes))
        return false;
    for (int k = 0; k < 4; ++k)
        buildQuadBuffer(mWalls[k], *mWallQuads[k]);
    buildQuadBuffer(mBottom, *mBottomQuads);
    M3D_LOG("Making mWaterSurface VBO:");
    buildQuadBuffer(mWaterBuffer, *mWaterSurface);
    M3D_LOG("CGL_HeightMap::Create OK");
    return true;
}

void CGL_HeightMap::CreateNormals()
{
    const int w = mColumns, h = mRows;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const int index = i * h + j;
            // Border vertices lack a neighbour on at least one side, so they point straight up.
            if (i == 0 || i == w - 1 || j == 0 || j == h - 1) {
                store(mNormals, index, {0, 0, 1});
                continue;
            }
            const CGL_Vector3 P = vec(mPositions, index);
            const CGL_Vector3 R = vec(mPositions, index + h);
            const CGL_Vector3 L = vec(mPositions, index - h);
            const CGL_Vector3 U = vec(mPositions, index + 1);
            const CGL_Vector3 D = vec(mPositions, index - 1);
            // Four triangles around P, each with its corners in counter-clockwise order so that
            // its normal points up. The normals have length 1 before they are added, so large
            // faces weigh no more than small ones.
            CGL_Vector3 n = CGL_Vector3::TriangleNormal(P, R, U)
                + CGL_Vector3::TriangleNormal(D, R, P) + CGL_Vector3::TriangleNormal(U, L, P)
                + CGL_Vector3::TriangleNormal(P, L, D);
            n.Normalize();
            store(mNormals, index, n);
        }
    }
}

void CGL_HeightMap::SmoothNormals()
{
    const int w = mColumns, h = mRows;
    for (int i = 1; i < w - 1; ++i) {
        for (int j = 1; j < h - 1; ++j) {
            CGL_Vector3 sum;
            // The result is written back in place: column i - 1 and the vertex below in this
            // column are already smoothed when read, so the loop order affects the outcome. Border
            // normals are read but not changed.
            for (int di = -1; di <= 1; ++di)
                for (int dj = -1; dj <= 1; ++dj)
                    sum = sum + vec(mNormals, (i + di) * h + (j + dj));
            sum.Normalize();
            store(mNormals, i * h + j, sum);
        }
    }
}

void CGL_HeightMap::CreateQuads(CGL_QuadArray &quads, const std::vector<float> &edge, int order,
    const float *normal, float depth)
{
    M3D_LOG("CGL_HeightMap::CreateQuads START");
    CGL_Vector3 n(normal[0], normal[1], normal[2]);
    n.Normalize();
    const float nn[3] = {n.x, n.y, n.z};
    const size_t points = edge.size() / 3;
    // n points give n - 1 quads; adding 1 on the left keeps an empty edge from wrapping the
    // unsigned count.
    for (size_t k = 0; k + 1 < points; ++k) {
        const float *p0 = &edge[3 * k];
        const float *p1 = &edge[3 * (k + 1)];
        const float *a = order == 1 ? p0 : p1;
        const float *b = order == 1 ? p1 : p0;
        const float bBottom[3] = {b[0], b[1], -depth};
        const float aBottom[3] = {a[0], a[1], -depth};
        quads.Add(a, nn, nullptr);
        quads.Add(b, nn, nullptr);
        quads.Add(bBottom, nn, nullptr);
        quads.Add(aBottom, nn, nullptr);
    }
    M3D_LOG("CGL_HeightMap::CreateQuads OK");
}

void CGL_HeightMap::InitBottom()
{
    M3D_LOG("InitBottom");
    mBottomQuads = std::make_unique<CGL_QuadArray>();
    const float x = 50.0f / mAspect;
    const float n[3] = {0, 0, -1};
    const float corners[4][3] = {{-x, 50, -10}, {x, 50, -10}, {x, -50, -10}, {-x, -50, -10}};
    for (const auto &c : corners)
        mBottomQuads->Add(c, n, nullptr);
}

void CGL_HeightMap::InitWaterSurface()
{
    M3D_LOG("InitWaterSurface");
    mWaterSurface = std::make_unique<CGL_QuadArray>();
    // The sheet reaches slightly beyond the block, so its rim does not coincide with the walls.
    const float x = 51.0f / mAspect;
    const float n[3] = {0, 0, 1};
    const float corners[4][3] = {{-x, -51, 0}, {x, -51, 0}, {x, 51, 0}, {-x, 51, 0}};
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k)
        mWaterSurface->Add(corners[k], n, tex[k]);
}

void CGL_HeightMap::buildQuadBuffer(CGL_VertexBufferObject &buffer, const CGL_QuadArray &quads)
{
    const bool hasTex = !quads.texCoords.empty();
    M3D_LOG("mVindex=" << quads.mVindex << " Flags=V"
                       << "N" << (hasTex ? "T" : ""));
    std::vector<uint32_t> indices;
    for (int b = 0; b + 3 < quads.mVindex; b += 4) {
        const uint32_t u = uint32_t(b);
        // Each quad becomes two triangles sharing the diagonal u to u + 2: the second quad gives
        // 4, 5, 6 and 7, 4, 6. Fewer than four leftover vertices are dropped.
        indices.insert(indices.end(), {u, u + 1, u + 2, u + 3, u, u + 2});
    }
    buffer.SetIndices(std::move(indices));
    buffer.mPrimitive = GL_TRIANGLES;
    buffer.Create(quads.mVindex, quads.positions.empty() ? nullptr : quads.positions.data(),
        quads.normals.empty() ? nullptr : quads.normals.data(),
        hasTex ? quads.texCoords.data() : nullptr);
}

void CGL_HeightMap::buildSurfaceBuffer()
{
    const int w = mColumns, h = mRows;
    std::vector<uint32_t> indices;
    indices.reserve(size_t(w - 1) * size_t(h - 1) * 6);
    for (int i = 0; i < w - 1; ++i) {
        for (int j = 0; j < h - 1; ++j) {
            const uint32_t d = uint32_t(i * h + j), hh = uint32_t(h);
            // d + hh is the vertex one column east, d + 1 one row north; with h = 3 the first cell
            // gives 0, 3, 1 and 1, 3, 4, both counter-clockwise from above.
            indices.insert(indices.end(), {d, d + hh, d + 1, d + 1, d + hh, d + hh + 1});
        }
    }
    mSurface.SetIndices(std::move(indices));
    mSurface.mPrimitive = GL_TRIANGLES;
    mSurface.Create(w * h, mPositions.data(), mNormals.data(), mTexCoords.data());
}

void CGL_HeightMap::SetTexture(const RAro3Z::CDataRect &image)
{
    if (!mTexture)
        mTexture = std::make_unique<CGL_Texture>();
    mTexture->DeleteTexture();
    mTexture->CreateTexture(image);
}

void CGL_HeightMap::SetTexturePhase2(const RAro3Z::CDataRect *image)
{
    // A null or empty image removes the second texture, and Draw() then leaves unit 1 alone.
    if (image && image->data) {
        if (!mTexturePhase2)
            mTexturePhase2 = std::make_unique<CGL_Texture>();
        mTexturePhase2->DeleteTexture();
        mTexturePhase2->CreateTexture(*image);
    } else if (mTexturePhase2) {
        mTexturePhase2->DeleteTexture();
        mTexturePhase2.reset();
    }
}

void CGL_HeightMap::Draw(CGL_Shader_3D &program)
{
    if (mPositions.empty())
        return;
    CGL_CheckError("CGL_HeightMap::Draw START");
    if (mTexture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mTexture->mTextureName);
    }
    if (mTexturePhase2) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, mTexturePhase2->mTextureName);
    }
    program.Use();
    program.SetUseTexture(true);
    program.SetUseLight(program.mLight);
    program.SetPhaseUniform(program.mPhase);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    CGL_CheckError("CGL_HeightMap::Draw 1.0");
    if (!mSurface.Exists())
        buildSurfaceBuffer();
    mSurface.Draw(program);
    // Walls and bottom carry no texture coordinates, so they are drawn in plain grey.
    program.SetUseTexture(false);
    program.SetUseLight(program.mLight);
    program.SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    if (mWalls[0].Exists()) {
        glDisable(GL_BLEND);
        for (auto &wall : mWalls)
            wall.Draw(program);
        program.SetColor(0.8f, 0.8f, 0.8f, 1.0f);
    }
    CGL_CheckError("CGL_HeightMap::Draw 1.3");
    if (mBottom.Exists()) {
        glDisable(GL_BLEND);
        mBottom.Draw(program);
    }
    CGL_CheckError("CGL_HeightMap::Draw 1.4");
    CGL_CheckError("CGL_HeightMap::Draw END");
}

void CGL_HeightMap::DrawWater(CGL_ShaderWater &program)
{
    if (!mWaterBuffer.Exists())
        return;
    program.Use();
    // Blending mixes the sheet with the terrain already in the frame, so this pass has to follow
    // Draw().
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    mWaterBuffer.Draw(program);
    glDisable(GL_BLEND);
}
