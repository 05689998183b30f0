/*
 * Turns a layer script into a table and composes whole images from such a table. ReadLayerScript
 * makes the table, which the caller releases with FreeLayerTable. ComposeImages reads the base,
 * picks a reader for each layer by file type, builds the text mask and then blends the layers one
 * after another with BlendLayer. Text images are read twice, once for the mask and once for
 * blending, so that the mask is complete before the first layer is applied.
 */
#include "imagelib/LayerScriptReader.h"
#include "imagelib/CFileIO.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibPng.h"
#include "imagelib/ScriptReader.h"

#include <cstdio>
#include <iostream>
#include <list>
#include <memory>
#include <sstream>

bool FileMustExist(const char *path)
{
    if (MRB_CFileIO::FileExists(path))
        return true;
    std::cout << "***** Datei nicht gefunden: " << path << std::endl;
    return false;
}

// Also serves a table that is only partly filled: paths not yet set are null, and delete[] ignores
// null.
void FreeLayerTable(LayerDefinition *table, int count)
{
    if (!table)
        return;
    for (int i = 0; i < count; ++i)
        delete[] table[i].path;
    delete[] table;
}

namespace {

bool isLayerWord(const std::string &word)
{
    return word == "ADD" || word == "TEXT" || word == "SCHUMM" || word == "MULT";
}

// Text that is no number gives 0. Larger values keep their low eight bits, so 300 becomes 44 and
// -1 becomes 255.
int colourValue(const std::string &text)
{
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value))
        value = 0;
    return value & 0xff;
}

} // namespace

// Goes over the lines twice, first to count the layers for the array and then to fill it. Colours
// are looked up while reading, so a COLOR line must stand before the TEXT line that names it. They
// stay in m_colours, so a later script read with the same object can use them too.
LayerDefinition *LayerScriptReader::ReadLayerScript(const std::string &scriptPath, int *count)
{
    *count = 0;
    std::list<ScriptLine> records;
    // A script that cannot be opened is not an error here: it yields no lines, and the caller gets
    // an empty table with count 0 rather than null.
    if (ReadScriptFile(records, scriptPath, '\t') < 0)
        return nullptr;
    int layers = 0;
    for (const ScriptLine &r : records) {
        if (!r.tokens.empty() && isLayerWord(r.tokens[0]))
            ++layers;
    }
    auto *table = new LayerDefinition[size_t(layers)];
    std::cout << "db.Read OK size=" << records.size() << std::endl;

    int next = 0, counter = 0;
    for (const ScriptLine &r : records) {
        // Counts the lines kept by ReadScriptFile, included ones among them, so the number
        // reported below can differ from the line number in the file.
        ++counter;
        const std::string word = r.tokens.empty() ? std::string() : r.tokens[0];
        const size_t n = r.tokens.size();
        const bool layer = isLayerWord(word);
        // The word itself counts as a token: a layer line has its path at index 2, and TEXT may
        // add a colour name at index 3.
        const bool wrongCount = (layer && word != "TEXT" && n != 3) || (word == "TEXT" && n < 3)
            || (word == "COLOR" && n != 5);
        // A wrong count and a missing file end the read, not the program: null to the caller.
        if (wrongCount) {
            std::cout << "***** falsche Parameter Anzahl (" << n << ") in Zeile " << counter
                      << std::endl;
            FreeLayerTable(table, layers);
            return nullptr;
        }
        if (layer) {
            if (!FileMustExist(r.tokens[2].c_str())) {
                FreeLayerTable(table, layers);
                return nullptr;
            }
            LayerDefinition &e = table[next++];
            e.path = MRB_CFileIO::DuplicateString(r.tokens[2].c_str());
            if (word == "ADD") {
                std::cout << " ADD:" << e.path << std::endl;
                e.mode = LAYER_ADD;
            } else if (word == "MULT") {
                std::cout << " MULT:" << e.path << std::endl;
                e.mode = LAYER_MULT;
            } else if (word == "SCHUMM") {
                std::cout << " SCHUMMERUNG:" << e.path << std::endl;
                e.mode = LAYER_SCHUMM;
            } else {
                std::cout << " TEXT:" << e.path << std::endl;
                e.mode = LAYER_TEXT;
                if (n == 4) {
                    const auto it = m_colours.find(r.tokens[3]);
                    // An unknown colour name is no error; the entry keeps its default black.
                    if (it != m_colours.end()) {
                        std::cout << "Farbe=" << it->first << std::endl;
                        e.colour[0] = it->second.r;
                        e.colour[1] = it->second.g;
                        e.colour[2] = it->second.b;
                        e.colourName = it->second.name;
                    }
                }
            }
        } else if (word == "COLOR") {
            Colour colour;
            colour.name = r.tokens[1];
            colour.r = (unsigned char)colourValue(r.tokens[2]);
            colour.g = (unsigned char)colourValue(r.tokens[3]);
            colour.b = (unsigned char)colourValue(r.tokens[4]);
            // emplace does not overwrite, so the first definition of a name wins, even one from an
            // earlier script.
            m_colours.emplace(colour.name, colour);
            std::cout << "Farbe:" << colour.name << " r=" << int(colour.r) << " g=" << int(colour.g)
                      << " b=" << int(colour.b) << std::endl;
        } else if (!word.empty() && word[0] != '#') {
            std::cout << "***** Unbekanntes Wort:" << word << std::endl;
        }
    }
    *count = layers;
    return table;
}

// The mask must be zeroed and 8-bit, so that its byte count equals its pixel count. An image that
// cannot be read, is not 32-bit or differs in size adds nothing.
void BuildTextMaskFromFiles(
    CDataRect &mask, CGraflib **images, const LayerDefinition *table, int count)
{
    const size_t n = mask.ByteCount();
    for (int e = 1; e < count; ++e) {
        if (table[e].mode != LAYER_TEXT || !images[e])
            continue;
        CGraflib &image = *images[e];
        if (!image.Read(table[e].path))
            continue;
        if (image.bits == 32 && image.width == mask.width && image.height == mask.height) {
            for (size_t i = 0; i < n; ++i) {
                if (mask.data[i] == 0)
                    mask.data[i] = image.data[i * 4 + 3];
            }
        }
        // The reader is used again by ComposeImages, so its block is freed and the record reset
        // before that second read.
        delete[] image.data;
        image.data = nullptr;
        image.bits = image.width = image.height = 0;
    }
}

CDataRect *ComposeImages(const LayerDefinition *table, int count, const char *debugLogPath)
{
    auto *result = new CDataRect;
    if (!table || count <= 0)
        return result;
    CGraflibPng base;
    // The base is read as PNG whatever its file type. Unlike BlendLayers, this path does not
    // reduce it to 24 bits, so a 32-bit base keeps its alpha channel.
    base.Read(table[0].path);
    std::vector<std::unique_ptr<CGraflib>> images(static_cast<size_t>(count));
    for (int e = 1; e < count; ++e) {
        const int type = MRB_CFileIO::GetFileType(table[e].path);
        if (type == EFILETYPE_JPG) {
            auto *jpeg = new CGraflibJpeg;
            jpeg->quality = 80;
            images[size_t(e)].reset(jpeg);
        } else if (type == EFILETYPE_PNG) {
            // Any other file type leaves a null reader, which the steps below have to allow for.
            images[size_t(e)].reset(new CGraflibPng);
        }
    }
    if (!base.data) {
        // Nothing to blend onto.
        return result;
    }
    CDataRect mask;
    mask.width = base.width;
    mask.height = base.height;
    mask.bits = 8;
    mask.data = new unsigned char[mask.ByteCount()]();
    std::vector<CGraflib *> raw(size_t(count), nullptr);
    for (int e = 1; e < count; ++e)
        raw[size_t(e)] = images[size_t(e)].get();
    // Must finish before the parallel reads, because both use the same reader objects.
    BuildTextMaskFromFiles(mask, raw.data(), table, count);

#pragma omp parallel for schedule(static)
    // Reading can run in parallel since each pass uses its own reader. Blending below stays in
    // sequence, as the result depends on the order of the layers.
    for (int e = 1; e < count; ++e) {
        if (images[size_t(e)])
            images[size_t(e)]->Read(table[e].path);
    }

    // Only where the caller names a file: a fixed name in the shared temporary folder could be
    // a link someone else planted.
    FILE *log = debugLogPath ? fopen(debugLogPath, "a") : nullptr;
    if (log)
        fprintf(log, "Layers:%d\n", count);
    for (int e = 1; e < count; ++e) {
        // Stands in for a layer without a reader, so BlendLayer can be called in the same way for
        // it.
        CDataRect empty;
        CDataRect &layer = images[size_t(e)] ? *images[size_t(e)] : empty;
        if (log)
            fprintf(log, "  Layer:%d Bits:%d\n", e, layer.bits);
        BlendLayer(layer, base, mask, table[e]);
        // Each layer is freed as soon as it is blended, so the decoded blocks do not all stay
        // until the end.
        delete[] layer.data;
        layer.data = nullptr;
    }
    if (log)
        fclose(log);
    delete[] mask.data;
    // The base's block and palette are handed to the result and must not be freed here.
    result->data = base.data;
    result->palette = base.palette;
    result->width = base.width;
    result->height = base.height;
    result->bits = base.bits;
    return result;
}

// The row comes first in the file name although the column comes first in the parameters. An
// existing file of that name is not checked for.
bool WriteTilePng(const CDataRect &tile, int column, int row, int level)
{
    const std::string name = "seg-y" + MRB_CFileIO::IntToZeroPaddedString(row, 2) + "-x"
        + MRB_CFileIO::IntToZeroPaddedString(column, 2) + "-m" + std::to_string(level) + ".png";
    std::cout << "Writing " << name << std::endl;
    return PngWriteFile(name.c_str(), tile.data, tile.width, tile.height, tile.bits);
}
