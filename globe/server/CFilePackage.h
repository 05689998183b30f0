// Package of the segments of one map overlay: a data file with the segment files one after
// the other and a text index of lines name TAB offset TAB size CR LF.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct SFilePackageEntry
{
    std::string mName;
    uint32_t mOffset = 0;
    uint32_t mSize = 0;
};

class CFilePackage
{
public:
    // Opens the package of that index (the data file is the index path with ".dat"). With
    // reset both files are deleted first and the package is empty. False when the index
    // cannot be read; the package is then empty and usable.
    bool Init(const char *indexPath, bool reset);
    // Fills offset and size of the entry's name; false when the name is not in the package.
    bool Get(SFilePackageEntry *entry) const;
    // Appends the data and its index line and returns the offset of the data in the data
    // file. -1, and nothing stored, when the name cannot stand in the index (empty, TAB, CR,
    // LF), the data file would pass 2 GiB, or a write fails. A name stored twice is read from
    // its last entry, here and after Init.
    int Add(const char *name, const void *data, int length);

    const std::string &GetIndexPath() const { return mIndexPath; }
    const std::string &GetDataPath() const { return mDataPath; }
    int GetCount() const { return int(mEntries.size()); }

private:
    struct SRange
    {
        uint32_t mOffset;
        uint32_t mSize;
    };
    std::string mIndexPath;
    std::string mDataPath;
    std::map<std::string, SRange> mEntries;
};
