// Composes map tiles (and whole images) from a base and layers: hill shading, lettering in a
// colour, multiplying and plain alpha layers, blended in table order.
#pragma once

#include <string>

class CDataRect;

enum LayerMode { LAYER_ADD = 0, LAYER_TEXT = 1, LAYER_SCHUMM = 2, LAYER_MULT = 3 };

struct LayerDefinition
{
    char *path = nullptr; // pyramid index (tiles) or image file (whole images)
    int32_t mode = LAYER_ADD;
    unsigned char colour[3] = {0, 0, 0};
    std::string colourName = "BLACK";
};

// Reads tile (x, y) of the level from every entry's pyramid and blends them; the first entry
// is the base. The caller owns the returned record and its block.
CDataRect *ComposeTile(const LayerDefinition *table, int count, int x, int y, int level);
// Blends records[1..] onto records[0]; takes over and frees the array (new[]) and the layers'
// blocks.
CDataRect *BlendLayers(CDataRect *records, const LayerDefinition *table, int count);
void BuildTextMask(
    CDataRect &mask, const CDataRect *records, const LayerDefinition *table, int count);
void BlendLayer(
    CDataRect &layer, CDataRect &base, const CDataRect &mask, const LayerDefinition &definition);
void BlendPixel(unsigned char *base, const unsigned char *layer);

void ShadeMultiply(const CDataRect &layer, CDataRect &base);
void ShadeMasked(const CDataRect &layer, CDataRect &base, const CDataRect &mask);
void BlendOver(const CDataRect &layer, CDataRect &base);
void BlendMultiply(const CDataRect &layer, CDataRect &base);
void BlendOutsideText(const CDataRect &layer, CDataRect &base, const CDataRect &mask);
void BlendText(const CDataRect &layer, CDataRect &base, const unsigned char colour[3]);
void MultiplyLinearBurn(const CDataRect &layer, CDataRect &base);
void ShadeMultiplyGreen(const CDataRect &layer, CDataRect &base);
void FillMaskWithAlpha(CDataRect &mask, const unsigned char colour[4]);
void CopyRgbIntoRgba(const CDataRect &rgb, CDataRect &rgba);
