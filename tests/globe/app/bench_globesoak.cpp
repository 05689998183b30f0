// Soak of the running globe (a benchmark, not a test): the main widget built in this process at
// 1280 x 800 from the program's folder against our stand-in server, town names and place labels
// on, under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_globesoak [steps [width height]]
//
// (the window 1280 x 800 unless width and height are given)
// 1. [steps] (default 2000) scripted input steps, drags of the globe and wheel turns in and out
//    between 12,800 and 300 km, sent as mouse and wheel events about every 16 ms: the longest
//    time without a drawn frame, and how long after a step its frame came (median, 95th
//    percentile, largest).
//    While it runs, a watchdog thread writes the GUI thread's stack to standard error each second
//    while no frame comes, to show what holds it (addresses resolve with addr2line).
// 2. Idle: no input, no flight, no rotation, night view off, once the tile and town requests
//    have settled: frames drawn, the share of a core the process used and the requests sent
//    over 20 s; after the soak, and again at 40 km over Berlin.
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "engine/CG3D_Engine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "server/CQGL_TPX_Network.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <execinfo.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

// CPU seconds of this process (user and system).
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Milliseconds on a steady clock, shared between the GUI thread and the watchdog.
qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Writes the GUI thread's stack from inside it (a signal), without stopping the process for a
// debugger, each second while armed and no frame has come for 0.9 s; at most 20 stacks.
void writeStack(int)
{
    void *frames[40];
    const int count = backtrace(frames, 40);
    backtrace_symbols_fd(frames, count, 2);
}

class StackWatchdog
{
public:
    explicit StackWatchdog(const CG3D_Engine *engine)
        : mEngine(engine)
        , mGuiThread(pthread_self())
    {
        // The first backtrace loads its unwinder; not inside the signal handler.
        void *warm[1];
        backtrace(warm, 1);
        signal(SIGUSR1, writeStack);
        mThread = std::thread([this] { loop(); });
    }
    ~StackWatchdog()
    {
        mStop = true;
        mThread.join();
    }
    void frameSeen() { mLastFrame = steadyMs(); }
    void arm(bool on)
    {
        frameSeen();
        mArmed = on;
    }

private:
    void loop()
    {
        int stacks = 0;
        qint64 nextAt = 0;
        while (!mStop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 last = mLastFrame, now = steadyMs();
            if (!mArmed || stacks >= 20 || now - last < 900 || now < nextAt)
                continue;
            nextAt = now + 1000;
            ++stacks;
            // Read while the GUI thread may write them: a hint, not a measurement.
            std::fprintf(stderr, "no frame for %lld ms at %.0f km, level %d, GUI thread:\n",
                static_cast<long long>(now - last), mEngine->mHeightKm, mEngine->mLevel);
            std::fflush(stderr);
            pthread_kill(mGuiThread, SIGUSR1);
        }
    }

    const CG3D_Engine *mEngine;
    pthread_t mGuiThread;
    std::thread mThread;
    std::atomic<bool> mStop {false};
    std::atomic<bool> mArmed {false};
    std::atomic<qint64> mLastFrame {0};
};

// Watches the widget's frame counter while the event loop runs.
class FrameWatch
{
public:
    FrameWatch(CQGL_VeltmarZedore *zedore, StackWatchdog *watchdog)
        : mZedore(zedore)
        , mWatchdog(watchdog)
    {
        mClock.start();
        mLastFrames = zedore->mFrameTrace.mFrames;
    }

    // Runs the event loop for ms, or only until the first new frame; returns the milliseconds
    // from the start until the first new frame, or -1 when none came.
    double run(int ms, bool untilFrame = false)
    {
        const qint64 start = mClock.elapsed();
        double first = -1;
        while (mClock.elapsed() - start < ms) {
            // Sleeps between rounds, so that the watch costs no CPU of its own.
            QTest::qWait(1);
            const int frames = mZedore->mFrameTrace.mFrames;
            const qint64 now = mClock.elapsed();
            if (frames != mLastFrames) {
                if (now - mLastFrameAt > mLongestGap) {
                    mLongestGap = now - mLastFrameAt;
                    mLongestGapStep = mStep;
                }
                mLastFrameAt = now;
                mLastFrames = frames;
                mWatchdog->frameSeen();
                if (first < 0)
                    first = double(now - start);
                if (untilFrame)
                    break;
            }
        }
        return first;
    }

    // The step under way, named in the longest gap's report.
    void setStep(int step) { mStep = step; }
    int longestGapStep() const { return mLongestGapStep; }

    // From now on; keeping the longest gap so far unless told to forget it.
    void restartGap(bool forget = true)
    {
        if (forget)
            mLongestGap = 0;
        mLastFrameAt = mClock.elapsed();
    }
    qint64 longestGap() const { return std::max(mLongestGap, mClock.elapsed() - mLastFrameAt); }

private:
    CQGL_VeltmarZedore *mZedore;
    StackWatchdog *mWatchdog;
    QElapsedTimer mClock;
    int mLastFrames = 0;
    qint64 mLastFrameAt = 0;
    qint64 mLongestGap = 0;
    int mStep = -1;
    int mLongestGapStep = -1;
};

// The longest time the GUI thread spent in the handler of one kind of input event; such time
// lies between two frames but outside every step's answer.
struct HandlerTimes
{
    QMap<QString, qint64> longest;
    QMap<QString, int> longestStep;
    template <typename Send> void time(const QString &kind, int step, Send send)
    {
        QElapsedTimer t;
        t.start();
        send();
        const qint64 ms = t.elapsed();
        if (ms > longest.value(kind, -1)) {
            longest[kind] = ms;
            longestStep[kind] = step;
        }
    }
};

void mouse(CQGL_VeltmarZedore *z, QEvent::Type type, const QPoint &p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(p), QPointF(z->mapToGlobal(p)),
        type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(z, &e);
}

void wheel(CQGL_VeltmarZedore *z, const QPoint &p, int delta)
{
    QWheelEvent e(QPointF(p), QPointF(z->mapToGlobal(p)), QPoint(), QPoint(0, delta), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(z, &e);
}

// Hides every window but the globe; returns how many were shown.
int hideDialogs(CQGL_VeltmarZedore *zedore)
{
    int hidden = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != zedore && w->isVisible()) {
            w->hide();
            ++hidden;
        }
    return hidden;
}

// The shown windows over a point of the globe, in the band the globe's input leaves to them.
QStringList dialogsOver(CQGL_VeltmarZedore *zedore, const QPoint &p)
{
    QStringList names;
    const QPoint global = zedore->mapToGlobal(p);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != zedore && w->isVisible()
            && w->frameGeometry().adjusted(0, -20, 1, 21).contains(global))
            names << QString::fromLatin1(w->metaObject()->className());
    return names;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    QTemporaryDir home;
    GlobeServerProcess server;
    CQGL_VeltmarZedore *zedore = nullptr;
    const QString error = globerun::startGlobeAlone(server, home.path(), kProgramDir, &zedore);
    if (!error.isEmpty()) {
        std::printf("not measured: %s\n", qPrintable(error));
        return 1;
    }
    CG3D_Engine *engine = zedore->Engine();
    if (argc > 3) {
        const int width = std::max(320, std::atoi(argv[2]));
        zedore->resize(width, std::max(240, std::atoi(argv[3])));
        QTest::qWaitFor([width] { return int(GlobalWindowWidth()) == width; }, 10000);
    }
    globerun::showEveryName(zedore);

    // 1. Drags and wheel turns, one step about every 16 ms.
    auto watchdog = std::make_unique<StackWatchdog>(engine);
    FrameWatch watch(zedore, watchdog.get());
    watch.run(2000);
    // Dialogs that opened after the start (the login's follow-ups) would take the drags that
    // press on them: the soak drags the globe alone.
    const int covering = hideDialogs(zedore);
    watch.run(500);
    watch.restartGap();
    watchdog->arm(true);
    const QPoint centre(zedore->width() / 2, (zedore->height() + 62) / 2);
    std::vector<double> answers;
    // Steps after which no frame came within 2 s: which step, and whether the view changed.
    struct Quiet
    {
        int step;
        const char *kind;
        double heightBefore, heightAfter;
        bool viewChanged;
        QStringList coveredBy;
    };
    std::vector<Quiet> quiet;
    auto view = [engine] {
        return std::vector<double> {engine->mLonAngle, engine->mLatAngle, engine->mHeading,
            engine->mTilt, engine->mHeightKm};
    };
    HandlerTimes handlers;
    // Sends a step's event; the answer runs from the send (the handler's own time included)
    // to the first frame after it. A step with no frame within 2 s has no answer.
    int late = 0; // steps whose frame came after their 16 ms
    auto step = [&](int index, const char *kind, const QPoint &p, auto send) {
        const double height = engine->mHeightKm;
        const std::vector<double> before = view();
        watch.setStep(index);
        QElapsedTimer sent;
        sent.start();
        handlers.time(kind, index, send);
        const double handled = double(sent.elapsed());
        double ms = watch.run(16);
        if (ms < 0) {
            // Only until the frame: idling on after it would count the benchmark's own pause,
            // in which the globe rightly draws nothing, as a gap.
            ms = watch.run(2000, true);
            ++late;
            if (ms < 0) {
                const bool changed = view() != before;
                quiet.push_back(
                    {index, kind, height, engine->mHeightKm, changed, dialogsOver(zedore, p)});
                // A step that changed nothing (a wheel turn at a zoom limit) rightly draws
                // nothing: the benchmark's own wait after it is no gap of the program's.
                if (!changed)
                    watch.restartGap(false);
                return;
            }
            ms += 16;
        }
        answers.push_back(handled + ms);
    };
    bool zoomIn = true;
    for (int i = 0; i < steps;) {
        // A drag of 20 moves, then 10 wheel steps.
        QPoint p = centre;
        watch.setStep(i);
        handlers.time(
            "move to the centre", i, [&] { mouse(zedore, QEvent::MouseMove, p, Qt::NoButton); });
        handlers.time(
            "press", i, [&] { mouse(zedore, QEvent::MouseButtonPress, p, Qt::LeftButton); });
        const int dx = (i / 30) % 2 ? 6 : -6, dy = (i / 60) % 2 ? 3 : -3;
        for (int k = 0; k < 20 && i < steps; ++k, ++i) {
            p += QPoint(dx, dy);
            step(i, "drag", p, [&] { mouse(zedore, QEvent::MouseMove, p, Qt::LeftButton); });
        }
        handlers.time(
            "release", i, [&] { mouse(zedore, QEvent::MouseButtonRelease, p, Qt::NoButton); });
        for (int k = 0; k < 10 && i < steps; ++k, ++i) {
            if (engine->mHeightKm < 320)
                zoomIn = false;
            else if (engine->mHeightKm > 12000)
                zoomIn = true;
            step(i, zoomIn ? "wheel in" : "wheel out", centre,
                [&] { wheel(zedore, centre, zoomIn ? -120 : 120); });
        }
    }
    // The idle share is the program's alone: no watchdog thread.
    watchdog.reset();
    std::printf("soak, %d steps of drags and wheel turns at %d x %d: longest time without a "
                "frame %lld ms; frame after a step %.0f ms median, %.0f ms p95, %.0f ms max\n",
        steps, zedore->width(), zedore->height(), static_cast<long long>(watch.longestGap()),
        globerun::percentile(answers, 0.5), globerun::percentile(answers, 0.95),
        globerun::percentile(answers, 1.0));
    std::printf("  longest gap ended in step %d; longest time in one event's handler:",
        watch.longestGapStep());
    for (auto it = handlers.longest.cbegin(); it != handlers.longest.cend(); ++it)
        std::printf(" %s %lld ms (step %d);", qPrintable(it.key()),
            static_cast<long long>(it.value()), handlers.longestStep.value(it.key()));
    std::printf(
        "\n  %d windows hidden before the drags; %d steps drew no frame within 2 s (the "
        "wait after a step that left the view unchanged is not counted as a gap); %d steps waited "
        "past their 16 ms for their frame\n",
        covering, int(quiet.size()), late);
    for (const Quiet &q : quiet)
        std::printf("  no frame within 2 s after step %d (%s at %.0f -> %.0f km), view %s%s%s\n",
            q.step, q.kind, q.heightBefore, q.heightAfter, q.viewChanged ? "changed" : "unchanged",
            q.coveredBy.isEmpty() ? "" : ", under ", qPrintable(q.coveredBy.join(", ")));
    std::fflush(stdout);

    // 2. Idle, once the requests have settled: 8 s without one, longer than the tile queue's
    // own look after 6 s of quiet. Then the same at 40 km over Berlin, where the positions
    // carry elevation grids.
    auto idle = [&](const char *where) {
        QElapsedTimer settling;
        settling.start();
        const bool settled
            = globerun::waitUntilSteady([&] { return server.Requests().size(); }, 8000, 180000);
        const int requestsBefore = server.Requests().size();
        std::printf("%s: requests %s after %.1f s\n", where, settled ? "settled" : "still coming",
            settling.elapsed() / 1000.0);
        std::fflush(stdout);
        const int framesBefore = zedore->mFrameTrace.mFrames;
        const double cpuBefore = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        // The program's own event loop: a test wait would wake the process every 10 ms.
        QEventLoop loop;
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        const double share = (cpuSeconds() - cpuBefore) / (wall.elapsed() / 1000.0);
        const QJsonArray requests = server.Requests();
        std::printf("%s, idle 20 s: %d frames drawn, %.1f %% of a core, %d requests to the "
                    "servers\n",
            where, zedore->mFrameTrace.mFrames - framesBefore, share * 100,
            int(requests.size()) - requestsBefore);
        for (int i = requestsBefore; i < requests.size() && i < requestsBefore + 10; ++i)
            std::printf("  %s\n", qPrintable(requests[i].toObject()["target"].toString()));
        std::fflush(stdout);
    };
    idle("after the soak");
    const bool filled = globerun::goAndLoadTiles(zedore, 13.4, 52.5, 40);
    std::printf("at 40 km over Berlin: the view %s\n", filled ? "filled" : "still filling");
    idle("at 40 km over Berlin");

    // A place asked for again while its answer is kept would be a request without end.
    const QJsonArray requests = server.Requests();
    QMap<QString, int> asked;
    for (const QJsonValue &r : requests)
        ++asked[r.toObject()["target"].toString()];
    int most = 0;
    QString mostAsked;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            mostAsked = it.key();
        }
    std::printf("whole run: %d requests for %d distinct targets; most asked %d times: %s\n",
        int(requests.size()), int(asked.size()), most, qPrintable(mostAsked));
    std::fflush(stdout);

    zedore->hide();
    delete zedore;
    return 0;
}
