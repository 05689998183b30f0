// Single-file downloads against our local content server on 127.0.0.1: byte-exact files,
// pause and resume, and failures that must leave no file behind.
// clang names AddressSanitizer through __has_feature, gcc through __SANITIZE_ADDRESS__.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KARTOVIA_CLANG_ASAN
#endif
#endif

#include "products/SimpleDownloadManager.h"
#include "products/ZRNetworkManager.h"

#include "../../TestTools.h"
#include "NetworkTestTools.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// One mebibyte into a file of 3145851 bytes, so a paused download still has 2097275 bytes to
// fetch. The Range check in resumesWhereItPaused spells the same number out as text, so the two
// must change together.
const qint64 PauseOffset = 1048576;

QString sha1sum(const QString &path)
{
    // The tool gives a second opinion on the bytes on disk, independent of the hash the manager
    // reports. Its output starts with 40 hex digits followed by the file name, which left(40) cuts
    // off.
    const testtools::SToolResult r = testtools::runTool("sha1sum", {path});
    return QString::fromLatin1(r.out.left(40));
}

// Kilobytes of one "Vm...:" line of this process's status, or -1.
qint64 statusKilobytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // For "VmRSS:" a line such as "VmRSS:   51200 kB" is cut to "51200 kB", and its first word
        // becomes 51200. The field must include the colon, or the number would not parse.
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak of the resident set ("VmHWM") afresh at the present size, so that earlier
// tests of this process do not hide the peak of the next one.
bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // QFile buffers the byte and flushes it when the object is destroyed on return, so the write
    // goes out before the caller takes its first measurement.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
} // namespace

// Drives SimpleDownloadManager against one server process and one generated file that the tests
// share. QtTest calls init() before each test and data row, which puts the server back to normal
// answers and supplies an empty download folder. A test then sets the server's misbehaviour,
// starts a download, and checks the completion signal, the manager's error state and what lies on
// disk.
class tst_SimpleDownload : public QObject
{
    Q_OBJECT
private:
    nettest::ContentServer m_server;
    QTemporaryDir m_root;
    QByteArray m_content;
    QByteArray m_hash;
    // Replaced in init(), which also deletes the previous test's folder. Download folders sit one
    // level below it, so a file that escapes upwards still lands where a test can see it.
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_downloads;

    QUrl fileUrl(const QString &path = QStringLiteral("/karte.zip")) const
    {
        return QUrl(m_server.base() + path);
    }
    // Runs the start and waits for the completion signal; its arguments, or empty on time-out.
    QList<QVariant> waitForComplete(
        SimpleDownloadManager &manager, const std::function<void()> &start)
    {
        // The spy exists before the start runs, because a download may complete inside the call
        // itself. QSignalSpy::wait() reacts to new signals alone, hence the check for one already
        // recorded; without it such a completion would look like a time-out.
        QSignalSpy complete(&manager, &SimpleDownloadManager::signalDownloadComplete);
        start();
        if (complete.isEmpty() && !complete.wait(30000))
            return {};
        return complete.takeFirst();
    }
    // Waits until the part file holds `bytes` bytes.
    bool waitForPart(qint64 bytes)
    {
        const QString part = m_downloads + "/karte.zip.part";
        QElapsedTimer timer;
        timer.start();
        // qWait keeps the event loop running, without which the download could not advance. A part
        // file that does not exist yet counts as size 0. The final comparison is for equality, so
        // a part that ran past the requested size fails too.
        while (QFileInfo(part).size() < bytes && timer.elapsed() < 30000)
            QTest::qWait(10);
        return QFileInfo(part).size() == bytes;
    }
    // Folders are listed along with files, so a stray subfolder also breaks a comparison. Hidden
    // entries are left out, and a folder that does not exist gives an empty list.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(m_root.isValid());
        // The fixed seed gives the same bytes on each run. The odd 123 bytes make the file end in
        // the middle of a block, whatever power of two from 2 upwards is used as the buffer size.
        QRandomGenerator generator(20);
        m_content.resize(3 * 1024 * 1024 + 123);
        for (char &c : m_content)
            c = char(generator.bounded(256));
        QVERIFY(testtools::writeFile(m_root.filePath("karte.zip"), m_content));
        QVERIFY(testtools::writeFile(m_root.filePath("klein.zip"), "ein kleines Archiv"));
        m_hash = QCryptographicHash::hash(m_content, QCryptographicHash::Sha1).toHex();
        QVERIFY(m_server.start({"--root", m_root.path()}));
    }
    void init()
    {
        // The server outlives the single test, so a setting left over from one would change the
        // next. A setting that a new test uses has to be reset here as well.
        QVERIFY(m_server.control(
            "status=0&range=honour&drop=0&hold=0&hash=correct&stall=0&slow=0&generate=0"));
        m_work = std::make_unique<QTemporaryDir>();
        m_downloads = m_work->filePath("Download");
        QVERIFY(QDir().mkpath(m_downloads));
    }

    void placesTheFinishedFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expectedFolder");
        QTest::newRow("no target folder") << ""
                                          << "Download";
        QTest::newRow("target folder") << "Material"
                                       << "Material";
        // "Fehlt" is not created by the test, so the finished file is expected to stay in the
        // download folder.
        QTest::newRow("target folder missing") << "Fehlt"
                                               << "Download";
    }
    void placesTheFinishedFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, expectedFolder);
        QVERIFY(QDir().mkpath(m_work->filePath("Material")));
        // Leftovers of an earlier run: a stale part file longer than the file, whose tail
        // would outlast a download written over it, and an old finished file.
        const QString finished = m_work->filePath(expectedFolder + "/karte.zip");
        QVERIFY(testtools::writeFile(
            m_downloads + "/karte.zip.part", QByteArray(m_content.size() + 1000, 'a')));
        QVERIFY(testtools::writeFile(finished, "alte Karte"));

        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        // An empty name needs its own case: filePath("") would yield the work folder itself and so
        // set a target where none is wanted.
        manager.setTargetFolder(target.isEmpty() ? QString() : m_work->filePath(target));
        QSignalSpy progress(&manager, &SimpleDownloadManager::signalProgress);
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(), 7); });
        // On a time-out the list is empty; this check ends the test before at() reads past its
        // end.
        QCOMPARE(done.size(), 2);
        QCOMPARE(done.at(0).toInt(), 7);
        QCOMPARE(done.at(1).toByteArray(), m_hash);
        QVERIFY2(!manager.hasError(), qPrintable(manager.errorText()));
        QCOMPARE(manager.finishedPath(), QDir::toNativeSeparators(finished));
        QCOMPARE(sha1sum(finished), QString::fromLatin1(m_hash));
        // A part file left behind would show up here in each row. With "Material" as the target,
        // the download folder must end up empty.
        QCOMPARE(filesIn(m_downloads),
            expectedFolder == "Download" ? QStringList {"karte.zip"} : QStringList());
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 100);
        QCOMPARE(progress.last().at(1).toInt(), 7);
    }

    void resumesWhereItPaused_data()
    {
        QTest::addColumn<QString>("rangeMode");
        QTest::newRow("partial answer") << "honour";
        QTest::newRow("full answer to the range") << "ignore";
        QTest::newRow("partial answer from elsewhere") << "shift";
    }
    void resumesWhereItPaused()
    {
        QFETCH(QString, rangeMode);
        // The server stops sending at the offset, so the pause hits a known byte instead of
        // depending on timing.
        QVERIFY(
            m_server.control(QStringLiteral("hold=%1&range=%2").arg(PauseOffset).arg(rangeMode)));
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        QSignalSpy progress(&manager, &SimpleDownloadManager::signalProgress);
        QSignalSpy bytes(&manager, &SimpleDownloadManager::signalBytesReceived);
        QSignalSpy complete(&manager, &SimpleDownloadManager::signalDownloadComplete);
        manager.slotDownload(fileUrl(), 3);
        QVERIFY(waitForPart(PauseOffset));
        manager.slotPause();
        QVERIFY(!manager.isRunning());
        QCOMPARE(QFileInfo(m_downloads + "/karte.zip.part").size(), PauseOffset);
        // Both spies are emptied after this, so the later checks see nothing but the signals of
        // the resumed transfer. The completion spy is not emptied: its count of one also proves
        // that the pause did not report a completion.
        const int pausedAt = progress.isEmpty() ? 0 : progress.last().at(0).toInt();
        progress.clear();
        bytes.clear();

        // Without lifting the hold, a transfer started from the beginning would stop at the same
        // offset again.
        QVERIFY(m_server.control("hold=0"));
        manager.slotResume();
        QVERIFY(complete.wait(30000));
        QCOMPARE(complete.size(), 1);
        QVERIFY2(!manager.hasError(), qPrintable(manager.errorText()));
        const QJsonObject headers = QJsonDocument::fromJson(m_server.get("/_last")).object();
        // A partial answer from another offset is dropped and the whole file asked for anew.
        QCOMPARE(headers.value("Range").toString(),
            rangeMode == "shift" ? QString() : QStringLiteral("bytes=1048576-"));
        // The file is there once, whatever the server answered to the range.
        QCOMPARE(sha1sum(m_downloads + "/karte.zip"), QString::fromLatin1(m_hash));
        QCOMPARE(complete.first().at(1).toByteArray(), m_hash);
        QCOMPARE(progress.last().at(0).toInt(), 100);
        if (rangeMode == "honour") {
            // The percentage goes on from where it stood; the byte counts start again.
            QVERIFY(progress.first().at(0).toInt() >= pausedAt);
            // The total covers just the remaining range: 3145851 - 1048576 = 2097275.
            QCOMPARE(bytes.last().at(1).toLongLong(), m_content.size() - PauseOffset);
        } else {
            // Here the body starts at byte 0 again, so the total is the whole 3145851 bytes.
            QCOMPARE(bytes.last().at(1).toLongLong(), qint64(m_content.size()));
        }
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::newRow("404") << ""
                             << "/fehlt.zip" << int(QNetworkReply::ContentNotFoundError);
        QTest::newRow("500") << "status=500"
                             << "/karte.zip" << int(QNetworkReply::InternalServerError);
        // The cut comes after part of the 3145851 bytes, so a part file with real content has to
        // be removed.
        QTest::newRow("dropped mid-body")
            << "drop=500000"
            << "/karte.zip" << int(QNetworkReply::RemoteHostClosedError);
    }
    void failuresLeaveNoFile()
    {
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(int, error);
        if (!control.isEmpty())
            QVERIFY(m_server.control(control));
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(path), 2); });
        QCOMPARE(done.size(), 2);
        QCOMPARE(done.at(0).toInt(), 2);
        QVERIFY(manager.hasError());
        QCOMPARE(int(manager.errorCode()), error);
        QVERIFY(!manager.errorText().isEmpty());
        QVERIFY(manager.finishedPath().isEmpty());
        QCOMPARE(filesIn(m_downloads), QStringList());
    }

    void cleanup()
    {
        // These limits are static and outlast the test. QtTest runs cleanup() even after a failed
        // check, whereas a reset at the end of the test would be skipped by the early return.
        ZRNetworkManager::setTransferIdleTimeout(ZRNetworkManager::DefaultTransferIdleTimeout);
        ZRNetworkManager::setListReplyLimit(ZRNetworkManager::DefaultListReplyLimit);
    }

    // A server that stops sending ends the download with a time-out and no file left behind;
    // one that sends slowly but steadily, or a file far above the list bound, is fetched whole.
    void misbehavingServers_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("error");
        QTest::newRow("never answering") << "stall=1"
                                         << "/karte.zip" << int(QNetworkReply::TimeoutError);
        QTest::newRow("headers, then nothing") << "stall=headers"
                                               << "/karte.zip" << int(QNetworkReply::TimeoutError);
        QTest::newRow("part of the body, then nothing") << QStringLiteral("hold=%1").arg(
            PauseOffset) << "/karte.zip" << int(QNetworkReply::TimeoutError);
        // Guards the difference between an idle limit and a limit on the total time: a transfer
        // that keeps moving must not be cut off.
        QTest::newRow("slow but moving") << "slow=60"
                                         << "/klein.zip" << int(QNetworkReply::NoError);
        // The file is about 48 times the 65536 bytes set as the list limit, so this row fails if
        // that limit is applied to file downloads.
        QTest::newRow("oversized for a list") << ""
                                              << "/karte.zip" << int(QNetworkReply::NoError);
    }
    void misbehavingServers()
    {
        QFETCH(QString, control);
        QFETCH(QString, path);
        QFETCH(int, error);
        if (!control.isEmpty())
            QVERIFY(m_server.control(control));
        // Short enough for the stalled rows to end well before waitForComplete gives up.
        ZRNetworkManager::setTransferIdleTimeout(1500);
        ZRNetworkManager::setListReplyLimit(64 * 1024);
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(path), 6); });
        QCOMPARE(done.size(), 2);
        QCOMPARE(done.at(0).toInt(), 6);
        QVERIFY(!manager.isRunning());
        QCOMPARE(int(manager.errorCode()), error);
        const QString name = path.mid(1);
        if (error != QNetworkReply::NoError) {
            QVERIFY(manager.hasError());
            QVERIFY(!manager.errorText().isEmpty());
            QCOMPARE(filesIn(m_downloads), QStringList());
            return;
        }
        QVERIFY2(!manager.hasError(), qPrintable(manager.errorText()));
        QCOMPARE(filesIn(m_downloads), QStringList {name});
        // The reported hash is used because m_hash belongs to karte.zip, while one row fetches
        // klein.zip.
        QCOMPARE(sha1sum(m_downloads + "/" + name), QString::fromLatin1(done.at(1).toByteArray()));
    }

    // The body goes to disk as it comes: a download far larger than any buffer leaves the
    // resident memory of the process where it was.
    void largeDownloadKeepsMemoryBounded()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(KARTOVIA_CLANG_ASAN)
        QSKIP("AddressSanitizer keeps freed buffers resident in its quarantine; the normal build "
              "measures this");
#endif
        // A body held in memory would add 262144 KB, four times the bound of 65536 KB. The product
        // is computed as int, so a size of 2 GiB or more needs a qint64 factor.
        const qint64 size = 256 * 1024 * 1024;
        const qint64 boundKilobytes = 64 * 1024;
        QVERIFY(m_server.control(QStringLiteral("generate=%1").arg(size)));
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        QSignalSpy complete(&manager, &SimpleDownloadManager::signalDownloadComplete);
        // The order matters: reset the peak, take the baseline, download, then read the peak
        // before the checks below can add to it.
        QVERIFY2(resetPeakResident(), "the peak of the resident set cannot be reset");
        const qint64 before = statusKilobytes("VmRSS:");
        QVERIFY(before > 0);
        manager.slotDownload(fileUrl("/_generated/gross.zip"), 11);
        QVERIFY(complete.wait(120000));
        const qint64 peak = statusKilobytes("VmHWM:");

        QCOMPARE(complete.size(), 1);
        QVERIFY2(!manager.hasError(), qPrintable(manager.errorText()));
        const QString path = m_downloads + "/gross.zip";
        QCOMPARE(QFileInfo(path).size(), size);
        const QByteArray hash = complete.first().at(1).toByteArray();
        // Without the length check, an empty hash would equal the empty result of a failed sha1sum
        // run.
        QCOMPARE(hash.size(), 40);
        QCOMPARE(sha1sum(path), QString::fromLatin1(hash));
        QVERIFY2(peak - before < boundKilobytes,
            qPrintable(QStringLiteral("resident memory grew by %1 KB during a download of %2 MB")
                           .arg(peak - before)
                           .arg(size >> 20)));
    }

    void refusesNamesOutsideTheFolder_data()
    {
        QTest::addColumn<QString>("path");
        // Decoded, the last segment is ".."; the next two rows decode to "../karte.zip" and
        // "..\karte.zip".
        QTest::newRow("parent") << "/a/%2E%2E";
        QTest::newRow("encoded separator") << "/..%2Fkarte.zip";
        QTest::newRow("backslash") << "/..%5Ckarte.zip";
        QTest::newRow("option-like") << "/-rf";
        QTest::newRow("control character") << "/karte%0A.zip";
        QTest::newRow("no name") << "/daten/";
    }
    void refusesNamesOutsideTheFolder()
    {
        QFETCH(QString, path);
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(path), 4); });
        QCOMPARE(done.size(), 2);
        QVERIFY(manager.hasError());
        // This code tells a refused name from a file the server does not have, which would be
        // ContentNotFoundError.
        QCOMPARE(manager.errorCode(), QNetworkReply::ProtocolFailure);
        QCOMPARE(filesIn(m_downloads), QStringList());
        // A name like "../karte.zip" would land here, beside the download folder.
        QCOMPARE(filesIn(m_work->path()), QStringList {"Download"});
    }

    void unopenablePartFileIsAnError()
    {
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_work->filePath("nicht-da"));
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(), 5); });
        QCOMPARE(done.size(), 2);
        QCOMPARE(done.at(0).toInt(), 5);
        QVERIFY(manager.hasError());
        QVERIFY(manager.errorText().contains("karte.zip.part"));
        // The manager must report the missing folder, not create it.
        QVERIFY(!QFileInfo::exists(m_work->filePath("nicht-da")));
    }

    void failedRenameKeepsThePart()
    {
        // A folder holds the finished file's name: the move must fail and say so.
        const QString target = m_work->filePath("Material");
        // The inner folder keeps "karte.zip" from being empty, so it cannot simply be replaced by
        // a rename.
        QVERIFY(QDir().mkpath(target + "/karte.zip/inhalt"));
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        manager.setTargetFolder(target);
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(), 1); });
        QCOMPARE(done.size(), 2);
        QVERIFY(manager.hasError());
        QVERIFY(manager.finishedPath().isEmpty());
        // The complete download survives the failed move under its part name.
        QCOMPARE(sha1sum(m_downloads + "/karte.zip.part"), QString::fromLatin1(m_hash));
        QVERIFY(QFileInfo(target + "/karte.zip/inhalt").isDir());
    }

    void cancelDeletesThePart()
    {
        QVERIFY(m_server.control(QStringLiteral("hold=%1").arg(PauseOffset)));
        SimpleDownloadManager manager;
        manager.setDownloadFolder(m_downloads);
        // With nothing running, cancel() returns -1; otherwise it returns the id of the download
        // it stopped.
        QCOMPARE(manager.cancel(), -1);
        QSignalSpy complete(&manager, &SimpleDownloadManager::signalDownloadComplete);
        manager.slotDownload(fileUrl(), 9);
        QVERIFY(waitForPart(PauseOffset));
        QVERIFY(QFileInfo::exists(m_downloads + "/karte.zip.part"));
        QCOMPARE(manager.cancel(), 9);
        // No event loop runs between the two calls, so the part must be gone by the time cancel()
        // returns.
        QCOMPARE(filesIn(m_downloads), QStringList());
        QCOMPARE(manager.cancel(), -1);

        // The object takes the next download after a cancel; the cancelled one never reports.
        QVERIFY(m_server.control("hold=0"));
        const QList<QVariant> done
            = waitForComplete(manager, [&] { manager.slotDownload(fileUrl(), 10); });
        // value(0) yields 0 for an empty list, so a time-out fails the comparison instead of
        // reading out of range.
        QCOMPARE(done.value(0).toInt(), 10);
        // This spy has watched since before the first download, so a late report for id 9 would
        // make the count two.
        QCOMPARE(complete.size(), 1);
        QCOMPARE(complete.first().at(0).toInt(), 10);
        QCOMPARE(sha1sum(m_downloads + "/karte.zip"), QString::fromLatin1(m_hash));
    }
};

QTEST_MAIN(tst_SimpleDownload)
#include "tst_simpledownload.moc"
