// Installing an edition's starter material from our local content server into empty folders:
// the result must equal the generated sample edition, and every failing run must still end.
#include "../../TestDesktop.h"
#include "../../TestFolders.h"
#include "../../UrlCatcher.h"
#include "NetworkTestTools.h"
#include "core/Settings.h"
#include "products/Copier.h"
#include "products/Produktansicht.h"
#include "products/StarterPaketManager.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "products/ZRNetworkManager.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString sampleEdition = testtools::buildPath("sampledata");
const QString editionId = QStringLiteral("900100");

int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QByteArray sha1Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

} // namespace

class TestStarterInstall : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QTemporaryDir m_settingsDir;
    nettest::ContentServer m_server;
    std::unique_ptr<ZRNetworkManager> m_networkManager;
    std::unique_ptr<Unzip2> m_unzipper;
    std::unique_ptr<Copier> m_copier;

    struct Folders
    {
        QTemporaryDir download;
        QTemporaryDir material;
        QTemporaryDir data;
    };

    // Runs the manager for the editions; false when its end signal did not come exactly once.
    bool install(Folders &folders, const QStringList &ids, StarterPaketManager &manager,
        UpdateManager &updates)
    {
        manager.setDownloadFolder(folders.download.path());
        manager.setDataFolder(folders.data.path());
        const QString material = folders.material.path();
        manager.setMaterialFolderOf([material](const QString &) { return material; });
        manager.setWorkers(m_unzipper.get(), m_copier.get(), &updates);
        QSignalSpy ended(&manager, &StarterPaketManager::signalStarterPaketCode);
        manager.start(ids);
        if (ended.isEmpty() && !ended.wait(120000))
            return false;
        QTest::qWait(50);
        return ended.size() == 1 && ended.first().first().toInt() == 3;
    }

    void writeRootFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(sampleEdition + "/Material/Ressourcen/zr1_900100.xml"))
            QFAIL("the sample edition is missing: cmake --build build --target sampledata");
        QCOMPARE(run("python3",
                     {testtools::sourcePath("tools/sampledata/serverroot.py"), "--data",
                         sampleEdition, "--out", m_root.path()}),
            0);
        Settings::setSettingsFilePath(m_settingsDir.filePath("kartovia.conf"));
        m_networkManager = std::make_unique<ZRNetworkManager>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_server.start({"--root", m_root.path()}));
        ZRNetworkManager::setContentServer(m_server.base());
        m_unzipper = std::make_unique<Unzip2>();
        m_copier = std::make_unique<Copier>();
    }
    void cleanupTestCase() { m_server.stop(); }
    void init() { QVERIFY(m_server.control("hash=correct&status=0&stall=0&drop=0")); }

    // The download page names a map package by the map's title, never by its folder id.
    void mapPackagesCarryTitles()
    {
        QFile file(m_root.filePath("liste_900100.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QDomDocument document;
        QVERIFY(document.setContent(&file));
        const QDomNodeList maps = document.elementsByTagName(QStringLiteral("karte"));
        int packages = 0;
        for (int i = 0; i < maps.size(); ++i) {
            const QDomElement map = maps.at(i).toElement();
            if (map.parentNode().nodeName() != QLatin1String("extras"))
                continue;
            ++packages;
            const QString title = map.firstChildElement(QStringLiteral("title")).text();
            QVERIFY2(!title.isEmpty() && !title.contains(map.attribute(QStringLiteral("id"))),
                qPrintable(title));
        }
        QVERIFY(packages > 0);
    }

    // With or without "Content-Hash" on the replies (then the list's hash counts).
    void installsSampleEdition_data()
    {
        QTest::addColumn<QString>("hash");
        QTest::newRow("reply hash") << "correct";
        QTest::newRow("list hash") << "missing";
    }
    void installsSampleEdition()
    {
        QFETCH(QString, hash);
        QVERIFY(m_server.control("hash=" + hash));
        Folders folders;
        UpdateManager updates;
        StarterPaketManager manager;
        // The edition's tile shows the run: the downloads' bar, no bar while unpacking (no
        // progress to show), the copying's bar.
        Produktansicht tile;
        manager.setProgressView(&tile);
        auto *bar = tile.findChild<QProgressBar *>(QStringLiteral("progressBar"));
        auto *status = tile.findChild<QLabel *>(QStringLiteral("lblStatus"));
        QVERIFY(bar && status);
        // Connected before the run, so this sees the tile before the run goes on to copying.
        QStringList unpacking;
        connect(m_unzipper.get(), &Unzip2::signalFinishedAll, this,
            [&] { unpacking << QStringLiteral("%1 %2").arg(bar->isHidden()).arg(status->text()); });
        int copyingShown = 0;
        connect(m_copier.get(), &Copier::signalCopyProgress, this,
            [&] { copyingShown += bar->isHidden() ? 0 : 1; });
        const bool ended = install(folders, {editionId}, manager, updates);
        disconnect(m_unzipper.get(), nullptr, this, nullptr);
        disconnect(m_copier.get(), nullptr, this, nullptr);
        QVERIFY(ended);
        QVERIFY(!manager.failed);
        QCOMPARE(manager.status, int(StarterPaketManager::NoFailure));
        QVERIFY(!unpacking.isEmpty());
        QCOMPARE(unpacking.filter(QStringLiteral("1 Inhalte werden entpackt..")), unpacking);
        QVERIFY(copyingShown > 0);
        QVERIFY(!bar->isHidden());
        QCOMPARE(bar->value(), 100);
        QCOMPARE(status->text(), QStringLiteral("Inhalte werden kopiert.."));

        // The material equals the edition's; its list is the one the program read and stored.
        QByteArray output;
        QCOMPARE(run("diff",
                     {"-r", "-x", "zr1_900100.xml", sampleEdition + "/Material",
                         folders.material.path()},
                     &output),
            0);
        QVERIFY2(output.isEmpty(), output.constData());
        QCOMPARE(
            run("diff", {"-r", sampleEdition + "/Theme", folders.data.filePath("Theme")}, &output),
            0);
        const QString stored = folders.material.filePath("Ressourcen/zr1_900100.xml");
        QCOMPARE(run("xmllint", {"--noout", stored}), 0);
        QFile list(stored);
        QVERIFY(list.open(QIODevice::ReadOnly));
        const QByteArray bytes = list.readAll();
        QVERIFY(bytes.contains("<extras"));
        QVERIFY(bytes.contains("<ZRKART_ID>900100_030_01_03</ZRKART_ID>"));
        // Nothing left behind: no archives, no staging.
        QCOMPARE(QDir(folders.download.path()).entryList({"*.zip", "*.part"}, QDir::Files),
            QStringList());
        QVERIFY(!QFileInfo::exists(folders.download.filePath("Material")));
        QVERIFY(!QFileInfo::exists(folders.download.filePath("Theme")));
    }

    // Runs that cannot finish still end once, with the failed flag and their status, and copy
    // nothing into the material folder.
    void failingRunsEnd_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("materialHeld");
        QTest::addColumn<bool>("markBlocked");
        QTest::newRow("list hash wrong") << "hash=wrong" << 7527 << false << false;
        QTest::newRow("server error") << "status=500" << 7521 << false << false;
        // The list arrives whole, a package is cut off after its first bytes.
        QTest::newRow("package cut off") << "drop=50000" << 7529 << false << false;
        QTest::newRow("material folder held elsewhere") << "status=0" << 7530 << true << false;
        // Every archive arrives, but the mark of the unpack cannot be written: nothing is
        // unpacked, and the archives do not stay either.
        QTest::newRow("unpack mark not written") << "status=0" << 7532 << false << true;
    }
    void failingRunsEnd()
    {
        QFETCH(QString, control);
        QFETCH(int, status);
        QFETCH(bool, materialHeld);
        QFETCH(bool, markBlocked);
        QVERIFY(m_server.control(control));
        nettest::ModalAnswerer answerer;
        Folders folders;
        UpdateManager updates;
        StarterPaketManager manager;
        // Another instance's lock on the edition's material folder.
        QLockFile holder(folders.material.filePath(QStringLiteral("~zrLaqk1640.lock")));
        if (materialHeld)
            QVERIFY(holder.tryLock(0));
        // A folder where the mark's file goes takes no file.
        if (markBlocked)
            QVERIFY(QDir(folders.download.path()).mkdir(QStringLiteral(".unpacking")));
        QVERIFY(install(folders, {editionId}, manager, updates));
        holder.unlock();
        QVERIFY(manager.failed);
        QCOMPARE(manager.status, status);
        QCOMPARE(QDir(folders.material.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList());
        if (markBlocked) {
            QCOMPARE(
                QDir(folders.download.path()).entryList({"*.zip"}, QDir::Files), QStringList());
            QVERIFY(!QFileInfo::exists(folders.download.filePath("Material/900100_004_01_01")));
        }
    }

    // An archive that neither the reply nor the list vouches for, or whose hash differs, is
    // deleted, not unpacked, and fails the run: the edition's list is not installed without it.
    // An archive that does not unpack fails the run and keeps the staged material for a retry.
    void refusesUnverifiedAndBrokenArchives()
    {
        const QByteArray broken = "PK\x03\x04 this is no archive";
        writeRootFile("pakete/kaputt.zip", broken);
        const QString link = "https://content.kartovia.example/pakete/";
        for (const auto &list : {std::make_pair(QStringLiteral("900101"), QString()),
                 std::make_pair(QStringLiteral("900103"), QString(40, QLatin1Char('a')))}) {
            writeRootFile("liste_" + list.first + ".xml",
                ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras update=\"1\">"
                 "<karte id=\"900100_004_005\"><target>Material</target><link>"
                    + link + "900100_004_005.zip</link><size>10</size>"
                    + (list.second.isEmpty() ? QString() : "<hash>" + list.second + "</hash>")
                    + "</karte></extras></tpx>\n")
                    .toUtf8());
        }
        writeRootFile("liste_900102.xml",
            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras update=\"1\">"
             "<karte id=\"k\"><target>Material</target><link>"
                + link + "kaputt.zip</link><hash>" + sha1Hex(broken) + "</hash></karte>"
                + "</extras></tpx>\n")
                .toUtf8());
        QVERIFY(m_server.control("hash=missing"));
        for (const QString &id : {QStringLiteral("900101"), QStringLiteral("900103")}) {
            Folders folders;
            UpdateManager updates;
            StarterPaketManager manager;
            QVERIFY(install(folders, {id}, manager, updates));
            QVERIFY(!QFileInfo::exists(folders.download.filePath("900100_004_005.zip")));
            QVERIFY(!QFileInfo::exists(folders.material.filePath("900100_004_005")));
            QVERIFY2(manager.failed, qPrintable(id));
            QCOMPARE(manager.status, int(StarterPaketManager::DownloadFailed));
            QVERIFY(!QFileInfo::exists(folders.material.filePath("Ressourcen/zr1_" + id + ".xml")));
        }
        {
            Folders folders;
            UpdateManager updates;
            StarterPaketManager manager;
            QVERIFY(install(folders, {"900102"}, manager, updates));
            QVERIFY(manager.failed);
            QCOMPARE(manager.status, int(StarterPaketManager::InstallIncomplete));
            QVERIFY(!QFileInfo::exists(folders.material.filePath("Ressourcen")));
            QVERIFY(
                QFileInfo::exists(folders.download.filePath("Material/Ressourcen/zr1_900102.xml")));
        }
    }

    // A newer program on the list: declined, or accepted while no program on the machine runs
    // its installer, the run ends as not installed, and the atlas keeps running; the
    // installer that arrived stays in the download folder, as the note says.
    void programOfferNotInstalled_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("declined") << false;
        QTest::newRow("nothing runs the installer") << true;
    }
    void programOfferNotInstalled()
    {
        QFETCH(bool, accept);
        QTemporaryDir packed;
        QVERIFY(packed.isValid());
        QFile exe(packed.filePath("setup-99.exe"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.write("MZ installer");
        exe.close();
        QCOMPARE(run("7za",
                     {"a", "-tzip", "-bd", "-y", m_root.filePath("setup-99.zip"),
                         packed.filePath("setup-99.exe")}),
            0);
        QFile zip(m_root.filePath("setup-99.zip"));
        QVERIFY(zip.open(QIODevice::ReadOnly));
        writeRootFile("liste_900104.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras update=\"1\">"
            "<program id=\"win\"><version>99.0.0.0</version><link>"
            "https://content.kartovia.example/setup-99.zip</link><hash>"
                + sha1Hex(zip.readAll()) + "</hash></program></extras></tpx>\n");
        TestDesktop desktop;
        UrlCatcher opened;
        QDesktopServices::setUrlHandler("file", &opened, "open");
        nettest::ModalAnswerer answerer([accept](QWidget *widget) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box)
                return false;
            const bool offer = box->text().contains("Programmaktualisierung");
            for (auto button : {QMessageBox::No, QMessageBox::Yes, QMessageBox::Ok}) {
                if (box->button(button) && (button != QMessageBox::No || (offer && !accept))) {
                    box->button(button)->click();
                    return true;
                }
            }
            return false;
        });
        Folders folders;
        UpdateManager updates;
        StarterPaketManager manager;
        const bool ended = install(folders, {"900104"}, manager, updates);
        QDesktopServices::unsetUrlHandler("file");
        QVERIFY(ended);
        QVERIFY(manager.failed);
        QCOMPARE(manager.status, int(StarterPaketManager::ProgramNotInstalled));
        const QString notes = answerer.boxes.join('\n');
        QCOMPARE(notes.contains("Bitte installieren Sie die Aktualisierungen manuell"), accept);
        QCOMPARE(QFileInfo::exists(folders.download.filePath("setup-99.exe")), accept);
        QCOMPARE(opened.mUrls,
            accept ? QList<QUrl> {QUrl::fromLocalFile(folders.download.path())} : QList<QUrl>());
    }

    // A second edition whose starter list names only archives the first one brought along
    // (a regional variant of the same atlas): each archive is fetched once, and both editions
    // are installed, each with its own list.
    void editionSharingAllArchivesIsInstalled()
    {
        QFile first(m_root.filePath("liste_900100.xml"));
        QVERIFY(first.open(QIODevice::ReadOnly));
        writeRootFile("liste_900106.xml", first.readAll());
        nettest::ModalAnswerer answerer;
        Folders folders;
        UpdateManager updates;
        StarterPaketManager manager;
        QVERIFY(install(folders, {editionId, "900106"}, manager, updates));
        QVERIFY2(answerer.boxes.isEmpty(), qPrintable(answerer.boxes.join('\n')));
        QVERIFY(!manager.failed);
        QCOMPARE(manager.status, int(StarterPaketManager::NoFailure));
        QByteArray output;
        QCOMPARE(run("diff",
                     {"-r", "-x", "zr1_900100.xml", "-x", "zr1_900106.xml",
                         sampleEdition + "/Material", folders.material.path()},
                     &output),
            0);
        QVERIFY2(output.isEmpty(), output.constData());
        for (const QString &id : {editionId, QStringLiteral("900106")})
            QCOMPARE(run("xmllint",
                         {"--noout", folders.material.filePath("Ressourcen/zr1_" + id + ".xml")}),
                0);
    }

    void emptyListDoesNothing()
    {
        StarterPaketManager manager;
        QSignalSpy ended(&manager, &StarterPaketManager::signalStarterPaketCode);
        manager.start({});
        QTest::qWait(100);
        QVERIFY(ended.isEmpty());
    }
};

QTEST_MAIN(TestStarterInstall)
#include "tst_starterinstall.moc"
