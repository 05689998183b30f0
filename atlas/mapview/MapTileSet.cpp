/*
 * Turns the index of an image pyramid into one MapTile per tile, found by QuadKey or by level.
 * loadPyramid works in a fixed order: the image size, the grid of each level, the key depth from
 * all grids, then the tiles, whose keys need that depth. The QuadKey functions are pure arithmetic
 * and can be used without a loaded pyramid. readsAsPyramid checks a file beforehand and changes no
 * tile set.
 */
#include "mapview/MapTileSet.h"

#include "imagelib/ImagePyramid.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int PYRAMID_LEVELS = 4;

// Smallest d with 2^d >= n; 0 for n <= 1.
int digitsForSide(int n)
{
    int d = 0;
    // For n = 5 the powers 1, 2 and 4 are too small and 8 is enough, so d ends at 3.
    while (d < 31 && (int64_t(1) << d) < n)
        ++d;
    return d;
}

} // namespace

// The highest bit comes first. Column 5 (101) and row 3 (011) with n = 3 give "123". Dropping the
// last digit therefore gives the key of the tile at half the column and row. With n of 0 or less
// the key is empty.
QString quadKeyFromTile(int x, int y, int n)
{
    QString key;
    key.reserve(std::max(0, n));
    for (int k = 0; k < n; ++k) {
        const int shift = n - 1 - k;
        const int64_t mask = shift < 63 ? int64_t(1) << shift : 0;
        int digit = 0;
        if (x & mask)
            digit += 1;
        if (y & mask)
            digit += 2;
        key.append(QChar('0' + digit));
    }
    return key;
}

// For "123" the masks are 4, 2 and 1, so x = 4 + 1 = 5 and y = 2 + 1 = 3.
void tileFromQuadKey(const QString &key, int &x, int &y, int &level)
{
    level = key.size();
    x = 0;
    y = 0;
    for (int i = 0; i < key.size(); ++i) {
        const int shift = key.size() - 1 - i;
        // Shifting an int by 31 or more is not usable here, so digits that far from the end add
        // nothing.
        const int mask = shift < 31 ? 1 << shift : 0;
        switch (key.at(i).unicode()) {
        case '0': break;
        case '1': x |= mask; break;
        case '2': y |= mask; break;
        case '3':
            x |= mask;
            y |= mask;
            break;
        // A bad character still takes up its place: its bit stays 0 and the other digits keep
        // their weight.
        default: qDebug("'mapview' Invalid QuadKey digit sequence."); break;
        }
    }
}

int levelForTileCount(int a, int b)
{
    const int n = std::max(a, b);
    if (n == 1)
        return 0;
    if (n <= 2)
        return 1;
    if (n <= 4)
        return 2;
    if (n <= 8)
        return 3;
    if (n <= 16)
        return 4;
    return -1;
}

int quadKeyDepthForGrids(const QMap<int, LevelGrid> &grids)
{
    // A level-L tile has depth - L digits; each level needs enough for its larger side. For a
    // regular pyramid this is 3 + the digits of the level-3 grid, at any image size.
    int depth = 0;
    // With 10 x 7 tiles on level 0 and 2 x 1 on level 3, the levels ask for 0 + 4 and 3 + 1
    // digits, so the depth is 4. Keys of different levels differ in length and cannot collide.
    for (auto it = grids.cbegin(); it != grids.cend(); ++it)
        depth = std::max(
            depth, it.key() + digitsForSide(std::max(it.value().columns, it.value().rows)));
    return depth;
}

MapTileSet::MapTileSet() = default;

MapTileSet::~MapTileSet() = default;

QSize MapTileSet::readImageSize(const QString &fileName)
{
    int32_t width = 0;
    int32_t height = 0;
    IdxReadImageSize(fileName.toLocal8Bit().constData(), &width, &height);
    m_imageWidth = width;
    m_imageHeight = height;
    return QSize(width, height);
}

const QVector<MapTile *> &MapTileSet::tilesOfLevel(int level) const
{
    // The function returns a reference, so the empty answer must outlive the call.
    static const QVector<MapTile *> none;
    const auto it = m_tilesByLevel.constFind(level);
    return it == m_tilesByLevel.cend() ? none : it.value();
}

bool MapTileSet::readsAsPyramid(const QString &fileName)
{
    const QByteArray name = fileName.toLocal8Bit();
    int32_t width = -1;
    int32_t height = -1;
    int32_t levels = 0;
    int64_t extent = 0;
    // The checks run left to right and stop at the first failure, so later reads happen only for
    // an index that passed the earlier ones.
    if (fileName.isEmpty() || IdxReadImageSize(name.constData(), &width, &height) != IDX_OK
        || width < 0 || IdxReadLevelCount(name.constData(), &levels) != IDX_OK
        || levels != PYRAMID_LEVELS || IdxReadDataExtent(name.constData(), &extent) != IDX_OK)
        return false;
    // A tile file cut short (a copy broken off) would show the map's tiles as blank; its size
    // alone tells, without reading a tile.
    const QFileInfo index(fileName);
    const QFileInfo data(index.dir().filePath(index.completeBaseName() + QLatin1String(".dat")));
    return data.isFile() && data.size() >= extent;
}

bool MapTileSet::loadPyramid(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
    readImageSize(fileName);
    if (m_imageWidth < 0)
        return false;
    const QByteArray name = fileName.toLocal8Bit();
    int32_t levels = 0;
    IdxReadLevelCount(name.constData(), &levels);
    if (levels != PYRAMID_LEVELS)
        return false;
    for (int level = PYRAMID_LEVELS - 1; level >= 0; --level) {
        int32_t columns = 0;
        int32_t rows = 0;
        IdxReadLevelGrid(name.constData(), level, &columns, &rows);
        m_levelGrid.insert(level, LevelGrid {columns, rows});
    }
    m_quadKeyDepth = quadKeyDepthForGrids(m_levelGrid);

    // Pointers handed out earlier by tileByKey or tilesOfLevel are dangling from here on. The maps
    // are emptied together with the owner of the tiles.
    m_tilesByKey.clear();
    m_tilesByLevel.clear();
    m_tiles.clear();
    for (auto it = m_levelGrid.cbegin(); it != m_levelGrid.cend(); ++it) {
        const int level = it.key();
        const int c = std::max(0, it.value().columns);
        const int r = std::max(0, it.value().rows);
        QVector<MapTile *> tiles(c * r, nullptr);
        const double k = double(256 << level);
        // What remains for the last column is the width less the full columns before it. An image
        // 600 wide has 3 columns on level 0: 256 + 600 - 768 = 88 pixels, and usedWidth becomes 88
        // / 256, about 0.34.
        const double lastWidth = k + m_imageWidth - c * k;
        const double lastHeight = k + m_imageHeight - r * k;
        for (int j = 0; j < r; ++j) {
            for (int i = 0; i < c; ++i) {
                auto tile = std::make_unique<MapTile>();
                tile->level = level;
                tile->digits = m_quadKeyDepth - level;
                tile->column = i;
                tile->row = j;
                tile->quadKey = quadKeyFromTile(i, j, tile->digits);
                const bool lastColumn = i == c - 1;
                const bool lastRow = j == r - 1;
                tile->rect
                    = QRectF(i * k, j * k, lastColumn ? lastWidth : k, lastRow ? lastHeight : k);
                tile->usedWidth = lastColumn ? lastWidth / k : 1.0;
                tile->usedHeight = lastRow ? lastHeight / k : 1.0;
                tiles[j * c + i] = tile.get();
                m_tilesByKey.insert(tile->quadKey, tile.get());
                // Moving the owner leaves the tile at its address, so the raw pointers stored just
                // before stay valid.
                m_tiles.push_back(std::move(tile));
            }
        }
        m_tilesByLevel.insert(level, tiles);
    }
    return true;
}
