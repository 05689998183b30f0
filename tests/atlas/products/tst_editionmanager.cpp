// The edition manager's steps from the kept list file and the local content server to code 1
// or 2, with the cover pictures and the remembered edition.
#include "ContentServer.h"
#include "core/PlattformFileStructure.h"
#include "core/Settings.h"
#include "mainwindow/skin/MyUI.h"
#include "products/ZRNetworkManager.h"
#include "products/ZRProduktManager2.h"

#include <QDir>
#include <QDomDocument>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the edition list that serves as both the kept file and the server's answer. An empty
// version leaves the version element out, and an empty thumbBase leaves the thumbnail element
// empty; otherwise the cover address is the base, the id and ".png". Each id is used as product id
// and atlas id alike. Nothing is escaped, so ids and versions must not contain XML special
// characters.
QByteArray editionList(const QString &version, const QStringList &ids, const QString &thumbBase)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<produkte>\n";
    if (!version.isEmpty())
        xml += "<version>" + version.toUtf8() + "</version>\n";
    for (const QString &id : ids) {
        xml += "<produkt><productid>" + id.toUtf8() + "</productid><atlasid>" + id.toUtf8()
            + "</atlasid><title>Atlas " + id.toUtf8() + "</title><description>d</description>"
            + "<thumbnail>"
            + (thumbBase.isEmpty() ? QByteArray() : thumbBase.toUtf8() + "/" + id.toUtf8() + ".png")
            + "</thumbnail><regionalteil/><sprache>de</sprache></produkt>\n";
    }
    return xml + "</produkte>\n";
}

QByteArray versionReply(const QString &version)
{
    return "<?xml version=\"1.0\"?>\n<tpx><karte><version>" + version.toUtf8()
        + "</version><update>1</update></karte></tpx>\n";
}

// Creates the folder first, since QFile does not, and treats a short write as failure. Closing
// happens when f goes out of scope, so the bytes are on disk before a manager reads them. A bare
// name such as "produkte.xml" lands in the working folder and is the local list; the server's copy
// needs a path under serverRoot.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Qt Test runs init() before every case and every data row, while the two folders and the server
// process live for the whole run. load() is private but no slot, so it is not run as a case.
class TestEditionManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir settingsDir;
    QTemporaryDir serverRoot;
    QProcess server;
    QString base;
    // Assigning a new folder destroys the old object, which removes the old folder with the list
    // and covers in it, so no case sees files kept by another.
    std::unique_ptr<QTemporaryDir> data;

    // Runs the loading until code 1 or 2 and returns that code.
    int load(ZRProduktManager2 &manager)
    {
        // The spy has to exist before loading starts. wait() reacts to a signal that arrives while
        // its event loop runs, so the code must come after loadProdukte() has returned. The -1 for
        // a timeout cannot be mistaken for code 1 or 2.
        QSignalSpy codes(&manager, &ZRProduktManager2::signalProduktCode);
        manager.loadProdukte();
        if (!codes.wait(30000))
            return -1;
        return codes.first().first().toInt();
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Kartovia"));
        // Redirects the settings to a temporary file before the first value is written, so the run
        // leaves the user's own settings alone.
        Settings::setSettingsFilePath(settingsDir.filePath(QStringLiteral("Kartovia.conf")));
        Settings(QStringLiteral("optionen")).setValue(QStringLiteral("standalone"), "1");
        resetStandaloneCache();
        base = testtools::startContentServer(server, {"--root", serverRoot.path()});
        // A failure here ends the whole run, because Qt Test skips the cases when initTestCase()
        // fails.
        QVERIFY(!base.isEmpty());
        ZRNetworkManager::setContentServer(base);
        MyUI::setScale(1.0);
    }

    void cleanupTestCase() { testtools::stopContentServer(server); }

    void init()
    {
        // Each case runs in a fresh data folder: the program's own folder in standalone mode.
        data = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(data->path());
        // Several cases point the manager at an unreachable address and do not set it back, so the
        // working one is restored here.
        ZRNetworkManager::setContentServer(base);
        QVERIFY(testtools::controlContentServer(base, "status=0&hash=correct"));
        // Removes files at the top level, such as produkte.xml and version_0.xml; a subfolder like
        // bilder stays. The settings are not reset either, so a case that depends on the stored
        // edition id has to write it itself.
        for (const QString &name : QDir(serverRoot.path()).entryList(QDir::Files))
            QFile::remove(serverRoot.filePath(name));
    }

    // No list file: the server's list is fetched and kept.
    void firstRunFetchesAndKeepsList()
    {
        // Both editions name a cover, but just the one for 900100 is placed on the server below.
        // No version_0.xml exists in this case.
        QVERIFY(writeFile(serverRoot.filePath("produkte.xml"),
            editionList("6", {"900100", "900300"}, "https://content.kartovia.example/bilder")));
        QImage cover(100, 150, QImage::Format_RGB32);
        cover.fill(Qt::darkBlue);
        QDir(serverRoot.path()).mkpath("bilder");
        QVERIFY(cover.save(serverRoot.filePath("bilder/900100.png")));
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 2);
        QCOMPARE(manager.produkte().keys(), QStringList({"900100", "900300"}));
        QVERIFY(manager.thumbnailRefresh());
        // Every cover the list names is fetched; one the server lacks leaves no file.
        QVERIFY(QFile::exists(ZRProduktManager2::thumbnailFolder() + "/900100.png"));
        QVERIFY(!QFile::exists(ZRProduktManager2::thumbnailFolder() + "/900300.png"));
        // The 100 by 150 picture is reduced to a width of 64, and the height follows: 150 * 64 /
        // 100 = 96.
        QCOMPARE(manager.produkte().value("900100").image.size(), QSize(64, 96));
        QVERIFY(manager.produkte().value("900300").image.isNull());
        QDomDocument kept;
        QFile file(QStringLiteral("produkte.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(kept.setContent(&file));
        QCOMPARE(kept.documentElement().elementsByTagName("produkt").size(), 2);
    }

    void versionsDecideThumbnailRefresh_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("refresh");
        // A refresh is expected just when the local version is lower: 5 against 6 gives true,
        // while 6 against 6 and 7 against 6 give false.
        QTest::newRow("server newer") << "5"
                                      << "6" << true;
        QTest::newRow("equal") << "6"
                               << "6" << false;
        QTest::newRow("local newer") << "7"
                                     << "6" << false;
    }

    void versionsDecideThumbnailRefresh()
    {
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, refresh);
        QVERIFY(
            writeFile(QStringLiteral("produkte.xml"), editionList(local, {"900100"}, QString())));
        // The server's list has one edition more than the local one, so a count of two proves
        // which list was used.
        QVERIFY(writeFile(serverRoot.filePath("produkte.xml"),
            editionList(remote, {"900100", "900200"}, QString())));
        QVERIFY(writeFile(serverRoot.filePath("version_0.xml"), versionReply(remote)));
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 2);
        // The server's list is fetched either way.
        QCOMPARE(manager.produkte().size(), 2);
        QCOMPARE(manager.thumbnailRefresh(), refresh);
        QCOMPARE(manager.localListVersion(), "0.0." + local + ".0");
    }

    // Without the server the kept list serves.
    void unreachableServerFallsBackToLocalList()
    {
        QVERIFY(writeFile(QStringLiteral("produkte.xml"), editionList("5", {"900100"}, QString())));
        // Port 1 on the loopback address normally has no listener, so the connection fails without
        // any outside network.
        ZRNetworkManager::setContentServer(QStringLiteral("http://127.0.0.1:1"));
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 2);
        QCOMPARE(manager.produkte().keys(), QStringList({"900100"}));
        QVERIFY(!manager.thumbnailRefresh());
    }

    void serverListUnusableFallsBackToLocalList()
    {
        QVERIFY(writeFile(QStringLiteral("produkte.xml"), editionList("5", {"900100"}, QString())));
        // The version reply works and is newer than the local 5, so the list itself is the one
        // unusable part: well-formed XML whose root is not produkte.
        QVERIFY(writeFile(serverRoot.filePath("version_0.xml"), versionReply("6")));
        QVERIFY(writeFile(serverRoot.filePath("produkte.xml"), "<liste/>"));
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 2);
        QCOMPARE(manager.produkte().keys(), QStringList({"900100"}));
        QVERIFY(!manager.quitOnFailure);
    }

    void nothingUsableEndsWithCodeOne_data()
    {
        QTest::addColumn<QByteArray>("localList");
        // An empty value means that no file is written. The other two rows separate broken markup
        // from valid XML with a foreign root.
        QTest::newRow("no list file") << QByteArray();
        QTest::newRow("no xml") << QByteArray("<produkte");
        QTest::newRow("wrong root") << QByteArray("<liste/>");
    }

    void nothingUsableEndsWithCodeOne()
    {
        QFETCH(QByteArray, localList);
        if (!localList.isEmpty())
            QVERIFY(writeFile(QStringLiteral("produkte.xml"), localList));
        ZRNetworkManager::setContentServer(QStringLiteral("http://127.0.0.1:1"));
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 1);
        QVERIFY(manager.quitOnFailure);
    }

    // Covers come from the theme folder by the file name of their address, scaled to 64
    // pixels; a name that is no plain picture name is not looked at.
    void coversFromThemeFolder()
    {
        const QString folder = ZRProduktManager2::thumbnailFolder();
        QImage cover(200, 300, QImage::Format_RGB32);
        cover.fill(Qt::darkGreen);
        // Saving does not create folders, so a failed first attempt makes the folder and tries
        // again.
        QVERIFY(cover.save(folder + "/900100.png")
            || (QDir().mkpath(folder) && cover.save(folder + "/900100.png")));
        // This picture really exists in the folder. The null image expected for 900200 is
        // therefore due to its name and not to a missing file.
        QVERIFY(cover.save(folder + "/vz_neutral.png"));
        QByteArray list
            = editionList("5", {"900100", "900200"}, "https://content.kartovia.example/bilder");
        list.replace("bilder/900200.png", "bilder/vz_neutral.png");
        QVERIFY(writeFile(QStringLiteral("produkte.xml"), list));
        ZRNetworkManager::setContentServer(QStringLiteral("http://127.0.0.1:1"));
        // Must be stored before the manager is constructed, because the id is read at
        // construction; loading then marks the matching edition as selected.
        Settings(QStringLiteral("produktmanager")).setValue(QStringLiteral("id"), "900100");
        ZRProduktManager2 manager;
        QCOMPARE(load(manager), 2);
        const ProduktInfo first = manager.produkte().value("900100");
        QCOMPARE(first.image.size(), QSize(64, 96));
        QVERIFY(first.selected);
        QVERIFY(manager.produkte().value("900200").image.isNull());
        QVERIFY(!manager.produkte().value("900200").selected);
    }

    void plainPictureNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("plain");
        QTest::newRow("cover") << "https://a.example/bilder/900100.png" << true;
        QTest::newRow("jpeg") << "https://a.example/x/Cover_2-b.JPG" << true;
        QTest::newRow("skin file") << "https://a.example/res.dat" << false;
        QTest::newRow("colour file") << "https://a.example/colors.txt" << false;
        QTest::newRow("theme picture") << "https://a.example/vz_neutral.png" << false;
        QTest::newRow("hidden") << "https://a.example/.x.png" << false;
        QTest::newRow("switch") << "https://a.example/-x.png" << false;
        QTest::newRow("no name") << "https://a.example/" << false;
        // Decoded, the path reads a/../b.png, and its last part, b.png, is a plain name.
        QTest::newRow("encoded separator") << "https://a.example/a%2F..%2Fb.png" << true;
    }

    void plainPictureNames()
    {
        QFETCH(QString, url);
        QFETCH(bool, plain);
        QCOMPARE(ZRProduktManager2::isPlainPictureName(ZRProduktManager2::thumbnailFileName(url)),
            plain);
    }

    void unknownCurrentEditionIsNotKept()
    {
        QVERIFY(writeFile(QStringLiteral("produkte.xml"), editionList("5", {"900100"}, QString())));
        ZRNetworkManager::setContentServer(QStringLiteral("http://127.0.0.1:1"));
        Settings(QStringLiteral("produktmanager")).setValue(QStringLiteral("id"), "999999");
        ZRProduktManager2 manager;
        QCOMPARE(manager.currentProduktId(), QStringLiteral("999999"));
        QCOMPARE(load(manager), 2);
        // The stored id matches no edition in the list, so none is selected, and saving replaces
        // the stale id with an empty one.
        QVERIFY(!manager.produkte().value("900100").selected);
        manager.saveSettings();
        QCOMPARE(Settings(QStringLiteral("produktmanager")).value(QStringLiteral("id")).toString(),
            QString());
    }
};

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// here as well.
QTEST_MAIN(TestEditionManager)
#include "tst_editionmanager.moc"
