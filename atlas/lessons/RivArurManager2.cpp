/*
 * Runs a quiz round as a chain of short steps, each of which ends by starting a fade, a delayed
 * call or a wait for a click that leads to the next. A question fades in, the place name follows,
 * the target blinks, the pupil places it and confirms, the result appears with flag and line, and
 * a click on the target leads to the next question. The steps share the list of places still to
 * ask and the flags that say which click counts at the moment. Delayed steps carry the number of
 * their round, so an ended or restarted round cannot be continued by what it left behind.
 */
#include "lessons/RivArurManager2.h"

#include "annotation/LabelItem.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "core/AppContext.h"
#include "core/ProduktContext.h"
#include "lessons/DragDropItems.h"
#include "lessons/LektionWidget.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurItems.h"
#include "lessons/RivArurModel.h"
#include "lessons/RivArurSounds.h"
#include "mainwindow/skin/IconStore.h"
#include "mainwindow/skin/MyUI.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewObject.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"

#include <QEasingCurve>
#include <QGraphicsView>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>

#include <cstdlib>

namespace {

constexpr int startDelayMs = 200;
constexpr int lessonStepDelayMs = 800;
constexpr int blinkDelayMs = 1200;
// Counted from the moment the place name starts to fade in, not from the start of the question.
constexpr int questionShownMs = 3000;
constexpr int blinkIntervalMs = 1000;
constexpr int fadeMs = 500;
constexpr int startFadeMs = 3000;
// Type sizes of the answer texts during a round and on the end screen. During a round the
// comment and deviation are as large as the status lines: at 7 points a pupil at the board
// cannot read them.
constexpr int answerPointSize = 12;
constexpr int endCommentPointSize = 11;
constexpr int endTotalPointSize = 19;
constexpr double startPictureZ = 501;

// The map shown in the active view; its layer file gives the quiz map its layers.
Map *activeMap()
{
    // Any link of this chain may be null; showLessonMap then leaves the layers as they are.
    auto *app = AppContext::instance();
    ProduktContext *produkt = app ? app->produkt() : nullptr;
    ZRViewControl *control = produkt ? produkt->viewControl() : nullptr;
    ZRViewObject *view = control ? control->activeView() : nullptr;
    return view ? view->map() : nullptr;
}

// Game pictures are no editable labels. They also start in scene coordinates, so a moved map does
// not carry them along until a step turns the map position on.
void switchOffEditing(LabelItem *item)
{
    item->showControls = false;
    item->showSelection = false;
    item->hoverCursor = false;
    item->setUseMapPosition(false);
}

} // namespace

RivArurScene::RivArurScene()
    : MoveZoomScene(QStringLiteral("RivArurScene"), nullptr)
{
}

RivArurManager2::RivArurManager2(QObject *parent)
    : GameController3(QStringLiteral("G_"), QStringLiteral("Rivarur"), parent)
    , model(std::make_unique<RivArurModel>())
    , gameScene(std::make_unique<RivArurScene>())
    , soundPlayer(new RivArurSounds(this))
{
    soundPlayer->setFolder(resourceFolder());
    connect(
        gameScene.get(), &MoveZoomScene::signalSceneMoved, this, &RivArurManager2::slotSceneMoved);
    // The order matters: createFlagAndLine reads the target's depth, and createAnimations takes
    // pointers to the texts, the target, the flag and the line.
    createPictures();
    createTexts();
    createBlinkTimers();
    createFlagAndLine();
    createAnimations();
}

RivArurManager2::~RivArurManager2()
{
    // Groups first: their animations point at items of both scenes.
    qDeleteAll(animations);
    animations.clear();
    qDeleteAll(blinkTimers);
    blinkTimers.clear();
    model.reset();
    roundList.clear();
    workingList.clear();
    // Takes the pictures, the flag and the line with it, since they were added to this scene. The
    // pointers to them dangle from here on.
    gameScene.reset();
    qDeleteAll(texts);
    texts.clear();
}

// Sizes are cut to whole pixels: a picture of 201 x 100 at a half scale of 0.5 becomes 100 x 50. A
// missing picture comes back null and unscaled.
QPixmap RivArurManager2::rivarurPixmap(const QString &name) const
{
    const QPixmap pixmap(QStringLiteral(":/rivarur/") + name + QStringLiteral(".png"));
    if (pixmap.isNull())
        return pixmap;
    const double half = MyUI::halfScale();
    return pixmap.scaled(int(pixmap.width() * half), int(pixmap.height() * half),
        Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The number is padded to two digits behind a fixed "00": 3 gives "Fahne/fahne0003" and 12 gives
// "Fahne/fahne0012".
QStringList RivArurManager2::flagFrameNames()
{
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << QStringLiteral("Fahne/fahne00")
                + (i < 10 ? QStringLiteral("0%1") : QStringLiteral("%1")).arg(i);
    return names;
}

// Three whole sentences instead of one with a number put in, because verb and noun differ for
// none, one and several. Five chosen and three available uses the last.
QString RivArurManager2::shortageMessage(int chosen, int available)
{
    if (available <= 0)
        return tr("Es wurden %1 ausgewählt. Leider steht keiner zur Verfügung.").arg(chosen);
    if (available == 1)
        return tr("Es wurden %1 ausgewählt. Leider steht nur einer zur Verfügung.").arg(chosen);
    return tr("Es wurden %1 ausgewählt. Leider stehen nur %2 zur Verfügung.")
        .arg(chosen)
        .arg(available);
}

// --- construction

void RivArurManager2::createPictures()
{
    auto *start
        = new LabelItem(rivarurPixmap(QStringLiteral("RivArur_landscape")), gameScene.get(), true);
    switchOffEditing(start);
    start->setFlag(QGraphicsItem::ItemIsMovable, false);
    start->setFlag(QGraphicsItem::ItemIsSelectable, false);
    start->setZValue(startPictureZ);
    start->setVisible(false);
    pictures.insert(StartPicture, start);

    auto *target = new LabelItem(
        rivarurPixmap(QStringLiteral("rivarur_zielscheibe")), gameScene.get(), true);
    // slotButtonPressed tells target and OK button apart by object name, so this text and the one
    // there must change together.
    target->setObjectName(QStringLiteral("Zielscheibe"));
    switchOffEditing(target);
    target->setFlag(QGraphicsItem::ItemIsSelectable, true);
    target->setFlag(QGraphicsItem::ItemIsMovable, false);
    target->setZValue(startPictureZ - 0.2);
    target->setOpacity(0);
    target->setVisible(false);
    const QRectF t = target->boundingRect();
    target->setPos(t.width() / 2, t.height() / 2);
    gameScene->storeItemPosition(target, target->pos());
    pictures.insert(Target, target);

    auto *ok = new LabelItem(createTextPixmap(tr("OK"), QColor(), true), nullptr, false);
    ok->setObjectName(QStringLiteral("RivArurEinchecken"));
    switchOffEditing(ok);
    // As a child of the target the button moves with it, disappears with it and is multiplied by
    // its opacity. It needs no scene of its own, and its position below is in the target's
    // coordinates: centred, half its height under the lower edge.
    ok->setParentItem(target);
    ok->setFlag(QGraphicsItem::ItemIsMovable, false);
    ok->setZValue(startPictureZ + 0.2);
    ok->setOpacity(0);
    const double h9 = ok->boundingRect().height();
    ok->setPos(t.x() + t.width() / 2, t.y() + t.height() + h9 / 2);
    pictures.insert(OkButton, ok);

    connect(target, &LabelItem::mousePressed, this, &RivArurManager2::slotButtonPressed);
    connect(
        target, &LabelItem::mouseDoubleClicked, this, &RivArurManager2::slotButtonDoubleClicked);
    connect(ok, &LabelItem::mousePressed, this, &RivArurManager2::slotButtonPressed);
}

void RivArurManager2::createTexts()
{
    struct Spec
    {
        int key;
        QString text;
        int pointSize;
        double opacity;
        bool visible;
    };
    // Creation order as the window stacks them: progress before reminder.
    const Spec specs[] = {
        {TextQuestion, tr("Wo liegt"), 11, 0, true},
        {TextPlaceName, tr("Berlin"), 19, 0, true},
        {TextComment, tr("Das war gut!"), answerPointSize, 0, true},
        {TextDeviation, tr("Abweichung: 5 km"), answerPointSize, 1, false},
        {TextProgress, tr("Frage 0 von 5"), 12, 0, true},
        {TextReminder, tr("Wo liegt"), 12, 0, true},
        {TextPoints, tr("0 Punkte"), 12, 0, true},
    };
    for (const Spec &s : specs) {
        auto *item = new NewTextItem2(s.text, nullptr, itemScene());
        QFont font;
        font.setPointSize(s.pointSize);
        item->setPointSizeOf(font);
        // Leans on the order of the keys: those up to TextDeviation lie one step under the status
        // lines.
        item->setZValue(startPictureZ + (s.key <= TextDeviation ? 0.1 : 0.2));
        item->setOpacity(s.opacity);
        item->setVisible(s.visible);
        texts.insert(s.key, item);
    }
}

// The timers have no parent and are deleted in the destructor. They repeat until stopBlinkTimers
// or a click on the target stops them.
void RivArurManager2::createBlinkTimers()
{
    auto make = [this](int key, const char *slot) {
        auto *timer = new QTimer();
        timer->setInterval(blinkIntervalMs);
        connect(timer, SIGNAL(timeout()), this, slot);
        blinkTimers.insert(key, timer);
    };
    make(BlinkTarget, SLOT(slotAnimationBlinkingZielscheibe()));
    make(BlinkContinue, SLOT(slotAnimationWeiterZielscheibe()));
}

void RivArurManager2::createFlagAndLine()
{
    const double s = MyUI::scale();
    const double targetZ = pictures.value(Target)->zValue();
    distanceLine = new LineItem(gameScene.get());
    distanceLine->setFlag(QGraphicsItem::ItemIsMovable, false);
    distanceLine->setFlag(QGraphicsItem::ItemIsSelectable, false);
    distanceLine->setUseMapPosition(false);
    distanceLine->setZValue(targetZ - 0.06);
    distanceLine->setOpacity(0);
    // The width is cut to whole pixels: scale 1 gives 3, scale 1.5 gives 4.
    distanceLine->linePen = QPen(QColor(Qt::red), int(3 * s));
    const QRectF empty = distanceLine->boundingRect();
    distanceLine->setPos(empty.width() / 2, empty.height() / 2);

    QList<QPixmap> frames;
    for (const QString &name : flagFrameNames())
        frames << rivarurPixmap(name);
    flag = new FahneItem(gameScene.get());
    flag->setFlag(QGraphicsItem::ItemIsMovable, false);
    flag->setFlag(QGraphicsItem::ItemIsSelectable, false);
    flag->setUseMapPosition(false);
    flag->setFrames(frames);
    // Read after setFrames, which gives the flag its size. For a rectangle of 200 x 120 at scale 1
    // the transform below shifts by 81 and -49, so the point 19 from the left and 109 from the top
    // of the picture lands on the flag's position.
    const QRectF r = flag->boundingRect();
    flag->setPos(r.width() / 2, r.height() / 2);
    flag->setZValue(targetZ - 0.05);
    flag->setVisible(false);
    // The pole's foot stands on the flag's position.
    flag->setTransform(
        QTransform::fromTranslate(r.width() / 2 - 19 * s, r.height() / 2 - 109 * s), true);
}

// Builds the fades that link the steps. No start value is set, so a fade begins at whatever
// opacity the item has when its group starts. The next step hangs on the finished() signal of one
// animation in the group; stopping a group early does not emit it, which is what lets
// cancelPendingSteps break the chain.
void RivArurManager2::createAnimations()
{
    auto fade = [](QObject *item, double end) {
        auto *a = new QPropertyAnimation(item, "opacity", item);
        a->setEasingCurve(QEasingCurve::InQuad);
        a->setDuration(fadeMs);
        a->setEndValue(end);
        return a;
    };
    // Groups are kept for the whole life of the manager and started again for each question, so
    // they must be started with KeepWhenStopped. Adding a fade hands it over to its group.
    auto group = [this](int key) {
        auto *g = new QParallelAnimationGroup();
        animations.insert(key, g);
        return g;
    };
    NewTextItem2 *t15 = texts.value(TextQuestion);
    NewTextItem2 *t16 = texts.value(TextPlaceName);
    NewTextItem2 *t17 = texts.value(TextComment);
    NewTextItem2 *t18 = texts.value(TextDeviation);
    LabelItem *target = pictures.value(Target);

    // Nothing is connected to this group: the round ends with it.
    QAnimationGroup *g0 = group(GroupEnd);
    g0->addAnimation(fade(t17, 1));
    g0->addAnimation(fade(t18, 1));
    g0->addAnimation(fade(target, 0));
    g0->addAnimation(fade(flag, 0));

    QAnimationGroup *g1 = group(GroupPlaceNameIn);
    QPropertyAnimation *nameIn = fade(t16, 1);
    g1->addAnimation(nameIn);
    connect(nameIn, SIGNAL(finished()), this, SLOT(slotBlinkingRivArurZielscheibe()));

    QAnimationGroup *g2 = group(GroupQuestionOut);
    QPropertyAnimation *nameOut = fade(t16, 0);
    g2->addAnimation(nameOut);
    g2->addAnimation(fade(t15, 0));
    // Not before the question has gone does a placement count.
    connect(nameOut, SIGNAL(finished()), this, SLOT(slotActiveZielscheibe()));

    QAnimationGroup *g3 = group(GroupResultOut);
    QPropertyAnimation *commentOut = fade(t17, 0);
    g3->addAnimation(commentOut);
    g3->addAnimation(fade(t18, 0));
    connect(commentOut, SIGNAL(finished()), this, SLOT(slotHideRivArurDistanceItems()));

    QAnimationGroup *g5 = group(GroupQuestionIn);
    QPropertyAnimation *questionIn = fade(t15, 1);
    g5->addAnimation(questionIn);
    connect(questionIn, SIGNAL(finished()), this, SLOT(slotAnimationWoLiegtEnded()));

    // All three fades last equally long, so the end of the flag's fade stands for the whole group.
    QAnimationGroup *g6 = group(GroupNext);
    QPropertyAnimation *flagOut = fade(flag, 0);
    g6->addAnimation(flagOut);
    g6->addAnimation(fade(distanceLine, 0));
    g6->addAnimation(fade(target, 0));
    connect(flagOut, SIGNAL(finished()), this, SLOT(slotNextGeoPoint()));
}

// --- set-up and the base's operations

void RivArurManager2::setView(QGraphicsView *view)
{
    if (!view)
        return;
    setLessonScene(gameScene.get());
    // The scene gets the size of the view in pixels, starting at 0, 0. In a view of 1200 x 800 the
    // middle used for start picture and target is 600, 400.
    gameScene->setSceneRect(0, 0, view->geometry().width(), view->geometry().height());
    view->setScene(gameScene.get());
}

// Clears what an earlier round left, loads the lesson file of the first ticked category and fills
// the list of places. It returns false when nothing is ticked; a file that cannot be read still
// returns true, because the lesson must start before closeAfterStart can end it.
bool RivArurManager2::startLesson()
{
    const QStringList titles = selectedTitles();
    if (titles.isEmpty())
        return false;
    lessonWidget()->adjustHeight();
    placeLessonWindow();
    const QRectF area = gameScene->sceneRect();
    pictures.value(StartPicture)->setPos(area.width() / 2, area.height() / 2);
    // hideRoundItems does not cover the line, so it is hidden separately here and in endLesson.
    distanceLine->setOpacity(0);
    setItemHidden(OkButton, true);
    setItemHidden(TextReminder, true);
    setItemHidden(TextPoints, true);
    setItemHidden(TextProgress, true);
    hideRoundItems();
    cancelPendingSteps();
    // A restart in the middle of a question must not let the old question be checked in.
    targetActive = false;
    targetBlinking = false;
    readyForNext = false;
    // A round left while the target asked to go on must not open with that arrow.
    pictures.value(Target)->setPixmap(rivarurPixmap(QStringLiteral("rivarur_zielscheibe")));
    // Both blinks begin with their first picture again, wherever the last round stopped.
    blinkPhase = true;
    continuePhase = true;
    // Translated like the quiz's other texts, so the English interface asks in English.
    texts.value(TextReminder)->setText(tr("Wo liegt") + QStringLiteral("?"));

    const MapEntry *entry = mapEntry();
    const QString file = lessonFileName(QStringLiteral("G_"), titles.first());
    const bool read
        = model->load(file, entry ? entry->imageWidth : 0, entry ? entry->imageHeight : 0);
    if (!model->isLoaded())
        return true;
    if (!read) {
        // A file that cannot be read is no quiz without places: the teacher learns why, and
        // the lesson ends as soon as its window is up.
        shortage.clear();
        closeAfterStart = true;
        showLessonInformation(m_parentWidget, tr("Warnung"),
            tr("Die Aufgabe \"%1\" kann nicht gestartet werden: ihre Datei \"%2\" konnte "
               "nicht gelesen werden.")
                .arg(titles.first(), file));
        return true;
    }
    // The distances are worked out from these scales, so they are set before a placement can be
    // evaluated.
    model->setScale(scaleFactor(), lessonScale());

    int n = requestedCount();
    shortage.clear();
    if (model->count() < n) {
        shortage = shortageMessage(n, model->count());
        n = model->count();
        // With 10 chosen and 6 in the file, the count itself becomes 6. The progress line then
        // says "von 6" and its numbering fits the list.
        setRequestedCount(n);
        // Shown until the first question; the round goes on with what there is.
        NewTextItem2 *note = texts.value(TextComment);
        note->setText(shortage);
        layoutText(TextComment);
        setItemHidden(TextComment, false);
    }
    workingList.clear();
    // roundList keeps the whole round while workingList is used up question by question. If
    // roundList is still filled, the same places are asked again in the same order; LessonNext
    // empties it first to get a new draw.
    if (roundList.isEmpty())
        drawRound(n);
    else
        workingList = roundList;

    soundPlayer->play(RivArurSounds::Start);
    later(startDelayMs, [this] { slotLadeStummeKarte(); });
    return true;
}

void RivArurManager2::placeLessonWindow()
{
    // Centred in the main window the lesson window would cover the target, which waits in
    // the middle of the map: it opens in the map view's top right corner instead.
    LektionWidget *window = lessonWidget();
    QGraphicsView *view = gameScene->views().value(0);
    // A window already on screen stays where the user put it.
    if (window->isVisible() || !view || !view->isVisible())
        return;
    const int margin = int(10 * MyUI::scale());
    const QRect area(view->mapToGlobal(QPoint(0, 0)), view->size());
    // Before its first show the window's layout has not yet widened it to the footer.
    const int width = window->size().expandedTo(window->minimumSizeHint()).width();
    // QRect::right() is one less than left plus width, hence the + 1. A view from 0 to 999 with
    // margin 10 and a window 300 wide gives x = 690.
    window->move(area.right() + 1 - margin - width, area.top() + margin);
}

// Draws without repetition: each drawn place is removed from the model, and the loop ends early if
// the model runs empty.
void RivArurManager2::drawRound(int count)
{
    const MapEntry *entry = mapEntry();
    const bool relative = !model->version().isEmpty();
    for (int k = 0; k < count && model->count() > 0; ++k) {
        // Unseeded rand(), as everywhere in the lessons.
        const int i = std::rand() % model->count();
        MapObjectInfo place = model->nextQuestion(i);
        // Files with a version give positions as fractions of the image: x = 0.25 on an image 4000
        // wide becomes 1000. Files without one are converted later, in placePosition, so no place
        // is scaled twice.
        if (relative && entry) {
            place.x *= entry->imageWidth;
            place.y *= entry->imageHeight;
            place.anchorEnd.rx() *= entry->imageWidth;
            place.anchorEnd.ry() *= entry->imageHeight;
        }
        roundList.append(place);
        workingList.append(place);
        model->removeAt(i);
    }
}

// Leaves roundList alone, so a later start can repeat the round. Pending steps are cancelled
// first, or one of them could show an item again after it was hidden here.
void RivArurManager2::endLesson()
{
    cancelPendingSteps();
    hideRoundItems();
    setItemHidden(OkButton, true);
    setItemHidden(TextReminder, true);
    setItemHidden(TextPoints, true);
    setItemHidden(TextProgress, true);
    distanceLine->setOpacity(0);
    resetRound();
}

// Runs a step after a delay unless the round has changed meanwhile. A step planned in round 3 is
// dropped once cancelPendingSteps has made it round 4. The manager is the timer's context, so
// nothing runs after its destruction.
void RivArurManager2::later(int ms, std::function<void()> step)
{
    QTimer::singleShot(ms, this, [this, step = std::move(step), round = roundNumber] {
        if (round == roundNumber)
            step();
    });
}

void RivArurManager2::cancelPendingSteps()
{
    // A round that was ended or restarted must not go on by the timers and fades it left
    // behind: on the map still shown, or into the next round's questions.
    ++roundNumber;
    for (QAnimationGroup *group : qAsConst(animations))
        group->stop();
    if (startFade)
        startFade->stop();
    // A stopped fade leaves the picture half transparent over the map, so it is hidden outright.
    pictures.value(StartPicture)->setVisible(false);
    flag->stop();
}

void RivArurManager2::resetRound()
{
    // The blink timers repeat on their own and are not reached by cancelPendingSteps.
    stopBlinkTimers();
}

void RivArurManager2::stopBlinkTimers()
{
    blinkTimers.value(BlinkTarget)->stop();
    blinkTimers.value(BlinkContinue)->stop();
}

// Puts the lesson's map into the quiz scene and then reduces it to the layers named in the lesson
// file. If the file names none, or the layer table cannot be had, the map keeps the layers it has.
void RivArurManager2::showLessonMap()
{
    const MapEntry *entry = mapEntry();
    if (entry) {
        gameScene->setMap(entry->idxPath, false);
        gameScene->setFitPending(true);
        gameScene->setFitFlag(true);
    }
    const QStringList layers = model->layers();
    if (selectedTitles().isEmpty() || layers.isEmpty())
        return;
    Map *map = activeMap();
    if (!map)
        return;
    int count = 0;
    const LayerDefinition *table = map->loadLayerFile(layers, map->layerFilePath(), count);
    if (!table)
        return;
    gameScene->prepareLayerChange();
    gameScene->setLayerDefinitions(table, count, 0);
    gameScene->requestRedraw();
    // Posted to the event loop, so this repaint comes after the current call has finished.
    QTimer::singleShot(0, gameScene.get(), SLOT(update()));
}

void RivArurManager2::beginRound()
{
    // Comment and deviation go back to their small type after an end screen.
    for (int key : {int(TextComment), int(TextDeviation)}) {
        QFont font;
        font.setPointSize(answerPointSize);
        texts.value(key)->setPointSizeOf(font);
    }
    // Comes before the first question, which shows the total of points and asks whether the last
    // question was taken.
    model->reset();
    LabelItem *start = pictures.value(StartPicture);
    start->setVisible(true);
    start->setOpacity(1);
    layoutText(TextReminder);
    // Made anew for each round and deleted when it stops, unlike the kept groups. startFade holds
    // on to it so that cancelPendingSteps can stop it, and its regular end asks the first
    // question.
    auto *fade = new QPropertyAnimation(start, "opacity", start);
    fade->setEasingCurve(QEasingCurve::InQuad);
    fade->setDuration(startFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, SIGNAL(finished()), this, SLOT(slotNextGeoPoint()));
    startFade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Whatever was clicked, the target stops blinking first. LessonNext and LessonRepeat both lead to
// LessonStart; they differ in whether the drawn places are thrown away before.
void RivArurManager2::handleItemClicked(int id)
{
    stopBlinkTimers();
    switch (id) {
    case LessonStart:
        if (closeAfterStart) {
            // Cleared before closing, so the next start does not close its window as well.
            closeAfterStart = false;
            closeLessonWidget();
        }
        break;
    case LessonNext:
        roundList.clear();
        workingList.clear();
        slotClickedItem(LessonStart);
        break;
    case LessonLeave:
        roundList.clear();
        workingList.clear();
        break;
    case LessonRepeat: slotClickedItem(LessonStart); break;
    default: break;
    }
}

void RivArurManager2::lessonSceneRectChanged(const QRectF &)
{
    // Before a placement the target lies in scene coordinates and has nothing to follow. Once it
    // is tied to the map, items are moved first and the line is drawn between their new places.
    if (!pictures.value(Target)->useMapPosition())
        return;
    gameScene->updateItems();
    slotSceneMoved();
}

void RivArurManager2::lessonViewResized(const QRectF &)
{
    for (int key = TextQuestion; key <= TextPoints; ++key)
        layoutText(key);
}

// --- items and texts

void RivArurManager2::setItemHidden(int key, bool hidden)
{
    QGraphicsItem *item = nullptr;
    if (key < TextQuestion)
        item = pictures.value(key);
    else
        item = texts.value(key);
    if (!item)
        return;
    item->setOpacity(hidden ? 0 : 1);
    item->setVisible(!hidden);
}

void RivArurManager2::hideRoundItems()
{
    for (int key : {TextQuestion, TextPlaceName, TextComment, TextDeviation}) {
        texts.value(key)->setVisible(false);
        texts.value(key)->setOpacity(0);
    }
    LabelItem *target = pictures.value(Target);
    target->setVisible(false);
    target->setOpacity(0);
    flag->setVisible(false);
    flag->setOpacity(0);
}

// Places a text by the scene's size and its own, so it has to run again after each change of text,
// type size or view.
void RivArurManager2::layoutText(int key)
{
    NewTextItem2 *item = texts.value(key);
    if (!item || key < TextQuestion || key > TextPoints)
        return;
    const QRectF area = itemScene()->sceneRect();
    const double W = area.width();
    const double H = area.height();
    // A long place name is drawn smaller rather than run out of the window over the others.
    const QRectF own = item->boundingRect();
    const double room = W - 20;
    // The rectangle does not include the item's scale, so repeated calls do not shrink further. In
    // a window 1000 wide there is room for 980: a name 1400 wide gets scale 0.7 and starts at x =
    // 10.
    item->setScale(own.width() > room && room > 0 ? room / own.width() : 1.0);
    const double w = own.width() * item->scale();
    const double h = own.height() * item->scale();
    switch (key) {
    case TextQuestion:
    case TextComment: item->setPos((W - w) / 2, 40 + h / 2); break;
    case TextPlaceName:
        // Hangs under the question and needs that one laid out first. With a question 20 high at y
        // = 50, a name 30 high goes to 50 + 5 + 45 = 100. The deviation hangs under the comment in
        // the same way.
        item->setPos((W - w) / 2, texts.value(TextQuestion)->pos().y() + 5 + 1.5 * h);
        break;
    case TextDeviation:
        item->setPos((W - w) / 2, texts.value(TextComment)->pos().y() + 5 + 1.5 * h);
        break;
    case TextReminder: item->setPos(W - w - 10, int(H - 3 * h - 15)); break;
    case TextProgress: item->setPos(W - w - 10, int(H - 2 * h - 10)); break;
    case TextPoints: item->setPos(W - w - 10, int(H - h - 5)); break;
    default: break;
    }
}

// Gives the true place in pixels of the map's image. A file without a version refers to its own
// image: if that was 2000 wide and the map is 4000 wide, 100, 50 becomes 200, 100. The width alone
// sets the factor for both axes. Without a usable width or a map entry the position stays as read.
QPointF RivArurManager2::placePosition() const
{
    QPointF p(currentPlace.x, currentPlace.y);
    const MapEntry *entry = mapEntry();
    const QSizeF fileImage = model->imageSize();
    if (model->version().isEmpty() && fileImage.width() != -1 && fileImage.width() > 0 && entry)
        p *= entry->imageWidth / fileImage.width();
    return p;
}

// --- the round

void RivArurManager2::slotNextGeoPoint()
{
    pictures.value(StartPicture)->setVisible(false);
    setItemHidden(TextReminder, false);
    setItemHidden(TextPoints, false);
    setItemHidden(TextProgress, false);
    // Also removes the shortage note that startLesson may have put into this text.
    setItemHidden(TextComment, true);
    LabelItem *target = pictures.value(Target);
    // Undoes evaluatePlacement: the target can be dragged again and no longer follows the map.
    target->setFlag(QGraphicsItem::ItemIsMovable, true);
    target->setFlag(QGraphicsItem::ItemIsSelectable, true);
    target->setUseMapPosition(false);

    const int n = requestedCount();
    // The list still holds the place about to be asked: with n = 5, five left is question 1 and
    // two left is question 4. With none left the sum would be 6, and qMin keeps it at 5 for the
    // end screen.
    const int i = qMin(n, n - workingList.size() + 1);
    texts.value(TextProgress)->setText(tr("Frage %1 von %2").arg(i).arg(n));
    layoutText(TextProgress);
    texts.value(TextPoints)->setText(tr("%3 Punkte").arg(model->totalPoints()));
    layoutText(TextPoints);

    // An empty round (no places at all) ends at once instead of asking nothing.
    if (model->lastQuestionTaken() || workingList.isEmpty()) {
        lessonWidget()->slotClickedItem(LessonSolution);
        endGame();
        return;
    }
    // The places asked for must not lie under the map's panels; later questions keep the
    // pupil's own zoom.
    if (i == 1)
        fitMapIntoFreeRoom(gameScene.get());
    currentPlace = workingList.takeFirst();
    // Noted while the last question is being asked; the next call sees it and ends the game.
    if (workingList.isEmpty())
        model->setLastQuestionTaken(true);

    // Set for every question: the quiz outlives a change of the interface language.
    texts.value(TextQuestion)->setText(tr("Wo liegt"));
    layoutText(TextQuestion);
    setItemHidden(TextQuestion, false);
    // setItemHidden has just made the text opaque, and the fade needs it visible but transparent
    // to start from.
    texts.value(TextQuestion)->setOpacity(0);
    animations.value(GroupQuestionIn)->start(QAbstractAnimation::KeepWhenStopped);
    soundPlayer->play(RivArurSounds::Question);
}

// Brings in the place name and plans the end of the question. Counted from here, the name is full
// after 500 ms, the target blinks from 1700 ms, the question fades from 3000 ms, and from 3500 ms
// a placement is accepted.
void RivArurManager2::slotAnimationWoLiegtEnded()
{
    const QRectF area = gameScene->sceneRect();
    LabelItem *target = pictures.value(Target);
    // The target is put in the middle again but stays transparent until
    // slotBlinkingRivArurZielscheibe2.
    target->setPos(area.x() + area.width() / 2, area.y() + area.height() / 2);
    target->setVisible(true);

    NewTextItem2 *name = texts.value(TextPlaceName);
    name->setText(currentPlace.name + QStringLiteral("?"));
    layoutText(TextPlaceName);
    name->setVisible(true);
    animations.value(GroupPlaceNameIn)->start(QAbstractAnimation::KeepWhenStopped);
    QAnimationGroup *questionOut = animations.value(GroupQuestionOut);
    later(questionShownMs, [questionOut] { questionOut->start(); });
}

// The status line names the place from now on, since the large name and the question will fade
// while the pupil is still searching.
void RivArurManager2::slotBlinkingRivArurZielscheibe()
{
    // One translated sentence: English puts the name where German does, but need not.
    texts.value(TextReminder)->setText(tr("Wo liegt %1?").arg(currentPlace.name));
    layoutText(TextReminder);
    later(blinkDelayMs, [this] { slotBlinkingRivArurZielscheibe2(); });
}

void RivArurManager2::slotBlinkingRivArurZielscheibe2()
{
    blinkTimers.value(BlinkTarget)->start();
    pictures.value(Target)->setOpacity(1);
    // From now on a press on the target counts as picking it up.
    targetBlinking = true;
    soundPlayer->play(RivArurSounds::TargetBlinks);
}

void RivArurManager2::slotBlinkingRivArurZielscheibeWeiter()
{
    blinkTimers.value(BlinkContinue)->start();
}

// Runs once a second, so the plain target stays for the first second. The phase is set back to
// true when the blinking is stopped by a press, which makes the next blink begin with the first
// picture.
void RivArurManager2::slotAnimationBlinkingZielscheibe()
{
    pictures.value(Target)->setPixmap(rivarurPixmap(
        blinkPhase ? QStringLiteral("gz01_phase_01") : QStringLiteral("gz01_phase_02")));
    blinkPhase = !blinkPhase;
}

// Same alternation with the pictures that ask to go on.
void RivArurManager2::slotAnimationWeiterZielscheibe()
{
    pictures.value(Target)->setPixmap(rivarurPixmap(
        continuePhase ? QStringLiteral("weiter_phase_01") : QStringLiteral("weiter_phase_02")));
    continuePhase = !continuePhase;
}

void RivArurManager2::slotActiveZielscheibe()
{
    targetActive = true;
}

// What a press on the target does depends on the state: while it blinks, the press stops that and
// shows the OK button; when the result is shown, it starts the way to the next question. In
// between it does nothing here. The OK button counts once targetActive is set.
void RivArurManager2::slotButtonPressed()
{
    QObject *from = sender();
    if (!from)
        return;
    const QString name = from->objectName();
    LabelItem *target = pictures.value(Target);
    if (name == QLatin1String("Zielscheibe")) {
        if (targetBlinking) {
            targetBlinking = false;
            blinkTimers.value(BlinkTarget)->stop();
            target->setPixmap(rivarurPixmap(QStringLiteral("rivarur_zielscheibe")));
            blinkPhase = true;
            setItemHidden(OkButton, false);
        } else if (readyForNext) {
            blinkTimers.value(BlinkContinue)->stop();
            target->setPixmap(rivarurPixmap(QStringLiteral("rivarur_zielscheibe")));
            continuePhase = true;
            // Its end leads through slotHideRivArurDistanceItems and GroupNext to
            // slotNextGeoPoint.
            animations.value(GroupResultOut)->start(QAbstractAnimation::KeepWhenStopped);
        }
    } else if (name == QLatin1String("RivArurEinchecken")) {
        if (targetActive)
            evaluatePlacement();
    }
}

// A shortcut for the OK button, bound to the same condition.
void RivArurManager2::slotButtonDoubleClicked()
{
    if (targetActive)
        evaluatePlacement();
}

// Measures the distance between the target's centre and the true place, both in map coordinates,
// and ties the target to the map. The model keeps the result, from which the next two steps take
// comment, deviation, grade and points.
void RivArurManager2::evaluatePlacement()
{
    setItemHidden(OkButton, true);
    LabelItem *target = pictures.value(Target);
    targetCentre = target->mapToScene(target->boundingRect().center());
    // The centre is stored before mapPosition is read, so the distance is measured from where the
    // target was dropped.
    gameScene->storeItemPosition(target, targetCentre);
    const QPointF mine = target->mapPosition();
    const QPointF place = placePosition();
    model->setFlagDistance(mine.x(), mine.y(), place.x(), place.y());
    // Blocks a second evaluation of the same question by another OK or double click.
    targetActive = false;
    evaluationPending = true;

    target->setFlag(QGraphicsItem::ItemIsMovable, false);
    target->setUseMapPosition(true);
    // Stored again after the switch to map coordinates, so the target keeps its place on the map
    // when the pupil moves or zooms it.
    gameScene->storeItemPosition(target, target->pos());
    if (!targetActive && evaluationPending) {
        later(lessonStepDelayMs, [this] { slotSetKommentar(); });
        evaluationPending = false;
    }
}

// Prepares the result and plants the flag. Comment, deviation and line are made visible but still
// have opacity 0; slotAnimationKommentar reveals them 800 ms later, after the flag has been seen.
void RivArurManager2::slotSetKommentar()
{
    NewTextItem2 *comment = texts.value(TextComment);
    comment->setVisible(true);
    comment->setText(model->commentText());
    // The comment is laid out before the deviation, which takes its height from it.
    layoutText(TextComment);
    NewTextItem2 *deviation = texts.value(TextDeviation);
    deviation->setVisible(true);
    deviation->setText(model->deviationText());
    layoutText(TextDeviation);

    placePoint = gameScene->mapToScene(placePosition());
    // The flag follows the map from here on, and its position is stored right after it is set.
    flag->setUseMapPosition(true);
    flag->setPos(placePoint);
    gameScene->storeItemPosition(flag, flag->pos());
    flag->setOpacity(1);
    flag->setVisible(true);
    flag->start();

    distanceLine->setLine(QLineF(targetCentre, placePoint));
    distanceLine->setVisible(true);

    soundPlayer->play(RivArurSounds::FlagPlanted);
    later(lessonStepDelayMs, [this] { slotAnimationKommentar(); });
}

void RivArurManager2::slotAnimationKommentar()
{
    soundPlayer->playGrade(model->grade());
    texts.value(TextComment)->setOpacity(1);
    texts.value(TextDeviation)->setOpacity(1);
    distanceLine->setOpacity(1);
    // Until now the line showed the total before this question.
    texts.value(TextPoints)->setText(tr("%3 Punkte").arg(model->totalPoints()));
    layoutText(TextPoints);
    // Set together with the blinking arrow, so a press on the target leads on just when the arrow
    // says so.
    readyForNext = true;
    slotBlinkingRivArurZielscheibeWeiter();
}

void RivArurManager2::slotHideRivArurDistanceItems()
{
    soundPlayer->play(RivArurSounds::Next);
    // Cleared before the fade, so further presses on the vanishing target do not start the way on
    // a second time.
    readyForNext = false;
    animations.value(GroupNext)->start(QAbstractAnimation::KeepWhenStopped);
    flag->stop();
}

// Turns the answer texts into the end screen: the comment announces the end and the deviation
// carries the total. Type sizes are set before layoutText, which measures the text, and beginRound
// sets them back. Progress and points stay on screen.
void RivArurManager2::endGame()
{
    // The end screen is about the round: the last question leaves, the total takes the large
    // type the place names had.
    for (int key : {TextQuestion, TextPlaceName, TextReminder})
        setItemHidden(key, true);
    for (const auto &size : {std::make_pair(int(TextComment), endCommentPointSize),
             std::make_pair(int(TextDeviation), endTotalPointSize)}) {
        QFont font;
        font.setPointSize(size.second);
        texts.value(size.first)->setPointSizeOf(font);
    }
    NewTextItem2 *comment = texts.value(TextComment);
    comment->setText(tr("RivArur beendet"));
    // slotNextGeoPoint has just hidden this text completely. It must be visible for GroupEnd to
    // fade it in.
    comment->setVisible(true);
    layoutText(TextComment);
    NewTextItem2 *total = texts.value(TextDeviation);
    total->setText(tr("Gesamtpunkte: %1").arg(model->totalPoints()));
    total->setVisible(true);
    layoutText(TextDeviation);
    animations.value(GroupEnd)->start(QAbstractAnimation::KeepWhenStopped);
    flag->stop();
    soundPlayer->play(RivArurSounds::RoundOver);
}

void RivArurManager2::slotSceneMoved()
{
    // The scene is connected before the line is created, so a move during construction finds none.
    if (!distanceLine)
        return;
    // Flag and target have been moved with the map; the line stores its end points itself and is
    // drawn anew between them. While it is hidden there is nothing to follow.
    if (distanceLine->opacity() == 1.0 || distanceLine->isVisible())
        distanceLine->setLine(QLineF(pictures.value(Target)->pos(), flag->pos()));
}
