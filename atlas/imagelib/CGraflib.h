// The abstract image file: one object reads or writes one image in one format and is its own
// pixel record. Destroying an image object never frees the pixel block.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIB_R3Z))                                           \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_CGRAFLIB_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_CGRAFLIB_R3Z
#else
#define IMAGELIB_CGRAFLIB_PLAIN
#endif

#include "imagelib/CDataRect.h"
#include "imagelib/CFileIO.h"

#include <cstddef>
#include <cstdint>
#include <string>

IMAGELIB_NS_BEGIN

// Where an image lies when it is not a whole file.
struct CFileRange
{
    IMAGELIB_FILEIO *file = nullptr; // null: the reader opens the path itself
    int32_t offset = 0;
    int32_t length = 0;
    unsigned char *target = nullptr; // TGA: decode compressed pixels into this block
    // The range's length bytes, already read by the caller: the reader decodes them and opens
    // nothing (JPEG, TGA and WebP).
    const unsigned char *bytes = nullptr;
    size_t targetSize = 0; // bytes target holds; a larger image is refused
};

class CGraflib : public CDataRect
{
public:
    CGraflib() = default;
    // Virtual in both builds: the pyramid and the script reader delete format objects by base.
    virtual ~CGraflib() = default;

    virtual bool Read(const char *path, CFileRange *range = nullptr) = 0;
#if !IMAGELIB_RARO3Z
    virtual int Write(const char *path, int option = 0, MRB_CFileIO *file = nullptr) = 0;
#else
    virtual int Write(const char *path) = 0;
#endif
    virtual bool OpenReadLine(const char *path) = 0;
    virtual void ReadLine(unsigned char *destination) = 0;
    virtual void CloseReadLine() = 0;
    virtual bool OpenWriteLine(const char *path) = 0;
    virtual void WriteLine(const unsigned char *row) = 0;
    virtual void CloseWriteLine() = 0;
#if !IMAGELIB_RARO3Z
    virtual unsigned char SetAppendMode(unsigned char flag);

    // Plain build only, as the 3D engine never interleaves alpha: its build keeps the 24-bit one.
    bool InterleaveAlpha(const CDataRect &alpha);
#endif
    void PaletteTo24Bit(const unsigned char *palette);
    void PaletteTo32Bit(const unsigned char *palette, const unsigned char *alphaTable);
    void SplitChannels(unsigned char **first, unsigned char **second, unsigned char **third);
    void MergeChannels(
        const unsigned char *first, const unsigned char *second, const unsigned char *third);
    void DownScaleLine2(const unsigned char *source, unsigned char *destination, int rowDistance);
    void CombineWithAlpha(const CDataRect &overlay);
    bool SeparateAlpha(CDataRect *colour, CDataRect *alpha);
    unsigned char *Scale(int newWidth, int newHeight, bool keepOld);

    // When above 0, a picture with a wider or higher side is refused before its pixels are
    // allocated, like one beyond the program's picture limit.
    int32_t maxSide = 0;
    bool SizeAllowed(int64_t w, int64_t h) const;

#if !IMAGELIB_RARO3Z
    // One error record for all image objects; guarded, since layers are read in parallel.
    static void SetError(int code, const char *function, const char *message);
    static void ClearError();
    static void ReportError();
    static int ErrorCode();
    static std::string ErrorFunction();
    static std::string ErrorMessage();

protected:
    // Plain build only: the 3D engine never appends, and its build has no SetAppendMode.
    bool append = false;
#endif
};

IMAGELIB_NS_END

#endif
