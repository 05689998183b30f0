// The program on a small screen (1280 x 800, tests/CMakeLists: an X server of its own at that
// size): the map browser opens clear of the main window's top bar, whose search field and
// buttons stay reachable while it is open.
#include "../mapview/ProgramTestMain.h"

#include "browser/UbersichtenWidget2.h"
#include "shell/ZRSkinManager.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

class tst_SmallScreen : public mapviewtest::ProgramFixture
{
    Q_OBJECT

private:
    static QRect globalRect(const QWidget *w)
    {
        return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    }

    static QString describe(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 800));
        QVERIFY(mapviewtest::browserOpenAtStart);
        QTRY_VERIFY(window()->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // Opened by its top-bar button as at the start, the browser leaves the top bar free: the
    // search field takes a page number and the browser button closes the browser again.
    void browserLeavesTheTopBarFree()
    {
        ZRSkinManager *main = window();
        QAbstractButton *browserButton
            = main->topBarButtons()->button(MainWindowHost::BrowserButton);
        ZRUbersichtenWidget2 *overview = main->ubersichtenWidget();
        if (overview->isVisible())
            overview->slotClose();
        QTest::mouseClick(browserButton, Qt::LeftButton);
        QTRY_VERIFY(overview->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(overview));
        const QRect browser = overview->frameGeometry();
        QWidget *bar = main->findChild<QWidget *>(QStringLiteral("topBarWidget"));
        QVERIFY(bar);
        for (QWidget *w : {static_cast<QWidget *>(main->searchLineEdit()),
                 static_cast<QWidget *>(browserButton), bar}) {
            QVERIFY2(!browser.intersects(globalRect(w)),
                qPrintable(QStringLiteral("browser %1 covers %2 %3")
                               .arg(describe(browser), w->objectName(), describe(globalRect(w)))));
        }
        QVERIFY2(overview->screen()->availableGeometry().contains(browser),
            qPrintable(QStringLiteral("browser %1 off the screen").arg(describe(browser))));
        // What the server shows at the field's middle is the main window, not the browser.
        const QPoint field = globalRect(main->searchLineEdit()).center();
        QTRY_COMPARE(QApplication::topLevelAt(field), static_cast<QWidget *>(main));
        QTest::mouseClick(browserButton, Qt::LeftButton);
        QTRY_VERIFY(!overview->isVisible());
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_SmallScreen>(argc, argv);
}

#include "tst_smallscreen.moc"
