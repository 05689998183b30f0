/*
 * Runs the globe's main widget inside the test process: starts it against a local server, resets
 * its modes, sends it mouse input and reads its pixels. startGlobe has to come first, because it
 * sets the mZedore that the reset, mouse and picture helpers use without a check. A click goes
 * from an element's name to its centre, then a move, then the press. glew.h comes first because it
 * must precede other OpenGL headers.
 */
#include <GL/glew.h>

#include "GlobeFrameFixture.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceList.h"
#include "glui/CQGL_TPX_Interface.h"
#include "glui/EG3Dcom.h"
#include "util/GlobalValues.h"

#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

void GlobeFrameFixture::startGlobe()
{
    // Material files lie below the stand-in's root.
    QVERIFY(QDir().mkpath(mHome.path() + "/serverroot/files"));
    // Registered before the start, so that addresses opened while the globe comes up already reach
    // mCatcher.
    for (const char *scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(scheme, &mCatcher, "open");
    const QString error = globerun::startGlobeAlone(
        mServer, mHome.path(), kProgramDir, &mZedore, {"--root", mHome.path() + "/serverroot"});
    // A failure returns from this function only; the caller carries on unless it checks for it.
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void GlobeFrameFixture::resetGlobe()
{
    mZedore->mWhiteboardMode = 0;
    mZedore->Interface()->SetToolMode(ETOOL_HAND);
    mZedore->Engine()->ToolDelete(ETOOLDELETE_MEASURE, 0);
    if (mZedore->mStereoMode == 6)
        mZedore->SwitchQuadBufferStereo();
}

void GlobeFrameFixture::stopGlobe()
{
    if (mZedore)
        mZedore->hide();
    delete mZedore;
    mZedore = nullptr;
}

void GlobeFrameFixture::moveTo(const QPoint &p)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(mZedore->mapToGlobal(p)), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(mZedore, &move);
}

void GlobeFrameFixture::startNightView()
{
    clickElement("MenuButton");
    CQtTabDialog *menu = mZedore->MainMenu();
    QTRY_VERIFY(menu && menu->isVisible());
    auto *tabs = menu->findChild<QTabWidget *>("tab_1");
    QVERIFY(tabs);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(0).center());
    auto *night = menu->findChild<QRadioButton *>("radioButtonNight");
    QVERIFY(night && night->isVisible());
    // Eight pixels from the left hits the radio's indicator; the middle of a wide button can lie
    // beyond its label, where a click does nothing.
    QTest::mouseClick(night, Qt::LeftButton, {}, QPoint(8, night->height() / 2));
    QTRY_VERIFY(mZedore->mNightViewOn);
}

QPoint GlobeFrameFixture::elementCentre(const char *name) const
{
    const CG3DResChild *c = EG3DcomResourceList()->SearchChild(name);
    // An unknown name gives a point outside the widget, so a click there hits no element.
    if (!c)
        return QPoint(-1000, -1000);
    const double ratio = GlobalDevicePixelRatio();
    // Device pixels become widget pixels: x 200, width 100 and ratio 2 give (200 + 50) / 2 = 125.
    return QPoint(
        int((c->mPos.x + c->mWidth / 2) / ratio), int((c->mPos.y + c->mHeight / 2) / ratio));
}

void GlobeFrameFixture::clickElement(const char *name)
{
    // The interface takes the press on the element under the last mouse move.
    const QPoint p = elementCentre(name);
    moveTo(p);
    QTest::mouseClick(mZedore, Qt::LeftButton, Qt::NoModifier, p);
}

QImage GlobeFrameFixture::shot() const
{
    const QPoint corner = mZedore->mapToGlobal(QPoint(0, 0));
    // Window 0 is the whole screen, so anything covering the widget is in the picture too.
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, corner.x(), corner.y(), mZedore->width(), mZedore->height())
        .toImage();
}

QRgb GlobeFrameFixture::centrePixel()
{
    const QImage image = globerun::globeImage(mZedore);
    return image.isNull() ? qRgb(255, 0, 255) : image.pixel(image.width() / 2, image.height() / 2);
}
