// Map names, page codes and the conversions from geographic positions and heights to the
// globe's units. Stateless free functions.
#pragma once

#include "util/GlobeUnits.h"

#include <string>

struct SAtlasKarte;
template <typename T> class CVector3;

// Page code of a map as scenes store it: bit 30 regional part 1, bits 16-27 page, bits 8-15
// map number, bits 0-7 letter of the variant (0 none, 1 a, 2 b ...).
int EncodePageCode(int part, int page, int map, int letter);
void DecodePageCode(int code, int *page, int *map, int *letter);
int PageCodePage(int code);
int PageCodeMap(int code);
// 0 for regional part 1, 1 for part 2.
int PageCodePartIndex(int code);

// "<atlas>_<page, three digits at least>_<map>[letter]", e.g. 123456_007_2b.
std::string BuildMapName(int atlasCode, int page, int map, int letter);
// The fourth of exactly five hyphen-separated parts.
bool AtlasCodeFromIsbn(const std::string &isbn, int *code);
// The part before the first "_"; needs at least two parts.
bool AtlasCodeFromMapName(const std::string &name, int *code);
// "<atlas>_<part>_<page>_<map>_<time slice>[_...]"; the record is left alone on failure.
bool ParseMapCode(const std::string &text, SAtlasKarte *map);
// The publisher's regional editions.
bool IsAtlasCodeInRange(int code);

// position: longitude, latitude (degrees), altitude; point: x, y, z.
void GeoToGlobe(const double position[3], double point[3], double baseRadius, float scale);
bool FileCanBeOpened(const char *path);
// One static record shared by every call.
float *MakeGlVector4(const CVector3<float> &v, float w);
