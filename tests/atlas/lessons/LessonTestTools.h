#pragma once
// What the lesson tests do as a pupil does: tick a category of the exercises window, read its
// rows, click the lesson's scene, answer a quiz question.
#include "../mapview/ProgramTestMain.h"

#include "annotation/LabelItem.h"

#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "lessons/RivArurManager2.h"
#include "lessons/RivArurModel.h"
#include "ui_Legendeansicht.h"
#include "ui_LektionenWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QStringList>
#include <QtTest>

namespace lessontest {

// Chooses the kind in the kind box and ticks the row shown as title.
inline bool tickCategory(LektionenWidget *list, int kind, const QString &title)
{
    const int index = list->ui->cbLektion->findData(kind);
    if (index < 0)
        return false;
    list->ui->cbLektion->setCurrentIndex(index);
    emit list->ui->cbLektion->activated(index);
    for (Legendeansicht *row : list->ui->pageAufgaben->rows()) {
        if (row->entryVisible() && row->text() == title) {
            row->form()->checkbox->setChecked(true);
            return true;
        }
    }
    return false;
}

inline QStringList visibleRows(LektionenWidget *list)
{
    QStringList rows;
    for (Legendeansicht *row : list->ui->pageAufgaben->rows())
        if (row->entryVisible())
            rows << row->text();
    return rows;
}

// A left press (twice: a double click) on a lesson's scene, as the map view hands it over.
inline void clickScene(QGraphicsScene *scene, const QPointF &at, bool twice = false)
{
    const QEvent::Type types[]
        = {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease,
            QEvent::GraphicsSceneMouseDoubleClick, QEvent::GraphicsSceneMouseRelease};
    for (int i = 0; i < (twice ? 4 : 2); ++i) {
        QGraphicsSceneMouseEvent event(types[i]);
        event.setScenePos(at);
        event.setButtonDownScenePos(Qt::LeftButton, at);
        event.setButton(Qt::LeftButton);
        event.setAccepted(false);
        event.setButtons(
            types[i] == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(scene, &event);
    }
}

// Places the quiz's target at km from the asked place as the pupil drags it, checks in with
// "OK" or a double click and waits for the result.
inline void answerQuiz(RivArurManager2 *quiz, float km, bool doubleClick)
{
    QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
    LabelItem *target = quiz->picture(RivArurManager2::Target);
    RivArurScene *scene = quiz->quizScene();
    // The first press stops the blinking and shows "OK".
    clickScene(scene, target->scenePos());
    QVERIFY(quiz->picture(RivArurManager2::OkButton)->isVisible());
    const float pixels = km * 1000.0f / quiz->scoring()->scale();
    const QPointF place = quiz->placePosition();
    target->setPos(scene->mapToScene(place + QPointF(pixels * 0.6, pixels * 0.8)));
    if (doubleClick)
        clickScene(scene, target->scenePos(), true);
    else
        clickScene(scene, quiz->picture(RivArurManager2::OkButton)->scenePos());
    QVERIFY(!quiz->isTargetActive());
    QTRY_VERIFY_WITH_TIMEOUT(quiz->isReadyForNext(), 10000);
}

class LessonsFixture : public mapviewtest::ProgramFixture
{
protected:
    LektionenManager *lessons() const { return produkt()->lektionenManager(); }

    // The map's lessons button, as the map view's title bar sends it.
    void openExercises(const QString &mapId)
    {
        control()->slotShowAufgaben(mapId);
        QTRY_VERIFY_WITH_TIMEOUT(lessons()->isListVisible(), 10000);
    }
};

} // namespace lessontest
