/*
 * Turns picture files and pixel blocks into OpenGL textures, one texture name per object. A file
 * loader picks an image object by type, reads and checks the pixels, flips or merges them with
 * alpha where asked, and hands them to Upload, which binds the name, sets the parameters and
 * records size and depth. LoadTextureData can instead build its mip levels on the CPU, and
 * RefillTexture then rewrites them in place, steered by mOwnMipmaps. The GL calls need a current
 * context, and a successful load leaves its texture bound.
 */
#include <GL/glew.h>

#include "gl/CGL_Texture.h"

#include "util/CGraflibJpeg.h"
#include "util/CGraflibPng.h"
#include "util/CGraflibTga.h"
#include "util/FileUtil.h"
#include "util/MessageBoxes.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Image objects never free their pixels; this holder does.
struct SImageHolder
{
    std::unique_ptr<CGraflib> image;
    // FreePixels has to run while the object still exists; a destructor body runs before the
    // unique_ptr member deletes it, which gives that order.
    ~SImageHolder()
    {
        if (image)
            image->FreePixels();
    }
};

const STextureParams *orDefault(const STextureParams *p)
{
    return p ? p : DefaultTextureParams();
}

// Works on the pixels in memory, so it has to run before the upload. The two flags are
// independent: with both set (3) the picture ends up turned by 180 degrees.
void applyFlips(CGraflib &img, const STextureParams *p)
{
    if (p->mFlags & 1)
        img.MirrorHorizontal();
    if (p->mFlags & 2)
        img.FlipVertical();
}

CGraflib *newImageForType(int type)
{
    switch (type) {
    case EFILETYPE_PNG: return new CGraflibPng;
    case EFILETYPE_TGA: return new CGraflibTga;
    case EFILETYPE_JPG: {
        auto *jpeg = new CGraflibJpeg;
        jpeg->mQuality = 80;
        return jpeg;
    }
    default: return nullptr;
    }
}

int formatForBits(int bits)
{
    switch (bits) {
    case 8: return GL_ALPHA;
    case 24: return GL_RGB;
    case 32: return GL_RGBA;
    default: return 0;
    }
}

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

template <int C>
void halveBlocks(const unsigned char *in, int width, int height, unsigned char *out)
{
    // An odd last column or row is left out: a width of 5 gives 2 pixels, made from columns 0 to
    // 3.
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    const size_t row = size_t(width) * C;
    // A side of 1 pairs each pixel with itself along it.
    const size_t right = width > 1 ? C : 0;
    const size_t below = height > 1 ? row : 0;
    for (int y = 0; y < h; ++y) {
        const unsigned char *a = in + size_t(y) * 2 * row;
        const unsigned char *b = a + below;
        // Adding 2 before the shift rounds to nearest: 10, 11, 11 and 11 sum to 43, and (43 + 2)
        // >> 2 is 11, where plain truncation would give 10.
        for (int x = 0; x < w; ++x, a += 2 * C, b += 2 * C)
            for (int c = 0; c < C; ++c)
                *out++ = (unsigned char)((a[c] + a[c + right] + b[c] + b[c + right] + 2) >> 2);
    }
}

// The smaller mip levels of every upload go through one buffer.
std::vector<unsigned char> &mipBuffer()
{
    // It keeps the largest size reached so far, which saves an allocation per upload but makes
    // uploads share state: two must not run at once.
    static std::vector<unsigned char> buffer;
    return buffer;
}

// Writes the picture as level 0 and each smaller level halved from the one above it, down to
// 1 x 1: into new storage (allocate) or into the texture's existing levels.
void uploadMipChain(
    int format, int width, int height, int channels, const unsigned char *pixels, bool allocate)
{
    // Adds up the room for all levels below 0 first, because growing the buffer inside the upload
    // loop could move it and leave above and out dangling. An 8 x 2 picture in RGB needs 4 x 1, 2
    // x 1 and 1 x 1 pixels: 7 * 3 = 21 bytes.
    size_t room = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        room += size_t(w) * size_t(h) * size_t(channels);
    }
    std::vector<unsigned char> &buffer = mipBuffer();
    if (buffer.size() < room)
        buffer.resize(room);
    auto put = [&](int level, int w, int h, const unsigned char *data) {
        if (allocate)
            glTexImage2D(GL_TEXTURE_2D, level, format, w, h, 0, format, GL_UNSIGNED_BYTE, data);
        else
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, format, GL_UNSIGNED_BYTE, data);
    };
    put(0, width, height, pixels);
    const unsigned char *above = pixels;
    unsigned char *out = buffer.data();
    int w = width, h = height;
    for (int level = 1; w > 1 || h > 1; ++level) {
        HalveMipLevel(above, w, h, channels, out);
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        put(level, w, h, out);
        above = out;
        out += size_t(w) * size_t(h) * size_t(channels);
    }
}

} // namespace

void HalveMipLevel(const unsigned char *in, int width, int height, int channels, unsigned char *out)
{
    switch (channels) {
    case 3: halveBlocks<3>(in, width, height, out); break;
    case 4: halveBlocks<4>(in, width, height, out); break;
    case 1: halveBlocks<1>(in, width, height, out); break;
    case 2: halveBlocks<2>(in, width, height, out); break;
    default: break;
    }
}

const STextureParams *DefaultTextureParams()
{
    // Static, so the returned pointer stays valid for the whole run. The last 0 is mMaxWidth,
    // which switches the halving in LoadTransparentTexture off.
    static const STextureParams params {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, 0, 0};
    return &params;
}

bool IsSoftwareRenderer()
{
    const char *name = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
    if (!name)
        return false;
    for (const char *mark : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (std::strstr(name, mark))
            return true;
    return false;
}

float LargestAnisotropy()
{
    // A software renderer gets no anisotropy whatever the texture record's flag 8 asks: it takes
    // up to 16 samples per texel on a globe rim seen edge-on, and a frame then takes seconds.
    if (IsSoftwareRenderer())
        return 1.0f;
    float anisotropy = 1.0f;
    glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &anisotropy);
    return anisotropy;
}

// mKeep leaves the GL name alive after the object is gone, so someone else has to delete it.
// Without mKeep the GL context must still be current here.
CGL_Texture::~CGL_Texture()
{
    if (!mKeep && mHandle != 0)
        DeleteTexture();
}

// Setting the handle to 0 makes a second call harmless and lets loaders that test for 0 create a
// new name. Width, height and depth keep their old values; RefillTexture refuses on the handle
// instead.
void CGL_Texture::DeleteTexture()
{
    if (mHandle != 0) {
        glDeleteTextures(1, &mHandle);
        mHandle = 0;
    }
    mOwnMipmaps = false;
}

void CGL_Texture::Bind() const
{
    glBindTexture(GL_TEXTURE_2D, mHandle);
}

// Acts on whatever texture is bound, so bind first. The generation switch must also be set before
// level 0 is written, as the driver builds the smaller levels in response to that write.
void CGL_Texture::SetTextureParams(const STextureParams *p)
{
    p = orDefault(p);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p->mWrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p->mWrap);
    if (GLEW_EXT_texture_filter_anisotropic) {
        const float anisotropy = (p->mFlags & 8) ? LargestAnisotropy() : 1.0f;
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, anisotropy);
    }
    // Flag 4 overrides both filters of the record; a plain minifying filter such as GL_LINEAR
    // would never read the smaller levels.
    if (p->mFlags & 4) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p->mMagFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p->mMinFilter);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, (p->mFlags & 4) ? GL_TRUE : GL_FALSE);
}

CGraflib *CreateGraflibObject(const char *file, int *type)
{
    const int t = GetFileType(file);
    CGraflib *image = newImageForType(t);
    if (!image) {
        std::ostringstream s;
        s << "CreateGraflibObject"
          << "CGL_TextureU: unbekanntes Texturformat Dateiname: " << (file ? file : "");
        ShowMessageBoxStream(s);
        if (type)
            *type = 0;
        return nullptr;
    }
    if (type)
        *type = t;
    return image;
}

// p must not be null when mipmapsAllowed is true, since its flags are read here directly; with
// false the && stops before them, and SetTextureParams copes with null. Flag 4 still gives
// driver-made levels when mipmapsAllowed is false.
void CGL_Texture::Upload(int internal, int format, int width, int height, int bits,
    const void *pixels, const STextureParams *p, bool mipmapsAllowed)
{
    glBindTexture(GL_TEXTURE_2D, mHandle);
    // Rows are tightly packed. With GL's default alignment of 4, a 5-pixel RGB row of 15 bytes
    // would be read as 16 and each following row would slip.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    SetTextureParams(p);
    // One component would be read as luminance: an 8-bit picture stays an alpha texture.
    if (mipmapsAllowed && (p->mFlags & 4))
        gluBuild2DMipmaps(GL_TEXTURE_2D, bits == 8 ? internal : bits / 8, width, height, format,
            GL_UNSIGNED_BYTE, pixels);
    else
        glTexImage2D(
            GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    mWidth = width;
    mHeight = height;
    mBits = bits;
    mOwnMipmaps = false;
}

// The checks come before the first GL call, so a failed load leaves an earlier texture in place.
// An existing name is reused, and copies of mHandle held elsewhere then show the new picture.
int CGL_Texture::LoadTexture(const char *file, const STextureParams *p)
{
    p = orDefault(p);
    SImageHolder h;
    h.image.reset(newImageForType(GetFileType(file)));
    if (!h.image) {
        std::ostringstream s;
        s << "LoadTexture"
          << ": Unbekanntes Grafikformat: " << (file ? file : "");
        ShowMessageBoxStream(s);
        return 0;
    }
    // An unreadable picture or one of another depth is reported and the load fails (0): the
    // program goes on without the texture, and no caller takes a missing texture as loaded.
    if (!h.image->Read(file, nullptr) || !h.image->mData) {
        std::ostringstream s;
        s << "LoadTexture"
          << ": Texture nicht gefunden: " << (file ? file : "");
        ShowMessageBoxStream(s);
        return 0;
    }
    CGraflib &img = *h.image;
    const int format = formatForBits(img.mBits);
    if (format == 0) {
        std::ostringstream s;
        s << "LoadTexture"
          << ": Unsupported Bitformat in: " << file << " " << img.mBits;
        ShowMessageBoxStream(s);
        return 0;
    }
    applyFlips(img, p);
    if (mHandle == 0)
        glGenTextures(1, &mHandle);
    Upload(format, format, img.mWidth, img.mHeight, img.mBits, img.mData, p, true);
    return 1;
}

int CGL_Texture::LoadTextureAlpha(const char *file, const char *alphaFile, const STextureParams *p)
{
    p = orDefault(p);
    SImageHolder colour, alpha;
    // Minus 1 means no problem so far, 0 a failure and 1 an alpha picture without a non-zero byte,
    // which becomes the return value 2.
    int code = -1;
    const char *errorName = nullptr;
    colour.image.reset(CreateGraflibObject(file, nullptr));
    if (alphaFile)
        alpha.image.reset(CreateGraflibObject(alphaFile, nullptr));
    const int format = alphaFile ? GL_RGBA : GL_RGB;
    if (!colour.image || !colour.image->Read(file, nullptr) || !colour.image->mData) {
        code = 0;
        errorName = file;
    } else if (alphaFile) {
        if (!alpha.image || !alpha.image->Read(alphaFile, nullptr) || !alpha.image->mData) {
            code = 0;
            errorName = alphaFile;
        } else {
            const CGraflib &a = *alpha.image;
            bool visible = false;
            if (a.mBits == 8 && a.mHeight > 0)
                visible = HasVisiblePixel(&a);
            if (!visible && a.mBits == 8) {
                code = 1;
            } else if (!colour.image->InterleaveAlpha(a)) {
                // Merging needs 24-bit colour and 8-bit alpha of one size; anything else
                // would upload four bytes per pixel from a three-byte buffer.
                code = 0;
                errorName = alphaFile;
            }
        }
    } else if (colour.image->mBits != 24) {
        code = 0;
        errorName = file;
    }
    if (code >= 0) {
        std::ostringstream s;
        if (errorName)
            s << "***** Textur ladefehler:" << errorName << " Num=" << code;
        else
            s << "***** Textur ladefehler Num=" << code;
        ShowMessageBoxStream(s);
        return code == 1 ? 2 : 0;
    }
    CGraflib &img = *colour.image;
    // The old texture goes only once the new pixels are complete. The flips follow the merge, so
    // colour and alpha turn together.
    DeleteTexture();
    applyFlips(img, p);
    glGenTextures(1, &mHandle);
    Upload(format, format, img.mWidth, img.mHeight, alphaFile ? 32 : 24, img.mData, p, false);
    // Level 0 is already uploaded, so levels made with flag 4 remain; later writes to level 0 no
    // longer rebuild them.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    return 1;
}

// Takes pixels already in memory and does not free them. With flag 4 and power-of-two sides it
// builds the mip chain itself; otherwise Upload decides, through GLU or with level 0 alone.
bool CGL_Texture::LoadTextureData(const CDataRect *image, const STextureParams *p)
{
    p = orDefault(p);
    if (!image || !image->mData || (image->mBits != 24 && image->mBits != 32))
        return true;
    const int format = image->mBits == 24 ? GL_RGB : GL_RGBA;
    glGenTextures(1, &mHandle);
    if (!(p->mFlags & 4) || !isPowerOfTwo(image->mWidth) || !isPowerOfTwo(image->mHeight)) {
        // Other sizes are scaled to powers of two by GLU on their way.
        Upload(format, format, image->mWidth, image->mHeight, image->mBits, image->mData, p, true);
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With flag 4 this switches the driver's generation on, so the line that switches it off has
    // to follow it.
    SetTextureParams(p);
    // The smaller levels are ours: a driver regenerating them after every write of level 0
    // costs about three picture decodes on a software renderer.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    uploadMipChain(format, image->mWidth, image->mHeight, image->mBits / 8, image->mData, true);
    mWidth = image->mWidth;
    mHeight = image->mHeight;
    mBits = image->mBits;
    mOwnMipmaps = true;
    return true;
}

// A sub-image write cannot change the size or format of storage, hence the comparison with the
// recorded values before any GL call.
bool CGL_Texture::RefillTexture(const CDataRect *image)
{
    if (mHandle == 0 || !image || !image->mData || image->mWidth != mWidth
        || image->mHeight != mHeight || image->mBits != mBits
        || (image->mBits != 24 && image->mBits != 32))
        return false;
    glBindTexture(GL_TEXTURE_2D, mHandle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int format = image->mBits == 24 ? GL_RGB : GL_RGBA;
    if (mOwnMipmaps)
        uploadMipChain(format, mWidth, mHeight, mBits / 8, image->mData, false);
    else // a texture with driver mip-maps regenerates them from this write
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, format, GL_UNSIGNED_BYTE, image->mData);
    return true;
}

int CGL_Texture::LoadTextureRGB(
    const unsigned char *pixels, int width, int height, const STextureParams *p)
{
    p = orDefault(p);
    if (!pixels)
        return 0;
    if (mHandle == 0)
        glGenTextures(1, &mHandle);
    Upload(GL_RGB, GL_RGB, width, height, 24, pixels, p, true);
    return 1;
}

bool CGL_Texture::LoadTextureStrict(const char *file, const STextureParams *p)
{
    p = orDefault(p);
    SImageHolder h;
    h.image.reset(newImageForType(GetFileType(file)));
    std::ostringstream notKnown;
    notKnown << "LoadTransparentTexture"
             << "Texture not known: " << (file ? file : "");
    if (!h.image) {
        ShowMessageBoxStream(notKnown);
        return false;
    }
    // Failures return false after their message: a missing picture must not end the program.
    if (!h.image->Read(file, nullptr) || !h.image->mData) {
        ShowMessageBoxStream(notKnown);
        return false;
    }
    CGraflib &img = *h.image;
    int format = 0, internal = 0;
    switch (img.mBits) {
    case 24: format = internal = GL_RGB; break;
    case 32: format = internal = GL_RGBA; break;
    case 8:
        format = GL_ALPHA;
        internal = GL_ALPHA8;
        break;
    default: {
        char text[600];
        std::snprintf(text, sizeof text, "Unsupported Bitformat in: %s %d", file, img.mBits);
        ShowMessageBox(text);
        return false;
    }
    }
    applyFlips(img, p);
    glGenTextures(1, &mHandle);
    Upload(internal, format, img.mWidth, img.mHeight, img.mBits, img.mData, p, false);
    return true;
}

// Reads colour, and for some kinds alpha, from ranges of one file. Merging, the depth check and
// halving all finish before the old texture is replaced, so a failure leaves it usable. Returns 1
// when loaded, 0 after a message, 2 for an all-zero alpha picture.
int CGL_Texture::LoadTransparentTexture(const char *file, int colourType, int alphaKind,
    SFileRange *colourRange, SFileRange *alphaRange, const STextureParams *p)
{
    p = orDefault(p);
    SImageHolder colour, alpha;
    colour.image.reset(newImageForType(colourType));
    if (!colour.image) {
        ShowMessageBox("CGL_Texture::LoadTransparentTexture Texture not known");
        return 0;
    }
    int bits = 32, format = GL_RGBA;
    // Kinds 2, 4 and 5 also serve as the file type of a separate alpha picture. Kind 1 means plain
    // 24-bit colour; for the remaining ones the colour picture must bring 32 bits itself.
    const bool withAlpha = alphaKind == 4 || alphaKind == 5 || alphaKind == 2;
    if (alphaKind == 1) {
        bits = 24;
        format = GL_RGB;
    }
    int code = -1;
    const char *text = nullptr;
    if (!colour.image->Read(file, colourRange) || !colour.image->mData) {
        code = 0;
        text = "CGL_Texture::LoadTransparentTexture Texture nicht gefunden";
    } else if (withAlpha) {
        alpha.image.reset(newImageForType(alphaKind));
        if (!alpha.image->Read(file, alphaRange) || !alpha.image->mData) {
            code = 0;
            text = "Alpha-Texture not Found";
        } else if (!HasVisiblePixel(alpha.image.get())) {
            code = 1;
        } else if (alpha.image->mWidth != colour.image->mWidth
            || alpha.image->mHeight != colour.image->mHeight) {
            code = 0;
            text = "Alpha-Textur und Grafik verschieden gro?";
        } else if (!colour.image->InterleaveAlpha(*alpha.image)) {
            code = 0;
            text = "Alpha-Texture not Found";
        }
    }
    CGraflib &img = *colour.image;
    if (code < 0 && formatForBits(img.mBits) != format) {
        // A colour image without the depth the kind promises cannot be uploaded as such.
        code = 0;
        text = "CGL_Texture::LoadTransparentTexture Texture not known";
    }
    if (code == 0) {
        ShowMessageBox(text);
        return 0;
    }
    if (code == 1)
        return 2;
    // The halving runs once and includes a width equal to the limit: with mMaxWidth 1024, 1024 x
    // 512 becomes 512 x 256, and a width of 4096 only drops to 2048. Sides below 2 are exempt, as
    // half of 1 would be 0.
    if (p->mMaxWidth >= 1 && img.mWidth >= p->mMaxWidth && img.mWidth >= 2 && img.mHeight >= 2) {
        const int bpp = bits / 8;
        const int w = img.mWidth / 2, hgt = img.mHeight / 2;
        unsigned char *half = new unsigned char[size_t(w) * hgt * bpp];
        const int rowBytes = img.mWidth * bpp;
        for (int y = 0; y < hgt; ++y)
            img.DownScaleLines2(
                img.mData + size_t(2 * y) * rowBytes, half + size_t(y) * w * bpp, rowBytes);
        delete[] img.mData;
        img.mData = half;
        img.mWidth = w;
        img.mHeight = hgt;
    }
    DeleteTexture();
    glGenTextures(1, &mHandle);
    Upload(format, format, img.mWidth, img.mHeight, bits, img.mData, p, true);
    return 1;
}

int CGL_Texture::LoadAlphaTexture(const char *file, const STextureParams *p)
{
    SImageHolder h;
    h.image.reset(CreateGraflibObject(file, nullptr));
    if (!h.image || !h.image->Read(file, nullptr) || !h.image->mData || h.image->mBits != 8)
        return 0;
    CGraflib &img = *h.image;
    glGenTextures(1, &mHandle);
    Upload(GL_ALPHA8, GL_ALPHA, img.mWidth, img.mHeight, 8, img.mData, p, false);
    return 1;
}

void CGL_Texture::CreateEmptyTexture(int width, int height, int channels, const STextureParams *p)
{
    glGenTextures(1, &mHandle);
    glBindTexture(GL_TEXTURE_2D, mHandle);
    SetTextureParams(p);
    const int format = channels == 3 ? GL_RGB : channels == 4 ? GL_RGBA : GL_ALPHA;
    const int bpp = channels == 3 ? 3 : channels == 4 ? 4 : 1;
    // GL leaves the content undefined when given no pixels, so zeros are uploaded: 4 x 2 with 3
    // channels takes 24 bytes. Negative sides count as 0 here, which keeps the vector size from
    // wrapping.
    std::vector<unsigned char> zero(
        size_t(width > 0 ? width : 0) * (height > 0 ? height : 0) * bpp);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE,
        zero.empty() ? nullptr : zero.data());
    mWidth = width;
    mHeight = height;
    mBits = 24;
    mOwnMipmaps = false;
}

// The pixels must cover the full recorded mWidth x mHeight at the given depth, tightly packed.
// Another depth returns without writing, though the texture is bound by then.
void CGL_Texture::UpdateImage(const unsigned char *pixels, int bits)
{
    glBindTexture(GL_TEXTURE_2D, mHandle);
    if (bits != 24 && bits != 32)
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mWidth, mHeight, bits == 24 ? GL_RGB : GL_RGBA,
        GL_UNSIGNED_BYTE, pixels);
}

// The rectangle is left, top, right, bottom, with the right and bottom edges outside the filled
// area. Its rows count from the opposite end to GL's, hence mHeight - rect[3]: with a height of
// 256, {10, 20, 30, 50} fills 20 x 30 texels in GL rows 206 to 235. There is no clipping, and GL
// rejects a rectangle that leaves the texture.
void CGL_Texture::FillRect(const int rect[4], const unsigned *rgba)
{
    glBindTexture(GL_TEXTURE_2D, mHandle);
    const int w = rect[2] - rect[0], h = rect[3] - rect[1];
    if (w <= 0 || h <= 0)
        return;
    // Each unsigned is sent as four bytes in memory order, so on a little-endian machine red is
    // the lowest byte.
    std::vector<unsigned> block(size_t(w) * h, *rgba);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect[0], mHeight - rect[3], w, h, GL_RGBA, GL_UNSIGNED_BYTE,
        block.data());
}

bool CGL_Texture::HasVisiblePixel(const CGraflib *image)
{
    if (!image || !image->mData)
        return false;
    const size_t n = size_t(image->mWidth) * (image->mHeight > 0 ? image->mHeight : 0);
    for (size_t i = 0; i < n; ++i)
        if (image->mData[i] != 0)
            return true;
    return false;
}

unsigned char *MergeAlpha(unsigned char *pixels, int bits, unsigned char *alpha, int count)
{
    // Bytes 0 and 2 change places on this path: pixel 10, 20, 30 with alpha 40 becomes 30, 20, 10,
    // 40.
    if (bits == 24) {
        unsigned char *out = new unsigned char[size_t(count) * 4];
        for (int i = 0; i < count; ++i) {
            out[4 * i] = pixels[3 * i + 2];
            out[4 * i + 1] = pixels[3 * i + 1];
            out[4 * i + 2] = pixels[3 * i];
            out[4 * i + 3] = alpha[i];
        }
        // Both inputs must come from new[], and the caller must go on with the returned pointer
        // alone.
        delete[] pixels;
        delete[] alpha;
        return out;
    }
    for (int i = 0; i < count; ++i)
        pixels[4 * i + 3] = alpha[i];
    delete[] alpha;
    return pixels;
}
