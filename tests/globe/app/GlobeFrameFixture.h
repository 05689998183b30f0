// The main widget built in the test process, started once per test program from the program's
// folder against our stand-in server, and the helpers the frame tests share.
#pragma once

#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "../server/GlobeServerProcess.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QTemporaryDir>

class CQGL_VeltmarZedore;

inline const QString kProgramDir = testtools::buildPath("Sphaerix");

// A pixel of the globe or of the interface, not of the dark sky.
inline bool lit(QRgb c)
{
    return qRed(c) + qGreen(c) + qBlue(c) > 60;
}

class GlobeFrameFixture : public QObject
{
protected:
    // For initTestCase: the stand-in with its material folder, the address catcher, the widget.
    void startGlobe();
    // For init: the hand tool, no measure, no stereo and no whiteboard left by the last test.
    void resetGlobe();
    // For cleanupTestCase.
    void stopGlobe();

    // The widget pixel at the centre of a named interface element.
    QPoint elementCentre(const char *name) const;
    void clickElement(const char *name);
    // The night view as a teacher starts it: the menu button, the first tab, the night radio.
    void startNightView();
    // The widget as the screen shows it.
    QImage shot() const;
    // A mouse move straight to the widget (the pointer of Xvfb without a window manager does
    // not always report one).
    void moveTo(const QPoint &p);
    QRgb centrePixel();

    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    UrlCatcher mCatcher;
};
