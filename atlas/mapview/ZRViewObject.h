#pragma once

#include "mapview/ViewObject.h"

#include <QList>
#include <QStringList>

#include <memory>

class LegendeManager2;
class LocatorWidget;
class Massstab2;
class Messwerkzeug;
class PathText;
class QDomElement;
class QWidget;
class Timeslider;
class TopTextItem;
class ZRScene;

// The atlas program's map view: a view object with its own scene and the overlays of one
// view, of which the caption is the first. Loading a map sets the record and its layer list,
// reports a missing map, sets the caption and applies the layers.
class ZRViewObject : public ViewObject
{
    Q_OBJECT
public:
    ZRViewObject(const QString &name, QObject *parent);
    ~ZRViewObject() override;

    ViewScene2 *scene() const override;
    ZRScene *zrScene() const { return m_scene.get(); }
    void showLayers(const QStringList &names) override;
    void hideOverlays() override;
    void showMap() override;

    // keepDrawings: the map comes back to this view, and what was drawn on it stays.
    void loadMap(const QString &id, bool keepDrawings = false);
    void loadStartMap();
    float zoomLevel() const;
    TopTextItem *topTextItem();
    // Puts the caption at the top of the view, below the floating panels where they cover it.
    void placeCaption();
    // The scale bar in its corner, or moved right of the floating panels that cover it there.
    void placeScaleBar();
    bool hasTopTextItem() const { return m_caption != nullptr; }

    // Overlays (ZRViewObjectOverlays.cpp)
    Massstab2 *scaleBar();
    void updateScaleBar();
    Messwerkzeug *measuringTool();
    LegendeManager2 *legendeManager() const { return m_legende.get(); }
    Timeslider *timeslider();
    bool hasTimeslider() const { return m_timeslider != nullptr; }
    LocatorWidget *locatorWidget();
    void setActive(bool active, bool split);
    void writeViewState(QDomElement &parent) const;
    void setupTimeslider();
    void showNavigatorThumbnails();

    // Register search hit (ZRViewObjectSearchHit.cpp): outlined on the shown map, or kept until
    // the map has loaded when deferred.
    void showSearchHit(const MapObjectInfo &hit, bool defer);
    void reshowSearchHit() override;
    PathText *pathText() const { return m_pathText.get(); }

    // The map last loaded into any view, never "default".
    static QString lastLoadedMapId();
    static void setLastLoadedMapId(const QString &id);

signals:
    void signalLoading();

public slots:
    void slotNewViewFinished(bool newView);
    void slotSetItemsPosition();

private:
    void readEntryLayers();
    void tellMapDamaged(const QString &title, const QString &mapId);
    // failedMapId: the map shown when the tiles of these files failed.
    void tellTileUnreadable(const QString &failedMapId, const QStringList &files);
    void setCaption();
    void showBlendLayers(const QStringList &names);
    // The main window's floating panels that are shown.
    static QList<QWidget *> panelsOverMap();

    std::unique_ptr<ZRScene> m_scene;
    TopTextItem *m_caption = nullptr;
    std::unique_ptr<Timeslider> m_timeslider;
    LocatorWidget *m_navigator = nullptr; // the navigator panel's
    std::unique_ptr<Massstab2> m_scaleBar;
    std::unique_ptr<Messwerkzeug> m_measuringTool;
    std::unique_ptr<PathText> m_pathText;
    std::unique_ptr<LegendeManager2> m_legende;
    QStringList m_toldDamagedFiles; // pyramid files whose damage the teacher was told
};
