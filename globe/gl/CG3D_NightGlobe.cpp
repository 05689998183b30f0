/*
 * Draws a globe lit by a movable sun, with a day and a night texture bound for each tile. Init
 * cuts both images into tiles, hands the texture names to the sphere and loads the shader from the
 * paths given to SetShaderFiles, which must therefore come first. The light passes from mSun
 * through SetNightTime into mLight, is turned to the noon meridian by ShaderLight and reaches the
 * shader in Draw. Sphere and shader are shared by all CG3D_NightGlobe objects, while sun, light
 * and noon turn belong to each object.
 */
#include <GL/glew.h>

#include "gl/CG3D_NightGlobe.h"

#include "gl/CGL_NGO_Shader.h"
#include "gl/CGL_Patch.h"
#include "gl/CGL_Texture.h"
#include "util/CDataRect.h"
#include "util/GlobeUnits.h"

#include <cmath>
#include <cstring>
#include <iostream>
#include <memory>
#include <vector>

namespace {
std::unique_ptr<CGL_NGO_TiledSphere> gSphere;
std::unique_ptr<CGL_NGO_ShaderNighttexture> gShader;
} // namespace

// Frees the name arrays only. The textures themselves need DeleteTextures beforehand, while the GL
// context is current.
CGL_NGO_TiledSphere::~CGL_NGO_TiledSphere()
{
    delete[] mDayTextures;
    delete[] mNightTextures;
}

void CGL_NGO_TiledSphere::SetShape(int slices, float radiusX, int stacks, float radiusY)
{
    mSlices = slices;
    mRadiusX = radiusX;
    mStacks = stacks;
    mRadiusY = radiusY;
}

// Takes over both arrays, which must come from new[] and hold columns * rows names each. Either
// may be null; Draw then binds texture 0 in its place.
void CGL_NGO_TiledSphere::SetTiles(unsigned *day, unsigned *night, int columns, int rows)
{
    mColumns = columns;
    mRows = rows;
    mCount = columns * rows;
    mDayTextures = day;
    mNightTextures = night;
}

void CGL_NGO_TiledSphere::DeleteTextures()
{
    if (mDayTextures)
        glDeleteTextures(mCount, mDayTextures);
    if (mNightTextures)
        glDeleteTextures(mCount, mNightTextures);
}

// Gives the north-west corner in geographic degrees. With 10 x 5 tiles, index 13 is column 3, row
// 1: longitude 3 * 36 - 180 = -72, latitude 90 - 36 = 54, size 36 x 36.
void CGL_NGO_TiledSphere::GetTileCorner(
    int index, float *lon, float *lat, float *width, float *height) const
{
    const int column = index % mColumns, row = index / mColumns;
    *lon = column * 360.0f / mColumns - 180.0f;
    *lat = 90.0f - row * 180.0f / mRows;
    *width = 360.0f / mColumns;
    *height = 180.0f / mRows;
}

void CGL_NGO_TiledSphere::DrawVertexWithNormal(
    const CVector3<float> &centre, const CVector3<float> &vertex)
{
    CVector3<float> n = vertex - centre;
    n.Normalize();
    glNormal3fv(n.Data());
    glVertex3fv(vertex.Data());
}

void CGL_NGO_TiledSphere::Draw()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The shader set-up leaves unit 1 active; texturing is switched on and off on unit 0 so
    // that nothing stays enabled for the fixed pipeline afterwards.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < mCount; ++i) {
        // Unit 0 carries the day tile and unit 1 the night tile of the same index.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, mDayTextures ? mDayTextures[i] : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, mNightTextures ? mNightTextures[i] : 0);
        DrawTile(i);
    }
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void CGL_NGO_TiledSphere::DrawTile(int index)
{
    const int column = index % mColumns, row = index / mColumns;
    // The divisions drop remainders, so slices and stacks must be multiples of columns and rows or
    // part of the sphere stays undrawn. Init's 100 x 50 steps on 10 x 5 tiles give 10 x 10 steps
    // per tile.
    const int slicesPerTile = mSlices / mColumns, stacksPerTile = mStacks / mRows;
    const float dLat = float(M_PI / mStacks), dLon = float(2 * M_PI / mSlices);
    mTileLat = -(stacksPerTile * dLat * row);
    // Longitude falls as the column rises, and the latitude offset counts down from the pole. Tile
    // 13 starts at 360 - 3 * 36 = 252 degrees with an offset of -36.
    mTileLon = float(2 * M_PI) - slicesPerTile * dLon * column;
    BuildAndDrawPatch(mTileLon, mTileLat, dLon, dLat, slicesPerTile, stacksPerTile);
}

void CGL_NGO_TiledSphere::BuildAndDrawPatch(
    float lon0, float lat0, float dLon, float dLat, int e, int f)
{
    if (e <= 0 || f <= 0)
        return;
    mVertexColumns = e + 1;
    mVertexRows = f + 1;
    // The indices are unsigned short, so a patch may have at most 65536 vertices; Init's tiles
    // have 11 * 11 = 121.
    const int n = mVertexColumns * mVertexRows;
    CGL_PatchArraysF mesh;
    mesh.AllocVertices(n);
    mesh.AllocNormals(n);
    mesh.AllocTexCoords(n);
    // Room for one strip only: DrawStrips refills the same indices for each column.
    mesh.AllocIndices(2 * mVertexRows);
    const CVector3<float> origin;
    for (int c = 0; c <= e; ++c) {
        const float lambda = lon0 + c * dLon;
        // s falls while lambda rises, because the next column lies at smaller longitudes. Column 0
        // has s = 1 at 360 degrees, just where column 1 has s = 0 (324 + 36), so the picture runs
        // on across the edge.
        const float s = 1.0f - float(c) / float(e);
        const float sinL = std::sin(lambda), cosL = std::cos(lambda);
        for (int r = 0; r <= f; ++r) {
            const float phi = lat0 + float(M_PI / 2) - r * dLat;
            // Vertices are stored column by column; DrawStrips computes its indices from this
            // order.
            const int k = c * mVertexRows + r;
            CVector3<float> v(mRadiusX * std::cos(phi), mRadiusY * std::sin(phi), 0);
            v.RotateXZAround(origin, sinL, cosL);
            mesh.mVertices[k] = v;
            // The direction from the centre is the true surface normal as long as both radii are
            // equal, as in Init.
            CVector3<float> normal = v;
            normal.Normalize();
            mesh.mNormals[k] = normal;
            mesh.mTexCoords[2 * k] = s;
            mesh.mTexCoords[2 * k + 1] = float(r) / float(f);
        }
    }
    glVertexPointer(3, GL_FLOAT, 0, mesh.mVertices);
    glNormalPointer(GL_FLOAT, 0, mesh.mNormals);
    // The client-side unit is a state of its own, not changed by the glActiveTexture calls in
    // Draw, so it is chosen here for the coordinate pointer.
    glClientActiveTexture(GL_TEXTURE0);
    glTexCoordPointer(2, GL_FLOAT, 0, mesh.mTexCoords);
    DrawStrips(mesh.mIndices);
    // GL reads the arrays during glDrawElements, so they may go only after the strips are drawn.
    mesh.Release();
}

// Writes through the pointer in spite of its const: the array must be writable and hold 2 *
// mVertexRows entries. With 11 rows the first strip is 0, 11, 1, 12 and so on up to 10, 21.
void CGL_NGO_TiledSphere::DrawStrips(const unsigned short *indicesIn)
{
    unsigned short *indices = const_cast<unsigned short *>(indicesIn);
    const int rows = mVertexRows;
    for (int c = 0; c + 1 < mVertexColumns; ++c) {
        for (int k = 0; k < rows; ++k) {
            indices[2 * k] = static_cast<unsigned short>(c * rows + k);
            indices[2 * k + 1] = static_cast<unsigned short>((c + 1) * rows + k);
        }
        glDrawElements(GL_TRIANGLE_STRIP, 2 * rows, GL_UNSIGNED_SHORT, indices);
    }
}

CG3D_NightGlobe::CG3D_NightGlobe()
{
    mSun.Clear();
    mLight.Clear();
    SetSunVector(10000, 0, 0);
    mLight = mSun;
}

CGL_NGO_TiledSphere *CG3D_NightGlobe::Sphere()
{
    return gSphere.get();
}

// Null before the first Init and again after ReleaseShader.
CGL_NGO_ShaderNighttexture *CG3D_NightGlobe::Shader()
{
    return gShader.get();
}

// Keeps the pointers, not the text, so both strings must stay alive until Init has loaded the
// shader.
void CG3D_NightGlobe::SetShaderFiles(const char *vertexPath, const char *fragmentPath)
{
    mVertexFile = vertexPath;
    mFragmentFile = fragmentPath;
}

// True only when this very call created the shader and loaded it. With a shader already present
// the result is false though the sphere is rebuilt, and a shader that failed to load is not tried
// again until ReleaseShader has removed it.
bool CG3D_NightGlobe::Init(const CDataRect *day, const CDataRect *night, const char *logFolder)
{
    // Needs a current GL context and must precede the other GL calls, since GLEW fills in the
    // function pointers and extension flags here.
    glewInit();
    // The previous sphere's tile textures go with it.
    if (gSphere)
        gSphere->DeleteTextures();
    gSphere = std::make_unique<CGL_NGO_TiledSphere>();
    gSphere->SetShape(100, 25, 50, 25);
    unsigned *dayTiles = CreateSplitTextures(day, 10, 5);
    unsigned *nightTiles = CreateSplitTextures(night, 10, 5);
    gSphere->SetTiles(dayTiles, nightTiles, 10, 5);
    bool result = false;
    if (!gShader) {
        gShader = std::make_unique<CGL_NGO_ShaderNighttexture>();
        result = gShader->LoadShaders(mVertexFile, mFragmentFile, logFolder);
    }
    gShader->Use(false);
    return result;
}

// Leaves mLight alone: the new sun shows only after SetNightTime or SetSunAndLight.
void CG3D_NightGlobe::SetSunVector(float x, float y, float z)
{
    mSun.Set(x, y, z);
}

void CG3D_NightGlobe::SetSunAndLight(float x, float y, float z)
{
    if (!gShader)
        return;
    mSun.Set(x, y, z);
    mLight = mSun;
}

void CG3D_NightGlobe::SetNightTime(float degrees)
{
    if (!gShader)
        return;
    const float a = float(degrees / kDegreesPerRadian);
    // Starting from mSun each time keeps the angles from adding up: 10 and then 20 degrees give
    // 20, not 30.
    mLight = mSun;
    mLight.RotateXY(std::sin(a), std::cos(a));
}

// Noon at longitude 0 gives a turn of 216 degrees, at 90 east 126, and at -180 it gives 396, the
// same meridian as 36.
void CG3D_NightGlobe::SetNoonLongitude(float longitude)
{
    // The image's western edge (-180) lies at the sphere's own longitude 36 degrees and its
    // longitudes run against the sphere's: the turn by 36 degrees in Draw then lays the
    // picture where the engine's globe has the same places.
    mNoonTurn = 216.0f - longitude;
}

CVector3<float> CG3D_NightGlobe::ShaderLight() const
{
    // The season turns the light in the plane of the sphere's meridian 0; this turns that
    // plane about the polar axis to the noon meridian.
    const float a = float(mNoonTurn / kDegreesPerRadian);
    const float c = std::cos(a), s = std::sin(a);
    // A turn about the y axis, which keeps height and length: with mNoonTurn 90 the light (10000,
    // 0, 0) becomes (0, 0, 10000), apart from rounding.
    return CVector3<float>(mLight.x * c - mLight.z * s, mLight.y, mLight.x * s + mLight.z * c);
}

// Stores the reciprocal, so zoom 2 becomes 0.5 and zoom must not be 0. The value lives in the
// shader alone; one set before Init is lost.
void CG3D_NightGlobe::SetZoom(float zoom)
{
    if (gShader)
        gShader->mZoomFactor = 1.0f / zoom;
}

std::string CG3D_NightGlobe::GetShaderMessage() const
{
    return gShader ? gShader->mMessage : std::string();
}

void CG3D_NightGlobe::ReleaseShader()
{
    if (!gShader)
        return;
    gShader->DeleteProgram();
    gShader.reset();
}

// The caller owns the returned array. Its names start at 0, GL's default texture, and stay so when
// the image has no data or is not 24-bit.
unsigned *CG3D_NightGlobe::CreateSplitTextures(const CDataRect *image, int columns, int rows, bool)
{
    if (!image) {
        std::cout << "***** drect = NULL!"
                  << "\n";
        std::cout << "CG3D_NightGlobe::CreateSplitTextures OK "
                  << "\n";
        return nullptr;
    }
    unsigned *names = new unsigned[size_t(columns) * rows]();
    if (GLEW_EXT_texture_filter_anisotropic) {
        // Lands on whatever texture is bound: on a software renderer that keeps 1.
        const float anisotropy = LargestAnisotropy();
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    }
    if (image->mData && image->mBits == 24 && columns > 0 && rows > 0) {
        // Left-over pixels at the far edges are not used: a width of 1024 in 10 columns gives
        // tiles of 102 and leaves 4 pixels out.
        const int tw = image->mWidth / columns, th = image->mHeight / rows;
        std::vector<unsigned char> tile(size_t(tw) * th * 3);
        // The tile rows are packed without padding. At GL's default alignment of 4, a 102-pixel
        // row of 306 bytes would be read as 308 and the picture would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) {
                for (int r = 0; r < th; ++r)
                    std::memcpy(tile.data() + size_t(r) * tw * 3,
                        image->mData + (size_t(i) * th + r) * image->mWidth * 3
                            + size_t(j) * tw * 3,
                        size_t(tw) * 3);
                unsigned &name = names[i * columns + j];
                glGenTextures(1, &name);
                glBindTexture(GL_TEXTURE_2D, name);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                // Only level 0 is loaded, and GL's default minifying filter expects mipmaps:
                // without this line the texture would be incomplete.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                // Clamping stops the filter from blending in the opposite edge of a tile, which
                // would show as seams.
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glTexImage2D(
                    GL_TEXTURE_2D, 0, GL_RGB, tw, th, 0, GL_RGB, GL_UNSIGNED_BYTE, tile.data());
            }
    }
    std::cout << "CG3D_NightGlobe::CreateSplitTextures OK "
              << "\n";
    return names;
}

void CG3D_NightGlobe::DrawAxis()
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(0, 0.5f, 1);
    glLineWidth(2);
    glBegin(GL_LINES);
    glVertex3f(0, -30, 0);
    glVertex3f(0, 30, 0);
    glEnd();
    // Texturing and lighting are switched on whatever their state was before, so Draw ends with
    // both enabled.
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glColor3f(1, 1, 1);
}

void CG3D_NightGlobe::Draw()
{
    if (!gSphere)
        return;
    glPushMatrix();
    glRotatef(36, 0, 1, 0);
    if (gShader) {
        // Uniforms go to the program in use, so it is activated before they are set.
        gShader->Use(true);
        gShader->SetUniforms();
        const CVector3<float> light = ShaderLight();
        gShader->SetLightPosition(light.x, light.y, light.z);
    }
    gSphere->Draw();
    // The axis is drawn with glBegin and glColor, so the shader is switched off before it.
    if (gShader)
        gShader->Use(false);
    glActiveTexture(GL_TEXTURE0);
    glPopMatrix();
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    DrawAxis();
}
