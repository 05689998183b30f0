/*
 * Uploads pictures and TGA bytes as GL textures and draws text from a font texture, one quad per
 * byte. The object holds a GL name that its destructor does not release, so DeleteTexture has to
 * run while the context is current, and before another load into the same object. For text,
 * LoadTgaAlphaMem comes first, then Begin, DrawText and End, with the overlay program in use and
 * its window size set.
 */
#include "terrain3d/engine/CGL_Texture.h"

#include "imagelib/RAro3Z.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/EngineLog.h"

#include <GL/glew.h>

#include <cstring>

CGL_Texture::~CGL_Texture()
{
    // The GL name is released by DeleteTexture while the context is current; a destructor
    // may run without one.
}

// Clearing the name makes a second call harmless. The size fields keep their old values.
void CGL_Texture::DeleteTexture()
{
    if (mTextureName)
        glDeleteTextures(1, &mTextureName);
    mTextureName = 0;
}

// A false return can still leave a generated name in mTextureName, which DeleteTexture releases.
// After success mData and mPalette point into the caller's image, so they are valid only as long
// as its buffers.
bool CGL_Texture::CreateTexture(const RAro3Z::CDataRect &image)
{
    CGL_CheckError("CreateTexture START");
    glGenTextures(1, &mTextureName);
    CGL_CheckError("glGenTextures");
    glBindTexture(GL_TEXTURE_2D, mTextureName);
    CGL_CheckError("glBindTexture");
    GLenum format;
    if (image.bits == 24) {
        format = GL_RGB;
    } else if (image.bits == 32) {
        format = GL_RGBA;
    } else {
        M3D_LOG("CGL_Texture::CreateTexture Bit format not supported:" << image.bits);
        return false;
    }
    if (!image.data)
        return false;
    // Starts at 1, which means no anisotropic filtering, so a failed query leaves a usable value.
    GLfloat anisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    M3D_LOG("GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT:" << anisotropy);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    CGL_CheckError("glTexParameterf(GL_TEXTURE_MAX_ANISOTROPY_EXT)");
    glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
    CGL_CheckError("glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    CGL_CheckError("glTexParameteri(GL_TEXTURE_MIN_FILTER)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    CGL_CheckError("glTexParameteri(GL_TEXTURE_MAG_FILTER)");
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    CGL_CheckError("glTexParameteri(GL_CLAMP_TO_EDGE)");
    // Rows are packed without padding. A 24-bit row of 5 pixels is 15 bytes, but GL's default
    // alignment of 4 would step 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), image.width, image.height, 0, format,
        GL_UNSIGNED_BYTE, image.data);
    CGL_CheckError("glTexImage2D");
    // Must follow the upload, since it builds the smaller levels from level 0. The minifying
    // filter set above needs them.
    glGenerateMipmap(GL_TEXTURE_2D);
    CGL_CheckError("glGenerateMipmap");
    mData = image.data;
    mPalette = image.palette;
    mWidth = image.width;
    mHeight = image.height;
    mBits = image.bits;
    return true;
}

// Only level 0 is uploaded and the filter also serves magnification, so it must be GL_NEAREST or
// GL_LINEAR.
bool CGL_Texture::LoadTextureTgaMem(const unsigned char *data, size_t length, int filter)
{
    M3D_LOG("CGL_Texture::LoadTextureTga START");
    RAro3Z::CGraflibTga tga;
    const bool read = tga.ReadFromMemory(data, length);
    M3D_LOG("ReadMem OK");
    // TGA stores blue first, while the upload below declares red first.
    tga.SwapRedBlue();
    M3D_LOG("CGL_Texture Width=" << tga.width << " Height=" << tga.height << " Bits=" << tga.bits);
    if (!read || !tga.data)
        return false;
    bool result = true;
    glGenTextures(1, &mTextureName);
    glBindTexture(GL_TEXTURE_2D, mTextureName);
    GLenum format = GL_RGBA;
    if (tga.bits == 24)
        format = GL_RGB;
    else if (tga.bits != 32)
        result = false;
    if (result) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), tga.width, tga.height, 0, format,
            GL_UNSIGNED_BYTE, tga.data);
        CGL_CheckError("LoadTextureTgaMem glTexImage2D");
        mWidth = tga.width;
        mHeight = tga.height;
        mBits = tga.bits;
    }
    // GL has its own copy by now, and an unsupported depth also ends up here, so the decoded
    // pixels are freed either way.
    delete[] tga.data;
    tga.data = nullptr;
    // The palette points into the caller's bytes.
    tga.palette = nullptr;
    M3D_LOG("CGL_Texture::LoadTextureTgaMem OK");
    return result;
}

CGL_FontTableau::CGL_FontTableau()
{
    std::memset(mTexRects, 0, sizeof mTexRects);
}

bool CGL_FontTableau::LoadTgaAlphaMem(
    const unsigned char *data, size_t length, const int32_t (*table)[4], int margin, int filter)
{
    M3D_LOG("CGL_FontTableau::LoadTgaAlphaMem START");
    mMarginX = mMarginY = margin;
    const bool ok = LoadTextureTgaMem(data, length, filter);
    if (ok) {
        M3D_LOG("LoadTextureTgaMem OK");
        // Only the pointer is kept, so the table must outlive this object; DrawText reads it for
        // glyph sizes.
        mGlyphRects = table;
        const float w = float(mWidth), h = float(mHeight);
        for (int c = 0; c < 256; ++c) {
            // Widens each glyph's pixel rectangle by the margin and scales it to texture
            // coordinates. In a texture 128 wide, a left edge of 10 with margin 1 gives 9 / 128 =
            // 0.070.
            mTexRects[c][0] = float(table[c][0] - mMarginX) / w;
            mTexRects[c][1] = float(table[c][1] - mMarginY) / h;
            mTexRects[c][2] = float(table[c][2] + mMarginX) / w;
            mTexRects[c][3] = float(table[c][3] + mMarginY) / h;
        }
        M3D_LOG("CGL_FontTableau::LoadTgaAlphaMem OK");
    }
    return ok;
}

void CGL_FontTableau::Begin()
{
    glBindTexture(GL_TEXTURE_2D, mTextureName);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Depth testing stays off, so later 3D drawing has to enable it itself.
void CGL_FontTableau::End()
{
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

std::string CGL_FontTableau::GlyphBytes(const std::string &text) const
{
    return mConvertUtf8 ? RAro3Z::Utf8ToAnsi(text) : text;
}

float CGL_FontTableau::DrawText(CGL_Shader_2D &program, const std::string &text, float x, float y)
{
    if (!mGlyphRects)
        return x;
    const float s = mScale;
    // The unsigned type keeps bytes above 127 from becoming negative indexes into the 256-entry
    // tables.
    for (unsigned char c : GlyphBytes(text)) {
        const int32_t *g = mGlyphRects[c];
        const float *t = mTexRects[c];
        // The lower screen edge takes t[3] and the upper t[1], because screen y grows upwards
        // while the table's rows are counted the other way.
        program.DrawTexturedQuad(x, y, x + s * float(g[2] - g[0] + 2 * mMarginX),
            y + s * float(g[3] - g[1] + 2 * mMarginY), t[0], t[3], t[2], t[1]);
        // The advance leaves out the margins, and the letter spacing is not scaled. A glyph 8 wide
        // with margin 1, scale 2 and spacing 2 draws a quad 20 wide but moves x by 18.
        x += s * float(g[2] - g[0]) + mLetterSpacing;
    }
    return x;
}
