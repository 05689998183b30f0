// The RivArur quiz ("Wo liegt …?"): a round asks a chosen number of places of the map shown in
// the active view. The pupil drags a target onto the map and checks in with "OK" or a double
// click; the quiz plants a waving flag on the true place, draws the red distance line and
// shows the grade's comment, the deviation in km and the points. A press on the target goes
// on; after the last place the lesson window shows the total.
//
// Two scenes: the quiz scene (map, start picture, target, flag, line), shown in the active map
// view while the quiz runs, and the base's item scene of the lesson window (the seven texts).
// Steps follow each other by short fades, single-shot timers and the ends of animations.
#pragma once

#include "catalogue/MapObjectInfo.h"
#include "lessons/GameController3.h"
#include "mapview/MoveZoomScene.h"

#include <QAbstractAnimation>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <memory>

class FahneItem;
class LabelItem;
class LineItem;
class NewTextItem2;
class QAnimationGroup;
class QGraphicsView;
class QTimer;
class RivArurModel;
class RivArurSounds;

class RivArurScene : public MoveZoomScene
{
    Q_OBJECT
public:
    RivArurScene();
};

class RivArurManager2 : public GameController3
{
    Q_OBJECT
public:
    // Keys of the pictures, texts, fade groups and blink timers.
    enum Key {
        GroupEnd = 0,
        GroupPlaceNameIn = 1,
        GroupQuestionOut = 2,
        GroupResultOut = 3,
        GroupQuestionIn = 5,
        GroupNext = 6,
        StartPicture = 7,
        OkButton = 9,
        Target = 10,
        TextQuestion = 15,
        TextPlaceName = 16,
        TextComment = 17,
        TextDeviation = 18,
        TextReminder = 19,
        TextProgress = 20,
        TextPoints = 21,
        BlinkTarget = 22,
        BlinkContinue = 23,
    };

    explicit RivArurManager2(QObject *parent = nullptr);
    ~RivArurManager2() override;

    void setView(QGraphicsView *view);
    QPixmap rivarurPixmap(const QString &name) const;
    void setItemHidden(int key, bool hidden);
    void layoutText(int key);
    QPointF placePosition() const;

    // For the lesson window, tests and the screenshot: read-only views of the quiz's parts.
    RivArurModel *scoring() const { return model.get(); }
    RivArurScene *quizScene() const { return gameScene.get(); }
    RivArurSounds *sounds() const { return soundPlayer; }
    LabelItem *picture(int key) const { return pictures.value(key); }
    NewTextItem2 *text(int key) const { return texts.value(key); }
    FahneItem *flagItem() const { return flag; }
    LineItem *lineItem() const { return distanceLine; }
    QTimer *blinkTimer(int key) const { return blinkTimers.value(key); }
    QList<MapObjectInfo> roundPlaces() const { return roundList; }
    MapObjectInfo askedPlace() const { return currentPlace; }
    bool isTargetActive() const { return targetActive; }
    bool isReadyForNext() const { return readyForNext; }
    // The text prepared when the pool holds fewer places than were chosen; empty otherwise.
    QString shortageText() const { return shortage; }

    // The three shortage texts by the number of places available.
    static QString shortageMessage(int chosen, int available);

    // Names of the 30 flag frames, in frame order.
    static QStringList flagFrameNames();

public slots:
    void slotSceneMoved();
    void slotNextGeoPoint();
    void slotBlinkingRivArurZielscheibe();
    void slotBlinkingRivArurZielscheibe2();
    void slotBlinkingRivArurZielscheibeWeiter();
    void slotAnimationBlinkingZielscheibe();
    void slotAnimationWeiterZielscheibe();
    void slotAnimationWoLiegtEnded();
    void slotAnimationKommentar();
    void slotButtonPressed();
    void slotButtonDoubleClicked();
    void slotSetKommentar();
    void slotActiveZielscheibe();
    void slotHideRivArurDistanceItems();

protected:
    bool startLesson() override;
    void endLesson() override;
    void resetRound() override;
    void beginRound() override;
    void showLessonMap() override;
    void handleItemClicked(int id) override;
    void lessonSceneRectChanged(const QRectF &rect) override;
    void lessonViewResized(const QRectF &rect) override;

private:
    void placeLessonWindow();
    void createPictures();
    void createTexts();
    void createBlinkTimers();
    void createFlagAndLine();
    void createAnimations();
    void hideRoundItems();
    void drawRound(int count);
    void evaluatePlacement();
    void endGame();
    void stopBlinkTimers();
    // Runs step after ms unless the round is ended or restarted first.
    void later(int ms, std::function<void()> step);
    void cancelPendingSteps();

    std::unique_ptr<RivArurModel> model;
    std::unique_ptr<RivArurScene> gameScene;
    RivArurSounds *soundPlayer = nullptr;
    QMap<int, LabelItem *> pictures;
    QMap<int, NewTextItem2 *> texts;
    QMap<int, QAnimationGroup *> animations;
    QMap<int, QTimer *> blinkTimers;
    LineItem *distanceLine = nullptr;
    FahneItem *flag = nullptr;
    MapObjectInfo currentPlace;
    QList<MapObjectInfo> roundList;
    QList<MapObjectInfo> workingList;
    QPointF targetCentre;
    QPointF placePoint;
    QString shortage;
    bool readyForNext = false;
    bool targetActive = false;
    // Set when the quiz file could not be read: the lesson window closes once it is up.
    bool closeAfterStart = false;
    bool evaluationPending = false;
    bool blinkPhase = true;
    bool targetBlinking = false;
    bool continuePhase = true;
    int roundNumber = 0;
    QPointer<QAbstractAnimation> startFade;
};
