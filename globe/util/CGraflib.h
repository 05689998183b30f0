// Image-file classes: one interface, four formats (PNG, TGA, JPEG, TIFF). An image object fills
// its CDataRect from a file or writes it to one; the holder takes the buffers over and frees
// them, the image classes never do.
#pragma once

#include "util/CDataRect.h"

#include <cstddef>
#include <cstdio>
#include <string>

class CFileIO;

enum EGraflibError { UNKNOWN = 0, OPENREAD = 1, OPENWRITE = 2 };

class CGraflibException
{
public:
    CGraflibException(EGraflibError kind, const std::string &file)
        : mKind(kind)
        , mFile(file)
    {
    }
    EGraflibError mKind;
    std::string mFile;
};

void PrintGraflibError(EGraflibError kind, const char *file);

// Byte range of an image inside a larger file. mFile is a file already open for reading, used
// as it is and left open; null means the reader opens the path itself.
struct SFileRange
{
    CFileIO *mFile = nullptr;
    int mFilePosition = 0;
    int mFileSize = 0;
    // Caller's output for run-length TGA pixels, used only when it holds mBufferSize >= the
    // decoded bytes; otherwise the reader allocates its own.
    unsigned char *mBuffer = nullptr;
    size_t mBufferSize = 0;
};

class CGraflib : public CDataRect
{
public:
    CGraflib() = default;
    CGraflib(const CGraflib &) = delete;
    CGraflib &operator=(const CGraflib &) = delete;
    virtual ~CGraflib() = default;

    virtual bool Read(const char *path, SFileRange *range = nullptr) = 0;
    // Non-zero on success: TGA returns the bytes it wrote, the other formats 1. TGA writes to
    // the open file when one is given (left open); the other formats ignore it.
    virtual int Write(const char *path, CFileIO *file = nullptr) = 0;
    virtual bool OpenReadLine(const char *path) { return false; }
    virtual bool ReadLine(unsigned char *line) { return false; }
    virtual void CloseReadLine() { }
    virtual bool OpenWriteLine(const char *path) { return false; }
    virtual bool WriteLine(const unsigned char *line) { return false; }
    virtual void CloseWriteLine() { }

    // Bytes of one scan line as the line interface passes it, rounded up to whole bytes.
    size_t LineBytes() const;

    // Buffer operations.
    void MirrorHorizontal();
    void SwapWords();
    void Dump() const;
    void FillWords();
    void OffsetWords();
    void RotateLeft90();
    bool SplitChannels(unsigned char *&p0, unsigned char *&p1, unsigned char *&p2) const;
    bool MergeChannels(const unsigned char *p0, const unsigned char *p1, const unsigned char *p2);
    void Unpack4To8();
    void PadCentered(int w, int h);
    void PadToMultiple(int a, int b);
    void RotateAlphaFirstInPlace() { RotateAlphaFirst(); }
    static void SwapWordBytes(unsigned char *buffer, size_t words);

    // Resampling.
    unsigned char *Scale(int newWidth, int newHeight);
    void FitSquare(int minSize, int size);
    void DownScaleLine2(const unsigned char *source, unsigned char *destination, int width,
        int rowBytes, int channel) const;
    void DownScaleLines2(
        const unsigned char *source, unsigned char *destination, int rowBytes) const;
    bool ScaleHalfTo(CGraflib &target, const char *sourcePath, const char *targetPath);
    void DownScaleLine4(const unsigned char *source, unsigned char *destination, int width,
        int rowBytes, int channel) const;
    void DownScaleLines4(
        const unsigned char *source, unsigned char *destination, int rowBytes) const;

    // Largest pixel buffer and side a reader accepts from a file header; headers come from
    // server caches and must not make us allocate without bound. The side is a setting,
    // lowered to the GL maximum texture size once the view knows it.
    static const size_t kMaxImageBytes = size_t(1) << 30;
    static const int kDefaultMaxPictureSide = 16384;
    static int MaxPictureSide();
    static void SetMaxPictureSide(int side);
    // True for a picture of positive size within the side and byte caps; checked before any
    // pixel buffer is allocated.
    static bool SizeAcceptable(long long width, long long height, int bits);
    // Whether compressed data of `bytes` can hold what its header claims, so that a few bytes
    // cannot make a reader allocate and fill a huge picture. Huffman-coded JPEG spends at
    // least one bit on every 8 x 8 block of every component; deflate (PNG) expands at most
    // 1032:1 into `rawBytes`, the filtered image data (see PngRawBytes).
    static bool JpegDataSuffices(unsigned long long blocks, unsigned long long bytes);
    static bool PngDataSuffices(unsigned long long rawBytes, unsigned long long bytes);
    // The same floors for a picture whose layout is not known (decoded by Qt): a JPEG of one
    // component, a PNG of one bit per pixel.
    static bool PictureFitsData(
        long long width, long long height, unsigned long long bytes, bool png);
    // The smallest filtered data of a PNG of that size and bits per pixel, interlaced or not.
    // Bytes of the open file from its position on; -1 when unknown.
    static long long BytesLeft(FILE *file);
    static unsigned long long PngRawBytes(
        unsigned long long width, unsigned long long height, int pixelBits);

    int mFilePos = 0;
    int mTraceLevel = 0;
};
