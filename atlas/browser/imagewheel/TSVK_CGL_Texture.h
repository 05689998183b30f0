// A 2D texture of the current OpenGL context and the loaders that put picture files into one.
// Only the thread that owns the context calls these.
#pragma once

#include "browser/imagewheel/TSVK_GLTypes.h"

#include <cstdint>

class TSVK_CDataRect;

class TSVK_CGL_Texture
{
public:
    // Deletes the texture when there is one.
    void Delete();
    // Enables texturing, binds the name and sets modulate, linear filters and the wrap mode;
    // with an image, uploads level 0 from its bytes (RGB for 24 bits, RGBA for 32, ALPHA for 8).
    static void Configure(unsigned int name, const TSVK_CDataRect *image, int wrap);
    // A new name configured with clamp-to-edge; an image's size and bits are recorded.
    void Create(const TSVK_CDataRect *image);
    // Copies that rectangle of the frame buffer into the texture; leaves texturing off.
    void CopyFromScreen(int x, int y, int copyWidth, int copyHeight);
    // The file's picture as texture (a JPEG upside down, so it stands upright in OpenGL's
    // upward y); false and no change when the file does not read.
    bool LoadJpeg(const char *path);
    bool LoadPng(const char *path);
    // (x0 / width, y1 / height, x1 / width, y0 / height)
    void PixelRectToTexRect(const TSVK_CPixelRect &pixel, TSVK_CFloatRect &out) const;

    unsigned int name = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
};

// Loaders for pictures of the wheel: the picture is padded to multiples of 512 in both
// directions, standing at the texture's lower edge, centred left to right. Each does nothing
// when the file does not read, and keeps the old texture.
void LoadJpegTexture(TSVK_CGL_Texture &texture, const char *path);
void LoadPngTexture(TSVK_CGL_Texture &texture, const char *path);
void LoadIalphaTexture(TSVK_CGL_Texture &texture, const char *path);
