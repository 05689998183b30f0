// Tile addressing over a map's image pyramid: QuadKeys, one record per pyramid tile and the
// area every tile covers in level-0 image pixels (map coordinates, origin top-left, y down).
//
// Fixed geometry: level L is the image reduced by 2^L, cut into tiles of 256 x 256 pixels of
// their level, so one tile covers K = 256 << L map pixels. The last column and row may reach
// past the image; their tiles hold the image in their left and top part.
#pragma once

#include <QMap>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QVector>

#include <memory>
#include <vector>

// One pyramid tile and its texture.
struct MapTile
{
    bool visible = false; // met the view in the last drawing of its level
    bool stale = false; // its texture shows an older picture and must be loaded again
    unsigned texture = 0; // OpenGL texture name, 0 = none yet
    int level = 0;
    int digits = 0; // length of the QuadKey
    int column = 0;
    int row = 0;
    QString quadKey;
    QRectF rect; // covered area in map coordinates
    double usedWidth = 1.0; // texture fractions holding image (less in the last column/row)
    double usedHeight = 1.0;
    // Its pixels could not be read: its fallbacks show and it is not queued again until the
    // next reload.
    bool failed = false;

    bool isLoaded() const { return texture != 0 && !stale; }
};

struct LevelGrid
{
    int columns = 0;
    int rows = 0;
};

// The n-digit QuadKey of column x and row y: digit k holds bit n-1-k of x (1) and of y (2).
QString quadKeyFromTile(int x, int y, int n);
// The inverse; level = length of the key. Other characters than 0..3 are logged and skipped.
void tileFromQuadKey(const QString &key, int &x, int &y, int &level);
// QuadKey digits for a grid of a x b tiles, for sides up to 16; -1 above.
int levelForTileCount(int a, int b);
// Digits of a level-0 key such that every tile of every level gets a key of its own.
int quadKeyDepthForGrids(const QMap<int, LevelGrid> &grids);

// The tiles of one pyramid. The layer view that draws them derives from it.
class MapTileSet
{
public:
    MapTileSet();
    ~MapTileSet();
    MapTileSet(const MapTileSet &) = delete;
    MapTileSet &operator=(const MapTileSet &) = delete;

    // Image size from the index; 0 x 0 when the index cannot be read.
    QSize readImageSize(const QString &fileName);
    // Builds one tile per pyramid tile. Fails for an empty name, a negative width or a level
    // count other than 4, keeping the previous tiles.
    bool loadPyramid(const QString &fileName);
    // Whether the index's header and level table can be read as a pyramid of ours and the tile
    // file beside it holds every tile the index names: false for a file cut off or of another
    // kind, which would open as a blank map.
    static bool readsAsPyramid(const QString &fileName);

    int imageWidth() const { return m_imageWidth; }
    int imageHeight() const { return m_imageHeight; }
    int quadKeyDepth() const { return m_quadKeyDepth; }
    const QMap<int, LevelGrid> &levelGrid() const { return m_levelGrid; }
    // Row-major tiles of a level; empty for a level never loaded.
    const QVector<MapTile *> &tilesOfLevel(int level) const;
    MapTile *tileByKey(const QString &key) const { return m_tilesByKey.value(key, nullptr); }
    int tileCount() const { return int(m_tiles.size()); }

private:
    int m_imageWidth = -1;
    int m_imageHeight = -1;
    QMap<int, LevelGrid> m_levelGrid;
    QMap<int, QVector<MapTile *>> m_tilesByLevel;
    QMap<QString, MapTile *> m_tilesByKey;
    int m_quadKeyDepth = 0;
    std::vector<std::unique_ptr<MapTile>> m_tiles; // owns what the maps point to
};
