/*
 * Packs map references into integers and names, takes them apart again, and turns geographic
 * positions into points on the globe. The page code functions share one bit layout, so a change to
 * EncodePageCode must be repeated in each reader. The text parsers check the number of parts
 * before they write their results, but not whether the parts are numbers.
 */
#include "engine/MapCodes.h"

#include "engine/SAtlasKarte.h"
#include "gl/CVector3.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

#include <cmath>
#include <vector>

namespace {

const int kFirstRegionalAtlasCode = 623500;
const int kRegionalAtlasCodes = 18;
const int kDefaultAtlasCode = 623501;

} // namespace

// Part 1, page 7, map 2, letter 2 give 0x40000000 | 0x70000 | 0x200 | 2 = 0x40070202.
int EncodePageCode(int part, int page, int map, int letter)
{
    // Fields are not masked: callers never pass values that spill, and stored codes rely on it.
    const unsigned code = (part == 1 ? 0x40000000u : 0u) | (unsigned(page) << 16)
        | (unsigned(map) << 8) | unsigned(letter);
    return int(code);
}

void DecodePageCode(int code, int *page, int *map, int *letter)
{
    *page = PageCodePage(code);
    *map = PageCodeMap(code);
    *letter = code & 0xff;
}

int PageCodePage(int code)
{
    // The mask drops the part flag, which the shift brings down to bit 14: 0x40070202 becomes
    // 0x4007, then 7.
    return (code >> 16) & 0xfff;
}

int PageCodeMap(int code)
{
    return (code >> 8) & 0xff;
}

int PageCodePartIndex(int code)
{
    return (code & 0x40000000) ? 0 : 1;
}

std::string BuildMapName(int atlasCode, int page, int map, int letter)
{
    std::string pageText = std::to_string(page);
    if (pageText.size() < 3)
        pageText.insert(0, 3 - pageText.size(), '0');
    std::string name = std::to_string(atlasCode) + "_" + pageText + "_" + std::to_string(map);
    // Letter 1 adds "a" and 2 adds "b"; 0 adds nothing.
    if (letter > 0)
        name += char('a' + letter - 1);
    return name;
}

bool AtlasCodeFromIsbn(const std::string &isbn, int *code)
{
    std::vector<std::string> parts;
    if (SplitString(isbn, &parts, '-') != 5)
        return false;
    *code = StringToInt(parts[3]);
    return true;
}

bool AtlasCodeFromMapName(const std::string &name, int *code)
{
    std::vector<std::string> parts;
    if (SplitString(name, &parts, '_') < 2)
        return false;
    *code = StringToInt(parts[0]);
    return true;
}

bool ParseMapCode(const std::string &text, SAtlasKarte *map)
{
    std::vector<std::string> parts;
    if (SplitString(text, &parts, '_') < 5)
        return false;
    map->mAtlas = int32_t(StringToUInt(parts[0]));
    map->mTeil = int32_t(StringToUInt(parts[1]));
    map->mSeite = int32_t(StringToUInt(parts[2]));
    map->mKarte = int32_t(StringToUInt(parts[3]));
    map->mZeit = int32_t(StringToUInt(parts[4]));
    return true;
}

bool IsAtlasCodeInRange(int code)
{
    // Covers 623500 to 623517, the upper bound being exclusive.
    return code >= kFirstRegionalAtlasCode && code < kFirstRegionalAtlasCode + kRegionalAtlasCodes;
}

int DefaultAtlasCode()
{
    return kDefaultAtlasCode;
}

void GeoToGlobe(const double position[3], double point[3], double baseRadius, float scale)
{
    // The altitude is multiplied by the scale before it is added, so it must come in a unit that
    // fits baseRadius after scaling.
    const double r = baseRadius + scale * position[2];
    const double phi = position[1] / kDegreesPerRadian;
    // Longitude runs backwards from 180: 180 degrees lies on the positive x axis, 90 on the
    // positive z axis. Latitude alone decides y, with the north pole at positive y.
    const double lambda = (180.0 - position[0]) / kDegreesPerRadian;
    point[0] = double(float(r * std::cos(phi) * std::cos(lambda)));
    point[1] = r * std::sin(phi);
    point[2] = double(float(r * std::cos(phi) * std::sin(lambda)));
}

bool FileCanBeOpened(const char *path)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    file.CloseFile();
    return true;
}

float *MakeGlVector4(const CVector3<float> &v, float w)
{
    static float sVector[4];
    // The next call overwrites these values, so two results cannot be held side by side.
    sVector[0] = v.x;
    sVector[1] = v.y;
    sVector[2] = v.z;
    sVector[3] = w;
    return sVector;
}
