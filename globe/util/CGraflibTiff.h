// TIFF files through libtiff; cached tiles are decoded from a byte range held in memory.
#pragma once

#include "util/CGraflib.h"

#include <cstdint>

struct tiff;

class CGraflibTiff : public CGraflib
{
public:
    // Byte range of a cache file held in memory while libtiff decodes it.
    struct SMemSource
    {
        unsigned char *start = nullptr;
        unsigned char *end = nullptr;
        unsigned char *pos = nullptr;
        int32_t size = 0;
    };

    CGraflibTiff() = default;
    ~CGraflibTiff() override;

    bool Read(const char *path, SFileRange *range = nullptr) override;
    int Write(const char *path, CFileIO *file = nullptr) override;
    bool OpenReadLine(const char *path) override;
    bool ReadLine(unsigned char *line) override;
    void CloseReadLine() override;
    bool OpenWriteLine(const char *path) override;
    bool WriteLine(const unsigned char *line) override;
    void CloseWriteLine() override;

    tiff *GetTiffFromCache(const char *path, int offset, int size);
    static int ReadTag(const char *path, int tag);

    // The client procedures of the memory source, public for the tests of the seek rules.
    static int64_t MemSeek(SMemSource &source, int64_t offset, int whence);
    static int64_t MemRead(SMemSource &source, void *buffer, int64_t count);

    tiff *mTiff = nullptr;
    unsigned char *mLineBuffer = nullptr;
    int mScanlineSize = 0;
    int mLine = 0;
    int mReadError = 0;
    int mRangeSize = -1;
    bool mFromRange = false;
    uint16_t mFillOrder = 0;
    SMemSource *mMemSource = nullptr;

private:
    bool OpenForWriting(const char *path);
    void FreeMemSource();
};
