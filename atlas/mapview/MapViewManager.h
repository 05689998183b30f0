// The part of a map scene that knows which pyramid files are shown and how their layer views
// are stacked. A normal map has one file; a blend map (a time series of up to nine frames)
// keeps three frames in layer views 0 to 2 and the time slider fades one into the next.
#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class MapLayerView;
class QColor;
class ViewScene2;
struct LayerDefinition;
struct MapViewState;

class MapViewManager
{
public:
    explicit MapViewManager(ViewScene2 *scene);
    ~MapViewManager();
    MapViewManager(const MapViewManager &) = delete;
    MapViewManager &operator=(const MapViewManager &) = delete;

    // Map and files. Nothing is loaded here: the scene's next drawing opens them.
    void setMaps(const QStringList &files, bool hasStoredView);
    void setMap(const QString &file, bool hasStoredView);
    MapLayerView *layerView(int index);
    void openLayerFiles();
    void replaceLayerFile(int index, const QString &file);
    void setLayerFileName(const QString &file, int index);
    bool isLoaded() const;
    QString mapName() const { return m_mapName; }
    QString mapNameAt(int index) const;
    QSize imageSize() const;
    const QStringList &files() const { return m_files; }
    const QList<int> &drawingOrder() const { return m_drawingOrder; }

    // Drawing and loading, with the scene's OpenGL context current.
    void drawLayers();
    bool hasPendingTiles() const;
    bool loadNextPendingTiles();
    bool hasPendingOtherLevels() const;
    bool loadNextPendingOtherLevel();
    // The files of the layer views that met a tile they could not read since the last call.
    QStringList takeUnreadableFiles();
    // The fit and level step of a drawing alone, for a refit without OpenGL.
    void fitLayers();

    // Zoom, pan and coordinates.
    float zoomLevel() const;
    QPointF panOffset() const;
    MapViewState *viewState() const { return m_viewState.get(); }
    void setZoom(float z);
    void panBy(const QPointF &delta);
    void commitFactorAtCentre();
    void commitFactorAt(const QPointF &scenePoint);
    void centreOn(float x, float y, float zoom);
    QPointF sceneToMap(const QPointF &scenePoint);
    QPointF mapToScene(const QPointF &mapPoint);
    QRectF imageRectInScene();

    // Appearance and layers.
    bool isGrey();
    void setGrey(bool on, const QColor &colour);
    void setBackgroundColour(const QColor &colour);
    void setBackgroundColourF(float r, float g, float b, float a);
    void setLayerDefinitions(const LayerDefinition *table, int count, int index);
    void applyLayerDefinitions();
    void showPlainMaps();
    void setFitFlag(bool on);
    void setFitAlways(bool on);
    void setFitPending(bool on);
    bool fitPending();

    // Blend and flags.
    int variant() const { return m_variant; }
    void setVariant(int v);
    bool sliderValueChanged(int index, int value);
    void indexValueChanged(int index, int value);
    void setNewViewPending(bool on) { m_newViewPending = on; }
    bool newViewPending() const { return m_newViewPending; }
    void setVariantenViewPending(bool on) { m_variantenViewPending = on; }
    bool variantenViewPending() const { return m_variantenViewPending; }
    bool hasStoredView() const { return m_hasStoredView; }
    bool blendDirty() const { return m_blendDirty; }
    void setPinchActive(bool on) { m_pinchActive = on; }
    bool pinchActive() const { return m_pinchActive; }
    QPointF pressPosition() const { return m_pressPosition; }
    void setPressPosition(const QPointF &p) { m_pressPosition = p; }

protected:
    // Drops every layer view with its textures; the scene calls it with its context current.
    void deleteLayerViews();

private:
    static QString baseMapName(const QString &file);
    // Runs f on every layer view in the drawing order.
    template <typename F> void forEachDrawnLayer(F f)
    {
        for (int index : qAsConst(m_drawingOrder))
            f(layerView(index));
    }

    QString m_mapName;
    QPointF m_pressPosition;
    std::unique_ptr<MapViewState> m_viewState;
    ViewScene2 *m_scene;
    std::map<int, std::unique_ptr<MapLayerView>> m_layerViews;
    QStringList m_files;
    QStringList m_mapNames;
    QList<int> m_drawingOrder;
    int m_variant = 0;
    bool m_blendDirty = false;
    QString m_currentFile;
    bool m_newViewPending = false;
    bool m_variantenViewPending = false;
    bool m_hasStoredView = false;
    bool m_pinchActive = false;
};
