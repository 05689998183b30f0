/*
 * Manages the layer views that draw a map, or several frames of a map blended over each other. All
 * layer views work on one shared MapViewState, so they zoom and pan as one. setMaps only records
 * files and names and sets the drawing order; openLayerFiles then opens them. Most calls are
 * passed on to the layers in the drawing order, while questions about coordinates go to layer 0.
 * For longer series three layers are enough: indexValueChanged swaps frames into them and
 * sliderValueChanged sets their opacity and order.
 */
#include "mapview/MapViewManager.h"

#include "mapview/MapLayerView.h"
#include "mapview/ViewScene2.h"

#include <QColor>
#include <QFileInfo>

MapViewManager::MapViewManager(ViewScene2 *scene)
    : m_viewState(std::make_unique<MapViewState>())
    , m_scene(scene)
{
}

MapViewManager::~MapViewManager()
{
    // The layer views hold a pointer to the shared state, so they go while it still exists.
    deleteLayerViews();
}

void MapViewManager::deleteLayerViews()
{
    // The next call of layerView creates fresh, empty ones.
    m_layerViews.clear();
}

// Cuts at the first dot and removes "K_" wherever it stands: "maps/K_Alpen.2.idx" becomes "Alpen".
// A name without a dot is kept whole, because left() with -1 returns the full string.
QString MapViewManager::baseMapName(const QString &file)
{
    QString name = QFileInfo(file).fileName();
    name = name.left(name.indexOf('.'));
    return name.remove(QStringLiteral("K_"));
}

// An empty list is ignored and the present maps stay. No file is opened here.
void MapViewManager::setMaps(const QStringList &files, bool hasStoredView)
{
    if (files.isEmpty())
        return;
    m_hasStoredView = hasStoredView;
    // A new view is asked for only when the first file changes or a stored view comes along. The
    // same first file with other frames behind it keeps the current view.
    if (hasStoredView || files.first() != m_currentFile) {
        m_currentFile = files.first();
        m_newViewPending = true;
        m_mapName = baseMapName(files.first());
    }
    m_files = files;
    m_mapNames.clear();
    for (const QString &file : files)
        m_mapNames.append(baseMapName(file));
    m_drawingOrder.clear();
    // At most three layers are drawn: nine files give the order 0, 1, 2, and two files give 0, 1.
    // The remaining files wait in m_files until indexValueChanged needs them.
    for (int i = 0; i < std::min(3, int(files.size())); ++i)
        m_drawingOrder.append(i);
}

void MapViewManager::setMap(const QString &file, bool hasStoredView)
{
    setMaps(QStringList {file}, hasStoredView);
}

// Creates the view on first use, so the result is not null. Const methods search the map
// themselves, since they must not create views.
MapLayerView *MapViewManager::layerView(int index)
{
    std::unique_ptr<MapLayerView> &view = m_layerViews[index];
    if (!view)
        view = std::make_unique<MapLayerView>(m_viewState.get());
    return view.get();
}

void MapViewManager::openLayerFiles()
{
    MapLayerView *opened = nullptr;
    for (int i = 0; i < m_drawingOrder.size(); ++i) {
        MapLayerView *view = layerView(i);
        // openMap stands before the &&, so it runs for each layer, while only the first success is
        // remembered.
        if (view->openMap(m_files.value(i)) && !opened)
            opened = view;
        // In variant 1 the layers above the first start out transparent.
        if (i > 0 && m_variant == 1)
            view->setAlpha(0.0f);
    }
    // Every open resets the shared state, a failed one too (a blend member still packed):
    // the state keeps the size of the frames that did open, or the view is neither fitted
    // nor placed.
    if (opened) {
        m_viewState->imageWidth = opened->imageWidth();
        m_viewState->imageHeight = opened->imageHeight();
    }
}

void MapViewManager::replaceLayerFile(int index, const QString &file)
{
    MapLayerView *view = layerView(index);
    // The same file is not loaded again; a slider moving within one segment calls this repeatedly.
    if (view->fileName() != file)
        view->setFileAndReload(file);
}

void MapViewManager::setLayerFileName(const QString &file, int index)
{
    layerView(index)->setFileName(file);
}

// One loaded layer is enough. A layer in the drawing order that has no view yet counts as not
// loaded.
bool MapViewManager::isLoaded() const
{
    for (int index : m_drawingOrder) {
        const auto it = m_layerViews.find(index);
        if (it != m_layerViews.end() && it->second->isLoaded())
            return true;
    }
    return false;
}

QString MapViewManager::mapNameAt(int index) const
{
    // "-1" means that no maps are set; an index outside a filled list gives an empty string.
    return m_mapNames.isEmpty() ? QStringLiteral("-1") : m_mapNames.value(index);
}

QSize MapViewManager::imageSize() const
{
    return QSize(int(m_viewState->imageWidth), int(m_viewState->imageHeight));
}

// Drawing and loading

void MapViewManager::drawLayers()
{
    // The background is cleared once, before the first layer. Clearing again between layers would
    // wipe out what the lower ones have drawn.
    layerView(0)->clearBackground();
    for (int i = 0; i < m_drawingOrder.size(); ++i) {
        MapLayerView *view = layerView(m_drawingOrder.at(i));
        // Carries out what setVariant left pending. Here i is the place in the drawing order, not
        // the layer's index, so the layer drawn first keeps its opacity.
        if (m_blendDirty && i > 0)
            view->setAlpha(m_variant == 1 ? 0.0f : 1.0f);
        view->draw();
    }
    m_blendDirty = false;
}

void MapViewManager::fitLayers()
{
    for (int index : qAsConst(m_drawingOrder)) {
        MapLayerView *view = layerView(index);
        if (view->isLoaded())
            view->fitAndChooseLevel();
    }
}

bool MapViewManager::hasPendingTiles() const
{
    for (int index : m_drawingOrder) {
        const auto it = m_layerViews.find(index);
        if (it != m_layerViews.end() && it->second->hasPendingAtCurrentLevel())
            return true;
    }
    return false;
}

bool MapViewManager::loadNextPendingTiles()
{
    forEachDrawnLayer([&](MapLayerView *view) { view->loadNextPendingAtCurrentLevel(); });
    // Tells whether there are layers to draw, not whether a tile was loaded; hasPendingTiles
    // answers whether work is left.
    return !m_drawingOrder.isEmpty();
}

bool MapViewManager::hasPendingOtherLevels() const
{
    for (int index : m_drawingOrder) {
        const auto it = m_layerViews.find(index);
        if (it != m_layerViews.end() && it->second->hasPendingAtOtherLevels())
            return true;
    }
    return false;
}

bool MapViewManager::loadNextPendingOtherLevel()
{
    forEachDrawnLayer([&](MapLayerView *view) { view->loadNextPendingAtOtherLevel(); });
    return !m_drawingOrder.isEmpty();
}

QStringList MapViewManager::takeUnreadableFiles()
{
    QStringList files;
    // Asks all existing layer views, including those outside the drawing order.
    for (auto &entry : m_layerViews)
        if (entry.second->takeTileUnreadable())
            files << entry.second->fileName();
    return files;
}

// Zoom, pan and coordinates

float MapViewManager::zoomLevel() const
{
    return float(m_viewState->factor * m_viewState->zoom);
}

QPointF MapViewManager::panOffset() const
{
    return QPointF(m_viewState->panX, m_viewState->panY);
}

void MapViewManager::setZoom(float z)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setZoom(z); });
}

void MapViewManager::panBy(const QPointF &delta)
{
    // Written once into the shared state. Doing this per layer would move the map by a multiple of
    // the delta.
    m_viewState->panX += delta.x();
    m_viewState->panY += delta.y();
}

void MapViewManager::commitFactorAtCentre()
{
    forEachDrawnLayer([&](MapLayerView *view) { view->commitFactorAtCentre(); });
}

void MapViewManager::commitFactorAt(const QPointF &scenePoint)
{
    forEachDrawnLayer(
        [&](MapLayerView *view) { view->commitFactorAt(scenePoint.x(), scenePoint.y()); });
}

void MapViewManager::centreOn(float x, float y, float zoom)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->centreOn(x, y, zoom); });
}

QPointF MapViewManager::sceneToMap(const QPointF &scenePoint)
{
    // Layer 0 can answer for the others because they share the zoom and pan state.
    return layerView(0)->sceneToImage(scenePoint.x(), scenePoint.y());
}

QPointF MapViewManager::mapToScene(const QPointF &mapPoint)
{
    return layerView(0)->imageToScene(mapPoint.x(), mapPoint.y());
}

QRectF MapViewManager::imageRectInScene()
{
    return layerView(0)->imageRectInScene();
}

// Appearance and layers

bool MapViewManager::isGrey()
{
    return layerView(0)->isGrey();
}

void MapViewManager::setGrey(bool on, const QColor &)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setGrey(on); });
}

void MapViewManager::setBackgroundColour(const QColor &colour)
{
    // The components run from 0 to 1, so a channel of 255 arrives as 1.0.
    setBackgroundColourF(float(colour.redF()), float(colour.greenF()), float(colour.blueF()),
        float(colour.alphaF()));
}

void MapViewManager::setBackgroundColourF(float r, float g, float b, float a)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setClearColour(r, g, b, a); });
}

void MapViewManager::setLayerDefinitions(const LayerDefinition *table, int count, int index)
{
    layerView(index)->setLayerDefinitions(table, count);
}

void MapViewManager::applyLayerDefinitions()
{
    forEachDrawnLayer([&](MapLayerView *view) { view->applyLayerDefinitions(); });
}

void MapViewManager::showPlainMaps()
{
    forEachDrawnLayer([&](MapLayerView *view) { view->showPlainMap(); });
}

void MapViewManager::setFitFlag(bool on)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setFitFlag(on); });
}

void MapViewManager::setFitAlways(bool on)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setFitAlways(on); });
}

void MapViewManager::setFitPending(bool on)
{
    forEachDrawnLayer([&](MapLayerView *view) { view->setFitPending(on); });
}

bool MapViewManager::fitPending()
{
    return layerView(0)->fitPending();
}

// Blend

void MapViewManager::setVariant(int v)
{
    if (v == m_variant)
        return;
    m_variant = v;
    // The opacities are not touched here; drawLayers sets them at the next drawing, which the
    // scene update asks for.
    m_blendDirty = true;
    m_scene->update();
}

// Blends the two layers of segment index, with value 40 giving the upper one an opacity of 0.4.
// The layers take turns: segments 1, 4 and 7 fade layer 1 in over 0, segments 2, 5 and 8 layer 2
// over 1, segments 3 and 6 layer 0 over 2. The result is true when the drawing order was set anew.
bool MapViewManager::sliderValueChanged(int index, int value)
{
    const float f = float(value) / 100.0f;
    bool result = false;
    switch (index) {
    case 1:
    case 4:
    case 7:
        if (m_drawingOrder.size() == 1) {
            qWarning("> %s %d: %s", __FILE__, __LINE__, "sliderValueChanged");
        } else if (m_drawingOrder.size() == 2) {
            // With two layers the order 0, 1 already fits, so only the opacities change and the
            // result stays false.
            layerView(0)->setAlpha(1.0f);
            layerView(1)->setAlpha(f);
        } else {
            layerView(0)->setAlpha(1.0f);
            layerView(1)->setAlpha(f);
            layerView(2)->setAlpha(0.0f);
            m_drawingOrder = {0, 1, 2};
            result = true;
        }
        break;
    case 2:
    case 5:
    case 8:
        layerView(0)->setAlpha(0.0f);
        layerView(1)->setAlpha(1.0f);
        layerView(2)->setAlpha(f);
        // Layers are drawn in this order, later ones on top: 1 is the opaque ground, 2 fades in
        // over it and 0 is transparent.
        m_drawingOrder = {1, 2, 0};
        result = true;
        break;
    case 3:
    case 6:
        layerView(0)->setAlpha(f);
        layerView(1)->setAlpha(0.0f);
        layerView(2)->setAlpha(1.0f);
        // Layer 0 must come after layer 2 here, or the opaque layer 2 would cover the frame fading
        // in.
        m_drawingOrder = {2, 1, 0};
        result = true;
        break;
    default: break;
    }
    m_scene->update();
    return result;
}

void MapViewManager::indexValueChanged(int index, int value)
{
    // (layer view, frame) pairs that segment `index` needs, in order.
    static const int frames[9][2][2] = {
        {{-1, -1}, {-1, -1}},
        {{0, 0}, {-1, -1}},
        {{1, 1}, {-1, -1}},
        {{2, 2}, {0, 3}},
        {{0, 3}, {1, 4}},
        {{2, 5}, {1, 4}},
        {{2, 5}, {0, 6}},
        {{1, 7}, {-1, -1}},
        {{2, 8}, {-1, -1}},
    };
    // Frame n goes into layer n modulo 3, so a new frame replaces one that has faded out. Segment
    // 3 keeps frame 2 in layer 2 and puts frame 3 into layer 0; segment 4 then fades frame 4 in
    // layer 1 over it. A pair of -1 asks for nothing.
    if (index >= 0 && index < 9) {
        for (const auto &pair : frames[index]) {
            // A frame the map does not have leaves its layer view as it is.
            if (pair[0] >= 0 && pair[1] < m_files.size())
                replaceLayerFile(pair[0], m_files.at(pair[1]));
        }
    }
    // Comes after the file changes, so that a layer has its new frame before its opacity brings it
    // into view.
    sliderValueChanged(index, value);
}
