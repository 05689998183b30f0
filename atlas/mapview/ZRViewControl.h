#pragma once

#include <QCursor>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QStringList>

#include <memory>

class MainGraphicsView;
class Map3DManager2;
class QDomNode;
class QWidget;
class ZRViewObject;
struct BrowserViewState;

// Split layout read from a scene document; the main window applies it once the document is
// read.
struct ViewLayoutRecord
{
    int mode = 16;
    int active = 0;
    QList<int> sizes;
    bool flag = false;
};

// Base of the view control; it adds nothing of its own.
class ViewControl : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

// Controller of the map area: owns the one or two map views, knows the active one, and is
// the single road from a map id to a loaded view (reserved ids, missing material, unsaved
// drawings, packed maps unpacked first, history), with the views' cursors.
class ZRViewControl : public ViewControl
{
    Q_OBJECT
public:
    // Kinds of toolCursor.
    enum CursorKind { ToolCursors = 0, ViewCursors = 1 };
    // Ids of the view-state table (kind ViewCursors); the tool table is keyed by paint mode.
    // The resize ids show the open hand, one id per handle direction.
    enum ViewCursorId {
        ArrowCursorId = 0,
        WaitCursorId = 3,
        ResizeVerCursorId = 5,
        ResizeHorCursorId = 6,
        ResizeBDiagCursorId = 7,
        ResizeFDiagCursorId = 8,
        SizeAllCursorId = 9,
        PointingHandCursorId = 13,
        OpenHandCursorId = 17,
        ClosedHandCursorId = 18,
    };
    // The most maps the history keeps.
    static constexpr int historySize = 10;

    explicit ZRViewControl(QObject *parent = nullptr);
    ~ZRViewControl() override;

    void initMainView();
    // View one shown in the given graphics view (none: a view object without a window).
    void initMainView(MainGraphicsView *view);
    ZRViewObject *createViewObject(
        ZRViewObject *existing, MainGraphicsView *view, const QString &name);
    ZRViewObject *activeView() const { return m_activeView; }
    ZRViewObject *otherView() const { return m_otherView; }
    ZRViewObject *viewOne() const { return m_viewOne; }
    ZRViewObject *viewTwo() const { return m_viewTwo; }
    int activeIndex() const { return m_activeIndex; }

    void openMap(ZRViewObject *view, const QString &id, bool reload);
    void loadMapIntoView(ZRViewObject *view, const QString &id);
    void askDownloadMissingMaps(const QStringList &ids);
    bool askSaveScene();
    QStringList mapsToUnpack(const QString &id) const;
    void unpackMaps(const QStringList &ids);
    void reloadView(ZRViewObject *view);

    QCursor toolCursor(int kind, int id) const;
    void setToolCursor(int kind, int id, bool activeView);
    void setViewCursor(const QCursor &cursor, bool activeView);
    QCursor viewCursor() const;

    // Split layouts and the active view (ZRViewControlSplit.cpp)
    enum SplitMode { SingleView = 16, SideBySide = 14, Stacked = 15 };
    void setSplitMode(int type);
    int splitMode() const { return m_splitMode; }
    void activateView(int index);
    // Each shown view's map fitted to the view's present size: after the split page, its
    // orientation or the coupling changed.
    void fitShownViews();
    // The single view's place on its map (centre and zoom) before a split, and back after it:
    // the teacher's map and the notes and drawings on it return to where they were.
    void rememberViewBeforeSplit(const QList<QWidget *> &notes);
    // False when the view shown now is not the one remembered, or shows another map. The
    // note windows go back to their places too: the narrower split view pushed them aside.
    bool restoreViewBeforeSplit();
    // The floating panels over the maps: when one moves, resizes, shows or hides, the scale
    // bars and the captions make way for it.
    void watchPanels(const QList<QWidget *> &panels);
    void placeScaleBars();
    void placeCaptions();
    void noteSplitCommand(int) { }
    void setViewsCoupled(bool coupled) { m_coupled = coupled; }
    bool viewsCoupled() const { return m_coupled; }
    bool isCoupledSplit() const;
    void syncCoupledView(ZRViewObject *view);
    void updateItems();
    void writeViewState(QDomNode &parent, bool withoutDrawings);
    void readViewState(const QDomElement &element);
    void applyStoredViewState(ZRViewObject *view);
    void readViewSections(ZRViewObject *view);
    void readTimesliderState(ZRViewObject *view, const QDomElement &viewElement);
    void writeDrawingSection(ZRViewObject *view, QDomElement info);
    // The drawings of the shown views as the scene document would hold them.
    QString drawingsFingerprint();
    // The scene was saved or read: its drawings count as kept until they change.
    void noteScenePersisted();
    void handOverDrawingTool();
    void readDrawingSection(ZRViewObject *view, const QDomElement &info);
    // Note windows lie over the graphics view that shows their scene: when the view object
    // moves to another graphics view, its notes go with it, at the same place.
    static void moveNoteWindows(const QList<QWidget *> &notes, ZRViewObject *view);
    bool hasPendingViewState() const;
    ViewLayoutRecord *layoutRecord() const { return m_layoutRecord.get(); }
    void setStartMaps(const BrowserViewState &state);
    const QList<ZRViewObject *> &loadedViews() const { return m_loadedViews; }

    // 3D block diagram of a map: open3DView changes the map view first (waiting for
    // unpacking), show3DView only opens the 3D view of the part of the id before "#".
    void open3DView(const QString &id);
    void show3DView(const QString &id);
    void show3DViewOnly(const QString &id);
    void set3DWindowVisible(bool visible);
    Map3DManager2 *map3DManager();
    bool hasMap3DManager() const { return m_map3DManager != nullptr; }

    // A change of language: the snapshot faces of both views, the layers page, the 3D view
    // and the drawing palette take the new texts.
    void retranslate();

    // Text of the question that offers the download of missing maps.
    static QString missingMapsText(const QStringList &titles);

    // Set by initMainView; the product context reads it.
    bool mainViewInitialized = false;
    // Whether the opening road asks to save unsaved drawings; cleared for one road by a Yes
    // to that question and by callers that load maps themselves.
    bool askSaveArmed = true;
    QStringList pendingUnpacks;
    QString pendingMapId;
    bool pendingLoad = false;
    bool pendingTasks = false;
    bool pending3D = false;

signals:
    void signalToolbarClicked(int id);

public slots:
    void slotChangeMapView(const QString &id);
    void slotActiveMap(int index, const QString &mapId);
    void slotLoading();
    void slotClickedItem(int id);
    // Shows the map in the active view, then its lessons (after unpacking it, if packed).
    void slotShowAufgaben(const QString &mapId);
    void slotShow3dView(const QString &mapId);
    // A view's time slider moved: the 3D view of its map follows.
    void slotIndexChangedView(int index, int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void slotUnzipFinished(const QString &id);
    void slotPressView(const QString &name);
    void slotLocatorPos(QPointF pos, QPointF delta);
    void slotInternMousePress(QPointF pos);
    void slotInternMouseMove(QPointF delta);
    void slotInternMouseWheel(bool atCentre, QPointF scenePos);
    void slotInternMouseRelease();
    // A drawing was added to or removed from a view: the layers page's drawing switches
    // follow (text: a text item).
    void slotAddItemForSkin(bool text, bool first);
    void slotDeleteItemForSkin(bool text, bool last);

private:
    ZRViewObject *m_activeView = nullptr;
    ZRViewObject *m_otherView = nullptr;
    ZRViewObject *m_viewOne = nullptr;
    ZRViewObject *m_viewTwo = nullptr;
    int m_activeIndex = -1;
    ZRViewObject *m_pendingView = nullptr;
    // Loads waiting for an unpack, one per view: a split scene opens both views in a row and
    // the second road must not drop the first view's load.
    QHash<ZRViewObject *, QString> m_waitingLoads;
    int m_splitMode = SingleView;
    bool m_coupled = false;
    QDomElement m_sceneElement;
    std::unique_ptr<ViewLayoutRecord> m_layoutRecord;
    QList<ZRViewObject *> m_loadedViews;
    // Set by a Yes to the save question: the next road asks again if nothing was saved.
    bool m_saveAnswered = false;
    // Height of the layers panel per view object name, kept while the other view is active.
    QHash<QString, int> m_tabMenuHeights;
    std::unique_ptr<Map3DManager2> m_map3DManager;
    bool m_overlaysQueued = false;
    struct ViewBeforeSplit
    {
        ZRViewObject *view = nullptr;
        QString mapId;
        QPointF centre;
        float zoom = 0;
        QList<QPair<QPointer<QWidget>, QPoint>> notes;
    } m_viewBeforeSplit;
    // The shown drawings when a scene was last saved or read.
    QString m_persistedDrawings;

    void connectViewObject(ZRViewObject *object);
    // The view whose scene sent a coupled signal, and the other one of the two.
    ZRViewObject *senderView() const;
    ZRViewObject *partnerOf(ZRViewObject *view) const;
    bool isSplitPageShown() const;
    bool askSaveScene(bool recheck);
};
