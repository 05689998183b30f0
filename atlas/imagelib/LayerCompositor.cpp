/*
 * Blends a stack of equally sized pictures onto the first one, in table order. ComposeTile reads
 * one tile per table entry and hands the array to BlendLayers, which gathers the alpha of the text
 * layers in one mask and then lets BlendLayer choose a routine for each layer by bit depth and
 * mode. The mask is finished before any blending, so a SCHUMM layer can spare lettering that
 * stands later in the table. The blend routines check neither sizes nor depths; BlendLayer does
 * that before it calls them.
 */
#include "imagelib/LayerCompositor.h"
#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace {

bool sameSize(const CDataRect &a, const CDataRect &b)
{
    return a.width == b.width && a.height == b.height;
}

int pixelBytes(const CDataRect &r)
{
    return r.bits / 8;
}

} // namespace

// Writes three bytes only, so the fourth byte of a 32-bit base stays as it was. Both products are
// cut to whole numbers before the sum: with alpha 128, layer 200 over base 100 gives 100 + 49 =
// 149.
void BlendPixel(unsigned char *base, const unsigned char *layer)
{
    const unsigned a = layer[3];
    if (a == 0)
        return;
    for (int c = 0; c < 3; ++c)
        base[c] = a == 255 ? layer[c] : layer[c] * a / 255 + base[c] * (255 - a) / 255;
}

// The layer holds one byte per pixel, used as a brightness factor: 255 keeps the base, 0 makes it
// black, and 128 takes a base byte of 200 to 200 * 128 / 255 = 100.
void ShadeMultiply(const CDataRect &layer, CDataRect &base)
{
    const int bpp = pixelBytes(base);
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned v = layer.data[i];
        if (v == 255)
            continue;
        unsigned char *p = base.data + i * bpp;
        for (int c = 0; c < bpp; ++c)
            p[c] = v == 0 ? 0 : p[c] * v / 255;
    }
}

// Works like ShadeMultiply, but takes the factor from the second byte of a four-byte layer pixel,
// so the layer must be 32-bit.
void ShadeMultiplyGreen(const CDataRect &layer, CDataRect &base)
{
    const int bpp = pixelBytes(base);
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned v = layer.data[i * 4 + 1];
        if (v == 255)
            continue;
        unsigned char *p = base.data + i * bpp;
        for (int c = 0; c < bpp; ++c)
            p[c] = v == 0 ? 0 : p[c] * v / 255;
    }
}

void ShadeMasked(const CDataRect &layer, CDataRect &base, const CDataRect &mask)
{
    const int bpp = pixelBytes(base);
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned v = layer.data[i];
        const unsigned m = mask.data[i];
        unsigned s = v;
        if (m == 255)
            continue;
        // The mask lifts the factor towards 255, so the shading fades where lettering is stronger:
        // v = 100 with m = 128 gives 100 + 77 = 177. A full mask has already left the pixel alone
        // above.
        if (m != 0)
            s = v + m * (255 - v) / 255;
        if (s > 254)
            continue;
        unsigned char *p = base.data + i * bpp;
        for (int c = 0; c < bpp; ++c)
            p[c] = s == 0 ? 0 : p[c] * s / 255;
    }
}

// Each row writes its own part of the base, which is what lets the rows run in parallel.
void BlendOver(const CDataRect &layer, CDataRect &base)
{
    const int bpp = pixelBytes(base);
    const int width = layer.width;
#pragma omp parallel for schedule(static)
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < width; ++col) {
            const size_t i = size_t(row) * width + col;
            const unsigned char *l = layer.data + i * 4;
            unsigned char *b = base.data + i * bpp;
            if (bpp == 3) {
                BlendPixel(b, l);
            } else {
                // Here the base has an alpha of its own, which grows by the layer's and stops at
                // 255: 100 over 200 gives 255, where a plain byte sum would wrap to 44.
                const unsigned c = l[3], d = b[3];
                for (int k = 0; k < 3; ++k)
                    b[k] = b[k] * (255 - c) / 255 + l[k] * c / 255;
                b[3] = (unsigned char)std::min(c + d, 255u);
            }
        }
    }
}

void BlendMultiply(const CDataRect &layer, CDataRect &base)
{
    const int bpp = pixelBytes(base);
    const int width = layer.width;
#pragma omp parallel for schedule(static)
    for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < width; ++col) {
            const size_t i = size_t(row) * width + col;
            const unsigned char *l = layer.data + i * 4;
            unsigned char *b = base.data + i * bpp;
            if (l[3] == 0)
                continue;
            // The product is weighted by the layer's alpha and cut to a whole number only once, at
            // the end. At full alpha, 128 on a base of 200 gives 100; at alpha 128 it gives 150.
            const long double a = l[3] / 255.0L;
            for (int k = 0; k < 3; ++k) {
                const long double c = b[k];
                b[k] = (unsigned char)(long)(a * ((l[k] / 255.0L) * c) + (1.0L - a) * c);
            }
        }
    }
}

// A pixel with any lettering in the mask, however faint, keeps the base unchanged.
void BlendOutsideText(const CDataRect &layer, CDataRect &base, const CDataRect &mask)
{
    // Addressed with the base's own pixel size, so a 32-bit base is blended correctly.
    const int bpp = pixelBytes(base);
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        if (mask.data[i] == 0)
            BlendPixel(base.data + i * bpp, layer.data + i * 4);
    }
}

void BlendText(const CDataRect &layer, CDataRect &base, const unsigned char colour[3])
{
    const int bpp = pixelBytes(base);
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        const unsigned char *l = layer.data + i * 4;
        if (l[3] != 255)
            continue;
        // Green serves as inverse coverage: 0 paints the full colour, 255 leaves the base, and 155
        // acts as an alpha of 100. The layer's own red and blue are not used.
        const unsigned g = l[1];
        unsigned char *b = base.data + i * bpp;
        if (bpp == 3) {
            const unsigned char pixel[4]
                = {colour[0], colour[1], colour[2], (unsigned char)(255 - g)};
            BlendPixel(b, pixel);
        } else {
            for (int k = 0; k < 3; ++k)
                b[k] = b[k] * g / 255 + colour[k] * (255 - g) / 255;
            b[3] = (unsigned char)std::min(b[3] + 255 - g, 255u);
        }
    }
}

void MultiplyLinearBurn(const CDataRect &layer, CDataRect &base)
{
    const size_t n = size_t(layer.width) * size_t(layer.height);
    for (size_t i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) {
            // The sum is taken in int so that a negative result can be caught: 200 + 100 - 255
            // gives 45, while 100 + 100 - 255 is raised to 0. The strides need a 24-bit base and a
            // 32-bit layer.
            const int v = base.data[i * 3 + k] + layer.data[i * 4 + k] - 255;
            base.data[i * 3 + k] = (unsigned char)std::max(v, 0);
        }
    }
}

// Only pixels still at 0 are filled, so values already in the mask win.
void FillMaskWithAlpha(CDataRect &mask, const unsigned char colour[4])
{
    if (colour[3] == 0)
        return;
    const size_t n = size_t(mask.width) * size_t(mask.height);
    for (size_t i = 0; i < n; ++i) {
        if (mask.data[i] == 0)
            mask.data[i] = colour[3];
    }
}

// The target block must already hold four bytes per pixel. Its alpha bytes are not touched, so
// they keep what the caller put there.
void CopyRgbIntoRgba(const CDataRect &rgb, CDataRect &rgba)
{
    const size_t n = size_t(rgb.width) * size_t(rgb.height);
    for (size_t i = 0; i < n; ++i)
        memcpy(rgba.data + i * 4, rgb.data + i * 3, 3);
    rgba.width = rgb.width;
    rgba.height = rgb.height;
    rgba.bits = 32;
}

// Expects a zeroed mask, since 0 means no lettering yet. Where text layers overlap, the first
// nonzero alpha in table order stays.
void BuildTextMask(
    CDataRect &mask, const CDataRect *records, const LayerDefinition *table, int count)
{
    const size_t n = size_t(mask.width) * size_t(mask.height);
    for (int e = 1; e < count; ++e) {
        const CDataRect &layer = records[e];
        // Only a 32-bit tile of the base's size has an alpha to contribute.
        if (table[e].mode != LAYER_TEXT || layer.bits != 32 || !layer.data
            || !sameSize(layer, mask))
            continue;
        for (size_t i = 0; i < n; ++i) {
            if (mask.data[i] == 0)
                mask.data[i] = layer.data[i * 4 + 3];
        }
    }
}

void BlendLayer(
    CDataRect &layer, CDataRect &base, const CDataRect &mask, const LayerDefinition &definition)
{
    // A 24-bit layer is widened for the blend only; the former block is kept and put back at the
    // end, so the caller gets its record back as it was.
    unsigned char *kept24 = nullptr;
    if (layer.bits == 24 && layer.data)
        kept24 = layer.To32Bit(true);
    // The routines index layer, base and mask with one pixel number, so a difference in size would
    // take them outside a block.
    const bool fits = layer.data && base.data && (base.bits == 24 || base.bits == 32)
        && sameSize(layer, base) && sameSize(mask, base);
    if (layer.empty) {
        // Changes nothing when blended.
    } else if (layer.bits == 8 && fits) {
        if (definition.mode == LAYER_SCHUMM)
            ShadeMasked(layer, base, mask);
        else
            ShadeMultiply(layer, base);
    } else if (layer.bits == 32 && fits) {
        switch (definition.mode) {
        case LAYER_TEXT: BlendText(layer, base, definition.colour); break;
        case LAYER_SCHUMM: BlendOutsideText(layer, base, mask); break;
        case LAYER_MULT: BlendMultiply(layer, base); break;
        default: BlendOver(layer, base); break;
        }
    } else {
        // A layer without data or of another size ends here too, and the base stays as it is.
        std::cout << "***** unsupported bits format:" << layer.bits << std::endl;
    }
    if (kept24) {
        delete[] layer.data;
        layer.data = kept24;
        layer.bits = 24;
    }
}

// Needs at least one record. Without base data nothing is blended, but the layers are still freed
// and the result has no block.
CDataRect *BlendLayers(CDataRect *records, const LayerDefinition *table, int count)
{
    CDataRect &base = records[0];
    if (base.data) {
        base.To24Bit();
        CDataRect mask;
        mask.width = base.width;
        mask.height = base.height;
        mask.bits = 8;
        mask.data = new unsigned char[mask.ByteCount()]();
        BuildTextMask(mask, records, table, count);
        for (int e = 1; e < count; ++e)
            BlendLayer(records[e], base, mask, table[e]);
        delete[] mask.data;
    }
    for (int e = 1; e < count; ++e) {
        delete[] records[e].data;
        // A colour-mapped TGA tile brings its own palette.
        delete[] records[e].palette;
    }
    // The base's block and palette pass to the result, which is why the loop above starts at 1.
    auto *result = new CDataRect;
    result->data = base.data;
    result->palette = base.palette;
    result->width = base.width;
    result->height = base.height;
    result->bits = base.bits;
    delete[] records;
    return result;
}

CDataRect *ComposeTile(const LayerDefinition *table, int count, int x, int y, int level)
{
    if (count <= 0)
        return new CDataRect;
    auto *records = new CDataRect[size_t(count)];
    // The outcome of a read is not looked at here; BlendLayers and BlendLayer test the data
    // pointers instead.
    for (int e = 0; e < count; ++e)
        IdxReadTile(table[e].path, &records[e], x, y, level);
    return BlendLayers(records, table, count);
}
