/*
 * Runs the frame of a map lesson: it builds the lesson window on demand, turns the window's button
 * ids into start and leave steps, and fits the map into the screen room that the floating panels
 * leave free. Lesson-specific work is handed to hooks such as startLesson, endLesson and
 * handleItemClicked. The setters only store what later calls read, so parent widget, map entry and
 * category pictures must be set before the window, the fitting or the anchors need them. The
 * fitting works in global screen pixels: freeRoomZoom finds the best free rectangle, and
 * fitIntoFreeRoom moves the scene so that the region lies in it.
 */
#include "lessons/GameController3.h"

#include "catalogue/MapEntry.h"
#include "core/Messages.h"
#include "core/PlattformFileStructure.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LessonCategories.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurXmlParser.h"
#include "mainwindow/kit/ZRWidget.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MoveZoomScene.h"
#include "mapview/MyGraphicsView.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QMessageBox>

#include <algorithm>

GameController3::GameController3(
    const QString &kindPrefix, const QString &objectName, QObject *parent)
    : QObject(parent)
    , m_kindPrefix(kindPrefix)
    , m_itemScene(new ItemScene)
{
    // The name is passed on to the lesson window when lessonWidget() creates it, so it has to be
    // set before that.
    setObjectName(objectName);
}

GameController3::~GameController3()
{
    // The lesson window belongs to its Qt parent; a window without one is ours.
    if (m_lessonWindow && !m_lessonWindow->parent())
        delete m_lessonWindow;
    // The scene was created without a parent, so nothing else deletes it.
    delete m_itemScene;
}

void GameController3::setParentWidget(QWidget *parent)
{
    // Read when the lesson window is created; a later change does not reparent an existing window,
    // but freeRoomZoom searches the new parent for panels from then on.
    m_parentWidget = parent;
}

void GameController3::setMapScale(float scaleFactor, float lessonScale)
{
    m_scaleFactor = scaleFactor;
    m_lessonScale = lessonScale;
}

void GameController3::setLessonScene(MoveZoomScene *scene)
{
    // Setting the same scene again must not connect a second time, or each rect change would be
    // handled twice.
    if (m_lessonScene == scene)
        return;
    if (m_lessonScene)
        disconnect(m_lessonScene, &QGraphicsScene::sceneRectChanged, this,
            &GameController3::slotSceneRectChanged);
    m_lessonScene = scene;
    if (scene)
        connect(
            scene, &QGraphicsScene::sceneRectChanged, this, &GameController3::slotSceneRectChanged);
}

void GameController3::setRequestedCount(int count)
{
    m_requestedCount = count;
}

void GameController3::setSelectedTitles(QStringList titles)
{
    m_selectedTitles.swap(titles);
}

void GameController3::setCategories(
    LessonCategories *categories, const QMap<QString, QPixmap> *icons)
{
    // Both are kept as pointers and not deleted here; the picture map is read again at each
    // decorateAnchor call, so it must outlive the lessons.
    m_categories = categories;
    m_categoryIcons = icons;
}

LektionWidget *GameController3::lessonWidget()
{
    // Created on first use and then reused; even a call that only hides a button, such as
    // hideSolutionButton(), brings the window into being.
    if (!m_lessonWindow) {
        m_lessonWindow = new LektionWidget(objectName(), m_parentWidget);
        MyGraphicsView *view = m_lessonWindow->view();
        connect(view, &MyGraphicsView::signalResizeView, m_itemScene, &ItemScene::slotResizeView);
        connect(view, &MyGraphicsView::signalResizeView, this, &GameController3::slotResizeView);
        connect(m_lessonWindow, &LektionWidget::signalItemClicked, this,
            &GameController3::slotClickedItem);
        view->setScene(m_itemScene);
    }
    return m_lessonWindow;
}

void GameController3::hideSolutionButton()
{
    lessonWidget()->setSolutionButtonVisible(false);
}

QString GameController3::lessonFileName(const QString &prefix, const QString &title) const
{
    return lessonFilePath(m_mapEntry, prefix, title);
}

bool GameController3::closeLessonWidget()
{
    if (!m_lessonWindow || !m_lessonWindow->isVisible())
        return false;
    // The close goes through the window's own click handling, the same way a failed restart takes;
    // true means that a visible window was asked to close.
    m_lessonWindow->slotClickedItem(LessonCloseWindow);
    return true;
}

void GameController3::retranslate()
{
    if (m_lessonWindow)
        m_lessonWindow->retranslate();
}

QString GameController3::resourceFolder()
{
    return PlattformFileStructure::applicationRessourcenFolder();
}

void GameController3::loadSilentMap(MapEntry *entry)
{
    m_mapEntry = entry;
    // A null entry clears the id as well, and fitMapIntoFreeRoom then refuses to fit.
    m_mapId = entry ? entry->id : QString();
}

void GameController3::decorateAnchor(Anchor *anchor, const QString &category)
{
    if (!anchor)
        return;
    anchor->setIcon(IconStore::icon(QStringLiteral("layer_pfeil")));
    QPixmap fallback;
    QPixmap picture;
    if (m_categoryIcons) {
        // Three steps of lookup: the category as given, then its shown name, then the picture for
        // no category. Without a picture map the anchor gets an empty pixmap.
        fallback = m_categoryIcons->value(LessonCategories::noCategory());
        // The lesson files name the category untranslated; the pictures go by shown name.
        picture = m_categoryIcons->value(
            category, m_categoryIcons->value(LessonCategories::displayName(category), fallback));
    }
    anchor->setPicture(picture);
}

void GameController3::slotLadeStummeKarte()
{
    showLessonMap();
    beginRound();
}

void GameController3::slotClickedItem(int id)
{
    switch (id) {
    case LessonEnd: emit signalItemClicked(LessonEnd); break;
    case LessonStart: {
        LektionWidget *window = lessonWidget();
        window->showFirstPage();
        // The window is shown only once the lesson has started, so a failed first start never
        // flashes an empty window.
        if (startLesson()) {
            if (!window->isVisible())
                window->show();
        } else if (window->isVisible()) {
            // A restart that cannot go on ends the running lesson as its window's close does.
            window->slotClickedItem(LessonCloseWindow);
        } else {
            // Nothing was started: the map comes back as it was, and the exercises with it.
            emit signalItemClicked(LessonEnd);
            // Emitted directly and not through the LessonLeave case, so endLesson() does not run
            // for a lesson that never began.
            emit signalItemClicked(LessonLeave);
        }
        break;
    }
    case LessonLeave:
        endLesson();
        lessonWidget()->close();
        emit signalItemClicked(LessonLeave);
        break;
    default: break;
    }
    // Runs for every id after the switch, also for LessonStart when startLesson() failed; the hook
    // cannot take that id as proof of a running lesson.
    handleItemClicked(id);
}

void GameController3::slotResizeView(QSize size)
{
    lessonViewResized(QRectF(0, 0, size.width(), size.height()));
}

bool GameController3::fitMapIntoFreeRoom(MoveZoomScene *scene)
{
    if (!m_mapEntry)
        return false;
    return fitIntoFreeRoom(
        scene, QRectF(0, 0, m_mapEntry->imageWidth, m_mapEntry->imageHeight), QMarginsF());
}

double GameController3::freeRoomZoom(MoveZoomScene *scene, const QRectF &region,
    const QMarginsF &reach, const QWidget *moving, const QRect &movedTo, QRect *found)
{
    QGraphicsView *view = scene ? scene->views().value(0) : nullptr;
    // A width or height of zero is allowed, as for a single point. On this early return the
    // caller's found rectangle stays untouched.
    if (!view || !view->isVisible() || !m_parentWidget || region.width() < 0 || region.height() < 0)
        return 0;
    QWidget *port = view->viewport();
    const QRect area(port->mapToGlobal(QPoint(0, 0)), port->size());
    const int margin = int(5 * MyUI::scale());
    QList<QRect> panels;
    for (QWidget *w : m_parentWidget->findChildren<QWidget *>()) {
        if (!w->isWindow() || !w->isVisible())
            continue;
        // A folded panel shows its tab row only; a page change may have left its frame
        // taller than that.
        auto *panel = qobject_cast<ZRWidget *>(w);
        if (panel && panel->isFolded() && panel->height() > panel->minimumHeight())
            panel->resize(panel->width(), panel->minimumHeight());
        // Passing a window with a planned frame tests that position without moving the window. The
        // frame is read after the resize above, so a folded panel blocks only its reduced height.
        const QRect frame = w == moving ? movedTo : w->frameGeometry();
        const QRect r = frame.adjusted(-margin, -margin, margin, margin);
        if (r.intersects(area))
            panels << r;
    }
    // The items drawn at the region's edges reach out by a fixed number of screen pixels;
    // the room must hold them as well. A region of one point only limits the zoom.
    // Beyond one screen pixel per image pixel the map only gets blurred.
    const double maxZoom = std::min(double(scene->maximumZoom()), 1.0);
    // The tighter side decides: a region of 1000 x 500 in a room of 800 x 600 without reach gives
    // min(1, 0.8, 1.2) = 0.8. A room smaller than the reach gives 0 and is dropped below.
    const auto zoomFor = [&](const QRect &at) {
        const double w = at.width() - reach.left() - reach.right();
        const double h = at.height() - reach.top() - reach.bottom();
        if (w <= 0 || h <= 0)
            return 0.0;
        double z = maxZoom;
        if (region.width() > 0)
            z = std::min(z, w / region.width());
        if (region.height() > 0)
            z = std::min(z, h / region.height());
        return z;
    };
    // The largest free rectangle is bounded by the view's edges and the panels' edges.
    QList<int> lefts {area.left()}, rights {area.right()}, tops {area.top()},
        bottoms {area.bottom()};
    for (const QRect &r : qAsConst(panels)) {
        // QRect edges are inclusive, so a panel over x 100 to 299 offers 300 as a left edge and 99
        // as a right edge. Three panels give at most 4 x 4 x 4 x 4 = 256 candidates.
        lefts << r.right() + 1;
        rights << r.left() - 1;
        tops << r.bottom() + 1;
        bottoms << r.top() - 1;
    }
    double zoom = 0;
    QRect room;
    for (int l : qAsConst(lefts)) {
        for (int r : qAsConst(rights)) {
            if (r <= l)
                continue;
            for (int t : qAsConst(tops)) {
                for (int b : qAsConst(bottoms)) {
                    const QRect at(QPoint(l, t), QPoint(r, b));
                    // A panel that overhangs the view yields edges outside it; such candidates are
                    // refused here.
                    if (b <= t || !area.contains(at))
                        continue;
                    const double z = zoomFor(at);
                    // Tested before the costlier overlap check. On a tie the earlier candidate
                    // stays, and as the view's own edges come first in the lists, an unobstructed
                    // view is taken whole.
                    if (z <= zoom)
                        continue;
                    if (std::any_of(panels.cbegin(), panels.cend(),
                            [&at](const QRect &p) { return p.intersects(at); }))
                        continue;
                    zoom = z;
                    room = at;
                }
            }
        }
    }
    if (found)
        *found = room;
    return room.isEmpty() ? 0 : zoom;
}

bool GameController3::fitIntoFreeRoom(
    MoveZoomScene *scene, const QRectF &region, const QMarginsF &reach)
{
    QRect room;
    const double zoom = freeRoomZoom(scene, region, reach, nullptr, QRect(), &room);
    QGraphicsView *view = scene ? scene->views().value(0) : nullptr;
    if (!view || room.isEmpty() || zoom <= 0)
        return false;
    QWidget *port = view->viewport();
    const QRect area(port->mapToGlobal(QPoint(0, 0)), port->size());
    // The region's centre goes to the centre of the room less the items' reach; the view
    // centres the point given, and the room's centre lies off the view's.
    const QPointF inRoom(
        room.left() + reach.left() + (room.width() - reach.left() - reach.right()) / 2.0,
        room.top() + reach.top() + (room.height() - reach.top() - reach.bottom()) / 2.0);
    // Screen pixels become scene units by dividing by the zoom. With the view's centre at x 500,
    // the room's at 400 and zoom 0.5, the shift is 200: the view centres a point 200 units right
    // of the region's centre, which then appears 100 pixels further left, at 400.
    const QPointF shift = (QRectF(area).center() - inRoom) / zoom;
    scene->beginTransform();
    scene->setZoom(float(region.center().x() + shift.x()), float(region.center().y() + shift.y()),
        float(zoom));
    scene->finishTransform();
    scene->updateItems();
    return true;
}

void GameController3::slotSceneRectChanged(const QRectF &rect)
{
    // Empty rects are not passed on, so the hook can divide by width and height.
    if (rect.width() > 0 && rect.height() > 0)
        lessonSceneRectChanged(rect);
}

bool askLessonQuestion(QWidget *parent, const QString &title, const QString &text)
{
    const QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // The shared message box is preferred and Qt's own is the fallback; any answer other than Yes
    // counts as no.
    if (Messages::Box *box = Messages::shared())
        return box->question(parent, title, text, buttons) == QMessageBox::Yes;
    return QMessageBox::question(parent, title, text, buttons) == QMessageBox::Yes;
}

void showLessonInformation(QWidget *parent, const QString &title, const QString &text)
{
    if (Messages::Box *box = Messages::shared())
        box->information(parent, title, text, QMessageBox::Ok);
    else
        QMessageBox::information(parent, title, text, QMessageBox::Ok);
}
