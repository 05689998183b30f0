// The globe program started from its folder under Xvfb against our stand-in server, one start
// per test; shared by the start's, the second start's and the login's tests.
#pragma once

#include "../../ChildErrors.h"
#include "../../ScreenTools.h"
#include "../../TestTools.h"
#include "../server/GlobeServerProcess.h"
#include "GlobeRunTools.h"
#include "XdoTools.h"

#include "../../TestFolders.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

inline const QString kProgramDir = testtools::buildPath("Sphaerix");

using xdotest::waitForWindow;
using xdotest::windowRect;
using xdotest::xdo;

// Starts the program from its folder with the home's environment.
bool startProgram(QProcess &p, const QString &home, const QStringList &arguments = QStringList())
{
    p.setProcessEnvironment(globerun::programEnvironment(home));
    testtools::watchErrors(p);
    p.start(kProgramDir + "/sphaerix", arguments);
    return p.waitForStarted(10000);
}

class GlobeStartFixture : public QObject
{
protected:
    // For initTestCase: the program's folder holds what a start needs.
    void checkProgramFolder()
    {
        const QString missing = globerun::missingForLaunch(kProgramDir);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
    }

    struct SRun
    {
        GlobeServerProcess mServer;
        QTemporaryDir mHome;
        QProcess mGlobe;
        QString Home() const { return mHome.path(); }
        QString Settings() const { return Home() + "/Documents/Sphaerix 4/settings/"; }
    };
    // Starts the stand-in and writes the settings of a start against it (aerial look, view
    // centre in degrees) with the stand-in's sample account for the automatic login.
    bool prepareStart(SRun &run, double lon, double lat);
    // Starts the program and waits for its login; its window, 0 on failure.
    qulonglong startLoggedIn(SRun &run);
    QString userDir(const QString &home) const { return home + "/Documents/Sphaerix 4"; }
};

inline bool GlobeStartFixture::prepareStart(SRun &run, double lon, double lat)
{
    if (!run.mServer.Start()) {
        qWarning() << run.mServer.Error();
        return false;
    }
    return globerun::writeStartFiles(run.mServer, run.Home(), 10, lon, lat);
}

inline qulonglong GlobeStartFixture::startLoggedIn(SRun &run)
{
    if (!startProgram(run.mGlobe, run.Home()))
        return 0;
    GlobeServerProcess &server = run.mServer;
    const qulonglong window = waitForWindow("Sphaerix 4", 60000);
    // The login reaches the server and the program enters run mode.
    auto loggedIn = [&server]() {
        for (const QJsonValue &r : server.Requests())
            if (r.toObject()["target"].toString().contains("/zedore"))
                return true;
        return false;
    };
    if (!window || !QTest::qWaitFor(loggedIn, 60000))
        return 0;
    // The start has run its course once the globe stands still.
    screentest::waitForStill(globerun::viewCentre(windowRect(window)), 10000);
    return window;
}
