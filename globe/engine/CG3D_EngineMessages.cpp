// The data server's binary messages as the engine takes them: towns of a segment and the
// town search, received file lists, the file check of legend pictures and the dump of an
// unexpected message; and the cache version test.
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"

#include "server/LittleEndian.h"
#include "server/MapDataFiles.h"
#include "server/SOrt.h"
#include "server/ServerMessage.h"
#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/MessageBoxes.h"
#include "util/TraceHooks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>

namespace {

// Label of a new town: the class symbol, then the name (1 to 60 bytes, otherwise "?"),
// with every "%" and the two characters after it removed.
void makeTownLabel(CG3D_Town *town, const SOrt &record, const char *name)
{
    std::string text(" ");
    if (record.mNameLength >= 1 && record.mNameLength <= 60)
        text.append(name, size_t(record.mNameLength));
    else
        text += '?';
    std::string label;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            i += 2;
            continue;
        }
        label += text[i];
    }
    town->mClass = TownClassOfPopulation(record.mPopulation);
    label[0] = char(162 + town->mClass);
    const size_t n = std::min(label.size(), size_t(CG3D_Town::kLabelSize - 1));
    std::memcpy(town->mLabel, label.data(), n);
    town->mLabel[n] = 0;
}

const char *const kCacheVersionsFile = "cacheversions.txt";

} // namespace

int CG3D_Engine::ProcessCacheData(const char *data, int size, const CSegment *segment)
{
    if (!HasMessageTag(data, size) || size < kServerMessageHead)
        return EMSG_NONE;
    // A whole message of type 15 is an unexpected one like any other.
    const int type = ServerMessageType(data, size);
    switch (type) {
    case EMSG_FILE_MISSING:
    case EMSG_FILE:
    case EMSG_READ_ERROR:
    case EMSG_FILE_LIST: return type;
    case EMSG_SEGMENT_TOWNS:
        // A town message names no segment of its own; without the request's it has no place.
        if (segment)
            ProcessTownData(data, size, *segment);
        return type;
    case EMSG_TOWN_SEARCH: ProcessTownSearchData(data, size); return type;
    default: break;
    }
    DumpServerMessage(data, size);
    std::ostringstream s;
    s << "***** unkown network message:" << type << " *****";
    ShowMessageBoxStream(s);
    return type;
}

int CG3D_Engine::CheckFileMessage(const char *data, int size)
{
    const int type = ServerMessageType(data, size);
    if (type == EMSG_FILE || type == EMSG_FILE_LIST)
        return size - kServerMessageHead;
    DumpServerMessage(data, size);
    return -1;
}

void CG3D_Engine::ProcessFileListData(const char *fileName, int kind, const char *data, int size)
{
    const std::string name = fileName ? fileName : "";
    if (size < 4 || !data) {
        ShowMessageBoxStream(std::ostringstream("Fehler beim empfangen der Dateiliste: " + name));
        return;
    }
    if (!HasMessageTag(data, size)) {
        ReloadFileList();
        return;
    }
    std::ostringstream s;
    if (size < kServerMessageHead) { // the tag without a complete type
        s << "Fehler beim empfangen der Dateiliste: " << name;
        ShowMessageBoxStream(s);
        return;
    }
    const int type = ServerMessageType(data, size);
    switch (type) {
    case EMSG_READ_ERROR:
        s << "Lese-Fehler: " << name;
        ShowMessageBoxStream(s);
        return;
    case EMSG_FILE_MISSING:
        s << "Datei kann nicht empfangen werden: " << name;
        ShowMessageBoxStream(s);
        return;
    case EMSG_FILE_LIST: {
        // The name comes with the reply: stored only as a plain name in the maps folder.
        if (!IsPlainFileName(name)) {
            LogText("***** CG3D_Engine::ProcessFileListData: refused file name", 1);
            return;
        }
        const std::string path = mPaths.mVeltmarMapsDir + kPathSeparator + name;
        if (kind == 1)
            mFileListPath = path;
        else if (kind == 2)
            mSecondFilePath = path;
        WriteFileAtomically(path.c_str(), data + kServerMessageHead, size - kServerMessageHead);
        ReloadFileList();
        return;
    }
    default:
        s << "Unerwartete Message " << type << " beim empfangen der Datei" << name;
        ShowMessageBoxStream(s);
        DumpServerMessage(data, size);
        return;
    }
}

void CG3D_Engine::ReloadFileList()
{
    mVeltmarMaps.ParseFilelist(mFileListPath.c_str());
}

std::unique_ptr<std::vector<SDownloadFilePair>> CG3D_Engine::CreateDownloadFilelist(
    const SMapListEntry &document)
{
    auto list = std::make_unique<std::vector<SDownloadFilePair>>();
    mVeltmarMaps.CreateDownloadFilelist(document, list.get(), mPaths.mVeltmarMapsDir.c_str());
    return list;
}

bool CG3D_Engine::GetFilePaths(SDownloadFilePair *out, const std::string &fileName)
{
    return mVeltmarMaps.GetFilePaths(out, mPaths.mVeltmarMapsDir.c_str(), fileName);
}

void CG3D_Engine::DumpServerMessage(const char *data, int size)
{
    // Only the last unexpected message is kept, in the user temp folder: the program
    // folder is not the user's to write to.
    if (mPaths.mTemp.empty() || !data || size < 0)
        return;
    WriteFileAtomically((mPaths.mTemp + kPathSeparator + "malmsg.txt").c_str(), data, size);
}

bool CG3D_Engine::ProcessSegmentTowns(const char *data, int size, const CSegment &segment)
{
    bool whole = false;
    if (HasMessageTag(data, size) && size >= kServerMessageHead
        && ServerMessageType(data, size) == EMSG_SEGMENT_TOWNS)
        whole = ProcessTownData(data, size, segment);
    else if (size > 0)
        ProcessCacheData(data, size, &segment);
    mTownEngine.SegmentReplied(segment, whole);
    return whole;
}

bool CG3D_Engine::ProcessTownData(const char *data, int size, const CSegment &segment)
{
    if (size < kServerMessageHead + 4)
        return false;
    // A segment without towns is loaded all the same, so that it is not asked for again. One
    // asked again files its towns anew.
    if (!mTownEngine.AddSegment(segment))
        mTownEngine.mCurrentSegment->second.clear();
    const int count = GetLE32s(reinterpret_cast<const unsigned char *>(data) + kServerMessageHead);
    if (count <= 0)
        return true;
    const int read = ForEachTownRecord(data, size, [this](const SOrt &record, const char *name) {
        auto *town = new CG3D_Town;
        town->mId = record.mTownId;
        if (!mTownEngine.AddTown(town)) {
            delete town; // known already: filed under this segment as well
            return;
        }
        makeTownLabel(town, record, name);
        town->mLongitude = record.mLongitude;
        town->mLatitude = record.mLatitude;
        town->mHeight = record.mHeight;
        town->mPopulation = int(record.mPopulation);
        town->mFlags = static_cast<unsigned char>(record.mFlags);
        town->mFont = &mTownEngine.mFont;
        ComputeTownLabelSize(town);
    });
    return read == count;
}

void CG3D_Engine::ProcessTownSearchData(const char *data, int size)
{
    mTownSearchResult.SetData(data, size);
    const int read = ForEachTownRecord(data, size, [this](const SOrt &record, const char *name) {
        std::unique_ptr<SOrt> town(new SOrt(record));
        town->mName = new char[size_t(record.mNameLength) + 1];
        std::memcpy(town->mName, name, size_t(record.mNameLength));
        town->mName[record.mNameLength] = 0;
        mTownSearchResult.Append(town.release());
    });
    mTownSearchResult.Sort();
    // A count of 0 or below is an answer without towns; fewer records than a positive count,
    // or no count at all, is an answer that came short.
    if (size >= kServerMessageHead + 4) {
        const int count
            = GetLE32s(reinterpret_cast<const unsigned char *>(data) + kServerMessageHead);
        mTownSearchResult.mWhole = read == std::max(count, 0);
    }
}

std::string CG3D_Engine::GetCacheFilePath(const char *name) const
{
    return mPaths.mCacheDir + kPathSeparator + name;
}

bool CG3D_Engine::CacheVersionTest(
    std::vector<std::string> &folders, std::vector<std::string> & /*files*/)
{
    const std::string path = GetCacheFilePath(kCacheVersionsFile);
    bool texturesChanged = true;
    bool mapsChanged = true;
    int length = 0;
    const std::unique_ptr<char[]> old(ReadFileToBuffer(path, &length));
    if (old)
        ReadCacheVersions(std::string(old.get(), size_t(length)), mCacheVersionTextures,
            mCacheVersionMaps, &texturesChanged, &mapsChanged);
    if (!texturesChanged && !mapsChanged)
        return false;
    if (texturesChanged) {
        DeleteOsmCacheFiles(mPaths.mOsmCacheDir.c_str());
        // The tile cache opens its files anew, so its loaded index goes with them.
        if (mOsmApi)
            mOsmApi->InitCache(mPaths.mOsmCacheDir, true);
    }
    if (mapsChanged)
        folders.push_back(mPaths.mVeltmarMapsDir);
    std::ostringstream out;
    out << "TEXTURES\t" << mCacheVersionTextures << "\nLINES\t" << mCacheVersionLines << "\nMAPS\t"
        << mCacheVersionMaps << "\n";
    const std::string text = out.str();
    // A failed write is not reported: the next start repeats the test.
    WriteFileAtomically(path.c_str(), text.data(), qint64(text.size()));
    return true;
}

void ReadCacheVersions(const std::string &text, unsigned int textures, unsigned int maps,
    bool *texturesChanged, bool *mapsChanged)
{
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || line.find('\t', tab + 1) != std::string::npos)
            continue;
        const std::string key = line.substr(0, tab);
        std::istringstream field(line.substr(tab + 1));
        unsigned long long number = 0;
        if (!(field >> number))
            continue;
        if (key == "TEXTURES" && number == textures)
            *texturesChanged = false;
        else if (key == "MAPS" && number == maps)
            *mapsChanged = false;
    }
}
