// Entry of the lessons: finds the lesson files of the map in the active view, shows the
// lessons list window, starts the chosen game on the map view and puts the view and the main
// window back when the lessons end.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class DragAndDropManager2;
class GameController3;
class LektionenWidget;
class LessonCategories;
class ZRTabMenu;
class LocatorWidget;
class MainWindowHost;
class MoveZoomScene;
class QGraphicsScene;
class QGraphicsView;
class RivArurManager2;
class ZRMapManager;
class ZRScene;
struct MapEntry;
struct PsdLayerInfoQt;

class LektionenManager : public QObject
{
    Q_OBJECT
public:
    LektionenManager();
    ~LektionenManager() override;

    // The map's id; the active view shows that map.
    void showTasksForMap(const QString &mapId);
    // The lessons of one task folder.
    void showTasks(const QString &mapId, const QString &folder);
    LektionenWidget *widget();
    bool isListVisible() const;
    DragAndDropManager2 *dragAndDrop();
    RivArurManager2 *rivArur();
    void setLessonRunning(bool running);
    bool isLessonRunning() const { return m_lessonRunning; }
    void startGame(int kind);
    void closeLessons();
    void retranslate();
    // The lessons keep no settings.
    void save() { }

    const QMap<int, QString> &kindNames() const { return m_kindNames; }
    const QMap<int, QStringList> &tasks() const { return m_taskNames; }
    static QStringList taskNames(const QString &mapId, const QString &tag, const QString &folder);

public slots:
    void slotClickedItem(int id);

private slots:
    void slotCatalogueCleared();
    void slotCatalogueLoaded();

private:
    void setNavigation(bool enabled);
    void setToolWindows(bool visible);
    // Category pictures and rows under the names shown in the current language.
    void fillCategories();
    QGraphicsView *activeMapView() const;
    void followCatalogue(ZRMapManager *catalogue);
    QList<GameController3 *> games() const;
    // While a game shows its own scene of the map, the navigator follows and steers that
    // scene; release gives the navigator back to the map scene it belongs to.
    void foldLayersPanel(bool fold);
    void moveLayersAside(ZRTabMenu *panel);
    void steerNavigator(MoveZoomScene *lesson);
    void releaseNavigator();

    LektionenWidget *m_widget = nullptr;
    QMap<int, QString> m_kindNames;
    QMap<int, QStringList> m_taskNames;
    QList<PsdLayerInfoQt *> m_categoryEntries;
    LessonCategories *m_categories;
    QMap<QString, QPixmap> m_categoryPictures;
    QPointer<ZRMapManager> m_catalogue;
    DragAndDropManager2 *m_dragAndDrop = nullptr;
    RivArurManager2 *m_rivArur = nullptr;
    QGraphicsScene *m_savedScene = nullptr;
    bool m_lessonRunning = false;
    // The layers panel was folded to its tab row for the lesson and is opened again at its end.
    bool m_layersFolded = false;
    // The folded panel's place before the lesson moved it aside, and where it went.
    bool m_layersAside = false;
    QPoint m_layersPlace;
    QPoint m_layersAsidePlace;
    QPointer<LocatorWidget> m_navigator;
    QPointer<ZRScene> m_navigatorMap;
    QList<QMetaObject::Connection> m_navigatorLinks;
};
