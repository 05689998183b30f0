/*
 * Draws one image pyramid with fixed-function OpenGL and keeps pan and zoom consistent with what
 * is drawn. Pan, zoom and the pending gesture factor live in the shared MapViewState, while level,
 * alpha and tile lists belong to the single view. draw() sets up the projection, lets the fit
 * change zoom and level, then has drawLevel() paint the loaded tiles and fallbacks and record the
 * missing tiles, which loadNextPending() later takes from the front. Drawing uses the committed
 * zoom times the factor; the point conversions and pan arithmetic use the committed zoom alone
 * until setZoomAt() folds the factor in.
 */
#include "mapview/MapLayerView.h"

#include "imagelib/CDataRect.h"
#include "imagelib/LayerCompositor.h"

#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QTransform>
#include <qopengl.h>

#include <GL/glu.h>

#include <algorithm>

namespace {

// The matrix mode before pushOrtho2D; these helpers do not nest.
GLint savedMatrixMode = GL_MODELVIEW;

} // namespace

// Keeps pixelRatio and detailScale. The zero sizes also hold back fitting: without an image size
// fitAndChooseLevel() returns early, so a map that fails to open leaves the zoom at 1.
void MapViewState::reset()
{
    imageWidth = 0;
    imageHeight = 0;
    viewWidth = 0;
    viewHeight = 0;
    fitAllowed = false;
    drawTiles = true;
    panX = 0;
    panY = 0;
    rotation = 0;
    zoom = 1.0;
    factor = 1.0;
}

void pushOrtho2D(int w, int h, double ratio)
{
    // This push lands on whichever stack is current on entry, so popOrtho2D() must bring that mode
    // back before its last pop.
    glPushMatrix();
    glGetIntegerv(GL_MATRIX_MODE, &savedMatrixMode);
    // Only the viewport is in device pixels; the projection keeps view units. An 800 x 600 view at
    // ratio 1.5 fills 1200 x 900 pixels and is still addressed as 800 x 600.
    glViewport(0, 0, int(w * ratio), int(h * ratio));
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, w, h, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

// Undoes the matrices and the matrix mode only: the viewport and the disabled depth test and
// lighting stay as pushOrtho2D() set them.
void popOrtho2D()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(savedMatrixMode));
    glPopMatrix();
}

void fillRect(float x1, float y1, float x2, float y2)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(x1, y1);
    glVertex2f(x2, y1);
    glVertex2f(x1, y2);
    glVertex2f(x2, y2);
    glEnd();
}

MapLayerView::MapLayerView(MapViewState *viewState)
    : m_viewState(viewState)
{
}

// The textures are found through the tiles of the base class, which still exist while this body
// runs. A context of the share group should be current, as names that do not fit among the spares
// are deleted here.
MapLayerView::~MapLayerView()
{
    releaseAllTextures();
    deleteLayerDefinitions();
}

// Below full size the chosen level is shrunk, not magnified: zoom 0.3 picks level 1, whose
// half-size picture is then drawn at 0.6 of its own size.
int MapLayerView::levelForZoom(double zoom)
{
    if (zoom >= 0.5)
        return LevelFull;
    if (zoom >= 0.25)
        return LevelHalf;
    return LevelQuarter;
}

// Drawing

void MapLayerView::clearBackground()
{
    glClearColor(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_clearColour[3]);
    glClear(GL_COLOR_BUFFER_BIT);
}

void MapLayerView::begin2D()
{
    // The widget painter may leave another texture unit active or a vertex buffer bound;
    // the tiles use unit 0 and client-side arrays.
    if (QOpenGLContext *context = QOpenGLContext::currentContext()) {
        QOpenGLFunctions *f = context->functions();
        f->glActiveTexture(GL_TEXTURE0);
        f->glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    pushOrtho2D(int(m_viewState->viewWidth), int(m_viewState->viewHeight), m_viewState->pixelRatio);
}

void MapLayerView::end2D()
{
    popOrtho2D();
}

void MapLayerView::fitAndChooseLevel()
{
    MapViewState &s = *m_viewState;
    const bool fit = m_fitAlways || (s.viewHeight != 0 && s.fitAllowed && m_fitFlag);
    // Without an image there is nothing to fit to.
    if (!fit || s.imageWidth <= 0 || s.imageHeight <= 0) {
        m_fitPending = false;
        return;
    }
    const float sx = float(s.viewWidth) / float(s.imageWidth);
    const float sy = float(s.viewHeight) / float(s.imageHeight);
    const float fitted = std::min(sx, sy);
    if (fitted < 0.125f) {
        s.zoom = 0.125;
        m_level = LevelQuarter;
    } else {
        s.zoom = fitted;
        m_level = levelForZoom(fitted);
    }
}

void MapLayerView::draw()
{
    // A layer view without an open pyramid has nothing to show (a failed open has dropped
    // its textures).
    if (!m_loaded)
        return;
    begin2D();
    // Must precede the transform and drawLevel(), which both read the zoom or level set here.
    fitAndChooseLevel();
    if (m_grey) {
        drawGrey();
    } else if (m_viewState->drawTiles) {
        glPushMatrix();
        glColor4f(1, 1, 1, m_alpha);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisable(GL_BLEND);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        applyViewTransform();
        drawLevel(m_level);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glPopMatrix();
    }
    end2D();
}

void MapLayerView::applyViewTransform() const
{
    // The same steps as viewTransform(), in single precision.
    const MapViewState &s = *m_viewState;
    // OpenGL applies the last call to a vertex first: the image centre moves to the origin, is
    // scaled and rotated there, and only then goes to the view centre plus pan. Pan is therefore
    // in view units, whatever the zoom or rotation.
    glTranslatef(float(s.viewWidth / 2), float(s.viewHeight / 2), 0);
    glTranslatef(float(s.panX), float(s.panY), 0);
    glRotatef(float(s.rotation), 0, 0, 1);
    glScalef(float(s.scale()), float(s.scale()), 1);
    glTranslatef(float(-s.imageWidth / 2), float(-s.imageHeight / 2), 0);
}

void MapLayerView::drawGrey()
{
    const MapViewState &s = *m_viewState;
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPushMatrix();
    applyViewTransform();
    // A plain sheet in place of the map, fading with the layer like its tiles would.
    glDisable(GL_TEXTURE_2D);
    glColor4f(m_greyColour[0], m_greyColour[1], m_greyColour[2], m_greyColour[3] * m_alpha);
    fillRect(0, 0, float(s.imageWidth), float(s.imageHeight));
    glPopMatrix();
    glPopMatrix();
}

// Sorts the level's tiles into loaded, pending and unreadable, then draws. It expects the state
// and matrix set by draw(), since quads are given in map pixels.
void MapLayerView::drawLevel(int level)
{
    if (level < 0 || level >= LEVELS)
        return;
    const QVector<MapTile *> tiles = tilesOfLevel(level);
    QVector<MapTile *> visibleList;
    QVector<MapTile *> pendingList;
    QMap<QString, MapTile *> drawSet;
    QVector<const MapTile *> unreadable;
    const QTransform transform = viewTransform();
    const QRectF view(0, 0, m_viewState->viewWidth, m_viewState->viewHeight);
    for (MapTile *tile : tiles) {
        tile->visible = false;
        // For a rotated view mapRect() gives the bounding box, so a tile just past a corner may
        // count as visible, but one on screen is not missed.
        if (!transform.mapRect(tile->rect).intersects(view))
            continue;
        tile->visible = true;
        visibleList.append(tile);
        if (tile->isLoaded()) {
            drawSet.insert(tile->quadKey, tile);
            continue;
        }
        // A failed tile is not queued again, or each drawing would retry it; reloadTextures()
        // clears the mark.
        if (!tile->failed)
            pendingList.append(tile);
        else
            unreadable.append(tile);
        // Queued again after a change of layers or file, a tile shows its older picture until
        // the new one is in: a coarser level magnified in its place garbles the map's labels.
        if (tile->stale && tile->texture != 0 && !tile->failed) {
            drawSet.insert(tile->quadKey, tile);
            continue;
        }
        collectLoadedAncestor(tile, drawSet);
        collectLoadedDescendants(tile, drawSet);
    }
    // A tile that cannot be read covers its place with the background, fading with the layer:
    // left open, a blend group's member under it would show through as this map. Its own
    // fallbacks, drawn next, still show where they can.
    if (!unreadable.isEmpty()) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(m_clearColour[0], m_clearColour[1], m_clearColour[2], m_alpha);
        for (const MapTile *tile : qAsConst(unreadable))
            fillRect(float(tile->rect.left()), float(tile->rect.top()), float(tile->rect.right()),
                float(tile->rect.bottom()));
        glColor4f(1, 1, 1, m_alpha);
    }
    // A key sorts before the longer keys inside it: coarse fallbacks first, each tile once.
    for (MapTile *tile : qAsConst(drawSet)) {
        glBindTexture(GL_TEXTURE_2D, tile->texture);
        drawTileQuad(*tile);
    }
    // Replaced at each drawing, so tiles that have left the view are no longer waited for.
    m_pendingByLevel[level] = pendingList;
    m_visibleByLevel[level] = visibleList;
    // Relies on the visible flags set in the loop above, so it has to come after it.
    releaseTilesOutsideView(tiles, level);
}

// Climbs by dropping the last digit of the key: for "213" it tries "21", then "2", and stops at
// the first loaded tile. A parent already in the set was put there for a neighbouring tile and
// covers this one too.
void MapLayerView::collectLoadedAncestor(
    const MapTile *tile, QMap<QString, MapTile *> &drawSet) const
{
    for (const MapTile *child = tile; child->level < LEVELS - 1 && !child->quadKey.isEmpty();) {
        const QString parentKey = child->quadKey.left(child->quadKey.size() - 1);
        if (drawSet.contains(parentKey))
            return;
        MapTile *parent = tileByKey(parentKey);
        if (!parent)
            return;
        if (parent->isLoaded()) {
            drawSet.insert(parentKey, parent);
            return;
        }
        child = parent;
    }
}

// Looks at the four finer tiles, "210" to "213" for "21", and goes deeper only below those not
// loaded. The result may cover the place in part; an ancestor, drawn earlier, shows in the gaps.
void MapLayerView::collectLoadedDescendants(
    const MapTile *tile, QMap<QString, MapTile *> &drawSet) const
{
    if (tile->level == LevelFull)
        return;
    for (int digit = 0; digit < 4; ++digit) {
        const QString childKey = tile->quadKey + QChar('0' + digit);
        MapTile *child = tileByKey(childKey);
        if (!child || child->quadKey.isEmpty())
            continue;
        if (!child->isLoaded())
            collectLoadedDescendants(child, drawSet);
        else if (drawSet.contains(childKey))
            qDebug() << "'down' contains:" << childKey;
        else
            drawSet.insert(childKey, child);
    }
}

void MapLayerView::drawTileQuad(const MapTile &tile)
{
    // drawLevel() turns texturing off when it covers unreadable tiles.
    glEnable(GL_TEXTURE_2D);
    const float x = float(tile.rect.x());
    const float y = float(tile.rect.y());
    const float w = float(tile.rect.width());
    const float h = float(tile.rect.height());
    // Texture coordinates end at the used share of the texture, so the unused rest of a partly
    // filled tile is not stretched into the map.
    const float u = float(tile.usedWidth);
    const float v = float(tile.usedHeight);
    const GLfloat vertices[8] = {x, y, x + w, y, x, y + h, x + w, y + h};
    const GLfloat texCoords[8] = {0, 0, u, 0, 0, v, u, v};
    // Both pointers refer to local arrays, which works because glDrawArrays() reads them before
    // returning. With a vertex buffer bound they would be taken as offsets into it, hence the
    // unbinding in begin2D().
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Zoom and pan

void MapLayerView::panBy(double dx, double dy)
{
    m_viewState->panX += dx;
    m_viewState->panY += dy;
}

// Finds the image point under (px, py) at the old zoom, then picks the pan that puts it back there
// at the new one. With image width 1000, view width 400, pan 0 and px 300, zoom 1 to 2 gives ix
// 600 and panX 300 + 800 - 1200 = -100. oldZoom must not be zero.
void MapLayerView::adjustPanForZoom(double px, double py, double oldZoom, double newZoom)
{
    MapViewState &s = *m_viewState;
    // Rounded to float like the zoom setZoomAt() stores, so that pan and stored zoom agree.
    const double old = float(oldZoom);
    const double z = float(newZoom);
    const double ix = (px + (old * s.imageWidth - s.viewWidth) / 2 - s.panX) / old;
    const double iy = (py + (old * s.imageHeight - s.viewHeight) / 2 - s.panY) / old;
    s.panX = px + (z * s.imageWidth - s.viewWidth) / 2 - z * ix;
    s.panY = py + (z * s.imageHeight - s.viewHeight) / 2 - z * iy;
}

void MapLayerView::setZoomAt(double px, double py, double z)
{
    // The level is this view's own although the zoom is shared; other views on the same state
    // follow through setLevelForZoom().
    m_level = levelForZoom(z);
    // Needs the old zoom, so it runs before the assignment below.
    adjustPanForZoom(px, py, m_viewState->zoom, z);
    m_viewState->zoom = float(z);
    // The factor is now part of the zoom; left as it was, it would be applied twice.
    m_viewState->factor = 1.0;
}

void MapLayerView::setZoom(float z)
{
    setZoomAt(m_viewState->viewWidth / 2, m_viewState->viewHeight / 2, z);
}

void MapLayerView::commitFactorAt(double px, double py)
{
    setZoomAt(px, py, m_viewState->factor * m_viewState->zoom);
}

void MapLayerView::commitFactorAtCentre()
{
    setZoom(float(m_viewState->factor * m_viewState->zoom));
}

// Pans the point to the view centre at the old zoom; setZoom() then holds the centre fixed, so the
// point stays there.
void MapLayerView::centreOn(float ix, float iy, float z)
{
    const QPointF s = imageToScene(ix, iy);
    m_viewState->panX -= s.x() - m_viewState->viewWidth / 2;
    m_viewState->panY -= s.y() - m_viewState->viewHeight / 2;
    setZoom(z);
}

void MapLayerView::setClearColour(float r, float g, float b, float a)
{
    m_clearColour[0] = r;
    m_clearColour[1] = g;
    m_clearColour[2] = b;
    m_clearColour[3] = a;
}

void MapLayerView::setGreyColour(float r, float g, float b, float a)
{
    m_greyColour[0] = r;
    m_greyColour[1] = g;
    m_greyColour[2] = b;
    m_greyColour[3] = a;
}

// Conversions

QPointF MapLayerView::imageToScene(double ix, double iy) const
{
    const MapViewState &s = *m_viewState;
    return QPointF(s.zoom * ix - (s.zoom * s.imageWidth - s.viewWidth) / 2 + s.panX,
        s.zoom * iy - (s.zoom * s.imageHeight - s.viewHeight) / 2 + s.panY);
}

// Exact inverse of imageToScene(), solved for the image point; the zoom must not be zero.
QPointF MapLayerView::sceneToImage(double sx, double sy) const
{
    const MapViewState &s = *m_viewState;
    return QPointF(((s.zoom * s.imageWidth - s.viewWidth) / 2 + sx - s.panX) / s.zoom,
        ((s.zoom * s.imageHeight - s.viewHeight) / 2 + sy - s.panY) / s.zoom);
}

// Has to stay in step with applyViewTransform(): drawLevel() culls with this matrix while OpenGL
// draws with the other, and a difference would drop tiles that are on screen.
QTransform MapLayerView::viewTransform() const
{
    const MapViewState &s = *m_viewState;
    QTransform t;
    t.translate(s.viewWidth / 2, s.viewHeight / 2);
    t.translate(s.panX, s.panY);
    t.rotate(s.rotation);
    t.scale(s.scale(), s.scale());
    t.translate(-s.imageWidth / 2, -s.imageHeight / 2);
    return t;
}

// For a rotated map this is the bounding box, and the integer QRect overload of mapRect() rounds
// it to whole units.
QRectF MapLayerView::imageRectInScene() const
{
    const QRect image(0, 0, int(m_viewState->imageWidth), int(m_viewState->imageHeight));
    return QRectF(viewTransform().mapRect(image));
}
