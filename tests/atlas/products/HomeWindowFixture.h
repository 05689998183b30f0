// The home window and its options page inside the program on a copy of the sample edition,
// found once per test program with the map in front; shared by the home window's and its
// update checks' tests.
#pragma once

#include "../mapview/ProgramTestMain.h"

#include "mainwindow/kit/Toolbar.h"
#include "products/ZRHomeWidget.h"
#include "products/ZROptionen.h"
#include "shell/ZRApplication.h"
#include "shell/ZRProdukt.h"
#include "shell/ZRSkinManager.h"
#include "ui_HomeWidget.h"
#include "ui_ZROptionen2.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

inline ZRProdukt *produkt()
{
    return ZRApplication::instance()->produkt();
}

inline ZRSkinManager *mainWindow()
{
    return produkt()->skinManager();
}

class HomeWindowFixture : public mapviewtest::ProgramFixture
{
protected:
    ZRHomeWidget *home = nullptr;
    ZROptionen *options = nullptr;

    QAbstractButton *homeButton() const
    {
        return mainWindow()->topBarButtons()->button(ZRMainWidgetBasis::HomeButton);
    }
    bool waitForReload(QSignalSpy &initialized)
    {
        return initialized.count() > 0 || initialized.wait(60000);
    }

    // For initTestCase: the home window and options page of the started program, closed.
    void findHome()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QVERIFY(mainWindow()->hasHomeWidget());
        home = mainWindow()->homeWidget();
        options = mainWindow()->optionen();
        QCOMPARE(home->parentWidget(), mainWindow());
        QCOMPARE(home->objectName(), QStringLiteral("homewidget"));
        QCOMPARE(options, home->form()->optionenwidget);
        // The start-up handed the options page the material folder.
        QCOMPARE(options->form()->materialPath->text(), produkt()->materialPath());
        QVERIFY(!home->isVisible());
        // The map stays in front: the browser would hold the map button back.
        if (mainWindow()->hasUbersichtenWidget() && mainWindow()->ubersichtenWidget()->isVisible())
            mainWindow()->ubersichtenWidget()->slotClose();
    }
};
