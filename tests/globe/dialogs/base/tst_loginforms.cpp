// The login's screens and settings files (LoginFixture.h): the kind dialog, the account and
// school forms, the whiteboard screen, the proxy's questions for credentials and a login through
// a proxy, and the settings files (read back by the independent reader).
#include "LoginFixture.h"

#include "../../../ScreenTools.h"
#include "dialogs/base/CQtAnmeldeDialog2.h"
#include "dialogs/base/CQtAnmeldeDialogReg.h"
#include "dialogs/base/CQtAnmeldeDialogSchool.h"
#include "dialogs/base/CQtAnmeldeDialogWhiteboard.h"
#include "dialogs/base/CQtProxyDialog.h"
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
#include <QSignalSpy>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using servertest::waitFor;

// Checks each login screen for what it shows, what it puts into the settings records and what
// reaches the files and the wire. Widgets fill a record, the record is written to "account.txt" or
// "proxy.txt", and a newly made dialog reads it back, so several tests check a value at more than
// one of these stations. Many call slots and file functions directly and need no server; those
// that log in wait for mMain.mLogins or mBoxes.mTexts. Style sheet, variables and proxy belong to
// the whole process and outlast a single dialog.
class TestLoginForms : public LoginFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startLogin(); }

    void init() { resetLogin(); }

    void cleanup() { endLogin(); }

    // With the program's style sheet the kind dialog's white texts stand on a ground dark
    // enough to read them (measured on the drawn dialog).
    void kindChoiceIsReadable()
    {
        const QString sheet = dialogtest::programStyleSheet(mProgram.path());
        // With an empty sheet the test would measure Qt's plain look instead of the program's.
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        // The style sheet holds for the whole application, so it is taken off again even when a
        // check fails.
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        TestableLogin *login = makeLogin(mServer.Host());
        login->Init();
        child<QPushButton>(login, "AnmeldenButton")->click();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        QVERIFY(kind && kind->isVisible());
        // The picture is taken only once the window is on the screen, with its layout and style
        // applied.
        QVERIFY(QTest::qWaitForWindowExposed(kind));
        const QImage shot = kind->grab().toImage();
        // The picture is in device pixels, the widgets in logical ones. At a ratio of 2 a label at
        // (10, 20) of 100 by 16 is found at (20, 40) with 200 by 32.
        const qreal ratio = shot.devicePixelRatio();
        QStringList faint;
        for (const char *name :
            {"labelTextWaehleAccount", "radioButtonLoginUsername", "radioButtonLoginPremium"}) {
            QWidget *w = child<QWidget>(kind, name);
            // mapTo() gives the position within the dialog, which pos() would not do for a widget
            // nested in another one.
            const QRect area(w->mapTo(kind, QPoint(0, 0)) * ratio, w->size() * ratio);
            const QColor ground = screentest::commonColour(shot, area);
            // The text is taken to be white and is not measured; only the ground comes from the
            // picture.
            const double value = screentest::contrast(Qt::white, ground);
            // Widgets below 4.5 to 1 are collected instead of failing at once, so that one run
            // names all of them with their colour and ratio.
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
        // At 1 the screen does not log in by itself, so Init() returns true and the screen stays
        // to be measured.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        CQtAnmeldeDialogWhiteboard screen(&mMain);
        QVERIFY(screen.Init());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QStringList clipped;
        for (QPushButton *b : screen.findChildren<QPushButton *>()) {
            // The "&" only marks the shortcut letter and is not drawn, so "&OK" has to fit as
            // "OK".
            const QString text = QString(b->text()).remove('&').trimmed();
            // Gives an empty text when the caption fits, otherwise a description for the failure
            // message.
            const QString cut = screentest::clippedButtonText(b, text, b->objectName());
            if (!text.isEmpty() && !cut.isEmpty())
                clipped << cut;
        }
        // The title label is only as wide as the form makes it.
        auto *title = child<QLabel>(&screen, "WindowTitle");
        QVERIFY(!title->text().isEmpty());
        // The needed width is compared with contentsRect(), the room left inside the label's frame
        // and margins, not with its outer width.
        const int need = title->fontMetrics().horizontalAdvance(title->text());
        if (need > title->contentsRect().width())
            clipped << QString("WindowTitle needs %1 of %2").arg(need).arg(title->width());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join("\n")));
    }

    // The whiteboard screen logs in by itself only with a stored name; its file keeps exactly
    // the three keys; an empty name sends nothing.
    void whiteboardLogin()
    {
        // Four screens follow one another and build on the same "account.txt": the first finds no
        // account, the second stores one, the third logs in with it, and the fourth must leave it
        // alone. Their order cannot be changed.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        CQtAnmeldeDialogWhiteboard empty(&mMain);
        // Set before Init(), because Init() may already send the automatic login.
        empty.mServerHost = mServer.Host().toStdString();
        QVERIFY(empty.Init());
        // Automatic login is permitted here, but without a stored name there is nothing to send.
        QVERIFY(!empty.mRequestPending);
        empty.SlotAnmeldenClicked();
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Benutzernamen angeben."});
        QVERIFY(!empty.mRequestPending);

        // Set before the screen is made, so that it comes up in English without anyone choosing a
        // language.
        CG3D_Vars::SetVarInt("LANGUAGE", 1);
        CQtAnmeldeDialogWhiteboard screen(&mMain);
        screen.mServerHost = mServer.Host().toStdString();
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        // Drops what the first screen reported, so that first() below belongs to this screen's
        // Init().
        mMain.mLanguages.clear();
        QVERIFY(screen.Init());
        QVERIFY(child<QRadioButton>(&screen, "radioButtonEnglish")->isChecked());
        // First and last report are both English, so the screen neither starts in German nor falls
        // back to it.
        QCOMPARE(mMain.mLanguages.first(), 1);
        QCOMPARE(mMain.mLanguages.last(), 1);
        // The pointer choice takes effect with the click, before any login.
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
        // Exactly these keys in this order. The other login dialog adds a SCID line to the same
        // file, see settingsFilesOfTheLogin().
        QCOMPARE(keys, (QStringList {"USER", "PASS", "SAVE"}));
        QVERIFY(!file.contains("tafel42"));
        int showMouse = 0;
        // GetVarInt() returns whether the variable was found and writes its value through the
        // pointer, so both are checked.
        QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &showMouse) && showMouse == 1);

        // Back to 0: now a stored account exists, and the same setting that sent nothing at the
        // start leads to a login.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 0);
        CQtAnmeldeDialogWhiteboard automatic(&mMain);
        automatic.mServerHost = mServer.Host().toStdString();
        QVERIFY(!automatic.Init());
        // Two in all, counting the login made by hand above.
        QVERIFY(waitFor([&] { return mMain.mLogins.size() == 2; }));

        // Not kept: the stored account and pointer choice stay as they were.
        CG3D_Vars::SetVarInt("RARADUZAZEZ", 1);
        CQtAnmeldeDialogWhiteboard guest(&mMain);
        guest.mServerHost = mServer.Host().toStdString();
        QVERIFY(guest.Init());
        child<QLineEdit>(&guest, "benutzerNameEdit")->setText("gast");
        child<QCheckBox>(&guest, "merkenCheckbox")->setChecked(false);
        child<QCheckBox>(&guest, "mauspfeilCheckbox")->setChecked(false);
        // Read before the click, so that the file can be compared byte for byte afterwards.
        const QByteArray stored = testtools::readFile(settingsFile("account.txt"));
        QVERIFY(stored.startsWith("USER\tlehrer\n"));
        // The settings are written, or not, before the request goes out.
        child<QPushButton>(&guest, "AnmeldenButton")->click();
        // Still pending, so the comparison below sees the files before any reply could have
        // changed them.
        QVERIFY(guest.mRequestPending);
        QCOMPARE(testtools::readFile(settingsFile("account.txt")), stored);
        // Still 1 from the second screen, although the guest has cleared the box.
        QVERIFY(CG3D_Vars::GetVarInt("SHOWMOUSE", &showMouse) && showMouse == 1);
        // The variable and gShowMouse outlive the screens, so they go back to their values for the
        // tests that follow.
        CG3D_Vars::SetVarInt("LANGUAGE", 0);
        gShowMouse = 0;
    }

    // Calls the slot as Qt does whenever a proxy asks for a login. An authenticator left empty
    // means giving up, and counting the calls keeps wrong credentials from being offered without
    // end.
    void proxyCredentialsAreCounted()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        // Nothing is contacted at this address; the object only serves as the slot's argument.
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        QAuthenticator none;
        login->SlotProxyAuthenticationRequired(proxy, &none);
        QVERIFY(none.user().isEmpty());
        // Without a stored proxy user the very first question is a failure, and the user is asked
        // for the credentials.
        QVERIFY(login->mAuthFailed);
        QCOMPARE(mBoxes.mTexts, QStringList {"Bitte Proxy Benutzernamen und Passwort eingeben."});

        mBoxes.mTexts.clear();
        login->mProxySettings.mUser = "schule";
        // The escape ends before the "n", which is no hex digit, so the ü is the single byte FC.
        // It must come out as the letter ü.
        login->mProxySettings.mPassword = "gr\xfcn"; // Latin-1 bytes
        // Nine questions in a row are answered with the stored credentials and without a message.
        for (int i = 1; i <= 9; ++i) {
            QAuthenticator auth;
            login->SlotProxyAuthenticationRequired(proxy, &auth);
            QCOMPARE(auth.user(), QString("schule"));
            QCOMPARE(auth.password(), QString::fromUtf8("grün"));
        }
        QVERIFY(mBoxes.mTexts.isEmpty());
        QAuthenticator tenth;
        login->SlotProxyAuthenticationRequired(proxy, &tenth);
        // The tenth question gets no answer but a message that the credentials are wrong.
        QVERIFY(tenth.user().isEmpty());
        QCOMPARE(mBoxes.mTexts, QStringList {"Proxy Benutzernamen oder Passwort falsch"});
        // Giving up sets the count back to 0, so the eleventh question starts a new round and is
        // answered again.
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
        // OK has to put the fields into the record and into "proxy.txt", since nothing else in
        // this test saves them.
        child<QPushButton>(dialog, "pushButtonOK")->click();

        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, "127.0.0.1", 3128);
        // The first pass checks the dialog the values were typed into. At its end a new one is
        // made that knows them only from the file, and the second pass checks that one.
        for (int start = 0; start < 2; ++start) {
            // Sets the proxy for the whole application, one of two ways for the credentials; the
            // other is the authenticator filled below.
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
        // This login was made at the end of the last pass, so its field is filled from the file
        // and must show the ü as one letter.
        child<QPushButton>(login, "pushButtonProxy")->click();
        QCOMPARE(child<QLineEdit>(login->mProxyDialog, "lineEditProxyPass")->text(),
            QString::fromUtf8("grün"));
    }

    // Tries the same login twice through a proxy that demands credentials, first without and then
    // with them, each time with a new dialog that reads "proxy.txt".
    void loginThroughAProxy()
    {
        // A second server process that plays the proxy; mServer remains the account server behind
        // it.
        GlobeServerProcess proxy;
        QVERIFY2(proxy.Start({"--proxy-auth", "schule:kreide12"}), qPrintable(proxy.Error()));
        // The account server under a name that is not local, so that the proxy is used.
        const QString host = QString("konto.sphaerix.invalid:%1").arg(mServer.Port());
        SProxySettings settings;
        // Mode 1 is the manual setting, in which the host and port given here are used.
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
        // The host name ends in ".invalid", which public name service does not resolve, so the
        // login can reach the server only by way of the proxy.
        login->SlotAnmeldenReg();
        // Two messages are due: the one about the missing proxy login comes first, the failure it
        // causes second.
        QVERIFY(waitFor([&] { return mBoxes.mTexts.size() >= 2; }));
        QCOMPARE(mBoxes.mTexts,
            (QStringList {
                "Bitte Proxy Benutzernamen und Passwort eingeben.", "Anmeldung fehlgeschlagen!"}));
        // The user is led straight to the place where the missing credentials can be entered.
        QVERIFY(login->mProxyDialog && login->mProxyDialog->isVisible());
        QCOMPARE(gProxyMode, 1);

        // With the proxy login stored, login and connection test pass through the proxy.
        mBoxes.mTexts.clear();
        settings.mUser = "schule";
        settings.mPassword = "kreide12";
        // Written before the new dialog is made, as its Init() is what reads the file.
        QVERIFY(WriteProxyFile(settingsFile("proxy.txt").toStdString(), settings));
        login = makeLogin(host);
        QVERIFY(login->Init());
        login->mAccountSettings.mUser = "lehrer";
        login->mAccountSettings.mPassword = "tafel42";
        login->SlotAnmeldenReg();
        // Also ends on a message, so that a failure shows up as text in the next comparison
        // instead of as an expired wait.
        QVERIFY(waitFor([&] { return !mMain.mLogins.isEmpty() || !mBoxes.mTexts.isEmpty(); }));
        QCOMPARE(mBoxes.mTexts, QStringList());
        QCOMPARE(mMain.mLogins, (QList<int> {0}));
        QCOMPARE(QString::fromStdString(gProxyUser), QString("schule"));
        // Counted over both attempts; a count of 0 would mean that the proxy had been bypassed or
        // had asked for nothing.
        QVERIFY(proxy.State().value("proxy_challenges").toInt() >= 1);
        // The login is still encrypted up to the account server, although it passes through the
        // proxy.
        QVERIFY(lastLoginRequest().value("tls").toBool());
    }

    // Calls the save and read methods directly and compares the files, partly as raw bytes and
    // partly through the independent reader.
    void settingsFilesOfTheLogin()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        // Not kept: an existing file stays as it is.
        QVERIFY(testtools::writeFile(settingsFile("account.txt"), "USER\talt\n"));
        login->mAccountSettings.mUser = "neu";
        login->mAccountSettings.mSaveAccount = 0;
        // With mSaveAccount at 0 the call writes nothing, so "neu" does not replace the stored
        // "alt".
        login->SaveAccountSettings();
        QCOMPARE(testtools::readFile(settingsFile("account.txt")), QByteArray("USER\talt\n"));

        login->mAccountSettings.mSaveAccount = 1;
        login->mAccountSettings.mPassword = "";
        login->mAccountSettings.mSchoolId = "4711";
        login->SaveAccountSettings();
        // The whole file is replaced. An empty password leaves an empty field behind its tab, and
        // the school ID is stored as plain text.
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
        // A new object without any values of its own, so what it holds afterwards can only come
        // from the file.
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
        // The level has to be the first line, because USER and PASS are read as scrambled only
        // after it, see settingsFilesAsTheyMayBe_data().
        QCOMPARE(proxy.value("lines").toArray().at(0).toString(), QString("SAFETYLEVEL\t1"));
        QCOMPARE(proxy.value("PROXYMODE").toString(), QString("1"));
        QCOMPARE(proxy.value("PROXY").toString(), QString("proxy.schule.invalid"));
        QCOMPARE(proxy.value("PORT").toString(), QString("3128"));
        // Shown in clear because the reader undoes the scrambling that the level announces.
        QCOMPARE(proxy.value("USER").toString(), QString("schule"));
        QCOMPARE(proxy.value("PASS").toString(), QString("geheim"));
        // This file holds a password too, so neither the group nor others may read it.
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
        // Made with the system call, because QDir takes a QString, which cannot carry the single
        // byte FC unchanged.
        QCOMPARE(::mkdir(folder.c_str(), 0700), 0);
        const std::string file = folder + "/account.txt";
        // Cleans up by the raw path for the same reason. The file goes first, since rmdir()
        // removes only empty folders.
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
        // The word struct is needed because a function of the same name hides the type.
        struct stat st;
        QCOMPARE(::stat(file.c_str(), &st), 0);
        // The mask drops the file type: a regular file's 0100600 becomes 0600.
        QCOMPARE(int(st.st_mode & 0777), 0600); // it holds a password
    }

    // Each row is the raw content of a "proxy.txt" with the port, user and password that must come
    // out of it; 0 and empty texts stand for values not found.
    void settingsFilesAsTheyMayBe_data()
    {
        QTest::addColumn<QByteArray>("proxyFile");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // Scrambled at run time with the program's own key, so the row follows if the scrambling
        // changes.
        const QByteArray scrambledUser
            = QByteArray::fromStdString(ScrambleString("schule", SettingsScrambleKey()));
        // The number ends at the first character that is no digit, so "8080x" still gives 8080.
        QTest::newRow("port with trailing letters") << QByteArray("PORT\t8080x\n") << 8080 << ""
                                                    << "";
        // A value that begins with a letter has no number to read and gives 0.
        QTest::newRow("port behind letters") << QByteArray("PORT\tx8080\n") << 0 << ""
                                             << "";
        // The level counts only for the lines after it: USER stands before it and is taken
        // literally, PASS stands after it and is unscrambled to "schule".
        QTest::newRow("user before the safety level: as it stands")
            << QByteArray("USER\tklar\nSAFETYLEVEL\t1\nPASS\t" + scrambledUser + "\n") << 0
            << "klar"
            << "schule";
        QTest::newRow("without safety level: plain")
            << QByteArray("USER\tklar\nPASS\toffen\n") << 0 << "klar"
            << "offen";
        // Only a line with exactly two fields counts. "PORT 81" has no tab and is one field, the
        // line with 82 has three, so 83 remains.
        QTest::newRow("lines of one or three fields are skipped")
            << QByteArray("PORT 81\nPORT\t82\textra\nPORT\t83\n") << 83 << ""
            << "";
        QTest::newRow("the later line wins") << QByteArray("PORT\t1\nPORT\t2\n") << 2 << ""
                                             << "";
        // The CR has to go along with the line end, otherwise the user would be "x" with a CR
        // behind it.
        QTest::newRow("CR LF lines") << QByteArray("PORT\t77\r\nUSER\tx\r\n") << 77 << "x"
                                     << "";
        // The port line is complete and counts, but USER has no line end behind it and is dropped,
        // so the user stays empty.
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
        // Returns true even for files with unusable lines, which are passed over without failing
        // the whole read.
        QVERIFY(login->ReadProxySettings());
        QCOMPARE(login->mProxySettings.mPort, port);
        QCOMPARE(QString::fromStdString(login->mProxySettings.mUser), user);
        QCOMPARE(QString::fromStdString(login->mProxySettings.mPassword), password);
    }

    // Uses the form alone, without the kind dialog, and watches its signal and the account record
    // it was given.
    void accountForm()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        login->mAccountSettings.mUser = "gespeichert";
        login->mAccountSettings.mPassword = "pw";
        login->mAccountSettings.mSaveAccount = 0;
        CQtAnmeldeDialogReg form(nullptr);
        // Connected before the first key press, so that no signal is missed.
        QSignalSpy signal(&form, &CQtAnmeldeDialogReg::SignalAnmeldenReg);
        // The text the form is built with; SetLanguage() replaces it below by the one from the
        // text table.
        QCOMPARE(child<QLabel>(&form, "benutzerNameLabel")->text(), QString("BenutzernameX:"));
        // The form works on the login's own record: it reads it here and writes the typed values
        // back when the user logs in.
        form.Init(nullptr, &login->mAccountSettings);
        // Not kept: the fields stay empty.
        QVERIFY(child<QLineEdit>(&form, "benutzerNameEdit")->text().isEmpty());
        form.SetLanguage(0);
        QCOMPARE(child<QLabel>(&form, "benutzerNameLabel")->text(), text(149));
        QCOMPARE(child<QPushButton>(&form, "pushButtonAnmelden")->text(), text(1256));
        child<QLineEdit>(&form, "benutzerNameEdit")->setText("neu");
        // Return logs in from this form, unlike in the school form, where it must do nothing.
        QTest::keyClick(child<QLineEdit>(&form, "benutzerNameEdit"), Qt::Key_Return);
        QCOMPARE(signal.count(), 1);
        // The typed name is in the record by the time the signal has been handled, so a receiver
        // needs no access to the fields.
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
        // The stored account is marked as kept, so its values fill the fields, which they would
        // not do with mSaveAccount at 0.
        form.Init(nullptr, &account);
        QCOMPARE(child<QLineEdit>(&form, "benutzerSchoolID")->text(), QString("4711"));
        QVERIFY(child<QCheckBox>(&form, "merkenCheckbox")->isChecked());
        child<QLineEdit>(&form, "benutzerSchoolID")->clear();
        child<QCheckBox>(&form, "merkenCheckbox")->setChecked(false);
        form.SlotAnmeldenSchool();
        // An emptied ID field does not overwrite the stored ID, while the cleared check box is
        // taken over all the same.
        QCOMPARE(QString::fromStdString(account.mSchoolId), QString("4711"));
        QCOMPARE(account.mSaveAccount, 0);
    }

    // Walks through the dialog's states in turn: no choice, a choice, a language change, Back, and
    // hidden together with the login. Each step relies on what the one before has left.
    void kindDialog()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        login->SlotAnmeldenClicked();
        CQtAnmeldeDialog2 *kind = login->mKindDialog;
        // It opens over the login window, at the same top left corner.
        QCOMPARE(kind->geometry().topLeft(), login->geometry().topLeft());
        QCOMPARE(child<QPushButton>(kind, "pushButtonZurueck")->text(), text(1255));
        // Without a choice: the question.
        for (const char *name :
            {"radioButtonLoginUsername", "radioButtonLoginPremium", "radioButtonLoginSchool"}) {
            QRadioButton *radio = child<QRadioButton>(kind, name);
            // A group of exclusive radio buttons does not let its checked one be cleared, so the
            // exclusiveness is switched off first.
            radio->setAutoExclusive(false);
            radio->setChecked(false);
        }
        kind->SlotAnmelden();
        QCOMPARE(mBoxes.mTexts,
            QStringList {QString::fromUtf8("Bitte wählen Sie aus, wie sie sich anmelden wollen.")});
        // The premium choice opens the account form; a language change reaches it.
        child<QRadioButton>(kind, "radioButtonLoginPremium")->setChecked(true);
        kind->SlotAnmelden();
        // A form is created only when its choice is confirmed, so the school form does not exist
        // yet.
        QVERIFY(kind->mAccountForm && !kind->mSchoolForm);
        SetTextLanguage(1);
        // Only the login is told of the language; it has to pass it on to the kind dialog and from
        // there to the open form.
        login->SetLanguage(1);
        QCOMPARE(
            child<QPushButton>(kind->mAccountForm, "pushButtonZurueck")->text(), QString("Back"));
        // Back closes the kind dialog; the login button shows it again as it was left.
        child<QPushButton>(kind, "pushButtonZurueck")->click();
        QVERIFY(!kind->isVisible());
        // Shows the existing dialog again, which is why the premium choice made earlier is still
        // set.
        login->SlotAnmeldenClicked();
        QVERIFY(kind->isVisible());
        QVERIFY(child<QRadioButton>(kind, "radioButtonLoginPremium")->isChecked());
        // One call has to hide all three windows, also the form that was opened from the kind
        // dialog.
        login->HideDialog();
        QVERIFY(!kind->isVisible() && !kind->mAccountForm->isVisible() && !login->isVisible());
    }

    // The school form speaks the interface's language, also after a switch once it exists.
    void schoolFormFollowsTheLanguage()
    {
        TestableLogin *login = makeLogin(mServer.Host());
        QVERIFY(login->Init());
        // Switched before the kind dialog and the school form exist, so the first half checks that
        // they are created in the current language.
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
        // Now the form exists already, so this half checks the other way, the passing on of a
        // change to widgets that are already filled.
        SetTextLanguage(0);
        login->SetLanguage(0);
        QCOMPARE(child<QLabel>(kind->mSchoolForm, "benutzerNameLabel")->text(),
            QString("Benutzername:"));
        QCOMPARE(child<QPushButton>(kind->mSchoolForm, "pushButtonZurueck")->text(),
            QString::fromUtf8("Zurück"));
    }
};

// Makes this a program of its own with its own application object, apart from the other login
// tests.
QTEST_MAIN(TestLoginForms)
#include "tst_loginforms.moc"
