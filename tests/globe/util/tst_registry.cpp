/*
 * Checks the registry emulation, with values written and read through CRegistry2 and RegistryStore
 * in a temporary folder, and the typed trace writers that append lines to a text file.
 * initTestCase must point the store at the folder and create the key first, because the setters do
 * not create keys. The registry cases then share that key, using different value names. The trace
 * cases depend on process-wide state, the enabled mask and the personal folder, so each sets both
 * before logging.
 */
#include "util/CRegistry2.h"
#include "util/LogValue.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QtTest>

#include <cstring>

namespace {
// Must name the same key that initTestCase creates from a UTF-16 literal; otherwise the setters
// find no key to write to.
const char *kKey = "SOFTWARE\\Pixmont Gmbh\\Sphaerix 4";
}

class TestRegistry : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mDir;

    QByteArray traceFile() const { return QByteArray::fromStdString(TraceFilePath()); }
    QByteArray readTrace()
    {
        QFile f(QString::fromStdString(TraceFilePath()));
        // The marker tells a file that cannot be opened from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

private slots:
    void initTestCase()
    {
        // Has to precede every other store call, so that the keys land in the temporary folder.
        RegistryStore::SetFolder(mDir.path());
        QVERIFY(
            RegistryStore::CreateKey(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Pixmont Gmbh\\Sphaerix 4"));
    }

    void dwordRoundTrip()
    {
        CRegistry2 reg;
        reg.SetKeyValueDword(HKEY_LOCAL_MACHINE, kKey, "InstallWhiteboard", 1);
        QCOMPARE(reg.LastStatus(), LONG(ERROR_SUCCESS));
        DWORD value = 0;
        // Key path and value name are given in other letter cases on purpose: lookup ignores case
        // in both.
        QVERIFY(reg.GetKeyValueDword(
            HKEY_LOCAL_MACHINE, "software\\pixmont gmbh\\SPHAERIX 4", "installwhiteboard", &value));
        QCOMPARE(value, DWORD(1));
        // The value is on disk as soon as the setter returns, while reg is still alive.
        QVERIFY(QFile::exists(mDir.filePath("registry.ini")));
    }

    void missingKeyLeavesOutputUnchanged()
    {
        CRegistry2 reg;
        DWORD value = 77;
        QVERIFY(!reg.GetKeyValueDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", "X", &value));
        QCOMPARE(value, DWORD(77));
        QVERIFY(!reg.GetKeyValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Nobody", "X"));
        // The same path under another root is a different key.
        QVERIFY(!reg.GetKeyValueDword(HKEY_CURRENT_USER, kKey, "InstallWhiteboard", &value));
    }

    void setterOnMissingKeyCreatesNothing()
    {
        CRegistry2 reg;
        reg.SetKeyValueDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont Gmbh\\Other", "V", 5);
        QVERIFY(!reg.OpenPathRead(HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont Gmbh\\Other"));
        DWORD value = 0;
        QVERIFY(!reg.GetKeyValueDword(
            HKEY_LOCAL_MACHINE, "SOFTWARE\\Pixmont Gmbh\\Other", "V", &value));
    }

    void dwordQueryHonoursSize()
    {
        CRegistry2 reg;
        const uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        HKEY key = nullptr;
        QCOMPARE(RegistryStore::OpenKey(
                     HKEY_LOCAL_MACHINE, u"SOFTWARE\\Pixmont Gmbh\\Sphaerix 4", true, &key),
            LONG(ERROR_SUCCESS));
        QCOMPARE(RegistryStore::SetValue(key, u"Long", REG_BINARY, eight, 8), LONG(ERROR_SUCCESS));
        QCOMPARE(RegistryStore::SetValue(key, u"Short", REG_BINARY, eight, 2), LONG(ERROR_SUCCESS));
        RegistryStore::CloseKey(key);

        // A recognisable pattern that shows which bytes a query touches.
        DWORD value = 0xAAAAAAAA;
        // Eight bytes do not fit a DWORD, so the query fails and writes nothing.
        QVERIFY(!reg.GetKeyValueDword(HKEY_LOCAL_MACHINE, kKey, "Long", &value));
        QCOMPARE(value, DWORD(0xAAAAAAAA));
        QVERIFY(reg.GetKeyValueDword(HKEY_LOCAL_MACHINE, kKey, "Short", &value));
        // A shorter value succeeds but replaces only the bytes it has: 01 02 become the low half
        // and the upper half keeps AAAA. Callers should therefore initialise the output. The
        // REG_BINARY type does not prevent the read.
        QCOMPARE(value, DWORD(0xAAAA0201));

        uint8_t buffer[8] = {};
        QVERIFY(reg.GetKeyValueBinary(HKEY_LOCAL_MACHINE, kKey, "Long", buffer, 8));
        QCOMPARE(reg.Size(), DWORD(8));
        QCOMPARE(int(buffer[7]), 8);
        // A buffer smaller than the value is refused, not filled in part.
        QVERIFY(!reg.GetKeyValueBinary(HKEY_LOCAL_MACHINE, kKey, "Long", buffer, 4));
    }

    void stringValuesAreUtf16AndLimitedTo256Bytes()
    {
        CRegistry2 reg;
        reg.SetKeyValueString(HKEY_LOCAL_MACHINE, kKey, "Name", "K\xf6ln");
        // Four characters and the terminator, two bytes each, make 10 bytes.
        QCOMPARE(reg.Size(), DWORD(10));
        const uint8_t *data = reg.GetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Name");
        QVERIFY(data);
        QCOMPARE(reg.Type(), DWORD(REG_SZ));
        // No length is passed, so this relies on the stored terminator.
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t *>(data)),
            QString::fromUtf8("Köln"));

        // 127 characters plus the terminator take exactly 256 bytes; 128 would take 258. The
        // excess shows up only on reading, as ERROR_MORE_DATA.
        const std::string fits(127, 'a');
        reg.SetKeyValueString(HKEY_LOCAL_MACHINE, kKey, "Fits", fits.c_str());
        QVERIFY(reg.GetKeyValue(HKEY_LOCAL_MACHINE, kKey, "Fits"));
        const std::string tooLong(128, 'a');
        reg.SetKeyValueString(HKEY_LOCAL_MACHINE, kKey, "TooLong", tooLong.c_str());
        QVERIFY(!reg.GetKeyValue(HKEY_LOCAL_MACHINE, kKey, "TooLong"));
        QCOMPARE(reg.LastStatus(), LONG(ERROR_MORE_DATA));
    }

    void windows1252Widening()
    {
        // The caller owns the returned array. Byte 0x80 is the euro sign in Windows-1252, so plain
        // widening to 0x0080 would be wrong, whereas 0xE4 keeps its value.
        std::unique_ptr<char16_t[]> wide(AnsiToWide("\x80\xe4"));
        QCOMPARE(int(wide[0]), 0x20AC);
        QCOMPARE(int(wide[1]), 0xE4);
        QCOMPARE(int(wide[2]), 0);
    }

    // Typed trace writers.
    void traceWritersStayQuietWhenOff()
    {
        SetPersonalFolderOverride(mDir.path());
        LogDeleteFiles();
        SetLogEnabledMask(0);
        LogValue<int>("x=", 5, 1);
        // A disabled category must not even create the file.
        QVERIFY(!QFile::exists(QString::fromStdString(TraceFilePath())));
    }

    void traceWritersFormatValues()
    {
        SetPersonalFolderOverride(mDir.path());
        LogDeleteFiles();
        QCOMPARE(QFileInfo(QString::fromStdString(TraceFilePath())).fileName(),
            QString("tpx_debug.txt"));
        // Only bit 0 is on: category 1 passes, category 2 does not.
        SetLogEnabledMask(0x1);
        enum ESample { SAMPLE_A, SAMPLE_B };
        LogValue<int>("x=", 5, 1);
        LogValue<bool>("b=", true, 1);
        LogValue<double>("d=", 0.1, 1);
        // Doubles get six significant digits, hence 1.23457e+06 below.
        LogValue<double>("e=", 1234567.0, 1);
        LogValue<unsigned int>("u=", 4000000000u, 1);
        LogValue<ESample>("s=", SAMPLE_B, 1);
        LogValue<const char *>("t=", "abc", 1);
        // A null string writes the label but no line end, which is why the expected text runs on
        // as "n=str=s".
        LogValue<const char *>("n=", nullptr, 1);
        LogValue<std::string>("str=", std::string("s"), 1);
        LogValuePair<std::string>("p=", "a", "b", 1);
        LogValue<int>("other=", 1, 2); // category off
        SetLogEnabledMask(0);
        QCOMPARE(readTrace(),
            QByteArray("x=5\r\nb=1\r\nd=0.1\r\ne=1.23457e+06\r\nu=4000000000\r\n"
                       "s=1\r\nt=abc\r\nn=str=s\r\np=a b\r\n"));
        LogDeleteFiles();
        QVERIFY(!QFile::exists(QString::fromStdString(TraceFilePath())));
        // The override applies to the whole process, so it is taken back at the end.
        ClearPersonalFolderOverride();
    }
};

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
