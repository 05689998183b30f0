// Runs a test class inside the program itself, started on a copy of the sample edition in
// folders of its own, once the program's event loop runs.
#pragma once

#include "../../TestFolders.h"
#include "annotation/NotizItem.h"
#include "browser/UbersichtenWidget2.h"
#include "catalogue/Map.h"
#include "core/Settings.h"
#include "drawing/PaintItemManager.h"
#include "mapview/LocatorWidget.h"
#include "mapview/MainGraphicsView.h"
#include "mapview/ViewScene2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRApplication.h"
#include "shell/ZRPlattform2.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace mapviewtest {

// The program object, which a test run inside the program reaches from everywhere.
inline ZRApplication *app()
{
    return ZRApplication::instance();
}

// Waits until the view has its map, no tile pending and no update queued.
inline bool settleView(ZRViewObject *v);

// The base of a test class run by runInProgram: the folders of the run and the program's
// objects as the test finds them.
class ProgramFixture : public QObject
{
public:
    // The folders of this run, set by runInProgram.
    QTemporaryDir *root = nullptr;

protected:
    ZRProdukt *produkt() const { return app()->produkt(); }
    ZRSkinManager *window() const { return produkt()->skinManager(); }
    ZRViewControl *control() const { return produkt()->viewControl(); }
    ZRViewObject *view() const { return control()->activeView(); }
    bool settle() { return settleView(view()); }

    // The editor window of the first note on the active view, if it has one.
    NotizWidget *shownNote()
    {
        PaintItemManager *drawing = view()->drawingController();
        for (QGraphicsItem *item : drawing->itemList()) {
            if (auto *note = dynamic_cast<NotizItem5 *>(item))
                return note->noteWidget();
        }
        return nullptr;
    }

    static QRect globalRect(const QWidget *w)
    {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    static QString describe(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
};

// Whether the map browser greeted the user once the start-up had ended.
inline bool browserOpenAtStart = false;

// The program starts on the map browser; tests begin on the map, as a pupil who picked one.
inline void waitForStartAndCloseBrowser(ZRApplication *application)
{
    ZRProdukt *produkt = application->produkt();
    if (!QTest::qWaitFor([&] { return produkt->initialized; }, 60000))
        return;
    ZRSkinManager *window = produkt->skinManager();
    browserOpenAtStart = QTest::qWaitFor(
        [&] { return window->hasUbersichtenWidget() && window->ubersichtenWidget()->isVisible(); },
        5000);
    window->closeUbersichten();
    QTest::qWait(50);
}

inline bool settleView(ZRViewObject *v)
{
    ViewScene2 *scene = v->scene();
    // Bounded by time, not by rounds: a busy machine takes longer for each round.
    QElapsedTimer clock;
    clock.start();
    do {
        v->view()->viewport()->update();
        QTest::qWait(10);
        if (scene->isLoaded() && !scene->hasPendingTiles()
            && !scene->isSceneTimerActive(ViewScene2::UpdateTimer))
            return true;
    } while (!clock.hasExpired(30000));
    return false;
}

// Asks the view control for the map and waits until the active view shows it.
// A line drawn with the mouse across the view's middle, as a pupil drags it; true once the
// view holds a drawing. The pointer tool is chosen again afterwards.
inline bool drawLineWithMouse(ZRViewObject *v)
{
    PaintItemManager *drawing = v->drawingController();
    drawing->setPaintMode(PaintItem::Line);
    QWidget *viewport = v->view()->viewport();
    const QPoint from = viewport->rect().center() - QPoint(150, 60);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= 10; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(20 * i, 8 * i)), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, from + QPoint(200, 80));
    const bool drawn = QTest::qWaitFor([drawing] { return drawing->hasDrawingItems(); });
    drawing->setPaintMode(PaintItem::Pointer);
    return drawn;
}

// The navigator's frame dragged with the mouse from its middle by delta, in a few steps, as a
// pupil drags it with the given button in the panel's view that shows it; false when no view
// shows it.
inline bool dragNavigatorFrame(
    LocatorWidget *navigator, const QPoint &delta, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsView *view = nullptr;
    for (QGraphicsView *v : navigator->frame()->scene()->views()) {
        if (v->isVisible())
            view = v;
    }
    if (!view)
        return false;
    QWidget *viewport = view->viewport();
    const QPoint from = view->mapFromScene(navigator->frame()->sceneBoundingRect().center());
    QTest::mousePress(viewport, button, Qt::NoModifier, from);
    for (int i = 1; i <= 4; ++i) {
        const QPoint at = from + delta * i / 4;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(viewport->mapToGlobal(at)),
            Qt::NoButton, button, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, button, Qt::NoModifier, from + delta);
    return true;
}

inline bool waitForMapInView(ZRViewControl *control, const QString &id)
{
    control->slotChangeMapView(id);
    auto shows = [&] {
        ZRViewObject *v = control->activeView();
        return v->map() && v->map()->mapId() == id;
    };
    return QTest::qWaitFor(shows, 60000);
}

// What answerNextBox saw of the box it answered; stop ends the polling where no box came.
struct BoxAnswer
{
    bool answered = false;
    QString title;
    QString text;
    bool stop = false;
};

// Answers the next modal message box with answer. Polled, so a box that a loaded machine
// brings up late is still found, for up to timeout ms or until stop is set.
inline std::shared_ptr<BoxAnswer> answerNextBox(
    QMessageBox::StandardButton answer, int timeout = 30000)
{
    auto seen = std::make_shared<BoxAnswer>();
    auto *poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(50);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        if (seen->stop || clock->hasExpired(timeout)) {
            poll->deleteLater();
        } else if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                   box && box->button(answer)) {
            poll->deleteLater();
            seen->title = box->windowTitle();
            seen->text = box->text();
            seen->answered = true;
            box->button(answer)->click();
        }
    });
    poll->start();
    return seen;
}

// Test needs a member `QTemporaryDir *root`, the folders of this run. The display runs at
// `dpi` logical DPI, the program at the matching scale. `prepare` runs once the program is
// initialised, before its start checks (a test of what a start finds left behind).
// `keptFolder`, when given, holds the folders instead of `root`, so that a later run started
// on it finds what this one left (a restart); `end` replaces the program's own exit once the
// test has run (an end asked for by the system, say).
template <class Test>
int runInProgram(int argc, char **argv, int dpi = 96,
    const std::function<void()> &prepare = nullptr, const QString &keptFolder = QString(),
    const std::function<void()> &end = nullptr)
{
    // Folders of this run; the data folder holds a copy of the sample edition.
    QTemporaryDir root;
    const QDir base(keptFolder.isEmpty() ? root.path() : keptFolder);
    for (const char *sub : {"home", "config", "data", "shared/Kartovia", "runtime", "tmp"})
        QDir().mkpath(base.filePath(QLatin1String(sub)));
    QFile::setPermissions(base.filePath("runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (QProcess::execute(QStringLiteral("cp"),
            {"-r", testtools::buildPath("sampledata/."), base.filePath("shared/Kartovia")})
        != 0)
        return 2;
    qputenv("HOME", base.filePath("home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", base.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", base.filePath("data").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", base.filePath("shared").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", base.filePath("runtime").toLocal8Bit());
    qputenv("TMPDIR", base.filePath("tmp").toLocal8Bit());
    qputenv("QT_FONT_DPI", QByteArray::number(dpi));
    // The program's own German texts.
    qunsetenv("LANGUAGE");
    qputenv("LC_ALL", "de_DE.UTF-8");

    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    auto *application = new ZRApplication({}, argc, argv);
    application->setScale(dpi / 96.0);
    // The remembered edition, a federal state, and no content server to wait for.
    Settings(QStringLiteral("produktmanager")).setValue(QStringLiteral("id"), "900100");
    Settings(QStringLiteral("optionen"))
        .setValue(QStringLiteral("contentserver"), "http://127.0.0.1:1");
    Settings(QStringLiteral("optionen/plattform")).setValue(QStringLiteral("bundesland"), "Berlin");
    application->initialize();
    if (prepare)
        prepare();

    Test test;
    test.root = &root;
    int result = 1;
    // The test starts once the event loop runs, after the start-up has begun.
    QObject::connect(application, &Application::signalRunning, application, [&] {
        QTimer::singleShot(0, [&] {
            waitForStartAndCloseBrowser(application);
            result = QTest::qExec(&test, argc, argv);
            if (end) {
                end();
                return;
            }
            application->exitWithoutQuestion = true;
            application->plattform()->slotExitApplication();
        });
    });
    application->exec();
    delete application;
    return result;
}

} // namespace mapviewtest
