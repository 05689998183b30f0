// One image pyramid drawn with OpenGL into the background of a map scene: level choice, fit,
// the view transform, the visible tiles with their fallbacks, and the tile textures.
#pragma once

#include "mapview/MapTileSet.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

class CDataRect;
class QTransform;
struct LayerDefinition;

// The view shared by all layer views of one scene, so that they show the same map part.
struct MapViewState
{
    double imageWidth = 0; // level-0 image of the last opened pyramid
    double imageHeight = 0;
    double viewWidth = 0; // scene rectangle, set before every drawing
    double viewHeight = 0;
    double pixelRatio = 1.0;
    double detailScale = 1.0;
    bool fitAllowed = false; // the coming drawing may fit the zoom to the view
    bool drawTiles = true;
    double panX = 0; // image centre from view centre, in view units
    double panY = 0;
    double rotation = 0; // degrees about the view centre
    double zoom = 1.0; // committed: view units per map pixel
    double factor = 1.0; // pending gesture factor on top of zoom

    void reset();
    // The drawn scale.
    double scale() const { return factor * zoom; }
};

// Fixed-function 2D projection over a w x h view, y down.
void pushOrtho2D(int w, int h, double ratio);
void popOrtho2D();
void fillRect(float x1, float y1, float x2, float y2);

class MapLayerView : public MapTileSet
{
public:
    static constexpr int LEVELS = 4;
    // Pyramid levels: the full image first, each next one half the size of the one before.
    enum Level { LevelFull = 0, LevelHalf = 1, LevelQuarter = 2, LevelEighth = 3 };
    // reloadTextures counts: how many of the coarsest levels load at once (auto: by size).
    enum Preload { PreloadAuto = 1, PreloadThreeLevels = 3 };

    explicit MapLayerView(MapViewState *viewState);
    ~MapLayerView();

    // Level rule: zoom >= 0.5 draws level 0, >= 0.25 level 1, below level 2. Level 3 only
    // backs up the others.
    static int levelForZoom(double zoom);

    // Drawing (the scene's OpenGL context current).
    void clearBackground();
    void draw();
    void fitAndChooseLevel();
    void drawLevel(int level);
    void drawTileQuad(const MapTile &tile);
    void drawGrey();
    void begin2D();
    void end2D();

    // Zoom and pan; view points are scene coordinates.
    void panBy(double dx, double dy);
    void setZoomAt(double px, double py, double z);
    void setZoom(float z);
    void commitFactorAt(double px, double py);
    void commitFactorAtCentre();
    void centreOn(float ix, float iy, float z);
    void setLevelForZoom(float z) { m_level = levelForZoom(z); }
    void adjustPanForZoom(double px, double py, double oldZoom, double newZoom);

    // Conversions with the committed zoom (not the pending factor).
    QPointF imageToScene(double ix, double iy) const;
    QPointF sceneToImage(double sx, double sy) const;
    QRectF imageRectInScene() const;
    // Map to scene, with the pending factor, in double precision.
    QTransform viewTransform() const;

    void setGrey(bool on) { m_grey = on; }
    bool isGrey() const { return m_grey; }
    void setAlpha(float alpha) { m_alpha = alpha; }
    float alpha() const { return m_alpha; }
    void setClearColour(float r, float g, float b, float a);
    void setGreyColour(float r, float g, float b, float a);
    void setFitFlag(bool on) { m_fitFlag = on; }
    bool fitFlag() const { return m_fitFlag; }
    void setFitAlways(bool on) { m_fitAlways = on; }
    bool fitAlways() const { return m_fitAlways; }
    void setFitPending(bool on) { m_fitPending = on; }
    bool fitPending() const { return m_fitPending; }
    bool isLoaded() const { return m_loaded; }
    bool isLayerMode() const { return m_layerMode; }
    int level() const { return m_level; }
    const QString &fileName() const { return m_fileName; }
    const MapViewState *viewState() const { return m_viewState; }
    const QVector<MapTile *> &pending(int level) const { return m_pendingByLevel[level]; }
    const QVector<MapTile *> &visible(int level) const { return m_visibleByLevel[level]; }
    int layerDefinitionCount() const { return m_layerDefinitionCount; }
    const LayerDefinition *layerDefinitions() const { return m_layerDefinitions; }

    // Textures and loading (MapLayerViewTextures.cpp).
    // Uploads tile (column, row, level) into texture t (a new name when t is 0). Returns the
    // name, 0 when t was 0 and the tile could not be read; ok tells whether it was read.
    unsigned loadTileTexture(unsigned t, int column, int row, int level, bool *ok = nullptr);
    // Whether a tile of the pyramid could not be read since the last call.
    bool takeTileUnreadable() { return std::exchange(m_tileUnreadable, false); }
    bool loadNextPending(int level);
    bool loadNextPendingAtCurrentLevel();
    bool hasPending(int level) const;
    bool hasPendingAtCurrentLevel() const { return hasPending(m_level); }
    bool hasPendingAtOtherLevels() const;
    bool loadNextPendingAtOtherLevel();
    void reloadTextures(int n);
    int autoPreloadCount() const;
    // Released tile textures waiting to be filled again, and how many names the view made.
    int pooledTextureCount() const { return int(m_texturePool.size()); }
    int texturesMade() const { return m_texturesMade; }
    bool openMap(const QString &file);
    bool setFileAndReload(const QString &file);
    void setFileName(const QString &file);
    void resetAfterLoad();
    void setLayerDefinitions(const LayerDefinition *table, int count);
    void applyLayerDefinitions();
    void showPlainMap();

private:
    void collectLoadedAncestor(const MapTile *tile, QMap<QString, MapTile *> &drawSet) const;
    void collectLoadedDescendants(const MapTile *tile, QMap<QString, MapTile *> &drawSet) const;
    void applyViewTransform() const;
    // Loads one tile in place and records whether its pixels could be read.
    void loadTile(MapTile *tile);
    void deleteLayerDefinitions();
    // A texture with storage for one tile and its mip-maps: from the pool, else a new name.
    unsigned takeTileTexture();
    // Fills texture t with the pixels and their mip-maps; false when nothing was uploaded.
    bool uploadTile(unsigned t, const CDataRect &pixels);
    // Hands the textures of the level's tiles outside the view back to the pool.
    void releaseTilesOutsideView(const QVector<MapTile *> &tiles, int level);
    bool inTextureShareGroup() const;
    // Every texture of the view goes to the spare textures of the map views (or is deleted).
    void releaseAllTextures();

    MapViewState *m_viewState;
    QString m_fileName;
    QByteArray m_fileName8;
    int m_level = LevelQuarter;
    LayerDefinition *m_layerDefinitions = nullptr; // array new, owned
    int m_layerDefinitionCount = 0;
    std::unique_ptr<CDataRect> m_scratchPixels;
    bool m_layerMode = false;
    bool m_fitPending = false;
    bool m_fitFlag = false;
    bool m_fitAlways = false;
    bool m_loaded = false;
    bool m_grey = false;
    bool m_tileUnreadable = false;
    float m_greyColour[4] = {1, 1, 1, 1};
    float m_clearColour[4] = {2 / 255.f, 84 / 255.f, 148 / 255.f, 1};
    QVector<MapTile *> m_pendingByLevel[LEVELS];
    QVector<MapTile *> m_visibleByLevel[LEVELS];
    float m_alpha = 1.0f;
    // Levels loaded whole by reloadTextures: they keep their textures as fallbacks.
    unsigned m_preloadedLevels = 0;
    std::vector<unsigned> m_texturePool;
    int m_texturesMade = 0;
    std::vector<unsigned char> m_mipPixels; // reused for every tile's smaller mip-maps
};
