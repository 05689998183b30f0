/*
 * Reads the server's tab-separated version reply into the engine and answers questions about
 * atlases from it. ParseVersionInfo fills mServerAtlasSet and mAtlasCodeMap, the state the lookups
 * share, and writes the map server settings to SGlobalVars. After the last line it puts each
 * mapped code list in the server's sort order. While mServerAtlasSet is empty, GetAtlasInfo finds
 * nothing and sorted lists come out empty.
 */
#include "engine/CG3D_Engine.h"

#include "engine/MapCodes.h"
#include "server/SGlobalVars.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/StringUtil.h"

#include <cstdio>
#include <map>

namespace {

// Replaces the file with the bytes; the old file stays until the new one is complete.
bool replaceFile(const std::string &path, const char *data, int size)
{
    return WriteFileAtomically(path.c_str(), data, size);
}

} // namespace

// The result is true once a VERSION line with a value was read; whether the copy reached the disk
// is reported through written alone. Lines with an unknown keyword or too few fields are passed
// over, and the members they would set keep their values.
bool CG3D_Engine::ParseVersionInfo(const char *data, int size, bool *written)
{
    bool result = false;
    const std::string path = mPaths.mTemp + kPathSeparator + "version41.pl";
    // Null data with a positive size is refused here, before the file is touched. An empty reply
    // still goes to replaceFile.
    const bool stored = (data || size <= 0) && replaceFile(path, data, size);
    if (written)
        *written = stored;
    // The copy is kept, but the reply itself is read: the copy holds the same bytes, and on a
    // full disk a server that answered is not taken for one that sent nothing.
    std::vector<std::string> lines;
    if (data && size > 0)
        SplitLines(data, size, &lines);
    std::vector<std::string> f;
    for (const std::string &line : lines) {
        f.clear();
        SplitString(line, &f, '\t');
        if (f.empty())
            continue;
        const std::string &key = f[0];
        // Cannot wrap below zero, as empty lines were skipped above. A line of "VERSION", a tab
        // and "41" gives two fields and n = 1, so f[1] is the last valid index.
        const size_t n = f.size() - 1; // fields after the keyword
        if (key == "VERSION" && n >= 1) {
            mServerVersion = StringToUInt(f[1]);
            result = true;
        } else if (key == "LINK") {
            if (n >= 1)
                mLink = f[1];
            if (n >= 2)
                mLink2 = f[2];
        } else if (key == "TIME" && n >= 1) {
            mServerTime = StringToUInt(f[1]);
        } else if (key == "ONLINE" && n == 2) {
            // Unlike the other keywords, ONLINE wants exactly two values; a third tab in the line
            // makes it ignored.
            mOnlineMode = StringToInt(f[1]);
            mOnlineText = f[2];
        } else if (key == "ATINF" && n >= 7) {
            SAtlasInfo info;
            info.mNumber = StringToInt(f[1]);
            info.mSortNumber = StringToInt(f[2]);
            info.mAtlasCode = StringToInt(f[3]);
            info.mHost = f[4];
            info.mArticle = f[5];
            info.mText = f[6];
            info.mName = f[7];
            mServerAtlasSet.insert(info);
        } else if (key == "D2CODES" && n >= 1) {
            // A key alone stands for no atlas of its own: its mapped code is the default.
            std::vector<int> codes;
            for (size_t i = 2; i < f.size(); ++i)
                codes.push_back(StringToInt(f[i]));
            // The first value is the key and the rest is its list: 5, 7, 9 maps 5 to {7, 9}.
            // Inserting leaves a key that is already mapped as it is, so the first list for a key
            // stays.
            mAtlasCodeMap.insert({StringToInt(f[1]), codes});
        } else if (key == "CACHE" && n >= 2) {
            const unsigned int v = StringToUInt(f[2]);
            if (f[1] == "TEXTURES")
                mCacheVersionTextures = v;
            else if (f[1] == "MAPS")
                mCacheVersionMaps = v;
            else if (f[1] == "LINES")
                mCacheVersionLines = v;
        } else if (key == "OSM_SERVER" && n >= 1) {
            SGlobalVars::mOsmServer = f[1];
        } else if (key == "OSM_PATH" && n >= 1) {
            SGlobalVars::mOsmPath = f[1];
        } else if (key == "OSM_PARAM_PHYS" && n >= 1) {
            SGlobalVars::mOsmParamPhys = f[1];
        } else if (key == "OSM_PARAM_SAT" && n >= 1) {
            SGlobalVars::mOsmParamSat = f[1];
        } else if (key == "HEREMAP" && n >= 1) {
            SGlobalVars::mHereMap = StringToUInt(f[1]);
        }
    }
    // Sorting waits for the end because it needs the ATINF records, which may come after the
    // D2CODES lines in the reply.
    SortMappedAtlasCodes();
    return result;
}

// The map holds signed codes while SortAtlasCodes takes unsigned ones, hence the copy out and
// back. Codes without an atlas record drop out of their list, which may leave it empty.
void CG3D_Engine::SortMappedAtlasCodes()
{
    for (auto &entry : mAtlasCodeMap) {
        std::vector<unsigned int> codes(entry.second.begin(), entry.second.end());
        // The same vector may serve as input and output: SortAtlasCodes has read the codes
        // completely before it clears the output.
        SortAtlasCodes(codes, codes);
        entry.second.assign(codes.begin(), codes.end());
    }
}

bool CG3D_Engine::GetAtlasInfo(unsigned int code, SAtlasInfo *out) const
{
    if (mServerAtlasSet.empty()) {
        // Asked before any version info: a lookup that finds nothing, not a reason to end.
        std::puts("***** mServerAtlasSet.size()==0");
        return false;
    }
    // Just the atlas code is filled in, so the lookup relies on the set comparing entries by that
    // code.
    SAtlasInfo key;
    key.mAtlasCode = int(code);
    const auto it = mServerAtlasSet.find(key);
    if (it == mServerAtlasSet.end())
        return false;
    if (out)
        *out = *it;
    return true;
}

void CG3D_Engine::SortAtlasCodes(
    const std::vector<unsigned int> &codes, std::vector<unsigned int> &out) const
{
    if (mServerAtlasSet.empty()) {
        out.clear();
        return;
    }
    // The map does the sorting by using the sort number as key: code 10 with number 3 and code 20
    // with number 1 come out as 20, 10. Of several codes with one sort number, the first is kept.
    std::map<unsigned int, unsigned int> bySortNumber;
    for (unsigned int code : codes) {
        SAtlasInfo info;
        if (GetAtlasInfo(code, &info))
            bySortNumber.insert({unsigned(info.mSortNumber), code});
    }
    out.clear();
    for (const auto &entry : bySortNumber)
        out.push_back(entry.second);
}

void CG3D_Engine::GetServerAtlasCodes(std::vector<unsigned int> &out) const
{
    std::vector<unsigned int> codes;
    for (const SAtlasInfo &info : mServerAtlasSet)
        codes.push_back(unsigned(info.mAtlasCode));
    SortAtlasCodes(codes, out);
}

bool CG3D_Engine::GetMappedAtlasCodes(
    unsigned int code, unsigned int *key, std::vector<unsigned int> *codes) const
{
    const auto it = mAtlasCodeMap.find(int(code));
    if (it == mAtlasCodeMap.end())
        return false;
    if (key)
        *key = unsigned(it->first);
    if (codes)
        codes->assign(it->second.begin(), it->second.end());
    return true;
}

// Gives the front of the sorted list, or the default atlas when the list is empty. Here out must
// not be null, unlike in the lookups above.
bool CG3D_Engine::GetMappedAtlasCode(unsigned int code, unsigned int *out) const
{
    const auto it = mAtlasCodeMap.find(int(code));
    if (it == mAtlasCodeMap.end())
        return false;
    *out = it->second.empty() ? unsigned(DefaultAtlasCode()) : unsigned(it->second.front());
    return true;
}

std::string CG3D_Engine::GetWebAtlasLink(int atlas, int page, int map) const
{
    SAtlasInfo info;
    // An atlas the server did not list gives an empty string, which callers have to tell from a
    // link.
    if (!GetAtlasInfo(unsigned(atlas), &info))
        return std::string();
    return "http://" + info.mHost + "/kartenansicht.xtp?artId=" + info.mArticle
        + "&seite=" + std::to_string(page) + "&kartennr=" + std::to_string(map);
}
