#include "scenes/CG3D_LocalScene.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/FileUtil.h"
#include "util/StringUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const char kEntryTag[] = "SCENE";
const char kLocalSource[] = "lokal";

unsigned int leadingNumber(const std::string &text)
{
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return 0;
    return unsigned(std::strtoul(text.c_str(), nullptr, 10));
}

bool hasText(const char *data, int length)
{
    for (int i = 0; i < length; ++i)
        if (data[i] != '\r' && data[i] != '\n')
            return true;
    return false;
}

} // namespace

CG3D_LocalScene::CG3D_LocalScene(const std::string &prefix, bool userFiles)
    : mPrefix(prefix)
    , mUserFiles(userFiles)
{
}

bool CG3D_LocalScene::IsStorableName(const std::string &name)
{
    return name.find_first_of("\t\r\n") == std::string::npos;
}

bool CG3D_LocalScene::Read(const std::string &path)
{
    int length = 0;
    std::unique_ptr<char[]> data(ReadFileToBuffer(path, &length));
    if (!data) {
        mListPath = path;
        mFiles.clear();
        // Something that is there but cannot be read is a list all the same.
        mUnreadable = mUserFiles && FileExists(path);
        return false;
    }
    const bool added = ReadData(path, data.get(), length);
    // An empty list is the list of a store whose scenes were all deleted; text without a
    // single entry is a damaged list.
    mUnreadable = mUserFiles && !added && hasText(data.get(), length);
    return added;
}

bool CG3D_LocalScene::ReadData(const std::string &path, const char *data, int length)
{
    mListPath = path;
    mFiles.clear();
    if (!data)
        return false;
    SplitLines(data, length, &mFiles);
    bool added = false;
    for (const std::string &l : mFiles) {
        std::vector<std::string> fields;
        SplitStringAt(l, &fields, '\t');
        if (fields.size() != 4 || fields[0] != kEntryTag)
            continue;
        SLocalSceneEntry e;
        e.mNumber = leadingNumber(fields[1]);
        e.mName = fields[2];
        e.mFileName = fields[3];
        mEntries.push_back(e);
        added = true;
    }
    return added;
}

std::string CG3D_LocalScene::KeptListPath() const
{
    std::string kept = mListPath + ".unlesbar";
    for (int n = 2; FileExists(kept); ++n)
        kept = mListPath + ".unlesbar" + std::to_string(n);
    return kept;
}

bool CG3D_LocalScene::Write()
{
    // The scenes of a list that could not be read are still on disk and named only there: the
    // list is kept beside under a new name before a new one takes its place.
    if (mUnreadable) {
        if (std::rename(mListPath.c_str(), KeptListPath().c_str()) != 0)
            return false;
        mUnreadable = false;
    }
    std::string text;
    for (const SLocalSceneEntry &e : mEntries)
        if (!e.mDeleted)
            text += std::string(kEntryTag) + "\t" + std::to_string(e.mNumber) + "\t" + e.mName
                + "\t" + e.mFileName + "\r\n";
    return WriteFileAtomically(mListPath.c_str(), text.data(), qint64(text.size()));
}

std::string CG3D_LocalScene::AddScene(const std::string &name, bool *written)
{
    if (!IsStorableName(name))
        return std::string();
    std::vector<std::string> replaced;
    for (const SLocalSceneEntry &old : mEntries)
        if (old.mName == name)
            replaced.push_back(old.mFileName);
    mEntries.erase(std::remove_if(mEntries.begin(), mEntries.end(),
                       [&name](const SLocalSceneEntry &e) { return e.mName == name; }),
        mEntries.end());
    // A scene saved again may go over its own old file, as long as no other entry names it.
    const auto ownOldFile = [this, &replaced](const std::string &file) {
        return std::find(replaced.begin(), replaced.end(), file) != replaced.end()
            && std::none_of(mEntries.begin(), mEntries.end(),
                [&file](const SLocalSceneEntry &other) { return other.mFileName == file; });
    };
    SLocalSceneEntry e;
    // Above every number of the list, deleted entries included, and, for the files kept
    // beside the list, on a file not there yet: an edited or cut list must not lead to
    // another scene's file.
    e.mNumber = 0;
    for (const SLocalSceneEntry &other : mEntries)
        e.mNumber = std::max(e.mNumber, other.mNumber);
    std::string folder;
    const size_t slash = mListPath.find_last_of('/');
    if (slash != std::string::npos)
        folder = mListPath.substr(0, slash + 1);
    do {
        ++e.mNumber;
        e.mFileName = FileNameOf(e.mNumber);
    } while (mUserFiles && FileExists(folder + e.mFileName) && !ownOldFile(e.mFileName));
    e.mName = name;
    mEntries.push_back(e);
    const bool stored = Write();
    if (written)
        *written = stored;
    return e.mFileName;
}

std::string CG3D_LocalScene::FileNameOf(unsigned int number) const
{
    std::string digits = std::to_string(number);
    if (digits.size() < 6)
        digits.insert(0, 6 - digits.size(), '0');
    return mPrefix + digits + ".xml";
}

const SLocalSceneEntry *CG3D_LocalScene::FindEntry(const std::string &name) const
{
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (!it->mDeleted && it->mName == name)
            return &*it;
    return nullptr;
}

bool CG3D_LocalScene::DeleteScene(const std::string &name, std::string *fileName)
{
    auto *e = const_cast<SLocalSceneEntry *>(FindEntry(name));
    if (!e)
        return false;
    e->mDeleted = true;
    if (fileName)
        *fileName = e->mFileName;
    Write();
    return true;
}

bool CG3D_LocalScene::GetSzeneFilename(const std::string &name, std::string *fileName) const
{
    const SLocalSceneEntry *e = FindEntry(name);
    if (!e)
        return false;
    if (fileName)
        *fileName = e->mFileName;
    return true;
}

bool CG3D_LocalScene::HasScene(const std::string &name) const
{
    return FindEntry(name) != nullptr;
}

void CG3D_LocalScene::FillUserSzeneList(std::vector<SSzeneListEntry> &list) const
{
    list.clear();
    for (const SLocalSceneEntry &e : mEntries)
        if (!e.mDeleted)
            list.push_back({e.mName, kLocalSource, 0});
}
