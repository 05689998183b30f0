/*
 * Runs a map lesson in which labels from a tray belong to answer boxes, each tied by a band to a
 * pin. startLesson reads the keyword files, beginRound clears the last round and fades the tray
 * in, and the end of that fade calls slotAddNode, which creates labels, boxes and pins. Then the
 * window is placed and the map fitted into the room left. evaluate counts the answers and swaps
 * the tray for the result. m_drawnKeywords links rounds: while it is filled, the next round
 * repeats it. In tutor mode the boxes can be exported as a lesson file.
 */
#include "lessons/DragAndDropManager2.h"

#include "annotation/BildItem2.h"
#include "catalogue/Container.h"
#include "catalogue/MapEntry.h"
#include "core/CommandLine.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LessonTypes.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MapViewTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QPolygonF>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <cstdlib>

namespace {

// Kinds of the items a new round takes off both scenes.
bool isRoundItem(const QGraphicsItem *item)
{
    switch (item->type()) {
    case QGraphicsItem::UserType + 10: // NewNode
    case ItemKindAnchor:
    case ItemKindArrow:
    case ItemKindGraphicsSimpleText:
    case ItemKindLabel: return true;
    default: return false;
    }
}

// Gathers first and deletes afterwards. Only the topmost round items enter the list: deleting an
// item deletes its children, so a child listed as well would be deleted twice.
void removeRoundItems(QGraphicsScene *scene)
{
    if (!scene)
        return;
    QList<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : scene->items()) {
        if (!isRoundItem(item))
            continue;
        // Children of a removed item go with it.
        bool underRemoved = false;
        for (QGraphicsItem *p = item->parentItem(); p; p = p->parentItem())
            underRemoved = underRemoved || isRoundItem(p);
        if (!underRemoved)
            doomed.append(item);
    }
    // Bands first: they point at the anchors.
    std::stable_partition(
        doomed.begin(), doomed.end(), [](QGraphicsItem *i) { return i->type() == ItemKindArrow; });
    for (QGraphicsItem *item : qAsConst(doomed)) {
        // removeItem passes ownership to the caller, so the delete has to follow.
        scene->removeItem(item);
        delete item;
    }
}

QFont verdana(int points)
{
    QFont font(QStringLiteral("Verdana"), points);
    font.setBold(true);
    return font;
}

} // namespace

bool DragAndDropModel::load(const QString &path, int imageWidth, int imageHeight)
{
    if (path.isEmpty())
        return false;
    m_parser.setTargetSize(imageWidth, imageHeight);
    // Models are kept by title across maps: another map's keywords must not stand in for a
    // file that cannot be read.
    if (m_parser.load(path, QStringLiteral("lesson")))
        return true;
    m_parser.forget();
    return false;
}

DragnDropScene::DragnDropScene(DragAndDropManager2 *game)
    : MoveZoomScene(QStringLiteral("DragnDropScene"))
    , m_game(game)
{
}

void DragnDropScene::keyPressEvent(QKeyEvent *event)
{
    // The keys export the lesson: G writes the variant with the flag set, S the one without. The
    // key goes on to the base class in either case.
    if (CommandLine::isTutorMode() && m_game) {
        if (event->key() == Qt::Key_G)
            m_game->writeLessonXml(true);
        else if (event->key() == Qt::Key_S)
            m_game->writeLessonXml(false);
    }
    ViewScene2::keyPressEvent(event);
}

DragAndDropManager2::DragAndDropManager2(QObject *parent)
    : GameController3(QStringLiteral("A_"), QStringLiteral("Drag'n'Drop"), parent)
    , m_scene(std::make_unique<DragnDropScene>(this))
    , m_pictures(std::make_unique<Container>())
{
    // Needs m_itemScene, which the base class must have set up by now.
    createExerciseItem();
}

DragAndDropManager2::~DragAndDropManager2()
{
    // The panels live in the side scene, which the base deletes.
    m_pictureView.reset();
    // Done while m_scene is still alive, so that the bands go before their anchors; the scene's
    // own clean-up promises no such order.
    removeRoundItems(m_scene.get());
}

void DragAndDropManager2::createExerciseItem()
{
    if (m_exercise)
        return;
    m_exercise = new ExerciseItem2;
    connect(m_exercise, &ExerciseItem2::signalMouseDoubleClick, this,
        &DragAndDropManager2::slotMouseDoubleClick);
    connect(m_itemScene, &QGraphicsScene::sceneRectChanged, m_exercise,
        &GraphicsObjectPrivate::slotSceneRectChanged);
    // The signal reports later changes only, so the present rectangle is passed on by hand.
    m_exercise->slotSceneRectChanged(m_itemScene->sceneRect());
    m_exercise->setZValue(520);
    m_exercise->setPos(0, 0);
    m_itemScene->addItem(m_exercise);
    // The tray stays hidden until beginRound fades it in.
    m_exercise->hide();
    m_trayX = m_trayY = 10;
    m_rowHeight = 0;
}

void DragAndDropManager2::setView(QGraphicsView *view)
{
    if (!view)
        return;
    setLessonScene(m_scene.get());
    m_scene->setSceneRect(0, 0, view->width(), view->height());
    view->setScene(m_scene.get());
}

// Without a map the size is invalid, with -1 for width and height.
QSize DragAndDropManager2::imageSize() const
{
    return m_mapEntry ? QSize(m_mapEntry->imageWidth, m_mapEntry->imageHeight) : QSize();
}

// For folder "L" and map id "12" this is "L/A_12_Bilder.vxmaps", written with the platform's
// separators.
QString DragAndDropManager2::pictureArchivePath() const
{
    if (!m_mapEntry)
        return QString();
    return QDir::toNativeSeparators(m_mapEntry->lessonsFolder + QLatin1Char('/')
        + QStringLiteral("A_") + m_mapEntry->id + QStringLiteral("_Bilder")
        + QStringLiteral(".vxmaps"));
}

// Returns true once the lesson is certain to go ahead; the map itself is loaded later from the
// event loop. Each title keeps its model object, but the file is read again at every start, since
// slotAddNode takes the keywords it draws out of the model.
bool DragAndDropManager2::startLesson()
{
    if (m_selectedTitles.isEmpty())
        return false;
    int available = 0;
    QStringList unreadable;
    const QSize size = imageSize();
    for (const QString &title : qAsConst(m_selectedTitles)) {
        std::unique_ptr<DragAndDropModel> &model = m_models[title];
        if (!model)
            model = std::make_unique<DragAndDropModel>();
        const QString file = lessonFileName(m_kindPrefix, title);
        if (!model->load(file, size.width(), size.height()))
            unreadable << QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
        available += model->keywordCount();
    }
    // A lesson without a single place is no lesson: it does not start, and the teacher hears
    // why.
    if (available == 0) {
        const QString text = unreadable.isEmpty()
            ? tr("Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.")
                  .arg(m_requestedCount)
            : tr("Die Datei der Lektion konnte nicht gelesen werden: \"%1\"")
                  .arg(unreadable.join(QStringLiteral("\", \"")));
        showLessonInformation(m_parentWidget, tr("Warnung"), text);
        return false;
    }
    // With 10 requested and 4 available the teacher is asked, and a yes lowers the request to 4. A
    // no leaves m_requestedCount as it was.
    if (available < m_requestedCount) {
        QString text;
        if (available == 1)
            text = tr("Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.");
        else
            text = tr("Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.");
        text = text.arg(m_requestedCount);
        // The text for a single keyword has no %2, and QString::arg would warn about the missing
        // place.
        if (available > 1)
            text = text.arg(available);
        text += tr(" Trotzdem weiter?");
        if (!askLessonQuestion(m_parentWidget, tr("Warnung"), text))
            return false;
        m_requestedCount = available;
    }
    // The author gets all keywords, however few were requested.
    if (CommandLine::isTutorMode())
        m_requestedCount = available;
    m_trayX = m_trayY = 10;
    m_rowHeight = 0;
    // Delay 0 lets startLesson return before the map is loaded.
    QTimer::singleShot(0, this, &GameController3::slotLadeStummeKarte);
    return true;
}

void DragAndDropManager2::showLessonMap()
{
    if (!m_mapEntry)
        return;
    m_scene->setMap(m_mapEntry->idxPath, false);
    m_scene->setFitPending(true);
    m_scene->setFitFlag(true);
    if (m_selectedTitles.isEmpty())
        return;
    // The first selected title alone decides which layers are shown, even when keywords come from
    // several titles.
    const auto model = m_models.find(m_selectedTitles.first());
    if (model == m_models.end())
        return;
    QStringList layers = model->second->layers();
    if (layers.isEmpty())
        layers << QStringLiteral("Stumme Karte");
    applyLayers(layers);
}

void DragAndDropManager2::applyLayers(const QStringList &layers)
{
    if (!m_mapEntry)
        return;
    int count = 0;
    const LayerDefinition *table
        = m_layerModel.loadLayerFile(layers, m_mapEntry->layerFilePath, count);
    // Without a table the scene keeps the layers it has.
    if (!table)
        return;
    m_scene->prepareLayerChange();
    m_scene->setLayerDefinitions(table, count, 0);
    m_scene->requestRedraw();
    // The scene is also the context of the timer, so the call is dropped if the scene is deleted
    // first and the captured pointer is not used after that.
    QTimer::singleShot(0, m_scene.get(), [scene = m_scene.get()] { scene->update(); });
}

// An empty list is stored for the export too, but leaves the shown layers alone.
void DragAndDropManager2::setLessonLayers(const QStringList &layers)
{
    m_lessonLayers = layers;
    if (!layers.isEmpty())
        applyLayers(layers);
}

// Starts the fade and returns; labels, boxes and pins exist only once slotAddNode has run, half a
// second later. resetRound has to come first, because it stops a fade left from the round before.
void DragAndDropManager2::beginRound()
{
    resetRound();
    m_total = m_unsolved = m_correct = m_wrong = 0;
    m_exercise->setOpacity(0);
    m_exercise->setVisible(true);
    auto *fade = new QPropertyAnimation(m_exercise, "opacity", this);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setDuration(500);
    fade->setEasingCurve(QEasingCurve::InQuad);
    // Qt sends finished only when the animation reaches its end, so a fade stopped by resetRound
    // places no labels.
    connect(fade, &QPropertyAnimation::finished, this, &DragAndDropManager2::slotAddNode);
    m_trayFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void DragAndDropManager2::resetRound()
{
    // A fade still running belongs to the round that ends here: it must not place labels.
    if (m_trayFade)
        m_trayFade->stop();
    removeRoundItems(m_scene.get());
    removeRoundItems(m_itemScene);
    // These are plain pointers to the anchors deleted just above.
    m_boxAnchors.clear();
    if (m_pictureView)
        m_pictureView->clear();
}

void DragAndDropManager2::endLesson()
{
    resetRound();
}

DragAndDropModel *DragAndDropManager2::modelForRandomTitle() const
{
    // The list serves as a check only: if no title had a keyword left, the loop below would never
    // end.
    QList<DragAndDropModel *> usable;
    for (const QString &title : m_selectedTitles) {
        const auto it = m_models.find(title);
        if (it != m_models.end() && it->second->keywordCount() > 0)
            usable.append(it->second.get());
    }
    if (usable.isEmpty())
        return nullptr;
    // Titles are drawn evenly; one without keywords left is drawn again.
    for (;;) {
        // A title with 3 keywords is drawn as often as one with 300, so a keyword from a short
        // title has the better chance.
        const QString &title = m_selectedTitles.at(std::rand() % m_selectedTitles.size());
        const auto it = m_models.find(title);
        if (it != m_models.end() && it->second->keywordCount() > 0)
            return it->second.get();
    }
}

// Builds one round. An empty m_drawnKeywords means a new set, drawn at random and recorded;
// otherwise the recorded keywords are used again in their old order. Tray labels go to m_itemScene
// by way of m_exercise, boxes and pins to m_scene.
void DragAndDropManager2::slotAddNode()
{
    const bool tutor = CommandLine::isTutorMode();
    if (tutor) {
        m_boxAnchors.clear();
        m_thumbnails.clear();
    }
    m_largePictures.clear();
    const int n = m_requestedCount;
    if (n < 1)
        return;
    const double scale = MyUI::scale();
    // Read before the loop, as the first append makes the list non-empty and would turn the rest
    // of the round into a repeat.
    const bool newSet = m_drawnKeywords.isEmpty();
    NewNode *last = nullptr;
    for (int i = 0; i < n; ++i) {
        // Asked on a repeat as well, although the keyword then comes from the list; there only a
        // null answer matters, which ends the round.
        DragAndDropModel *model = modelForRandomTitle();
        if (!model)
            break;
        if (newSet) {
            const int index = std::rand() % model->keywordCount();
            m_current = model->keyword(index);
            // Kept in image pixels: a repeat draws its lessons anew and cannot tell which
            // file gave the keyword in fractions of the image.
            if (!model->version().isEmpty()) {
                // A file with a version gives fractions: (0.5, 0.25) on an image of 4000 x 2000
                // becomes (2000, 500). Files without one are taken as pixels already.
                const QSize size = imageSize();
                const auto toPixels = [size](QPointF p) {
                    return QPointF(p.x() * size.width(), p.y() * size.height());
                };
                m_current.anchorEnd = toPixels(m_current.anchorEnd);
                m_current.anchorStart = toPixels(m_current.anchorStart);
            }
            m_drawnKeywords.append(m_current);
            // Taken out of the model so that the same entry is not drawn twice in one round.
            model->removeKeyword(index);
        } else {
            if (i >= m_drawnKeywords.size())
                break;
            m_current = m_drawnKeywords.at(i);
        }
        // Label and box carry the keyword id plus 1 and the pin the negative of that. The 1 keeps
        // id 0 apart: 0 has no negative, and evaluate and targetRegion tell pins from boxes by the
        // sign.
        auto *label = new NewNode(m_current.id + 1, m_current.name);
        label->setText(m_current.name, QColor(233, 233, 233, 255));
        label->setSubText(m_current.categoryName, false, Qt::white);

        QPixmap thumbnail;
        if (m_current.categoryComplete) {
            m_pictures->open(pictureArchivePath());
            thumbnail = m_pictures->pixmap(m_current.categoryThumbnail, QStringLiteral("jpg"));
            if (!thumbnail.isNull())
                thumbnail = thumbnail.scaledToWidth(
                    int(thumbnail.width() * scale), Qt::SmoothTransformation);
            // Stored under the plain id; slotMouseDoubleClick takes the 1 off again before it
            // looks here.
            m_largePictures.insert(m_current.id, m_current.categoryPicture);
            if (tutor)
                m_thumbnails.insert(m_current.id, m_current.categoryThumbnail);
            label->setCombinedPixmap(thumbnail, false);
            connect(label, &NewNode::signalMouseDoubleClick, this,
                &DragAndDropManager2::slotMouseDoubleClick);
        }
        placeInTray(label);
        last = label;

        Anchor *box = createAnchorPair(m_current.id + 1, label->text(), m_current.categoryId,
            m_current.anchorEnd, m_current.anchorStart);
        if (tutor && box)
            m_boxAnchors.append(box);
        if (box && m_current.categoryComplete)
            box->setSolution(m_current.id + 1, m_current.categoryName, thumbnail);
        ++m_total;
    }
    if (!last)
        return;
    const QRectF r = m_itemScene->sceneRect();
    // The scene grows down to the last row: a last label at y 80 in a row 30 high, at scale 1,
    // gives a height of 115.
    m_itemScene->setSceneRect(r.x(), r.y(), r.width(), last->y() + m_rowHeight + 5 * scale);
    // The height is settled before the placing, which works with the window's frame.
    lessonWidget()->adjustHeight();
    placeLessonWindow();
}

// The order matters: the window moves first, and the map is fitted last, because the free room
// depends on where the window ends up.
void DragAndDropManager2::placeLessonWindow()
{
    // Centred in the main window the grown tray would cover the answer boxes in the middle of
    // the map. It goes clear of the map's panels to the place that leaves the targets the
    // largest room, by default the view's right edge, and the map is fitted into the room that
    // the window and the panels leave, so that no box or pin lies under either.
    QGraphicsView *view = m_scene->views().value(0);
    LektionWidget *window = lessonWidget();
    if (!view || !view->isVisible() || !window->isVisible())
        return;
    const int margin = int(10 * MyUI::scale());
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    const int column = window->frameGeometry().width() + 2 * margin;
    // The right column is used only if it takes at most half the view. A window 400 wide at scale
    // 1 needs a column of 420 and so a view of at least 840.
    if (column * 2 <= area.width())
        window->moveClearOfPanels(
            QRect(area.right() + 1 - column, area.top(), column, area.height()));
    QRectF region;
    QMarginsF reach;
    // A window for which wasMoved() holds stays where it is; the map is still fitted around it.
    if (!window->wasMoved() && targetRegion(&region, &reach))
        moveToLargestRoom(window, region, reach);
    fitTargetsIntoFreeRoom();
}

// Tries the places where the window would touch an edge of the view or another window, and
// compares the zoom that freeRoomZoom finds for each. All rectangles are in global coordinates.
void DragAndDropManager2::moveToLargestRoom(
    QWidget *window, const QRectF &region, const QMarginsF &reach)
{
    // On a small screen the right column beside the navigator leaves only a narrow strip
    // between the window and the panels at the left; a place at another edge may leave more.
    QGraphicsView *view = m_scene->views().value(0);
    const QRect area(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    const int margin = int(5 * MyUI::scale());
    const QRect frame = window->frameGeometry();
    QList<QRect> others;
    // A round shown without a main window (no parent set) has no panels to keep clear of.
    if (m_parentWidget)
        for (QWidget *w : m_parentWidget->findChildren<QWidget *>())
            if (w != window && w->isWindow() && w->isVisible())
                others << w->frameGeometry().adjusted(-margin, -margin, margin, margin);
    // The candidates are the pairings of all x with all y values, so an x taken from one panel is
    // also tried with a y from another. The panels were grown by margin, which leaves a gap when
    // the window touches them.
    QList<int> xs {area.left() + margin, area.right() + 1 - margin - frame.width()};
    QList<int> ys {area.top() + margin, area.bottom() + 1 - margin - frame.height()};
    for (const QRect &r : qAsConst(others)) {
        xs << r.right() + 1 << r.left() - frame.width();
        ys << r.bottom() + 1 << r.top() - frame.height();
    }
    const double now = freeRoomZoom(m_scene.get(), region, reach, window, frame);
    // Starts from the present place, so a candidate has to beat it. At the end the window moves
    // only for a gain above 5 percent: 1.06 against 1.0 moves it, 1.04 does not.
    double best = now;
    QRect to = frame;
    for (int x : qAsConst(xs)) {
        for (int y : qAsConst(ys)) {
            const QRect at(QPoint(x, y), frame.size());
            if (!area.contains(at)
                || std::any_of(others.cbegin(), others.cend(),
                    [&at](const QRect &o) { return o.intersects(at); }))
                continue;
            const double z = freeRoomZoom(m_scene.get(), region, reach, window, at);
            if (z > best) {
                best = z;
                to = at;
            }
        }
    }
    // A small gain is not worth leaving the usual place at the right.
    if (best > now * 1.05)
        window->move(window->pos() + (to.topLeft() - frame.topLeft()));
}

// Gives the rectangle the anchors span in map positions and, apart from it, the margins that flags
// and labels need around it, taken from item sizes. Returns false and leaves both outputs alone
// when there are no anchors.
bool DragAndDropManager2::targetRegion(QRectF *region, QMarginsF *reach) const
{
    // Fitting the whole map leaves the targets of a lesson in a small corner of a small
    // screen, where neighbouring flags and labels cover each other: only the part of the map
    // the pins and boxes span is fitted, with room for a docked label and its correction
    // beside the boxes at the edges.
    QPolygonF spots;
    QSizeF flag;
    for (QGraphicsItem *item : m_scene->items()) {
        if (item->type() != ItemKindAnchor)
            continue;
        auto *anchor = static_cast<Anchor *>(item);
        spots << anchor->mapPosition();
        // Negative ids are pins; only the boxes decide the size of a flag.
        if (anchor->id() >= 0)
            flag = flag.expandedTo(anchor->boundingRect().size());
    }
    if (spots.isEmpty())
        return false;
    QSizeF label;
    for (QGraphicsItem *child : m_exercise->childItems())
        if (qobject_cast<NewNode *>(child->toGraphicsObject()))
            label = label.expandedTo(child->boundingRect().size());
    // With a flag of 40 x 20, a label of 100 x 30 and scale 1, the margins are 22 left, 12 above,
    // 127 right (22 + 5 + 100) and 22 below (30 - 10 + 2).
    const double s = MyUI::scale();
    const double side = flag.width() / 2 + 2 * s;
    // A docked label starts level with its flag's top edge and may hang below it.
    const double above = flag.height() / 2 + 2 * s;
    const double below = std::max(flag.height() / 2, label.height() - flag.height() / 2) + 2 * s;
    *region = spots.boundingRect();
    *reach = QMarginsF(side, above, side + 5 * s + label.width(), below);
    return true;
}

void DragAndDropManager2::fitTargetsIntoFreeRoom()
{
    QRectF region;
    QMarginsF reach;
    if (targetRegion(&region, &reach))
        fitIntoFreeRoom(m_scene.get(), region, reach);
    else
        fitMapIntoFreeRoom(m_scene.get());
}

// Fills rows from left to right. In a tray 300 wide, labels of 120 x 30 land at x 10 and 135; the
// third would need 385, so it starts a new row at x 10 and y 45. A label wider than the tray still
// gets a place, on a row of its own.
void DragAndDropManager2::placeInTray(NewNode *label)
{
    const QRectF bounds = label->boundingRect();
    if (m_trayX + bounds.width() + 5 >= m_itemScene->sceneRect().width()) {
        m_trayX = 10;
        m_trayY = m_trayY + m_rowHeight + 5;
        m_rowHeight = 0;
    }
    label->setParentItem(m_exercise);
    label->setZValue(500.8);
    label->setPos(m_trayX, m_trayY);
    // Records the place in the tray, so it must follow setPos.
    label->listPosition = label->pos();
    m_trayX += bounds.width() + 5;
    if (bounds.height() > m_rowHeight)
        m_rowHeight = int(bounds.height());
}

// Creates a pin at point, a box at box and the band between them, all owned by m_scene, and
// returns the box. Both positions are map positions in image pixels. In tutor mode the pin can be
// moved and selected.
Anchor *DragAndDropManager2::createAnchorPair(
    int id, const QString &name, const QString &category, QPointF point, QPointF box)
{
    const bool tutor = CommandLine::isTutorMode();
    auto *pointAnchor = new Anchor(-id, QString(), m_scene.get());
    pointAnchor->setZValue(500.01);
    pointAnchor->setFlag(QGraphicsItem::ItemIsMovable, tutor);
    pointAnchor->setFlag(QGraphicsItem::ItemIsSelectable, tutor);
    pointAnchor->setUseMapPosition(true);
    pointAnchor->setMapPosition(point);
    m_scene->placeItem(pointAnchor);

    auto *boxAnchor = new Anchor(id, name, m_scene.get());
    connect(boxAnchor, &Anchor::signalMouseDoubleClick, this,
        &DragAndDropManager2::slotMouseDoubleClick);
    decorateAnchor(boxAnchor, category);
    boxAnchor->setUseMapPosition(true);
    boxAnchor->setMapPosition(box);
    m_scene->placeItem(boxAnchor);

    auto *arrow = new Arrow(pointAnchor, boxAnchor);
    // Both ends know the band: the export starts at a box and reaches its pin through
    // firstArrow().
    pointAnchor->addArrow(arrow);
    boxAnchor->addArrow(arrow);
    // From bottom to top: pin 500.01, band 500.11, box 500.41, so the band covers the pin but runs
    // under the box.
    arrow->setZValue(pointAnchor->zValue() + 0.1);
    boxAnchor->setZValue(arrow->zValue() + 0.3);
    m_scene->addItem(arrow);
    arrow->updatePosition();
    // Taken after both anchors are placed, as it is the distance between them in the scene.
    arrow->offset = pointAnchor->pos() - boxAnchor->pos();
    return boxAnchor;
}

void DragAndDropManager2::decorateAnchor(Anchor *anchor, const QString &category)
{
    GameController3::decorateAnchor(anchor, category);
}

// Counts all boxes afresh, so it can be called repeatedly in a round. The total in the text is the
// number of pairs slotAddNode made, not the sum of the counts here. As it ends with a toggle, each
// second call brings the tray back.
void DragAndDropManager2::evaluate()
{
    m_correct = m_unsolved = m_wrong = 0;
    for (QGraphicsItem *item : m_scene->items(Qt::DescendingOrder)) {
        if (item->type() != ItemKindAnchor)
            continue;
        auto *anchor = static_cast<Anchor *>(item);
        // Pins carry negative ids and have no answer to judge.
        if (anchor->id() < 0)
            continue;
        switch (anchor->evaluate()) {
        case 1: ++m_correct; break;
        case 0: ++m_unsolved; break;
        default: ++m_wrong; break;
        }
    }
    const QString result = tr("%1 von %2 richtig.").arg(m_correct).arg(m_total);
    const QString unsolved = m_unsolved > 0 ? tr("%1 nicht gelöst!").arg(m_unsolved) : QString();

    const QRectF area = m_itemScene->sceneRect();
    if (!m_solution) {
        m_solution = new SolutionItem2;
        m_solution->panelColor = Qt::white;
        m_solution->slotSceneRectChanged(area);
        connect(m_itemScene, &QGraphicsScene::sceneRectChanged, m_solution,
            &GraphicsObjectPrivate::slotSceneRectChanged);
        m_solution->setZValue(520);
        // The text items are children of the panel and are deleted with it, so they need no
        // clean-up of their own.
        m_resultText = new QGraphicsSimpleTextItem(result, m_solution);
        m_resultText->setFont(verdana(14));
        if (!unsolved.isEmpty()) {
            m_unsolvedText = new QGraphicsSimpleTextItem(unsolved, m_solution);
            m_unsolvedText->setFont(verdana(14));
        }
        m_itemScene->addItem(m_solution);
    } else {
        m_resultText->setText(result);
        if (!unsolved.isEmpty()) {
            if (!m_unsolvedText) {
                m_unsolvedText = new QGraphicsSimpleTextItem(unsolved, m_solution);
                m_unsolvedText->setFont(verdana(12));
            }
            m_unsolvedText->setText(unsolved);
            m_unsolvedText->show();
        } else if (m_unsolvedText) {
            m_unsolvedText->hide();
        }
    }
    const QRectF text = m_resultText->boundingRect();
    // Centred, two text heights down. The line for unsolved boxes starts at the same x: with a
    // text height of 20 the two lie at y 40 and 80.
    m_resultText->setPos((area.width() - text.width()) / 2, 2 * text.height());
    if (m_unsolvedText)
        m_unsolvedText->setPos(m_resultText->x(), m_resultText->y() + text.height() + 20);
    toggleSolution();
}

// Needs m_solution, which evaluate creates before it calls this.
void DragAndDropManager2::toggleSolution()
{
    if (m_exercise->isVisible()) {
        m_solution->setPos(m_exercise->pos());
        m_solution->show();
        m_exercise->hide();
    } else {
        m_exercise->show();
        m_solution->hide();
    }
}

void DragAndDropManager2::hidePanels()
{
    // There is no result panel before the first evaluation.
    if (m_solution)
        m_solution->hide();
    m_exercise->hide();
}

QString DragAndDropManager2::resultText() const
{
    return m_resultText ? m_resultText->text() : QString();
}

// evaluate hides this text when nothing is unsolved but does not clear it, so an old wording may
// come back; unsolvedShown tells whether it counts.
QString DragAndDropManager2::unsolvedText() const
{
    return m_unsolvedText ? m_unsolvedText->text() : QString();
}

bool DragAndDropManager2::unsolvedShown() const
{
    return m_unsolvedText && m_unsolvedText->isVisible();
}

// LessonNext and LessonRepeat differ in one step: Next empties m_drawnKeywords, so slotAddNode
// draws a new set, while Repeat keeps the list and shows the same keywords again.
void DragAndDropManager2::handleItemClicked(int id)
{
    switch (id) {
    case LessonEnd: m_pictures->close(); break;
    case LessonNext:
        m_drawnKeywords.clear();
        hidePanels();
        slotClickedItem(LessonStart);
        break;
    case LessonCloseWindow:
    case LessonLeave:
        hidePanels();
        m_drawnKeywords.clear();
        break;
    case LessonRepeat:
        hidePanels();
        slotClickedItem(LessonStart);
        break;
    case LessonSolution: evaluate(); break;
    default: break;
    }
}

void DragAndDropManager2::lessonSceneRectChanged(const QRectF &) { }

void DragAndDropManager2::lessonViewResized(const QRectF &) { }

// Labels and boxes send the keyword id plus 1, hence the id - 1. The picture view is created on
// first use and then kept for later pictures.
void DragAndDropManager2::slotMouseDoubleClick(int id, QString text)
{
    const QString name = m_largePictures.value(id - 1);
    const QPixmap picture = m_pictures->pixmap(name, QStringLiteral("jpg"));
    if (!m_pictureView) {
        m_pictureView = std::make_unique<BildItem2>(nullptr);
        m_pictureView->viewerScene = m_scene.get();
        m_pictureView->buttonPixmaps.insert(0, createTextPixmap(tr("X"), QColor(), false));
        m_pictureView->buttonPixmaps.insert(1, createTextPixmap(tr("1:1"), QColor(), false));
    }
    m_pictureView->showPicture(picture, text, true);
}

// Writes the boxes and pins where they now stand and returns the path, or an empty string when
// there is no map, no title or the writing fails. m_boxAnchors is filled in tutor mode only, so
// outside it the file would have no keywords. The "_new" at the end keeps the file the lesson was
// read from.
QString DragAndDropManager2::writeLessonXml(bool rivarur)
{
    if (!m_mapEntry || m_selectedTitles.isEmpty())
        return QString();
    const QString title = m_selectedTitles.first();
    const QString path
        = lessonFileName(rivarur ? QStringLiteral("G_") : QStringLiteral("A_"), title)
        + QStringLiteral("_new");
    LessonExport lesson;
    lesson.mapId = m_mapEntry->id;
    lesson.imageWidth = m_mapEntry->imageWidth;
    lesson.imageHeight = m_mapEntry->imageHeight;
    lesson.layers = m_lessonLayers;
    // A missing image size counts as 1, which avoids a division by zero.
    const double w = lesson.imageWidth > 0 ? lesson.imageWidth : 1;
    const double h = lesson.imageHeight > 0 ? lesson.imageHeight : 1;
    for (Anchor *box : qAsConst(m_boxAnchors)) {
        Arrow *arrow = box->firstArrow();
        // Without a band and its pin there is no point to export, so the box is left out.
        if (!arrow || !arrow->firstItem)
            continue;
        LessonExportKeyword k;
        k.name = box->correctName;
        k.categoryId = title;
        if (title == QLatin1String("Bilder")) {
            k.withPictures = true;
            k.pictureName = box->solutionText;
            k.thumbnail = m_thumbnails.value(box->id() - 1);
            k.large = m_largePictures.value(box->id() - 1);
        }
        // Stored as fractions: a pin at (1000, 500) on an image of 4000 x 2000 gives (0.25, 0.25).
        // This reverses toPixels in slotAddNode.
        const QPointF point = m_scene->sceneToMap(arrow->firstItem->scenePos());
        const QPointF boxPoint = m_scene->sceneToMap(box->scenePos());
        k.point = QPointF(point.x() / w, point.y() / h);
        k.box = QPointF(boxPoint.x() / w, boxPoint.y() / h);
        lesson.keywords.append(k);
    }
    // The leading :: picks the free function, which the member of the same name would hide.
    if (::writeLessonXml(path, lesson, rivarur))
        return path;
    // The author pressed the key for this file: a file that is not there must not go unnoticed.
    QGraphicsView *view = m_scene->views().value(0);
    showLessonInformation(view ? view->window() : nullptr, tr("Fehler"),
        tr("Die Aufgabendatei \"%1\" konnte nicht gespeichert werden.")
            .arg(QDir::toNativeSeparators(path)));
    return QString();
}
