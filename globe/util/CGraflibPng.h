// PNG files through libpng.
#pragma once

#include "util/CGraflib.h"

#include <cstddef>

struct SGraflibPngRead;

class CGraflibPng : public CGraflib
{
public:
    bool Read(const char *path, SFileRange *range = nullptr) override;
    // The same from a picture held in memory (the bytes stay the caller's).
    bool ReadMemory(const unsigned char *bytes, size_t count);
    int Write(const char *path, CFileIO *file = nullptr) override;

private:
    // Header, checks and pixels from the opened source, which can hold `available` bytes.
    bool Decode(SGraflibPngRead &r, unsigned long long available);
};
