// Thin wrapper around libjpeg: whole-image and line-by-line reading and writing, with
// libjpeg's fatal errors turned into failures in both directions.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

struct SJpegState;

class CGraphicsJpeg
{
public:
    CGraphicsJpeg();
    ~CGraphicsJpeg();
    CGraphicsJpeg(const CGraphicsJpeg &) = delete;
    CGraphicsJpeg &operator=(const CGraphicsJpeg &) = delete;

    FILE *OpenJpegFile(const char *path);
    bool OpenJpegRead(const char *path, int &width, int &height, int &components);
    bool ReadJpegLine(unsigned char *line);
    void CloseJpeg();
    unsigned char *ReadJpegFile(const char *path, int &width, int &height, int &components);
    // The same from a picture held in memory (the bytes stay the caller's).
    unsigned char *ReadJpegMemory(
        const unsigned char *bytes, size_t count, int &width, int &height, int &components);
    bool ReadJpegHeader(const char *path, int &width, int &height, int &components);
    bool DecodeAll(const char *path);

    bool OpenJpegWrite(const char *path, int width, int height, int quality);
    bool WriteJpegLine(const unsigned char *row);
    bool CloseJpegWrite();
    bool WriteJpegFile(
        const char *path, int width, int height, const unsigned char *rgb, int quality);
    // Compresses into an open file at its position; returns the bytes written, 0 on failure.
    long WriteJpegToFile(FILE *file, int width, int height, const unsigned char *rgb, int quality);
    void SetStoredImage(const unsigned char *rgb, int width, int height);
    bool WriteStoredImage(const char *path, int quality);
    void FreeSpare();

    int components = 0;
    bool append = false;
    int offset = 0;
    // The picture's length when known (0: up to the end of the file); a header claiming more
    // than that much data can hold is refused.
    int size = 0;

private:
    // Creates the decompressor on the open input and reads the header; false, with the read
    // given up, when the stream is not readable.
    bool ReadHeader();
    bool StartDecompress(int &width, int &height, int &components);
    // Decodes the next row straight into row (output width x components bytes).
    bool DecodeRowInto(unsigned char *row);
    void AbortRead();
    void AbortWrite();
    // Decodes every row of the started read into a new block; null, with the read given up,
    // on failure.
    unsigned char *DecodeWhole(int height);

    SJpegState *mState;
};
