// GL textures of the terrain engine: the map picture, and the bitmap font of the status line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace RAro3Z {
class CDataRect;
}
class CGL_Shader_2D;

class CGL_Texture
{
public:
    CGL_Texture() = default;
    virtual ~CGL_Texture();
    CGL_Texture(const CGL_Texture &) = delete;
    CGL_Texture &operator=(const CGL_Texture &) = delete;

    // 24 or 32 bits per pixel, mipmapped, anisotropic; the pixels are not kept.
    bool CreateTexture(const RAro3Z::CDataRect &image);
    bool LoadTextureTgaMem(const unsigned char *data, size_t length, int filter);
    void DeleteTexture();

    // Description of the source image; the pointer is not owned.
    const unsigned char *mData = nullptr;
    const unsigned char *mPalette = nullptr;
    int32_t mWidth = 0, mHeight = 0, mBits = 0;
    unsigned mTextureName = 0;
};

class CGL_FontTableau : public CGL_Texture
{
public:
    CGL_FontTableau();
    bool LoadTgaAlphaMem(const unsigned char *data, size_t length, const int32_t (*table)[4],
        int margin, int filter);
    void Begin();
    void End();
    // Pixels, origin at the bottom left; returns x after the last glyph.
    float DrawText(CGL_Shader_2D &program, const std::string &text, float x, float y);
    // The bytes drawn for a text (after the Windows-1252 conversion when it is on).
    std::string GlyphBytes(const std::string &text) const;

    float mTexRects[256][4];
    const int32_t (*mGlyphRects)[4] = nullptr;
    int mMarginX = 0, mMarginY = 0;
    bool mConvertUtf8 = false;
    float mScale = 1.0f;
    float mLetterSpacing = 2.0f;
};

namespace TerrainFont {
extern const unsigned char kTga[];
extern const size_t kTgaSize;
extern const int32_t kGlyphs[256][4];
} // namespace TerrainFont
