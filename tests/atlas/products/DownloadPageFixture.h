// The download page against our local content server: the packages it serves, a page that
// shows the server's list for an edition, and what the run left on disk; shared by the tests
// of the page's run and of the runs that meet small or full volumes.
#pragma once

#include "NetworkTestTools.h"
#include "SmallVolume.h"
#include "core/Settings.h"
#include "products/Copier.h"
#include "products/KartenDLWidget3.h"
#include "products/Unzip2.h"
#include "products/UpdateManager.h"
#include "products/ZRNetworkManager.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QNetworkProxy>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace {

// Reads the whole file into memory and returns its digest as hex text. A file that cannot be
// opened gives an empty array, which item() would write as an empty hash element, not as a missing
// one.
QByteArray fileSha1(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex();
}

} // namespace

// Holds what the tests share: the served folder, the unpacked originals, the server and the
// workers. initTestCase() builds them in a fixed order, packages before the lists that quote their
// size and digest, and lists before the server starts. init() then resets the server's switches
// before each test, and a test opens its own Page through preparePage().
class DownloadPageFixture : public QObject
{
    Q_OBJECT

protected:
    // The server's root: version files and lists at the top, archives under pakete. m_source keeps
    // the same content unpacked, for comparing with the result.
    QTemporaryDir m_root;
    QTemporaryDir m_settingsDir;
    QTemporaryDir m_source;
    nettest::ContentServer m_server;
    std::unique_ptr<ZRNetworkManager> m_networkManager;
    std::unique_ptr<Unzip2> m_unzipper;
    std::unique_ptr<Copier> m_copier;

    // Creates missing parent folders first. A failed QVERIFY returns from this helper alone, so
    // the caller runs on with the failure recorded. The bytes are flushed when the file object
    // goes out of scope, so a caller may pack or hash the file right away.
    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    void pack(const QString &archive, const QString &folder, const QStringList &names)
    {
        QProcess zip;
        // The names are relative to this folder, so the archive holds them without the path of the
        // temporary folder. Packing 900100 from the theme folder puts 900100 at the archive's
        // root.
        zip.setWorkingDirectory(folder);
        zip.start("7za", QStringList {"a", "-tzip", "-bd", "-y", "--", archive} + names);
        QVERIFY(zip.waitForFinished(30000));
        QCOMPARE(zip.exitCode(), 0);
    }
    // Builds one entry of a list. The archive must be packed before, since the size and digest are
    // read from it and a missing file would give size 0. The title repeats the id, so row() finds
    // the entry for k50 under the title k50. Without a hash the last placeholder becomes empty and
    // the element is left out.
    QString item(const QString &tag, const QString &id, const QString &target,
        const QString &archive, bool withHash)
    {
        const QString path = m_root.filePath("pakete/" + archive);
        return QStringLiteral("<%1 id=\"%2\"><version>2</version><title>%2</title><target>%3"
                              "</target><link>https://content.kartovia.example/pakete/%4</link>"
                              "<size>%5</size>%6</%1>")
            .arg(tag, id, target, archive)
            .arg(QFileInfo(path).size())
            .arg(withHash ? "<hash>" + fileSha1(path) + "</hash>" : QString());
    }

    // Members are destroyed in reverse order: the widget goes first, then the update manager it
    // points to, then the folders.
    struct Page
    {
        QTemporaryDir download;
        QTemporaryDir material;
        QTemporaryDir data;
        QTemporaryDir edition;
        UpdateManager updates;
        KartenDLWidget3 widget;
    };

    // A page whose tree shows the server's list for the edition.
    void preparePage(Page &page, const QString &id)
    {
        // The local edition says version 1 and update 1 while the server's files say 2, so the
        // server has something newer to offer.
        writeFile(page.edition.filePath("zr1_" + id + ".xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"1\" "
            "update=\"1\"/></tpx>\n");
        page.updates.setEdition(id, page.edition.filePath("zr1_" + id + ".xml"));
        page.widget.setFolders(page.download.path(), page.material.path(), page.data.path());
        page.widget.setWorkers(m_unzipper.get(), m_copier.get(), &page.updates);
        page.widget.show();
        // Connected before the click, so that the spy is listening when the check reports its
        // result.
        QSignalSpy done(&page.updates, &UpdateManager::signalUpdates);
        page.widget.findChild<QAbstractButton *>("btnAktualisieren")->click();
        QVERIFY(done.wait(20000));
        // Lets events queued behind the signal run before a test reads the tree.
        QTest::qWait(20);
    }
    QTreeWidgetItem *row(Page &page, const QString &title)
    {
        // Searches all levels by the text of column 0. The result is null when nothing matches and
        // the first hit when several do.
        const auto found = page.widget.findChild<QTreeWidget *>("treeWidget")
                               ->findItems(title, Qt::MatchExactly | Qt::MatchRecursive, 0);
        return found.value(0);
    }
    // The boxes of a run, without the check's note on the offered updates, which may come
    // while the run starts.
    static QStringList runBoxes(const nettest::ModalAnswerer &answerer)
    {
        // Works on a copy, so the answerer's own record and the count in waitForBoxes() stay as
        // they are.
        QStringList boxes = answerer.boxes;
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                        [](const QString &box) {
                            return box.contains(QStringLiteral("Aktualisierungen vorhanden"));
                        }),
            boxes.end());
        return boxes;
    }
    // The map folder and the theme lie on disk as the server's packages hold them.
    bool unpackedAsServed(Page &page)
    {
        // diff -r returns 0 only when both trees hold the same files with the same bytes, so a
        // missing or an extra file counts as a difference too. If diff cannot be started the
        // result is negative and the answer is false.
        return QProcess::execute("diff",
                   {"-r", m_source.filePath("900100_050_01_01"),
                       page.material.filePath("900100_050_01_01")})
            == 0
            && QProcess::execute("diff",
                   {"-r", m_source.filePath("theme/900100"), page.data.filePath("Theme/900100")})
            == 0;
    }
    static int state(QTreeWidgetItem *item)
    {
        // The state is stored on column 2, and an item without one reads as 0. The item must not
        // be null, which row() can return.
        return item->data(2, KartenDLWidget3::StateRole).toInt();
    }
    QByteArray savedList(Page &page, const QString &id)
    {
        // A missing file and an empty one both give an empty array.
        QFile saved(page.material.filePath("Ressourcen/zr1_" + id + ".xml"));
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        Settings::setSettingsFilePath(m_settingsDir.filePath("kartovia.conf"));
        m_networkManager = std::make_unique<ZRNetworkManager>();
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // Two packages: a map folder for the material folder and a theme.
        writeFile(m_source.filePath("900100_050_01_01/K_900100_050_01_01.ini"), "[karte]\n");
        // Bytes that do not compress, so that a transfer can be held half-way.
        QByteArray noise(300000, Qt::Uninitialized);
        // The fixed seed makes the same 300000 bytes in each run.
        QRandomGenerator random(29);
        for (char &c : noise)
            c = char(random.bounded(256));
        writeFile(m_source.filePath("900100_050_01_01/Ebenen/a.bin"), noise);
        writeFile(m_source.filePath("theme/900100/vz_titel.txt"), "Die Erde\n");
        QDir().mkpath(m_root.filePath("pakete"));
        pack(m_root.filePath("pakete/karte50.zip"), m_source.path(), {"900100_050_01_01"});
        // Packed from inside the theme folder, so the archive starts at 900100, the folder that
        // unpackedAsServed() looks for under Theme.
        pack(m_root.filePath("pakete/theme50.zip"), m_source.filePath("theme"), {"900100"});
        const QString version = "<tpx><karte><version>2</version><update>2</update></karte></tpx>";
        for (const QString &id : {QStringLiteral("900100"), QStringLiteral("900101")}) {
            writeFile(m_root.filePath("version_" + id + ".xml"), version.toUtf8());
            // Both editions offer the same two archives, but 900101 lists them without digests.
            const bool hashes = id == "900100";
            writeFile(m_root.filePath("liste_" + id + ".xml"),
                ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"2\" "
                 "update=\"2\">"
                    + item("material", "k50", "Material", "karte50.zip", hashes)
                    + item("theme", id, "Theme", "theme50.zip", hashes)
                    // The list is also the edition's catalogue: it names its maps.
                    + "</extras><karte><ZRKART_ID>900100_050_01_01</ZRKART_ID></karte></tpx>\n")
                    .toUtf8());
        }
        // An edition whose map package unpacks to far more than it downloads.
        writeFile(m_source.filePath("gross/900104_gross/null.bin"), QByteArray(8 << 20, '\0'));
        // The file holds 8 << 20 = 8388608 zero bytes, which compress to a tiny fraction. The size
        // in the list is that of the archive, so it says little about the room needed for
        // unpacking.
        pack(m_root.filePath("pakete/gross.zip"), m_source.filePath("gross"), {"900104_gross"});
        writeFile(m_root.filePath("version_900104.xml"), version.toUtf8());
        writeFile(m_root.filePath("liste_900104.xml"),
            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"2\" update=\"2\">"
                + item("material", "gross", "Material", "gross.zip", true)
                + item("theme", "900104", "Theme", "theme50.zip", true)
                + "</extras><karte><ZRKART_ID>900100_050_01_01</ZRKART_ID></karte></tpx>\n")
                .toUtf8());
        // An edition whose list offers a newer program: an installer packed as the server has it.
        writeFile(m_source.filePath("program/setup-99.exe"), "MZ installer");
        pack(
            m_root.filePath("pakete/setup-99.zip"), m_source.filePath("program"), {"setup-99.exe"});
        writeFile(m_root.filePath("version_900102.xml"), version.toUtf8());
        // item() writes version 2 for each entry, so the text is replaced here to give the program
        // 99.0.0.0. Its target element stays empty.
        writeFile(m_root.filePath("liste_900102.xml"),
            ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tpx><extras version=\"2\" update=\"2\">"
                + item("program", "win", QString(), "setup-99.zip", true)
                      .replace("<version>2</version>", "<version>99.0.0.0</version>")
                + "</extras></tpx>\n")
                .toUtf8());
        QVERIFY(m_server.start({"--root", m_root.path()}));
        // The base address contains the port the server reports while starting, so it is known
        // only after start() succeeded.
        ZRNetworkManager::setContentServer(m_server.base());
        m_unzipper = std::make_unique<Unzip2>();
        m_copier = std::make_unique<Copier>();
    }
    void cleanupTestCase() { m_server.stop(); }
    void init()
    {
        // The switches live in the server process, which serves all tests, so a setting such as a
        // wrong hash or a held transfer would otherwise carry over into the next test.
        QVERIFY(m_server.control("hash=correct&status=0&stall=0&hold=0&drop=0"));
        // The time-out is set on the class and not on an object, so a value changed by one test
        // would outlast it.
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
    }
};
