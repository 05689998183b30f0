// A map scene with a drawing controller for the drawing and annotation tests: the scene
// believes it shows a map image, so map and scene coordinates convert as in the program.
#pragma once

#include "drawing/PaintItemManager.h"
#include "mapview/MapLayerView.h"
#include "mapview/MapViewManager.h"
#include "mapview/ZRScene.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace drawingtest {

struct DrawingScene
{
    explicit DrawingScene(
        double mapWidth = 4000, double mapHeight = 3000, const QSizeF &viewSize = QSizeF(800, 600))
    {
        scene = std::make_unique<ZRScene>(QStringLiteral("drawing"));
        scene->setSceneRect(0, 0, viewSize.width(), viewSize.height());
        MapViewState &state = *scene->viewState();
        state.imageWidth = mapWidth;
        state.imageHeight = mapHeight;
        state.viewWidth = viewSize.width();
        state.viewHeight = viewSize.height();
        scene->setMap(QStringLiteral("K_test.idx"), false);
        controller = std::make_unique<PaintItemManager>();
        controller->setScene(scene.get());
        scene->setDrawingController(controller.get());
    }
    ~DrawingScene()
    {
        // The controller's commands may hold items: it goes before the scene.
        if (view)
            view->setScene(nullptr);
        scene->setDrawingController(nullptr);
        controller.reset();
    }
    QGraphicsView *showView()
    {
        view = std::make_unique<QGraphicsView>(scene.get());
        view->resize(int(scene->sceneRect().width()) + 4, int(scene->sceneRect().height()) + 4);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return view.get();
    }
    // The view shown and exposed, null when it never was.
    QGraphicsView *shownView()
    {
        showView()->show();
        return QTest::qWaitForWindowExposed(view.get()) ? view.get() : nullptr;
    }

    std::unique_ptr<ZRScene> scene;
    std::unique_ptr<PaintItemManager> controller;
    std::unique_ptr<QGraphicsView> view;
};

// A mouse event as the scene hands it to the controller.
inline void sendMouse(PaintItemBasis *controller, QEvent::Type type, const QPointF &pos,
    Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(pos);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : button);
    event.setButtons(
        type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::MouseButtons(button));
    event.setModifiers(modifiers);
    event.setAccepted(false);
    switch (type) {
    case QEvent::GraphicsSceneMousePress: controller->mousePress(&event); break;
    case QEvent::GraphicsSceneMouseMove: controller->mouseMove(&event); break;
    case QEvent::GraphicsSceneMouseRelease: controller->mouseRelease(&event); break;
    case QEvent::GraphicsSceneMouseDoubleClick: controller->mouseDoubleClick(&event); break;
    default: break;
    }
}

inline void click(PaintItemBasis *controller, const QPointF &pos)
{
    sendMouse(controller, QEvent::GraphicsSceneMousePress, pos);
    sendMouse(controller, QEvent::GraphicsSceneMouseRelease, pos);
}

// A click and a key on the shown view, as the user gives them.
inline void clickView(QGraphicsView *view, const QPointF &scenePos)
{
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scenePos));
}

// Drawings are selected by a double click in the pointer tool.
inline void doubleClickView(QGraphicsView *view, const QPointF &scenePos)
{
    QTest::mouseDClick(
        view->viewport(), Qt::LeftButton, Qt::NoModifier, view->mapFromScene(scenePos));
}

inline void keyView(QGraphicsView *view, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(view, key, modifiers);
}

// A mouse event on the view's viewport, as the window system delivers it.
inline void sendViewMouse(QGraphicsView *view, QEvent::Type type, const QPoint &at,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *vp = view->viewport();
    QMouseEvent e(type, at, vp->mapToGlobal(at),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, modifiers);
    QApplication::sendEvent(vp, &e);
}

// A filled square drawn with its tool on a shown view, the pointer tool chosen again; null
// when the view did not come up.
inline AbstractContent *drawSquareInView(DrawingScene &d, const QPointF &at)
{
    QGraphicsView *view = d.showView();
    view->show();
    if (!QTest::qWaitForWindowExposed(view))
        return nullptr;
    PaintItemManager *c = d.controller.get();
    c->setPaintMode(PaintItem::RectFill);
    c->createItem(PaintItem::RectFill, at);
    c->setPaintMode(PaintItem::Pointer);
    return c->itemList().first();
}

// A click on the middle of an item, as the user gives it.
inline void clickItem(QGraphicsView *view, QGraphicsItem *item)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
        view->mapFromScene(item->sceneBoundingRect().center()));
}

// Answers the next message box with the button and keeps its text.
struct BoxAnswer
{
    explicit BoxAnswer(QMessageBox::StandardButton answer)
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this, answer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            text = box->text();
            parent = box->parentWidget();
            ++count;
            if (QAbstractButton *b = box->button(answer))
                b->click();
            else
                box->reject();
        });
        timer.start();
    }
    QTimer timer;
    QString text;
    QWidget *parent = nullptr;
    int count = 0;
};

} // namespace drawingtest
