#include "imagelib/CGraflibWebp.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <vector>
#include <webp/decode.h>
#include <webp/encode.h>

namespace {

// Sizes a container may declare: positive and within the record's 32-bit block size.
bool plausibleSize(int32_t w, int32_t h, int bytesPerPixel)
{
    // Divide rather than multiply: two 31-bit sides times four overflow 64 bits.
    return w > 0 && h > 0 && bytesPerPixel > 0 && int64_t(w) * h <= INT_MAX / bytesPerPixel;
}

} // namespace

CGraflibWebp::~CGraflibWebp()
{
    delete[] m_image;
}

bool CGraflibWebp::Read(const char *path, CFileRange *range)
{
    m_offset = range ? range->offset : 0;
    m_length = range ? range->length : 0;
    bool ok = false;
    if (range && range->bytes) {
        empty = false;
        delete[] m_image;
        m_image = m_cursor = nullptr;
        ok = m_length > 0 && parseContainer(range->bytes, m_length, path);
        m_offset = 0;
        m_length = 0;
    } else {
        ok = OpenReadLine(path);
    }
    if (!ok)
        return false;
    data = m_image;
    m_image = m_cursor = nullptr;
    return true;
}

bool CGraflibWebp::OpenReadLine(const char *path)
{
    empty = false;
    delete[] m_image;
    m_image = m_cursor = nullptr;
    if (!m_file.OpenFileRead(path, std::ios::binary))
        return false;
    bool ok = false;
    try {
        ok = readContainer(path);
    } catch (const std::bad_alloc &) {
        delete[] m_image;
        m_image = m_cursor = nullptr;
    }
    m_file.Close();
    m_offset = 0;
    m_length = 0;
    return ok;
}

// The container at the offset, inside the range's length when one was given, else inside the
// rest of the file. Only the bytes its head announces are read.
bool CGraflibWebp::readContainer(const char *path)
{
    m_file.SeekFrom(0, std::ios::end);
    const int64_t fileSize = m_file.GetReadPos();
    if (m_offset < 0 || fileSize < 0 || m_offset > fileSize)
        return false;
    int32_t available = int32_t(std::min<int64_t>(fileSize - m_offset, INT32_MAX));
    if (m_length > 0)
        available = std::min(available, m_length);
    unsigned char head[8];
    const int32_t headBytes = std::min<int32_t>(available, 8);
    if (available < 4 || !m_file.Seek(m_offset) || !m_file.Read(head, headBytes)
        || m_file.LastReadCount() != headBytes)
        return false;
    // A single colour needs width, height and one pixel; a stream its stated size. A head
    // alone is enough for parseContainer to refuse a size beyond the available bytes.
    int32_t needed = headBytes;
    if (head[2] & 1) {
        needed = std::min(available, 16);
    } else if (headBytes == 8) {
        const int32_t size = qFromLittleEndian<int32_t>(head + 4);
        if (size > 0 && size <= available - 8)
            needed = 8 + size;
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(needed));
    memcpy(bytes.data(), head, size_t(headBytes));
    const int32_t rest = needed - headBytes;
    if (rest > 0
        && (!m_file.Read(bytes.data() + headBytes, rest) || m_file.LastReadCount() != rest))
        return false;
    return parseContainer(bytes.data(), needed, path);
}

// Every size in the container is checked against the bytes available.
bool CGraflibWebp::parseContainer(const unsigned char *bytes, int32_t available, const char *path)
{
    if (available < 4 || bytes[0] != 'W' || bytes[1] != 'P')
        return false;
    bits = bytes[3];
    if (bytes[2] & 1)
        return ReadEmptyData(bytes + 4, available - 4);
    if (bits != 8 && bits != 24 && bits != 32) {
        SetError(3, "OpenReadLine", path);
        return false;
    }
    if (available < 8)
        return false;
    const int32_t size = qFromLittleEndian<int32_t>(bytes + 4);
    if (size <= 0 || size > available - 8)
        return false;
    const unsigned char *stream = bytes + 8;
    int w = 0, h = 0;
    if (!WebPGetInfo(stream, size_t(size), &w, &h) || !plausibleSize(w, h, 4) || !SizeAllowed(w, h))
        return false;
    const int channels = bits == 32 ? 4 : 3;
    const size_t stride = size_t(w) * channels;
    auto *decoded = new unsigned char[stride * size_t(h)];
    const bool decodedOk = channels == 4
        ? WebPDecodeRGBAInto(stream, size_t(size), decoded, stride * h, int(stride)) != nullptr
        : WebPDecodeRGBInto(stream, size_t(size), decoded, stride * h, int(stride)) != nullptr;
    if (!decodedOk) {
        delete[] decoded;
        return false;
    }
    if (bits == 8) {
        // The grey value travels as the red channel.
        const size_t n = size_t(w) * h;
        m_image = new unsigned char[n];
        for (size_t i = 0; i < n; ++i)
            m_image[i] = decoded[i * 3];
        delete[] decoded;
    } else {
        m_image = decoded;
    }
    width = w;
    height = h;
    m_cursor = m_image;
    return true;
}

// The single-colour form after the four container bytes: width, height and the one pixel.
bool CGraflibWebp::ReadEmptyData(const unsigned char *bytes, int32_t available)
{
    const int bpp = bits / 8;
    if (bits != 8 && bits != 24 && bits != 32) {
        SetError(3, "ReadEmptyData", nullptr);
        return false;
    }
    if (available < 8 + bpp)
        return false;
    unsigned char pixel[4] = {0, 0, 0, 0};
    memcpy(pixel, bytes + 8, size_t(bpp));
    const int32_t w = qFromLittleEndian<int32_t>(bytes), h = qFromLittleEndian<int32_t>(bytes + 4);
    if (!plausibleSize(w, h, bpp) || !SizeAllowed(w, h))
        return false;
    const size_t n = size_t(w) * size_t(h);
    m_image = new unsigned char[n * bpp];
    if (bpp == 1) {
        memset(m_image, pixel[0], n);
    } else {
        // One row pixel by pixel, then whole rows: a map has many single-colour tiles.
        const size_t row = size_t(w) * bpp;
        for (size_t i = 0; i < row; i += size_t(bpp))
            memcpy(m_image + i, pixel, size_t(bpp));
        for (int32_t y = 1; y < h; ++y)
            memcpy(m_image + size_t(y) * row, m_image, row);
    }
    width = w;
    height = h;
    m_cursor = m_image;
    if ((bits == 32 && pixel[3] == 0) || (bits == 8 && pixel[0] == 255))
        empty = true;
    return true;
}

void CGraflibWebp::ReadLine(unsigned char *destination)
{
    if (!m_cursor)
        return;
    const size_t rowBytes = size_t(width) * (bits / 8);
    if (m_cursor + rowBytes > m_image + rowBytes * size_t(height))
        return;
    memcpy(destination, m_cursor, rowBytes);
    m_cursor += rowBytes;
}

void CGraflibWebp::CloseReadLine()
{
    delete[] m_image;
    m_image = m_cursor = nullptr;
}

bool CGraflibWebp::OpenWriteLine(const char *path)
{
    const bool opened = append ? m_file.OpenFileAppend(path, std::ios::binary)
                               : m_file.OpenFileWrite(path, std::ios::binary);
    if (!opened) {
        SetError(5, "OpenWriteLine", path);
        return false;
    }
    delete[] m_image;
    m_image = new unsigned char[ByteCount()];
    m_cursor = m_image;
    return true;
}

void CGraflibWebp::WriteLine(const unsigned char *row)
{
    const size_t rowBytes = size_t(width) * (bits / 8);
    if (!m_cursor || m_cursor + rowBytes > m_image + ByteCount())
        return;
    memcpy(m_cursor, row, rowBytes);
    m_cursor += rowBytes;
}

bool CGraflibWebp::TestDataEqual()
{
    if (bits != 8 && bits != 24 && bits != 32) {
        SetError(3, "TestDataEqual", nullptr);
        return false;
    }
    const int bpp = bits / 8;
    const size_t n = size_t(width) * size_t(height);
    // No pixel, no first pixel to store: the single-colour form would read past the block.
    if (n == 0 || !m_image)
        return false;
    for (size_t i = 1; i < n; ++i) {
        if (memcmp(m_image + i * bpp, m_image, bpp) != 0)
            return false;
    }
    return true;
}

void CGraflibWebp::CloseWriteLine()
{
    m_writeFailed = true;
    if (!m_image)
        return;
    bool ok = true;
    unsigned char head[4] = {'W', 'P', 0, (unsigned char)bits};
    if (TestDataEqual()) {
        head[2] = 1;
        unsigned char sizes[8];
        qToLittleEndian<int32_t>(width, sizes);
        qToLittleEndian<int32_t>(height, sizes + 4);
        m_file.WriteBytes(head, 4);
        m_file.WriteBytes(sizes, 8);
        if (bits == 24 || bits == 32 || bits == 8)
            m_file.WriteBytes(m_image, bits / 8);
        else
            SetError(3, "CloseWriteLine", nullptr);
    } else {
        uint8_t *encoded = nullptr;
        size_t size = 0;
        if (bits == 24) {
            size = WebPEncodeRGB(m_image, width, height, width * 3, float(quality), &encoded);
        } else if (bits == 32) {
            size = WebPEncodeRGBA(m_image, width, height, width * 4, float(quality), &encoded);
        } else if (bits == 8) {
            const size_t n = size_t(width) * size_t(height);
            std::vector<unsigned char> rgb(n * 3, 0);
            for (size_t i = 0; i < n; ++i)
                rgb[i * 3] = m_image[i];
            size = WebPEncodeRGB(rgb.data(), width, height, width * 3, float(quality), &encoded);
        } else {
            SetError(3, "CloseWriteLine", nullptr);
        }
        // An empty stream (another depth, or the encoder failed) is no picture.
        ok = size > 0;
        unsigned char sizeBytes[4];
        qToLittleEndian<int32_t>(int32_t(size), sizeBytes);
        m_file.WriteBytes(head, 4);
        m_file.WriteBytes(sizeBytes, 4);
        m_file.WriteBytes(encoded, int32_t(size));
        WebPFree(encoded);
    }
    delete[] m_image;
    m_image = m_cursor = nullptr;
    // A full disk shows at the close.
    m_writeFailed = !m_file.Close() || !ok;
}

int CGraflibWebp::Write(const char *path, int, MRB_CFileIO *)
{
    if (!OpenWriteLine(path))
        return 0;
    const size_t rowBytes = size_t(width) * (bits / 8);
    for (int y = 0; y < height; ++y)
        WriteLine(data + rowBytes * y);
    CloseWriteLine();
    // A container the disk did not take, or none at all, is not reported as written.
    if (m_writeFailed) {
        SetError(5, "Write", path);
        return 0;
    }
    return 1;
}
