// Files of the image pyramids as the tile reader sees them: a plain descriptor read at given
// positions, and a small cache that keeps the files of the pyramids read lately open between
// tile reads. Every look-up checks with stat that the path still names the file that was
// opened, so a map that a download replaced is read afresh and a removed one fails as if it
// had never been opened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// One open file. Reads at positions do not move a shared file position, so several threads
// may read through one object.
class CTileFile
{
public:
    CTileFile() = default;
    CTileFile(const CTileFile &) = delete;
    CTileFile &operator=(const CTileFile &) = delete;
    ~CTileFile();

    // Opens for reading; false when the path cannot be opened.
    bool open(const char *path);
    // The size of a regular file from the file system; -1 for anything else or on an error.
    int64_t regularSize() const;
    // Up to count bytes from position; the number read, -1 on an error.
    int64_t readAt(int64_t position, void *buffer, size_t count) const;
    bool readExactly(int64_t position, void *buffer, size_t count) const
    {
        return readAt(position, buffer, count) == int64_t(count);
    }

private:
    friend class TileFileCache;
    int m_fd = -1;
};

// Open files by path, the most recently used first, at most kSlots of them. Safe to call from
// several threads; the files it hands out stay usable after they leave the cache.
class TileFileCache
{
public:
    static constexpr int kSlots = 32;

    // The regular file that path names now, opened, with its current size; null when there is
    // none or it cannot be opened.
    static std::shared_ptr<const CTileFile> open(const char *path, int64_t *size);
};
