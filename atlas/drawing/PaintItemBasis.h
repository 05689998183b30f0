// The drawing controller of one map scene: its annotation items by id, the event routing
// from the scene to the tools, edits of the selected item, stacking, pinch, deleting all
// items, the undo manager, the map snapshots and the drawing section of scene documents.
#pragma once

#include "drawing/PaintItem.h"

#include <QList>
#include <QPolygonF>
#include <QRectF>

#include <memory>

class QDomElement;
class QFont;
class QPinchGesture;
class SnapShotItem;
class SvgParser;
class UndoRedoManager;
struct ItemXmlSizes;

class PaintItemBasis : public PaintItem
{
    Q_OBJECT
public:
    PaintItemBasis();
    ~PaintItemBasis() override;

    void addContent(AbstractContent *item, const QPointF &scenePos) override;
    void placeContent(AbstractContent *item, const QPointF &scenePos) override;
    void contentPolylineChanged(const QString &id, const QVector<QPointF> &newPoints,
        const QVector<QPointF> &oldPoints, QGraphicsItem *child1, QGraphicsItem *child2,
        const QList<QGraphicsItem *> &oldChildren) override;
    AbstractContent *contentAt(const QPointF &scenePos) const override;

    // Events handed over by the map scene.
    void mousePress(QGraphicsSceneMouseEvent *event);
    void mouseMove(QGraphicsSceneMouseEvent *event);
    void mouseRelease(QGraphicsSceneMouseEvent *event);
    void mouseDoubleClick(QGraphicsSceneMouseEvent *event);
    void keyArrange(bool raise);
    bool pinch(QPinchGesture *gesture);

    void deleteSelectedItem();
    void removeItem(QGraphicsItem *item);
    void deleteAll(bool ask);
    void clearUndo();
    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    UndoRedoManager *undoRedoManager() const { return undoManager; }
    AbstractContent *firstSelectedItem() const;
    bool hasDrawingItems() const;
    bool hasTextItems() const;
    void setItemsVisible(bool visible, bool texts);
    bool areDrawingsShown() const { return drawingsShown; }
    bool areTextsShown() const { return textsShown; }
    void setColour(const QColor &colour, int target);
    void setLineWidth(int width);
    void setFont(const QFont &font);
    void commitText(const QString &newText, QString &oldText);
    void transformText(int id);
    QList<AbstractContent *> adjustItemsToZoom();
    void adjustItemToZoom(AbstractContent *item);
    // Puts an item that keeps a map position there; others keep their scene position.
    void placeAtMapPosition(AbstractContent *item);
    static bool isArrangeable(const QGraphicsItem *item);
    static bool isOverlayItem(const QGraphicsItem *item);
    QList<AbstractContent *> itemList() const { return items; }

    // Operations by item id (PaintItemBasisById.cpp)
    int indexOfItem(const QString &id) const;
    AbstractContent *itemById(const QString &id) const;
    QString uniqueItemId(const QString &kindWord) const;
    static QString kindWord(int type);
    void removeItemById(const QString &id);
    QString readdItem(AbstractContent *item, const QRectF &rect, float zoom, double dx, double dy);
    void setItemColorById(const QString &id, const QColor &colour);
    void setItemLineWidthById(const QString &id, int width);
    void moveItemById(const QString &id, const QPointF &mapPosition);
    void setItemFontById(const QString &id, const QFont &font);
    void setItemRotationById(const QString &id, float degrees);
    void setItemScaleById(const QString &id, const QRectF &rect, float zoom, bool keepRatio);
    void setItemTextById(const QString &id, const QString &text);
    void setItemPolylineById(const QString &id, const QPolygonF &mapPoints);
    void setItemChildrenById(const QString &id, const QList<QGraphicsItem *> &children);

    // Snapshots (PaintItemBasisSnapshots.cpp)
    void addSnapshot(const QPointF &topLeft, const QImage &image);
    void clearSnapshots();
    void askRestoreSnapshots(bool ask);
    void ensureSnapshotPixmaps();
    void refreshSnapshotPixmaps();
    QList<SnapShotItem *> snapshotList() const { return snapshots; }

    // The drawing section of a scene document (PaintItemBasisSection.cpp)
    virtual void saveSection(QDomElement element, const ItemXmlSizes &sizes);
    virtual bool loadSection(const QDomElement &element, const ItemXmlSizes &sizes);

    // The program's one message box; tests and headless runs may answer it themselves.
    static int showMessage(
        bool question, QWidget *parent, const QString &title, const QString &text);

signals:
    void signalAddItemForSkin(bool text, bool first);
    void signalDeleteItemForSkin(bool text, bool last);
    void signalRequestConfig(QString name, bool set);

public slots:
    void slotItemMoved(QString name);
    void slotItemTransformed(AbstractContent *ac, PaintItem::TransformType id, float startrotation,
        QRectF startcontentrect);
    void slotMousePressed();
    void slotClickedItem(int id);

protected:
    void afterUndoRedo(bool undo);
    SnapShotItem *newSnapshotItem();
    QWidget *topWidget() const;

    UndoRedoManager *undoManager = nullptr;
    QList<AbstractContent *> items;
    std::unique_ptr<SvgParser> svgParser;
    bool pinchActive = false;
    QRectF pinchStartRect;
    double pinchFactor = 1.0;
    QTimer *pressTimer = nullptr;
    QPointF pressPos;
    bool drawingsShown = false;
    bool textsShown = false;
    QList<SnapShotItem *> snapshots;
    QPixmap copyPixmap;
    QPixmap closePixmap;
};

// Key under which distance labels keep their exact kilometres (QGraphicsItem::data).
int distanceDataKey();
