// Image files of the image-wheel library: one object reads or writes one picture and is its
// own pixel record. Destroying an image object never frees the pixel block.
#pragma once

#include "browser/imagewheel/TSVK_CDataRect.h"

#include <cstdint>
#include <string>

// Where an image lies inside a bigger file; the outer words are not used here.
struct TSVK_CFileRange
{
    int32_t reserved1 = 0;
    int32_t offset = 0;
    int32_t length = 0;
    int32_t reserved2 = 0;
};

// Thrown by the JPEG class when a file cannot be started.
struct TSVK_CGraflibException
{
    enum EKind { EKIND_OPENREAD = 1, EKIND_OPENWRITE = 2 };

    int32_t kind = 0;
    std::string file;
};

class TSVK_CGraflib : public TSVK_CDataRect
{
public:
    virtual ~TSVK_CGraflib() = default;

    // Reads a whole file, or the picture at the range of a bigger one, into the record.
    virtual bool Read(const char *path, const TSVK_CFileRange *range = nullptr) = 0;
    virtual bool Write(const char *path) = 0;
    virtual bool OpenReadLine(const char *path) = 0;
    virtual void ReadLine(unsigned char *row) = 0;
    virtual void CloseReadLine() = 0;
    virtual bool OpenWriteLine(const char *path) = 0;
    virtual void WriteLine(const unsigned char *row) = 0;
    virtual void CloseWriteLine() = 0;

    // Box filter of the rows at src and src + rowOffset into one row of half the width, for
    // 8, 16 and 24 bits; other depths nothing.
    void DownScaleLine2(const unsigned char *src, unsigned char *dst, int rowOffset) const;
    // 24 bits: every pixel becomes the integer mean of its three bytes.
    void ToGrey();
};
