// The account login against our stand-in server over HTTPS (LoginFixture.h): the login
// dialog in German with a screenshot, the request and the account file it keeps, the reply
// judgement, the editorial suffix, certificate checks, failures and slow networks, and the
// automatic login from a stored account.
#include "LoginFixture.h"

#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtAnmeldeDialogSchool.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "engine/MapCodes.h"
#include "server/ServerSettings.h"
#include "util/CConfig.h"
#include "util/CG3D_Vars.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

using servertest::waitFor;

// Drives the login window through its child widgets and slots against a local HTTPS server and
// compares what comes out at three places: the logins reported to mMain, the message texts caught
// in mBoxes, and the requests the server recorded. A login runs asynchronously, so a test starts
// it, waits with waitFor() for a login, a message or the end of mRequestPending, and only then
// compares. Server switches and ServerSettings() are set before the login they are meant for. The
// tests with a _data() partner run once for each of its rows.
class TestLogin : public LoginFixture
{
    Q_OBJECT

private:
    // Logs in through the kind dialog and the account form, as a user would.
    void loginWithForm(const QString &user, const QString &password, bool keep)
    {
        // Reads mKindDialog only after the slot has run, because the slot is what brings the
        // dialog up.
        mLogin->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = mLogin->mKindDialog;
        // A failing QVERIFY returns from this helper only: the calling test is marked as failed
        // but goes on with its own next line.
        QVERIFY(kind && kind->isVisible());
        // The user name choice is expected to be preselected, also on a second call with the same
        // login, so the helper checks it instead of setting it.
        QVERIFY(child<QRadioButton>(kind, "radioButtonLoginUsername")->isChecked());
        child<QPushButton>(kind, "pushButtonAnmelden")->click();
        QVERIFY(kind->mAccountForm && kind->mAccountForm->isVisible());
        QWidget *form = kind->mAccountForm;
        child<QLineEdit>(form, "benutzerNameEdit")->setText(user);
        child<QLineEdit>(form, "benutzerPassEdit")->setText(password);
        // Decides whether the account is written to "account.txt" on the way to the request.
        child<QCheckBox>(form, "merkenCheckbox")->setChecked(keep);
        // The click returns while the request is still running, so callers have to wait for the
        // outcome themselves.
        child<QPushButton>(form, "pushButtonAnmelden")->click();
    }

private slots:
    // Runs once for the whole class, while init() and cleanup() run around every test function and
    // every data row.
    void initTestCase() { startLogin(); }

    void init() { resetLogin(); }

    void cleanup() { endLogin(); }

    void loginDialogInGerman()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        // True means that the caller has to show the dialog. With a stored account that logs in by
        // itself Init() returns false, see automaticLogin().
        QVERIFY(login->Init());
        login->ShowDraggable();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QCOMPARE(child<QLabel>(login, "WindowTitle")->text(), QString("Anmeldung"));
        QCOMPARE(child<QPushButton>(login, "AnmeldenButton")->text(), QString("Anmelden"));
        QCOMPARE(child<QPushButton>(login, "pushButtonProxy")->text(),
            QString("Netzwerk-Einstellungen"));
        QCOMPARE(child<QLabel>(login, "labelVersion")->text(), QString("Version 4.4.0.70"));
        // pixmap() returns a pointer that is null for a label without a picture, so it is tested
        // before isNull() is called on it.
        QVERIFY(child<QLabel>(login, "lblZedore")->pixmap()
            && !child<QLabel>(login, "lblZedore")->pixmap()->isNull());
        QVERIFY(child<QRadioButton>(login, "radioButtonDeutsch")->isChecked());
        QCOMPARE(login->size(), QSize(400, 285));
        QCOMPARE(mMain.mLanguages.value(0), 0);
        // save() does not create missing folders and would just return false.
        QDir().mkpath(testtools::buildPath("tests/screenshots"));
        QVERIFY(login->grab().save(testtools::buildPath("tests/screenshots/login.png")));

        // The text language is switched first, so that SetLanguage() finds the English texts when
        // it fills the widgets again.
        SetTextLanguage(1);
        login->SetLanguage(1);
        QCOMPARE(child<QPushButton>(login, "AnmeldenButton")->text(), QString("Log in"));
        // The choice also lands in the account record, not only in the visible texts.
        QCOMPARE(login->mAccountSettings.mLanguage, 1);
    }

    // Follows one login from the typed form to the kept file: the report to the main window, the
    // body on the wire, and the account as an independent reader sees it.
    void accountLoginOverHttps()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", true);
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        // 0 is the value reported for an account login; schoolLogin() expects 5 at the same place.
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        QVERIFY(mBoxes.mTexts.isEmpty());
        // "akz" WA21 and the second block's atlas number.
        QCOMPARE(login->mAtlasCodes, (std::vector<int> {623501, 623502}));
        QVERIFY(login->mHasProductId);
        QVERIFY(!login->mRedFlag);

        const QJsonObject request = lastLoginRequest();
        QVERIFY(request.value("tls").toBool());
        // Compared byte for byte, so the names of the fields and their order are part of what is
        // held fixed here.
        QCOMPARE(body(request), QByteArray("account=lehrer&pwd=tafel42&app=veltmar"));
        // The login itself goes to "/zedore/". By the time the main window hears of it, this
        // second path has been requested as well.
        QVERIFY(mServer.Targets().contains("/cgi-bin/contest.pl"));

        // The account was kept, readable by its owner only, the password scrambled.
        const QString account = settingsFile("account.txt");
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The mask keeps just the group and other bits, and none may be left. Mode 0600 gives an
        // empty set, while 0640 would leave ReadGroup.
        QCOMPARE(QFile::permissions(account) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(account) & QFile::ReadOwner);
        // The helper reads the file without the program's own reader and returns PASS in clear, so
        // a mistake made alike in writing and reading would still show.
        const QJsonObject read = dialogtest::readSettingsFile("account", account);
        QCOMPARE(read.value("USER").toString(), QString("lehrer"));
        QCOMPARE(read.value("PASS").toString(), QString("tafel42"));
        QCOMPARE(read.value("SAVE").toString(), QString("1"));
        // Looks at the raw bytes, since the reader above has already undone the scrambling.
        QVERIFY(!testtools::readFile(account).contains("tafel42"));
        QVERIFY(QFile::exists(settingsFile("proxy.txt")));
    }

    // The proxy dialog of the connection test and of the settings button is one dialog,
    // entered once into the main window's list that the end dialog hides and restores.
    void proxyDialogIsListedOnce()
    {
        // A lambda without captures can reach this list only if it is static. Being static it also
        // outlives the test function, hence the clear().
        static QList<CQtStandardDialog *> listed;
        listed.clear();
        // Set before the login is made, so that no dialog entered on the way is missed.
        SetDialogListReceiver([](CQtStandardDialog *d) { listed << d; });
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", true);
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        // Nobody has pressed the settings button yet: the login alone has created the proxy
        // dialog.
        QVERIFY(login->mProxyDialog);
        // The kind dialog and the account form were shown too but must not appear in this list.
        QCOMPARE(listed, QList<CQtStandardDialog *> {login->mProxyDialog});
        child<QPushButton>(login, "pushButtonProxy")->click();
        QVERIFY(login->mProxyDialog->isVisible());
        QCOMPARE(listed.size(), 1);
        // The receiver outlives this login object; without the reset the dialogs of later tests
        // would go on filling the list.
        SetDialogListReceiver(nullptr);
    }

    void userNameIsSentAsItsBytes()
    {
        // Typed in UTF-8, read as Latin-1, percent-encoded: the server decodes it back.
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "müller";
        login->mAccountSettings.mPassword = "kreide";
        // Called directly with the record filled in, which skips the kind dialog and the form.
        // Several tests below start their login the same way.
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        // The ü is the two bytes C3 BC. Read as the characters U+00C3 and U+00BC they become C3 83
        // and C2 BC in UTF-8, which makes four escapes out of one letter.
        QCOMPARE(body(lastLoginRequest()),
            QByteArray("account=m%C3%83%C2%BCller&pwd=kreide&app=veltmar"));
        // This account is answered with a single atlas, which shows that the server recognised the
        // name after decoding it.
        QCOMPARE(login->mAtlasCodes, (std::vector<int> {623517}));
    }

    // Takes the school branch of the kind dialog, whose form, request fields and reported login
    // value differ from those of the account form.
    void schoolLogin()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        child<QRadioButton>(kind, "radioButtonLoginSchool")->setChecked(true);
        child<QPushButton>(kind, "pushButtonAnmelden")->click();
        QWidget *form = kind->mSchoolForm;
        QVERIFY(form && form->isVisible());
        // The school ID is masked on the screen like a password.
        QCOMPARE(child<QLineEdit>(form, "benutzerSchoolID")->echoMode(), QLineEdit::Password);
        child<QLineEdit>(form, "benutzerNameEdit")->setText("klasse7b");
        child<QLineEdit>(form, "benutzerPassEdit")->setText("schule");
        child<QLineEdit>(form, "benutzerSchoolID")->setText("4711");
        // Return in a field of the school form does not log in.
        QTest::keyClick(child<QLineEdit>(form, "benutzerPassEdit"), Qt::Key_Return);
        // That nothing was sent can only be seen after a request would have had time to arrive.
        QTest::qWait(100);
        QVERIFY(lastLoginRequest().isEmpty());
        child<QPushButton>(form, "pushButtonAnmelden")->click();
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        // 5 tells the main window that this was a school login.
        QCOMPARE(mMain.mLogins, (QList<int> {5}));
        // The user travels as zsv_account instead of account, and school_id stands between the
        // password and the app field.
        QCOMPARE(body(lastLoginRequest()),
            QByteArray("zsv_account=klasse7b&pwd=schule&school_id=4711&app=veltmar"));
        // The same school form again, where the user left it.
        form->move(30, 40);
        form->hide();
        // Hiding must not destroy the form: the same object with the same position has to come
        // back, so it is kept and not built anew for each click.
        child<QPushButton>(kind, "pushButtonAnmelden")->click();
        QCOMPARE(static_cast<QWidget *>(kind->mSchoolForm), form);
        QCOMPARE(form->pos(), QPoint(30, 40));
    }

    // The configuration may name the certificate relative to the program's folder: it is found
    // there whatever the working folder is (here the test's data folder).
    void certificateRelativeToTheProgramFolder()
    {
        const QString relative
            = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(mServer.Certificate());
        // relativeFilePath() returns an absolute path where no relative one exists, for instance
        // across drives, and the test would then prove nothing.
        QVERIFY(QDir::isRelativePath(relative));
        // A working folder deeper than the program's, so that the path's ".." do not end at
        // the root and find the file from there too.
        const QString before = QDir::currentPath();
        const QString deep = before + "/a/b/c/d/e/f/g/h/i/j";
        QVERIFY(QDir().mkpath(deep) && QDir::setCurrent(deep));
        // Brings the working folder back even when a check below leaves the function early. The
        // guard refers to "before", which is declared earlier and so outlives it.
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        CConfig config;
        config.SetString("LOGIN_CA_FILE", relative.toStdString());
        LoadServerSettings(config);
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        // Waits for either outcome, so that a refused certificate ends the wait at once and its
        // message can be printed by the next check.
        QVERIFY2(waitFor([&] { return !mMain.mLogins.isEmpty() || !mBoxes.mTexts.isEmpty(); }),
            "no answer to the login");
        QVERIFY2(mBoxes.mTexts.isEmpty(), qPrintable(mBoxes.mTexts.join(" / ")));
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        // An absolute path stays as it is.
        config.SetString("LOGIN_CA_FILE", mServer.Certificate().toStdString());
        // Loading again replaces the earlier value. Only the stored path is compared here, no
        // further login is made.
        LoadServerSettings(config);
        QCOMPARE(QString::fromStdString(ServerSettings().mLoginCaFile), mServer.Certificate());
    }

    void selfSignedCertificateIsRefused()
    {
        // With no certificate file named, nothing vouches for the test server's certificate and
        // the connection must break off before the request.
        ServerSettings().mLoginCaFile.clear();
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList {"Anmeldung fehlgeschlagen!"});
        // The flag has to fall on failure too, since a login that counts as pending blocks the
        // next one.
        QVERIFY(!login->mRequestPending);
        // Leaves time for a login that would wrongly be reported after the message.
        QTest::qWait(100);
        QVERIFY(mMain.mLogins.isEmpty());
        // The server recorded no login, so the user name and the password did not reach it.
        QVERIFY(lastLoginRequest().isEmpty());
    }

    // Each row gives a raw reply body, whether a product id is demanded, the expected verdict and
    // atlas codes, and the number of the expected message, where 0 stands for none.
    void replyJudgement_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("requireProductId");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("textId");
        // An unknown product code does not refuse the login: the default atlas takes its place.
        QTest::newRow("product code outside the table")
            << QByteArray(R"({"loginok":"1","akz":"XX99"})") << 0 << true
            << QList<int> {DefaultAtlasCode()} << 0;
        // WA22 is looked up and gives 623502, as WA21 gives 623501 in accountLoginOverHttps().
        QTest::newRow("product code of the table") << QByteArray(R"({"loginok":"1","akz":"WA22"})")
                                                   << 0 << true << QList<int> {623502} << 0;
        // Such a reply is no single JSON document: it has two objects in a row and a repeated key.
        // The text "null" is skipped and 100 taken, then the second block adds 200, although only
        // the first one carries loginok.
        QTest::newRow("two blocks, CORE_NR in either case")
            << QByteArray(R"({"loginok":"1","CORE_NR":"null","CORE_NR":"100"}{"core_nr":"200"})")
            << 0 << true << QList<int> {100, 200} << 0;
        // A product id is enough for a grant, even with no atlas code at all.
        QTest::newRow("product id alone")
            << QByteArray(R"({"loginok":"2","P_ID":"7"})") << 0 << true << QList<int>() << 0;
        // A good loginok alone is not enough: with neither an atlas nor a product id the login is
        // turned down with message 3010.
        QTest::newRow("granted, but nothing in it")
            << QByteArray(R"({"loginok":"1"})") << 0 << false << QList<int>() << 3010;
        // The atlas of a refused login is not taken over, so the code list stays empty despite
        // WA21.
        QTest::newRow("refused") << QByteArray(R"({"loginok":"0","akz":"WA21"})") << 0 << false
                                 << QList<int>() << 3002;
        // A block without loginok is treated like a reply with no block at all, as in the next
        // row: both give 3003.
        QTest::newRow("no answer")
            << QByteArray(R"({"status":"error"})") << 0 << false << QList<int>() << 3003;
        QTest::newRow("no block at all")
            << QByteArray("<html>proxy error</html>") << 0 << false << QList<int>() << 3003;
        // The code 5 is collected although the verdict is negative, so the list being filled does
        // not mean that the login was granted.
        QTest::newRow("product id required") << QByteArray(R"({"loginok":"1","CORE_NR":"5"})") << 1
                                             << false << QList<int> {5} << 3000;
    }

    void replyJudgement()
    {
        // QFETCH finds a column by the variable's name and checks its type, so both must match the
        // addColumn() calls.
        QFETCH(QByteArray, reply);
        QFETCH(int, requireProductId);
        QFETCH(bool, granted);
        QFETCH(QList<int>, codes);
        QFETCH(int, textId);
        TestableLogin *login = makeLogin(mServer.Host());
        login->mRequireProductId = requireProductId;
        // The reply is handed in directly with its length, so neither Init() nor a request is
        // needed.
        QCOMPARE(login->TestResponse(reply.constData(), reply.size()), granted);
        QCOMPARE(QList<int>(login->mAtlasCodes.begin(), login->mAtlasCodes.end()), codes);
        if (textId)
            QCOMPARE(mBoxes.mTexts, QStringList {text(unsigned(textId))});
        else
            QVERIFY(mBoxes.mTexts.isEmpty());
    }

    // Logs in twice with one dialog object. What the first reply left behind must not help the
    // second, which names no atlas.
    void everyAttemptIsJudgedAlone()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        // Switched between the two attempts, so that only the second one gets the poorer reply.
        QVERIFY(mServer.Control("login=noatlas"));
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList {text(3010)});
        // Both results of the first login must be gone, or the empty second reply would look like
        // a grant.
        QVERIFY(login->mAtlasCodes.empty());
        QVERIFY(!login->mHasProductId);
        QTest::qWait(200);
        // Still the one login from the first attempt.
        QCOMPARE(mMain.mLogins.size(), 1);
    }

    // "typed" is what the user enters, "allowed" the permission for the editorial mode, "sent" the
    // name that remains for the request, and "red" the expected flag.
    void editorialSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("red");
        QTest::newRow("red") << "mueller#red" << true << "mueller" << true;
        QTest::newRow("other suffix") << "mueller#blue" << true << "mueller" << false;
        // The name is split only where it has exactly one "#". With two it stays whole and the
        // flag stays off, although it ends in "#red".
        QTest::newRow("two suffixes") << "a#b#red" << true << "a#b#red" << false;
        QTest::newRow("empty suffix") << "mueller#" << true << "mueller" << false;
        QTest::newRow("none") << "mueller" << true << "mueller" << false;
        // The suffix is cut off even without the permission; only the flag is withheld.
        QTest::newRow("red where it is not allowed")
            << "mueller#red" << false << "mueller" << false;
    }

    void editorialSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(bool, allowed);
        QFETCH(QString, sent);
        QFETCH(bool, red);
        ServerSettings().mEditorModeAllowed = allowed;
        TestableLogin *login = makeLogin(mServer.Host());
        login->mRedFlag = true; // from an earlier attempt: asked for anew every time
        login->mAccountSettings.mUser = typed.toStdString();
        // Reads mUser, which keeps the typed text, and puts the shortened name into mUserName and
        // the result of the suffix into mRedFlag.
        login->SplitUserName();
        QCOMPARE(QString::fromStdString(login->mAccountSettings.mUserName), sent);
        QCOMPARE(login->mRedFlag, red);
    }

    void noUserNameNoRequest()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->SlotAnmeldenReg();
        // Compared without waiting: an empty name is turned down inside the slot, before any
        // request exists.
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Benutzernamen angeben."});
        QVERIFY(!login->mRequestPending);
    }

    void secondLoginWhilePendingSendsNothing()
    {
        // Holds the server's answer back, so that the first login is certain to be pending when
        // the second is tried.
        QVERIFY(mServer.Control("stall=1"));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        // 2 means that a request was started, 0 in the next line that none was sent because one is
        // already running.
        QCOMPARE(login->TestAccount("lehrer", "tafel42"), 2);
        QCOMPARE(login->TestAccount("lehrer", "tafel42"), 0);
        // The abort must wait until the server has recorded the request, otherwise the count at
        // the end might be 0.
        QVERIFY(waitFor([&] { return !lastLoginRequest().isEmpty(); }));
        QVERIFY(mServer.Control("stall=0"));
        // An aborted reply ends like any other failure, with the flag cleared and the general
        // message shown.
        login->mLoginReply->abort();
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QCOMPARE(mBoxes.mTexts, QStringList {"Anmeldung fehlgeschlagen!"});
        QCOMPARE(mServer.Targets().count("/zedore/"), 1);
    }

    // What the teacher hears when the login fails tells why, in the chosen language.
    void failureSaysWhy_data()
    {
        // "serverDown" aims the login at a closed port, "switches" goes to the server's control,
        // and "textIds" are the sentences expected together in one message box.
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<int>>("textIds");
        // Without any answer the one sentence 3004 says everything, so 3040 does not precede it.
        QTest::newRow("no server") << true << "" << 0 << QList<int> {3004};
        QTest::newRow("no server, English") << true << "" << 1 << QList<int> {3004};
        // An answer that came says that the login failed and why.
        QTest::newRow("server error") << false << "status=500" << 0 << QList<int> {3040, 3061};
        QTest::newRow("server error, English")
            << false << "status=500" << 1 << QList<int> {3040, 3061};
        // The answer to the login path breaks off midway, which must be told apart from a server
        // error: 3062 instead of 3061.
        QTest::newRow("answer cut") << false << "cut=/zedore/" << 0 << QList<int> {3040, 3062};
    }

    void failureSaysWhy()
    {
        QFETCH(bool, serverDown);
        QFETCH(QString, switches);
        QFETCH(int, language);
        QFETCH(QList<int>, textIds);
        if (!switches.isEmpty())
            QVERIFY(mServer.Control(switches));
        // Resets both switches whichever row was run, also when a check leaves the function early.
        const auto sound = qScopeGuard([this] { mServer.Control("status=0&cut=0"); });
        // Port 1 of the loopback: nothing listens there.
        TestableLogin *login = makeLogin(serverDown ? QString("127.0.0.1:1") : mServer.Host());
        QVERIFY(login->Init());
        // A real click, because the language must change through the dialog's own handling; the
        // next line checks that it did.
        child<QRadioButton>(login, language ? "radioButtonEnglish" : "radioButtonDeutsch")->click();
        QCOMPARE(GetTextLanguage(), language);
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QStringList sentences;
        for (int id : textIds) {
            sentences << text(unsigned(id));
            // A text beginning with "?" is not accepted as a sentence, otherwise a placeholder
            // could match itself in the comparison below.
            QVERIFY(!sentences.last().startsWith("?"));
        }
        // One box, not one for each sentence: for 3040 and 3061 it holds both texts joined by a
        // blank.
        QCOMPARE(mBoxes.mTexts, QStringList {sentences.join(' ')});
        QVERIFY(mMain.mLogins.isEmpty());
    }

    // On a network slowed to a byte a second: Back gives the login up, so nothing answers
    // over the next window and the next attempt is sent at once.
    void backGivesUpASlowLogin()
    {
        QVERIFY(mServer.Control("trickle=1"));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(login->mRequestPending);
        // Back is pressed only after the server has seen the request, because the count of 2 below
        // includes the abandoned one.
        QVERIFY(waitFor([&] { return !lastLoginRequest().isEmpty(); }));
        QWidget *form = login->mKindDialog->mAccountForm;
        child<QPushButton>(form, "pushButtonZurueck")->click();
        QVERIFY(!form->isVisible());
        // Checked without waiting, since Back has to free the login at once for the next attempt.
        QVERIFY(!login->mRequestPending);

        QVERIFY(mServer.Control("trickle=0"));
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QCOMPARE(mServer.Targets().count("/zedore/"), 2);
        // Giving up is the user's own doing and must not be reported as a failure.
        QVERIFY(mBoxes.mTexts.isEmpty());
    }

    // A login that timed out on the slowed network: once the network is fast again the next
    // attempt goes through and does not wait on the connection that stalled.
    void retryAfterATimeOut()
    {
        // At one byte a second the gap between two bytes is about 1000 ms, twice this limit, so
        // the transfer counts as stalled.
        ServerSettings().mTransferIdleMs = 500;
        QVERIFY(mServer.Control("trickle=1"));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        // A stalled transfer has its own sentence, different from 3004 for a server that cannot be
        // reached.
        QCOMPARE(mBoxes.mTexts, QStringList {text(3005)});
        // Emptied so that the comparison after the second attempt sees only that attempt's
        // messages.
        mBoxes.mTexts.clear();

        QVERIFY(mServer.Control("trickle=0"));
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        // The request can be over before the main window is told, so the outcome needs a wait of
        // its own.
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1 || !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList());
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
    }

    void automaticLogin()
    {
        // At 0 a stored account may log in by itself. It has to be set before Init(), which takes
        // that decision.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        SAccountSettings saved;
        saved.mUser = "lehrer";
        saved.mPassword = "tafel42";
        saved.mSaveAccount = 1;
        QVERIFY(WriteAccountFile(settingsFile("account.txt").toStdString(), saved));
        TestableLogin *login = makeLogin(mServer.Host());
        // False tells the caller to leave the dialog hidden, because the login is already under
        // way.
        QVERIFY(!login->Init());
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QVERIFY(!login->isVisible());
    }

    // A stored login that no longer works must not leave the globe without a way to log in.
    void failedAutomaticLoginShowsTheDialog_data()
    {
        // Each row breaks the stored login in a different place: the password, the server, the
        // missing name, or the "marker" that the server hands out.
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("marker");
        QTest::newRow("password changed") << "lehrer"
                                          << "alt" << false << "right";
        QTest::newRow("server unreachable") << "lehrer"
                                            << "tafel42" << true << "right";
        QTest::newRow("only a password") << ""
                                         << "tafel42" << false << "right";
        QTest::newRow("connection test fails") << "lehrer"
                                               << "tafel42" << false << "wrong";
    }

    void failedAutomaticLoginShowsTheDialog()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, serverDown);
        QFETCH(QString, marker);
        // Set in every row, so that the "wrong" of one row does not stay in force for another.
        QVERIFY(mServer.Control("marker=" + marker));
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        SAccountSettings saved;
        saved.mUser = user.toStdString();
        saved.mPassword = password.toStdString();
        saved.mSaveAccount = 1;
        QVERIFY(WriteAccountFile(settingsFile("account.txt").toStdString(), saved));
        // Port 1 of the loopback: nothing listens there.
        TestableLogin *login = makeLogin(serverDown ? QString("127.0.0.1:1") : mServer.Host());
        const bool shownByCaller = login->Init();
        QVERIFY(waitFor([&] { return !mBoxes.mTexts.isEmpty(); }));
        // Two ways are accepted: Init() returns true and leaves the showing to its caller, or it
        // returns false and the dialog appears by itself once the login has failed.
        QVERIFY(waitFor([&] { return shownByCaller || login->isVisible(); }));
        QVERIFY(mMain.mLogins.isEmpty());
        // By hand the login then works.
        if (!serverDown && marker == "right") {
            loginWithForm("lehrer", "tafel42", false);
            QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        }
    }
};

// Supplies main() with an application object. The .moc include below is needed because a class
// with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestLogin)
#include "tst_login.moc"
