// The proxy dialog and its connection test against our stand-in server (marker, error texts,
// the proxy's questions), the system proxy switch, the surface question and the wait box.
#include "../../server/GlobeServerProcess.h"
#include "DialogTestTools.h"

#include "../../../TestFolders.h"
#include "dialogs/base/AccountSettings.h"
#include "dialogs/base/CQGL_TPX_Proxy.h"
#include "dialogs/base/CQtModeSelectDialog.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "dialogs/base/CQtWaitMessageDialog.h"
#include "dialogs/base/CTestThread.h"
#include "server/ServerSettings.h"
#include "util/CG3D_Vars.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using servertest::waitFor;

// Stands in for the login dialog (the proxy dialog's parent) and for the main widget.
class ParentStandIn : public QWidget
{
    Q_OBJECT
public:
    // SlotSaveProxySettings() raises this; init() sets it back to 0, so a test compares with the
    // number of its own saves.
    int mSaves = 0;
    QList<bool> mResults;
    // Unlike the other two records, init() does not clear this one; surfaceChoice() empties it
    // itself before it clicks.
    QStringList mModes;
public slots:
    void SlotSaveProxySettings() { ++mSaves; }
    void SlotConnectionOk(bool ok) { mResults << ok; }
    void SlotModeDesktop() { mModes << "desktop"; }
    void SlotModeWhiteboard() { mModes << "whiteboard"; }
};

// Drives the dialogs through their widgets and reads the outcome from three places: the collected
// box texts, the calls that reached mParent, and Qt's program-wide proxy state. One server process
// and one parent serve all tests, so init() and cleanup() have to undo whatever a test changes in
// them.
class TestProxyDialog : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDocuments;
    QTemporaryDir mProgram;
    dialogtest::SBoxes mBoxes;
    GlobeServerProcess mServer;
    ParentStandIn mParent;
    // The dialog works on this record by pointer: a test fills it before makeDialog() and reads it
    // again after OK. In the modes used here 0 is no proxy, 1 the manual proxy and 2 the system's.
    SProxySettings mSettings;
    // Declared after mParent and mSettings so that it is destroyed before them: the dialog has
    // mParent as its parent and points to mSettings.
    std::unique_ptr<CQtProxyDialog> mDialog;

    // Replaces the dialog of an earlier call, so pointers to that one are dead afterwards. The
    // host is set to our server here; a test that wants another host has to change mServerHost
    // after this call.
    CQtProxyDialog *makeDialog()
    {
        mDialog.reset(new CQtProxyDialog(&mParent, &mSettings));
        mDialog->Init();
        mDialog->mServerHost = mServer.Host().toStdString();
        return mDialog.get();
    }

    // Looks a widget up by its object name in the form and by its type. findChild() gives null
    // when either does not match, and the tests use the result unchecked, so a renamed widget has
    // to be renamed here too.
    template <typename T> T *child(QWidget *parent, const char *name)
    {
        return parent->findChild<T *>(QString::fromLatin1(name));
    }

    // Runs one test and waits for its end (the wait box gone).
    void runTest(bool silent)
    {
        mDialog->mSilentTest = silent;
        mDialog->TestConnection();
        // A failed QVERIFY returns from this helper alone: the test is marked as failed, but its
        // remaining lines still run.
        QVERIFY(mDialog->mWaitDialog);
        QVERIFY(waitFor([&] { return !mDialog->mWaitDialog; }));
    }

private slots:
    void initTestCase()
    {
        mBoxes.Install();
        dialogtest::useDocumentsFolder(mDocuments.path());
        GetSettingsFilePath("proxy.txt");
        QVERIFY(dialogtest::loadTexts(mProgram.path()));
        // Language 0 is German, and the box texts the tests compare with are the German ones.
        SetTextLanguage(0);
        QVERIFY2(mServer.Start(), qPrintable(mServer.Error()));
    }

    void init()
    {
        // Takes back settings such as the 500 ms idle time of stalledTestIsATimeOut(), which would
        // otherwise cut off slow answers in later tests.
        ResetServerSettings();
        // The server process outlives a test, so a 404, a stall or a wrong marker set by the test
        // before is undone here.
        QVERIFY(mServer.Control("status=0&stall=0&marker=right"));
        QVERIFY(mServer.Reset());
        mBoxes.mTexts.clear();
        mParent.mSaves = 0;
        mParent.mResults.clear();
        mSettings = SProxySettings();
    }

    // Qt Test calls this after a failed test as well. Both proxy settings hold for the whole
    // process, so one left behind would redirect the requests of the next test.
    void cleanup()
    {
        mDialog.reset();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QNetworkProxyFactory::setUseSystemConfiguration(false);
    }

    // In system mode the address and port are locked, while user and password stay open because
    // the system's proxy may ask for them too. Choosing the manual proxy opens the port again.
    void showsTheRecord()
    {
        mSettings.mMode = 2;
        mSettings.mHost = "proxy.schule.invalid";
        // Port 0 means that none is set: the field has to be empty and not show "0".
        mSettings.mPort = 0;
        mSettings.mUser = "schule";
        CQtProxyDialog *d = makeDialog();
        QVERIFY(child<QRadioButton>(d, "radioButtonProxySystem")->isChecked());
        QVERIFY(!child<QLineEdit>(d, "lineEditProxyAdress")->isEnabled());
        QVERIFY(!child<QLineEdit>(d, "lineEditProxyPort")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "lineEditProxyUser")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "lineEditProxyPass")->isEnabled());
        QVERIFY(child<QLineEdit>(d, "lineEditProxyPort")->text().isEmpty());
        QCOMPARE(
            child<QLineEdit>(d, "lineEditProxyAdress")->text(), QString("proxy.schule.invalid"));
        QVERIFY(child<QPushButton>(d, "pushButtonTesten")->isHidden());
        QCOMPARE(d->size(), QSize(400, 370));
        child<QRadioButton>(d, "radioButtonProxyManual")->click();
        QVERIFY(child<QLineEdit>(d, "lineEditProxyPort")->isEnabled());
        // The form's own texts are German: English shows that the texts were set.
        SetTextLanguage(1);
        d->SetLanguage(1);
        // Back to German before the comparisons: a failing QCOMPARE leaves the test at once and
        // would leave English on for the tests after it.
        SetTextLanguage(0);
        QCOMPARE(child<QRadioButton>(d, "radioButtonNoProxy")->text(), QString("No proxy"));
        QCOMPARE(child<QPushButton>(d, "pushButtonTesten")->text(), QString("Test"));
        QCOMPARE(child<QPushButton>(d, "pushButtonCancel")->text(), QString("Abbrechen"));
    }

    void okStoresTheForm_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<int>("stored");
        // The port is read as a decimal number in spite of its leading zero, so "08080" gives
        // 8080. Text without a number and an empty field both give 0, the value the form shows as
        // an empty field.
        QTest::newRow("leading zero") << "08080" << 8080;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void okStoresTheForm()
    {
        QFETCH(QString, port);
        QFETCH(int, stored);
        CQtProxyDialog *d = makeDialog();
        child<QRadioButton>(d, "radioButtonProxyManual")->click();
        child<QLineEdit>(d, "lineEditProxyAdress")->setText("proxy.schule.invalid");
        child<QLineEdit>(d, "lineEditProxyPort")->setText(port);
        child<QLineEdit>(d, "lineEditProxyUser")->setText("schule");
        child<QLineEdit>(d, "lineEditProxyPass")->setText("geheim");
        // The dialog has to be visible first, or the check at the end could not show that OK
        // closes it.
        d->ShowDraggable();
        child<QPushButton>(d, "pushButtonOK")->click();
        QCOMPARE(mSettings.mMode, 1);
        QCOMPARE(mSettings.mPort, stored);
        QCOMPARE(QString::fromStdString(mSettings.mPassword), QString("geheim"));
        QCOMPARE(mParent.mSaves, 1);
        QVERIFY(!d->isVisible());
    }

    // Mode 5 belongs to none of the radio buttons, so OK finds no choice to store and must leave
    // the 5 as it is.
    void noChoiceKeepsTheMode()
    {
        mSettings.mMode = 5;
        CQtProxyDialog *d = makeDialog();
        child<QPushButton>(d, "pushButtonOK")->click();
        QCOMPARE(mSettings.mMode, 5);
    }

    void cancelKeepsTheRecord()
    {
        mSettings.mHost = "alt";
        CQtProxyDialog *d = makeDialog();
        d->ShowDraggable();
        child<QLineEdit>(d, "lineEditProxyAdress")->setText("neu");
        child<QPushButton>(d, "pushButtonCancel")->click();
        QCOMPARE(QString::fromStdString(mSettings.mHost), QString("alt"));
        QCOMPARE(mParent.mSaves, 0);
        // Showing the same dialog again does not reload the record: the field still has the typed
        // "neu" although the record says "alt".
        d->ShowDraggable();
        QCOMPARE(child<QLineEdit>(d, "lineEditProxyAdress")->text(), QString("neu"));
    }

    // Calls the slot directly, as a network manager would when a proxy asks. With an empty form
    // the user is asked for the credentials, and that call does not count as an attempt.
    void formCredentialsAreCounted()
    {
        CQtProxyDialog *d = makeDialog();
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        QAuthenticator empty;
        d->SlotProxyAuthenticationRequired(proxy, &empty);
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Proxy Benutzernamen und Passwort eingeben."});
        mBoxes.mTexts.clear();
        child<QLineEdit>(d, "lineEditProxyUser")->setText("schule");
        child<QLineEdit>(d, "lineEditProxyPass")->setText("kreide");
        QList<bool> filled;
        for (int i = 0; i < 4; ++i) {
            // A new authenticator each round, so that credentials filled in by the round before
            // cannot pass for an answer.
            QAuthenticator auth;
            d->SlotProxyAuthenticationRequired(proxy, &auth);
            filled << (auth.user() == "schule" && auth.password() == "kreide");
        }
        // The first two questions get the form's credentials. The third gets none and shows the
        // box, since the same credentials were evidently refused twice. That starts the count
        // again, so the fourth is answered.
        QCOMPARE(filled, (QList<bool> {true, true, false, true}));
        QCOMPARE(mBoxes.mTexts, QStringList {"Proxy Benutzernamen oder Passwort falsch"});
    }

    void marker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QStringList>("boxes");
        // The values SlotConnectionOk() received, in order; a list, so that a missing or a second
        // call shows as well.
        QTest::addColumn<QList<bool>>("results");
        QTest::newRow("silent pass") << "right" << true << QStringList() << QList<bool> {true};
        QTest::newRow("visible pass")
            << "right" << false << QStringList {"Verbindung OK!"} << QList<bool> {false};
        // A failed test after a login tells the login so (false), as a visible pass does.
        QTest::newRow("wrong marker")
            << "wrong" << true << QStringList {"Falsche Server-Antwort!"} << QList<bool> {false};
        // A body too short for the marker is no answer of the globe's server either.
        QTest::newRow("seven bytes")
            << "short" << true << QStringList {"Falsche Server-Antwort!"} << QList<bool> {false};
    }

    void marker()
    {
        QFETCH(QString, marker);
        QFETCH(bool, silent);
        QFETCH(QStringList, boxes);
        QFETCH(QList<bool>, results);
        QVERIFY(mServer.Control("marker=" + marker));
        makeDialog();
        runTest(silent);
        QCOMPARE(mBoxes.mTexts, boxes);
        QCOMPARE(mParent.mResults, results);
    }

    void markerOfTheServer()
    {
        // The marker and the stand-in's contest script agree byte for byte.
        QByteArray script
            = testtools::readFile(testtools::sourcePath("tools/globeserver/account.py"));
        QVERIFY(script.contains(
            QByteArray("CONNECTION_MARKER = b\"") + CQtProxyDialog::ConnectionMarker() + "\""));
        // The "seven bytes" row of marker_data() rests on this length: its body is one byte short
        // of a marker.
        QCOMPARE(int(strlen(CQtProxyDialog::ConnectionMarker())), 8);
    }

    void failedTestShowsItsError()
    {
        QVERIFY(mServer.Control("status=404"));
        makeDialog();
        // A silent test holds back the box of a pass, not that of an error.
        runTest(true);
        QCOMPARE(mBoxes.mTexts, QStringList {"Die angeforderten Daten wurden nicht gefunden"});
        QCOMPARE(mParent.mResults, QList<bool> {false});
    }

    void serverThatIsNotThere()
    {
        makeDialog();
        // Nothing is expected to listen on port 1 of the own machine, so the connection is refused
        // at once: error 1 of errorTexts_data().
        mDialog->mServerHost = "127.0.0.1:1";
        runTest(true);
        QCOMPARE(mBoxes.mTexts, QStringList {"der Server hat die Verbindung abgelehnt"});
    }

    void oneTestAtATime()
    {
        QVERIFY(mServer.Control("stall=1"));
        makeDialog();
        mDialog->TestConnection();
        // Kept to show below that the second call neither closes nor replaces the wait box of the
        // running test.
        CQtWaitMessageDialog *wait = mDialog->mWaitDialog;
        QVERIFY(wait && wait->isVisible());
        QCOMPARE(wait->GetMessage(), QString::fromUtf8(GetText(220)));
        mDialog->TestConnection();
        QCOMPARE(mBoxes.mTexts, QStringList {"Test Thread laeuft noch!"});
        QCOMPARE(mDialog->mWaitDialog, wait);
        // The request has to reach the server while it still stalls; one that arrived after the
        // stall is lifted would get a normal answer and leave nothing to abort.
        QVERIFY(waitFor([&] { return mServer.Targets().contains("/cgi-bin/contest.pl"); }));
        QVERIFY(mServer.Control("stall=0"));
        QVERIFY(mDialog->mTestThread->mLastReply);
        mDialog->mTestThread->mLastReply->abort();
        QVERIFY(waitFor([&] { return !mDialog->mWaitDialog; }));
        // Only the last text is compared, because the box of the refused second call is still in
        // the list.
        QCOMPARE(mBoxes.mTexts.last(),
            QString("Die Anfrage wurde abgebrochen, bevor sie beendet werden konnte"));
    }

    // A server that takes the test's request and never answers: the idle guard ends the
    // request, which the user reads as the time-out it is, not as a cancelled request. The
    // form's test button (hidden in the form) starts the visible test.
    void stalledTestIsATimeOut()
    {
        // Set before the test starts, and short so that the wait for the guard stays short.
        ServerSettings().mTransferIdleMs = 500;
        QVERIFY(mServer.Control("stall=1"));
        CQtProxyDialog *d = makeDialog();
        child<QPushButton>(d, "pushButtonTesten")->click();
        QVERIFY(mDialog->mWaitDialog);
        QVERIFY(waitFor([&] { return !mDialog->mWaitDialog; }));
        // Shows that the request did arrive, so the time-out comes from the missing answer and not
        // from a failed connection.
        QVERIFY(mServer.Targets().contains("/cgi-bin/contest.pl"));
        QCOMPARE(
            mBoxes.mTexts, QStringList {"Zeitueberschreitung bei der Verbinung mit dem Server"});
        // A visible test that fails tells the parent nothing, whereas a visible pass reports false
        // and a silent failure does too.
        QVERIFY(mParent.mResults.isEmpty());
    }

    // The codes are values of QNetworkReply::NetworkError. 206 and 7 are values of Qt as well but
    // have no text of their own here, so the fallback names the number.
    void errorTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "der Server hat die Verbindung abgelehnt";
        QTest::newRow("6") << 6
                           << "SSL/TLS-Handshake fehlgeschlagen, es konnte keine verschluesselte "
                              "Verbindung aufgebaut werden";
        QTest::newRow("105") << 105 << "Proxy erfordert Authentifizierung";
        QTest::newRow("299") << 299 << "Unbekannter Fehler (remote content)";
        QTest::newRow("399") << 399 << "Netzwerk-Protokoll Fehler";
        QTest::newRow("206 is not in the table") << 206 << "unbekannter Netzwerkfehler (206)";
        QTest::newRow("7") << 7 << "unbekannter Netzwerkfehler (7)";
    }

    void errorTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(CQtProxyDialog::ErrorText(code), text);
    }

    void testAppliesTheStoredMode()
    {
        // Mode 0: later requests of the whole program bypass any system proxy, and the manual
        // proxy an earlier setting left.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        mSettings.mMode = 0;
        makeDialog();
        runTest(true);
        QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
        runTest(true);
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
        // The proxy set above leads to port 1, where no proxy answers. The test can pass only if
        // TestConnection() drops that proxy before it sends its request.
        QCOMPARE(mParent.mResults.last(), true);
        // Mode 2: the system's configuration.
        mSettings.mMode = 2;
        // Just the switch is checked afterwards, because the outcome of this request depends on
        // the proxy configured on the machine.
        runTest(true);
        QVERIFY(QNetworkProxyFactory::usesSystemConfiguration());
    }

    void testUsesTheFormsCredentials()
    {
        // A second server process plays the proxy and accepts only this user and password.
        GlobeServerProcess proxy;
        QVERIFY2(proxy.Start({"--proxy-auth", "schule:richtig"}), qPrintable(proxy.Error()));
        mSettings.mMode = 1;
        mSettings.mHost = "127.0.0.1";
        mSettings.mPort = proxy.Port();
        mSettings.mUser = "schule";
        mSettings.mPassword = "falsch";
        CQtProxyDialog *d = makeDialog();
        // Names under .invalid do not resolve, so a pass proves that the request went through the
        // proxy.
        d->mServerHost = "konto.sphaerix.invalid";
        // The record holds the wrong password and the form the right one: the test passes only
        // with what stands in the form, before any OK.
        child<QLineEdit>(d, "lineEditProxyPass")->setText("richtig");
        runTest(true);
        QCOMPARE(mBoxes.mTexts, QStringList());
        QCOMPARE(mParent.mResults, QList<bool> {true});
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(proxy.Port()));
        // The program-wide proxy carries no user, so the credentials are handed over when the
        // proxy asks for them.
        QVERIFY(QNetworkProxy::applicationProxy().user().isEmpty());

        // Refused credentials end with the proxy's error (a new dialog: a manager keeps the
        // credentials that worked once).
        d = makeDialog();
        d->mServerHost = "konto.sphaerix.invalid";
        child<QLineEdit>(d, "lineEditProxyPass")->setText("falsch");
        runTest(true);
        QCOMPARE(mBoxes.mTexts, QStringList {"Proxy erfordert Authentifizierung"});
    }

    void listingProxiesChangesNothing()
    {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "proxy.schule.invalid", 3128));
        CQGL_TPX_Proxy::ListProxies();
        // The host set above serves as a mark: it would be gone if listing the proxies had set one
        // of its own.
        QCOMPARE(QNetworkProxy::applicationProxy().hostName(), QString("proxy.schule.invalid"));
        QVERIFY(!QNetworkProxyFactory::usesSystemConfiguration());
    }

    void surfaceChoice_data()
    {
        QTest::addColumn<bool>("ticked");
        // What GetSavedSurfaceMode() gives afterwards: 0 is the desktop, 1 the whiteboard, and 2
        // means that nothing is remembered and the user is asked.
        QTest::addColumn<int>("next");
        QTest::newRow("not remembered: ask again") << false << 2;
        QTest::newRow("remembered: desktop") << true << 0;
    }

    void surfaceChoice()
    {
        QFETCH(bool, ticked);
        QFETCH(int, next);
        // Without the file no choice of an earlier row or test is left, so the test starts from 2.
        QFile::remove(dialogtest::settingsFolder(mDocuments.path()) + "/vars.txt");
        QCOMPARE(GetSavedSurfaceMode(), 2);
        CQtModeSelectDialog d(&mParent);
        d.Init();
        QCOMPARE(d.size(), QSize(300, 221));
        child<QCheckBox>(&d, "checkBoxSaveSetttings")->setChecked(ticked);
        mParent.mModes.clear();
        child<QPushButton>(&d, "pushButtonDesktop")->click();
        child<QPushButton>(&d, "pushButtonWhiteboard")->click();
        QCOMPARE(mParent.mModes, (QStringList {"desktop", "whiteboard"}));
        d.SaveChoice(0);
        QCOMPARE(GetSavedSurfaceMode(), next);
        // Starts at a value that is never saved. SAVE_WB has to be written in both rows, as 0 when
        // the box is not ticked.
        int save = -1;
        QVERIFY(CG3D_Vars::GetVarInt("SAVE_WB", &save));
        QCOMPARE(save, ticked ? 1 : 0);
    }

    // The first argument says whether to remember, the second which surface. With (0, 1) the
    // whiteboard is passed but not kept, so the answer goes from 1 back to 2.
    void savedWhiteboardSurface()
    {
        SaveSurfaceMode(1, 1);
        QCOMPARE(GetSavedSurfaceMode(), 1);
        SaveSurfaceMode(0, 1);
        QCOMPARE(GetSavedSurfaceMode(), 2);
    }

    void waitMessage()
    {
        CQtWaitMessageDialog d(nullptr);
        d.Init();
        QCOMPARE(d.GetMessage(), QString("WaitMessage"));
        // The escape stands at the end of the literal on purpose: a hex escape takes in all hex
        // digits that follow it.
        d.SetMessage("Karten werden geladen \xe4"); // Latin-1
        QCOMPARE(d.GetMessage(), QString::fromUtf8("Karten werden geladen ä"));
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(&d, &change);
        // A language change puts the form's own text back, so a message set before it is lost and
        // has to be set again.
        QCOMPARE(d.GetMessage(), QString("WaitMessage"));
        QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
    }
};

// The macro supplies main() with the application object that the widgets need. The moc file is
// included below because classes with Q_OBJECT are defined in this source file.
QTEST_MAIN(TestProxyDialog)
#include "tst_proxydialog.moc"
