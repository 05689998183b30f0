/*
 * Turns a received tab-separated file list into map entries, and the file names of an entry into
 * server and cache paths. ParseFilelist fills mMaps; CreateDownloadFilelist takes one entry and,
 * per file name, sets the atlas number and document name from which GetFilePaths builds a pair.
 * Map ids are packed into one integer, from list fields or from the parts of a file name. The
 * start of the atlas group is shared by the whole process and is read at each conversion, so it
 * has to be set before paths are made.
 */
#include "server/CVeltmarMaps.h"

#include "server/MapDataFiles.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

#include <cctype>

namespace {

// First atlas number of the publisher's atlas group in this deployment.
int32_t gAtlasGroupFirst = 500100;

// Page 12, map 3 and number 2 give 0x000C0302. Nothing is masked, so map and number must stay
// below 256 or they run into the field above.
uint32_t packId(uint32_t page, uint32_t map, uint32_t number)
{
    return page << 16 | map << 8 | number;
}

bool startsWithDigit(const std::string &text)
{
    // The cast matters: isdigit is undefined for negative values, which a Latin-1 or UTF-8 byte in
    // a signed char would be.
    return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
}

} // namespace

int32_t AtlasGroupFirst()
{
    return gAtlasGroupFirst;
}

void SetAtlasGroupFirst(int32_t first)
{
    gAtlasGroupFirst = first;
}

bool IsAtlasGroup(int32_t number)
{
    // Includes the first number itself: 500100 to 500112 with the initial value.
    // IsAtlasGroupMember leaves the first one out.
    return number >= gAtlasGroupFirst && number <= gAtlasGroupFirst + 12;
}

bool IsAtlasGroupMember(int32_t number)
{
    return number >= gAtlasGroupFirst + 1 && number <= gAtlasGroupFirst + 12;
}

int32_t PackMapId(int page, int map, int number)
{
    return int32_t(packId(uint32_t(page), uint32_t(map) & 0xFFFFFF, uint32_t(number)));
}

// Converts the listed letters behind lead byte C3, such as C3 A4 to E4, and puts '?' for the
// others there. ASCII passes unchanged. A C3 or E2 sequence cut off by the end of the text is
// dropped.
std::string Utf8ToLatin1(const std::string &text)
{
    std::string out;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == 0xC3) {
            if (i + 1 >= n)
                break;
            const unsigned char d = static_cast<unsigned char>(text[++i]);
            switch (d) {
            case 0x84: out += '\xC4'; break;
            case 0x96: out += '\xD6'; break;
            case 0x9C: out += '\xDC'; break;
            case 0x9F: out += '\xDF'; break;
            case 0xA1: out += '\xE1'; break;
            case 0xA4: out += '\xE4'; break;
            case 0xAD: out += '\xED'; break;
            case 0xB4: out += '\xF4'; break;
            case 0xB6: out += '\xF6'; break;
            case 0xBC: out += '\xFC'; break;
            default: out += '?'; break;
            }
        } else if (c == 0xE2) {
            if (i + 2 >= n)
                break;
            const unsigned char d = static_cast<unsigned char>(text[i + 1]);
            const unsigned char e = static_cast<unsigned char>(text[i + 2]);
            i += 2;
            // E2 80 93 is the en dash and becomes a plain hyphen; another sequence starting with
            // E2 becomes a single '?' for its three bytes.
            out += (d == 0x80 && e == 0x93) ? '-' : '?';
        } else {
            out += char(c);
        }
    }
    return out;
}

// Reads the parts between underscores as atlas, page, map with an optional letter, and number.
// "500100_12_3c" gives page 12, map 3 and number 2, packed as 0x000C0302. A name without an
// underscore gives 0, which ParseFilelist takes as "no id yet".
int32_t MapIdFromName(const std::string &name)
{
    std::vector<std::string> parts;
    SplitString(name, &parts, '_');
    if (parts.size() < 2)
        return 0;
    const uint32_t page = uint32_t(StringToInt(parts[1]));
    if (parts.size() == 2)
        return int32_t(page << 16);
    const std::string &p2 = parts[2];
    const uint32_t map = uint32_t(StringToInt(p2));
    int number = 0;
    if (p2.size() >= 2 && p2.back() >= 'a' && p2.back() <= 'z') {
        number = p2.back() - 'a';
        // A numeric fourth part replaces the letter's value, except after 'a': "3b_7" gives number
        // 7, but "3a_7" stays 0.
        if (number != 0 && parts.size() >= 4 && startsWithDigit(parts[3]))
            number = StringToInt(parts[3]);
    }
    return int32_t(packId(page, map, uint32_t(number)));
}

int32_t AtlasFromName(const std::string &name)
{
    // Without an underscore, find returns npos and the whole name is converted. In the initial
    // group "500107_12_3a" gives 500100, while 400200 stays as it is.
    const int32_t number = StringToInt(name.substr(0, name.find('_')));
    return IsAtlasGroup(number) ? gAtlasGroupFirst : number;
}

void CVeltmarMaps::InitCache(const char *indexPath)
{
    mMapCache.Init(indexPath);
}

void CVeltmarMaps::ParseFilelist(const char *path)
{
    // Destroys the old entries, so pointers to them must not be kept across a call.
    mMaps.clear();
    CFileIO file;
    if (!path || !file.OpenFileRead(path, std::ios_base::binary))
        return;
    int32_t blockStart = 0;
    SMapListEntry *current = nullptr;
    std::vector<std::string> f;
    for (;;) {
        // Taken before the line is read, so that for a NAME line it is the position where the line
        // starts.
        const int pos = file.GetReadPos();
        if (!file.ReadStringVector(&f, '\t'))
            break;
        const std::string &key = f[0];
        const size_t n = f.size();
        if (key == "NAME") {
            if (n < 2)
                continue;
            // The length of a block is known once the next NAME line turns up: starts at 0 and 140
            // give the first entry 140 bytes.
            if (current) {
                current->mBlockOffset = blockStart;
                current->mBlockLength = pos - blockStart;
            }
            blockStart = pos;
            // Entries are held by pointer, so their addresses stay the same when the vector grows.
            mMaps.push_back(std::make_unique<SMapListEntry>());
            current = mMaps.back().get();
            current->mName = Utf8ToLatin1(f[1]);
            if (n >= 3)
                current->mMapId = int32_t(uint32_t(StringToInt(f[2])) << 16);
            // The fourth field already holds map and number packed together: page 12 and 770
            // (0x302) give 0x000C0302.
            if (n == 4)
                current->mMapId |= StringToInt(f[3]);
            continue;
        }
        if (!current)
            continue;
        if (key == "SEITE" && n >= 2) {
            // "12-3-2" becomes 0x000C0302 and replaces the id from the NAME line; missing parts
            // count as 0.
            std::vector<std::string> p;
            SplitString(f[1], &p, '-');
            const int page = StringToInt(p[0]);
            const int map = p.size() > 1 ? StringToInt(p[1]) : 0;
            const int number = p.size() > 2 ? StringToInt(p[2]) : 0;
            current->mMapId = int32_t(packId(uint32_t(page), uint32_t(map), uint32_t(number)));
        } else if (key == "FILE" && n >= 2) {
            const std::string &name = f[1];
            if (name.find('_') != std::string::npos)
                current->mAtlasNumber = StringToInt(name.substr(0, name.find('_')));
            // The list has priority over the file name: a known page is kept and just the lower 16
            // bits are filled in. Id 0x000C0000 with "500100_14_3c" becomes 0x000C0302, still page
            // 12.
            if (current->mMapId == 0)
                current->mMapId = MapIdFromName(name);
            else if ((current->mMapId & 0xFFFF) == 0)
                current->mMapId |= MapIdFromName(name) & 0xFFFF;
            current->mFiles.push_back(name);
        } else if (key == "LEGENDE" && n >= 2) {
            current->mLegend = f[1];
        } else if (key == "LEGASPECT" && n >= 3) {
            current->mLegendAspect = float(StringToInt(f[1])) / float(StringToInt(f[2]));
        } else if (key == "PARAMS" && n >= 4) {
            for (int i = 0; i < 3; ++i)
                current->mParams[i] = StringToDouble(f[size_t(i) + 1]);
        } else if (key == "CORRECT" && n >= 3) {
            current->mCorrection[0] = StringToDouble(f[1]);
            current->mCorrection[1] = StringToDouble(f[2]);
        } else if (key == "STATUS") {
            for (size_t i = 1; i < n; ++i) {
                std::vector<std::string> words;
                SplitString(f[i], &words, ' ');
                for (const std::string &w : words)
                    if (w == "SHOWTOWNS")
                        current->mFlags |= 1;
            }
        } else if (key == "REGION" && n == 5) {
            // The fields are stored in another order: values a, b, c, d of the line end up as b,
            // d, a, c.
            current->mRegion[0] = StringToDouble(f[2]);
            current->mRegion[1] = StringToDouble(f[4]);
            current->mRegion[2] = StringToDouble(f[1]);
            current->mRegion[3] = StringToDouble(f[3]);
        }
    }
    file.CloseFile();
}

int CVeltmarMaps::CreateDownloadFilelist(
    const SMapListEntry &document, std::vector<SDownloadFilePair> *out, const char *folder)
{
    for (const std::string &name : document.mFiles) {
        // Both members have to be set before GetFilePaths, which reads them; afterwards they keep
        // the values of the last file.
        mAtlasNumber = AtlasFromName(name);
        mDocumentName = name;
        SDownloadFilePair pair;
        if (GetFilePaths(&pair, folder, name + ".txt") && out)
            out->push_back(pair);
    }
    // Counts the file names, not the pairs, so it can exceed what was appended. Pairs already in
    // the vector are kept.
    return int(document.mFiles.size());
}

bool CVeltmarMaps::GetFilePaths(SDownloadFilePair *out, const char *, const std::string &fileName)
{
    if (!out)
        return false;
    *out = SDownloadFilePair();
    // Both names come from the server's file list and end up in a local path.
    if (!IsPlainFileName(mDocumentName) || !IsPlainFileName(fileName))
        return false;
    // Atlas 500100, document "500107_12_3a" and its ".txt" file give
    // "kmz-500100/500107_12_3a/500107_12_3a.txt"; the cache name is the same without the first
    // folder.
    out->first = "kmz-" + std::to_string(mAtlasNumber) + "/" + mDocumentName + "/" + fileName;
    out->second = mDocumentName + "/" + fileName;
    return true;
}
