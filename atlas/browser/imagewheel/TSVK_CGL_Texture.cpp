/*
 * Moves pixel records into OpenGL textures and remembers the texture's name, size and depth. The
 * loaders read a file into a record, mirror or pad it where needed, let Create upload it and then
 * free the pixels, which OpenGL has copied by then. Create overwrites the stored name, so a
 * texture already held has to be deleted first, as the padded loaders do after a successful read.
 */
#include "browser/imagewheel/TSVK_CGL_Texture.h"

#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "browser/imagewheel/TSVK_CGraflibJpeg.h"
#include "browser/imagewheel/TSVK_CGraflibPng.h"

#include <GL/gl.h>

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// Pads, keys out black where asked, replaces the texture and frees the pixels.
void uploadPadded(TSVK_CGL_Texture &texture, TSVK_CDataRect &image, bool blackTransparent)
{
    // Padding comes before keying so that the zero-filled margin of a 24-bit picture counts as
    // black and turns transparent. A 32-bit picture is not keyed and keeps its own alpha.
    image.PadToMultiple(512, 512);
    if (blackTransparent)
        image.MakeBlackTransparent();
    texture.Delete();
    texture.Create(&image);
    image.Free();
}

} // namespace

void TSVK_CGL_Texture::Delete()
{
    if (name != 0) {
        const GLuint n = name;
        glDeleteTextures(1, &n);
        // Zero stands for no texture, which makes a second Delete do nothing.
        name = 0;
    }
}

void TSVK_CGL_Texture::Configure(unsigned int name, const TSVK_CDataRect *image, int wrap)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Without usable pixels only the binding and parameters are set.
    if (!image || !image->data || image->width <= 0 || image->height <= 0)
        return;
    GLenum format = 0;
    switch (image->bits) {
    case 24: format = GL_RGB; break;
    case 32: format = GL_RGBA; break;
    case 8: format = GL_ALPHA; break;
    default: format = 0; break;
    }
    if (format == 0)
        return;
    // Rows are packed without padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), image->width, image->height, 0, format,
        GL_UNSIGNED_BYTE, image->data);
}

void TSVK_CGL_Texture::Create(const TSVK_CDataRect *image)
{
    glEnable(GL_TEXTURE_2D);
    GLuint n = 0;
    glGenTextures(1, &n);
    name = n;
    Configure(name, image, GL_CLAMP_TO_EDGE);
    if (image) {
        width = image->width;
        height = image->height;
        bits = image->bits;
    }
}

void TSVK_CGL_Texture::CopyFromScreen(int x, int y, int copyWidth, int copyHeight)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, x, y, copyWidth, copyHeight, 0);
    width = copyWidth;
    height = copyHeight;
    bits = 24;
    glDisable(GL_TEXTURE_2D);
}

bool TSVK_CGL_Texture::LoadJpeg(const char *path)
{
    TSVK_CGraflibJpeg image;
    image.quality = 80;
    if (!image.Read(path))
        return false;
    image.MirrorVertical();
    Create(&image);
    image.Free();
    return true;
}

bool TSVK_CGL_Texture::LoadPng(const char *path)
{
    TSVK_CGraflibPng image;
    if (!image.Read(path))
        return false;
    // Not mirrored, so the file's first row lies at texture y 0. The font's glyph boxes, counted
    // down from that row, depend on this.
    Create(&image);
    image.Free();
    return true;
}

void TSVK_CGL_Texture::PixelRectToTexRect(const TSVK_CPixelRect &p, TSVK_CFloatRect &out) const
{
    if (width <= 0 || height <= 0)
        return;
    const float w = float(width);
    const float h = float(height);
    // The two y values change places: in a 256 × 256 texture the box 0, 0, 16, 32 gives 0, 0.125,
    // 0.0625, 0.
    out = {p.x0 / w, p.y1 / h, p.x1 / w, p.y0 / h};
}

void LoadJpegTexture(TSVK_CGL_Texture &texture, const char *path)
{
    TSVK_CGraflibJpeg image;
    image.quality = 80;
    if (!image.Read(path))
        return;
    image.MirrorVertical();
    uploadPadded(texture, image, true);
}

void LoadPngTexture(TSVK_CGL_Texture &texture, const char *path)
{
    TSVK_CGraflibPng image;
    if (!image.Read(path))
        return;
    image.MirrorVertical();
    uploadPadded(texture, image, true);
}

void LoadIalphaTexture(TSVK_CGL_Texture &texture, const char *path)
{
    TSVK_CDataRect image;
    if (!TSVK_CGraflibAlpha::Read(image, path))
        return;
    // The container delivers 32 bits with its own alpha, so black stays visible; the rows are
    // uploaded in the order read.
    uploadPadded(texture, image, false);
}
