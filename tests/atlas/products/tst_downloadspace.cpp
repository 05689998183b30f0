// The download page's run on small or full volumes of the test's own: the space is told
// before anything is fetched, and a run that fails to unpack or to copy records nothing and
// leaves no half of it for the next run.
#include "DownloadPageFixture.h"

class TestDownloadSpace : public DownloadPageFixture
{
    Q_OBJECT

    // Loads edition 900103's offered selection into download, the content server holding its
    // replies: a selection too large for the volume is refused with the space message (and no
    // download error), one that fits starts and is cancelled without a word about space.
    void loadIntoAndCheckSpace(const QString &download, bool tooLarge)
    {
        QVERIFY(m_server.control("hold=1000"));
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900103");
        page.widget.setFolders(download, page.material.path(), page.data.path());
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTRY_VERIFY(load->isEnabled());
        load->click();
        if (tooLarge) {
            QTRY_VERIFY(runBoxes(answerer).join('\n').contains("nicht genügend Speicherplatz"));
            QVERIFY(!runBoxes(answerer).join('\n').contains("Fehler beim Herunterladen"));
            QVERIFY(!runBoxes(answerer).join('\n').contains("geblockt"));
            QVERIFY(!page.widget.isBusy());
        } else {
            QVERIFY(page.widget.isBusy());
            page.widget.findChild<QAbstractButton *>("btnAbbrechen")->click();
            QVERIFY(!runBoxes(answerer).join('\n').contains("Speicherplatz"));
        }
    }

private slots:
    // The archives and their unpacked copies land in the download folder, so its volume must
    // hold twice the selection; the program's own volume may be another one (a small system
    // partition, a program folder beside a temporary folder in memory).
    void spaceIsCheckedWhereTheDownloadsGo()
    {
        const QString shm = QStringLiteral("/dev/shm");
        const QStorageInfo program(QCoreApplication::applicationDirPath());
        const QStorageInfo memory(shm);
        if (!QFileInfo(shm).isWritable() || !memory.isValid()
            || memory.rootPath() == program.rootPath())
            QSKIP("no writable volume beside the program's");
        const qint64 programFree = program.bytesAvailable() / 1000000;
        const qint64 downloadFree = memory.bytesAvailable() / 1000000;
        if (qAbs(programFree - downloadFree) < 200)
            QSKIP("both volumes have about the same free space");
        // A selection that fits on one of the two volumes and not on the other.
        const bool tooLarge = downloadFree < programFree;
        const qint64 selectionMb = (tooLarge ? downloadFree : programFree) / 2 + 50;
        QString items;
        const qint64 partMb = 2000;
        for (qint64 left = selectionMb, n = 0; left > 0; left -= partMb, ++n)
            items += QStringLiteral("<material id=\"p%1\"><version>2</version><title>p%1</title>"
                                    "<target>Material</target><link>https://content.kartovia."
                                    "example/pakete/karte50.zip</link><size>%2</size></material>")
                         .arg(n)
                         .arg(qMin(left, partMb) * 1000000);
        writeFile(m_root.filePath("version_900103.xml"),
            "<tpx><karte><version>2</version><update>2</update></karte></tpx>");
        writeFile(m_root.filePath("liste_900103.xml"),
            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"2\" "
             "update=\"2\">"
                + items + "</extras></tpx>\n")
                .toUtf8());
        QTemporaryDir download(shm + "/kartovia-download-XXXXXX");
        QVERIFY(download.isValid());
        loadIntoAndCheckSpace(download.path(), tooLarge);
    }

    // A download folder on a nearly full volume, or on one with less than a megabyte left, is
    // told as a lack of space before anything is fetched, not as a download error to repeat.
    void smallVolumeSaysSpaceIsShort_data()
    {
        QTest::addColumn<qint64>("volume");
        QTest::addColumn<qint64>("filled");
        QTest::addColumn<bool>("leftOver");
        QTest::addColumn<qint64>("package");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("nearly full")
            << qint64(256 * 1024) << qint64(192 * 1024) << false << qint64(200000) << true;
        // Not even a lock file fits.
        QTest::newRow("full") << qint64(256 * 1024) << qint64(-1) << false << qint64(200000)
                              << true;
        QTest::newRow("under a megabyte left")
            << qint64(900 * 1024) << qint64(0) << false << qint64(500000) << true;
        QTest::newRow("room for a small package")
            << qint64(4096 * 1024) << qint64(0) << false << qint64(300000) << false;
        // The staging folder of an unpack that was killed fills the volume: discarded, it
        // leaves room for the run.
        QTest::newRow("room once a killed unpack's staging goes")
            << qint64(8192 * 1024) << qint64(6656 * 1024) << true << qint64(1000000) << false;
    }
    void smallVolumeSaysSpaceIsShort()
    {
        QFETCH(qint64, volume);
        QFETCH(qint64, filled);
        QFETCH(bool, leftOver);
        QFETCH(qint64, package);
        QFETCH(bool, tooLarge);
        QTemporaryDir download;
        QVERIFY(download.isValid());
        if (!mountSmallVolume(download.path(), volume))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard(
            [&] { ::umount2(QFile::encodeName(download.path()).constData(), MNT_DETACH); });
        const QString filledFolder = leftOver ? download.filePath("Material") : download.path();
        QVERIFY(QDir().mkpath(filledFolder));
        if (filled != 0)
            QVERIFY(fillVolume(filledFolder, filled));
        if (leftOver)
            writeFile(download.filePath(".unpacking"), QByteArray());
        QCOMPARE(
            QStorageInfo(download.path()).bytesAvailable() < 2 * package, tooLarge || leftOver);
        writeFile(m_root.filePath("version_900103.xml"),
            "<tpx><karte><version>2</version><update>2</update></karte></tpx>");
        writeFile(m_root.filePath("liste_900103.xml"),
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras "
                           "version=\"2\" update=\"2\"><material id=\"klein\"><version>2"
                           "</version><title>klein</title><target>Material</target><link>"
                           "https://content.kartovia.example/pakete/karte50.zip</link><size>%1"
                           "</size></material></extras></tpx>\n")
                .arg(package)
                .toUtf8());
        loadIntoAndCheckSpace(download.path(), tooLarge);
    }

    // The material folder on a full volume, the download folder with room: its lock file
    // cannot be written, and the teacher hears of the full disk there, not of another copy
    // blocking the folder. Nothing is fetched.
    void fullMaterialVolumeIsNotABlockedFolder()
    {
        QTemporaryDir material;
        QVERIFY(material.isValid());
        if (!mountSmallVolume(material.path(), 64 * 1024))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard(
            [&] { ::umount2(QFile::encodeName(material.path()).constData(), MNT_DETACH); });
        QVERIFY(fillVolume(material.path(), -1));
        QVERIFY(m_server.control("hold=1000"));
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900103");
        page.widget.setFolders(page.download.path(), material.path(), page.data.path());
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTRY_VERIFY(load->isEnabled());
        load->click();
        const QString told
            = QStringLiteral("Download: Im Zielverzeichnis (%1) kann die Sperrdatei nicht "
                             "angelegt werden, der Datenträger ist voll. Bitte geben Sie "
                             "Speicherplatz frei und wiederholen Sie den Vorgang.")
                  .arg(QDir::toNativeSeparators(material.path()));
        QTRY_VERIFY(runBoxes(answerer).contains("Information|" + told));
        QVERIFY(!runBoxes(answerer).join('\n').contains("geblockt"));
        QVERIFY(!page.widget.isBusy());
    }

    // The archives arrive whole, but the download volume has no file left for the mark of the
    // unpack: the run ends with the space message before anything is unpacked, nothing is
    // recorded as installed, and the rows are offered again.
    void unmarkableUnpackEndsTheRun()
    {
        QTemporaryDir download;
        QVERIFY(download.isValid());
        if (!mountSmallVolume(download.path(), 4 * 1024 * 1024, ",nr_inodes=64"))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard(
            [&] { ::umount2(QFile::encodeName(download.path()).constData(), MNT_DETACH); });
        // Files for the lock and the two archives, none more.
        const auto freeFiles = [&download] {
            struct statvfs volume;
            return ::statvfs(QFile::encodeName(download.path()).constData(), &volume) == 0
                ? qint64(volume.f_ffree)
                : qint64(-1);
        };
        for (int n = 0; freeFiles() > 3; ++n) {
            QFile empty(download.filePath(QStringLiteral("leer%1").arg(n)));
            QVERIFY(empty.open(QIODevice::WriteOnly));
        }
        QCOMPARE(freeFiles(), qint64(3));
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        page.widget.setFolders(download.path(), page.material.path(), page.data.path());
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        page.widget.findChild<QAbstractButton *>("btnLaden")->click();
        QVERIFY(failed.wait(60000));
        QCOMPARE(runBoxes(answerer),
            QStringList {"Information|Es ist nicht genügend Speicherplatz zum Laden der Inhalte "
                         "vorhanden. Bitte geben Sie Speicherplatz frei und wiederholen Sie den "
                         "Vorgang."});
        QVERIFY(!page.widget.isBusy());
        QVERIFY(!QFileInfo::exists(page.material.filePath("Ressourcen/zr1_900100.xml")));
        QVERIFY(!QFileInfo::exists(page.material.filePath("900100_050_01_01")));
        QVERIFY(!QFileInfo::exists(download.filePath("Material")));
        QVERIFY(QDir(download.path()).entryList({"*.zip"}).isEmpty());
        QTreeWidgetItem *material = row(page, "k50");
        QCOMPARE(state(material), int(KartenDLWidget3::New));
        QCOMPARE(material->checkState(0), Qt::Checked);
    }

    // The archives arrive whole, but the download volume fills while they are unpacked: the
    // run ends with the unpack message and records nothing. The row whose archive did not
    // unpack says "Fehler", no row says "Geladen", all stay ticked, and once there is room
    // "Auswahl laden" installs them.
    void fullVolumeAtUnpackOffersTheRowsAgain()
    {
        QTemporaryDir download;
        QVERIFY(download.isValid());
        const QByteArray mountPoint = QFile::encodeName(download.path());
        if (!mountSmallVolume(download.path(), 4 * 1024 * 1024))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900104");
        page.widget.setFolders(download.path(), page.material.path(), page.data.path());
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY2(failed.wait(60000), qPrintable(runBoxes(answerer).join('\n')));
        QCOMPARE(runBoxes(answerer),
            QStringList {"Information|Beim Entpacken der Inhalte ist ein Fehler aufgetreten. "
                         "Bitte wiederholen Sie den Vorgang."});
        QVERIFY(!page.widget.isBusy());
        QVERIFY(savedList(page, "900104").isEmpty());
        QVERIFY(!QFileInfo::exists(page.material.filePath("900104_gross")));
        QTreeWidgetItem *large = row(page, "gross");
        QTreeWidgetItem *theme = row(page, "900104");
        QCOMPARE(state(large), int(KartenDLWidget3::Failed));
        for (QTreeWidgetItem *item : {large, theme}) {
            QVERIFY2(state(item) != int(KartenDLWidget3::Loaded), qPrintable(item->text(0)));
            QCOMPARE(item->checkState(0), Qt::Checked);
        }

        QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT, "size=32m"), 0);
        QVERIFY(load->isEnabled());
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reload.count() + failed.count() > 1, 60000);
        QCOMPARE(reload.count(), 1);
        QCOMPARE(state(large), int(KartenDLWidget3::Loaded));
        QCOMPARE(state(theme), int(KartenDLWidget3::Loaded));
        QCOMPARE(QFileInfo(page.material.filePath("900104_gross/null.bin")).size(), 8 << 20);
        QVERIFY(QRegularExpression("<material id=\"gross\">\\s*<version>2</version>")
                    .match(QString::fromUtf8(savedList(page, "900104")))
                    .hasMatch());
    }

    // The unpack fails on the full download volume: what it staged, half or whole, neither
    // keeps the volume full for the next run nor reaches the material or theme folder with it
    // (a run copies the staging even after a failed download), nor is it recorded.
    void failedUnpackLeavesNothingForTheNextRun_data()
    {
        QTest::addColumn<bool>("roomMade");
        QTest::newRow("volume as it was") << false;
        QTest::newRow("room made") << true;
    }
    void failedUnpackLeavesNothingForTheNextRun()
    {
        QFETCH(bool, roomMade);
        QTemporaryDir download;
        QVERIFY(download.isValid());
        const QByteArray mountPoint = QFile::encodeName(download.path());
        if (!mountSmallVolume(download.path(), 4 * 1024 * 1024))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900104");
        page.widget.setFolders(download.path(), page.material.path(), page.data.path());
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY2(failed.wait(60000), qPrintable(runBoxes(answerer).join('\n')));
        QVERIFY(runBoxes(answerer).join('\n').contains("Beim Entpacken"));

        if (roomMade)
            QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT, "size=32m"), 0);
        QVERIFY(m_server.control("hash=wrong"));
        QTRY_VERIFY(load->isEnabled());
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(failed.count() > 1, 60000);
        QVERIFY(runBoxes(answerer).join('\n').contains("Fehler beim Herunterladen"));
        QVERIFY(!QFileInfo::exists(page.material.filePath("900104_gross")));
        QVERIFY(!QFileInfo::exists(page.data.filePath("Theme/900100")));
        QVERIFY(savedList(page, "900104").isEmpty());
    }

    // The material folder's volume fills while the run copies into it: the run ends with the
    // copy message and records nothing, though the list would fit. The row whose contents did
    // not arrive says "Fehler", no row says "Geladen", all stay ticked, and once there is room
    // "Auswahl laden" fetches and installs them.
    void fullVolumeAtCopyOffersTheRowsAgain()
    {
        QTemporaryDir material;
        QVERIFY(material.isValid());
        const QByteArray mountPoint = QFile::encodeName(material.path());
        // Room for the lock and the small files, not for the map's 300 kB.
        if (!mountSmallVolume(material.path(), 128 * 1024))
            QSKIP("no volume of its own can be mounted here");
        const auto unmount = qScopeGuard([&] { ::umount2(mountPoint.constData(), MNT_DETACH); });
        nettest::ModalAnswerer answerer;
        Page page;
        preparePage(page, "900100");
        page.widget.setFolders(page.download.path(), material.path(), page.data.path());
        const QString list = material.filePath("Ressourcen/zr1_900100.xml");
        QSignalSpy failed(&page.widget, &KartenDLWidget3::signalRunFailed);
        QSignalSpy reload(&page.widget, &KartenDLWidget3::signalCatalogueReload);
        auto *load = page.widget.findChild<QAbstractButton *>("btnLaden");
        QTest::mouseClick(load, Qt::LeftButton);
        QVERIFY2(failed.wait(60000), qPrintable(runBoxes(answerer).join('\n')));
        QCOMPARE(runBoxes(answerer),
            QStringList {"Information|Beim Kopieren der Inhalte ist ein Fehler aufgetreten. "
                         "Bitte wiederholen Sie den Vorgang."});
        QVERIFY(!page.widget.isBusy());
        QVERIFY(!QFileInfo::exists(list));
        QTreeWidgetItem *map = row(page, "k50");
        QTreeWidgetItem *theme = row(page, "900100");
        QTreeWidgetItem *database = row(page, "Datenbasis");
        QCOMPARE(state(map), int(KartenDLWidget3::Failed));
        QCOMPARE(state(database), int(KartenDLWidget3::Update));
        for (QTreeWidgetItem *item : {map, theme, database}) {
            QVERIFY2(state(item) != int(KartenDLWidget3::Loaded), qPrintable(item->text(0)));
            QCOMPARE(item->checkState(0), Qt::Checked);
        }

        QCOMPARE(::mount("tmpfs", mountPoint.constData(), "tmpfs", MS_REMOUNT, "size=32m"), 0);
        QVERIFY(load->isEnabled());
        QTest::mouseClick(load, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(reload.count() + failed.count() > 1, 60000);
        QCOMPARE(reload.count(), 1);
        for (QTreeWidgetItem *item : {map, theme, database})
            QCOMPARE(state(item), int(KartenDLWidget3::Loaded));
        QCOMPARE(QFileInfo(material.filePath("900100_050_01_01/Ebenen/a.bin")).size(), 300000);
        QFile saved(list);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(QRegularExpression("<material id=\"k50\">\\s*<version>2</version>")
                    .match(QString::fromUtf8(saved.readAll()))
                    .hasMatch());
    }
};

QTEST_MAIN(TestDownloadSpace)
#include "tst_downloadspace.moc"
