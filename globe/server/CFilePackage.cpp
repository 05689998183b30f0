#include "server/CFilePackage.h"

#include "server/MapDataFiles.h"
#include "util/CFileIO.h"
#include "util/LogValue.h"
#include "util/StringUtil.h"
#include "util/TraceHooks.h"

#include <QFile>

#include <climits>
#include <cstring>
#include <vector>

namespace {

const unsigned int kTracePackage = 0x4000;

} // namespace

bool CFilePackage::Init(const char *indexPath, bool reset)
{
    LogStart("CFilePackage::Init START", kTracePackage);
    LogValue("Reset=", reset, kTracePackage);
    mIndexPath = indexPath ? indexPath : "";
    mDataPath = DataFilePathOfIndex(mIndexPath);
    mEntries.clear();
    if (reset) {
        RemoveMapDataFile(mIndexPath);
        RemoveMapDataFile(mDataPath);
        return true;
    }
    CFileIO index;
    if (mIndexPath.empty() || !index.OpenFileRead(mIndexPath, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    while (index.ReadStringVector(&fields, '\t')) {
        if (fields.size() < 3)
            continue;
        const SRange range {StringToUInt(fields[1]), StringToUInt(fields[2])};
        LogValue("File:", fields[0], kTracePackage);
        LogValue("Offs:", range.mOffset, kTracePackage);
        LogValue("Size:", range.mSize, kTracePackage);
        // The last line of a name wins, as the last Add did.
        mEntries[fields[0]] = range;
    }
    index.CloseFile();
    LogOk("CFilePackage::Init OK", kTracePackage);
    return true;
}

bool CFilePackage::Get(SFilePackageEntry *entry) const
{
    LogStart("CFilePackage::Get START", kTracePackage);
    if (!entry)
        return false;
    const auto it = mEntries.find(entry->mName);
    if (it == mEntries.end()) {
        LogOk("CFilePackage::Get OK", kTracePackage);
        return false;
    }
    entry->mOffset = it->second.mOffset;
    entry->mSize = it->second.mSize;
    LogValue("Offs2=", entry->mOffset, kTracePackage);
    LogValue("Size2=", entry->mSize, kTracePackage);
    LogOk("CFilePackage::Get OK", kTracePackage);
    return true;
}

int CFilePackage::Add(const char *name, const void *data, int length)
{
    LogStart("CFilePackage::Add START", kTracePackage);
    if (!name || !*name || std::strpbrk(name, "\t\r\n") || length < 0 || (length && !data)
        || mIndexPath.empty())
        return -1;
    const long long offset = FileLength(mDataPath);
    if (offset < 0 || offset + length > INT_MAX)
        return -1;
    LogValue("Offset=", offset, kTracePackage);
    LogValue("Size=", length, kTracePackage);

    std::string line = std::string(name) + '\t' + std::to_string(offset) + '\t'
        + std::to_string(length) + "\r\n";
    // An index cut short inside its last line would swallow the new line into that one.
    QFile index;
    if (OpenMapDataFile(index, mIndexPath, QIODevice::ReadOnly) && index.size() > 0
        && index.seek(index.size() - 1)) {
        char last = 0;
        if (index.getChar(&last) && last != '\n' && last != '\r')
            line.insert(0, "\r\n");
    }
    index.close();
    // Data first, then the index line that points at it; a failed line takes the data back,
    // so that neither file refers past the other and no entry is made.
    const SFileMark dataMark = MarkFile(mDataPath);
    if (!AppendToFile(mDataPath, data, length))
        return -1;
    if (!AppendToFile(mIndexPath, line.data(), (long long)line.size())) {
        RestoreFile(dataMark);
        return -1;
    }
    // A name added again is a segment asked for again because its copy here could not be
    // read: the new copy is the one to read from now on.
    mEntries[name] = SRange {uint32_t(offset), uint32_t(length)};
    LogOk("CFilePackage::Add OK", kTracePackage);
    return int(offset);
}
