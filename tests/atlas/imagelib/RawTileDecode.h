// Decoders of pyramid tiles held in memory, written apart from the image library: libjpeg and
// libwebp driven directly, and a plain decoder of true-colour TGA files. Each gives the pixels
// as the pyramid reader hands them out (rows from the top, RGB or RGBA), in a new block.
// Shared by the pyramid tests and the tile benchmark.
#pragma once

#include <QtEndian>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <webp/decode.h>

namespace RawTileDecode {

struct SRawTile
{
    unsigned char *data = nullptr; // new[] block, freed by the caller
    int width = 0;
    int height = 0;
    int bits = 0;
};

struct SJpegError
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

inline void jpegFail(j_common_ptr info)
{
    longjmp(reinterpret_cast<SJpegError *>(info->err)->jump, 1);
}

inline bool jpeg(const unsigned char *bytes, size_t length, SRawTile &out)
{
    jpeg_decompress_struct d;
    SJpegError err;
    d.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = jpegFail;
    unsigned char *volatile block = nullptr;
    if (setjmp(err.jump)) {
        delete[] block;
        jpeg_destroy_decompress(&d);
        return false;
    }
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, bytes, (unsigned long)length);
    jpeg_read_header(&d, TRUE);
    jpeg_start_decompress(&d);
    const size_t stride = size_t(d.output_width) * d.output_components;
    block = new unsigned char[stride * d.output_height];
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = block + stride * d.output_scanline;
        jpeg_read_scanlines(&d, &row, 1);
    }
    jpeg_finish_decompress(&d);
    out = {block, int(d.output_width), int(d.output_height), 8 * d.output_components};
    jpeg_destroy_decompress(&d);
    return true;
}

// The library's WebP container: "WP", flags, bits; then either width, height and one pixel
// (flag bit 0) or the stream's size and a WebP stream. 8-bit images travel as the red channel.
inline bool webp(const unsigned char *bytes, size_t length, SRawTile &out)
{
    if (length < 12 || bytes[0] != 'W' || bytes[1] != 'P')
        return false;
    const int bits = bytes[3];
    if (bits != 8 && bits != 24 && bits != 32)
        return false;
    const int bpp = bits / 8;
    if (bytes[2] & 1) {
        const int32_t w = qFromLittleEndian<int32_t>(bytes + 4);
        const int32_t h = qFromLittleEndian<int32_t>(bytes + 8);
        if (w <= 0 || h <= 0 || length < size_t(12 + bpp))
            return false;
        auto *block = new unsigned char[size_t(w) * h * bpp];
        for (size_t i = 0; i < size_t(w) * h; ++i)
            memcpy(block + i * bpp, bytes + 12, size_t(bpp));
        out = {block, w, h, bits};
        return true;
    }
    const int32_t size = qFromLittleEndian<int32_t>(bytes + 4);
    if (size <= 0 || size_t(size) > length - 8)
        return false;
    int w = 0, h = 0;
    uint8_t *decoded = bits == 32 ? WebPDecodeRGBA(bytes + 8, size_t(size), &w, &h)
                                  : WebPDecodeRGB(bytes + 8, size_t(size), &w, &h);
    if (!decoded)
        return false;
    const size_t n = size_t(w) * h;
    auto *block = new unsigned char[n * bpp];
    if (bits == 8) {
        for (size_t i = 0; i < n; ++i)
            block[i] = decoded[3 * i];
    } else {
        memcpy(block, decoded, n * bpp);
    }
    WebPFree(decoded);
    out = {block, w, h, bits};
    return true;
}

// True-colour TGA (types 2 and 10, 24 or 32 bits) to RGB(A) rows from the top.
inline bool tga(const unsigned char *bytes, size_t length, SRawTile &out)
{
    if (length < 18 || bytes[1] != 0 || (bytes[2] != 2 && bytes[2] != 10))
        return false;
    const int w = bytes[12] | bytes[13] << 8, h = bytes[14] | bytes[15] << 8;
    const int bpp = bytes[16] / 8;
    if (w <= 0 || h <= 0 || (bpp != 3 && bpp != 4))
        return false;
    const bool topDown = (bytes[17] & 0x20) != 0, rle = bytes[2] == 10;
    const size_t n = size_t(w) * h;
    auto *block = new unsigned char[n * bpp];
    const unsigned char *in = bytes + 18 + bytes[0], *end = bytes + length;
    auto put = [&](size_t i, const unsigned char *px) {
        const size_t row = i / w, col = i % w;
        unsigned char *o = block + ((topDown ? row : h - 1 - row) * w + col) * bpp;
        o[0] = px[2];
        o[1] = px[1];
        o[2] = px[0];
        if (bpp == 4)
            o[3] = px[3];
    };
    size_t i = 0;
    while (i < n) {
        if (!rle) {
            if (end - in < bpp)
                break;
            put(i++, in);
            in += bpp;
            continue;
        }
        if (in >= end)
            break;
        const int count = (*in & 0x7f) + 1;
        const bool run = (*in++ & 0x80) != 0;
        if (end - in < (run ? 1 : count) * bpp)
            break;
        for (int k = 0; k < count && i < n; ++k) {
            put(i++, in);
            if (!run)
                in += bpp;
        }
        if (run)
            in += bpp;
    }
    if (i < n) {
        delete[] block;
        return false;
    }
    out = {block, w, h, 8 * bpp};
    return true;
}

} // namespace RawTileDecode
