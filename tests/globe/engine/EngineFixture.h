// The engine object without its start-up data in a GL context of the test's own, with a
// scratch folder and the message boxes caught; shared by the engine's flag, file, camera and
// segment tests. The engine needs the GL context from its constructor on.
#pragma once

#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

// Writes and reads replay files as another tool would.
inline const QString kReplayTool = testtools::sourcePath("tools/g3dreplay/g3dreplay.py");

// Points the view centre at a longitude and latitude.
inline void lookAt(CG3D_Engine &e, double lon, double lat)
{
    e.mLonAngle = -lon - 90;
    e.mLatAngle = -lat;
    e.CalcCenterPosition(nullptr);
}

class EngineFixture : public QObject
{
protected:
    GlTestContext mGl;
    QTemporaryDir mDir;
    enginetest::SCaughtBoxes mCaught;

    std::unique_ptr<CG3D_Engine> engine()
    {
        mGl.MakeCurrent();
        auto e = std::make_unique<CG3D_Engine>();
        e->SetGroundHeightKm(0);
        return e;
    }

    // For initTestCase: the GL context, the caught boxes and a small window.
    void startEngine()
    {
        QVERIFY2(mGl.Create(64, 64), qPrintable(mGl.Error()));
        mCaught.Install();
        enginetest::setWindow(64, 64);
    }
};
