// OpenGL 2D texture: a texture name with the size and depth of its image, and the loaders that
// read image files, prepare the pixels and upload them.
#pragma once

class CGraflib;
class CDataRect;
struct SFileRange;

// Texture parameters. Flags: 1 mirror rows, 2 flip rows, 4 mip-maps, 8 maximum anisotropy.
struct STextureParams
{
    int mMinFilter;
    int mMagFilter;
    int mWrap;
    int mFlags;
    int mMaxWidth;
};

// Linear filters, clamp to edge, no flags: what a null record stands for.
const STextureParams *DefaultTextureParams();

// The anisotropy flag 8 asks for: the driver's largest, or 1 on a software renderer.
float LargestAnisotropy();
// Whether the current context's renderer rasterises on the CPU (Mesa's llvmpipe, softpipe, or a
// "Software Rasterizer").
bool IsSoftwareRenderer();

class CGL_Texture
{
public:
    CGL_Texture() = default;
    ~CGL_Texture();
    CGL_Texture(const CGL_Texture &) = delete;
    CGL_Texture &operator=(const CGL_Texture &) = delete;

    void DeleteTexture();
    void SetTextureParams(const STextureParams *p);
    // 1 on success; 0 for an unknown type, an unreadable file or an unsupported depth.
    int LoadTexture(const char *file, const STextureParams *p);
    // 1 on success, 0 on a read or merge failure, 2 for an empty alpha image.
    int LoadTextureAlpha(const char *file, const char *alphaFile, const STextureParams *p);
    bool LoadTextureData(const CDataRect *image, const STextureParams *p);
    // Writes a picture of the texture's own size and depth into its storage (mip-maps
    // written or regenerated in place when it has them); false, leaving the texture as it was, for
    // another size or depth or no texture yet.
    bool RefillTexture(const CDataRect *image);
    int LoadTextureRGB(const unsigned char *pixels, int width, int height, const STextureParams *p);
    bool LoadTextureStrict(const char *file, const STextureParams *p);
    int LoadTransparentTexture(const char *file, int colourType, int alphaKind,
        SFileRange *colourRange, SFileRange *alphaRange, const STextureParams *p);
    int LoadAlphaTexture(const char *file, const STextureParams *p);
    void CreateEmptyTexture(int width, int height, int channels, const STextureParams *p);
    void UpdateImage(const unsigned char *pixels, int bits);
    void FillRect(const int rect[4], const unsigned *rgba);
    static bool HasVisiblePixel(const CGraflib *image);

    void Bind() const;

    unsigned mHandle = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mBits = 0;
    bool mKeep = false;

private:
    // The smaller levels were built here and are written with each refill (the driver's
    // generation is off).
    bool mOwnMipmaps = false;

    // Binds mHandle, uploads one picture to it and records its size; flag 4 of the parameters
    // builds mipmaps only where the loader allows them.
    void Upload(int internal, int format, int width, int height, int bits, const void *pixels,
        const STextureParams *p, bool mipmapsAllowed);
};

// The next smaller mip level of a tightly packed picture of 1 to 4 channels: each pixel the
// rounded mean of a 2 x 2 block (a 2 x 1 or 1 x 2 one once a side is 1). out holds
// max(1, width / 2) x max(1, height / 2) pixels.
void HalveMipLevel(
    const unsigned char *in, int width, int height, int channels, unsigned char *out);
// New image object for the file's type (PNG, TGA, JPEG); null with type 0 for any other.
CGraflib *CreateGraflibObject(const char *file, int *type);
// 24-bit pixels plus alpha become a new 32-bit buffer (both inputs freed); 32-bit pixels get
// the alpha written into byte 3 (alpha freed, the source returned).
unsigned char *MergeAlpha(unsigned char *pixels, int bits, unsigned char *alpha, int count);
