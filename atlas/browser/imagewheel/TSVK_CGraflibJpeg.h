// JPEG files through the image library's JPEG codec. Reading gives R, G, B (or grey) bytes;
// writing takes 3 bytes per pixel. The only class of the library that throws: writing and row
// reading that cannot start throw TSVK_CGraflibException; whole-file reading never throws.
#pragma once

#include "browser/imagewheel/TSVK_CGraflib.h"

#include <memory>
#include <vector>

class CGraphicsJpeg;

class TSVK_CGraflibJpeg : public TSVK_CGraflib
{
public:
    TSVK_CGraflibJpeg();
    ~TSVK_CGraflibJpeg() override;

    bool Read(const char *path, const TSVK_CFileRange *range = nullptr) override;
    // Throws kind 2 when the file cannot be written.
    bool Write(const char *path) override;
    // Throws kind 1 when the file cannot be opened or has no JPEG header.
    bool OpenReadLine(const char *path) override;
    void ReadLine(unsigned char *row) override;
    void CloseReadLine() override;
    // Throws kind 2 when the file cannot be opened.
    bool OpenWriteLine(const char *path) override;
    void WriteLine(const unsigned char *row) override;
    void CloseWriteLine() override;
    // Row writing then appends to the file instead of replacing it.
    void SetAppend(bool flag);

    // Width, height and bits from the header alone, no pixels.
    bool ReadInfo(const char *path);
    // The 24-bit record as a JPEG file in memory; false (never a throw) when it cannot.
    bool WriteToMemory(std::vector<unsigned char> &out) const;

    int32_t quality = 80;

private:
    CGraphicsJpeg &codec();

    std::unique_ptr<CGraphicsJpeg> m_codec;
};
