// The start's login window in the main widget built in this process, against our stand-in
// server: a login that the stand-in takes and never answers ends after the transfer idle time
// with a box that says the connection timed out, in the language chosen in the login window,
// and the login window stays for another try. A login that the stand-in answers, followed by a
// connection test that it never answers, says the same and shows the login window again.
// After those failed tries a login goes through and opens the menu on its maps tab; a map list
// that the stand-in leaves unanswered, answers with an error page or with nothing is said, and
// the menu asks for it again when it is opened next, until the list comes; each failure is said
// with its cause (no server, an error page, a list cut short).
#include "../server/GlobeServerProcess.h"
#include "GlobeLoginForms.h"
#include "GlobeRunTools.h"
#include "InProcessGlobe.h"

#include "../../TestFolders.h"
#include "app/CQGL_VeltmarZedore.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/mainmenu/CQtTabDialog.h"
#include "server/CHttpRequester.h"
#include "server/CQGL_TPX_Network.h"
#include "server/ServerSettings.h"
#include "util/TextTable.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kProgramDir = testtools::buildPath("Sphaerix");

} // namespace

using globelogin::logInThroughTheForms;

class TestGlobeLogin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stalledLoginSaysItTimedOut_data();
    void stalledLoginSaysItTimedOut();
    void stalledConnectionTestSaysItTimedOut();
    // After the failed tries above.
    void loginAfterFailedTriesOpensTheMenu();
    void failedMapListIsSaidAndAskedAgain();
    void failedVersionInfoSaysWhy_data();
    void failedVersionInfoSaysWhy();

private:
    QTemporaryDir mHome;
    GlobeServerProcess mServer;
    CQGL_VeltmarZedore *mZedore = nullptr;
    QStringList mBoxes;
    const QString mUnreachable = QString::fromUtf8(
        "Der Datenserver ist nicht erreichbar. Bitte versuchen Sie es sp\u00e4ter noch einmal.");

    // Picks the language, then clicks the login button, the account choice and the account
    // form's login button with the sample account.
};

void TestGlobeLogin::initTestCase()
{
    // No automatic login, so that the start's login window stays; a short idle time.
    globerun::SStartExtras extras;
    extras.mConfig = "TRANSFER_IDLE_MS\tINT\t3000\r\n";
    // The menu was open when the program last ended.
    extras.mVars = "MENU_DIALOG_VISIBLE\t1\r\n";
    const QString error = globerun::launchInProcess(mServer, mHome.path(), kProgramDir, &mZedore,
        QStringList(), globerun::EViewSettings::Written, extras);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mBoxes << r.mText;
        return 0;
    });
    QTRY_VERIFY_WITH_TIMEOUT(mZedore->LoginDialog() && mZedore->LoginDialog()->isVisible(), 90000);
}

void TestGlobeLogin::cleanupTestCase()
{
    if (mZedore)
        mZedore->hide();
}

void TestGlobeLogin::stalledLoginSaysItTimedOut_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("timedOut");
    QTest::addColumn<QString>("formTitle");
    QTest::newRow("English") << "radioButtonEnglish"
                             << "Log in"
                             << "timed out"
                             << "Login";
    QTest::newRow("Deutsch") << "radioButtonDeutsch"
                             << "Anmelden" << QString::fromUtf8("Zeitüberschreitung")
                             << "Anmeldung";
}

// The language picked in the login window, then its login button, the account choice and the
// account form's login button, while the stand-in takes the request and never answers.
void TestGlobeLogin::stalledLoginSaysItTimedOut()
{
    QFETCH(QString, language);
    QFETCH(QString, button);
    QFETCH(QString, timedOut);
    QFETCH(QString, formTitle);
    auto *login = qobject_cast<CQtAnmeldeDialog *>(mZedore->LoginDialog());
    QVERIFY(login && login->isVisible());
    QVERIFY(mServer.Control("stall=1"));
    const auto answer = qScopeGuard([this] { mServer.Control("stall=0"); });
    mBoxes.clear();
    const int sent = globerun::requestTargets(mServer, "/zedore").size();

    logInThroughTheForms(login, language);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(login->findChild<QPushButton *>("AnmeldenButton")->text(), button);
    QCOMPARE(
        login->mKindDialog->mAccountForm->findChild<QLabel *>("WindowTitle")->text(), formTitle);

    QTRY_VERIFY_WITH_TIMEOUT(globerun::requestTargets(mServer, "/zedore").size() > sent, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!mBoxes.isEmpty(), 30000);
    QCOMPARE(mBoxes.size(), 1);
    QVERIFY2(mBoxes.first().contains(timedOut), qPrintable(mBoxes.first()));
    if (language == "radioButtonEnglish")
        QVERIFY2(!mBoxes.first().contains("Anmeldung"), qPrintable(mBoxes.first()));
    // Nothing logged in; the login window is there for another try.
    QVERIFY(mZedore->mAppMode != EAPPMODE_RUN);
    QVERIFY(login->isVisible());
}

// The stand-in accepts the login and never answers the connection test that follows.
void TestGlobeLogin::stalledConnectionTestSaysItTimedOut()
{
    auto *login = qobject_cast<CQtAnmeldeDialog *>(mZedore->LoginDialog());
    QVERIFY(login && login->isVisible());
    QVERIFY(mServer.Control("stall=/cgi-bin/contest.pl"));
    const auto answer = qScopeGuard([this] { mServer.Control("stall=0"); });
    mBoxes.clear();
    const int sent = globerun::requestTargets(mServer, "/cgi-bin/contest.pl").size();

    logInThroughTheForms(login, "radioButtonDeutsch");
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY_WITH_TIMEOUT(
        globerun::requestTargets(mServer, "/cgi-bin/contest.pl").size() > sent, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!mBoxes.isEmpty(), 30000);
    QCOMPARE(mBoxes.size(), 1);
    QVERIFY2(mBoxes.first().contains("Zeitueberschreitung"), qPrintable(mBoxes.first()));
    QVERIFY(mZedore->mAppMode != EAPPMODE_RUN);
    QTRY_VERIFY_WITH_TIMEOUT(login->isVisible(), 5000);
}

// The stand-in leaves the map list unanswered; the login after the failed tries goes through.
void TestGlobeLogin::loginAfterFailedTriesOpensTheMenu()
{
    auto *login = qobject_cast<CQtAnmeldeDialog *>(mZedore->LoginDialog());
    QVERIFY(login && login->isVisible());
    QVERIFY(mServer.Control("stall=/xml/"));
    mBoxes.clear();
    const int asked = globerun::requestTargets(mServer, "/xml/").size();

    logInThroughTheForms(login, "radioButtonDeutsch");
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY_WITH_TIMEOUT(mZedore->mAppMode == EAPPMODE_RUN, 15000);
    CQtTabDialog *menu = mZedore->MainMenu();
    QTRY_VERIFY_WITH_TIMEOUT(menu && menu->isVisible(), 5000);
    QCOMPARE(menu->findChild<QTabWidget *>("tab_1")->currentIndex(), int(EMENUTAB_MAPS));
    QTRY_VERIFY_WITH_TIMEOUT(globerun::requestTargets(mServer, "/xml/").size() > asked, 15000);
    QVERIFY(mZedore->WaitDialog() && mZedore->WaitDialog()->isVisible());
}

// Each failure in turn, the menu closed and opened again with its button after each, each said
// with its own cause; then the list comes, and is not asked for again.
void TestGlobeLogin::failedMapListIsSaidAndAskedAgain()
{
    CQtTabDialog *menu = mZedore->MainMenu();
    QVERIFY(menu && mZedore->mAppMode == EAPPMODE_RUN);
    auto *table = menu->findChild<QTableWidget *>("VeltmarMapsTableWidgetA");
    QVERIFY(table);
    const std::string host = ServerSettings().mCatalogueHost;
    const auto healthy = qScopeGuard([this, host] {
        mServer.Control("stall=0&status=0&empty=0&halve=0&cut=0");
        ServerSettings().mCatalogueHost = host;
    });
    const QString serverError = QString::fromUtf8(
        "Der Server hat mit einem Fehler geantwortet. Bitte versuchen Sie es sp\u00e4ter noch "
        "einmal.");
    const QString unreadable
        = QString::fromUtf8("Die Antwort des Servers konnte nicht gelesen werden. Bitte versuchen "
                            "Sie es sp\u00e4ter noch einmal.");
    struct SStep
    {
        const char *switches;
        bool serverGone;
        QString says;
    };
    const SStep steps[] = {
        {"stall=0&status=500", false, serverError},
        {"status=0&halve=/xml/", false, unreadable},
        {"halve=0&cut=/xml/", false, unreadable},
        {"cut=0&empty=1", false, unreadable},
        {"empty=0", true, mUnreachable},
        {"", false, QString()},
    };
    // The stall is the one the login left running: it ends in the transfer idle time.
    QString says = mUnreachable;
    for (const SStep &next : steps) {
        QTRY_VERIFY2_WITH_TIMEOUT(
            !mBoxes.isEmpty(), qPrintable(QString("before %1").arg(next.switches)), 30000);
        QCOMPARE(mBoxes, QStringList(says));
        QVERIFY(!mZedore->WaitDialog()->isVisible());
        QCOMPARE(mZedore->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(table->rowCount(), 0);
        mBoxes.clear();
        if (*next.switches)
            QVERIFY(mServer.Control(next.switches));
        // No server listens on port 1.
        ServerSettings().mCatalogueHost = next.serverGone ? "127.0.0.1:1" : host;
        QVERIFY(globerun::closeMenu(menu));
        const int asked = globerun::requestTargets(mServer, "/xml/").size();
        QVERIFY(globerun::openMenu(mZedore));
        if (!next.serverGone)
            QTRY_VERIFY2_WITH_TIMEOUT(globerun::requestTargets(mServer, "/xml/").size() > asked,
                qPrintable(QString("no new map list request after %1").arg(next.switches)), 15000);
        says = next.says;
    }
    QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() > 0, 15000);
    QTRY_VERIFY(!mZedore->WaitDialog()->isVisible());
    QVERIFY2(mBoxes.isEmpty(), qPrintable(mBoxes.join(" | ")));
    const int asked = globerun::requestTargets(mServer, "/xml/").size();
    QVERIFY(globerun::closeMenu(menu));
    QVERIFY(globerun::openMenu(mZedore));
    QVERIFY(table->rowCount() > 0);
    QCOMPARE(globerun::requestTargets(mServer, "/xml/").size(), asked);

    // A map from the list, with a click and with the keys: one overlay request each.
    QVERIFY(table->rowCount() > 2);
    auto overlays = [this] { return globerun::requestTargets(mServer, "ImMapfiles?file=").size(); };
    const int before = overlays();
    QTest::mouseClick(
        table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 0)).center());
    QTRY_VERIFY_WITH_TIMEOUT(overlays() > before, 15000);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QTRY_VERIFY_WITH_TIMEOUT(overlays() > before + 1, 15000);
    QVERIFY(!globerun::freshFrame(mZedore).isNull());
    QCOMPARE(overlays(), before + 2);
}

void TestGlobeLogin::failedVersionInfoSaysWhy_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("switches");
    QTest::addColumn<int>("textId");
    QTest::newRow("server answers with an error") << QString() << "version=error" << 3041;
    QTest::newRow("server not reached") << "127.0.0.1:1"
                                        << "version=normal" << 3042;
}

// A version request that found no server is not reported as an unreadable reply.
void TestGlobeLogin::failedVersionInfoSaysWhy()
{
    QFETCH(QString, host);
    QFETCH(QString, switches);
    QFETCH(int, textId);
    CQGL_TPX_Network *network = mZedore->Network();
    QVERIFY(network);
    const QString serverHost = network->mRequester->mHost;
    const auto restore = qScopeGuard([&] {
        network->mRequester->mHost = serverHost;
        mServer.Control("version=normal");
    });
    QVERIFY(mServer.Control(switches));
    if (!host.isEmpty())
        network->mRequester->mHost = host;
    mBoxes.clear();
    network->ReceiveVersionInfo();
    QTRY_VERIFY_WITH_TIMEOUT(!mBoxes.isEmpty(), 30000);
    QCOMPARE(mBoxes, QStringList {QString::fromUtf8(GetText(unsigned(textId)))});
    QVERIFY(!mBoxes.first().startsWith("?"));
}

QTEST_MAIN(TestGlobeLogin)
#include "tst_globelogin.moc"
