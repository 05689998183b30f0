// Starting the main widget inside the test process, from the program's folder, against our
// stand-in server. Include after GlobeServerProcess.h and GlobeRunTools.h.
#pragma once

#include "app/CQGL_VeltmarZedore.h"
#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QtTest>

namespace globerun {

// Starts the stand-in with the given arguments, writes the start files into home, answers
// every message box with 0, shows the widget at 1280 x 800 and waits until it runs. Returns
// an empty text, or what went wrong.
inline QString startInProcess(GlobeServerProcess &server, const QString &home,
    const QString &programDir, CQGL_VeltmarZedore **zedore,
    const QStringList &serverArguments = QStringList())
{
    if (!QFile::exists(programDir + "/daten"))
        return "build the program's data first (cmake --build build --target globedata)";
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    if (!server.Start(serverArguments))
        return server.Error();
    if (!writeStartFiles(server, home, 900100, 10, 50) || !QDir().mkpath(home + "/tmp"))
        return "cannot write the start files";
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
    if (!QTest::qWaitFor([z] { return z->mAppMode == EAPPMODE_RUN; }, 90000))
        return QString("the globe did not reach its run mode: mode %1, start stage %2")
            .arg(z->mAppMode)
            .arg(GlobalGetInitStage());
    return QString();
}

} // namespace globerun
