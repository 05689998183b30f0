// TGA files with the program's own codec: raw and run-length, 8 (grey or palette), 16 and 24
// bits.
#pragma once

#include "util/CGraflib.h"

#include <memory>

class CAtomicFile;

class CGraflibTga : public CGraflib
{
public:
    CGraflibTga();
    ~CGraflibTga() override;

    bool Read(const char *path, SFileRange *range = nullptr) override;
    // The same from a picture held in memory (the bytes stay the caller's).
    bool ReadMemory(const unsigned char *bytes, size_t size)
    {
        return Decode(bytes, size, nullptr);
    }
    int Write(const char *path, CFileIO *file = nullptr) override;
    bool OpenWriteLine(const char *path) override;
    bool WriteLine(const unsigned char *line) override;
    void CloseWriteLine() override;

    // Decodes run-length packets of bpp-byte pixels until `pixels` are produced. False when
    // the input ends early or a packet passes the end of the image.
    static bool DecodeRle(
        const unsigned char *in, size_t inSize, unsigned char *out, size_t pixels, int bpp);

private:
    bool Decode(const unsigned char *bytes, size_t size, SFileRange *range);
    void MakeHeader(unsigned char header[18]) const;

    // The line-written file, put in place whole when it is closed.
    std::unique_ptr<CAtomicFile> mLineFile;
};
