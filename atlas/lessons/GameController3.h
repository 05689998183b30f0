// Common base of the lesson games (drag-and-drop lesson, RivArur quiz): the map the lesson runs
// on, the chosen titles and item count, the category icons, the lesson window with its side
// scene, and the routing of the lesson window's buttons. What a game does happens in the
// virtual operations each game implements.
#pragma once

#include <QMap>
#include <QMarginsF>
#include <QObject>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QStringList>

class Anchor;
class ItemScene;
class LektionWidget;
class LessonCategories;
class MoveZoomScene;
struct MapEntry;

class GameController3 : public QObject
{
    Q_OBJECT
public:
    // kindPrefix "A_" or "G_"; objectName "Drag'n'Drop" or "Rivarur".
    GameController3(
        const QString &kindPrefix, const QString &objectName, QObject *parent = nullptr);
    ~GameController3() override;

    // Set-up by the lessons manager before every start.
    void setParentWidget(QWidget *parent);
    void setMapScale(float scaleFactor, float lessonScale);
    void setLessonScene(MoveZoomScene *scene);
    void setRequestedCount(int count);
    void setSelectedTitles(QStringList titles);
    // Once, when the manager creates the game; neither is owned.
    void setCategories(LessonCategories *categories, const QMap<QString, QPixmap> *icons);

    LektionWidget *lessonWidget();
    bool hasLessonWidget() const { return m_lessonWindow != nullptr; }
    void hideSolutionButton();
    QString lessonFileName(const QString &prefix, const QString &title) const;
    QStringList selectedTitles() const { return m_selectedTitles; }
    int requestedCount() const { return m_requestedCount; }
    // Sends 7515 to a visible lesson window; false when there is none.
    bool closeLessonWidget();
    void retranslate();
    static QString resourceFolder();

    QString kindPrefix() const { return m_kindPrefix; }
    ItemScene *itemScene() const { return m_itemScene; }
    MoveZoomScene *lessonScene() const { return m_lessonScene; }
    MapEntry *mapEntry() const { return m_mapEntry; }
    float scaleFactor() const { return m_scaleFactor; }
    float lessonScale() const { return m_lessonScale; }

    virtual void loadSilentMap(MapEntry *entry);
    // A catalogue reload frees the entry; the game keeps the map's id to find the new one.
    QString mapId() const { return m_mapId; }
    void replaceMapEntry(MapEntry *entry) { m_mapEntry = entry; }
    // False when the lesson did not start (nothing to place, or the teacher declined).
    virtual bool startLesson() = 0;
    virtual void endLesson() = 0;
    virtual void resetRound() = 0;
    virtual void beginRound() = 0;
    virtual void showLessonMap() = 0;
    virtual void handleItemClicked(int id) = 0;
    virtual void lessonSceneRectChanged(const QRectF &rect) = 0;
    virtual void lessonViewResized(const QRectF &rect) = 0;
    // Gives the anchor the correction icon and its category's picture ("Keine Kategorie"'s
    // when the category has none).
    virtual void decorateAnchor(Anchor *anchor, const QString &category);

signals:
    void signalItemClicked(int id);

public slots:
    void slotLadeStummeKarte();
    void slotClickedItem(int id);
    void slotResizeView(QSize size);
    void slotSceneRectChanged(const QRectF &rect);

protected:
    // Fits the whole map into the largest part of the map view that the main window's floating
    // panels (the lesson window among them) leave free, so that no target lies under a panel.
    // False when the view is not shown or no room is left.
    bool fitMapIntoFreeRoom(MoveZoomScene *scene);
    // The same for a part of the map (map image pixels) whose items reach out from its edges
    // by fixed screen distances; zooms in no further than the scene allows.
    bool fitIntoFreeRoom(MoveZoomScene *scene, const QRectF &region, const QMarginsF &reach);
    // The zoom that fitting would reach, and the room it would use, were the window `moving`
    // at `movedTo` (global frame); 0 when there is no room.
    double freeRoomZoom(MoveZoomScene *scene, const QRectF &region, const QMarginsF &reach,
        const QWidget *moving, const QRect &movedTo, QRect *room = nullptr);

    QString m_kindPrefix;
    LessonCategories *m_categories = nullptr;
    MoveZoomScene *m_lessonScene = nullptr;
    ItemScene *m_itemScene = nullptr;
    QWidget *m_parentWidget = nullptr;
    LektionWidget *m_lessonWindow = nullptr;
    const QMap<QString, QPixmap> *m_categoryIcons = nullptr;
    QStringList m_selectedTitles;
    int m_requestedCount = 0;
    MapEntry *m_mapEntry = nullptr;
    QString m_mapId;
    float m_scaleFactor = 1.0f;
    float m_lessonScale = 1.0f;
};
