#include "lessons/GameController3.h"

#include "catalogue/MapEntry.h"
#include "core/Messages.h"
#include "core/PlattformFileStructure.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LessonCategories.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurXmlParser.h"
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
    setObjectName(objectName);
}

GameController3::~GameController3()
{
    // The lesson window belongs to its Qt parent; a window without one is ours.
    if (m_lessonWindow && !m_lessonWindow->parent())
        delete m_lessonWindow;
    delete m_itemScene;
}

void GameController3::setParentWidget(QWidget *parent)
{
    m_parentWidget = parent;
}

void GameController3::setMapScale(float scaleFactor, float lessonScale)
{
    m_scaleFactor = scaleFactor;
    m_lessonScale = lessonScale;
}

void GameController3::setLessonScene(MoveZoomScene *scene)
{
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
    m_categories = categories;
    m_categoryIcons = icons;
}

LektionWidget *GameController3::lessonWidget()
{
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
        startLesson();
        if (!window->isVisible())
            window->show();
        break;
    }
    case LessonLeave:
        endLesson();
        lessonWidget()->close();
        emit signalItemClicked(LessonLeave);
        break;
    default: break;
    }
    handleItemClicked(id);
}

void GameController3::slotResizeView(QSize size)
{
    lessonViewResized(QRectF(0, 0, size.width(), size.height()));
}

bool GameController3::fitMapIntoFreeRoom(MoveZoomScene *scene)
{
    QGraphicsView *view = scene ? scene->views().value(0) : nullptr;
    if (!view || !view->isVisible() || !m_mapEntry || !m_parentWidget)
        return false;
    const QSizeF image(m_mapEntry->imageWidth, m_mapEntry->imageHeight);
    if (image.isEmpty())
        return false;
    QWidget *port = view->viewport();
    const QRect area(port->mapToGlobal(QPoint(0, 0)), port->size());
    const int margin = int(5 * MyUI::scale());
    QList<QRect> panels;
    for (QWidget *w : m_parentWidget->findChildren<QWidget *>()) {
        if (!w->isWindow() || !w->isVisible())
            continue;
        const QRect r = w->frameGeometry().adjusted(-margin, -margin, margin, margin);
        if (r.intersects(area))
            panels << r;
    }
    // The largest free rectangle is bounded by the view's edges and the panels' edges.
    QList<int> lefts {area.left()}, rights {area.right()}, tops {area.top()},
        bottoms {area.bottom()};
    for (const QRect &r : qAsConst(panels)) {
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
                    if (b <= t || !area.contains(at))
                        continue;
                    const double z
                        = std::min(at.width() / image.width(), at.height() / image.height());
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
    if (room.isEmpty())
        return false;
    // The view centres the point given; the room's centre lies off the view's.
    const QPointF shift = (QRectF(area).center() - QRectF(room).center()) / zoom;
    scene->beginTransform();
    scene->setZoom(
        float(image.width() / 2 + shift.x()), float(image.height() / 2 + shift.y()), float(zoom));
    scene->finishTransform();
    scene->updateItems();
    return true;
}

void GameController3::slotSceneRectChanged(const QRectF &rect)
{
    if (rect.width() > 0 && rect.height() > 0)
        lessonSceneRectChanged(rect);
}

bool askLessonQuestion(QWidget *parent, const QString &title, const QString &text)
{
    const QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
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
