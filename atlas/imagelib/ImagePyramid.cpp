#include "imagelib/ImagePyramid.h"
#include "imagelib/CFileIO.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/CGraflibWebp.h"

#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Tag { Jpeg, Tga, Webp, Ipic, Unknown };

Tag tagOf(const unsigned char *header)
{
    if (memcmp(header, "JIDX", 4) == 0)
        return Tag::Jpeg;
    if (memcmp(header, "TG32", 4) == 0)
        return Tag::Tga;
    if (memcmp(header, "WEBP", 4) == 0)
        return Tag::Webp;
    if (memcmp(header, "IPIC", 4) == 0)
        return Tag::Ipic;
    return Tag::Unknown;
}

// A file opened for one reader call: a plain descriptor, its size taken once, and reads at
// given positions, so a tile costs few system calls.
class CTileFile
{
public:
    CTileFile() = default;
    CTileFile(const CTileFile &) = delete;
    CTileFile &operator=(const CTileFile &) = delete;
    ~CTileFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // With sized, the size is taken (and the file must be a regular one); without, reads
    // alone tell where the file ends.
    bool open(const char *path, bool sized = true)
    {
        m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        return !sized || takeSize();
    }

    int64_t size() const { return m_size; }

    // Takes the size from the file system; false for anything but a regular file.
    bool takeSize()
    {
        struct stat info;
        if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode))
            return false;
        m_size = int64_t(info.st_size);
        return true;
    }

    // A size learnt from a read that came up short of what was asked.
    void setSize(int64_t size) { m_size = size; }

    // Up to count bytes from position; the number read, -1 on an error.
    int64_t readAt(int64_t position, void *buffer, size_t count)
    {
        auto *out = static_cast<unsigned char *>(buffer);
        size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(m_fd, out + done, count - done, off_t(position + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return -1;
            if (n == 0)
                break;
            done += size_t(n);
        }
        return int64_t(done);
    }

    bool readExactly(int64_t position, void *buffer, size_t count)
    {
        return readAt(position, buffer, count) == int64_t(count);
    }

private:
    int m_fd = -1;
    int64_t m_size = 0;
};

// One opened index: its header and, on request, its level table, checked against its size.
// The first read takes the header together with the level table of a usual index.
class IndexFile
{
public:
    // IDX_OK, IDX_CANNOT_OPEN or IDX_DAMAGED (shorter than its header).
    int open(const char *path)
    {
        if (!m_file.open(path, false))
            return IDX_CANNOT_OPEN;
        memset(header, 0, sizeof header);
        memcpy(header, "JIDX", 4);
        qToLittleEndian<int32_t>(1, header + 12);
        // A read that comes up short has read the whole file and so tells its size; only a
        // larger index needs the file system's word (one system call less per tile).
        m_head.resize(size_t(kFirstRead));
        const int64_t got = m_file.readAt(0, m_head.data(), m_head.size());
        if (got < 0)
            return IDX_CANNOT_OPEN; // a folder, for one
        if (got < kFirstRead)
            m_file.setSize(got);
        else if (!m_file.takeSize())
            return IDX_CANNOT_OPEN;
        if (m_file.size() < IDX_HEADER_SIZE)
            return IDX_DAMAGED;
        m_head.resize(size_t(std::min<int64_t>(m_file.size(), kFirstRead)));
        memcpy(header, m_head.data(), IDX_HEADER_SIZE);
        return IDX_OK;
    }

    int32_t levelCount() const { return qFromLittleEndian<int32_t>(header + 12); }

    int64_t tileCount() const
    {
        return (m_file.size() - IDX_HEADER_SIZE - 12 * int64_t(levelCount())) / 8;
    }

    // Reads the level table; false when the file cannot hold it or a level's tiles.
    bool readLevels()
    {
        const int32_t n = levelCount();
        if (n < 0 || int64_t(n) * 12 > m_file.size() - IDX_HEADER_SIZE)
            return false;
        const size_t end = IDX_HEADER_SIZE + size_t(n) * 12;
        if (end > m_head.size()) {
            const size_t had = m_head.size();
            m_head.resize(end);
            if (!m_file.readExactly(int64_t(had), m_head.data() + had, end - had))
                return false;
        }
        levels.resize(size_t(n));
        const int64_t tiles = tileCount();
        for (int32_t i = 0; i < n; ++i) {
            const unsigned char *raw = m_head.data() + IDX_HEADER_SIZE + size_t(i) * 12;
            IdxLevelRecord &l = levels[size_t(i)];
            l.firstTile = qFromLittleEndian<int32_t>(raw);
            l.columns = qFromLittleEndian<int32_t>(raw + 4);
            l.rows = qFromLittleEndian<int32_t>(raw + 8);
            if (l.firstTile < 0 || l.columns < 0 || l.rows < 0
                || int64_t(l.firstTile) + int64_t(l.columns) * l.rows > tiles)
                return false;
        }
        return true;
    }

    bool readTileRecord(int64_t index, IdxTileRecord &record)
    {
        const int64_t pos = IDX_HEADER_SIZE + 12 * int64_t(levelCount()) + 8 * index;
        unsigned char buffer[8];
        const unsigned char *raw = buffer;
        if (index < 0 || pos + 8 > m_file.size())
            return false;
        // Small indexes came whole with the first read.
        if (pos + 8 <= int64_t(m_head.size()))
            raw = m_head.data() + pos;
        else if (!m_file.readExactly(pos, buffer, 8))
            return false;
        record.offset = qFromLittleEndian<int32_t>(raw);
        record.length = qFromLittleEndian<int32_t>(raw + 4);
        return true;
    }

    unsigned char header[IDX_HEADER_SIZE];
    std::vector<IdxLevelRecord> levels;

private:
    // Header and level table of up to 330 levels.
    static constexpr int64_t kFirstRead = 4096;

    CTileFile m_file;
    std::vector<unsigned char> m_head;
};

// The encoded bytes of one tile, read from the data file; false when the record does not lie
// inside the file (the read comes up short).
bool readTileBytes(
    const char *dataPath, const IdxTileRecord &tile, std::vector<unsigned char> &bytes)
{
    CTileFile data;
    if (tile.length < 0 || tile.offset < 0 || !data.open(dataPath, false))
        return false;
    // The buffer grows with what the file really holds, so a damaged record claiming
    // gigabytes costs no more than the file's own size.
    const size_t wanted = size_t(tile.length);
    size_t have = 0;
    size_t chunk = std::min<size_t>(wanted, size_t(1) << 20);
    bytes.clear();
    while (chunk > 0) {
        bytes.resize(have + chunk);
        if (!data.readExactly(int64_t(tile.offset) + int64_t(have), bytes.data() + have, chunk))
            return false;
        have += chunk;
        chunk = std::min(wanted - have, have);
    }
    return true;
}

// Opens an index with a known tag for the size and grid readers. False, with the reader's
// answer, when it cannot be used: 0 for a missing file, IDX_DAMAGED or IDX_UNKNOWN_TAG.
bool openTagged(IndexFile &index, const char *indexPath, int32_t *answer)
{
    const int opened = index.open(indexPath);
    if (opened == IDX_CANNOT_OPEN)
        *answer = 0;
    else if (opened != IDX_OK)
        *answer = IDX_DAMAGED;
    else if (tagOf(index.header) == Tag::Unknown)
        *answer = IDX_UNKNOWN_TAG;
    else
        return true;
    return false;
}

int32_t readSizePair(const char *indexPath, int offset, int32_t *width, int32_t *height)
{
    IndexFile index;
    int32_t answer = 0;
    if (!openTagged(index, indexPath, &answer))
        return answer;
    *width = qFromLittleEndian<int32_t>(index.header + offset);
    *height = qFromLittleEndian<int32_t>(index.header + offset + 4);
    return 0;
}

} // namespace

void IdxWriteIndex(const char *indexPath, const std::vector<IdxTileRecord> &tiles,
    std::vector<IdxLevelRecord> &levels, int type, int32_t width, int32_t height,
    int32_t secondWidth, int32_t secondHeight)
{
    unsigned char header[IDX_HEADER_SIZE] = {};
    const char *tag = type == IDX_TYPE_TGA32 ? "TG32"
        : type == IDX_TYPE_IPIC              ? "IPIC"
        : type == IDX_TYPE_WEBP              ? "WEBP"
                                             : "JIDX";
    memcpy(header, tag, 4);
    qToLittleEndian<int32_t>(9, header + 4);
    qToLittleEndian<int32_t>(int32_t(levels.size()), header + 12);
    qToLittleEndian<int32_t>(width, header + 16);
    qToLittleEndian<int32_t>(height, header + 20);
    qToLittleEndian<int32_t>(secondWidth, header + 24);
    qToLittleEndian<int32_t>(secondHeight, header + 28);

    MRB_CFileIO file;
    if (!file.OpenFileWrite(indexPath, std::ios::binary))
        return;
    file.WriteBytes(header, IDX_HEADER_SIZE);
    int32_t first = 0;
    for (IdxLevelRecord &level : levels) {
        level.firstTile = first;
        first += level.columns * level.rows;
        unsigned char raw[12];
        qToLittleEndian<int32_t>(level.firstTile, raw);
        qToLittleEndian<int32_t>(level.columns, raw + 4);
        qToLittleEndian<int32_t>(level.rows, raw + 8);
        file.WriteBytes(raw, 12);
    }
    for (const IdxTileRecord &tile : tiles) {
        unsigned char raw[8];
        qToLittleEndian<int32_t>(tile.offset, raw);
        qToLittleEndian<int32_t>(tile.length, raw + 4);
        file.WriteBytes(raw, 8);
    }
    file.Close();
}

int32_t IdxReadLevelCount(const char *indexPath, int32_t *count)
{
    IndexFile index;
    const int opened = index.open(indexPath);
    if (opened == IDX_CANNOT_OPEN)
        return 0;
    // A count the file cannot hold is not handed on.
    if (opened != IDX_OK || !index.readLevels())
        return IDX_DAMAGED;
    *count = index.levelCount();
    return 0;
}

int32_t IdxReadImageSize(const char *indexPath, int32_t *width, int32_t *height)
{
    return readSizePair(indexPath, 16, width, height);
}

int32_t IdxReadTileSize(const char *indexPath, int32_t *width, int32_t *height)
{
    return readSizePair(indexPath, 24, width, height);
}

int32_t IdxReadLevelGrid(const char *indexPath, int level, int32_t *columns, int32_t *rows)
{
    IndexFile index;
    int32_t answer = 0;
    if (!openTagged(index, indexPath, &answer))
        return answer;
    if (!index.readLevels())
        return IDX_DAMAGED;
    if (level < 0 || level >= int(index.levels.size()))
        return IDX_OUTSIDE_GRID;
    *columns = index.levels[size_t(level)].columns;
    *rows = index.levels[size_t(level)].rows;
    return 0;
}

int32_t IdxReadTile(const char *indexPath, CDataRect *out, int x, int y, int level)
{
    *out = CDataRect();
    const std::string dataPath = MRB_CFileIO::ChangeExtension(std::string(indexPath), ".dat");
    IndexFile index;
    const int opened = index.open(indexPath);
    if (opened != IDX_OK)
        return opened;

    std::unique_ptr<CGraflib> decoder;
    switch (tagOf(index.header)) {
    case Tag::Jpeg: {
        auto *jpeg = new CGraflibJpeg;
        jpeg->quality = 80;
        decoder.reset(jpeg);
        break;
    }
    case Tag::Tga: decoder.reset(new CGraflibTga); break;
    case Tag::Webp: decoder.reset(new CGraflibWebp); break;
    case Tag::Ipic: return IDX_DAMAGED; // no decoder for this tile type
    case Tag::Unknown: return IDX_UNKNOWN_TAG;
    }

    if (!index.readLevels())
        return IDX_DAMAGED;
    if (level < 0 || level >= int(index.levels.size()))
        return IDX_OUTSIDE_GRID;
    const IdxLevelRecord &l = index.levels[size_t(level)];
    if (x < 0 || x >= l.columns || y < 0 || y >= l.rows)
        return IDX_OUTSIDE_GRID;

    IdxTileRecord tile;
    if (!index.readTileRecord(int64_t(l.firstTile) + int64_t(y) * l.columns + x, tile))
        return IDX_DAMAGED;
    if (tile.offset < 0 || tile.length <= 0)
        return IDX_DAMAGED;

    // The decoder takes exactly the tile's bytes from memory. When they cannot be read, it
    // opens the data file itself, fails the same way and records why.
    std::vector<unsigned char> bytes;
    CFileRange range;
    range.offset = tile.offset;
    range.length = tile.length;
    if (readTileBytes(dataPath.c_str(), tile, bytes))
        range.bytes = bytes.data();
    decoder->maxSide = IDX_TILE_SIZE;
    if (!decoder->Read(dataPath.c_str(), &range) || !decoder->data)
        return IDX_DAMAGED;
    // Every tile of a pyramid has the tile size; the map view relies on it.
    if (decoder->width != IDX_TILE_SIZE || decoder->height != IDX_TILE_SIZE) {
        delete[] decoder->data;
        delete[] decoder->palette;
        return IDX_DAMAGED;
    }
    out->data = decoder->data;
    out->palette = decoder->palette;
    out->width = decoder->width;
    out->height = decoder->height;
    out->bits = decoder->bits;
    // A copied record starts with empty false.
    return IDX_OK;
}

void WriteTile(CGraflib *writer, const CDataRect &source, int column, int row)
{
    const int bpp = source.bits / 8;
    const int x0 = IDX_TILE_SIZE * column, y0 = IDX_TILE_SIZE * row;
    const int columns = std::max(0, std::min(IDX_TILE_SIZE, source.width - x0));
    const int rows = std::max(0, std::min(IDX_TILE_SIZE, source.height - y0));
    unsigned char line[IDX_TILE_SIZE * 4];
    for (int r = 0; r < rows; ++r) {
        memset(line, 0, sizeof line);
        const unsigned char *src = source.data + (size_t(y0 + r) * source.width + x0) * bpp;
        for (int c = 0; c < columns; ++c) {
            memcpy(line + c * 4, src + size_t(c) * bpp, 3);
            line[c * 4 + 3] = bpp == 4 ? src[size_t(c) * bpp + 3] : 255;
        }
        writer->WriteLine(line);
    }
    memset(line, 0, sizeof line);
    for (int r = rows; r < IDX_TILE_SIZE; ++r)
        writer->WriteLine(line);
}
