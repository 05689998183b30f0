// PNG files through libpng. Reading keeps the file's byte order (R, G, B[, A], or one grey or
// palette-index byte) and applies neither palette nor transparency; writing expects 24- and
// 32-bit pixels as B, G, R[, A] in memory and stores them as R, G, B[, A].
#pragma once

#include "browser/imagewheel/TSVK_CGraflib.h"

#include <vector>

class TSVK_CGraflibPng : public TSVK_CGraflib
{
public:
    // False for a file that does not open or decode; samples of 16 bits are cut to 8 and
    // those of 1, 2 or 4 bits widened to one byte, so every row is width × channels bytes.
    bool Read(const char *path, const TSVK_CFileRange *range = nullptr) override;
    // 8 and 16 bits as grey, 24 as RGB, 32 as RGB with alpha; other depths write nothing.
    bool Write(const char *path) override;
    // The same file in memory; false for what Write refuses.
    bool WriteToMemory(std::vector<unsigned char> &out) const;

    // Row access is not offered for PNG.
    bool OpenReadLine(const char *) override { return false; }
    void ReadLine(unsigned char *) override { }
    void CloseReadLine() override { }
    bool OpenWriteLine(const char *) override { return false; }
    void WriteLine(const unsigned char *) override { }
    void CloseWriteLine() override { }

    // Header facts of the last successful read, before the widening to 8 bits.
    int fileBitDepth = 0;
    int fileColourType = 0;
};
