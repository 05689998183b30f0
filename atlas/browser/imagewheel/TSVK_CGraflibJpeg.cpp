/*
 * Passes JPEG pictures between the record's data, width, height and bits and CGraphicsJpeg, whole
 * or row by row. Whole-picture calls and ReadInfo use a codec of their own on the stack, so they
 * leave an open row session alone. Row calls share m_codec: open, one call per row, close; before
 * an open they do nothing or find no started file.
 */
#include "browser/imagewheel/TSVK_CGraflibJpeg.h"

#include "imagelib/CGraflibJpeg.h"

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void throwFor(TSVK_CGraflibException::EKind kind, const char *path)
{
    TSVK_CGraflibException e;
    e.kind = kind;
    e.file = path ? path : "";
    throw e;
}

} // namespace

TSVK_CGraflibJpeg::TSVK_CGraflibJpeg() = default;

TSVK_CGraflibJpeg::~TSVK_CGraflibJpeg() = default;

// Made on first use, so that SetAppend can set its flag before OpenWriteLine opens the file with
// the same codec.
CGraphicsJpeg &TSVK_CGraflibJpeg::codec()
{
    if (!m_codec)
        m_codec = std::make_unique<CGraphicsJpeg>();
    return *m_codec;
}

bool TSVK_CGraflibJpeg::Read(const char *path, const TSVK_CFileRange *range)
{
    CGraphicsJpeg reader;
    if (range) {
        reader.offset = range->offset;
        reader.length = range->length;
    }
    int w = 0, h = 0, components = 0;
    unsigned char *block = reader.ReadJpegFile(path, &w, &h, &components);
    if (!block)
        return false;
    // The record changes only after a successful decode; 3 components give 24 bits, grey gives 8.
    data = block;
    width = w;
    height = h;
    bits = components * 8;
    return true;
}

bool TSVK_CGraflibJpeg::Write(const char *path)
{
    CGraphicsJpeg writer;
    if (!data || !writer.WriteJpegFile(path, int16_t(width), int16_t(height), data, 24, quality))
        throwFor(TSVK_CGraflibException::EKIND_OPENWRITE, path);
    return true;
}

bool TSVK_CGraflibJpeg::OpenReadLine(const char *path)
{
    // A new codec replaces the old one, and an append flag set earlier goes with it.
    m_codec = std::make_unique<CGraphicsJpeg>();
    int w = 0, h = 0, components = 0;
    if (!m_codec->OpenJpegRead(path, &w, &h, &components))
        throwFor(TSVK_CGraflibException::EKIND_OPENREAD, path);
    width = w;
    height = h;
    bits = components * 8;
    return true;
}

void TSVK_CGraflibJpeg::ReadLine(unsigned char *row)
{
    if (m_codec)
        m_codec->ReadJpegLine(row);
}

void TSVK_CGraflibJpeg::CloseReadLine()
{
    if (m_codec)
        m_codec->CloseJpegRead();
}

bool TSVK_CGraflibJpeg::OpenWriteLine(const char *path)
{
    // Any depth but 8 is written as 24, so its rows need 3 bytes per pixel.
    if (!codec().OpenJpegWrite(path, width, height, bits == 8 ? 8 : 24, quality))
        throwFor(TSVK_CGraflibException::EKIND_OPENWRITE, path);
    return true;
}

void TSVK_CGraflibJpeg::WriteLine(const unsigned char *row)
{
    if (m_codec)
        m_codec->WriteJpegLine(row);
}

void TSVK_CGraflibJpeg::CloseWriteLine()
{
    if (m_codec)
        m_codec->CloseJpegWrite();
}

void TSVK_CGraflibJpeg::SetAppend(bool flag)
{
    codec().append = flag;
}

bool TSVK_CGraflibJpeg::ReadInfo(const char *path)
{
    CGraphicsJpeg reader;
    int w = 0, h = 0, components = 0;
    const bool ok = reader.OpenJpegRead(path, &w, &h, &components);
    reader.CloseJpegRead();
    if (!ok)
        return false;
    width = w;
    height = h;
    bits = components * 8;
    return true;
}

bool TSVK_CGraflibJpeg::WriteToMemory(std::vector<unsigned char> &out) const
{
    out.clear();
    if (!data || bits != 24 || width <= 0 || height <= 0)
        return false;
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (!stream)
        return false;
    CGraphicsJpeg writer;
    const int32_t written = writer.WriteJpegToStream(stream, width, height, data, quality);
    // The memory stream settles buffer and size when it is closed, so the copy has to wait for
    // fclose.
    const bool closed = fclose(stream) == 0;
    if (closed && written > 0 && buffer)
        out.assign(buffer, buffer + size);
    // The stream allocated the buffer with malloc; it is released on failure too.
    free(buffer);
    return !out.empty();
}
