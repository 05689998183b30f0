/*
 * Drives the registry store, which keeps a root key such as HKEY_CURRENT_USER as an INI hive file
 * in a folder, through RegistryAccess and the free functions for user strings. initTestCase()
 * points the store at a temporary folder that lasts for the whole run, so hives carry over from
 * test to test and the tests keep apart by using their own keys. Writes and deletes return a code,
 * 0 for success; a failed read returns false or null and leaves its code in lastError().
 */
#include "core/RegistryAccess.h"

#include "../../FileSizeLimit.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

class TestRegistry : public QObject
{
    Q_OBJECT

private:
    // Reads the entries of one section of a hive file with Python's own INI reader.
    QStringList pythonIniSection(const QString &file, const QString &section)
    {
        QProcess python;
        // Two defaults of configparser are switched off: it would turn the names into lower case,
        // and it would treat a percent sign in a value as interpolation. After "-c" the file is
        // sys.argv[1] and the section sys.argv[2]. If Python cannot run, the list comes back empty
        // and the caller's comparison fails.
        python.start("python3",
            {"-c",
                "import configparser,sys\n"
                "c=configparser.ConfigParser(interpolation=None)\n"
                "c.optionxform=str\n"
                "c.read(sys.argv[1])\n"
                "for k,v in c[sys.argv[2]].items(): print(k+'='+v)",
                file, section});
        python.waitForFinished();
        return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;

private slots:
    void initTestCase();
    void writeNeedsAnExistingKey();
    void numbersRoundTrip();
    void missingValuesLeaveOutputAlone();
    void fullLengthStringStaysTerminated();
    void overlongStringFails();
    void userStringsCreateTheirKey();
    void listsNamesAndKeys();
    void deleteKeyRefusesKeyWithSubkeys();
    void namesIgnoreCase();
    void hiveFileIsPlainIni();
    void fullDiskKeepsTheHive_data();
    void fullDiskKeepsTheHive();
    void locationCanBeMoved();
};

void TestRegistry::initTestCase()
{
    RegistryStore::setLocation(m_dir.path());
}

void TestRegistry::writeNeedsAnExistingKey()
{
    RegistryAccess access;
    QCOMPARE(access.writeString(HKEY_CURRENT_USER, "Software\\Missing", "Name", "x"),
        long(RegistryStore::FileNotFound));
    QVERIFY(!access.openForReading(HKEY_CURRENT_USER, "Software\\Missing"));
    // "Software" is absent because no key has been created below it yet. Qt Test runs the slots in
    // order of declaration, so this test must stay ahead of those that create keys in
    // HKEY_CURRENT_USER.
    QVERIFY(!access.openForReading(HKEY_CURRENT_USER, "Software"));
    // A failed open leaves no handle behind to close.
    QCOMPARE(access.close(), long(RegistryStore::InvalidHandle));
}

void TestRegistry::numbersRoundTrip()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont GmbH\\PEL"));
    QCOMPARE(access.writeNumber(
                 HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont GmbH\\PEL", "InstallerLanguage", 1),
        long(RegistryStore::Success));
    QCOMPARE(access.lastError(), long(RegistryStore::Success));
    quint32 value = 0;
    QVERIFY(access.readNumber(
        HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont GmbH\\PEL", "InstallerLanguage", &value));
    QCOMPARE(value, 1u);
    QCOMPARE(access.valueType(), quint32(RegistryStore::TypeNumber));
    QCOMPARE(access.dataSize(), 4u);

    // Only the PEL key was named in createKey(), yet its parent opens too: the whole path is
    // created.
    QVERIFY(access.openForAllAccess(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont GmbH"));
    QCOMPARE(access.close(), long(RegistryStore::Success));
}

void TestRegistry::missingValuesLeaveOutputAlone()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\Empty"));
    quint32 value = 77;
    QVERIFY(!access.readNumber(HKEY_CURRENT_USER, "Software\\Empty", "Absent", &value));
    QCOMPARE(value, 77u);
    QCOMPARE(access.lastError(), long(RegistryStore::FileNotFound));
    QVERIFY(!access.readNumber(HKEY_CURRENT_USER, "Software\\NoKey", "Absent", &value));
    QCOMPARE(value, 77u);
    QVERIFY(!access.readString(HKEY_CURRENT_USER, "Software\\Empty", "Absent"));
    // The key was closed again after the failed read.
    QCOMPARE(access.close(), long(RegistryStore::InvalidHandle));

    // A value of more than four bytes does not fit a number.
    QVERIFY(access.writeString(HKEY_CURRENT_USER, "Software\\Empty", "Text", "long text") == 0);
    // "long text" takes 10 bytes with its terminating zero.
    QVERIFY(!access.readNumber(HKEY_CURRENT_USER, "Software\\Empty", "Text", &value));
    QCOMPARE(value, 77u);
    QCOMPARE(access.lastError(), long(RegistryStore::MoreData));
}

void TestRegistry::fullLengthStringStaysTerminated()
{
    // 256 bytes without a terminating zero fill the read buffer exactly.
    QFile hive(RegistryStore::hiveFilePath(HKEY_USERS));
    QVERIFY(hive.open(QIODevice::WriteOnly));
    // Written by hand because writeString() stores a terminating zero as well. hex(1) lists the
    // bytes of a string value, here "71" 256 times.
    hive.write("[Full]\n\"Value\"=hex(1):" + QByteArray(256, 'q').toHex(',') + "\n");
    hive.close();

    RegistryAccess access;
    const char *text = access.readString(HKEY_USERS, "Full", "Value");
    QVERIFY(text);
    QCOMPARE(access.dataSize(), 256u);
    // The length is 256 only if the reader puts a zero of its own behind the full data; without it
    // strlen() would run on past the end.
    QCOMPARE(std::strlen(text), size_t(256));
    QCOMPARE(QByteArray(text), QByteArray(256, 'q'));
}

void TestRegistry::overlongStringFails()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\Long"));
    // With their terminating zero the two texts take 256 and 257 bytes, just filling and just
    // exceeding the read buffer. Writing has no such limit, so the longer one is stored and fails
    // only when read.
    const QByteArray fits(255, 'a');
    const QByteArray tooLong(256, 'b');
    QCOMPARE(access.writeString(HKEY_CURRENT_USER, "Software\\Long", "Fits", fits.constData()), 0L);
    QCOMPARE(
        access.writeString(HKEY_CURRENT_USER, "Software\\Long", "TooLong", tooLong.constData()),
        0L);
    const char *text = access.readString(HKEY_CURRENT_USER, "Software\\Long", "Fits");
    QVERIFY(text);
    QCOMPARE(QByteArray(text), fits);
    QCOMPARE(access.dataSize(), 256u);
    QVERIFY(!access.readString(HKEY_CURRENT_USER, "Software\\Long", "TooLong"));
    QCOMPARE(access.lastError(), long(RegistryStore::MoreData));
    // The user read offers 255 bytes, so a 256-byte value reads as nothing.
    QCOMPARE(readUserString("Software\\Long", "Fits"), QString());
    QCOMPARE(readUserString("Software\\Long", "TooLong"), QString());
}

void TestRegistry::userStringsCreateTheirKey()
{
    // No createKey() is needed first: writeUserString() makes a missing key, whereas
    // RegistryAccess::writeString() answers FileNotFound.
    QCOMPARE(writeUserString("Software\\Kartovia\\Paths", "Last", QStringLiteral("Größe €")), 0L);
    // Stored in the ANSI code page (the euro sign as the byte 0x80) and read back the same.
    QCOMPARE(readUserString("Software\\Kartovia\\Paths", "Last"), QStringLiteral("Größe €"));
    RegistryAccess access;
    // readString() hands out the stored bytes unconverted. The expected literal is split after
    // \xdf because the following "e" is a hex digit and would become part of the escape.
    QCOMPARE(QByteArray(access.readString(HKEY_CURRENT_USER, "Software\\Kartovia\\Paths", "Last")),
        QByteArray("Gr\xf6\xdf"
                   "e \x80"));
    // A missing value and a missing key both read as an empty string, so the caller cannot tell
    // them apart.
    QCOMPARE(readUserString("Software\\Kartovia\\Paths", "Missing"), QString());
    QCOMPARE(readUserString("Software\\Nowhere", "Last"), QString());
    QCOMPARE(deleteUserValue("Software\\Kartovia\\Paths", "Last"), 0L);
    QCOMPARE(readUserString("Software\\Kartovia\\Paths", "Last"), QString());
    QCOMPARE(deleteUserValue("Software\\Nowhere", "Last"), long(RegistryStore::FileNotFound));
}

void TestRegistry::listsNamesAndKeys()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\List\\Beta"));
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\List\\alpha\\deep"));
    QList<QByteArray> names;
    // An existing key without values is a success with an empty list.
    QVERIFY(access.valueNames(HKEY_CURRENT_USER, "Software\\List", names));
    QVERIFY(names.isEmpty());
    access.writeNumber(HKEY_CURRENT_USER, "Software\\List", "One", 1);
    access.writeString(HKEY_CURRENT_USER, "Software\\List", "Two", "2");
    QVERIFY(access.valueNames(HKEY_CURRENT_USER, "Software\\List", names));
    QCOMPARE(names, QList<QByteArray>({"One", "Two"}));
    QList<QByteArray> keys;
    // Just the direct children are listed, so "deep" does not appear, while "alpha" exists as its
    // parent. The order ignores case: "alpha" comes before "Beta", although it was created later
    // and plain byte order would put the capital first.
    QVERIFY(access.subKeyNames(HKEY_CURRENT_USER, "Software\\List", keys));
    QCOMPARE(keys, QList<QByteArray>({"alpha", "Beta"}));
    QVERIFY(!access.subKeyNames(HKEY_CURRENT_USER, "Software\\Nope", keys));
}

void TestRegistry::deleteKeyRefusesKeyWithSubkeys()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\Del\\Parent\\Child"));
    // A key with children is refused and stays as it is, so a tree has to be deleted from the
    // bottom up: first Child, then Parent.
    QCOMPARE(access.deleteKey(HKEY_CURRENT_USER, "Software\\Del", "Parent"),
        long(RegistryStore::AccessDenied));
    QCOMPARE(access.deleteKey(HKEY_CURRENT_USER, "Software\\Del\\Parent", "Child"), 0L);
    QCOMPARE(access.deleteKey(HKEY_CURRENT_USER, "Software\\Del", "Parent"), 0L);
    QCOMPARE(access.deleteKey(HKEY_CURRENT_USER, "Software\\Del", "Parent"),
        long(RegistryStore::FileNotFound));
    QCOMPARE(access.deleteKey(HKEY_CURRENT_USER, "Software\\Gone", "Parent"),
        long(RegistryStore::FileNotFound));
}

void TestRegistry::namesIgnoreCase()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\Case"));
    access.writeString(HKEY_CURRENT_USER, "Software\\Case", "Name", "first");
    // Key and value name differ from the line above only in case, so this replaces "first" instead
    // of adding a second value.
    access.writeString(HKEY_CURRENT_USER, "SOFTWARE\\case", "NAME", "second");
    const char *text = access.readString(HKEY_CURRENT_USER, "software\\CASE", "name");
    QVERIFY(text);
    QCOMPARE(QByteArray(text), QByteArray("second"));
    QList<QByteArray> names;
    access.valueNames(HKEY_CURRENT_USER, "Software\\Case", names);
    QCOMPARE(names.size(), 1);
}

void TestRegistry::hiveFileIsPlainIni()
{
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CLASSES_ROOT, "Ini\\Check"));
    access.writeNumber(HKEY_CLASSES_ROOT, "Ini\\Check", "Number", 0x1234abcd);
    // Quotes delimit the text in the file, so a quote inside it is stored as %22, and the percent
    // sign itself as %25 to keep the escape reversible. Reading through RegistryAccess undoes
    // both.
    access.writeString(HKEY_CLASSES_ROOT, "Ini\\Check", "Text", "say \"hi\" 100%");
    const QString file = RegistryStore::hiveFilePath(HKEY_CLASSES_ROOT);
    QCOMPARE(pythonIniSection(file, "Ini\\Check"),
        QStringList({"\"Number\"=dword:1234abcd", "\"Text\"=\"say %22hi%22 100%25\""}));
    QCOMPARE(QByteArray(access.readString(HKEY_CLASSES_ROOT, "Ini\\Check", "Text")),
        QByteArray("say \"hi\" 100%"));
}

using RegistryWrite = std::function<long()>;
// Lets QTest::addColumn() and QFETCH carry the function as test data.
Q_DECLARE_METATYPE(RegistryWrite)

void TestRegistry::fullDiskKeepsTheHive_data()
{
    // The rows hold functions, not results, because the test runs the same write twice, first
    // under the size limit and then without it.
    QTest::addColumn<RegistryWrite>("write");
    // Each write makes the hive longer than the file-size limit of the test.
    QTest::newRow("user string") << RegistryWrite(
        [] { return writeUserString("Software\\Voll", "Neu", QString(300, 'n')); });
    // writeString() and writeNumber() need an existing key; the test creates it by storing "Alt"
    // before it calls the write.
    QTest::newRow("string") << RegistryWrite([] {
        RegistryAccess access;
        return access.writeString(
            HKEY_CURRENT_USER, "Software\\Voll", "Neu", QByteArray(300, 's').constData());
    });
    QTest::newRow("number") << RegistryWrite([] {
        RegistryAccess access;
        return access.writeNumber(HKEY_CURRENT_USER, "Software\\Voll", "Zahl", 7);
    });
}

void TestRegistry::fullDiskKeepsTheHive()
{
    QFETCH(RegistryWrite, write);
    QCOMPARE(writeUserString("Software\\Voll", "Alt", QStringLiteral("bleibt")), 0L);
    QFile hive(RegistryStore::hiveFilePath(HKEY_CURRENT_USER));
    QVERIFY(hive.open(QIODevice::ReadOnly));
    const QByteArray before = hive.readAll();
    hive.close();
    // The old hive must be longer than the limit. Had the failed write cut the file down to 16
    // bytes, the comparison with the old content would then notice it.
    QVERIFY(before.size() > 16);
    {
        // The limit holds for this block, so the file can be read back and the write repeated
        // after it. active() is checked first, since without a working limit the write would
        // simply succeed.
        testtools::FileSizeLimit full(16);
        QVERIFY(full.active());
        QCOMPARE(write(), long(RegistryStore::AccessDenied));
    }
    QVERIFY(hive.open(QIODevice::ReadOnly));
    QCOMPARE(hive.readAll(), before);
    hive.close();
    // With room on the disk the same write succeeds.
    QCOMPARE(write(), 0L);
}

void TestRegistry::locationCanBeMoved()
{
    QTemporaryDir other;
    RegistryStore::setLocation(other.path());
    RegistryAccess access;
    QVERIFY(RegistryAccess::createKey(HKEY_CURRENT_USER, "Software\\Ro"));
    // The hive is on disk as soon as createKey() returns; no close or flush comes in between.
    QVERIFY(QFile::exists(other.filePath("HKEY_CURRENT_USER.ini")));
    // The store must leave the other folder before that is removed at the end of this function.
    // The key was created only there, so failing to open it here shows that the store follows its
    // location and keeps nothing from the other hive.
    RegistryStore::setLocation(m_dir.path());
    QVERIFY(!access.openForReading(HKEY_CURRENT_USER, "Software\\Ro"));
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
