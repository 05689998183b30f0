// Cache of files received from the data server: one growing data file and an index of fixed
// 264-byte records (offset, size, zero-terminated name). Files are only ever appended; the
// cache is emptied by deleting its two files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDataRect;
struct SFileRange;

struct SCacheFileEntry
{
    int32_t mOffset = 0;
    int32_t mSize = 0;
    char mName[256] = {};
};

class CFileCache
{
public:
    static const int kEntrySize = 264;
    static const int kMaxNameLength = 255;

    CFileCache();
    ~CFileCache();
    CFileCache(const CFileCache &) = delete;
    CFileCache &operator=(const CFileCache &) = delete;

    // Loads the index; the data file is the index path with the extension ".dat". Returns 1.
    int Init(const char *indexPath);

    // Every operation below throws CException {3, "CFileCache::AddFile"} before Init.

    // Entry number of the first file of that name, -1 when there is none.
    int FindFile(const char *name) const;
    // New buffer (new[]) with the stored bytes; null and size -1 for a bad entry number, an
    // unreadable data file or an entry that does not lie inside the data file.
    char *GetFile(int index, int *size) const;
    // Appends the file and returns its entry number; -1 (and nothing stored) for a name of
    // more than 255 bytes, a data file that would pass 2 GiB, or a failed write.
    int AddFile(const char *name, const void *data, int length);
    int AddFileFromDisk(const char *path);
    // Offset and size of the entry into mFilePosition and mFileSize; unchanged for a bad number.
    void GetFileRange(int index, SFileRange *range) const;
    // New buffer with the first min(size, maximum) bytes of the entry; null on failure.
    char *ReadFileHead(int index, int maximum) const;
    // JPEG of an entry, or at a data-file offset, into the image (pixels owned by the caller).
    int GetJpegFile(CDataRect *image, int index) const;
    // size: the JPEG's length when known, which bounds the picture its header may claim.
    int GetJpegFileIndex(CDataRect *image, int offset, int size = 0) const;
    // TGA in the range into the image; false when the range does not lie inside the data file.
    bool GetTgaFileIndex(CDataRect *image, const SFileRange *range) const;
    // Elevation profile in the range: int32 width, int32 height, int32 unused, then width x
    // height 16-bit samples. False when the data file cannot be read, the range does not lie
    // inside it, the size passes the picture cap or the samples do not fit the range.
    bool GetProfileFileIndex(CDataRect *image, const SFileRange *range) const;

    int GetCount() const { return int(mEntries.size()); }
    const SCacheFileEntry *GetEntry(int index) const;
    const std::string &GetIndexPath() const { return mIndexPath; }
    const std::string &GetDataPath() const { return mDataPath; }
    bool IsInitialised() const { return mInitialised; }

private:
    void RequireInit() const;
    bool RangeInsideDataFile(const SFileRange &range) const;
    bool ValidIndex(int index) const { return index >= 0 && index < int(mEntries.size()); }

    std::string mIndexPath;
    std::string mDataPath;
    std::vector<std::unique_ptr<SCacheFileEntry>> mEntries;
    bool mInitialised = false;
};
