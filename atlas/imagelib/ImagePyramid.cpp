#include "imagelib/ImagePyramid.h"
#include "imagelib/CFileIO.h"
#include "imagelib/CGraflibJpeg.h"
#include "imagelib/CGraflibTga.h"
#include "imagelib/CGraflibWebp.h"
#include "imagelib/TileFileCache.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>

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

// One opened index: its header and, on request, its level table, checked against its size.
// The first read takes the header together with the level table of a usual index.
class IndexFile
{
public:
    // IDX_OK, IDX_CANNOT_OPEN or IDX_DAMAGED (shorter than its header). The size and grid
    // readers open the index for themselves; the tile reader takes it from the cache of open
    // pyramid files (shared).
    int open(const char *path, bool shared = false)
    {
        if (shared) {
            m_file = TileFileCache::open(path, &m_size);
        } else {
            auto file = std::make_shared<CTileFile>();
            if (file->open(path))
                m_size = file->regularSize();
            if (m_size >= 0)
                m_file = std::move(file);
        }
        if (!m_file)
            return IDX_CANNOT_OPEN; // missing, unreadable, or not a plain file
        memset(header, 0, sizeof header);
        memcpy(header, "JIDX", 4);
        qToLittleEndian<int32_t>(1, header + 12);
        m_head.resize(size_t(std::min(m_size, kFirstRead)));
        if (!m_file->readExactly(0, m_head.data(), m_head.size()))
            return IDX_CANNOT_OPEN;
        if (m_size < IDX_HEADER_SIZE)
            return IDX_DAMAGED;
        memcpy(header, m_head.data(), IDX_HEADER_SIZE);
        return IDX_OK;
    }

    int32_t levelCount() const { return qFromLittleEndian<int32_t>(header + 12); }

    int64_t tileCount() const
    {
        return (m_size - IDX_HEADER_SIZE - 12 * int64_t(levelCount())) / 8;
    }

    // Reads the level table; false when the file cannot hold it or a level's tiles.
    bool readLevels()
    {
        const int32_t n = levelCount();
        if (n < 0 || int64_t(n) * 12 > m_size - IDX_HEADER_SIZE)
            return false;
        const size_t end = IDX_HEADER_SIZE + size_t(n) * 12;
        if (end > m_head.size()) {
            const size_t had = m_head.size();
            m_head.resize(end);
            if (!m_file->readExactly(int64_t(had), m_head.data() + had, end - had))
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
        if (index < 0 || pos + 8 > m_size)
            return false;
        // Small indexes came whole with the first read.
        if (pos + 8 <= int64_t(m_head.size()))
            raw = m_head.data() + pos;
        else if (!m_file->readExactly(pos, buffer, 8))
            return false;
        record.offset = qFromLittleEndian<int32_t>(raw);
        record.length = qFromLittleEndian<int32_t>(raw + 4);
        return true;
    }

    // The end of the farthest tile in the data file, from the whole tile table read at once;
    // false when the table cannot be read.
    bool farthestTileEnd(int64_t &end)
    {
        end = 0;
        const int64_t first = IDX_HEADER_SIZE + 12 * int64_t(levelCount());
        const int64_t count = tileCount();
        if (count <= 0)
            return count == 0;
        std::vector<unsigned char> table(size_t(count) * 8);
        if (!m_file->readExactly(first, table.data(), table.size()))
            return false;
        for (int64_t i = 0; i < count; ++i) {
            const int32_t offset = qFromLittleEndian<int32_t>(table.data() + i * 8);
            const int32_t length = qFromLittleEndian<int32_t>(table.data() + i * 8 + 4);
            if (offset >= 0 && length > 0)
                end = std::max(end, int64_t(offset) + length);
        }
        return true;
    }

    unsigned char header[IDX_HEADER_SIZE];
    std::vector<IdxLevelRecord> levels;

private:
    // Header and level table of up to 330 levels.
    static constexpr int64_t kFirstRead = 4096;

    std::shared_ptr<const CTileFile> m_file;
    int64_t m_size = -1;
    std::vector<unsigned char> m_head;
};

// The encoded bytes of one tile, read from the data file; null when the record does not lie
// inside the file.
std::unique_ptr<unsigned char[]> readTileBytes(const char *dataPath, const IdxTileRecord &tile)
{
    int64_t size = 0;
    const std::shared_ptr<const CTileFile> data = TileFileCache::open(dataPath, &size);
    if (!data || tile.offset < 0 || tile.length < 0
        || int64_t(tile.offset) + int64_t(tile.length) > size)
        return nullptr;
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[size_t(tile.length)]);
    if (!data->readExactly(tile.offset, bytes.get(), size_t(tile.length)))
        return nullptr;
    return bytes;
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

int32_t IdxReadDataExtent(const char *indexPath, int64_t *extent)
{
    IndexFile index;
    int32_t answer = 0;
    if (!openTagged(index, indexPath, &answer))
        return answer;
    if (!index.readLevels() || !index.farthestTileEnd(*extent))
        return IDX_DAMAGED;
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
    const int opened = index.open(indexPath, true);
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
    const std::unique_ptr<unsigned char[]> bytes = readTileBytes(dataPath.c_str(), tile);
    CFileRange range;
    range.offset = tile.offset;
    range.length = tile.length;
    range.bytes = bytes.get();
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
