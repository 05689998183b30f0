// Plain pixel buffer passed between image files, textures and tiles. Whoever holds the record
// owns mData (allocated with new[]); copying the record hands the buffer over.
#pragma once

#include <cstddef>
#include <string>

class QIODevice;

class CDataRect
{
public:
    unsigned char *mData = nullptr;
    unsigned char *mPalette = nullptr; // 256 x 3 bytes of 8-bit TGA images
    int mWidth = 0;
    int mHeight = 0;
    int mBits = 0;

    // Bytes of one row, rounded down as the buffer is laid out.
    size_t RowBytes() const;
    size_t ByteCount() const { return RowBytes() * size_t(mHeight > 0 ? mHeight : 0); }

    // Deletes mData and mPalette and leaves both null.
    void FreePixels();
    void Assign(const CDataRect &other);
    void DeepCopy(const CDataRect &other);
    std::string ToString() const;
    int GetNibble(int x, int y) const;
    bool GetBit(int x, int y) const;
    bool GetRowBit(int offset, int x) const;
    bool InterleaveAlpha(const CDataRect &alpha);
    bool AddAlpha(unsigned char a);
    bool SetColorKey(unsigned char r, unsigned char g, unsigned char b);
    bool SetColorKey32(unsigned char r, unsigned char g, unsigned char b);
    bool RotateAlphaFirst();
    void FlipVertical();
    void SwapRB();
};

// Block copies; each refuses (false) a region that does not lie inside both buffers.
bool CopyDataRectInto(
    CDataRect &target, const CDataRect &source, int x, int y, int width, int rows, int b);
bool CopyDataRectBlock(CDataRect &target, const CDataRect &source, int x, int y, int b);
// The stream stands in for the globe's file layer until the two are merged.
bool WriteDataRectRows(
    QIODevice &file, const CDataRect &target, const CDataRect &source, int x, int y, int b);
