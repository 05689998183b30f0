// The program's main window on the Germany map of the sample edition, shared by the tests of
// one map view and of two views: the start on that map with the toolbar and the navigator
// panel placed, addresses opened through the desktop caught, and the helpers both use.
// A test that includes it lists tests/UrlCatcher.h among its sources, for moc.
#pragma once

#include "../../TestTools.h"
#include "ProgramTestMain.h"

#include "../../ScreenTools.h"
#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "catalogue/Map.h"
#include "mainwindow/kit/Button.h"
#include "mainwindow/kit/Toolbar.h"
#include "mainwindow/kit/UtilsItem.h"
#include "mapview/ZRLocatorWidget2.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QImage>
#include <QString>
#include <QtTest>

namespace mapviewtest {

inline const QString Germany = QStringLiteral("900100_020_01_01");

class MapWindowFixture : public ProgramFixture
{
protected:
    // The addresses of files and web pages the program opened; nothing reaches a real opener.
    UrlCatcher catcher;

    bool settle(ZRViewObject *v) { return settleView(v); }

    bool screenshot(const QString &name)
    {
        // The window's part of the screen once the screen has stopped changing.
        const QImage shot = screentest::settledScreen().copy(window()->geometry());
        return !shot.isNull() && shot.save(testtools::buildPath("tests/") + name);
    }

    void clickToolbar(const char *name)
    {
        Button *button = window()->toolbar()->item(QLatin1String(name))->button();
        QVERIFY(button->isEnabled());
        button->click();
    }

    // For initTestCase: the window shown on the Germany map with the toolbar and the
    // navigator panel, both moved to where the tests expect them, and the view settled.
    void startOnGermany()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        // No panel while the edition's default map is shown; back on a real map (the browser
        // closing clicks the top bar's map button) the toolbar and the navigator appear.
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(!window()->locatorWidget()->isVisible());
        control()->slotChangeMapView(Germany);
        QCOMPARE(view()->map()->mapId(), Germany);
        window()->topBarButtons()->button(ZRMainWidgetBasis::MapButton)->click();
        QVERIFY(window()->toolbar()->isVisible());
        QVERIFY(window()->locatorWidget()->isVisible());
        window()->locatorWidget()->move(window()->width() - 260, 120);
        window()->toolbar()->move(300, 80);
        QVERIFY(settle(view()));
    }
};

} // namespace mapviewtest
