// Puts the 3D block diagram of a map on screen and keeps it in step with its map view: owns
// the terrain scene and wires the 3D window, its toolbar, the time panel with its slider and
// the caption. Command ids come from the toolbar, the window and the view control.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <memory>

class Map3DScene;
class Map3DToolbar;
class Map3DWidget;
class MapExt;
class Timeslider;
class TopTextItem;
class ZRTimelineWidget;
class ZRViewObject;

class Map3DManager2 : public QObject
{
    Q_OBJECT
public:
    Map3DManager2();
    ~Map3DManager2() override;

    void open(const QString &mapId);
    void setMap(const QString &mapId);
    void followMapSlider(float position);
    void retranslate();
    void setWindowVisible(bool visible);
    void updatePanelPositions();
    QRect panelRect() const;
    int headerHeight() const;
    bool isOpen() const { return m_open; }

    Map3DScene *scene() const { return m_scene.get(); }
    Map3DWidget *widget();
    Map3DToolbar *toolbar();
    ZRTimelineWidget *timelineWidget();
    Timeslider *timeslider();
    MapExt *mapRecord();
    TopTextItem *topTextItem();
    // The member whose title the caption shows.
    const QString &captionMapId() const { return m_captionMapId; }

    // The map view whose time slider the 3D slider mirrors; the view control sets it.
    ZRViewObject *linkedView = nullptr;

public slots:
    void slotClickedItem(int id);
    void slotIndexValueChanged(int index, int value);

private:
    void show();
    void close();
    void setupTimeline(bool reposition);
    void centreCaption();

    std::unique_ptr<Map3DScene> m_scene;
    bool m_open = false;
    // Children of the main window, which may go first.
    QPointer<Map3DWidget> m_window;
    QPointer<Map3DToolbar> m_toolbar;
    QPointer<ZRTimelineWidget> m_timePanel;
    std::unique_ptr<Timeslider> m_timeslider;
    std::unique_ptr<MapExt> m_map;
    TopTextItem *m_caption = nullptr;
    int m_lastIndex = 0;
    QString m_captionMapId;
    bool m_following = false;
};

// The 3D manager of the running edition's view control; null without one.
Map3DManager2 *viewControlMap3DManager();
