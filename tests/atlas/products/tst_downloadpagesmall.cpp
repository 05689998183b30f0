// The download page of the home window on a 1024 x 768 screen, filled by a check against our
// content server serving the sample edition: every column shows whole, in German and English.
#include "../mapview/ProgramTestMain.h"
#include "NetworkTestTools.h"

#include "../../TestFolders.h"
#include "core/Language.h"
#include "products/KartenDLWidget3.h"
#include "products/UpdateManager.h"
#include "products/ZRHomeWidget.h"
#include "products/ZRNetworkManager.h"
#include "shell/ZRApplication.h"
#include "shell/ZRSkinManager.h"
#include "ui_HomeWidget.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QNetworkProxy>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

// Each data row switches the language, starts its own content server, points the network manager
// at it and opens the download page through real button clicks. Once the update check has reported
// and its box has been answered, the row measures the laid-out tree against its viewport and the
// home window against the screen. The rows share one program window, so each has to close the home
// window again before the next begins.
class tst_DownloadPageSmall : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000);
        // The fit checks below only mean something at this exact screen size, so any other display
        // ends the test here.
        QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    }

    void columnsShowWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << "de";
        QTest::newRow("English") << "en";
    }
    void columnsShowWhole()
    {
        QFETCH(QString, language);
        QVERIFY(setLanguage(language));
        nettest::ContentServer server;
        QVERIFY(server.start({"--root", testtools::buildPath("sampledata")}));
        ZRNetworkManager::setContentServer(server.base());
        // Requests go straight to the test's own server, whatever proxy was set before.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ZRHomeWidget *home = window()->homeWidget();
        if (!home->isVisible())
            window()->topBarButtons()->button(ZRMainWidgetBasis::HomeButton)->click();
        QVERIFY(QTest::qWaitForWindowExposed(home));
        home->form()->btnKartenManager->click();
        KartenDLWidget3 *page = home->downloadPage();
        // The spy and the box answerer must both exist before the click, since a spy records only
        // what is emitted after it connects.
        QSignalSpy checked(page->updateManager(), &UpdateManager::signalUpdates);
        nettest::ModalAnswerer boxes;
        page->findChild<QAbstractButton *>("btnAktualisieren")->click();
        QVERIFY(checked.wait(30000));
        QVERIFY(boxes.waitForBoxes(1));
        QVERIFY(page->isVisible());

        auto *tree = page->findChild<QTreeWidget *>("treeWidget");
        QVERIFY(tree);
        QHeaderView *header = tree->header();
        const int room = tree->viewport()->width();
        // The frame geometry counts title bar and borders too; without this check the columns
        // could fit merely because the window reaches past the screen.
        const QRect window = home->frameGeometry();
        QVERIFY2(QGuiApplication::primaryScreen()->geometry().contains(window),
            qPrintable(QStringLiteral("home window %1,%2 %3x%4")
                           .arg(window.x())
                           .arg(window.y())
                           .arg(window.width())
                           .arg(window.height())));
        for (int column = 0; column < tree->columnCount(); ++column) {
            // A section at 500 that is 200 wide ends at 700: it passes with 700 pixels of room and
            // fails with 699. A hidden section has size 0 and fails as well.
            const int right = header->sectionViewportPosition(column) + header->sectionSize(column);
            QVERIFY2(header->sectionSize(column) > 0 && right <= room,
                qPrintable(QStringLiteral("column %1 (%2) ends at %3 of %4")
                               .arg(column)
                               .arg(tree->headerItem()->text(column))
                               .arg(right)
                               .arg(room)));
        }
        // The status texts of the rows fit their column.
        const QFontMetrics metrics(tree->font());
        // Text widths of 80, 120 and 95 leave 120 here, so a status column of 119 pixels fails.
        int widest = 0;
        for (QTreeWidgetItem *leaf : page->leaves())
            widest = qMax(widest, metrics.horizontalAdvance(leaf->text(2)));
        QVERIFY2(widest <= header->sectionSize(2),
            qPrintable(QStringLiteral("status text %1 px, column %2 px")
                           .arg(widest)
                           .arg(header->sectionSize(2))));
        home->slotClose();
        QTRY_VERIFY(!home->isVisible());
        server.stop();
    }
};

int main(int argc, char **argv)
{
    return mapviewtest::runInProgram<tst_DownloadPageSmall>(argc, argv);
}

#include "tst_downloadpagesmall.moc"
