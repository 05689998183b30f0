// Every writer of the globe that replaces a user file, on a full disk: the write fails, the
// old file survives whole and the failure is reported. The disk fills up by a lowered
// process file-size limit, so no root is needed.
#include "../../FileSizeLimit.h"
#include "app/MaterialFiles.h"
#include "dialogs/base/AccountSettings.h"
#include "engine/CReplayTrack.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_StringList.h"
#include "util/AtomicFile.h"
#include "util/CConfig.h"
#include "util/CFileIO.h"
#include "util/RegistryStore.h"
#include "util/TabFile.h"

#include <QSaveFile>
#include <QtTest>

#include <functional>

using Writer = std::function<bool(const QByteArray &path)>;
// Lets QVariant carry a Writer, which addColumn and QFETCH need to pass the function from the data
// table to the test.
Q_DECLARE_METATYPE(Writer)

class TestFullDisk : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests of this class and removed with its contents when the object is
    // destroyed, so file names must not clash between rows.
    QTemporaryDir mDir;

private slots:
    void initTestCase()
    {
        QVERIFY(mDir.isValid());
        // Runs before the other test functions, so the store never opens its usual folder here.
        // The subfolder also keeps its files out of the file listing that the writer test
        // compares.
        RegistryStore::SetFolder(mDir.filePath("registry"));
    }

    // Qt Test runs the test of the same name once per row. Each lambda adapts one writer to the
    // common form: take a path, return true on success. The lambdas that need longValue copy it,
    // because they are called after this function has returned.
    void writerKeepsOldFileAndReportsFailure_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<Writer>("write");
        // Each writer writes more than the file-size limit of the test (8 bytes).
        const std::string longValue(200, 'x');
        QTest::newRow("typed configuration") << "settings.txt" << QByteArray("Sprache\tINT\t1\r\n")
                                             << Writer([=](const QByteArray &p) {
                                                    CConfig config;
                                                    config.SetString("Ordner", longValue);
                                                    return config.WriteConfig(p.constData());
                                                });
        // PATH is missing from the old file here, so the pair has to be appended; the next row has
        // PATH already and replaces its value.
        QTest::newRow("tab file, new name")
            << "vars.txt" << QByteArray("LANGUAGE\t1\r\n") << Writer([=](const QByteArray &p) {
                   return SetTabFileValue(p.constData(), "PATH", longValue);
               });
        QTest::newRow("tab file, changed value")
            << "vars2.txt" << QByteArray("PATH\t1\r\n") << Writer([=](const QByteArray &p) {
                   return SetTabFileValue(p.constData(), "PATH", longValue);
               });
        // The explicit length is needed: without it the literal would end at its first zero byte
        // and the old file would be empty.
        QTest::newRow("replay track")
            << "flight.rpl" << QByteArray("\0\0\0\0", 4) << Writer([](const QByteArray &p) {
                   CReplayTrack track;
                   for (int i = 0; i < 4; ++i)
                       track.Append(SReplayRecord());
                   return track.Save(p.constData());
               });
        QTest::newRow("label list")
            << "labels.slst" << QByteArray("old") << Writer([](const QByteArray &p) {
                   // An empty list is 12 bytes, more than the limit.
                   CGL_LabelEngine engine;
                   CGL_StringList labels;
                   // The list is given the address of the engine, so the engine is declared first
                   // and destroyed after the list.
                   labels.SetParams(&engine, 25.0, 25.0, 100000, 0);
                   return labels.SaveFile(p.constData(), 1.0);
               });
        QTest::newRow("login account")
            << "account.txt" << QByteArray("USER\talt\n") << Writer([=](const QByteArray &p) {
                   SAccountSettings account;
                   account.mUser = longValue;
                   return WriteAccountFile(p.toStdString(), account);
               });
        QTest::newRow("login proxy")
            << "proxy.txt" << QByteArray("PROXYMODE\t0\n") << Writer([=](const QByteArray &p) {
                   SProxySettings proxy;
                   proxy.mHost = longValue;
                   return WriteProxyFile(p.toStdString(), proxy);
               });
        QTest::newRow("whole buffer")
            << "buffer.bin" << QByteArray("old buffer") << Writer([=](const QByteArray &p) {
                   return WriteBufferToFile(p.constData(), longValue.data(), int(longValue.size()));
               });
        QTest::newRow("material file")
            << "blatt.pdf" << QByteArray("%PDF-alt") << Writer([=](const QByteArray &p) {
                   // The writer takes folder and file name separately and returns text instead of
                   // a bool; a non-empty result counts as success.
                   const QFileInfo target(QFile::decodeName(p));
                   return !WriteMaterialFile(target.path(), target.fileName(),
                       QByteArray(longValue.data(), int(longValue.size())))
                               .isEmpty();
               });
        QTest::newRow("streamed save file")
            << "stream.bin" << QByteArray("old stream") << Writer([=](const QByteArray &p) {
                   // QSaveFile collects the data in a temporary file and replaces the target on
                   // commit, so the old content stays until then.
                   QSaveFile file(QFile::decodeName(p));
                   if (!file.open(QIODevice::WriteOnly))
                       return false;
                   // Sends 2000 bytes in ten pieces without looking at the results. A piece that
                   // fails must therefore still turn the result of CommitSaveFile to false.
                   for (int i = 0; i < 10; ++i)
                       file.write(longValue.data(), qint64(longValue.size()));
                   return CommitSaveFile(file);
               });
    }

    // Runs the writer twice on the same path: first under the limit, where it must fail and change
    // nothing, then without it. The second run proves that the first one failed for lack of room
    // and not because of a bad path or value.
    void writerKeepsOldFileAndReportsFailure()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, old);
        QFETCH(Writer, write);
        const QString path = mDir.filePath(name);
        {
            // The inner scope closes the file, so the old bytes are on disk before the limit
            // applies and before the writer replaces the file.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        // Taken after the old file exists. It also lists what earlier rows left in the shared
        // folder, so the later comparison shows just what this writer adds or removes.
        const QStringList before = QDir(mDir.path()).entryList(QDir::Files);
        // Starts as true so that the check below passes only if the writer itself returned false.
        bool written = true;
        {
            // The limit covers the write alone; it ends with this scope, before the results are
            // checked and the writer is run again.
            testtools::FileSizeLimit limit(8);
            QVERIFY(limit.active());
            written = write(QFile::encodeName(path));
        }
        QVERIFY(!written);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(mDir.path()).entryList(QDir::Files), before);
        // With room on the disk the same writer succeeds.
        QVERIFY(write(QFile::encodeName(path)));
    }

    // Same idea as the writer test, but for a store that picks its own file and reports a LONG
    // error code. A small value stored without a limit provides the old file.
    void registryStoreKeepsOldFileAndReportsFailure()
    {
        HKEY key = nullptr;
        QVERIFY(RegistryStore::CreateKey(HKEY_CURRENT_USER, u"Software\\Sphaerix"));
        QCOMPARE(RegistryStore::OpenKey(HKEY_CURRENT_USER, u"Software\\Sphaerix", true, &key),
            ERROR_SUCCESS);
        const uint8_t small[] = {1, 2, 3, 4};
        QCOMPARE(RegistryStore::SetValue(key, u"Klein", REG_BINARY, small, 4), ERROR_SUCCESS);
        // The file must exist by the time SetValue returns, since it is opened right away.
        QFile file(RegistryStore::FilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray old = file.readAll();
        // Closed here and opened again after the failed write, because a handle kept open could go
        // on showing the old content even if the file had been replaced.
        file.close();

        const std::vector<uint8_t> large(200, 7);
        // Starts as success, so only an error code returned by SetValue can satisfy the check
        // below.
        LONG result = ERROR_SUCCESS;
        {
            testtools::FileSizeLimit limit(8);
            QVERIFY(limit.active());
            result = RegistryStore::SetValue(key, u"Gross", REG_BINARY, large.data(), 200);
        }
        QVERIFY(result != ERROR_SUCCESS);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        RegistryStore::CloseKey(key);
    }

    void tabFileAppendsWithoutTouchingOtherLines()
    {
        // A new name goes to the end; a last line without a line break keeps its own line,
        // and lines that are not pairs stay where they are.
        const QString path = mDir.filePath("append.txt");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("# comment\r\nA\t1\r\nB\t2");
        }
        QVERIFY(SetTabFileValue(QFile::encodeName(path).constData(), "C", "3"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // "B\t2" had no line break, so one is added before "C\t3\r\n"; otherwise the two pairs
        // would run together as "B\t2C\t3". The comment line has no tab and comes through
        // unchanged.
        QCOMPARE(f.readAll(), QByteArray("# comment\r\nA\t1\r\nB\t2\r\nC\t3\r\n"));
    }
};

// Starts the tests without a GUI application, so no display is needed. The moc file is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
