// JPEG files through libjpeg, whole or line by line, also from an offset inside a package.
#pragma once

#include "util/CGraflib.h"

#include <cstddef>
#include <memory>

class CGraphicsJpeg;

class CGraflibJpeg : public CGraflib
{
public:
    CGraflibJpeg();
    ~CGraflibJpeg() override;

    bool Read(const char *path, SFileRange *range = nullptr) override;
    // The same from a picture held in memory (the bytes stay the caller's).
    bool ReadMemory(const unsigned char *bytes, size_t count);
    int Write(const char *path, CFileIO *file = nullptr) override;
    bool OpenReadLine(const char *path) override;
    bool ReadLine(unsigned char *line) override;
    void CloseReadLine() override;
    bool OpenWriteLine(const char *path) override;
    bool WriteLine(const unsigned char *line) override;
    void CloseWriteLine() override;

    void SetAppend(bool append);
    bool ReadInfo(const char *path);
    // Grey 8-bit buffer to 24-bit with three equal channels.
    void ExpandGrey();

    int mQuality = 80;

private:
    std::unique_ptr<CGraphicsJpeg> mJpeg;
};
