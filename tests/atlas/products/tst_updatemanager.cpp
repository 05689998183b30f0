// The update manager against our local content server: which list a check reads, how every
// check ends, the network notice of a check the user started, the program entry of this
// installation, the saved list and the installer offer.
#include "../../FileSizeLimit.h"
#include "../../TestDesktop.h"
#include "NetworkTestTools.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "products/UpdateManager.h"
#include "products/UpdateParser.h"
#include "products/ZRNetworkManager.h"
#include "shell/BasisApplication.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Local list: the edition's theme at 1.0 and map archive 7 at 1.
QByteArray localList(const QString &update)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"3\" "
                          "update=\"%1\"><theme id=\"100001\"><version>1.0</version></theme>"
                          "<karte id=\"7\"><version>1</version><link>http://h/k7.zip</link>"
                          "</karte></extras></tpx>\n")
        .arg(update)
        .toUtf8();
}

// Server list: theme 1.1 and a map archive 9 the local list does not know.
const QByteArray serverList = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras "
                              "version=\"4\" update=\"10\"><theme id=\"100001\"><version>1.1"
                              "</version><link>http://h/theme.zip</link><hash>ab</hash></theme>"
                              "<karte id=\"7\"><version>2</version><link>http://h/k7.zip</link>"
                              "</karte><karte id=\"9\"><version>1</version><link>"
                              "http://h/k9.zip</link></karte></extras></tpx>\n";

// Answers every message box with the button.
nettest::ModalAnswerer::Handler pressing(QMessageBox::StandardButton button)
{
    return [button](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->button(button))
            box->button(button)->click();
        return box != nullptr;
    };
}

} // namespace

class TestUpdateManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_edition;
    nettest::ContentServer m_server;
    std::unique_ptr<ZRNetworkManager> m_networkManager;

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString listFile() const { return m_edition.filePath("zr1_100001.xml"); }
    void serverVersion(const QString &update)
    {
        writeFile(m_root.filePath("version_100001.xml"),
            QStringLiteral("<tpx><karte><version>4</version><update>%1</update></karte></tpx>")
                .arg(update)
                .toUtf8());
    }
    // Runs a check on the edition's list in automatic mode; false when signalUpdates did not
    // come.
    bool runCheck(UpdateManager &manager, bool interactive = false)
    {
        manager.setEdition("100001", listFile());
        QSignalSpy done(&manager, &UpdateManager::signalUpdates);
        manager.check(interactive);
        return done.count() == 1 || done.wait(20000);
    }
    // The same on a local list and a server version of these update values.
    bool runCheck(UpdateManager &manager, const QString &local, const QString &server,
        bool interactive = false)
    {
        writeFile(listFile(), localList(local));
        serverVersion(server);
        return runCheck(manager, interactive);
    }

private slots:
    void initTestCase()
    {
        Settings::setSettingsFilePath(m_settingsDir.filePath("kartovia.conf"));
        m_networkManager = std::make_unique<ZRNetworkManager>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        writeFile(m_root.filePath("liste_100001.xml"), serverList);
        QVERIFY(m_server.start({"--root", m_root.path()}));
        ZRNetworkManager::setContentServer(m_server.base());
    }
    void cleanupTestCase() { m_server.stop(); }
    void init() { QVERIFY(m_server.control("hash=correct&status=0&stall=0")); }

    // Which list the collections describe, by local and server update values and server faults.
    void comparesLocalWithServer_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("serverListUsed");
        QTest::addColumn<bool>("failed");
        QTest::newRow("same value") << "7"
                                    << "7"
                                    << "" << false << false;
        QTest::newRow("server newer, by number") << "7"
                                                 << "10"
                                                 << "" << true << false;
        QTest::newRow("server older") << "10"
                                      << "7"
                                      << "" << false << false;
        QTest::newRow("other part count") << "7"
                                          << "7.1"
                                          << "" << false << false;
        QTest::newRow("empty local value") << ""
                                           << "10"
                                           << "" << true << false;
        QTest::newRow("server down") << "7"
                                     << "10"
                                     << "status=500" << false << false;
        QTest::newRow("version hash wrong") << "7"
                                            << "10"
                                            << "hash=wrong" << false << false;
        QTest::newRow("missing hash accepted") << "7"
                                               << "10"
                                               << "hash=missing" << true << false;
    }
    void comparesLocalWithServer()
    {
        QFETCH(QString, local);
        QFETCH(QString, server);
        QFETCH(QString, control);
        QFETCH(bool, serverListUsed);
        QFETCH(bool, failed);
        if (!control.isEmpty())
            QVERIFY(m_server.control(control));
        UpdateManager manager;
        QVERIFY(runCheck(manager, local, server));
        QCOMPARE(manager.failed, failed);
        QCOMPARE(manager.localVersions().value("update"), "0.0." + local + ".0");
        QCOMPARE(manager.localVersions().value("karte#7"), QStringLiteral("1"));
        QCOMPARE(manager.updates().contains("karte#9"), serverListUsed);
        const UpdateItemPtr theme = manager.updates().value("theme#100001");
        QCOMPARE(bool(theme), serverListUsed);
        if (serverListUsed)
            QCOMPARE(theme->version, QStringLiteral("1.1"));
    }

    // A list answer whose hash does not match is not used, and the check still ends.
    void listWithWrongHashFallsBackToLocal()
    {
        UpdateManager manager;
        QVERIFY(runCheck(manager, "7", "10"));
        QVERIFY(manager.updates().contains("karte#9"));
        // the list again, now with a wrong hash
        QVERIFY(m_server.control("hash=wrong"));
        manager.clear();
        QSignalSpy done(&manager, &UpdateManager::signalUpdates);
        manager.request(UpdateManager::ListRequest, "100001");
        QVERIFY(done.wait(20000));
        QVERIFY(!manager.failed);
        QVERIFY(manager.updates().contains("karte#7"));
        QVERIFY(!manager.updates().contains("karte#9"));
    }

    // A check the user started meets a failed connection (the server stopped): the network
    // notice comes once; accepted, the request goes out again (the server is back meanwhile);
    // refused, the local list is used. A server that answers with an error status is no
    // connection problem: the user is told that the server answered with an error, and the
    // local list is used without asking again.
    void interactiveCheckAsksOnNetworkFailure_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("expectedNotices");
        QTest::addColumn<QString>("expectedBox");
        QTest::newRow("server stopped, accepted") << "stopped" << true << 1 << QString();
        QTest::newRow("server stopped, refused") << "stopped" << false << 1 << QString();
        QTest::newRow("server answers 500")
            << "status=500" << true << 0
            << "Achtung|Der Server hat mit einem Fehler geantwortet (HTTP 500). Bitte versuchen "
               "Sie es später noch einmal.";
        QTest::newRow("server answers 503")
            << "status=503" << true << 0
            << "Achtung|Der Server hat mit einem Fehler geantwortet (HTTP 503). Bitte versuchen "
               "Sie es später noch einmal.";
        // A proxy that wants a login the user does not give answers 407: a setting of this
        // machine, no fault of the server.
        QTest::newRow("proxy wants a login, refused") << "proxy login" << false << 1 << QString();
    }
    void interactiveCheckAsksOnNetworkFailure()
    {
        QFETCH(QString, fault);
        QFETCH(bool, accept);
        QFETCH(int, expectedNotices);
        QFETCH(QString, expectedBox);
        nettest::ContentServer stopped;
        nettest::ContentServer proxy;
        if (fault == QLatin1String("stopped")) {
            QVERIFY(stopped.start({}));
            stopped.stop();
            ZRNetworkManager::setContentServer(stopped.base());
        } else if (fault == QLatin1String("proxy login")) {
            QVERIFY(proxy.start({"--proxy-auth", "lehrer:tafel"}));
            QNetworkProxy::setApplicationProxy(
                QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", proxy.port()));
            // A name that does not resolve: only the proxy can be asked.
            ZRNetworkManager::setContentServer(
                QStringLiteral("http://content.kartovia.invalid:%1").arg(m_server.port()));
        } else {
            QVERIFY(m_server.control(fault));
        }
        const auto restore = qScopeGuard([&] {
            QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
            ZRNetworkManager::setContentServer(m_server.base());
        });
        int notices = 0;
        nettest::ModalAnswerer answerer(nettest::answerNetworkNotice(notices, [&] {
            if (accept)
                ZRNetworkManager::setContentServer(m_server.base());
            return accept && m_server.control("status=0");
        }));
        UpdateManager manager;
        QVERIFY(runCheck(manager, "7", "10", true));
        QCOMPARE(answerer.boxes.join(QLatin1Char('\n')), expectedBox);
        QCOMPARE(notices, expectedNotices);
        QVERIFY(!manager.failed);
        QVERIFY(manager.updates().contains("karte#7"));
        QCOMPARE(manager.updates().contains("karte#9"), expectedNotices > 0 && accept);
    }

    // In the user's check a list reply that fails its hash check is a failed transfer: the
    // notice comes, and "Abbrechen" leaves the installed list.
    void interactiveListWithWrongHashAsks()
    {
        int notices = 0;
        nettest::ModalAnswerer answerer(
            nettest::answerNetworkNotice(notices, [] { return false; }));
        UpdateManager manager;
        QVERIFY(runCheck(manager, "7", "10", true));
        QVERIFY(manager.updates().contains("karte#9"));
        QSignalSpy done(&manager, &UpdateManager::signalUpdates);
        QVERIFY(m_server.control("hash=wrong"));
        manager.clear();
        manager.request(UpdateManager::ListRequest, "100001");
        QVERIFY(done.wait(20000));
        QCOMPARE(notices, 1);
        QVERIFY(!manager.failed);
        QVERIFY(manager.updates().contains("karte#7"));
        QVERIFY(!manager.updates().contains("karte#9"));
    }

    // The program entry of the list that this installation takes: "winusb" when it is a
    // portable one (the "standalone" option), "win" otherwise; the version compared with is
    // the running program's.
    void portableInstallationTakesItsProgram_data()
    {
        QTest::addColumn<QString>("standalone");
        QTest::addColumn<QString>("link");
        QTest::newRow("portable") << "1"
                                  << "http://h/setup-usb.zip";
        QTest::newRow("installed") << ""
                                   << "http://h/setup-win.zip";
    }
    void portableInstallationTakesItsProgram()
    {
        QFETCH(QString, standalone);
        QFETCH(QString, link);
        Settings(QStringLiteral("optionen")).setValue(QStringLiteral("standalone"), standalone);
        resetStandaloneCache();
        const QString edition = QStringLiteral("100002");
        writeFile(m_root.filePath("liste_" + edition + ".xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"4\" "
            "update=\"10\"><program id=\"win\"><version>9.0.0.0</version><link>"
            "http://h/setup-win.zip</link></program><program id=\"winusb\"><version>9.0.0.0"
            "</version><link>http://h/setup-usb.zip</link></program></extras></tpx>\n");
        writeFile(m_root.filePath("version_" + edition + ".xml"),
            "<tpx><karte><version>4</version><update>10</update></karte></tpx>");
        const QString local = m_edition.filePath("zr1_" + edition + ".xml");
        writeFile(local, localList("7"));

        UpdateManager manager;
        manager.setInstallation(installationFacts());
        manager.setEdition(edition, local);
        QSignalSpy done(&manager, &UpdateManager::signalUpdates);
        manager.check(false);
        QVERIFY(done.count() == 1 || done.wait(20000));
        Settings(QStringLiteral("optionen")).remove(QStringLiteral("standalone"));
        resetStandaloneCache();
        QCOMPARE(manager.localVersions().value("program"), BasisApplication::versionString());
        const UpdateItemPtr program = manager.updates().value("program");
        QVERIFY(program);
        QCOMPARE(program->link, link);
    }

    // A worker's report still queued when the workers stop (an edition switch) does not carry
    // the check on; without the stop the same report ends it.
    void reportQueuedBeforeStopIsDropped_data()
    {
        QTest::addColumn<bool>("stop");
        QTest::addColumn<int>("ended");
        QTest::newRow("stopped") << true << 0;
        QTest::newRow("running") << false << 1;
    }
    void reportQueuedBeforeStopIsDropped()
    {
        QFETCH(bool, stop);
        QFETCH(int, ended);
        UpdateManager manager;
        QSignalSpy done(&manager, &UpdateManager::signalUpdates);
        emit manager.updateParser()->finishedAllRequests(UpdateParser::ListRead);
        if (stop)
            manager.stopWorkers();
        QCoreApplication::sendPostedEvents(&manager, QEvent::MetaCall);
        // The end of a check is announced by a zero timer: one set after it has run too.
        bool settled = false;
        QTimer::singleShot(0, &manager, [&] { settled = true; });
        QTRY_VERIFY(settled);
        QCOMPARE(done.count(), ended);
    }

    void brokenLocalListFails_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not xml") << QByteArray("<tpx><extras") << true;
        QTest::newRow("wrong root") << QByteArray("<liste><extras update=\"7\"/></liste>") << true;
    }
    void brokenLocalListFails()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFile::remove(listFile());
        if (exists)
            writeFile(listFile(), content);
        UpdateManager manager;
        QVERIFY(runCheck(manager));
        QVERIFY(manager.failed);
        QVERIFY(manager.updates().isEmpty());
    }

    void savesListAndKeepsOldVersions()
    {
        UpdateManager manager;
        QVERIFY(runCheck(manager, "7", "10"));
        QVERIFY(manager.updates().contains("karte#9"));
        const QString saved = m_edition.filePath("saved.xml");
        manager.setListPath(saved);
        manager.keepOldVersions({"karte#7", "theme#100001", "nothing#1"});
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomElement extras = document.documentElement().firstChildElement("extras");
        QCOMPARE(extras.attribute("update"), QStringLiteral("7"));
        QCOMPARE(extras.attribute("version"), QStringLiteral("7"));
        QDomElement karte = extras.firstChildElement("karte");
        QCOMPARE(karte.attribute("id"), QStringLiteral("7"));
        QCOMPARE(karte.firstChildElement("version").text(), QStringLiteral("1"));
        QCOMPARE(karte.nextSiblingElement("karte").firstChildElement("version").text(),
            QStringLiteral("1"));
        QCOMPARE(extras.firstChildElement("theme").firstChildElement("version").text(),
            QStringLiteral("1.0"));
        file.close();
        // Until the next check each save starts from the list as the check read it: a run
        // after a failed one records what it fetched, not the failed run's old versions.
        QVERIFY(QFile::remove(saved));
        QVERIFY(manager.saveList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(document.setContent(&file));
        file.close();
        const QDomElement again = document.documentElement().firstChildElement("extras");
        QCOMPARE(again.attribute("update"), QStringLiteral("10"));
        QCOMPARE(again.firstChildElement("karte").firstChildElement("version").text(),
            QStringLiteral("2"));
        QCOMPARE(again.firstChildElement("theme").firstChildElement("version").text(),
            QStringLiteral("1.1"));
        // A new check drops it: after one that found no list there is nothing to save.
        QVERIFY(QFile::remove(saved));
        QVERIFY(QFile::remove(listFile()));
        QVERIFY(runCheck(manager));
        QVERIFY(manager.failed);
        QVERIFY(manager.saveList());
        QVERIFY(!QFile::exists(saved));
    }

    // On a full disk the installed list keeps its old contents and the failure is reported;
    // the downloaded list is kept, so a later save can still write it.
    void fullDiskKeepsInstalledList()
    {
        UpdateManager manager;
        QVERIFY(runCheck(manager, "7", "10"));
        const QString saved = m_edition.filePath("installed.xml");
        writeFile(saved, localList("7"));
        manager.setListPath(saved);
        {
            testtools::FileSizeLimit full(16);
            QVERIFY(full.active());
            QVERIFY(!manager.saveList());
        }
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), localList("7"));
        file.close();
        QCOMPARE(QDir(m_edition.path()).entryList({"installed*"}, QDir::Files),
            QStringList {"installed.xml"});
        QVERIFY(manager.saveList());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("id=\"9\""));
    }

    void declinedInstallerIsNotStarted()
    {
        QTemporaryDir folder;
        auto item = std::make_shared<UpdateItem>();
        item->fileName = "setup.zip";
        writeFile(folder.filePath("setup.exe"), "MZ");
        TestDesktop desktop;
        QVERIFY(desktop.registerHandler(folder.filePath("setup.exe")));
        nettest::ModalAnswerer answerer(pressing(QMessageBox::Cancel));
        QVERIFY(!UpdateManager::offerInstall(folder.path(), item));
        QCOMPARE(answerer.boxes.size(), 1);
        QVERIFY(desktop.startedWith().isEmpty());
    }
    // Last: a started installer ends the event loops of the test program.
    void offersInstallerByPlainPath()
    {
        QTemporaryDir folder;
        auto item = std::make_shared<UpdateItem>();
        item->link = "http://h/setup-2.7.ZIP";
        item->fileName = "setup-2.7.ZIP";
        // no installer there: false, no question
        nettest::ModalAnswerer answerer(pressing(QMessageBox::Ok));
        QVERIFY(!UpdateManager::offerInstall(folder.path(), item));
        QVERIFY(answerer.boxes.isEmpty());
        QVERIFY(!UpdateManager::offerInstall(folder.path(), nullptr));

        writeFile(folder.filePath("setup-2.7.exe"), "MZ");
        TestDesktop desktop;
        QVERIFY(desktop.registerHandler(folder.filePath("setup-2.7.exe")));
        QVERIFY(UpdateManager::offerInstall(folder.path(), item));
        QCOMPARE(answerer.boxes.size(), 1);
        QTRY_COMPARE(desktop.startedWith(), folder.filePath("setup-2.7.exe"));
    }
};

QTEST_MAIN(TestUpdateManager)
#include "tst_updatemanager.moc"
