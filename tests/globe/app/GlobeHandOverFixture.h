// The main widget built in the test process, started once per test program from the program's
// folder against our stand-in server with the login start still showing, as the hand-over and
// the login and menu tests both begin.
#pragma once

#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "util/MessageBoxes.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

inline const QString kProgramDir = testtools::buildPath("Sphaerix");

class GlobeHandOverFixture : public QObject
{
protected:
    // For initTestCase: the widget with its tools window and interface.
    void startGlobe()
    {
        const QString error
            = globerun::startInProcess(mServer, mHome.path(), kProgramDir, &mZedore);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QTRY_VERIFY_WITH_TIMEOUT(mZedore->WerkzeugDialog() && mZedore->Interface(), 10000);
    }

    // For init: no whiteboard, nothing held and every message box answered with its first
    // button, whatever the last test left.
    void resetGlobe()
    {
        mZedore->mWhiteboardMode = 0;
        mZedore->mHoldObject = 0;
        SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    }

    // For cleanupTestCase.
    void stopGlobe()
    {
        if (mZedore)
            mZedore->hide();
        delete mZedore;
        mZedore = nullptr;
    }

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
};
