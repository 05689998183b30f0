// Tile textures of a layer view: opening a pyramid, preloading the coarse levels, loading the
// queued tiles one at a time, and the switch between plain and composed tiles.
#include "mapview/MapLayerView.h"

#include "imagelib/CDataRect.h"
#include "imagelib/ImagePyramid.h"
#include "imagelib/LayerCompositor.h"

#include <QOpenGLContext>
#include <qopengl.h>

#include <GL/glu.h>

#include <cstring>
#include <memory>

namespace {

void freePixels(CDataRect &pixels)
{
    delete[] pixels.data;
    delete[] pixels.palette;
    pixels.data = nullptr;
    pixels.palette = nullptr;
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
        IdxReadTile(m_fileName8.constData(), m_scratchPixels.get(), column, row, level);
        pixels = m_scratchPixels.get();
    }
    if (!pixels)
        return t;
    const bool usable = pixels->data && pixels->width > 0 && pixels->height > 0
        && (pixels->bits == 24 || pixels->bits == 32);
    // No texture name for a tile without a picture: it stays unloaded and its fallback shows.
    if (usable && t == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        t = name;
    }
    if (usable && t != 0) {
        glBindTexture(GL_TEXTURE_2D, t);
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1); // rows are not padded
        const bool rgba = pixels->bits == 32;
        const int result = gluBuild2DMipmaps(GL_TEXTURE_2D, rgba ? 4 : 3, pixels->width,
            pixels->height, rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, pixels->data);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        if (ok)
            *ok = result == 0;
    }
    freePixels(*pixels);
    return t;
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
    const LevelGrid grid = levelGrid().value(1);
    return grid.columns > 7 && grid.rows > 7 ? 1 : 2;
}

void MapLayerView::reloadTextures(int n)
{
    if (n == 1)
        n = autoPreloadCount();
    QList<int> levels = levelGrid().keys();
    for (int i = 0; i < n && !levels.isEmpty(); ++i) {
        const int level = levels.takeLast();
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

void MapLayerView::deleteLevelTextures(int level)
{
    // The names belong to the map views' share group: they are deleted only in a context of
    // it, never in an unrelated one that happens to be current.
    QOpenGLContext *current = QOpenGLContext::currentContext();
    QOpenGLContext *group = QOpenGLContext::globalShareContext();
    const bool inGroup = current && (!group || QOpenGLContext::areSharing(current, group));
    for (MapTile *tile : tilesOfLevel(level)) {
        if (tile->texture != 0 && inGroup) {
            const GLuint name = tile->texture;
            glDeleteTextures(1, &name);
        }
        // A deleted name may be handed out again, to this or another view: forget it.
        tile->texture = 0;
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
        m_level = 2;
        m_layerMode = false;
        m_loaded = false;
    }
    for (int level = 0; level < LEVELS; ++level) {
        deleteLevelTextures(level);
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
    reloadTextures(1);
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
    reloadTextures(1);
    m_loaded = true;
    return true;
}

void MapLayerView::setFileName(const QString &file)
{
    m_fileName = file;
    m_fileName8 = file.toLocal8Bit();
}

void MapLayerView::resetAfterLoad()
{
    m_level = 2;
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
    reloadTextures(1);
}

void MapLayerView::showPlainMap()
{
    m_layerMode = false;
    reloadTextures(3);
}
