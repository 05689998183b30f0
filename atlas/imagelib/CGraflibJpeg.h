// JPEG image files through libjpeg, whole or row by row, also at a range inside a larger file.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBJPEG_R3Z))                                       \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIBJPEG_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CGRAFLIBJPEG_R3Z
#else
#define IMAGELIB_CGRAFLIBJPEG_PLAIN
#endif

#include "imagelib/CGraflib.h"

#include <cstdio>
#include <memory>
#include <string>

IMAGELIB_NS_BEGIN

// The JPEG reader and writer underneath CGraflibJpeg.
class CGraphicsJpeg
{
public:
    CGraphicsJpeg();
    ~CGraphicsJpeg();
    CGraphicsJpeg(const CGraphicsJpeg &) = delete;
    CGraphicsJpeg &operator=(const CGraphicsJpeg &) = delete;

    bool OpenJpegRead(const char *path, int *width, int *height, int *components);
    bool ReadJpegLine(unsigned char *destination);
    void CloseJpegRead();
    unsigned char *ReadJpegFile(const char *path, int *width, int *height, int *components);
    bool ReadJpegInfo(const char *path, int16_t *width, int16_t *height, int *components = nullptr);
    void SkipJpegFile(const char *path);

    bool OpenJpegWrite(const char *path, int width, int height, int bits, int quality);
    void WriteJpegLine(const unsigned char *row);
    void CloseJpegWrite();
    bool WriteJpegFile(
        const char *path, int width, int height, const unsigned char *block, int bits, int quality);
    // Compresses an RGB image into an open file; the byte count written, -1 on failure.
    int32_t WriteJpegToStream(
        FILE *file, int width, int height, const unsigned char *rgb, int quality);
    // Writes the image the last WriteJpegToStream held as a new file; false when it cannot.
    bool WriteRgbFile(const char *path, int quality);

    int bytesPerPixel = 0;
    bool append = false;
    int32_t offset = 0;
    // When set, the reader decodes only these bytes of the file.
    int32_t length = 0;
    // When set with a length, the reader decodes these bytes and opens no file.
    const unsigned char *memory = nullptr;
    // When above 0, a picture with a larger side is refused (besides the program's limit).
    int32_t maxSide = 0;

private:
    bool startDecompress(
        const unsigned char *bytes, size_t size, int *width, int *height, int *components);
    bool decodeRows(unsigned char *block, int rows);

    struct State;
    std::unique_ptr<State> m_state;
};

class CGraflibJpeg : public CGraflib
{
public:
    ~CGraflibJpeg() override;

    bool Read(const char *path, CFileRange *range = nullptr) override;
#if !IMAGELIB_RARO3Z
    int Write(const char *path, int option = 0, MRB_CFileIO *file = nullptr) override;
    unsigned char SetAppendMode(unsigned char flag) override;
#else
    int Write(const char *path) override;
    unsigned char SetAppendMode(unsigned char flag);
    std::string lastError;
#endif
    bool OpenReadLine(const char *path) override;
    void ReadLine(unsigned char *destination) override;
    void CloseReadLine() override;
    bool OpenWriteLine(const char *path) override;
    void WriteLine(const unsigned char *row) override;
    void CloseWriteLine() override;
    bool ReadInfo(const char *path, int32_t offset, int32_t length);

    int32_t quality = 80;

private:
    std::unique_ptr<CGraphicsJpeg> m_coder;
};

IMAGELIB_NS_END

#endif
