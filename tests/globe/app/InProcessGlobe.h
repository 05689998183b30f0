// Starting the main widget inside the test process, from the program's folder, against our
// stand-in server. Include after GlobeServerProcess.h and GlobeRunTools.h.
#pragma once

#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "engine/COsmApi.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TextString.h"
#include "glui/CG3DResourceList.h"
#include "glui/EG3Dcom.h"
#include "server/CQGL_TPX_Network.h"
#include "util/CDataRect.h"
#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <algorithm>
#include <set>
#include <vector>

namespace globerun {

// The value below which the share p of the values lie (the nearest rank), for benchmark reports.
inline double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

// Whether the start files hold a "settings3.txt" with the test's view centre, or leave the
// file to the program, which then copies its default (the view and layers of a first start);
// FirstStart leaves out "start.txt" as well, as a user's very first start finds it.
enum class EViewSettings { Written, Default, FirstStart };

// What a start finds besides the usual start files: lines appended to "config3.txt" and, when
// not empty, the whole "vars.txt" in place of the one with the automatic login.
struct SStartExtras
{
    QByteArray mConfig;
    QByteArray mVars;
};

// Starts the stand-in with the given arguments, writes the start files into home, answers
// every message box with 0 and shows the widget at 1280 x 800, without waiting for its start.
// Returns an empty text, or what went wrong.
inline QString launchInProcess(GlobeServerProcess &server, const QString &home,
    const QString &programDir, CQGL_VeltmarZedore **zedore, const QStringList &serverArguments,
    EViewSettings view, const SStartExtras &extras = SStartExtras())
{
    if (!QFile::exists(programDir + "/daten"))
        return "build the program's data first (cmake --build build --target globedata)";
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    if (!server.Start(serverArguments))
        return server.Error();
    if (!writeStartFiles(server, home, 900100, 10, 50, extras.mConfig)
        || !QDir().mkpath(home + "/tmp"))
        return "cannot write the start files";
    if (!extras.mVars.isEmpty() && !writeFile(userDir(home) + "/settings/vars.txt", extras.mVars))
        return "cannot write vars.txt";
    if (view != EViewSettings::Written && !QFile::remove(userDir(home) + "/settings/settings3.txt"))
        return "cannot remove the written settings3.txt";
    if (view == EViewSettings::FirstStart && !QFile::remove(userDir(home) + "/settings/start.txt"))
        return "cannot remove the written start.txt";
    qputenv("TMPDIR", (home + "/tmp").toLocal8Bit());
    // Only the first user-folder set-up of a process creates the folders; the test's own file
    // writing, or a widget of an earlier function, may have had it under another home. The
    // widget starts as in a fresh process and creates its folders below this home.
    CPaths::ResetInitFlag();
    if (!QDir::setCurrent(programDir))
        return "no program folder " + programDir;
    CQGL_VeltmarZedore *z = new CQGL_VeltmarZedore(nullptr);
    *zedore = z;
    GlobalSetZedore(z);
    // As the program's entry does: left at its start value (2), every widget pixel would be
    // scaled twice over on a screen of ratio 1, and picks, clicks and the interface's layout
    // would miss what is drawn.
    GlobalSetDevicePixelRatio(float(z->devicePixelRatioF()));
    z->SetApplication(static_cast<QApplication *>(QCoreApplication::instance()));
    z->resize(1280, 800);
    z->show();
    return QString();
}

// As launchInProcess, then waits until the widget runs (the automatic login has gone through).
inline QString startInProcess(GlobeServerProcess &server, const QString &home,
    const QString &programDir, CQGL_VeltmarZedore **zedore,
    const QStringList &serverArguments = QStringList(), EViewSettings view = EViewSettings::Written)
{
    const QString error = launchInProcess(server, home, programDir, zedore, serverArguments, view);
    if (!error.isEmpty())
        return error;
    CQGL_VeltmarZedore *z = *zedore;
    if (!QTest::qWaitFor([z] { return z->mAppMode == EAPPMODE_RUN; }, 90000))
        return QString("the globe did not reach its run mode: mode %1, start stage %2")
            .arg(z->mAppMode)
            .arg(GlobalGetInitStage());
    return QString();
}

// As startInProcess, then waits for the engine and the interface and hides the other windows
// (the start's login dialog), so that only the globe is drawn and grabbed.
inline QString startGlobeAlone(GlobeServerProcess &server, const QString &home,
    const QString &programDir, CQGL_VeltmarZedore **zedore,
    const QStringList &serverArguments = QStringList(), EViewSettings view = EViewSettings::Written)
{
    const QString error = startInProcess(server, home, programDir, zedore, serverArguments, view);
    if (!error.isEmpty())
        return error;
    CQGL_VeltmarZedore *z = *zedore;
    if (!QTest::qWaitFor([z] { return z->Interface() && z->Engine(); }, 10000))
        return "the globe has no engine or interface";
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != z)
            w->hide();
    return QString();
}

// Every name layer on: all place-label categories, towns of every size with their names.
// Waits until the view has settled and no town request is open or queued, for a second on
// end: replies that come in queue no further requests.
inline bool waitForTownsSettled(CQGL_VeltmarZedore *zedore)
{
    CG3D_Engine *engine = zedore->Engine();
    CQGL_TPX_Network *network = zedore->NetworkOsm();
    QElapsedTimer since;
    since.start();
    return QTest::qWaitFor(
        [&] {
            if (engine->mSettleCount != 0 || network->GetSegmentRequestCount() != 0
                || !engine->mTownEngine.mRequestQueue.empty())
                since.restart();
            return since.elapsed() >= 1000;
        },
        60000);
}

inline void showEveryName(CQGL_VeltmarZedore *zedore)
{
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
    engine->SetEngineFlag(30, false);
    engine->SetEngineFlag(31, false);
    engine->SetEngineFlag(32, true);
    zedore->mTownsShown = true;
}

// The globe's last drawn frame as the program grabs it; null when there is none.
inline QImage globeImage(CQGL_VeltmarZedore *zedore)
{
    CDataRect picture;
    if (!zedore->GrabGlobePicture(&picture))
        return QImage();
    // Rows top first, blue, green, red.
    const QImage image = QImage(
        picture.mData, picture.mWidth, picture.mHeight, picture.mWidth * 3, QImage::Format_BGR888)
                             .convertToFormat(QImage::Format_RGB32);
    picture.FreePixels();
    return image;
}

// The main menu shown on one of its tabs; null when the globe has no menu.
inline CQtTabDialog *showMenuTab(CQGL_VeltmarZedore *zedore, int tab)
{
    zedore->SlotShowMainMenu();
    CQtTabDialog *menu = zedore->MainMenu();
    if (menu)
        menu->findChild<QTabWidget *>("tab_1")->setCurrentIndex(tab);
    return menu;
}

// The main menu opened with the globe's menu button as a user clicks it; null when it did not
// show within 5 s.
inline CQtTabDialog *openMenu(CQGL_VeltmarZedore *zedore)
{
    const CG3DResChild *button = EG3DcomResourceList()->SearchChild("MenuButton");
    if (!button)
        return nullptr;
    const double ratio = GlobalDevicePixelRatio();
    const QPoint p(int((button->mPos.x + button->mWidth / 2) / ratio),
        int((button->mPos.y + button->mHeight / 2) / ratio));
    // The interface takes the press on the element under the last mouse move.
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(zedore->mapToGlobal(p)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(zedore, &move);
    QTest::mouseClick(zedore, Qt::LeftButton, Qt::NoModifier, p);
    CQtTabDialog *menu = zedore->MainMenu();
    if (!menu || !QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
        return nullptr;
    return menu;
}

// The main menu closed with its own close button; false when it still shows after 5 s.
inline bool closeMenu(CQtTabDialog *menu)
{
    QTest::mouseClick(menu->findChild<QPushButton *>("closeButton"), Qt::LeftButton);
    return QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000);
}

// Asks for frames until the globe has drawn count of them after this call; false when they did
// not come within the timeout. An idle globe draws only the frames it is asked for, one for
// each request however many came since its last frame.
inline bool drawFrames(CQGL_VeltmarZedore *zedore, int count, int timeout = 10000)
{
    const int start = zedore->mFrameTrace.mFrames;
    return QTest::qWaitFor(
        [&] {
            zedore->Engine()->SetEngineFlag(EG3D_FLAG_REDRAW, true);
            return zedore->mFrameTrace.mFrames >= start + count;
        },
        timeout);
}

// The second frame drawn after this call (labels placed in one frame are tested for cover in
// the next), read back; a null image when they did not come within 10 s.
inline QImage freshFrame(CQGL_VeltmarZedore *zedore)
{
    if (!drawFrames(zedore, 2))
        return QImage();
    return globeImage(zedore);
}

// A click on the scene table's row as a user makes it; true once the globe has asked the
// stand-in to load a scene.
inline bool clickSceneRow(GlobeServerProcess &server, QTableWidget *table, int row)
{
    const int loads = requestTargets(server, "command=LOAD").size();
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(row, 0)).center());
    return QTest::qWaitFor(
        [&] { return requestTargets(server, "command=LOAD").size() > loads; }, 10000);
}

// The widget's 16 ms frame timer; null before it runs.
inline QTimer *frameTimer(CQGL_VeltmarZedore *zedore)
{
    for (QTimer *t : zedore->findChildren<QTimer *>())
        if (t->isActive() && t->interval() == 16)
            return t;
    return nullptr;
}

// Goes to that height above the place and waits until its tiles are all in and placed.
inline bool goAndLoadTiles(CQGL_VeltmarZedore *zedore, double lon, double lat, double km)
{
    CG3D_Engine *engine = zedore->Engine();
    engine->GotoView(lon, lat, km, 0, 0);
    engine->mSettleCount = 1;
    const COsmRequestQueue &queue = zedore->OsmQueue();
    // The stand-in draws new tiles with GMT, over a minute of work on a busy machine with an
    // empty tile cache.
    return QTest::qWaitFor(
        [&] {
            return engine->mSettleCount == 0 && queue.Requests().empty() && queue.Pending() == 0
                && engine->OsmCacheDequeSize() == 0;
        },
        240000);
}

// The complete tile positions of the current level on the screen.
inline std::vector<SOsmTile> shownTilePositions(CQGL_VeltmarZedore *zedore)
{
    const COsmApi *tiles = zedore->Engine()->GetOsmApi();
    std::vector<SOsmTile> shown;
    for (int i = 0; i < COsmApi::kPatches; ++i) {
        const SOsmPatch &p = tiles->mPatches[i];
        if (p.mShown && p.mTile.mZoom == tiles->mCurrentLevel && p.mReceived == p.mTile.mLayers)
            shown.push_back(p.mTile);
    }
    return shown;
}

// How many of the positions are on the screen.
inline int countShownTiles(CQGL_VeltmarZedore *zedore, const std::vector<SOsmTile> &positions)
{
    const COsmApi *tiles = zedore->Engine()->GetOsmApi();
    return int(std::count_if(positions.begin(), positions.end(),
        [&](const SOsmTile &t) { return tiles->IsTileShown(t); }));
}

} // namespace globerun
