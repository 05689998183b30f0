// Proxy settings, the proxy login and the proxy test, against our local content server in
// its proxy mode (Basic login, CONNECT tunnels) on 127.0.0.1.
#include "core/Language.h"
#include "core/Settings.h"
#include "products/ProxyAuthentication.h"
#include "products/ProxySettingWidget.h"
#include "products/ProxyTest.h"
#include "products/ZRNetworkManager.h"

#include "../../TestTools.h"
#include "NetworkTestTools.h"

#include <QAuthenticator>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {
// The proxy server is started with this login, and the tests hand the same string to LoginAnswers,
// which splits it at the colon.
const char ProxyLogin[] = "lehrer:tafel";
// The top-level domain .invalid is reserved and never resolves, so a request for this name gets
// through only if a proxy takes it. The test certificate is issued for the same name.
const char TlsHost[] = "content.kartovia.invalid";

// Searches at any depth and returns null unless both the object name and the type T match, so a
// widget renamed or retyped in a form needs the same change in the tests.
template <typename T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Answers the proxy login dialog with the next of the answers ("user:password" or "cancel")
// and notes what the dialog showed.
struct LoginAnswers
{
    // Used up from the front. Once it is empty each further dialog is cancelled, so an unexpected
    // extra login request ends and shows up in the dialog count.
    QStringList answers;
    QStringList shown; // "intro|user|password" as prefilled
    bool passwordHidden = true; // the password field never showed what it holds

    // Returns false for any widget but the login dialog and leaves it untouched; returns true once
    // one of the dialog's two buttons has been clicked.
    bool operator()(QWidget *widget)
    {
        if (widget->objectName() != QLatin1String("ProxyAuthentication"))
            return false;
        auto *u1 = child<QLineEdit>(widget, "u1");
        auto *u2 = child<QLineEdit>(widget, "u2");
        // Noted before the fields are overwritten, so this is what the dialog itself offered.
        // After a refused "lehrer:falsch" the next entry ends in "|lehrer|falsch".
        shown << child<QLabel>(widget, "introLabel")->text() + '|' + u1->text() + '|' + u2->text();
        // Combined with the earlier result, so one dialog with a readable password keeps the flag
        // false to the end.
        passwordHidden = passwordHidden && u2->echoMode() == QLineEdit::Password;
        const QString answer = answers.isEmpty() ? QStringLiteral("cancel") : answers.takeFirst();
        if (answer == QLatin1String("cancel")) {
            child<QToolButton>(widget, "btnCancel")->click();
        } else {
            u1->setText(answer.section(':', 0, 0));
            // Takes everything after the first colon, so a password may contain colons itself:
            // "a:b:c" gives the user "a" and the password "b:c".
            u2->setText(answer.section(':', 1));
            child<QToolButton>(widget, "btnOkay")->click();
        }
        return true;
    }
};
} // namespace

// The test functions run in the order of their declaration and share one manager, one settings
// file and three local servers: plain content, a proxy that demands a login, and content over TLS.
// The application proxy, the content address and the timeout belong to the whole process, so
// init() resets the server side and the tests set the proxy record they need through setRecord().
class tst_Proxy : public QObject
{
    Q_OBJECT
private:
    // Declared first and therefore destroyed last, so the certificate, the key and the settings
    // file outlive the servers and the manager.
    QTemporaryDir m_dir;
    QString m_settingsFile;
    nettest::ContentServer m_content;
    nettest::ContentServer m_proxy;
    // Started only if Qt supports TLS. The tunnel rows are skipped when its port is 0.
    nettest::ContentServer m_tls;
    // Held by pointer so that a test can destroy the manager and build a new one, which stands for
    // a restart of the program.
    std::unique_ptr<ZRNetworkManager> m_manager;

    // Looked up on each call because the record belongs to the current manager; a pointer kept
    // from before the manager was replaced would dangle.
    ProxySettings *record() { return m_manager->proxyAuthentication()->settings(); }
    void setRecord(int mode, const QString &host = QString(), int port = 8080,
        const QString &userName = QString(), const QString &password = QString())
    {
        ProxySettings *s = record();
        *s = ProxySettings();
        s->mode = mode;
        s->hostName = host;
        s->port = port;
        s->userName = userName;
        // The record holds scrambled text, never the plain password; an empty password stays an
        // empty string.
        s->password = password.isEmpty() ? QString() : ProxySettings::scramble(password);
        applyProxySettings(s);
    }
    // The content server's https address, reached through the proxy's CONNECT tunnel.
    QString tlsServer() const
    {
        return QStringLiteral("https://%1:%2").arg(QLatin1String(TlsHost)).arg(m_tls.port());
    }

private slots:
    void initTestCase()
    {
        // These variables can name a system proxy. They are cleared before the manager exists, so
        // the machine that runs the test cannot influence the result.
        for (const char *name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                 "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
            qunsetenv(name);
        QVERIFY(m_dir.isValid());
        m_settingsFile = m_dir.filePath("kartovia.conf");
        // Has to precede the manager, so that it works on an empty file in the temporary folder
        // and not on the user's own settings.
        Settings::setSettingsFilePath(m_settingsFile);
        QVERIFY(m_content.start({}));
        QVERIFY(m_proxy.start({"--proxy-auth", ProxyLogin}));

        if (QSslSocket::supportsSsl()) {
            const QString cert = m_dir.filePath("cert.pem");
            // Makes a self-signed certificate for one day. The key stays unencrypted (-nodes) so
            // that the server can load it without a passphrase, and the host name is also given as
            // subjectAltName for the host name check.
            const testtools::SToolResult openssl = testtools::runTool("openssl",
                {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                    QStringLiteral("/CN=%1").arg(TlsHost), "-addext",
                    QStringLiteral("subjectAltName=DNS:%1").arg(TlsHost), "-keyout",
                    m_dir.filePath("key.pem"), "-out", cert});
            QCOMPARE(openssl.exitCode, 0);
            QVERIFY(m_tls.start({"--tls-cert", cert, "--tls-key", m_dir.filePath("key.pem")}));
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            // Replaces the list of authorities, so this certificate is the only one accepted.
            // Requests without a TLS configuration of their own take the default one.
            tls.setCaCertificates(QSslCertificate::fromPath(cert));
            QSslConfiguration::setDefaultConfiguration(tls);
        }
        // Built last, when the environment, the settings path and the TLS defaults are in place.
        m_manager = std::make_unique<ZRNetworkManager>();
    }
    void cleanupTestCase()
    {
        m_manager.reset();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    }
    void init()
    {
        // Runs before each test function and each data row, since the tests redirect the content
        // address, the server's answer and the timeout.
        ZRNetworkManager::setContentServer(m_content.base());
        // The page is percent-encoded: %0A is a line break and %20 a blank, so the server delivers
        // "KARTOVIA", a new line and "contest ok". This passes the proxy test because it starts
        // with the expected prefix.
        QVERIFY(m_content.control("status=0&stall=0&contest=KARTOVIA%0Acontest%20ok"));
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
    }

    // Has to stay the first test: it looks at the record as the manager built it from an empty
    // settings file, and the later tests overwrite that record.
    void freshInstallationUsesTheSystemProxy()
    {
        const ProxySettings *s = record();
        QCOMPARE(s->mode, int(ProxySettings::SystemProxy));
        QCOMPARE(s->port, 8080);
        QVERIFY(s->hostName.isEmpty());
        ProxySettingWidget page;
        QVERIFY(child<QRadioButton>(&page, "rbSystemProxy")->isChecked());
        QCOMPARE(child<QSpinBox>(&page, "sbProxyPort")->value(), 8080);
        QVERIFY(child<QLineEdit>(&page, "leProxyHostName")->text().isEmpty());
        QVERIFY(!child<QGroupBox>(&page, "proxySupport")->isEnabled());
        QVERIFY(child<QToolButton>(&page, "btnTestProxy")->isEnabled());
        QCOMPARE(child<QToolButton>(&page, "btnTestProxy")->text(), QStringLiteral("Übernehmen"));
        QVERIFY(child<QLineEdit>(&page, "leProxyPassword")->echoMode() == QLineEdit::Password);
        // Called twice because entries added again on each call would raise the count above 1, and
        // a refilled list could lose its selection.
        page.retranslate();
        page.retranslate();
        QCOMPARE(child<QComboBox>(&page, "cbProxyType")->count(), 1);
        QCOMPARE(child<QComboBox>(&page, "cbProxyType")->currentIndex(), 0);
    }

    // With "no proxy" stored the button starts disabled, and choosing another mode enables it
    // along with the fields for the manual proxy.
    void storedNoProxyDisablesTheTest()
    {
        setRecord(ProxySettings::NoProxy);
        ProxySettingWidget page;
        auto *test = child<QToolButton>(&page, "btnTestProxy");
        QVERIFY(child<QRadioButton>(&page, "rbNoProxy")->isChecked());
        QVERIFY(!test->isEnabled());
        child<QRadioButton>(&page, "rbManualProxy")->click();
        QVERIFY(test->isEnabled());
        QVERIFY(child<QGroupBox>(&page, "proxySupport")->isEnabled());
    }

    void manualProxyNeedsAHost()
    {
        setRecord(ProxySettings::NoProxy);
        ProxySettingWidget page;
        QSignalSpy clicked(&page, &ProxySettingWidget::signalClickedItem);
        child<QRadioButton>(&page, "rbManualProxy")->click();
        // Blanks alone have to count as no host name, so a check for an empty string would not be
        // enough.
        child<QLineEdit>(&page, "leProxyHostName")->setText("   ");
        // Set up before the click, because the box may already open while the click is being
        // handled.
        nettest::ModalAnswerer answerer;
        child<QToolButton>(&page, "btnTestProxy")->click();
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes,
            QStringList {"Information|Bitte geben Sie einen gültigen Hostnamen ein."});
        // The host is checked before anything is taken over: no signal goes out, and both the
        // record and the application proxy keep the old mode.
        QVERIFY(clicked.isEmpty());
        QCOMPARE(record()->mode, int(ProxySettings::NoProxy));
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);
    }

    void settingsRoundTripKeepsOnlyTheScrambledPassword()
    {
        // A port above 10000 and a password outside ASCII come back unchanged.
        const QString password = QStringLiteral("Tafel-ÄÖÜß-€");
        // Starts from another mode, so the manual proxy found later can only come from the page.
        setRecord(ProxySettings::SystemProxy);
        {
            ProxySettingWidget page;
            QSignalSpy clicked(&page, &ProxySettingWidget::signalClickedItem);
            child<QRadioButton>(&page, "rbManualProxy")->click();
            child<QLineEdit>(&page, "leProxyHostName")->setText("proxy.schule.example");
            child<QSpinBox>(&page, "sbProxyPort")->setValue(10080);
            child<QLineEdit>(&page, "leProxyUserName")->setText("lehrer");
            child<QLineEdit>(&page, "leProxyPassword")->setText(password);
            nettest::ModalAnswerer answerer;
            // The okay button takes the settings over without a proxy test. The box confirms it,
            // and the page then reports CloseItem so that its owner can close it.
            page.slotClickedItem(ProxySettingWidget::OkayButton);
            QVERIFY(answerer.waitForBoxes(1));
            QCOMPARE(answerer.boxes,
                QStringList {"Information|Die Proxy-Einstellungen wurden übernommen."});
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked.first().at(0).toInt(), int(ProxySettingWidget::CloseItem));
        }
        const QNetworkProxy applied = QNetworkProxy::applicationProxy();
        QCOMPARE(applied.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(applied.hostName(), QStringLiteral("proxy.schule.example"));
        QCOMPARE(applied.port(), quint16(10080));
        // Qt needs the plain password to log in, so it is unscrambled when the settings are
        // applied; only the record and the file keep the scrambled form.
        QCOMPARE(applied.password(), password);
        m_manager->saveSettings();
        // The file holds the (reversibly scrambled) password: nobody else may read it.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther;
        // Masks out the owner's bits: mode 0600 leaves nothing, while 0640 would leave ReadGroup
        // and fail.
        QCOMPARE(QFileInfo(m_settingsFile).permissions() & others, QFileDevice::Permissions());

        // Compared with the literal number and not with the enum, so renumbering the modes fails
        // here instead of misreading settings files that users already have.
        QCOMPARE(testtools::iniValue(m_settingsFile, "proxy", "use"), QStringLiteral("2"));
        QCOMPARE(testtools::iniValue(m_settingsFile, "proxy", "port"), QStringLiteral("10080"));
        QCOMPARE(
            testtools::iniValue(m_settingsFile, "proxy", "userName"), QStringLiteral("lehrer"));
        const QString stored = testtools::iniValue(m_settingsFile, "proxy", "password");
        // Two hex digits for the start byte and at least two for the password. This password has
        // 18 bytes in UTF-8, so 38 digits are stored.
        QVERIFY2(QRegularExpression("^[0-9A-F]{4,}$").match(stored).hasMatch(), qPrintable(stored));
        const QByteArray file = testtools::readFile(m_settingsFile);
        // Looks for the ASCII part as well, because the whole password would also be missed if
        // only its other characters were written differently.
        QVERIFY(!file.contains("Tafel"));
        QVERIFY(!file.contains(password.toUtf8()));
        // An independent reader of the scrambling: start byte, then each byte XOR start XOR key.
        const testtools::SToolResult python = testtools::runPython("-c",
            {"import sys\n"
             "key=b'5E0C7A1D-93B4-4F62-8A17-2C6D0F4B9E38-B71F3C58-0D2A-4E96-A5C3-68F1E7240B9D'\n"
             "data=bytes.fromhex(sys.argv[1])\n"
             "plain=bytes(b^data[0]^key[i%len(key)] for i,b in enumerate(data[1:]))\n"
             "sys.stdout.buffer.write(plain)",
                stored});
        // Decoding the raw bytes as UTF-8 shows that the scrambling works on the UTF-8 form: 18
        // bytes for these 12 characters.
        QCOMPARE(QString::fromUtf8(python.out), password);

        // A new start reads it back.
        m_manager.reset();
        // Cleared so that the password found below can only have been loaded and applied by the
        // new manager.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        m_manager = std::make_unique<ZRNetworkManager>();
        QCOMPARE(record()->mode, int(ProxySettings::ManualProxy));
        QCOMPARE(record()->port, 10080);
        QCOMPARE(QNetworkProxy::applicationProxy().password(), password);
        ProxySettingWidget page;
        QCOMPARE(child<QLineEdit>(&page, "leProxyPassword")->text(), password);
        QCOMPARE(child<QSpinBox>(&page, "sbProxyPort")->value(), 10080);
    }

    void loginDialogAnswersTheProxy_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("box");
        // The number of login dialogs expected: one for each answer, since a refused login brings
        // up the dialog again.
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<bool>("tunnel");
        const QString passed = QStringLiteral("Information|Der Proxy-Test war erfolgreich.");
        // Only the beginning of the message; the test compares with startsWith, so more text may
        // follow.
        const QString refused = QStringLiteral("Achtung|Proxyfehler: Der Proxyserver verlangt "
                                               "nach einer Authentifizierung oder hat diese "
                                               "nicht akzeptiert.");
        QTest::newRow("given login passes") << QStringList {ProxyLogin} << passed << 1 << true;
        // The proxy refuses the first login and asks again, so this row also covers the prefilled
        // second dialog.
        QTest::newRow("wrong then right")
            << QStringList {"lehrer:falsch", ProxyLogin} << passed << 2 << true;
        QTest::newRow("cancel") << QStringList {"cancel"} << refused << 1 << true;
        // The proxy's own 407 answer to a plain request is no error of the server.
        QTest::newRow("cancel, plain http") << QStringList {"cancel"} << refused << 1 << false;
    }
    void loginDialogAnswersTheProxy()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, box);
        QFETCH(int, dialogs);
        QFETCH(bool, tunnel);
        if (tunnel && !m_tls.port())
            QSKIP("no TLS support in this Qt build");
        // The test fetches the content server through the proxy (https through its tunnel);
        // the server's name does not resolve, so only the proxy can reach it.
        ZRNetworkManager::setContentServer(tunnel
                ? tlsServer()
                : QStringLiteral("http://%1:%2").arg(TlsHost).arg(m_content.port()));
        // Without a stored login, the proxy's request has to lead to the dialog.
        setRecord(ProxySettings::ManualProxy, "127.0.0.1", m_proxy.port());
        QSignalSpy accepted(
            m_manager->proxyAuthentication(), &ProxyAuthentication::signalProxyAuthAccepted);
        QSignalSpy rejected(
            m_manager->proxyAuthentication(), &ProxyAuthentication::signalProxyAuthRejected);
        LoginAnswers login {answers, {}};
        // Passed by reference, because the answerer would otherwise work on a copy and the entries
        // in login.shown could not be read afterwards.
        nettest::ModalAnswerer answerer(std::ref(login));
        ProxyTest test;
        test.start();
        QVERIFY(answerer.waitForBoxes(1));
        QVERIFY2(answerer.boxes.first().startsWith(box), qPrintable(answerer.boxes.first()));
        QCOMPARE(answerer.dialogs, dialogs);
        QVERIFY(login.passwordHidden);
        // The two bars at the end show that the user name and the password are both empty in the
        // first dialog.
        QVERIFY(
            login.shown.first().startsWith("<qt>Verbindung zum Proxyserver \"127.0.0.1\":</qt>||"));
        if (dialogs == 2) // the refused login is offered again
            QCOMPARE(login.shown.at(1).section('|', 1), QStringLiteral("lehrer|falsch"));
        QCOMPARE(rejected.size(), answers.first() == "cancel" ? 1 : 0);
        // Counts the dialogs confirmed with okay, not the logins the proxy accepted: "wrong then
        // right" gives 2.
        QCOMPARE(accepted.size(), answers.first() == "cancel" ? 0 : dialogs);
        // After a wrong attempt the record has to hold the last login, with its password
        // scrambled.
        if (answers.last() == ProxyLogin) {
            QCOMPARE(record()->userName, QStringLiteral("lehrer"));
            QVERIFY(record()->password != QStringLiteral("tafel"));
            QCOMPARE(ProxySettings::unscramble(record()->password), QStringLiteral("tafel"));
        }
        // No override cursor is left, so the wait cursor of the test was taken back on success and
        // on refusal alike.
        QVERIFY(!QApplication::overrideCursor());
    }

    void systemProxyLoginIsReusedUntilRefused_data()
    {
        QTest::addColumn<bool>("tunnel");
        QTest::newRow("http") << false;
        QTest::newRow("https through a tunnel") << true;
    }
    void systemProxyLoginIsReusedUntilRefused()
    {
        QFETCH(bool, tunnel);
        if (tunnel && !m_tls.port())
            QSKIP("no TLS support in this Qt build");
        // Content reachable only through the proxy that the system names.
        ZRNetworkManager::setContentServer(tunnel
                ? tlsServer()
                : QStringLiteral("http://%1:%2").arg(TlsHost).arg(m_content.port()));
        // Set before setRecord(), which looks up the system proxy when it applies the record; the
        // port check below proves that it was found.
        qputenv("http_proxy", QStringLiteral("http://127.0.0.1:%1").arg(m_proxy.port()).toLatin1());
        setRecord(ProxySettings::SystemProxy);
        QCOMPARE(QNetworkProxy::applicationProxy().port(), quint16(m_proxy.port()));
        const QString passed = QStringLiteral("Information|Der Proxy-Test war erfolgreich.");

        // One answer for the first request and one for the request after the changed password. Any
        // further dialog would be cancelled and spoil the result.
        LoginAnswers login {{ProxyLogin, ProxyLogin}, {}};
        nettest::ModalAnswerer answerer(std::ref(login));
        ProxyTest test;
        test.start();
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes.last(), passed);
        // The answerer counts over the whole test: 1 after the first run, still 1 after the second
        // and 2 after the third.
        QCOMPARE(answerer.dialogs, 1);
        // Later requests take the given login without asking.
        test.start();
        QVERIFY(answerer.waitForBoxes(2));
        QCOMPARE(answerer.boxes.last(), passed);
        QCOMPARE(answerer.dialogs, 1);
        // The proxy's password changed: the stored one is refused once, then asked for.
        record()->pass = ProxySettings::scramble("veraltet");
        // A single run has to cope with the refusal, ask for the login and still end in success.
        test.start();
        QVERIFY(answerer.waitForBoxes(3));
        QCOMPARE(answerer.boxes.last(), passed);
        QCOMPARE(answerer.dialogs, 2);
        // The login given in the dialog has replaced the refused one.
        QCOMPARE(ProxySettings::unscramble(record()->pass), QStringLiteral("tafel"));
        // The variable holds for the whole process, so it is removed again; the fresh record also
        // forgets the system proxy's login.
        qunsetenv("http_proxy");
        setRecord(ProxySettings::NoProxy);
    }

    void loginDialogEscapesTheHost()
    {
        // This host differs from the one passed to the slot below, so the text also shows that the
        // dialog names the proxy that asked.
        setRecord(ProxySettings::ManualProxy, "127.0.0.1", 3128);
        QSignalSpy rejected(
            m_manager->proxyAuthentication(), &ProxyAuthentication::signalProxyAuthRejected);
        LoginAnswers login {{"cancel"}, {}};
        nettest::ModalAnswerer answerer(std::ref(login));
        QAuthenticator auth;
        // Called directly, without any network traffic, because a host name with markup could not
        // be reached by a real connection.
        m_manager->proxyAuthentication()->slotProxyAuthenticationRequired(
            QNetworkProxy(QNetworkProxy::HttpProxy, "<b>proxy</b>&co", 3128), &auth);
        QCOMPARE(login.shown.size(), 1);
        QVERIFY2(login.shown.first().contains("&lt;b&gt;proxy&lt;/b&gt;&amp;co"),
            qPrintable(login.shown.first()));
        QCOMPARE(rejected.size(), 1);
        // A cancelled dialog leaves the authenticator empty, and Qt then does not repeat the
        // request with a login.
        QVERIFY(auth.user().isEmpty());
    }

    void proxyTestJudgesTheAnswer_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("language");
        const QString passed = QStringLiteral("Information|Der Proxy-Test war erfolgreich.");
        const QString failed = QStringLiteral(
            "Achtung|Der Proxy-Test ist fehlgeschlagen. Bitte überprüfen Sie Ihre Angaben.");
        // One character short of the eight in "KARTOVIA"; the next row has exactly these eight.
        QTest::newRow("seven bytes") << "contest=KARTOVI" << failed << "de";
        QTest::newRow("the prefix alone") << "contest=KARTOVIA" << passed << "de";
        QTest::newRow("prefix and more") << "contest=KARTOVIA%20und%20mehr" << passed << "de";
        // Decodes to "<html>KARTOVIA": the word has to stand at the very start, so a foreign page
        // that merely contains it fails.
        QTest::newRow("another page") << "contest=%3Chtml%3EKARTOVIA" << failed << "de";
        // The server was reached and answered with an error: no network setting is at fault.
        QTest::newRow("server error")
            << "status=500"
            << "Achtung|Der Server hat mit einem Fehler geantwortet (HTTP 500). Bitte versuchen "
               "Sie es später noch einmal."
            << "de";
        QTest::newRow("server unavailable, English")
            << "status=503"
            << "Attention|The server answered with an error (HTTP 503). Please "
               "try again later."
            << "en";
        // A proxy that takes the connection and stays silent.
        QTest::newRow("never answering")
            << "stall=1"
            << "Achtung|Netzwerkfehler: Die Verbindung zum Server konnte nicht hergestellt "
               "werden (Zeit abgelaufen).\n\nDetails: Der Proxy-Test ist fehlgeschlagen. Bitte "
               "überprüfen Sie Ihre Angaben.\n\n\n"
            << "de";
    }
    void proxyTestJudgesTheAnswer()
    {
        QFETCH(QString, control);
        QFETCH(QString, box);
        QFETCH(QString, language);
        QVERIFY(setLanguage(language));
        // Restores German on every way out, because a failed QCOMPARE returns from the function at
        // once.
        const auto german = qScopeGuard([] { setLanguage(QStringLiteral("de")); });
        setRecord(ProxySettings::NoProxy);
        // Changes only the keys it names. The status and stall rows keep the good page set by
        // init(), so the status or the silence alone decides.
        QVERIFY(m_content.control(control));
        // Keeps the row that never gets an answer to about a second.
        ZRNetworkManager::setTransferIdleTimeout(1000);
        nettest::ModalAnswerer answerer;
        ProxyTest test;
        QElapsedTimer timer;
        timer.start();
        test.start();
        // The wait cursor has to be in place as soon as start() returns, before any answer can
        // arrive.
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes, QStringList {box});
        if (!control.startsWith("status") && !control.startsWith("stall"))
            // the verdict comes 250 ms after the answer
            QVERIFY(timer.elapsed() >= 250);
        QVERIFY(!QApplication::overrideCursor());
    }

    void twoQuickPressesReportOnce()
    {
        setRecord(ProxySettings::NoProxy);
        ProxySettingWidget page;
        QSignalSpy clicked(&page, &ProxySettingWidget::signalClickedItem);
        nettest::ModalAnswerer answerer;
        auto *apply = child<QToolButton>(&page, "btnTestProxy");
        // The page opens on "no proxy" with the button disabled. The detour over the system proxy
        // enables it, and it stays usable when "no proxy" is chosen again.
        child<QRadioButton>(&page, "rbSystemProxy")->click();
        child<QRadioButton>(&page, "rbNoProxy")->click();
        apply->click();
        QVERIFY(page.proxyTest()->isRunning());
        // Pressed while the first test is still running, which the line above has just made sure
        // of.
        apply->click();
        QVERIFY(answerer.waitForBoxes(1));
        // Longer than the 250 ms before a verdict, so a second report would have appeared by now.
        QTest::qWait(600);
        QCOMPARE(answerer.boxes, QStringList {"Information|Der Proxy-Test war erfolgreich."});
        // Each press sends the signal, although only one test reports.
        QCOMPARE(clicked.size(), 2);
        QCOMPARE(clicked.first().at(0).toInt(), int(ProxySettingWidget::TestButton));
        QVERIFY(!QApplication::overrideCursor());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_Proxy)
#include "tst_proxy.moc"
