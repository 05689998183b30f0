// PNG image files through libpng. Row reading and writing are not offered.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBPNG_R3Z))                                        \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBPNG_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CGRAFLIBPNG_R3Z
#else
#define IMAGELIB_CGRAFLIBPNG_PLAIN
#endif

#include "imagelib/CGraflib.h"

IMAGELIB_NS_BEGIN

// bits = 8 x (row bytes / width): palette images give their index bytes, 16-bit RGB gives 48.
// Pictures beyond the program's picture limit, or maxSide when above 0, are refused.
bool PngReadFile(const char *path, unsigned char **block, int32_t *width, int32_t *height,
    int32_t *bits, int32_t offset, int32_t maxSide = 0);
bool PngWriteFile(const char *path, const unsigned char *block, int width, int height, int bits);
// 16-bit samples are held little-endian in memory and stored big-endian.
bool PngWriteGrey(
    const char *path, int width, int height, const unsigned char *block, int bytesPerPixel);
bool PngWriteColour(
    const char *path, int width, int height, const unsigned char *block, int bytesPerPixel);

class CGraflibPng : public CGraflib
{
public:
    bool Read(const char *path, CFileRange *range = nullptr) override;
#if !IMAGELIB_RARO3Z
    int Write(const char *path, int option = 0, MRB_CFileIO *file = nullptr) override;
#else
    int Write(const char *path) override;
#endif
    bool OpenReadLine(const char *) override
    {
        return false;
    }
    void ReadLine(unsigned char *) override { }
    void CloseReadLine() override { }
    bool OpenWriteLine(const char *) override
    {
        return false;
    }
    void WriteLine(const unsigned char *) override { }
    void CloseWriteLine() override { }
};

IMAGELIB_NS_END

#endif
