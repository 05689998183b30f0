// Tile textures of a layer view: opening a pyramid, preloading the coarse levels, loading the
// queued tiles one at a time, and the switch between plain and composed tiles.
#include "mapview/MapLayerView.h"

#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "imagelib/LayerCompositor.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void freePixels(CDataRect &pixels)
{
    delete[] pixels.data;
    delete[] pixels.palette;
    pixels.data = nullptr;
    pixels.palette = nullptr;
}

// Tile textures of closed layer views, kept for the next one: all map views share one
// context group, and a texture's memory is costly only the first time it is written.
constexpr size_t SPARE_TEXTURES = 128;

std::vector<unsigned> &spareTileTextures()
{
    static std::vector<unsigned> spare;
    return spare;
}

char *copyText(const char *text)
{
    const size_t n = text ? strlen(text) : 0;
    char *copy = new char[n + 1];
    if (n)
        memcpy(copy, text, n);
    copy[n] = '\0';
    return copy;
}

} // namespace

unsigned MapLayerView::loadTileTexture(unsigned t, int column, int row, int level, bool *ok)
{
    if (ok)
        *ok = false;
    std::unique_ptr<CDataRect> composed;
    CDataRect *pixels = nullptr;
    if (m_layerMode) {
        composed.reset(ComposeTile(m_layerDefinitions, m_layerDefinitionCount, column, row, level));
        pixels = composed.get();
    } else {
        if (!m_scratchPixels)
            m_scratchPixels = std::make_unique<CDataRect>();
        if (IdxReadTile(m_fileName8.constData(), m_scratchPixels.get(), column, row, level)
            != IDX_OK)
            m_tileUnreadable = true;
        pixels = m_scratchPixels.get();
    }
    if (!pixels)
        return t;
    // Every pyramid tile has the tile size (the reader refuses others), so all textures share
    // one storage size and can be refilled in place.
    const bool usable = pixels->data && pixels->width == IDX_TILE_SIZE
        && pixels->height == IDX_TILE_SIZE && (pixels->bits == 24 || pixels->bits == 32);
    // No texture name for a tile without a picture: it stays unloaded and its fallback shows.
    if (usable && t == 0)
        t = takeTileTexture();
    if (usable && t != 0) {
        const bool uploaded = uploadTile(t, *pixels);
        if (ok)
            *ok = uploaded;
    }
    freePixels(*pixels);
    return t;
}

bool MapLayerView::inTextureShareGroup() const
{
    // The names belong to the map views' share group: they are made and deleted only in a
    // context of it, never in an unrelated one that happens to be current.
    QOpenGLContext *current = QOpenGLContext::currentContext();
    QOpenGLContext *group = QOpenGLContext::globalShareContext();
    return current && (!group || QOpenGLContext::areSharing(current, group));
}

unsigned MapLayerView::takeTileTexture()
{
    if (!m_texturePool.empty()) {
        const unsigned t = m_texturePool.back();
        m_texturePool.pop_back();
        return t;
    }
    std::vector<unsigned> &spare = spareTileTextures();
    while (!spare.empty() && QOpenGLContext::globalShareContext() && inTextureShareGroup()) {
        const unsigned t = spare.back();
        spare.pop_back();
        if (glIsTexture(t))
            return t;
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0)
        return 0;
    ++m_texturesMade;
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The whole chain is allocated once; later tiles only write into it.
    int levels = 0;
    for (int side = IDX_TILE_SIZE; side >= 1; side /= 2, ++levels)
        glTexImage2D(
            GL_TEXTURE_2D, levels, GL_RGBA, side, side, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    return name;
}

bool MapLayerView::uploadTile(unsigned t, const CDataRect &pixels)
{
    const int channels = pixels.bits / 8;
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    // Room for every smaller level, each a box-filtered half of the one above it.
    size_t room = 0;
    for (int side = IDX_TILE_SIZE / 2; side >= 1; side /= 2)
        room += size_t(side) * size_t(side) * size_t(channels);
    if (m_mipPixels.size() < room)
        m_mipPixels.resize(room);

    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
        // earlier errors are not this upload's
    }
    glBindTexture(GL_TEXTURE_2D, t);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are not padded
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, IDX_TILE_SIZE, IDX_TILE_SIZE, format, GL_UNSIGNED_BYTE,
        pixels.data);
    const unsigned char *above = pixels.data;
    unsigned char *out = m_mipPixels.data();
    int level = 1;
    for (int side = IDX_TILE_SIZE / 2; side >= 1; side /= 2, ++level) {
        const size_t rowAbove = size_t(side) * 2 * size_t(channels);
        for (int y = 0; y < side; ++y) {
            const unsigned char *a = above + size_t(y) * 2 * rowAbove;
            const unsigned char *b = a + rowAbove;
            unsigned char *o = out + size_t(y) * size_t(side) * size_t(channels);
            for (int x = 0; x < side; ++x, a += 2 * channels, b += 2 * channels)
                for (int c = 0; c < channels; ++c)
                    *o++ = (unsigned char)((a[c] + a[c + channels] + b[c] + b[c + channels] + 2)
                        / 4);
        }
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, side, side, format, GL_UNSIGNED_BYTE, out);
        above = out;
        out += size_t(side) * size_t(side) * size_t(channels);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return glGetError() == GL_NO_ERROR;
}

// Kept, the finest level of a large map would hold its whole image in graphics memory until the
// next map; off-view tiles give their textures back to the pool and are loaded again when seen.
void MapLayerView::releaseTilesOutsideView(const QVector<MapTile *> &tiles, int level)
{
    // The preloaded levels are the fallback for every part of the map; they stay.
    if (m_preloadedLevels & (1u << level))
        return;
    for (MapTile *tile : tiles) {
        if (tile->visible || tile->texture == 0)
            continue;
        m_texturePool.push_back(tile->texture);
        tile->texture = 0;
        tile->stale = false;
    }
}

void MapLayerView::loadTile(MapTile *tile)
{
    bool ok = false;
    tile->texture = loadTileTexture(tile->texture, tile->column, tile->row, tile->level, &ok);
    // A tile whose pixels could not be read is not shown with an empty or older picture; it
    // waits for the next reload.
    tile->stale = !ok;
    tile->failed = !ok;
}

bool MapLayerView::loadNextPending(int level)
{
    if (!hasPending(level))
        return false;
    loadTile(m_pendingByLevel[level].takeFirst());
    return true;
}

bool MapLayerView::loadNextPendingAtCurrentLevel()
{
    if (hasPending(m_level))
        loadNextPending(m_level);
    return true;
}

bool MapLayerView::hasPending(int level) const
{
    return level >= 0 && level < LEVELS && !m_pendingByLevel[level].isEmpty();
}

bool MapLayerView::hasPendingAtOtherLevels() const
{
    const QList<int> levels = levelGrid().keys();
    for (auto it = levels.crbegin(); it != levels.crend(); ++it)
        if (*it != m_level && hasPending(*it))
            return true;
    return false;
}

bool MapLayerView::loadNextPendingAtOtherLevel()
{
    const QList<int> levels = levelGrid().keys();
    for (auto it = levels.crbegin(); it != levels.crend(); ++it) {
        if (*it != m_level && hasPending(*it)) {
            loadNextPending(*it);
            break;
        }
    }
    return true;
}

int MapLayerView::autoPreloadCount() const
{
    const LevelGrid grid = levelGrid().value(LevelHalf);
    return grid.columns > 7 && grid.rows > 7 ? 1 : 2;
}

void MapLayerView::reloadTextures(int n)
{
    if (n == PreloadAuto)
        n = autoPreloadCount();
    QList<int> levels = levelGrid().keys();
    m_preloadedLevels = 0;
    for (int i = 0; i < n && !levels.isEmpty(); ++i) {
        const int level = levels.takeLast();
        if (level >= 0 && level < LEVELS)
            m_preloadedLevels |= 1u << level;
        for (MapTile *tile : tilesOfLevel(level))
            loadTile(tile);
    }
    for (int level : qAsConst(levels)) {
        if (level < 0 || level >= LEVELS)
            continue;
        // The tiles seen in the level's last drawing come first.
        m_pendingByLevel[level] = m_visibleByLevel[level];
        for (MapTile *tile : tilesOfLevel(level)) {
            tile->stale = true;
            tile->failed = false;
        }
    }
}

void MapLayerView::releaseAllTextures()
{
    // Without a group shared by every map view a name would not outlive its context.
    const bool shared = QOpenGLContext::globalShareContext() != nullptr;
    const bool inGroup = inTextureShareGroup();
    std::vector<unsigned> &spare = spareTileTextures();
    std::vector<unsigned> names;
    names.swap(m_texturePool);
    for (int level = 0; level < LEVELS; ++level)
        for (MapTile *tile : tilesOfLevel(level)) {
            if (tile->texture != 0)
                names.push_back(tile->texture);
            tile->texture = 0;
        }
    for (unsigned name : names) {
        if (shared && spare.size() < SPARE_TEXTURES)
            spare.push_back(name);
        else if (inGroup)
            glDeleteTextures(1, &name);
    }
}

bool MapLayerView::openMap(const QString &file)
{
    m_viewState->reset();
    if (file.isEmpty()) {
        m_loaded = false;
        return false;
    }
    if (m_loaded) {
        m_level = LevelQuarter;
        m_layerMode = false;
        m_loaded = false;
    }
    for (int level = 0; level < LEVELS; ++level) {
        // Every pyramid's tiles have one size: the next map fills the same textures, where new
        // ones would cost their fresh memory again.
        for (MapTile *tile : tilesOfLevel(level)) {
            if (tile->texture != 0)
                m_texturePool.push_back(tile->texture);
            tile->texture = 0;
        }
        m_pendingByLevel[level].clear();
        m_visibleByLevel[level].clear();
    }
    if (!loadPyramid(file)) {
        m_loaded = false;
        return false;
    }
    m_viewState->imageWidth = imageWidth();
    m_viewState->imageHeight = imageHeight();
    resetAfterLoad();
    setFileName(file);
    reloadTextures(PreloadAuto);
    m_loaded = true;
    return true;
}

bool MapLayerView::setFileAndReload(const QString &file)
{
    if (file.isEmpty()) {
        m_loaded = false;
        return false;
    }
    // A layer view whose own open failed gets the tiles of the frame first; the shared view
    // stays as it is.
    if (tileCount() == 0 && !loadPyramid(file)) {
        m_loaded = false;
        return false;
    }
    setFileName(file);
    reloadTextures(PreloadAuto);
    m_loaded = true;
    return true;
}

void MapLayerView::setFileName(const QString &file)
{
    m_fileName = file;
    m_fileName8 = file.toLocal8Bit();
    // What the former file's tiles met is not the new file's.
    m_tileUnreadable = false;
}

void MapLayerView::resetAfterLoad()
{
    m_level = LevelQuarter;
    m_layerMode = false;
    if (!m_fitPending) {
        deleteLayerDefinitions();
        m_grey = false;
    }
    m_loaded = false;
    m_alpha = 1.0f;
}

void MapLayerView::deleteLayerDefinitions()
{
    if (!m_layerDefinitions)
        return;
    for (int i = m_layerDefinitionCount - 1; i >= 0; --i)
        delete[] m_layerDefinitions[i].path;
    delete[] m_layerDefinitions;
    m_layerDefinitions = nullptr;
    m_layerDefinitionCount = 0;
}

void MapLayerView::setLayerDefinitions(const LayerDefinition *table, int count)
{
    if (!table)
        return;
    deleteLayerDefinitions();
    count = std::max(0, count);
    m_layerDefinitions = new LayerDefinition[size_t(count)];
    for (int i = 0; i < count; ++i) {
        LayerDefinition &d = m_layerDefinitions[i];
        const LayerDefinition &s = table[i];
        memcpy(d.colour, s.colour, sizeof d.colour);
        d.colourName = s.colourName;
        d.mode = s.mode;
        d.path = copyText(s.path);
    }
    m_layerDefinitionCount = count;
}

void MapLayerView::applyLayerDefinitions()
{
    if (!m_layerDefinitions)
        return;
    m_layerMode = true;
    reloadTextures(PreloadAuto);
}

void MapLayerView::showPlainMap()
{
    m_layerMode = false;
    reloadTextures(PreloadThreeLevels);
}
