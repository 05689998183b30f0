// Layer scripts (tab-separated: ADD, TEXT, SCHUMM, MULT and COLOR lines) and the composition of
// whole images from them.
#pragma once

#include "imagelib/LayerCompositor.h"

#include <map>
#include <string>

class CDataRect;
class CGraflib;

class LayerScriptReader
{
public:
    struct Colour
    {
        unsigned char r = 0, g = 0, b = 0;
        std::string name;
    };

    // A new table (new[]; its paths new[] too), or null with count 0 when the script has a
    // malformed include, a line with the wrong number of tokens or names a missing file.
    LayerDefinition *ReadLayerScript(const std::string &scriptPath, int *count);

    const std::map<std::string, Colour> &colours() const { return m_colours; }

private:
    std::map<std::string, Colour> m_colours;
};

// Writes the not-found line and answers false for a missing file.
bool FileMustExist(const char *path);
// Frees a table that ReadLayerScript returned.
void FreeLayerTable(LayerDefinition *table, int count);

// Composes the base image and its layers; the caller owns the record and its block. With a
// debug log path the layer list is appended to that file.
CDataRect *ComposeImages(
    const LayerDefinition *table, int count, const char *debugLogPath = nullptr);
void BuildTextMaskFromFiles(
    CDataRect &mask, CGraflib **images, const LayerDefinition *table, int count);
// Writes seg-y<row>-x<column>-m<level>.png into the current directory.
bool WriteTilePng(const CDataRect &tile, int column, int row, int level);
