#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "gl/CGL_Ellipsoid.h"
#include "server/SOsmTile.h"
#include "util/CGraflibJpeg.h"
#include "util/MessageBoxes.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Material colour of every globe mesh.
const float kMeshColour[4] = {122 / 255.0f, 219 / 255.0f, 251 / 255.0f, 1.0f};

struct SLevelRow
{
    int mMeshColumns, mMeshRows, mSegmentColumns, mSegmentRows, mSteps;
};

const SLevelRow kLevels[15] = {
    {80, 40, 10, 5, 4},
    {80, 40, 20, 10, 4},
    {50, 25, 50, 25, 4},
    {100, 50, 100, 50, 4},
    {200, 100, 200, 100, 4},
    {400, 200, 400, 200, 2},
    {800, 400, 800, 400, 2},
    {1600, 800, 1600, 800, 2},
    {4800, 2400, 4800, 2400, 2},
    {9600, 4800, 9600, 4800, 4},
    {15360, 7680, 15360, 7680, 4},
    {30720, 15360, 30720, 15360, 8},
    {61440, 30720, 61440, 30720, 4},
    {122880, 61440, 122880, 61440, 2},
    {245760, 122880, 245760, 122880, 1},
};

const double kGlobeRadius = 25;

// Reads the base picture as 24-bit RGB; null when it cannot be read or is too small to cut.
std::unique_ptr<CGraflibJpeg> readBasePicture(const std::string &path, int columns, int rows)
{
    auto image = std::make_unique<CGraflibJpeg>();
    if (!image->Read(path.c_str()) || !image->mData) {
        delete[] image->mData;
        image->mData = nullptr;
        return nullptr;
    }
    if (image->mBits == 8)
        image->ExpandGrey();
    if (image->mBits != 24 || image->mWidth < columns || image->mHeight < rows) {
        delete[] image->mData;
        image->mData = nullptr;
        return nullptr;
    }
    return image;
}

// The pixels of tile (c, r) of a w x h grid cut, rows as stored in the picture.
void copyTile(const CDataRect &image, int c, int r, int w, int h, std::vector<unsigned char> &out)
{
    const size_t rowBytes = size_t(image.mWidth) * 3;
    out.resize(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out[size_t(y) * size_t(w) * 3],
            image.mData + size_t(r * h + y) * rowBytes + size_t(c) * size_t(w) * 3, size_t(w) * 3);
}

} // namespace

void CG3D_Engine::InitErde()
{
    mSegmentDegrees.clear();
    for (const SLevelRow &row : kLevels)
        mSegmentDegrees.push_back(360.0 / row.mSegmentColumns);

    mZedore = new CGL_EllipsoidPatched;
    mZedore->SetGeometry(80, kGlobeRadius, 40, kGlobeRadius, kMeshColour);
    const int params[2] = {GL_LINEAR, GL_LINEAR};
    mSplitTextures = CreateSplitTextures(GetLevel1TextureName(), 10, 5, params);
    if (mSplitTextures)
        mZedore->SetPatchTextures(mSplitTextures, 10, 5);
    else
        mZedore->SetPatches(10, 5);
    mZedore->LoadIdentity();

    for (int level = 1; level < 15; ++level) {
        const SLevelRow &row = kLevels[level];
        auto *e = new CGL_EllipsoidPatched;
        e->SetGeometry(row.mMeshColumns * row.mSteps, kGlobeRadius, row.mMeshRows * row.mSteps,
            kGlobeRadius, kMeshColour);
        e->SetPatches(row.mSegmentColumns, row.mSegmentRows);
        e->LoadIdentity();
        e->CalcPatchSteps();
        mLevelZedore[level - 1] = e;
    }
}

void CG3D_Engine::InitErde2()
{
    for (int level = 0; level < 15; ++level) {
        const SLevelRow &row = kLevels[level];
        const int steps = level == 2 ? 2 : 1;
        auto *e = new CGL_EllipsoidPatched;
        e->SetGeometry(row.mSegmentColumns * steps, kGlobeRadius, row.mSegmentRows * steps,
            kGlobeRadius, kMeshColour);
        e->SetPatches(row.mSegmentColumns, row.mSegmentRows);
        e->LoadIdentity();
        e->CalcPatchSteps();
        mSegmentZedore[level] = e;
    }
}

unsigned int *CG3D_Engine::CreateSplitTextures(
    const char *file, int columns, int rows, const int params[2])
{
    if (columns <= 0 || rows <= 0)
        return nullptr;
    const std::string path = GetDataFilePath(file);
    std::unique_ptr<CGraflibJpeg> image = readBasePicture(path, columns, rows);
    if (!image) {
        const std::string text
            = std::string("CreateSplitTextures") + "***** Datei nicht gefunden: " + path + "\n";
        FatalExit(text.c_str());
        return nullptr;
    }
    auto *names = new unsigned int[size_t(columns) * size_t(rows)];
    glGenTextures(columns * rows, names);
    const int w = image->mWidth / columns, h = image->mHeight / rows;
    std::vector<unsigned char> tile;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            copyTile(*image, c, r, w, h, tile);
            glBindTexture(GL_TEXTURE_2D, names[r * columns + c]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, params[1]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, params[0]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, tile.data());
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    delete[] image->mData;
    image->mData = nullptr;
    return names;
}

const char *CG3D_Engine::GetLevel1TextureName()
{
    switch (mLandscape) {
    case ELANDSCAPE_PHYSICAL:
        mMaxLevel = 8;
        mMinHeightKm = 5;
        return "daten/Level1phy.jpg";
    case ELANDSCAPE_SATELLITE:
        mMaxLevel = 15;
        mMinHeightKm = 0.5f;
        return "daten/Level1sat.jpg";
    default: return "daten/Level1phy.jpg";
    }
}

void CG3D_Engine::SetZedoreTexture(ELandscape type)
{
    if (type != mLandscape)
        ApplyZedoreTexture(type);
}

void CG3D_Engine::ApplyZedoreTexture(ELandscape type)
{
    mLandscape = type;
    if (type == ELANDSCAPE_SATELLITE) {
        mMaxLevel = 15;
        SetBaseTileKind(ETILE_AERIAL);
    } else {
        mMaxLevel = 8;
        SetBaseTileKind(ETILE_RELIEF);
    }
    // The second physical landscape takes the physical fonts too (passed as 2 it would keep
    // the satellite fonts of the landscape before).
    mStringList.SwitchFonts(type == ELANDSCAPE_SATELLITE ? 1 : 0);
    const double minimum = GetMinHeight();
    if (minimum > mHeightKm)
        SetHeightKm(minimum);
    SetEngineFlag(EG3D_FLAG_VIEWMOVED, true);
    SetEngineFlag(EG3D_FLAG_VIEWCHANGED, true);
    mRedrawCount = 10;
}

void CG3D_Engine::ReplaceSplitTextures(const char *file)
{
    const std::string path = GetDataFilePath(file);
    std::unique_ptr<CGraflibJpeg> image = readBasePicture(path, 10, 5);
    if (!image) {
        const std::string text = "CG3D_Engine::ReplaceSplitTextures Datei nicht gefunden:" + path;
        FatalExit(text.c_str());
        return;
    }
    if (!mSplitTextures) {
        delete[] image->mData;
        image->mData = nullptr;
        return;
    }
    const int w = image->mWidth / 10, h = image->mHeight / 5;
    std::vector<unsigned char> tile;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 10; ++c) {
            // A picture that gives larger tiles than the first one must not write past the
            // textures; the part that fits is taken.
            GLint tw = 0, th = 0;
            glBindTexture(GL_TEXTURE_2D, mSplitTextures[r * 10 + c]);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &tw);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &th);
            copyTile(*image, c, r, w, h, tile);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, std::min(w, int(tw)), std::min(h, int(th)),
                GL_RGB, GL_UNSIGNED_BYTE, tile.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glBindTexture(GL_TEXTURE_2D, 0);
        }
    delete[] image->mData;
    image->mData = nullptr;
}
