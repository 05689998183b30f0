// Soak of the running globe (a benchmark, not a test): the main widget built in this process at
// 1280 x 800 from the program's folder against our stand-in server, town names and place labels
// on, under Xvfb:
//
//     xvfb-run -a -s "-screen 0 1920x1080x24" build/tests/bench_globesoak [steps]
//
// 1. [steps] (default 2000) scripted input steps, drags of the globe and wheel turns in and out
//    between 12,800 and 300 km, sent as mouse and wheel events about every 16 ms: the longest
//    time without a drawn frame, and how long after a step its frame came (median, 95th
//    percentile, largest).
// 2. Idle: no input, no flight, no rotation, night view off, once the town requests have
//    settled: frames drawn and the share of a core the process used over 20 s.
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
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// CPU seconds of this process (user and system).
double cpuSeconds()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec)
        + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Watches the widget's frame counter while the event loop runs.
class FrameWatch
{
public:
    explicit FrameWatch(CQGL_VeltmarZedore *zedore)
        : mZedore(zedore)
    {
        mClock.start();
        mLastFrames = zedore->mFrameTrace.mFrames;
    }

    // Runs the event loop for ms; returns the milliseconds from the start until the first new
    // frame, or -1 when none came.
    double run(int ms)
    {
        const qint64 start = mClock.elapsed();
        double first = -1;
        while (mClock.elapsed() - start < ms) {
            // Sleeps between rounds, so that the watch costs no CPU of its own.
            QTest::qWait(1);
            const int frames = mZedore->mFrameTrace.mFrames;
            const qint64 now = mClock.elapsed();
            if (frames != mLastFrames) {
                mLongestGap = std::max(mLongestGap, now - mLastFrameAt);
                mLastFrameAt = now;
                mLastFrames = frames;
                if (first < 0)
                    first = double(now - start);
            }
        }
        return first;
    }

    void restartGap()
    {
        mLongestGap = 0;
        mLastFrameAt = mClock.elapsed();
    }
    qint64 longestGap() const { return std::max(mLongestGap, mClock.elapsed() - mLastFrameAt); }

private:
    CQGL_VeltmarZedore *mZedore;
    QElapsedTimer mClock;
    int mLastFrames = 0;
    qint64 mLastFrameAt = 0;
    qint64 mLongestGap = 0;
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    QTemporaryDir home;
    GlobeServerProcess server;
    CQGL_VeltmarZedore *zedore = nullptr;
    const QString error = globerun::startInProcess(server, home.path(), kProgramDir, &zedore);
    if (!error.isEmpty()) {
        std::printf("not measured: %s\n", qPrintable(error));
        return 1;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != zedore)
            w->hide();
    CG3D_Engine *engine = zedore->Engine();
    if (CGL_StringList *layout = engine->mStringList.Layout()) {
        std::set<int> categories;
        for (size_t i = 0; i < layout->Count(); ++i)
            categories.insert(layout->At(i)->mCategory);
        for (int category : categories)
            engine->SetLabelCategory(category, true);
    }
    for (int flag = 24; flag <= 29; ++flag)
        engine->SetEngineFlag(flag, true);
    engine->SetEngineFlag(32, true);
    zedore->mTownsShown = true;

    // 1. Drags and wheel turns, one step about every 16 ms.
    FrameWatch watch(zedore);
    watch.run(2000);
    watch.restartGap();
    const QPoint centre(zedore->width() / 2, (zedore->height() + 62) / 2);
    std::vector<double> answers;
    int late = 0;
    bool zoomIn = true;
    for (int i = 0; i < steps;) {
        // A drag of 20 moves, then 10 wheel steps.
        QPoint p = centre;
        mouse(zedore, QEvent::MouseMove, p, Qt::NoButton);
        mouse(zedore, QEvent::MouseButtonPress, p, Qt::LeftButton);
        const int dx = (i / 30) % 2 ? 6 : -6, dy = (i / 60) % 2 ? 3 : -3;
        for (int k = 0; k < 20 && i < steps; ++k, ++i) {
            p += QPoint(dx, dy);
            mouse(zedore, QEvent::MouseMove, p, Qt::LeftButton);
            const double ms = watch.run(16);
            answers.push_back(ms < 0 ? watch.run(2000) + 16 : ms);
        }
        mouse(zedore, QEvent::MouseButtonRelease, p, Qt::NoButton);
        for (int k = 0; k < 10 && i < steps; ++k, ++i) {
            if (engine->mHeightKm < 320)
                zoomIn = false;
            else if (engine->mHeightKm > 12000)
                zoomIn = true;
            wheel(zedore, centre, zoomIn ? -120 : 120);
            const double ms = watch.run(16);
            if (ms < 0)
                ++late;
            answers.push_back(ms < 0 ? watch.run(2000) + 16 : ms);
        }
    }
    std::printf("soak, %d steps of drags and wheel turns at 1280 x 800: longest time without a "
                "frame %lld ms; frame after a step %.0f ms median, %.0f ms p95, %.0f ms max\n",
        steps, static_cast<long long>(watch.longestGap()), percentile(answers, 0.5),
        percentile(answers, 0.95), percentile(answers, 1.0));
    std::fflush(stdout);

    // 2. Idle, once the town requests have settled.
    globerun::waitUntilSteady([&] { return server.Requests().size(); }, 3000, 60000);
    const int requestsBefore = server.Requests().size();
    const int framesBefore = zedore->mFrameTrace.mFrames;
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(20000);
    const double share = (cpuSeconds() - cpuBefore) / (wall.elapsed() / 1000.0);
    const QJsonArray requests = server.Requests();
    std::printf("idle, 20 s: %d frames drawn, %.1f %% of a core, %d requests to the servers\n",
        zedore->mFrameTrace.mFrames - framesBefore, share * 100,
        int(requests.size()) - requestsBefore);
    for (int i = requestsBefore; i < requests.size() && i < requestsBefore + 10; ++i)
        std::printf("  %s\n", qPrintable(requests[i].toObject()["target"].toString()));
    std::fflush(stdout);

    zedore->hide();
    delete zedore;
    return 0;
}
