#pragma once

#include "catalogue/MapObjectInfo.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <memory>

class MainGraphicsView;
class MapExt;
class PaintItemManager;
class QDomElement;
class QGraphicsRectItem;
class ViewScene2;

// One map view as the rest of the program sees it: the loaded map's record, the graphics view
// that shows it, the scene (the subclass's) and the view state that travels with a scene
// document. It chooses the layers drawn, switches the grey map, resets or restores zoom and
// position and moves to search hits.
class ViewObject : public QObject
{
    Q_OBJECT
public:
    ViewObject(const QString &name, QObject *parent);
    ~ViewObject() override;

    virtual ViewScene2 *scene() const = 0;
    virtual void showLayers(const QStringList &names);
    virtual void hideOverlays() { }
    virtual void showMap();
    virtual void reshowSearchHit();

    void setView(MainGraphicsView *view);
    MainGraphicsView *view() const { return m_view; }
    // The drawing controller of this view; it lives as long as the view object.
    PaintItemManager *drawingController() const { return m_drawing.get(); }
    void setMapId(const QString &id);
    QString mapId() const { return m_mapId; }
    MapExt *map() const { return m_map.get(); }
    void resetMap(const QString &id);
    void reloadMap();
    void resetView();
    void restoreViewState();
    void restoreCursor();
    void reapplyLayers();
    void writeMapInfo(QDomElement &parent) const;
    void readMapInfo(const QDomElement &mapInfo);
    void showFrame(bool visible);
    QGraphicsRectItem *frameItem() const { return m_frame; }
    void showHitPosition(const MapObjectInfo &hit, bool defer);

    bool searchHitPending = false;
    MapObjectInfo searchHit;
    // Set by the view control while it restores this view from a scene document.
    bool restoring = false;
    // The blend-group member shown; the main window sets it from the time slider.
    int currentBlendMember = 0;
    int storedViewId = 0;

signals:
    void signalShowLegendeItem(QStringList names);

public slots:
    void slotViewEbene(QStringList names);
    void slotSceneRectChanged(QRectF rect);

protected:
    void setLoadingCursor();
    void switchGreyOff();
    void connectDroppedFiles(MainGraphicsView *view);

    QPointer<MainGraphicsView> m_view;
    std::unique_ptr<PaintItemManager> m_drawing;
    std::unique_ptr<MapExt> m_map;
    QString m_mapId;
    QGraphicsRectItem *m_frame = nullptr;
    QMetaObject::Connection m_dropConnection;
};
