/*
 * Maps JPEG pictures onto the CGraflib interface by handing the work to CGraphicsJpeg.
 * Whole-picture calls each use a local codec object, while the line calls share mJpeg, which stays
 * in place between calls. Component counts become bits per pixel, and a grey picture read whole is
 * widened to 24 bits, the depth that both write paths demand.
 */
#include "util/CGraflibJpeg.h"

#include "util/CGraphicsJpeg.h"

CGraflibJpeg::CGraflibJpeg() = default;

CGraflibJpeg::~CGraflibJpeg() = default;

void CGraflibJpeg::ExpandGrey()
{
    if (mBits != 8 || !mData)
        return;
    const size_t n = size_t(mWidth) * mHeight;
    unsigned char *out = new unsigned char[n * 3];
    for (size_t i = 0; i < n; ++i)
        out[3 * i] = out[3 * i + 1] = out[3 * i + 2] = mData[i];
    delete[] mData;
    mData = out;
    mBits = 24;
}

bool CGraflibJpeg::Read(const char *path, SFileRange *range)
{
    CGraphicsJpeg jpeg;
    if (range) {
        // Only the position and size of the range are used; its open file and buffer are not.
        jpeg.offset = range->mFilePosition;
        jpeg.size = range->mFileSize;
    }
    int w = 0, h = 0, c = 0;
    mData = jpeg.ReadJpegFile(path, w, h, c);
    // After a failure mData is null, while the size and depth keep their former values.
    if (!mData)
        return false;
    mWidth = w;
    mHeight = h;
    mBits = c * 8;
    ExpandGrey();
    return true;
}

bool CGraflibJpeg::ReadMemory(const unsigned char *bytes, size_t count)
{
    CGraphicsJpeg jpeg;
    int w = 0, h = 0, c = 0;
    mData = jpeg.ReadJpegMemory(bytes, count, w, h, c);
    if (!mData)
        return false;
    mWidth = w;
    mHeight = h;
    mBits = c * 8;
    ExpandGrey();
    return true;
}

int CGraflibJpeg::Write(const char *path, CFileIO *)
{
    // The encoder takes three bytes per pixel; any other buffer would be over-read.
    if (mBits != 24 || !mData)
        return 0;
    CGraphicsJpeg jpeg;
    return jpeg.WriteJpegFile(path, mWidth, mHeight, mData, mQuality) ? 1 : 0;
}

bool CGraflibJpeg::OpenReadLine(const char *path)
{
    // A fresh codec drops a flag set earlier by SetAppend. Lines are not widened, so a
    // one-component file leaves mBits at 8 and LineBytes at one byte per pixel.
    mJpeg = std::make_unique<CGraphicsJpeg>();
    int w = 0, h = 0, c = 0;
    if (!mJpeg->OpenJpegRead(path, w, h, c))
        return false;
    mWidth = w;
    mHeight = h;
    mBits = c * 8;
    return true;
}

bool CGraflibJpeg::ReadLine(unsigned char *line)
{
    return mJpeg && mJpeg->ReadJpegLine(line);
}

void CGraflibJpeg::CloseReadLine()
{
    if (!mJpeg)
        return;
    mJpeg->FreeSpare();
    mJpeg->CloseJpeg();
}

bool CGraflibJpeg::OpenWriteLine(const char *path)
{
    // The encoder reads three bytes per pixel from every line, as Write does.
    if (mBits != 24)
        return false;
    // An existing codec is kept so that the flag from an earlier SetAppend is still set when
    // OpenJpegWrite runs.
    if (!mJpeg)
        mJpeg = std::make_unique<CGraphicsJpeg>();
    return mJpeg->OpenJpegWrite(path, mWidth, mHeight, mQuality);
}

bool CGraflibJpeg::WriteLine(const unsigned char *line)
{
    return mJpeg && mJpeg->WriteJpegLine(line);
}

void CGraflibJpeg::CloseWriteLine()
{
    if (mJpeg)
        mJpeg->CloseJpegWrite();
}

void CGraflibJpeg::SetAppend(bool append)
{
    if (!mJpeg)
        mJpeg = std::make_unique<CGraphicsJpeg>();
    mJpeg->append = append;
}

bool CGraflibJpeg::ReadInfo(const char *path)
{
    CGraphicsJpeg jpeg;
    int w = 0, h = 0, c = 0;
    if (!jpeg.ReadJpegHeader(path, w, h, c))
        return false;
    mWidth = w;
    mHeight = h;
    // Grey reports 8 bits here, although Read would deliver 24.
    mBits = c * 8;
    return true;
}
