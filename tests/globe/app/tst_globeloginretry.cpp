// The main widget built in this process while the stand-in spoils its version reply, left at its
// login window as a teacher does after the box: the globe asks again by itself under the login
// window, without a further box. A login in English while the reply is still spoiled says the
// failed ask and leaves no map list waiting for ever; once the server is sound the globe has
// the version by itself, the maps tab brings its list, tiles and searches work, all without a
// restart, also tiles of places first wanted while the reply was spoiled. The read-outs speak
// the language of the login.
#include "GlobeFrameFixture.h"
#include "GlobeLoginForms.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtSuchergebnisDialog.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "engine/CG3D_Engine.h"
#include "glui/CQGL_TPX_Interface.h"
#include "server/COsmRequestQueue.h"
#include "server/CQGL_TPX_Network.h"
#include "util/MessageBoxes.h"
#include "util/TextTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

class TestGlobeLoginRetry : public GlobeFrameFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { stopGlobe(); }
    void versionIsAskedAgainUnderTheLoginWindow();
    void loginBeforeTheVersionLeavesNoListWaiting();
    void soundServerBringsTheVersionListTilesAndSearches();

private:
    int versionRequests() { return globerun::requestTargets(mServer, "/cgi-bin/version41").size(); }
    CQtAnmeldeDialog *login() const
    {
        return qobject_cast<CQtAnmeldeDialog *>(mZedore->LoginDialog());
    }
    bool waiting() const { return mZedore->WaitDialog() && mZedore->WaitDialog()->isVisible(); }
    // The box for a version reply that cannot be read.
    QString unreadable() const { return QString::fromUtf8(GetText(3041)); }
    // The last letter of the longitude read-out.
    char eastWest() const
    {
        const std::string &text = mZedore->Interface()->mLongText;
        return text.empty() ? 0 : text.back();
    }

    QStringList mBoxes;
};

void TestGlobeLoginRetry::initTestCase()
{
    // No automatic login, so that the start's login window stays; the menu opens after it.
    globerun::SStartExtras extras;
    extras.mVars = "MENU_DIALOG_VISIBLE\t1\r\n";
    const QString error = globerun::launchInProcess(mServer, mHome.path(), kProgramDir, &mZedore,
        {"--set", "version=garbled"}, globerun::EViewSettings::Written, extras);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
    QTRY_VERIFY_WITH_TIMEOUT(login() && login()->isVisible(), 90000);
}

void TestGlobeLoginRetry::versionIsAskedAgainUnderTheLoginWindow()
{
    QVERIFY(!unreadable().startsWith('?'));
    QTRY_COMPARE_WITH_TIMEOUT(mBoxes, QStringList {unreadable()}, 30000);
    // The start's view is at 10 degrees east, told in German.
    QTRY_COMPARE_WITH_TIMEOUT(eastWest(), 'O', 10000);
    // The pauses are 5 s, then 10 s.
    QTRY_VERIFY_WITH_TIMEOUT(versionRequests() >= 3, 60000);
    QVERIFY(login()->isVisible());
    QCOMPARE(mZedore->mAppMode, int(EAPPMODE_REGISTER));
    QCOMPARE(mBoxes.size(), 1);
}

// The login asks for the version too; it fails and says so. The maps tab the login opens had
// no atlases to ask a list for, and its wait message stayed over the globe for good.
void TestGlobeLoginRetry::loginBeforeTheVersionLeavesNoListWaiting()
{
    CQtAnmeldeDialog *dialog = login();
    QVERIFY(dialog && dialog->isVisible());
    mBoxes.clear();
    globelogin::logInThroughTheForms(dialog, "radioButtonEnglish");
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mAppMode == EAPPMODE_RUN, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!mBoxes.isEmpty(), 30000);
    QCOMPARE(mBoxes, QStringList {unreadable()});
    QTRY_VERIFY_WITH_TIMEOUT(!waiting(), 10000);
    QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!mZedore->Network()->mVersionInfoOk);
    // The unmoved view is told in the login's language.
    QTRY_COMPARE_WITH_TIMEOUT(eastWest(), 'E', 10000);
}

void TestGlobeLoginRetry::soundServerBringsTheVersionListTilesAndSearches()
{
    QVERIFY(mZedore->mAppMode == EAPPMODE_RUN);
    mBoxes.clear();
    // The running globe wants tiles of a new place while no tile server is known; the physical
    // globe's relief tiles go to the tile server (aerial ones may go to an outside service).
    mZedore->SlotSetZedoreTextur(ELANDSCAPE_PHYSICAL);
    CG3D_Engine *engine = mZedore->Engine();
    const COsmRequestQueue &queue = mZedore->OsmQueue();
    const std::string sentBefore = queue.LastText();
    engine->GotoView(16.37, 48.21, 320, 0, 0);
    engine->mSettleCount = 1;
    QTRY_VERIFY_WITH_TIMEOUT(queue.LastText() != sentBefore, 30000);
    QVERIFY(!mZedore->Network()->mVersionInfoOk);
    QVERIFY(mServer.Control("version=normal"));
    // The pauses double up to a minute.
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->Network()->mVersionInfoOk, 150000);

    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(menu);
    auto *table = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QVERIFY(table);
    QCOMPARE(table->rowCount(), 0);
    const int lists = globerun::requestTargets(mServer, "/xml/").size();
    if (menu->isVisible())
        QVERIFY(globerun::closeMenu(menu));
    QVERIFY(globerun::openMenu(mZedore));
    QCOMPARE(menu->findChild<QTabWidget *>("tab_1")->currentIndex(), int(EMENUTAB_MAPS));
    QTRY_VERIFY_WITH_TIMEOUT(globerun::requestTargets(mServer, "/xml/").size() > lists, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, 15000);
    QTRY_VERIFY(!waiting());
    QVERIFY(globerun::closeMenu(menu));

    // A place never shown, and the one whose tiles were wanted before: both get their tiles.
    for (const QPointF &place : {QPointF(-0.13, 51.51), QPointF(16.37, 48.21)}) {
        const int tiles = globerun::requestTargets(mServer, "/cgi-bin/PixmontTileCache.pl").size();
        QVERIFY(globerun::goAndLoadTiles(mZedore, place.x(), place.y(), 320));
        QVERIFY2(globerun::requestTargets(mServer, "/cgi-bin/PixmontTileCache.pl").size() > tiles,
            qPrintable(QString::number(place.x())));
        QTRY_VERIFY_WITH_TIMEOUT(globerun::shownTilePositions(mZedore).size() >= 4, 60000);
    }

    clickElement("SucheTextfield");
    QTest::keyClicks(mZedore, "hamburg");
    QTest::keyClick(mZedore, Qt::Key_Return);
    auto firstRow = [this] {
        CQtSuchergebnisDialog *results = mZedore->SearchResults();
        auto *rows = results ? results->findChild<QTableWidget *>("SuchErgTableWidget") : nullptr;
        return rows && rows->rowCount() > 0 && rows->item(0, 0) ? rows->item(0, 0)->text()
                                                                : QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(firstRow(), QStringLiteral("Hamburg"), 15000);
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join(" | ")));
}

QTEST_MAIN(TestGlobeLoginRetry)
#include "tst_globeloginretry.moc"
