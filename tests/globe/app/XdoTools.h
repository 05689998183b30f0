// The globe program's windows seen from outside, through xdotool under Xvfb.
#pragma once

#include "../../ScreenTools.h"
#include "../../TestFolders.h"

#include <QElapsedTimer>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTest>

namespace xdotest {

inline QString xdo(const QStringList &args)
{
    QProcess p;
    p.start("xdotool", args);
    p.waitForFinished(10000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The first visible window with exactly this title, 0 when there is none.
inline qulonglong findWindow(const QString &title)
{
    const QString ids = xdo({"search", "--onlyvisible", "--name", "^" + title + "$"});
    return ids.isEmpty() ? 0 : ids.split('\n').first().toULongLong();
}

// The same, waiting up to ms for it to show.
inline qulonglong waitForWindow(const QString &title, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (const qulonglong id = findWindow(title))
            return id;
        QTest::qWait(300);
    }
    return 0;
}

// The visible windows with exactly this title.
inline QList<qulonglong> findWindows(const QString &title)
{
    QList<qulonglong> out;
    const QString ids = xdo({"search", "--onlyvisible", "--name", "^" + title + "$"});
    if (!ids.isEmpty())
        for (const QString &id : ids.split('\n'))
            out << id.toULongLong();
    return out;
}

// A visible window with this title that is not among those shown before (the search entry
// beside the globe is titled "Dialog" too), waiting up to ms; 0 when none shows.
inline qulonglong waitForNewWindow(const QString &title, const QList<qulonglong> &before, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (qulonglong id : findWindows(title))
            if (!before.contains(id))
                return id;
        QTest::qWait(300);
    }
    return 0;
}

inline QRect windowRect(qulonglong id)
{
    QRect r;
    for (const QString &line :
        xdo({"getwindowgeometry", "--shell", QString::number(id)}).split('\n')) {
        const QStringList kv = line.split('=');
        if (kv.size() != 2)
            continue;
        if (kv[0] == "X")
            r.moveLeft(kv[1].toInt());
        else if (kv[0] == "Y")
            r.moveTop(kv[1].toInt());
        else if (kv[0] == "WIDTH")
            r.setWidth(kv[1].toInt());
        else if (kv[0] == "HEIGHT")
            r.setHeight(kv[1].toInt());
    }
    return r;
}

inline void click(int x, int y)
{
    xdo({"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

// Asks the window to close as a window manager would (the program's close event runs).
inline bool closeWindow(qulonglong id)
{
    return QProcess::execute(
               "python3", {testtools::testsPath("globe/app/xclose.py"), QString::number(id)})
        == 0;
}

// Closes the program's main window: the first close brings up the end dialog (waited for as a
// change on the screen), the next one ends the program within ms. False when the first close
// could not be sent or the program still runs.
inline bool endProgram(QProcess &program, qulonglong window, int ms = 30000)
{
    const QRect all = QGuiApplication::primaryScreen()->geometry();
    const QImage open = screentest::screen();
    if (!closeWindow(window))
        return false;
    (void)QTest::qWaitFor(
        [&] {
            return program.state() == QProcess::NotRunning
                || screentest::changedPixels(open, screentest::screen(), all, nullptr, 4) > 0;
        },
        10000);
    // Once more for the end; a close that came before the dialog only brought it up, so one
    // further close follows if the program still runs. Never more: each close toggles it.
    for (int attempt = 0; attempt < 2 && program.state() != QProcess::NotRunning; ++attempt) {
        closeWindow(window);
        program.waitForFinished(ms / 2);
    }
    return program.state() == QProcess::NotRunning;
}

// The main menu: the visible window titled "Dialog" that is neither the small search entry
// nor one of the 400 x 285 dialogs (login, night control), waiting up to ms.
inline qulonglong waitForMainMenu(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        for (qulonglong id : findWindows("Dialog")) {
            const QRect r = windowRect(id);
            if (r.height() >= 150 && r.size() != QSize(400, 285))
                return id;
        }
        QTest::qWait(300);
    }
    return 0;
}

} // namespace xdotest
