// A manual proxy entered on the options page's network settings is still chosen after the
// program ended (asked by the system with TERM, or its own exit) and started again, in the
// normal set-up and in a portable one with the settings file beside the program. Each run of
// the program is a child process of this test, started on the same folders.
#include "../mapview/ProgramChild.h"
#include "../mapview/ProgramTestMain.h"

#include "../../TestTools.h"
#include "NetworkTestTools.h"
#include "core/Settings.h"
#include "products/ProxySettingWidget.h"
#include "products/ZRHomeWidget.h"
#include "products/ZRNetworkManager.h"
#include "products/ZROptionen.h"
#include "shell/ZRApplication.h"
#include "shell/ZRSkinManager.h"
#include "ui_HomeWidget.h"
#include "ui_ProxySettingWidget.h"
#include "ui_ZROptionen2.h"

#include <QButtonGroup>
#include <QFileInfo>
#include <QLineEdit>
#include <QNetworkProxy>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {
// The parent test hands its choices to the child through these variables: runProgram() writes
// them, and main() and CheckProxy read them.
const char PhaseVariable[] = "PROXYRESTART_PHASE";
const char FolderVariable[] = "PROXYRESTART_FOLDER";
const char EndVariable[] = "PROXYRESTART_END";
const char PortVariable[] = "PROXYRESTART_PORT";

// Opens "Mein Veltmar", "Optionen" and the network settings as the user does.
Ui::ProxySettingWidget *openNetworkPage(ZRSkinManager *main)
{
    // Each step relies on the one before. If the home page or the manual proxy button does not
    // become visible the result is null, which the callers check before using the form.
    main->topBarButtons()->button(ZRMainWidgetBasis::HomeButton)->click();
    ZRHomeWidget *home = main->homeWidget();
    if (!home->isVisible() || !QTest::qWaitForWindowExposed(home))
        return nullptr;
    QTest::mouseClick(home->form()->btnOptionen, Qt::LeftButton);
    ZROptionen *options = main->optionen();
    QTest::mouseClick(options->form()->btnProxySetting, Qt::LeftButton);
    Ui::ProxySettingWidget *form = options->proxyPage()->form();
    return form->rbManualProxy->isVisible() ? form : nullptr;
}

// Replaces the content by key presses, so the field's own input handling takes part. Select all
// and delete come first, since a field may be prefilled: typing 3128 after an existing 8080 would
// otherwise join the two numbers.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}
} // namespace

// First run: the teacher enters the school's proxy and applies it.
class EnterProxy : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    // The program finishes loading while events are processed, so this polls for up to 60 seconds
    // before the tests touch the window.
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000); }

    void manualProxyIsApplied()
    {
        // Both servers live only as long as this function. The next run can do without them, as it
        // reads the settings and makes no request through the proxy.
        nettest::ContentServer content;
        nettest::ContentServer proxy;
        QVERIFY(content.start({}));
        // The same login is typed in below, so the proxy can accept it without a login dialog.
        QVERIFY(proxy.start({"--proxy-auth", "lehrer:geheim"}));
        ZRNetworkManager::setContentServer(content.base());
        QVERIFY(content.control("status=0&contest=KARTOVIA%0Acontest%20ok"));

        Ui::ProxySettingWidget *form = openNetworkPage(window());
        QVERIFY(form);
        QTest::mouseClick(form->rbManualProxy, Qt::LeftButton);
        QVERIFY(form->proxySupport->isEnabled());
        typeInto(form->leProxyHostName, "127.0.0.1");
        typeInto(form->sbProxyPort, QString::number(proxy.port()));
        typeInto(form->leProxyUserName, "lehrer");
        typeInto(form->leProxyPassword, "geheim");
        // Makes sure that the spin box took all typed digits before the value is applied.
        QCOMPARE(form->sbProxyPort->value(), proxy.port());
        nettest::ModalAnswerer answerer;
        QTest::mouseClick(form->btnTestProxy, Qt::LeftButton);
        QVERIFY(answerer.waitForBoxes(1));
        QCOMPARE(answerer.boxes, QStringList {"Information|Der Proxy-Test war erfolgreich."});
        window()->homeWidget()->slotClose();
        QTRY_VERIFY(!window()->homeWidget()->isVisible());
        // The parent picks these two lines out of the child's output: the port is chosen anew in
        // each run, and the path tells which file to examine.
        printf("PROXYPORT %d\nSETTINGS %s\n", proxy.port(),
            qPrintable(QFileInfo(Settings::settingsFilePath()).absoluteFilePath()));
        // Output to a pipe is buffered, and a process ended by a signal could lose it.
        fflush(stdout);
    }
};

// Next run: the page and the network show the proxy entered before.
class CheckProxy : public mapviewtest::ProgramFixture
{
    Q_OBJECT
private slots:
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(produkt()->initialized, 60000); }

    void manualProxyIsStillChosen()
    {
        const int port = qEnvironmentVariableIntValue(PortVariable);
        // Read before the options page opens, so the values must come from the start of the
        // program and not from anything the page does.
        const QNetworkProxy inForce = QNetworkProxy::applicationProxy();
        QCOMPARE(inForce.type(), QNetworkProxy::HttpProxy);
        QCOMPARE(inForce.hostName(), QStringLiteral("127.0.0.1"));
        QCOMPARE(int(inForce.port()), port);
        QCOMPARE(inForce.user(), QStringLiteral("lehrer"));
        QCOMPARE(inForce.password(), QStringLiteral("geheim"));

        Ui::ProxySettingWidget *form = openNetworkPage(window());
        QVERIFY(form);
        // On failure the message names the mode that is checked instead.
        QVERIFY2(form->rbManualProxy->isChecked(),
            form->rbSystemProxy->isChecked()   ? "system proxy checked"
                : form->rbNoProxy->isChecked() ? "no proxy checked"
                                               : "no mode checked");
        QVERIFY(form->proxySupport->isEnabled());
        QCOMPARE(form->leProxyHostName->text(), QStringLiteral("127.0.0.1"));
        QCOMPARE(form->sbProxyPort->value(), port);
        QCOMPARE(form->leProxyUserName->text(), QStringLiteral("lehrer"));
        QCOMPARE(form->leProxyPassword->text(), QStringLiteral("geheim"));
        window()->homeWidget()->slotClose();
    }
};

// Each row runs the program twice on the same folder: one child enters the proxy and ends in the
// way under test, the next one looks for it. Between the two the settings file is examined, which
// tells a failure to save from a failure to load.
class tst_ProxyRestart : public QObject
{
    Q_OBJECT
private:
    // Runs the program once as a child on `folder`; its output goes into `output`.
    static bool runProgram(const QString &program, const QString &phase, const QString &folder,
        const QString &end, int port, QByteArray &output)
    {
        // A copy of the environment, so the changes reach the child only. The proxy variables are
        // dropped so that a system proxy of the machine cannot take part.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy", "HTTP_PROXY",
                 "HTTPS_PROXY", "ALL_PROXY", "NO_PROXY"})
            env.remove(name);
        env.insert(PhaseVariable, phase);
        env.insert(FolderVariable, folder);
        env.insert(EndVariable, end);
        env.insert(PortVariable, QString::number(port));
        return mapviewtest::runChild(program, env, output);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(
            QFile::exists(testtools::buildPath("sampledata/produkte.xml")), "no sample edition");
    }

    void manualProxySurvivesTheEnd_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("end");
        // Both ways of ending are combined with both kinds of installation, as each pair may save
        // at a different moment or place.
        QTest::newRow("ended by the system") << false << "term";
        QTest::newRow("own exit") << false << "quit";
        QTest::newRow("portable, ended by the system") << true << "term";
        QTest::newRow("portable, own exit") << true << "quit";
    }
    void manualProxySurvivesTheEnd()
    {
        QFETCH(bool, portable);
        QFETCH(QString, end);
        // New for each row, so the first run never finds a proxy left by an earlier one.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("run");
        // The test's own executable serves as the program: main() runs a phase instead of the
        // tests when the phase variable is set.
        QString program = QCoreApplication::applicationFilePath();
        if (portable) {
            // The settings file beside the program makes the installation portable.
            program = mapviewtest::portableCopy(dir.filePath("program"), program);
            QVERIFY(!program.isEmpty());
        }

        QByteArray output;
        // The port is passed as 0 because it is known only after this run has printed it.
        QVERIFY2(runProgram(program, "enter", folder, end, 0, output), output.constData());
        const QRegularExpressionMatch port
            = QRegularExpression("PROXYPORT (\\d+)").match(QString::fromUtf8(output));
        const QRegularExpressionMatch file
            = QRegularExpression("SETTINGS (\\S+)").match(QString::fromUtf8(output));
        QVERIFY2(port.hasMatch() && file.hasMatch(), output.constData());
        const QString conf = file.captured(1);
        // Shows that the copy really runs as a portable installation; otherwise the row would only
        // repeat the normal set-up.
        if (portable)
            QCOMPARE(conf, QFileInfo(program).absolutePath() + "/Kartovia.conf");
        // The literal 2 stands for the manual proxy, and the next run has to read it as such.
        QCOMPARE(testtools::iniValue(conf, "proxy", "use"), QStringLiteral("2"));
        QCOMPARE(testtools::iniValue(conf, "proxy", "hostName"), QStringLiteral("127.0.0.1"));
        QCOMPARE(testtools::iniValue(conf, "proxy", "port"), port.captured(1));
        QCOMPARE(testtools::iniValue(conf, "proxy", "userName"), QStringLiteral("lehrer"));
        // Only the scrambled password, in a file nobody else may read.
        QVERIFY(!testtools::readFile(conf).contains("geheim"));
        QVERIFY(!testtools::iniValue(conf, "proxy", "password").isEmpty());
        // In Qt's permission flags 0x0077 covers the group and all others. A file with mode 0644
        // has 0x6644, which leaves 0x0044 and fails.
        QCOMPARE(QFileInfo(conf).permissions() & 0x0077, QFileDevice::Permissions());

        // The end is empty here, since the way the second run ends does not matter.
        QVERIFY2(runProgram(program, "check", folder, QString(), port.captured(1).toInt(), output),
            output.constData());
    }
};

// Serves as parent and child. The phase is decided before any application object exists, because a
// process can have only one and the phases run in the full program.
int main(int argc, char **argv)
{
    const QByteArray phase = qgetenv(PhaseVariable);
    const QString folder = qEnvironmentVariable(FolderVariable);
    // Stays empty unless the variable says "term" or "quit", as in the check run.
    std::function<void()> end;
    if (qgetenv(EndVariable) == "term") {
        // The process sends the signal to itself, so it arrives only when the phase calls this
        // function and not at a moment guessed by the parent.
        end = [] { ::kill(::getpid(), SIGTERM); };
    } else if (qgetenv(EndVariable) == "quit") {
        // The user closes the main window and confirms "Programm beenden?".
        end = [] {
            // The answer is prepared first, because close() brings up the question.
            mapviewtest::answerNextBox(QMessageBox::Yes);
            ZRApplication::currentMainWindow()->close();
        };
    }
    if (phase == "enter")
        return mapviewtest::runInProgram<EnterProxy>(argc, argv, 96, nullptr, folder, end);
    if (phase == "check")
        return mapviewtest::runInProgram<CheckProxy>(argc, argv, 96, nullptr, folder, end);
    // Without a phase this is the parent, which only starts children and reads files, so it needs
    // no window system.
    QCoreApplication application(argc, argv);
    tst_ProxyRestart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_proxyrestart.moc"
