// The account login against our stand-in server over HTTPS: the settings files (read back
// by the independent reader), the reply judgement, the editorial suffix, certificate checks,
// the proxy's questions for credentials, the login-kind dialog and the two forms. Saves a
// screenshot of the login dialog.
#include "../../server/GlobeServerProcess.h"
#include "DialogTestTools.h"

#include "../../../ScreenTools.h"
#include "../../../TestFolders.h"
#include "dialogs/base/CQtAnmeldeDialog.h"
#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtAnmeldeDialogSchool.h"
#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h"
#include "dialogs/base/CQtProxyDialog.h"
#include "engine/MapCodes.h"
#include "server/ServerSettings.h"
#include "util/CConfig.h"
#include "util/CG3D_Vars.h"
#include "util/GlobalValues.h"
#include "util/HexCodes.h"

#include <QAuthenticator>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using servertest::waitFor;

// Stands in for the main widget.
class MainStandIn : public QWidget
{
    Q_OBJECT
public:
    QList<int> mLogins;
    QList<int> mLanguages;
public slots:
    void SlotAnmelden(EG3D_UserAccountMode mode) { mLogins << mode; }
    void SlotChangeLanguage(ELanguage language) { mLanguages << language; }
    void SlotKeyPress(int) { }
    // The whiteboard login's fields ask the main widget for the on-screen keyboard.
    void SlotActivateKeyboard(QLineEdit *, QPushButton *, ETpxDialog) { }
};

// The login dialog with its proxy slot in reach of the test.
class TestableLogin : public CQtAnmeldeDialog
{
public:
    using CQtAnmeldeDialog::CQtAnmeldeDialog;
    using CQtAnmeldeDialogBase::SlotProxyAuthenticationRequired;
};

class TestLogin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDocuments;
    QTemporaryDir mProgram;
    dialogtest::SBoxes mBoxes;
    GlobeServerProcess mServer;
    MainStandIn mMain;
    std::unique_ptr<TestableLogin> mLogin;

    QString text(unsigned int id) { return QString::fromUtf8(GetText(id)); }
    QString settingsFile(const char *name)
    {
        return dialogtest::settingsFolder(mDocuments.path()) + "/" + name;
    }

    TestableLogin *makeLogin(const QString &host)
    {
        mLogin.reset(new TestableLogin(&mMain));
        mLogin->mServerHost = host.toStdString();
        return mLogin.get();
    }

    template <typename T> T *child(QWidget *parent, const char *name)
    {
        T *found = parent->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }

    // Logs in through the kind dialog and the account form, as a user would.
    void loginWithForm(const QString &user, const QString &password, bool keep)
    {
        mLogin->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = mLogin->mKindDialog;
        QVERIFY(kind && kind->isVisible());
        QVERIFY(child<QRadioButton>(kind, "radioButtonLoginUsername")->isChecked());
        child<QPushButton>(kind, "pushButtonAnmelden")->click();
        QVERIFY(kind->mAccountForm && kind->mAccountForm->isVisible());
        QWidget *form = kind->mAccountForm;
        child<QLineEdit>(form, "benutzerNameEdit")->setText(user);
        child<QLineEdit>(form, "benutzerPassEdit")->setText(password);
        child<QCheckBox>(form, "merkenCheckbox")->setChecked(keep);
        child<QPushButton>(form, "pushButtonAnmelden")->click();
    }

    QJsonObject lastLoginRequest()
    {
        QJsonObject found;
        for (const QJsonValue &v : mServer.Requests()) {
            if (v.toObject().value("target").toString() == "/zedore/")
                found = v.toObject();
        }
        return found;
    }

    static QByteArray body(const QJsonObject &request)
    {
        return QByteArray::fromHex(request.value("body").toString().toLatin1());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mDocuments.isValid() && mProgram.isValid());
        mBoxes.Install();
        dialogtest::useDocumentsFolder(mDocuments.path());
        GetSettingsFilePath("account.txt"); // makes the user folders
        QVERIFY(dialogtest::loadTexts(mProgram.path()));
        QVERIFY(dialogtest::drawPictures(mProgram.path()));
        QDir::setCurrent(mProgram.path());
        QVERIFY2(mServer.Start(), qPrintable(mServer.Error()));
        QVERIFY(!mServer.Certificate().isEmpty());
        GlobalSetWindowSize(1920, 1080);
        GlobalSetDevicePixelRatio(1);
    }

    void init()
    {
        ResetServerSettings();
        ServerSettings().mLoginCaFile = mServer.Certificate().toStdString();
        SetTextLanguage(0);
        QVERIFY(mServer.Control("status=0&stall=0&trickle=0&login=normal&marker=right"));
        QVERIFY(mServer.Reset());
        QFile::remove(settingsFile("account.txt"));
        QFile::remove(settingsFile("proxy.txt"));
        QFile::remove(dialogtest::settingsFolder(mDocuments.path()) + "/vars.txt");
        mBoxes.mTexts.clear();
        mMain.mLogins.clear();
        mMain.mLanguages.clear();
    }

    void cleanup()
    {
        mLogin.reset();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }

    void loginDialogInGerman()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->ShowDraggable();
        QVERIFY(QTest::qWaitForWindowExposed(login));
        QCOMPARE(child<QLabel>(login, "WindowTitle")->text(), QString("Anmeldung"));
        QCOMPARE(child<QPushButton>(login, "AnmeldenButton")->text(), QString("Anmelden"));
        QCOMPARE(child<QPushButton>(login, "pushButtonProxy")->text(),
            QString("Netzwerk-Einstellungen"));
        QCOMPARE(child<QLabel>(login, "labelVersion")->text(), QString("Version 4.4.0.70"));
        QVERIFY(child<QLabel>(login, "lblZedore")->pixmap()
            && !child<QLabel>(login, "lblZedore")->pixmap()->isNull());
        QVERIFY(child<QRadioButton>(login, "radioButtonDeutsch")->isChecked());
        QCOMPARE(login->size(), QSize(400, 285));
        QCOMPARE(mMain.mLanguages.value(0), 0);
        QDir().mkpath(testtools::buildPath("tests/screenshots"));
        QVERIFY(login->grab().save(testtools::buildPath("tests/screenshots/login.png")));

        SetTextLanguage(1);
        login->SetLanguage(1);
        QCOMPARE(child<QPushButton>(login, "AnmeldenButton")->text(), QString("Log in"));
        QCOMPARE(login->mAccountSettings.mLanguage, 1);
    }

    void accountLoginOverHttps()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", true);
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        QVERIFY(mBoxes.mTexts.isEmpty());
        // "akz" WA21 and the second block's atlas number.
        QCOMPARE(login->mAtlasCodes, (std::vector<int> {623501, 623502}));
        QVERIFY(login->mHasProductId);
        QVERIFY(!login->mRedFlag);

        const QJsonObject request = lastLoginRequest();
        QVERIFY(request.value("tls").toBool());
        QCOMPARE(body(request), QByteArray("account=lehrer&pwd=tafel42&app=veltmar"));
        QVERIFY(mServer.Targets().contains("/cgi-bin/contest.pl"));

        // The account was kept, readable by its owner only, the password scrambled.
        const QString account = settingsFile("account.txt");
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(account) & others, QFile::Permissions());
        QVERIFY(QFile::permissions(account) & QFile::ReadOwner);
        const QJsonObject read = dialogtest::readSettingsFile("account", account);
        QCOMPARE(read.value("USER").toString(), QString("lehrer"));
        QCOMPARE(read.value("PASS").toString(), QString("tafel42"));
        QCOMPARE(read.value("SAVE").toString(), QString("1"));
        QVERIFY(!testtools::readFile(account).contains("tafel42"));
        QVERIFY(QFile::exists(settingsFile("proxy.txt")));
    }

    // The proxy dialog of the connection test and of the settings button is one dialog,
    // entered once into the main window's list that the end dialog hides and restores.
    void proxyDialogIsListedOnce()
    {
        static QList<CQtStandardDialog *> listed;
        listed.clear();
        SetDialogListReceiver([](CQtStandardDialog *d) { listed << d; });
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", true);
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        QVERIFY(login->mProxyDialog);
        QCOMPARE(listed, QList<CQtStandardDialog *> {login->mProxyDialog});
        child<QPushButton>(login, "pushButtonProxy")->click();
        QVERIFY(login->mProxyDialog->isVisible());
        QCOMPARE(listed.size(), 1);
        SetDialogListReceiver(nullptr);
    }

    void userNameIsSentAsItsBytes()
    {
        // Typed in UTF-8, read as Latin-1, percent-encoded: the server decodes it back.
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "müller";
        login->mAccountSettings.mPassword = "kreide";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        QCOMPARE(body(lastLoginRequest()),
            QByteArray("account=m%C3%83%C2%BCller&pwd=kreide&app=veltmar"));
        QCOMPARE(login->mAtlasCodes, (std::vector<int> {623517}));
    }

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
        QCOMPARE(child<QLineEdit>(form, "benutzerSchoolID")->echoMode(), QLineEdit::Password);
        child<QLineEdit>(form, "benutzerNameEdit")->setText("klasse7b");
        child<QLineEdit>(form, "benutzerPassEdit")->setText("schule");
        child<QLineEdit>(form, "benutzerSchoolID")->setText("4711");
        // Return in a field of the school form does not log in.
        QTest::keyClick(child<QLineEdit>(form, "benutzerPassEdit"), Qt::Key_Return);
        QTest::qWait(100);
        QVERIFY(lastLoginRequest().isEmpty());
        child<QPushButton>(form, "pushButtonAnmelden")->click();
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty(); }));
        QCOMPARE(mMain.mLogins, (QList<int> {5}));
        QCOMPARE(body(lastLoginRequest()),
            QByteArray("zsv_account=klasse7b&pwd=schule&school_id=4711&app=veltmar"));
        // The same school form again, where the user left it.
        form->move(30, 40);
        form->hide();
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
        QVERIFY(QDir::isRelativePath(relative));
        // A working folder deeper than the program's, so that the path's ".." do not end at
        // the root and find the file from there too.
        const QString before = QDir::currentPath();
        const QString deep = before + "/a/b/c/d/e/f/g/h/i/j";
        QVERIFY(QDir().mkpath(deep) && QDir::setCurrent(deep));
        const auto back = qScopeGuard([&before] { QDir::setCurrent(before); });
        CConfig config;
        config.SetString("LOGIN_CA_FILE", relative.toStdString());
        LoadServerSettings(config);
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY2(waitFor([&] { return !mMain.mLogins.isEmpty() || !mBoxes.mTexts.isEmpty(); }),
            "no answer to the login");
        QVERIFY2(mBoxes.mTexts.isEmpty(), qPrintable(mBoxes.mTexts.join(" / ")));
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        // An absolute path stays as it is.
        config.SetString("LOGIN_CA_FILE", mServer.Certificate().toStdString());
        LoadServerSettings(config);
        QCOMPARE(QString::fromStdString(ServerSettings().mLoginCaFile), mServer.Certificate());
    }

    void selfSignedCertificateIsRefused()
    {
        ServerSettings().mLoginCaFile.clear();
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList {"Anmeldung fehlgeschlagen!"});
        QVERIFY(!login->mRequestPending);
        QTest::qWait(100);
        QVERIFY(mMain.mLogins.isEmpty());
        QVERIFY(lastLoginRequest().isEmpty());
    }

    void replyJudgement_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("requireProductId");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<int>("textId");
        QTest::newRow("product code outside the table")
            << QByteArray(R"({"loginok":"1","akz":"XX99"})") << 0 << true
            << QList<int> {DefaultAtlasCode()} << 0;
        QTest::newRow("product code of the table") << QByteArray(R"({"loginok":"1","akz":"WA22"})")
                                                   << 0 << true << QList<int> {623502} << 0;
        QTest::newRow("two blocks, CORE_NR in either case")
            << QByteArray(R"({"loginok":"1","CORE_NR":"null","CORE_NR":"100"}{"core_nr":"200"})")
            << 0 << true << QList<int> {100, 200} << 0;
        QTest::newRow("product id alone")
            << QByteArray(R"({"loginok":"2","P_ID":"7"})") << 0 << true << QList<int>() << 0;
        QTest::newRow("granted, but nothing in it")
            << QByteArray(R"({"loginok":"1"})") << 0 << false << QList<int>() << 3010;
        QTest::newRow("refused") << QByteArray(R"({"loginok":"0","akz":"WA21"})") << 0 << false
                                 << QList<int>() << 3002;
        QTest::newRow("no answer")
            << QByteArray(R"({"status":"error"})") << 0 << false << QList<int>() << 3003;
        QTest::newRow("no block at all")
            << QByteArray("<html>proxy error</html>") << 0 << false << QList<int>() << 3003;
        QTest::newRow("product id required") << QByteArray(R"({"loginok":"1","CORE_NR":"5"})") << 1
                                             << false << QList<int> {5} << 3000;
    }

    void replyJudgement()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, requireProductId);
        QFETCH(bool, granted);
        QFETCH(QList<int>, codes);
        QFETCH(int, textId);
        TestableLogin *login = makeLogin(mServer.Host());
        login->mRequireProductId = requireProductId;
        QCOMPARE(login->TestResponse(reply.constData(), reply.size()), granted);
        QCOMPARE(QList<int>(login->mAtlasCodes.begin(), login->mAtlasCodes.end()), codes);
        if (textId)
            QCOMPARE(mBoxes.mTexts, QStringList {text(unsigned(textId))});
        else
            QVERIFY(mBoxes.mTexts.isEmpty());
    }

    void everyAttemptIsJudgedAlone()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QVERIFY(mServer.Control("login=noatlas"));
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList {text(3010)});
        QVERIFY(login->mAtlasCodes.empty());
        QVERIFY(!login->mHasProductId);
        QTest::qWait(200);
        QCOMPARE(mMain.mLogins.size(), 1);
    }

    void editorialSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<bool>("red");
        QTest::newRow("red") << "mueller#red" << true << "mueller" << true;
        QTest::newRow("other suffix") << "mueller#blue" << true << "mueller" << false;
        QTest::newRow("two suffixes") << "a#b#red" << true << "a#b#red" << false;
        QTest::newRow("empty suffix") << "mueller#" << true << "mueller" << false;
        QTest::newRow("none") << "mueller" << true << "mueller" << false;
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
        login->SplitUserName();
        QCOMPARE(QString::fromStdString(login->mAccountSettings.mUserName), sent);
        QCOMPARE(login->mRedFlag, red);
    }

    void noUserNameNoRequest()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->SlotAnmeldenReg();
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Benutzernamen angeben."});
        QVERIFY(!login->mRequestPending);
    }

    void secondLoginWhilePendingSendsNothing()
    {
        QVERIFY(mServer.Control("stall=1"));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        QCOMPARE(login->TestAccount("lehrer", "tafel42"), 2);
        QCOMPARE(login->TestAccount("lehrer", "tafel42"), 0);
        QVERIFY(waitFor([&] { return !lastLoginRequest().isEmpty(); }));
        QVERIFY(mServer.Control("stall=0"));
        login->mLoginReply->abort();
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QCOMPARE(mBoxes.mTexts, QStringList {"Anmeldung fehlgeschlagen!"});
        QCOMPARE(mServer.Targets().count("/zedore/"), 1);
    }

    // What the teacher hears when the login fails tells why, in the chosen language.
    void failureSaysWhy_data()
    {
        QTest::addColumn<bool>("serverDown");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("textId");
        QTest::newRow("no server") << true << "" << 0 << 3004;
        QTest::newRow("no server, English") << true << "" << 1 << 3004;
        QTest::newRow("server error") << false << "status=500" << 0 << 3040;
        QTest::newRow("server error, English") << false << "status=500" << 1 << 3040;
    }

    void failureSaysWhy()
    {
        QFETCH(bool, serverDown);
        QFETCH(QString, switches);
        QFETCH(int, language);
        QFETCH(int, textId);
        if (!switches.isEmpty())
            QVERIFY(mServer.Control(switches));
        // Port 1 of the loopback: nothing listens there.
        TestableLogin *login = makeLogin(serverDown ? QString("127.0.0.1:1") : mServer.Host());
        QVERIFY(login->Init());
        child<QRadioButton>(login, language ? "radioButtonEnglish" : "radioButtonDeutsch")->click();
        QCOMPARE(GetTextLanguage(), language);
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QCOMPARE(mBoxes.mTexts, QStringList {text(unsigned(textId))});
        QVERIFY(!mBoxes.mTexts.first().startsWith("?"));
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
        QVERIFY(waitFor([&] { return !lastLoginRequest().isEmpty(); }));
        QWidget *form = login->mKindDialog->mAccountForm;
        child<QPushButton>(form, "pushButtonZurueck")->click();
        QVERIFY(!form->isVisible());
        QVERIFY(!login->mRequestPending);

        QVERIFY(mServer.Control("trickle=0"));
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QCOMPARE(mServer.Targets().count("/zedore/"), 2);
        QVERIFY(mBoxes.mTexts.isEmpty());
    }

    // A login that timed out on the slowed network: once the network is fast again the next
    // attempt goes through and does not wait on the connection that stalled.
    void retryAfterATimeOut()
    {
        ServerSettings().mTransferIdleMs = 500;
        QVERIFY(mServer.Control("trickle=1"));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QCOMPARE(mBoxes.mTexts, QStringList {text(3005)});
        mBoxes.mTexts.clear();

        QVERIFY(mServer.Control("trickle=0"));
        loginWithForm("lehrer", "tafel42", false);
        QVERIFY(waitFor([&] { return !login->mRequestPending; }));
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1 || !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList());
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
    }

    // With the program's style sheet the kind dialog's white texts stand on a ground dark
    // enough to read them (measured on the drawn dialog).
    void kindChoiceIsReadable()
    {
        const QString sheet = dialogtest::programStyleSheet(mProgram.path());
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        TestableLogin *login = makeLogin(mServer.Host());
        login->Init();
        child<QPushButton>(login, "AnmeldenButton")->click();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        QVERIFY(kind && kind->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(kind));
        const QImage shot = kind->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        QStringList faint;
        for (const char *name :
            {"labelTextWaehleAccount", "radioButtonLoginUsername", "radioButtonLoginPremium"}) {
            QWidget *w = child<QWidget>(kind, name);
            const QRect area(w->mapTo(kind, QPoint(0, 0)) * ratio, w->size() * ratio);
            const QColor ground = screentest::commonColour(shot, area);
            const double value = screentest::contrast(Qt::white, ground);
            if (value < 4.5)
                faint << QString("%1 on %2 (%3:1)").arg(name, ground.name()).arg(value);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join("\n")));
        kind->hide();
    }

    // With the program's style sheet the whiteboard screen's buttons and its title label show
    // their whole texts.
    void whiteboardButtonTextsFit()
    {
        const QString sheet = dialogtest::programStyleSheet(mProgram.path());
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        CQtAnmeldeDialogWhiteboard screen(&mMain);
        QVERIFY(screen.Init());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QStringList clipped;
        for (QPushButton *b : screen.findChildren<QPushButton *>()) {
            const QString text = QString(b->text()).remove('&').trimmed();
            const QString cut = screentest::clippedButtonText(b, text, b->objectName());
            if (!text.isEmpty() && !cut.isEmpty())
                clipped << cut;
        }
        // The title label is only as wide as the form makes it.
        auto *title = child<QLabel>(&screen, "WindowTitle");
        QVERIFY(!title->text().isEmpty());
        const int need = title->fontMetrics().horizontalAdvance(title->text());
        if (need > title->contentsRect().width())
            clipped << QString("WindowTitle needs %1 of %2").arg(need).arg(title->width());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
    }

    // The whiteboard screen logs in by itself only with a stored name; its file keeps exactly
    // the three keys; an empty name sends nothing.
    void whiteboardLogin()
    {
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        CQtAnmeldeDialogWhiteboard empty(&mMain);
        empty.mServerHost = mServer.Host().toStdString();
        QVERIFY(empty.Init());
        QVERIFY(!empty.mRequestPending);
        empty.SlotAnmeldenClicked();
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Benutzernamen angeben."});
        QVERIFY(!empty.mRequestPending);

        CG3D_Vars::SetVarInt("LANGUAGE", 1);
        CQtAnmeldeDialogWhiteboard screen(&mMain);
        screen.mServerHost = mServer.Host().toStdString();
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        mMain.mLanguages.clear();
        QVERIFY(screen.Init());
        QVERIFY(child<QRadioButton>(&screen, "radioButtonEnglish")->isChecked());
        QCOMPARE(mMain.mLanguages.first(), 1);
        QCOMPARE(mMain.mLanguages.last(), 1);
        child<QCheckBox>(&screen, "mauspfeilCheckbox")->click();
        QCOMPARE(int(gShowMouse), 1);
        child<QLineEdit>(&screen, "benutzerNameEdit")->setText("lehrer");
        child<QLineEdit>(&screen, "benutzerPassEdit")->setText("tafel42");
        child<QCheckBox>(&screen, "merkenCheckbox")->setChecked(true);
        child<QPushButton>(&screen, "AnmeldenButton")->click();
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QCOMPARE(body(lastLoginRequest()), QByteArray("account=lehrer&pwd=tafel42&app=veltmar"));
        const QByteArray file = testtools::readFile(settingsFile("account.txt"));
        QStringList keys;
        for (const QByteArray &line : file.split('\n'))
            if (!line.isEmpty())
                keys << QString::fromLatin1(line.split('\t').first());
        QCOMPARE(keys, (QStringList {"USER", "PASS", "SAVE"}));
        QVERIFY(!file.contains("tafel42"));
        int showMouse = 0;
        QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &showMouse) && showMouse == 1);

        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        CQtAnmeldeDialogWhiteboard automatic(&mMain);
        automatic.mServerHost = mServer.Host().toStdString();
        QVERIFY(!automatic.Init());
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 2; }));

        // Not kept: the stored account and pointer choice stay as they were.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        CQtAnmeldeDialogWhiteboard guest(&mMain);
        guest.mServerHost = mServer.Host().toStdString();
        QVERIFY(guest.Init());
        child<QLineEdit>(&guest, "benutzerNameEdit")->setText("gast");
        child<QCheckBox>(&guest, "merkenCheckbox")->setChecked(false);
        child<QCheckBox>(&guest, "mauspfeilCheckbox")->setChecked(false);
        const QByteArray stored = testtools::readFile(settingsFile("account.txt"));
        QVERIFY(stored.startsWith("USER\tlehrer\n"));
        // The settings are written, or not, before the request goes out.
        child<QPushButton>(&guest, "AnmeldenButton")->click();
        QVERIFY(guest.mRequestPending);
        QCOMPARE(testtools::readFile(settingsFile("account.txt")), stored);
        QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &showMouse) && showMouse == 1);
        CG3D_Vars::SetVarInt("LANGUAGE", 0);
        gShowMouse = 0;
    }

    void automaticLogin()
    {
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        SAccountSettings saved;
        saved.mUser = "lehrer";
        saved.mPassword = "tafel42";
        saved.mSaveAccount = 1;
        QVERIFY(WriteAccountFile(settingsFile("account.txt").toStdString(), saved));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(!login->Init());
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        QVERIFY(!login->isVisible());
    }

    // A stored login that no longer works must not leave the globe without a way to log in.
    void failedAutomaticLoginShowsTheDialog_data()
    {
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
        QVERIFY(waitFor([&] { return shownByCaller || login->isVisible(); }));
        QVERIFY(mMain.mLogins.isEmpty());
        // By hand the login then works.
        if (!serverDown && marker == "right") {
            loginWithForm("lehrer", "tafel42", false);
            QVERIFY(waitFor([&] { return mMain.mLogins.size() == 1; }));
        }
    }

    void proxyCredentialsAreCounted()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        QAuthenticator none;
        login->SlotProxyAuthenticationRequired(proxy, &none);
        QVERIFY(none.user().isEmpty());
        QVERIFY(login->mAuthFailed);
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Proxy Benutzernamen und Passwort eingeben."});

        mBoxes.mTexts.clear();
        login->mProxySettings.mUser = "schule";
        login->mProxySettings.mPassword = "gr\xfcn"; // Latin-1 bytes
        for (int i = 1; i <= 9; ++i) {
            QAuthenticator auth;
            login->SlotProxyAuthenticationRequired(proxy, &auth);
            QCOMPARE(auth.user(), QString("schule"));
            QCOMPARE(auth.password(), QString::fromUtf8("grün"));
        }
        QVERIFY(mBoxes.mTexts.isEmpty());
        QAuthenticator tenth;
        login->SlotProxyAuthenticationRequired(proxy, &tenth);
        QVERIFY(tenth.user().isEmpty());
        QCOMPARE(mBoxes.mTexts, QStringList {"Proxy Benutzernamen oder Passwort falsch"});
        QCOMPARE(login->mAuthAttempts, 0);
        QAuthenticator eleventh;
        login->SlotProxyAuthenticationRequired(proxy, &eleventh);
        QCOMPARE(eleventh.user(), QString("schule"));
    }

    // Proxy credentials with umlauts typed into the proxy dialog reach the proxy as typed, from
    // the record and again after the next start has read "proxy.txt".
    void proxyCredentialsTypedInTheForm()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        child<QPushButton>(login, "pushButtonProxy")->click();
        CQtProxyDialog *dialog = login->mProxyDialog;
        QVERIFY(dialog && dialog->isVisible());
        child<QRadioButton>(dialog, "radioButtonProxyManual")->click();
        child<QLineEdit>(dialog, "lineEditProxyAdress")->setText("127.0.0.1");
        child<QLineEdit>(dialog, "lineEditProxyPort")->setText("3128");
        child<QLineEdit>(dialog, "lineEditProxyUser")->setText(QString::fromUtf8("schüler"));
        child<QLineEdit>(dialog, "lineEditProxyPass")->setText(QString::fromUtf8("grün"));
        child<QPushButton>(dialog, "pushButtonOK")->click();

        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        for (int start = 0; start < 2; ++start) {
            login->ApplyProxySettings();
            QCOMPARE(QNetworkProxy::applicationProxy().user(), QString::fromUtf8("schüler"));
            QCOMPARE(QNetworkProxy::applicationProxy().password(), QString::fromUtf8("grün"));
            QAuthenticator auth;
            login->SlotProxyAuthenticationRequired(proxy, &auth);
            QCOMPARE(auth.user(), QString::fromUtf8("schüler"));
            QCOMPARE(auth.password(), QString::fromUtf8("grün"));
            login = makeLogin(mServer.Host());
            QVERIFY(login->Init());
        }
        child<QPushButton>(login, "pushButtonProxy")->click();
        QCOMPARE(child<QLineEdit>(login->mProxyDialog, "lineEditProxyPass")->text(),
            QString::fromUtf8("grün"));
    }

    void loginThroughAProxy()
    {
        GlobeServerProcess proxy;
        QVERIFY2(proxy.Start({"--proxy-auth", "schule:kreide12"}), qPrintable(proxy.Error()));
        // The account server under a name that is not local, so that the proxy is used.
        const QString host = QString("konto.sphaerix.invalid:%1").arg(mServer.Port());
        SProxySettings settings;
        settings.mMode = 1;
        settings.mHost = "127.0.0.1";
        settings.mPort = proxy.Port();
        QVERIFY(WriteProxyFile(settingsFile("proxy.txt").toStdString(), settings));

        // Without a proxy login the login fails and the proxy dialog opens.
        TestableLogin *login = makeLogin(host);
        QVERIFY(login->Init());
        QCOMPARE(login->mProxySettings.mPort, proxy.Port());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return mBoxes.mTexts.size() >= 2; }));
        QCOMPARE(mBoxes.mTexts,
            (QStringList {
                "Bitte Proxy Benutzernamen und Passwort eingeben.", "Anmeldung fehlgeschlagen!"}));
        QVERIFY(login->mProxyDialog && login->mProxyDialog->isVisible());
        QCOMPARE(gProxyMode, 1);

        // With the proxy login stored, login and connection test pass through the proxy.
        mBoxes.mTexts.clear();
        settings.mUser = "schule";
        settings.mPassword = "kreide12";
        QVERIFY(WriteProxyFile(settingsFile("proxy.txt").toStdString(), settings));
        login = makeLogin(host);
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty() || !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList());
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        QCOMPARE(QString::fromStdString(gProxyUser), QString("schule"));
        QVERIFY(proxy.State().value("proxy_challenges").toInt() >= 1);
        QVERIFY(lastLoginRequest().value("tls").toBool());
    }

    void settingsFilesOfTheLogin()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        // Not kept: an existing file stays as it is.
        QVERIFY(testtools::writeFile(settingsFile("account.txt"), "USER\talt\n"));
        login->mAccountSettings.mUser = "neu";
        login->mAccountSettings.mSaveAccount = 0;
        login->SaveAccountSettings();
        QCOMPARE(testtools::readFile(settingsFile("account.txt")), QByteArray("USER\talt\n"));

        login->mAccountSettings.mSaveAccount = 1;
        login->mAccountSettings.mPassword = "";
        login->mAccountSettings.mSchoolId = "4711";
        login->SaveAccountSettings();
        QCOMPARE(testtools::readFile(settingsFile("account.txt")),
            QByteArray("USER\tneu\nPASS\t\nSAVE\t1\nSCID\t4711\n"));

        // A 5-byte password is 12 digits; every save reads back to the same password.
        login->mAccountSettings.mPassword = "kreta";
        login->SaveAccountSettings();
        const QJsonObject first
            = dialogtest::readSettingsFile("account", settingsFile("account.txt"));
        QCOMPARE(
            first.value("lines").toArray().at(1).toString().size(), QString("PASS\t").size() + 12);
        QCOMPARE(first.value("PASS").toString(), QString("kreta"));
        login->SaveAccountSettings();
        TestableLogin reader(&mMain);
        QVERIFY(reader.ReadAccountSettings());
        QCOMPARE(QString::fromStdString(reader.mAccountSettings.mPassword), QString("kreta"));
        QCOMPARE(QString::fromStdString(reader.mAccountSettings.mSchoolId), QString("4711"));

        login->mProxySettings.mMode = 1;
        login->mProxySettings.mHost = "proxy.schule.invalid";
        login->mProxySettings.mPort = 3128;
        login->mProxySettings.mUser = "schule";
        login->mProxySettings.mPassword = "geheim";
        login->SaveProxySettings();
        const QJsonObject proxy = dialogtest::readSettingsFile("proxy", settingsFile("proxy.txt"));
        QCOMPARE(proxy.value("lines").toArray().at(0).toString(), QString("SAFETYLEVEL\t1"));
        QCOMPARE(proxy.value("PROXYMODE").toString(), QString("1"));
        QCOMPARE(proxy.value("PROXY").toString(), QString("proxy.schule.invalid"));
        QCOMPARE(proxy.value("PORT").toString(), QString("3128"));
        QCOMPARE(proxy.value("USER").toString(), QString("schule"));
        QCOMPARE(proxy.value("PASS").toString(), QString("geheim"));
        QCOMPARE(
            QFile::permissions(settingsFile("proxy.txt")) & (QFile::ReadOther | QFile::ReadGroup),
            QFile::Permissions());
    }

    void accountFileInSystemCodePageFolder()
    {
        // A user folder named in the system code page ("Sch\xFCler") has no lossless text form
        // under a UTF-8 locale: the file is written by the bytes of its path, as it is read.
        const std::string folder
            = QFile::encodeName(mDocuments.path()).toStdString() + "/Sch\xFCler";
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        const std::string file = folder + "/account.txt";
        auto remove = qScopeGuard([&] {
            ::unlink(file.c_str());
            ::rmdir(folder.c_str());
        });
        SAccountSettings saved;
        saved.mUser = "lehrer";
        saved.mPassword = "tafel42";
        saved.mSaveAccount = 1;
        QVERIFY(WriteAccountFile(file, saved));
        SAccountSettings back;
        QVERIFY(ReadAccountFile(file, &back));
        QCOMPARE(QString::fromStdString(back.mUser), QString("lehrer"));
        QCOMPARE(QString::fromStdString(back.mPassword), QString("tafel42"));
        struct stat st;
        QCOMPARE(::stat(file.c_str(), &st), 0);
        QCOMPARE(int(st.st_mode & 0777), 0600); // it holds a password
    }

    void settingsFilesAsTheyMayBe_data()
    {
        QTest::addColumn<QByteArray>("proxyFile");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        const QByteArray scrambledUser
            = QByteArray::fromStdString(ScrambleString("schule", SettingsScrambleKey()));
        QTest::newRow("port with trailing letters") << QByteArray("PORT\t8080x\n") << 8080 << ""
                                                    << "";
        QTest::newRow("port behind letters") << QByteArray("PORT\tx8080\n") << 0 << ""
                                             << "";
        QTest::newRow("user before the safety level: as it stands")
            << QByteArray("USER\tklar\nSAFETYLEVEL\t1\nPASS\t" + scrambledUser + "\n") << 0
            << "klar"
            << "schule";
        QTest::newRow("without safety level: plain")
            << QByteArray("USER\tklar\nPASS\toffen\n") << 0 << "klar"
            << "offen";
        QTest::newRow("lines of one or three fields are skipped")
            << QByteArray("PORT 81\nPORT\t82\textra\nPORT\t83\n") << 83 << ""
            << "";
        QTest::newRow("the later line wins") << QByteArray("PORT\t1\nPORT\t2\n") << 2 << ""
                                             << "";
        QTest::newRow("CR LF lines") << QByteArray("PORT\t77\r\nUSER\tx\r\n") << 77 << "x"
                                     << "";
        QTest::newRow("last line without its end is not read")
            << QByteArray("PORT\t5\nUSER\tx") << 5 << ""
            << "";
    }

    void settingsFilesAsTheyMayBe()
    {
        QFETCH(QByteArray, proxyFile);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QVERIFY(testtools::writeFile(settingsFile("proxy.txt"), proxyFile));
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->ReadProxySettings());
        QCOMPARE(login->mProxySettings.mPort, port);
        QCOMPARE(QString::fromStdString(login->mProxySettings.mUser), user);
        QCOMPARE(QString::fromStdString(login->mProxySettings.mPassword), password);
    }

    void accountForm()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        login->mAccountSettings.mUser = "gespeichert";
        login->mAccountSettings.mPassword = "pw";
        login->mAccountSettings.mSaveAccount = 0;
        CQtAnmeldeDialogReg form(nullptr);
        QSignalSpy signal(&form, &CQtAnmeldeDialogReg::SignalAnmeldenReg);
        QCOMPARE(child<QLabel>(&form, "benutzerNameLabel")->text(), QString("BenutzernameX:"));
        form.Init(nullptr, &login->mAccountSettings);
        // Not kept: the fields stay empty.
        QVERIFY(child<QLineEdit>(&form, "benutzerNameEdit")->text().isEmpty());
        form.SetLanguage(0);
        QCOMPARE(child<QLabel>(&form, "benutzerNameLabel")->text(), text(149));
        QCOMPARE(child<QPushButton>(&form, "pushButtonAnmelden")->text(), text(1256));
        child<QLineEdit>(&form, "benutzerNameEdit")->setText("neu");
        QTest::keyClick(child<QLineEdit>(&form, "benutzerNameEdit"), Qt::Key_Return);
        QCOMPARE(signal.count(), 1);
        QCOMPARE(QString::fromStdString(login->mAccountSettings.mUser), QString("neu"));
        QCOMPARE(login->mAccountSettings.mSaveAccount, 0);
        QTest::keyClick(child<QLineEdit>(&form, "benutzerPassEdit"), Qt::Key_Return);
        QCOMPARE(signal.count(), 2);
    }

    void schoolFormKeepsAStoredId()
    {
        SAccountSettings account;
        account.mUser = "klasse7b";
        account.mSchoolId = "4711";
        account.mSaveAccount = 1;
        CQtAnmeldeDialogSchool form(nullptr);
        form.Init(nullptr, &account);
        QCOMPARE(child<QLineEdit>(&form, "benutzerSchoolID")->text(), QString("4711"));
        QVERIFY(child<QCheckBox>(&form, "merkenCheckbox")->isChecked());
        child<QLineEdit>(&form, "benutzerSchoolID")->clear();
        child<QCheckBox>(&form, "merkenCheckbox")->setChecked(false);
        form.SlotAnmeldenSchool();
        QCOMPARE(QString::fromStdString(account.mSchoolId), QString("4711"));
        QCOMPARE(account.mSaveAccount, 0);
    }

    void kindDialog()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        QCOMPARE(kind->geometry().topLeft(), login->geometry().topLeft());
        QCOMPARE(child<QPushButton>(kind, "pushButtonZurueck")->text(), text(1255));
        // Without a choice: the question.
        for (const char *name :
            {"radioButtonLoginUsername", "radioButtonLoginPremium", "radioButtonLoginSchool"}) {
            QRadioButton *radio = child<QRadioButton>(kind, name);
            radio->setAutoExclusive(false);
            radio->setChecked(false);
        }
        kind->SlotAnmelden();
        QCOMPARE(mBoxes.mTexts,
            QStringList {QString::fromUtf8("Bitte wählen Sie aus, wie sie sich anmelden wollen.")});
        // The premium choice opens the account form; a language change reaches it.
        child<QRadioButton>(kind, "radioButtonLoginPremium")->setChecked(true);
        kind->SlotAnmelden();
        QVERIFY(kind->mAccountForm && !kind->mSchoolForm);
        SetTextLanguage(1);
        login->SetLanguage(1);
        QCOMPARE(
            child<QPushButton>(kind->mAccountForm, "pushButtonZurueck")->text(), QString("Back"));
        // Back closes the kind dialog; the login button shows it again as it was left.
        child<QPushButton>(kind, "pushButtonZurueck")->click();
        QVERIFY(!kind->isVisible());
        login->SlotAnmeldenClicked();
        QVERIFY(kind->isVisible());
        QVERIFY(child<QRadioButton>(kind, "radioButtonLoginPremium")->isChecked());
        login->HideDialog();
        QVERIFY(!kind->isVisible() && !kind->mAccountForm->isVisible() && !login->isVisible());
    }

    // The school form speaks the interface's language, also after a switch once it exists.
    void schoolFormFollowsTheLanguage()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        SetTextLanguage(1);
        login->SetLanguage(1);
        login->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        QCOMPARE(child<QRadioButton>(kind, "radioButtonLoginSchool")->text(),
            QString("Pupil licence login"));
        child<QRadioButton>(kind, "radioButtonLoginSchool")->click();
        child<QPushButton>(kind, "pushButtonAnmelden")->click();
        QVERIFY(kind->mSchoolForm);
        QCOMPARE(
            child<QLabel>(kind->mSchoolForm, "benutzerNameLabel")->text(), QString("User name:"));
        QCOMPARE(
            child<QLabel>(kind->mSchoolForm, "benutzerPassLabel")->text(), QString("Password:"));
        QCOMPARE(child<QCheckBox>(kind->mSchoolForm, "merkenCheckbox")->text(),
            QString("Remember settings"));
        QCOMPARE(
            child<QLabel>(kind->mSchoolForm, "label")->text(), QString("School ID (optional):"));
        QCOMPARE(child<QLabel>(kind->mSchoolForm, "WindowTitle")->text(), QString("Login"));
        SetTextLanguage(0);
        login->SetLanguage(0);
        QCOMPARE(child<QLabel>(kind->mSchoolForm, "benutzerNameLabel")->text(),
            QString("Benutzername:"));
        QCOMPARE(child<QPushButton>(kind->mSchoolForm, "pushButtonZurueck")->text(),
            QString::fromUtf8("Zurück"));
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
