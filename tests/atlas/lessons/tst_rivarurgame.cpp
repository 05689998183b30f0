// The RivArur quiz inside the program on the Germany sample map: a round of five places, each
// placed at a known distance, graded, commented and scored, the total at the end, the sounds
// requested at every step with no audio device present, a repeat with the same places, and a
// pool smaller than the chosen count. A grade-3 placement is left as build/tests/rivarur.png.
// First the lessons manager runs the sample's own quiz from its lessons list for one question.
#include "LessonTestTools.h"

#include "../../TestFolders.h"
#include "annotation/LabelItem.h"
#include "catalogue/LegendePage.h"
#include "catalogue/Legendeansicht.h"
#include "catalogue/Map.h"
#include "catalogue/MapEntry.h"
#include "catalogue/ZRMapManager.h"
#include "imagelib/LayerCompositor.h"
#include "lessons/LektionWidget.h"
#include "lessons/LektionenManager.h"
#include "lessons/LektionenWidget.h"
#include "lessons/LessonTypes.h"
#include "lessons/RivArurItems.h"
#include "lessons/RivArurManager2.h"
#include "lessons/RivArurModel.h"
#include "lessons/RivArurSounds.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/MapLayerView.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_Legendeansicht.h"
#include "ui_LektionWidget.h"
#include "ui_LektionenWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsSceneMouseEvent>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using lessontest::clickScene;

const QString Germany = QStringLiteral("900100_020_01_01");

using mapviewtest::app;
} // namespace

class tst_RivArurGame : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    // Places of the fixture lesson: a 5 x 2 grid in the middle half of the map image, in map
    // image pixels (no version text, imgwidth the map's own width).
    void writeLesson(int places)
    {
        const MapEntry *entry = view()->map()->entry();
        QVERIFY(entry);
        QVERIFY(QDir().mkpath(entry->lessonsFolder));
        QFile file(entry->lessonsFolder + QStringLiteral("/G_") + Germany
            + QStringLiteral("_Quiz_Test.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const int w = entry->imageWidth;
        const int h = entry->imageHeight;
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rivarur "
                                     "name=\"%1\" id=\"\" width=\"%2\" height=\"%3\" "
                                     "imgwidth=\"%2\" imgheight=\"%3\">\n")
                          .arg(Germany)
                          .arg(w)
                          .arg(h);
        // The quiz map without its lettering.
        xml += QStringLiteral("  <ebenen>land__rivers__borders</ebenen>\n");
        for (int i = 0; i < places; ++i) {
            xml += QStringLiteral("  <keyword id=\"%1\" name=\"Ort %1\" x=\"%2\" y=\"%3\"/>\n")
                       .arg(i)
                       .arg(w / 4 + (i % 5) * w / 10)
                       .arg(h / 4 + (i / 5) * h / 4);
        }
        xml += QStringLiteral("</rivarur>\n");
        QVERIFY(file.write(xml.toUtf8()) > 0);
    }

    // Prepares and starts the quiz as the lessons manager does.
    void start(int count)
    {
        MapExt *map = view()->map();
        game->setParentWidget(produkt()->skinManager());
        game->hideSolutionButton();
        game->setMapScale(float(map->scaleFactor()), float(map->lessonScale()));
        game->loadSilentMap(produkt()->mapManager()->mapEntryOf(Germany));
        game->setView(view()->view());
        game->setRequestedCount(count);
        game->setSelectedTitles({QStringLiteral("Quiz Test")});
        game->slotClickedItem(LessonStart);
    }

    QString text(int key) const { return game->text(key)->text(); }

    // Places the target at km from the asked place, checks in and waits for the result.
    void answer(float km, bool doubleClick) { lessontest::answerQuiz(game.get(), km, doubleClick); }

    std::unique_ptr<RivArurManager2> game;

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(produkt()->skinManager()));
        QVERIFY(mapviewtest::waitForMapInView(control(), Germany));
        writeLesson(6);
        game = std::make_unique<RivArurManager2>();
    }

    void cleanupTestCase()
    {
        if (game)
            game->slotClickedItem(LessonLeave);
        // The lessons manager puts the map scene back; here the test does.
        view()->view()->setScene(view()->scene());
        game.reset();
    }

    // Starts the sample's quiz of five "Orte" questions from the lessons list.
    static void startSampleQuiz(LektionenManager *manager)
    {
        manager->showTasksForMap(Germany);
        QVERIFY(manager->isListVisible());
        QVERIFY(manager->tasks().value(RivArurKind).contains(QStringLiteral("Orte")));
        LektionenWidget *list = manager->widget();
        const int kind = list->ui->cbLektion->findData(int(RivArurKind));
        QVERIFY(kind >= 0);
        list->ui->cbLektion->setCurrentIndex(kind);
        emit list->ui->cbLektion->activated(kind);
        Legendeansicht *orte = nullptr;
        for (Legendeansicht *row : list->ui->pageAufgaben->rows())
            if (row->entryVisible() && row->text() == QLatin1String("Orte"))
                orte = row;
        QVERIFY(orte);
        orte->form()->checkbox->setChecked(true);
        QCOMPARE(list->requestedCount(), 5);
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
    }

    // The lessons list of the map in view offers the sample's quiz; its start button runs it on
    // the map view, one placement is graded and scored, and ending puts the map back.
    void managerRunsTheSampleQuiz()
    {
        LektionenManager *manager = produkt()->lektionenManager();
        QGraphicsScene *mapScene = view()->view()->scene();
        startSampleQuiz(manager);
        if (QTest::currentTestFailed())
            return;
        LektionenWidget *list = manager->widget();

        RivArurManager2 *quiz = manager->rivArur();
        QVERIFY(manager->isLessonRunning());
        QVERIFY(!list->isVisible());
        QVERIFY(quiz->lessonWidget()->isVisible());
        QCOMPARE(view()->view()->scene(), static_cast<QGraphicsScene *>(quiz->quizScene()));
        QCOMPARE(quiz->roundPlaces().size(), 5);
        // The sample lesson names the land, rivers and borders chapters: the quiz map, loaded
        // a moment after the start, draws those three layers and no lettering.
        const auto drawn = [quiz] {
            MapLayerView *layers = quiz->quizScene()->layerView(0);
            QStringList files;
            for (int k = 0; k < layers->layerDefinitionCount(); ++k)
                files << QFileInfo(QString::fromLocal8Bit(layers->layerDefinitions()[k].path))
                             .completeBaseName()
                             .section(QLatin1Char('_'), 5);
            files.sort();
            return files;
        };
        QTRY_COMPARE_WITH_TIMEOUT(
            drawn(), (QStringList {"01_K_land_0", "02_K_grenzen_0", "03_K_fluesse_0"}), 10000);

        // A placement 2 grade units off is a grade 1.
        lessontest::answerQuiz(quiz, 2 * quiz->scoring()->gradeUnit(), false);
        QCOMPARE(
            quiz->text(RivArurManager2::TextProgress)->text(), QStringLiteral("Frage 1 von 5"));
        QCOMPARE(quiz->scoring()->grade(), 1u);
        QCOMPARE(quiz->scoring()->totalPoints(), 5);
        const QString comment = quiz->text(RivArurManager2::TextComment)->text();
        QVERIFY2(comment.endsWith(QStringLiteral(" 5 Punkte!")), qPrintable(comment));
        QCOMPARE(quiz->text(RivArurManager2::TextReminder)->text(),
            QStringLiteral("Wo liegt ") + quiz->askedPlace().name + QStringLiteral("?"));
        QVERIFY(quiz->roundPlaces().contains(quiz->askedPlace()));

        manager->closeLessons();
        QVERIFY(!manager->isLessonRunning());
        QVERIFY(!quiz->lessonWidget()->isVisible());
        QVERIFY(!list->isVisible());
        QCOMPARE(view()->view()->scene(), mapScene);
    }

    // A catalogue reload frees every map entry; the running quiz must not keep its old one.
    void catalogueReloadDuringQuiz()
    {
        LektionenManager *manager = produkt()->lektionenManager();
        startSampleQuiz(manager);
        if (QTest::currentTestFailed())
            return;
        RivArurManager2 *quiz = manager->rivArur();
        QVERIFY(manager->isLessonRunning());
        QCOMPARE(quiz->mapEntry(), produkt()->mapManager()->mapEntry(Germany));
        const QString lessonFile
            = quiz->lessonFileName(QStringLiteral("G_"), QStringLiteral("Orte"));
        QVERIFY(!lessonFile.isEmpty());

        QSignalSpy loaded(produkt()->mapManager(), &ZRMapManager::signalMapManagerFinished);
        QSignalSpy started(produkt()->skinManager(), &ZRSkinManager::signalInitialized);
        produkt()->reloadCatalogues();
        QCOMPARE(quiz->mapEntry(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(loaded.count() >= 1, 30000);
        QVERIFY(quiz->mapEntry());
        QCOMPARE(quiz->mapEntry(), produkt()->mapManager()->mapEntry(Germany));
        QCOMPARE(quiz->lessonFileName(QStringLiteral("G_"), QStringLiteral("Orte")), lessonFile);
        manager->closeLessons();
        QVERIFY(!manager->isLessonRunning());
        // The window puts the map back before the next test uses it.
        QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(view()->map()->mapId(), Germany, 30000);
    }

    // The quiz of another map whose file cannot be read does not start: the teacher is told
    // that its file could not be read (not that no place is available), the map comes back,
    // and nothing is asked from the places left over from the Germany round.
    void unreadableQuizIsNotStarted_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("removedAfterListing");
        // Cut off in the middle of a keyword, as a broken copy leaves it.
        QTest::newRow("cut off") << QByteArray("<?xml version=\"1.0\"?><rivarur name=\"e\" "
                                               "width=\"10\" height=\"10\"><keyword id=\"0\" "
                                               "name=\"Par")
                                 << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a drag-and-drop lesson")
            << QByteArray("<?xml version=\"1.0\"?><lesson name=\"e\"><keyword id=\"0\" "
                          "name=\"Paris\" x=\"1\" y=\"1\"/></lesson>")
            << false;
        QTest::newRow("removed after listing") << QByteArray("<rivarur/>") << true;
    }

    void unreadableQuizIsNotStarted()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, removedAfterListing);
        LektionenManager *manager = produkt()->lektionenManager();
        startSampleQuiz(manager);
        if (QTest::currentTestFailed())
            return;
        RivArurManager2 *quiz = manager->rivArur();
        QTRY_VERIFY_WITH_TIMEOUT(quiz->isTargetActive(), 15000);
        manager->closeLessons();
        QVERIFY(!manager->isLessonRunning());

        const QString europe = QStringLiteral("900100_010_01_01");
        auto back = qScopeGuard([this] { mapviewtest::waitForMapInView(control(), Germany); });
        QVERIFY(mapviewtest::waitForMapInView(control(), europe));
        QGraphicsScene *mapScene = view()->view()->scene();
        const MapEntry *entry = produkt()->mapManager()->mapEntry(europe);
        QVERIFY(entry);
        QFile file(
            entry->lessonsFolder + QStringLiteral("/G_") + europe + QStringLiteral("_Orte.xml"));
        auto remove = qScopeGuard([&file] { file.remove(); });
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(content), qint64(content.size()));
        file.close();

        manager->showTasksForMap(europe);
        LektionenWidget *list = manager->widget();
        QVERIFY(lessontest::tickCategory(list, RivArurKind, QStringLiteral("Orte")));
        if (removedAfterListing)
            QVERIFY(file.remove());
        QSignalSpy sounds(quiz->sounds(), &RivArurSounds::signalPlaying);
        QString told;
        QTimer::singleShot(0, this, [&told] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told = box->text();
                box->accept();
            }
        });
        QTest::mouseClick(list->ui->btnStartAufgabe, Qt::LeftButton);
        QCOMPARE(told,
            QStringLiteral("Die Aufgabe \"Orte\" kann nicht gestartet werden: ihre Datei \"%1\" "
                           "konnte nicht gelesen werden.")
                .arg(QDir::toNativeSeparators(file.fileName())));
        QVERIFY(!manager->isLessonRunning());
        QVERIFY(!quiz->lessonWidget()->isVisible());
        QCOMPARE(view()->view()->scene(), mapScene);
        QVERIFY(quiz->roundPlaces().isEmpty());
        QVERIFY(quiz->shortageText().isEmpty());
        // Nothing of a round follows: no start sound, no question.
        QVERIFY(
            !QTest::qWaitFor([&] { return sounds.count() > 0 || quiz->isTargetActive(); }, 1000));
    }

    void playsOneRoundOfFive()
    {
        QSignalSpy sounds(game->sounds(), &RivArurSounds::signalPlaying);
        start(5);
        QCOMPARE(game->roundPlaces().size(), 5);
        QSet<QString> names;
        for (const MapObjectInfo &p : game->roundPlaces())
            names.insert(p.name);
        QCOMPARE(names.size(), 5); // no place twice
        QVERIFY(game->lessonWidget()->isVisible());
        QCOMPARE(game->quizScene()->views().value(0), view()->view());

        const RivArurModel *model = game->scoring();
        const float u = model->gradeUnit();
        // Distances in the middle of the bands of grades 1, 2, 6, 3 and 5.
        const float distances[] = {2 * u, 20 * u, 400 * u, 50 * u, 140 * u};
        const uint grades[] = {1, 2, 6, 3, 5};
        const QStringList points {
            " 5 Punkte!", " 4 Punkte", " Keinen Punkt.", " Gute 3 Punkte!", " 1 Punkt."};
        const QStringList gradeSounds {
            "07_Note_1.wav", "08_Note_2.wav", "12_Note_6.wav", "09_Note_3.wav", "11_Note_5.wav"};
        for (int q = 0; q < 5; ++q) {
            answer(distances[q], q % 2 == 1);
            QCOMPARE(
                text(RivArurManager2::TextProgress), QStringLiteral("Frage %1 von 5").arg(q + 1));
            QCOMPARE(model->grade(), grades[q]);
            QVERIFY2(text(RivArurManager2::TextComment).endsWith(points.at(q)),
                qPrintable(text(RivArurManager2::TextComment)));
            QVERIFY(
                text(RivArurManager2::TextDeviation).startsWith(QStringLiteral("Abweichung: ")));
            QVERIFY(text(RivArurManager2::TextDeviation).endsWith(QStringLiteral(" km")));
            QCOMPARE(text(RivArurManager2::TextReminder),
                QStringLiteral("Wo liegt ") + game->askedPlace().name + QStringLiteral("?"));
            QVERIFY(sounds.last().at(0).toString().endsWith(gradeSounds.at(q)));
            FahneItem *flag = game->flagItem();
            QVERIFY(flag->isVisible() && flag->isRunning());
            QCOMPARE(game->lineItem()->opacity(), 1.0);
            QCOMPARE(game->lineItem()->line().p2(), flag->pos());
            if (q == 3) {
                // The flag runs on: a moment for the frame, as the screen never stands still.
                QTest::qWait(300);
                QWidget *window = produkt()->skinManager();
                const QPixmap shot = window->screen()->grabWindow(0);
                QVERIFY(!shot.isNull());
                QVERIFY(shot.save(testtools::buildPath("tests/rivarur.png")));
            }
            // A press on the target goes on.
            clickScene(game->quizScene(), game->picture(RivArurManager2::Target)->scenePos());
            QTRY_VERIFY_WITH_TIMEOUT(!game->flagItem()->isRunning(), 10000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(
            text(RivArurManager2::TextComment), QStringLiteral("RivArur beendet"), 10000);
        QCOMPARE(text(RivArurManager2::TextDeviation),
            QStringLiteral("Gesamtpunkte: %1").arg(5 + 4 + 0 + 3 + 1));
        QCOMPARE(model->totalPoints(), 13);
        // The end screen shows the total large and no question any more.
        for (int key : {RivArurManager2::TextQuestion, RivArurManager2::TextPlaceName,
                 RivArurManager2::TextReminder})
            QVERIFY(!game->text(key)->isVisible());
        const double total = game->text(RivArurManager2::TextDeviation)->boundingRect().height();
        for (int key : {RivArurManager2::TextProgress, RivArurManager2::TextPoints,
                 RivArurManager2::TextComment})
            QVERIFY(total > game->text(key)->boundingRect().height());

        QStringList files;
        for (const QList<QVariant> &s : qAsConst(sounds))
            files << s.at(0).toString().section(QLatin1Char('/'), -1);
        QCOMPARE(files.first(), QStringLiteral("01_RivArur_Start.wav"));
        QCOMPARE(files.last(), QStringLiteral("02_Runde_vorbei.wav"));
        for (const char *each : {"16_Fragestellung.wav", "05_Zielscheibe_blinkt.wav",
                 "14_Fahne_platziert.wav", "13_Weiter.wav"})
            QCOMPARE(files.count(QLatin1String(each)), 5);
        QVERIFY(sounds.first().at(0).toString().startsWith(GameController3::resourceFolder()));
    }

    void repeatAsksTheSamePlaces()
    {
        const QList<MapObjectInfo> before = game->roundPlaces();
        game->slotClickedItem(LessonRepeat);
        QCOMPARE(game->roundPlaces(), before);
        QTRY_VERIFY_WITH_TIMEOUT(game->isTargetActive(), 15000);
        QCOMPARE(game->askedPlace(), before.first());
        QCOMPARE(text(RivArurManager2::TextProgress), QStringLiteral("Frage 1 von 5"));
    }

    void smallPoolShortensTheRound()
    {
        // "Nächste Aufgabe" draws anew: 6 places in the file, 9 chosen.
        game->setRequestedCount(9);
        game->slotClickedItem(LessonNext);
        QCOMPARE(game->requestedCount(), 6);
        QCOMPARE(game->roundPlaces().size(), 6);
        QCOMPARE(game->shortageText(),
            QStringLiteral("Es wurden 9 ausgewählt. Leider stehen nur 6 zur Verfügung."));
        QTRY_VERIFY_WITH_TIMEOUT(game->isTargetActive(), 15000);
        QCOMPARE(text(RivArurManager2::TextProgress), QStringLiteral("Frage 1 von 6"));
        QCOMPARE(RivArurManager2::shortageMessage(3, 1),
            QStringLiteral("Es wurden 3 ausgewählt. Leider steht nur einer zur Verfügung."));
        QCOMPARE(RivArurManager2::shortageMessage(3, 0),
            QStringLiteral("Es wurden 3 ausgewählt. Leider steht keiner zur Verfügung."));
    }

    // The waiting target blinks between its two phase pictures, the result asks to go on with
    // the two "continue" pictures, and the planted flag waves its 30 frames in file order.
    void targetBlinksAndFlagWaves()
    {
        QTRY_VERIFY_WITH_TIMEOUT(game->isTargetActive(), 15000);
        LabelItem *target = game->picture(RivArurManager2::Target);
        const auto shows = [&](const char *name) {
            return target->pixmap().toImage() == game->rivarurPixmap(QLatin1String(name)).toImage();
        };
        for (const char *phase : {"gz01_phase_01", "gz01_phase_02", "gz01_phase_01"})
            QTRY_VERIFY2_WITH_TIMEOUT(shows(phase), phase, 5000);

        answer(2 * game->scoring()->gradeUnit(), false);
        for (const char *phase : {"weiter_phase_01", "weiter_phase_02", "weiter_phase_01"})
            QTRY_VERIFY2_WITH_TIMEOUT(shows(phase), phase, 5000);

        FahneItem *flag = game->flagItem();
        QCOMPARE(flag->frameTotal(), 30);
        for (int i = 0; i < 30; ++i) {
            const QString name = QStringLiteral("Fahne/fahne%1").arg(i, 4, 10, QChar('0'));
            const QImage shown = flag->frame(i).toImage();
            QVERIFY2(!shown.isNull(), qPrintable(name));
            QCOMPARE(shown, game->rivarurPixmap(name).toImage());
        }

        // Left while the target asks to go on: the next round's target comes as the plain
        // target, not with the arrow, until its blinking begins.
        QTest::mouseClick(game->lessonWidget()->ui->btnBeenden, Qt::LeftButton);
        start(5);
        QTRY_VERIFY_WITH_TIMEOUT(target->isVisible(), 15000);
        QVERIFY(shows("rivarur_zielscheibe"));
        QTRY_VERIFY_WITH_TIMEOUT(target->opacity() == 1.0, 5000);
        QVERIFY(!shows("weiter_phase_01") && !shows("weiter_phase_02"));
    }

    // "OK" pressed while the question is still shown checks nothing in; once it has gone, the
    // same press does.
    void okBeforeTheQuestionLeavesDoesNothing()
    {
        game->slotClickedItem(LessonLeave);
        start(5);
        LabelItem *target = game->picture(RivArurManager2::Target);
        LabelItem *ok = game->picture(RivArurManager2::OkButton);
        QTRY_VERIFY_WITH_TIMEOUT(game->blinkTimer(RivArurManager2::BlinkTarget)->isActive(), 15000);
        QVERIFY(!game->isTargetActive());
        clickScene(game->quizScene(), target->scenePos());
        QVERIFY(ok->isVisible());
        clickScene(game->quizScene(), ok->scenePos());
        QVERIFY(ok->isVisible());
        QVERIFY(target->flags() & QGraphicsItem::ItemIsMovable);
        QTRY_VERIFY_WITH_TIMEOUT(game->isTargetActive(), 5000);
        clickScene(game->quizScene(), ok->scenePos());
        QVERIFY(!game->isTargetActive());
        QVERIFY(!ok->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(game->isReadyForNext(), 10000);
    }

    // "Beenden" while the start picture fades or while a question is being put ends the quiz:
    // no later step of that round asks a question, shows or arms the target, blinks or sounds.
    void endingStopsThePendingSteps_data()
    {
        QTest::addColumn<bool>("duringQuestion");
        QTest::newRow("start picture") << false;
        QTest::newRow("question") << true;
    }

    void endingStopsThePendingSteps()
    {
        QFETCH(bool, duringQuestion);
        game->slotClickedItem(LessonLeave);
        start(5);
        LabelItem *target = game->picture(RivArurManager2::Target);
        if (duringQuestion)
            QTRY_VERIFY_WITH_TIMEOUT(target->isVisible(), 15000); // the place name fades in
        else
            QTRY_VERIFY_WITH_TIMEOUT(
                game->picture(RivArurManager2::StartPicture)->isVisible(), 15000);
        QVERIFY(!game->isTargetActive());
        QSignalSpy sounds(game->sounds(), &RivArurSounds::signalPlaying);
        QTest::mouseClick(game->lessonWidget()->ui->btnBeenden, Qt::LeftButton);
        QVERIFY(!game->lessonWidget()->isVisible());
        // The round would go on within 3.5 s: question, target, blinking, check-in.
        const bool resumed = QTest::qWaitFor(
            [&] {
                return !sounds.isEmpty() || target->isVisible() || target->opacity() > 0
                    || game->isTargetActive()
                    || game->blinkTimer(RivArurManager2::BlinkTarget)->isActive()
                    || game->text(RivArurManager2::TextQuestion)->isVisible();
            },
            5000);
        QVERIFY2(!resumed, sounds.isEmpty() ? "" : qPrintable(sounds.last().at(0).toString()));
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_RivArurGame>(argc, argv);
}

#include "tst_rivarurgame.moc"
