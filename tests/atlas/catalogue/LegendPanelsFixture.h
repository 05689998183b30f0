// The program on a copy of the sample edition with the Germany map open and the side panel
// shown, once per test program; shared by the side panel's and the map pictures' tests.
#pragma once

#include "../mapview/ProgramTestMain.h"

#include "catalogue/LegendeManager2.h"
#include "catalogue/ZRTabMenu.h"
#include "mapview/ZRViewControl.h"
#include "mapview/ZRViewObject.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"

#include <QtTest>

inline const QString Germany = QStringLiteral("900100_020_01_01");

class LegendPanelsFixture : public mapviewtest::ProgramFixture
{
protected:
    LegendeManager2 *legend() const { return view()->legendeManager(); }
    ZRTabMenu *menu() const { return window()->tabMenu(); }

    bool openMap(const QString &id)
    {
        return mapviewtest::waitForMapInView(control(), id) && settle();
    }

    void showPanel()
    {
        menu()->show();
        menu()->raise();
        QVERIFY(QTest::qWaitForWindowExposed(menu()));
    }

    // For initTestCase: the Germany map open and the side panel shown.
    void showGermany()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(openMap(Germany));
        showPanel();
    }
};
