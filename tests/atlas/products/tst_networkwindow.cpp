// The network settings window "Netzwerkeinstellungen" and the network notice, driven as a
// user would, with our local content server answering the connection test.
#include "core/Settings.h"
#include "mainwindow/kit/HeaderWidget.h"
#include "products/ProxyAuthentication.h"
#include "products/ProxySettingWidget.h"
#include "products/ZRNetworkInfo.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRNetworkWidget.h"

#include "../../TestFolders.h"
#include "NetworkTestTools.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {
// The search covers all descendants and yields null if no widget has both this object name and
// this type. Callers use the result unchecked, so a widget renamed in the window must be renamed
// in these tests as well.
template <typename T> T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// Fills the window's manual proxy fields.
void enterManualProxy(QWidget *window, const QString &host)
{
    // click() sends the button's clicked signal as a mouse click would; setChecked() would change
    // the state without it.
    child<QRadioButton>(window, "rbManualProxy")->click();
    child<QLineEdit>(window, "leProxyHostName")->setText(host);
    // okAppliesAndCloses() reads this port and the login below back from the applied proxy, so
    // both places have to change together.
    child<QSpinBox>(window, "sbProxyPort")->setValue(3128);
    child<QLineEdit>(window, "leProxyUserName")->setText("lehrer");
    child<QLineEdit>(window, "leProxyPassword")->setText("tafel");
}
} // namespace

// One manager, and with it one settings window and one notice, serves all tests in turn. init()
// puts the proxy settings back to "no proxy" before each test and cleanup() closes a window left
// open, so a test may rely on that state but not on what an earlier one entered.
class tst_NetworkWindow : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    nettest::ContentServer m_content;
    // Built in initTestCase() once the settings path is set, and ended in cleanupTestCase() while
    // the content server and the folder still exist.
    std::unique_ptr<ZRNetworkManager> m_manager;

    // Points at the manager's own record, so writing through it changes the settings the window
    // works with.
    ProxySettings *record() { return m_manager->proxyAuthentication()->settings(); }
    ZRNetworkWidget *window() { return m_manager->networkSettingWidget(); }
    // The whole record is overwritten first, so that host, port and login from an earlier test do
    // not linger behind the changed mode.
    void useNoProxy()
    {
        *record() = ProxySettings();
        record()->mode = ProxySettings::NoProxy;
        // The application proxy belongs to the process and outlasts a test, so resetting the
        // record alone would not do.
        applyProxySettings(record());
    }

private slots:
    void initTestCase()
    {
        qputenv("QT_FONT_DPI", "96");
        QVERIFY(m_dir.isValid());
        // Set before the manager is built, so that the run works on a file in the temporary folder
        // and not on the user's own settings.
        Settings::setSettingsFilePath(m_dir.filePath("kartovia.conf"));
        QVERIFY(m_content.start({}));
        m_manager = std::make_unique<ZRNetworkManager>();
        // The address is asked for only after start() has succeeded. The setter is static, so it
        // holds for the whole process.
        ZRNetworkManager::setContentServer(m_content.base());
    }
    void cleanupTestCase() { m_manager.reset(); }
    void init() { useNoProxy(); }
    // Runs after a failed test too, where a QVERIFY may have returned with the window still open.
    void cleanup()
    {
        if (window()->isVisible())
            window()->reject();
    }

    // Has to stay the first test: cleanup() asks for the settings window after each one, so later
    // on the case without any window could no longer be checked.
    void retranslateFollowsTheLanguage()
    {
        // Before any window was asked for, a language change makes none.
        const int windows = QApplication::topLevelWidgets().size();
        m_manager->retranslate();
        QCOMPARE(QApplication::topLevelWidgets().size(), windows);

        QTranslator english;
        QVERIFY(english.load(":/lang/zr_en.qm"));
        QCoreApplication::installTranslator(&english);
        ZRNetworkInfo *notice = m_manager->networkInfo();
        m_manager->retranslate();
        QCOMPARE(window()->header()->title(), QStringLiteral("Network settings"));
        QCOMPARE(child<QToolButton>(window(), "btnTestProxy")->text(), QStringLiteral("Apply"));
        QCOMPARE(
            child<QRadioButton>(window(), "rbNoProxy")->text(), QStringLiteral("No proxy server"));
        QCOMPARE(child<QLabel>(notice, "introLabel")->text(),
            QStringLiteral("Please check your internet connection."));
        // Taken out before the second retranslate(), which would otherwise find the English texts
        // again. The later tests compare German ones.
        QCoreApplication::removeTranslator(&english);
        m_manager->retranslate();
        // The window exists by now, so this shows that an open object takes up the new language
        // and not just a freshly built one.
        QCOMPARE(window()->header()->title(), QStringLiteral("Netzwerkeinstellungen"));
    }

    void windowShowsThePageWithItsThreeButtons()
    {
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QCOMPARE(window()->objectName(), QStringLiteral("ZRNetworkWidget"));
        QCOMPARE(window()->header()->title(), QStringLiteral("Netzwerkeinstellungen"));
        QVERIFY(window()->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(
            child<QToolButton>(window(), "btnTestProxy")->text(), QStringLiteral("Übernehmen"));
        QCOMPARE(child<QToolButton>(window(), "btnOkay")->text(), QStringLiteral("Ok"));
        QCOMPARE(child<QToolButton>(window(), "btnCancel")->text(), QStringLiteral("Abbrechen"));
        for (const char *name : {"btnTestProxy", "btnOkay", "btnCancel"})
            QVERIFY2(child<QToolButton>(window(), name)->isVisible(), name);
        // Follows from init(), which made NoProxy the mode in force before the window was shown.
        QVERIFY(child<QRadioButton>(window(), "rbNoProxy")->isChecked());
    }

    void cancelClosesWithoutApplying()
    {
        window()->show();
        // Filled in after show(), because showing the window loads the settings in force into the
        // form.
        enterManualProxy(window(), "proxy.schule.example");
        child<QToolButton>(window(), "btnCancel")->click();
        QVERIFY(!window()->isVisible());
        QCOMPARE(window()->result(), int(QDialog::Rejected));
        QCOMPARE(record()->mode, int(ProxySettings::NoProxy));
        QCOMPARE(QNetworkProxy::applicationProxy().type(), QNetworkProxy::NoProxy);

        // Shown again, the window holds the settings in force, not the abandoned form.
        window()->show();
        QVERIFY(child<QRadioButton>(window(), "rbNoProxy")->isChecked());
        QVERIFY(child<QLineEdit>(window(), "leProxyHostName")->text().isEmpty());
    }

    void applyKeepsTheWindowOpenAndTests()
    {
        // In place before the click, so that a modal message box finds someone to close it and
        // cannot hold the run.
        nettest::ModalAnswerer answerer;
        window()->show();
        // "No proxy" is already checked after init(). Going through another button first makes the
        // second click a real change, while the form ends up equal to the settings in force.
        child<QRadioButton>(window(), "rbSystemProxy")->click();
        child<QRadioButton>(window(), "rbNoProxy")->click();
        child<QToolButton>(window(), "btnTestProxy")->click();
        // Checked once before the result box and once after it, since either the click or the end
        // of the test could close the window.
        QVERIFY(window()->isVisible());
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes, QStringList {"Information|Der Proxy-Test war erfolgreich."});
        QVERIFY(window()->isVisible());
    }

    void okAppliesAndCloses()
    {
        nettest::ModalAnswerer answerer;
        window()->show();
        enterManualProxy(window(), "proxy.schule.example");
        child<QToolButton>(window(), "btnOkay")->click();
        QVERIFY(!window()->isVisible());
        // The message is waited for after the window has closed, so it must not depend on the
        // window being visible.
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(
            answerer.boxes, QStringList {"Information|Die Proxy-Einstellungen wurden übernommen."});
        QCOMPARE(record()->mode, int(ProxySettings::ManualProxy));
        QCOMPARE(record()->hostName, QStringLiteral("proxy.schule.example"));
        const QNetworkProxy applied = QNetworkProxy::applicationProxy();
        QCOMPARE(applied.type(), QNetworkProxy::HttpProxy);
        // port() returns a quint16, and QCOMPARE needs the same type on both sides.
        QCOMPARE(applied.port(), quint16(3128));
        QCOMPARE(applied.user(), QStringLiteral("lehrer"));
        QCOMPARE(applied.password(), QStringLiteral("tafel"));
    }

    void screenshotInManualMode()
    {
        window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        enterManualProxy(window(), "proxy.schule.example");
        for (const char *name :
            {"leProxyHostName", "sbProxyPort", "leProxyUserName", "leProxyPassword"})
            QVERIFY2(child<QWidget>(window(), name)->isEnabled(), name);
        // displayText() is what the field shows, so it differs from the entered text only if the
        // echo mode masks it; text() would return "tafel" either way.
        QVERIFY(child<QLineEdit>(window(), "leProxyPassword")->displayText() != "tafel");
        const QString folder = testtools::buildPath("screenshots");
        QVERIFY(QDir().mkpath(folder));
        const QImage shot = window()->grab().toImage();
        // The image counts device pixels and the hint logical ones, so with a scaling above 1 the
        // image is wider still. Hence a lower bound and not an exact size.
        QVERIFY(shot.width() >= window()->minimumSizeHint().width());
        QVERIFY(shot.save(folder + "/netzwerkeinstellungen-manuell.png"));
    }

    void noticeLeadsToTheSettingsAndBack()
    {
        ZRNetworkInfo *notice = m_manager->networkInfo();
        QCOMPARE(notice->windowTitle(), QStringLiteral("Achtung"));
        QCOMPARE(child<QLabel>(notice, "introLabel")->text(),
            QStringLiteral("Bitte überprüfen Sie Ihre Internetverbindung."));
        // The user opens the settings from the notice, cancels them, and is back at the
        // notice, which waits for "OK".
        QStringList steps;
        nettest::ModalAnswerer answerer([&](QWidget *dialog) {
            // The check for empty steps lets the notice be handled once only; when it turns up
            // again after the settings, the timer below answers it.
            if (dialog == notice && steps.isEmpty()) {
                // Noted before the click, because the click may open the settings in a nested
                // event loop and enter this function again before it returns.
                steps << "notice";
                child<QToolButton>(notice, "btnToNetwork")->click();
            } else if (dialog == window()) {
                steps << (notice->isVisible() ? "settings over the notice" : "settings alone");
                child<QToolButton>(window(), "btnCancel")->click();
                // The delay lets the cancelled window close and control return to the notice
                // before its visibility is read. Clicking "OK" then ends the exec() below.
                QTimer::singleShot(100, notice, [&] {
                    steps << (notice->isVisible() ? "notice again" : "notice gone");
                    child<QToolButton>(notice, "btnOkay")->click();
                });
            }
            return true;
        });
        // A settings window that never opens ends the notice here instead of holding the run.
        QTimer guard;
        guard.setSingleShot(true);
        // reject() makes exec() return Rejected, so the comparison after it fails after 30
        // seconds.
        connect(&guard, &QTimer::timeout, notice, &QDialog::reject);
        guard.start(30000);
        QCOMPARE(notice->exec(), int(QDialog::Accepted));
        QCOMPARE(steps, (QStringList {"notice", "settings over the notice", "notice again"}));
    }
};

QTEST_MAIN(tst_NetworkWindow)
#include "tst_networkwindow.moc"
