// Undo and redo of a drawing controller: one command per user action, naming its item by id.
#pragma once

#include "drawing/PaintItem.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QPolygonF>
#include <QRectF>
#include <QUndoCommand>

class AbstractContent;
class PaintItemBasis;
class QUndoStack;

// Hidden window that owns the undo stack and its two actions.
class UndoWindow : public QMainWindow
{
public:
    UndoWindow();

    QUndoStack *stack = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
};

class UndoRedoManager : public QObject
{
    Q_OBJECT
public:
    UndoRedoManager();
    ~UndoRedoManager() override;

    void setController(PaintItemBasis *controller) { m_controller = controller; }
    PaintItemBasis *controller() const { return m_controller; }
    QUndoStack *undoStack() const { return stack; }

    void addItem(AbstractContent *item);
    void removeItem(const QString &id);
    void setItemColor(const QString &id, const QColor &colour);
    void setItemLineWidth(const QString &id, int width);
    void setItemFont(const QString &id, const QFont &font);
    void moveItem(const QString &id, const QPointF &position);
    void transformItem(int kind, const QString &id, const QRectF &rect, float rotation, float zoom,
        bool keepRatio);
    void itemTransformed(int kind, const QString &id, const QRectF &newRect, float newRotation,
        float zoom, const QRectF &oldRect, float oldValue);
    void changeText(const QString &id, const QString &newText, const QString &oldText);
    void changePolyline(const QString &id, const QVector<QPointF> &newPoints,
        const QVector<QPointF> &oldPoints, QGraphicsItem *child1, QGraphicsItem *child2,
        const QList<QGraphicsItem *> &oldChildren);
    void clear();
    // Undoes the newest commands recorded for the item listed under this id; false when
    // there were none.
    bool rollBackItem(const QString &id);
    void undo();
    void redo();

signals:
    void signalCanRedoChanged(bool);
    void signalCanUndoChanged(bool);
    void signalCleanChanged(bool);

public slots:
    void slotCleanChanged(bool clean);

private:
    void push(QUndoCommand *command);

    std::unique_ptr<UndoWindow> window;
    QUndoStack *stack = nullptr;
    PaintItemBasis *m_controller = nullptr;
};

// Base of the commands: the controller and the item id; frees items that no command and no
// scene holds any more.
class ItemCommand : public QUndoCommand
{
public:
    ItemCommand(PaintItemBasis *controller, const QString &id);
    ~ItemCommand() override;

    // The item this command was recorded for, null when its id named no item then.
    const AbstractContent *target() const;

protected:
    // The id the target is listed under now; empty, which names no item, while it is not
    // listed. Ids are handed out again after a delete: the recorded id may name another item.
    QString currentId() const;

    // The item this command keeps alive while it is out of the scene (add and remove only).
    void holdItem(AbstractContent *item);

    PaintItemBasis *controller;
    QString id;

    QPointer<AbstractContent> m_target;

private:
    QPointer<AbstractContent> heldItem;
    const void *heldKey = nullptr;
};

class AddItemCommand : public ItemCommand
{
public:
    AddItemCommand(PaintItemBasis *controller, AbstractContent *item);
    void redo() override;
    void undo() override;

private:
    QRectF rect;
    float zoom;
    QPointF mapPosition;
    double dx;
    double dy;
    QPointer<AbstractContent> addedItem;
    QPointF noteWindowPos;
    QPointF noteAnchorPos;
};

class RemoveItemCommand : public ItemCommand
{
public:
    RemoveItemCommand(PaintItemBasis *controller, const QString &id);
    void redo() override;
    void undo() override;

private:
    double dx = 0;
    double dy = 0;
    QPointer<AbstractContent> removedItem;
    QPointF noteWindowPos;
    QPointF noteAnchorPos;
};

class SetItemColorCommand : public ItemCommand
{
public:
    SetItemColorCommand(PaintItemBasis *controller, const QString &id, const QColor &colour);
    void redo() override;
    void undo() override;

private:
    QColor oldColour;
    QColor newColour;
};

class SetItemLineWidthCommand : public ItemCommand
{
public:
    SetItemLineWidthCommand(PaintItemBasis *controller, const QString &id, int width);
    void redo() override;
    void undo() override;

private:
    int oldWidth = 0;
    int newWidth;
};

class ItemMoveCommand : public ItemCommand
{
public:
    ItemMoveCommand(PaintItemBasis *controller, const QString &id, const QPointF &position);
    void redo() override;
    void undo() override;

private:
    QPointF oldPosition;
    QPointF newPosition;
};

class SetItemFontCommand : public ItemCommand
{
public:
    SetItemFontCommand(PaintItemBasis *controller, const QString &id, const QFont &font);
    void redo() override;
    void undo() override;

private:
    QFont oldFont;
    QFont newFont;
};

class SetItemRotationCommand : public ItemCommand
{
public:
    SetItemRotationCommand(PaintItemBasis *controller, const QString &id, double rotation);
    void redo() override;
    void undo() override;
    void setOldRotation(double value) { oldRotation = value; }

private:
    double oldRotation = 0;
    double newRotation;
};

class SetItemScaleCommand : public ItemCommand
{
public:
    SetItemScaleCommand(PaintItemBasis *controller, const QString &id, const QRectF &rect,
        float zoom, bool keepRatio);
    void redo() override;
    void undo() override;
    void setOldRect(const QRectF &rect) { oldRect = rect; }

private:
    QRectF oldRect;
    float oldZoom = 1;
    QRectF newRect;
    float newZoom;
    bool keepRatio;
};

class SetTextChangeCommand : public ItemCommand
{
public:
    SetTextChangeCommand(PaintItemBasis *controller, const QString &id, const QString &newText,
        const QString &oldText);
    void redo() override;
    void undo() override;

private:
    QString newText;
    QString oldText;
};

class ItemChangePolylineCommand : public ItemCommand
{
public:
    ItemChangePolylineCommand(PaintItemBasis *controller, const QString &id,
        const QVector<QPointF> &newPoints, const QVector<QPointF> &oldPoints, QGraphicsItem *child1,
        QGraphicsItem *child2, const QList<QGraphicsItem *> &oldChildren);
    ~ItemChangePolylineCommand() override;
    void redo() override;
    void undo() override;

private:
    QPolygonF newPoints;
    QPolygonF oldPoints;
    bool children = false;
    bool applied = false;
    // The segment label made for this change; nothing else holds it while it is undone.
    QGraphicsItem *ownLabel = nullptr;
    QList<QGraphicsItem *> newChildren;
    QList<QGraphicsItem *> oldChildren;
};
