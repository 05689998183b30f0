/*
 * Checks that typed configuration files and tab-separated name/value files are written byte for
 * byte as expected and read back under fixed rules. Most tests set values on a CConfig or call
 * SetTabFileValue, then compare the raw bytes on disk or load them into a second object, so writer
 * and reader are judged separately. One test also hands the written file to a Python script, which
 * keeps a mistake shared by writer and reader from passing unnoticed. Message boxes are caught by
 * a handler installed before the first test, and their texts land in a list that is emptied before
 * each test function or data row. The temporary folder lives for the whole run, so tests keep
 * apart by using different file names.
 */
#include "util/CConfig.h"
#include "util/MessageBoxes.h"
#include "util/TabFile.h"

#include <QtTest>

// The system interpreter (from the installed packages) starts faster than a version shim.
static QString pythonProgram()
{
    // The bare name is the fallback, which QProcess looks up on the search path.
    return QFile::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                             : QStringLiteral("python3");
}

// Reads a typed configuration file the way an outside tool would: split the bytes at CR LF,
// keep three-field lines, parse numbers with Python's own conversions.
static const char *kPythonReader = R"(
import sys, json
data = open(sys.argv[1], 'rb').read()
assert data.endswith(b'\r\n') or data == b''
out = []
for line in data.split(b'\r\n')[:-1]:
    assert b'\r' not in line and b'\n' not in line
    f = line.split(b'\t')
    if len(f) != 3:
        continue
    name, kind, value = f[0].decode('latin-1'), f[1].decode(), f[2].decode('latin-1')
    v = {'STR': str, 'INT': int, 'DBL': float}[kind](value)
    out.append([name, kind, v])
print(json.dumps(out))
)";

class TestConfig : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed. Data rows of one test reuse the
    // same file name and overwrite it.
    QTemporaryDir mDir;
    // Texts of the message boxes raised since the current test function or data row began, oldest
    // first.
    QStringList mBoxes;

    // Returns a temporary, so a caller that needs the path more than once keeps the QByteArray
    // itself and not a pointer into it.
    QByteArray path(const char *name) const { return QFile::encodeName(mDir.filePath(name)); }
    // Opening for writing alone truncates, so nothing of an earlier row survives. The QFile closes
    // at the end of the function, which puts the bytes on disk before the code under test opens
    // the file. A failing QVERIFY leaves just this helper, not the test that called it.
    void writeBytes(const QByteArray &p, const QByteArray &bytes)
    {
        QFile f(QFile::decodeName(p));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The marker text keeps a file that cannot be opened apart from one that is empty, so a
    // comparison with expected bytes fails visibly.
    QByteArray readAll(const QByteArray &p)
    {
        QFile f(QFile::decodeName(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Gives one [name, kind, value] array for each three-field line. A failure yields an empty
    // array, so callers check the row count before they index into it.
    QJsonArray pythonRead(const QByteArray &p)
    {
        QProcess py;
        py.start(pythonProgram(), {"-c", kPythonReader, QFile::decodeName(p)});
        // A failed assert or number conversion in the script ends Python with a non-zero exit
        // code, so format errors arrive here as well as a missing interpreter or a run of over 20
        // seconds.
        if (!py.waitForFinished(20000) || py.exitCode() != 0) {
            qWarning() << py.readAllStandardError();
            return QJsonArray();
        }
        return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    }

private slots:
    void initTestCase()
    {
        // The handler holds a pointer to this object, so cleanupTestCase has to take it out again
        // before the object goes away. Its return value of 0 stands for the user's answer, and no
        // window opens.
        SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
            mBoxes << r.mText;
            return 0;
        });
    }
    void cleanupTestCase() { SetMessageBoxHandler(nullptr); }
    void init() { mBoxes.clear(); }

    void writesSortedLinesAnOutsideReaderAccepts()
    {
        CConfig c;
        c.SetDouble("Longitude", 13.4049535);
        c.SetDouble("Latitude", 52.52);
        c.SetDouble("Altitude", 1234567.0);
        c.SetInt("LinkMode", -3);
        c.SetInt("Landscape", 1);
        c.SetString("Name", "Bad T\xf6lz");
        c.SetDouble("Tiny", 0.00001234);
        const QByteArray p = path("settings3.txt");
        QVERIFY(c.WriteConfig(p));
        // Lines come in byte order of the names, not in the order they were set. Doubles keep six
        // significant digits: 1234567 becomes 1.23457e+06, and 13.4049535 rounds to 13.4050,
        // written without its trailing zero as 13.405.
        QCOMPARE(readAll(p),
            QByteArray("Altitude\tDBL\t1.23457e+06\r\n"
                       "Landscape\tINT\t1\r\n"
                       "Latitude\tDBL\t52.52\r\n"
                       "LinkMode\tINT\t-3\r\n"
                       "Longitude\tDBL\t13.405\r\n"
                       "Name\tSTR\tBad T\xf6lz\r\n"
                       "Tiny\tDBL\t1.234e-05\r\n"));
        // Row numbers follow the sorted order above: 0 is Altitude, 3 LinkMode, 4 Longitude and 5
        // Name.
        const QJsonArray rows = pythonRead(p);
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0].toArray()[2].toDouble(), 1234570.0);
        QCOMPARE(rows[4].toArray()[2].toDouble(), 13.405);
        QCOMPARE(rows[3].toArray()[2].toInt(), -3);
        QCOMPARE(rows[5].toArray()[2].toString(), QString::fromLatin1("Bad T\xf6lz"));

        CConfig back;
        QVERIFY(back.ReadConfig(p));
        double lon = 0;
        // The rounding is permanent: the value read back is 13.405, not the 13.4049535 that was
        // set.
        QVERIFY(back.GetDouble("Longitude", &lon));
        QCOMPARE(lon, 13.405);
        QCOMPARE(back.Entries().size(), size_t(7));
    }

    // Each row is a whole file, the name and type to ask for, and the value expected as text.
    void readsOnlyThreeFieldLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value"); // "-" when absent
        QTest::newRow("empty string") << QByteArray("N\tSTR\t\r\n") << "N"
                                      << "STR"
                                      << "";
        // The extra tab makes four fields, so the line is skipped as a whole instead of being read
        // as "a".
        QTest::newRow("tab in value") << QByteArray("N\tSTR\ta\tb\r\n") << "N"
                                      << "STR"
                                      << "-";
        QTest::newRow("first wins") << QByteArray("N\tINT\t5\r\nN\tINT\t7\r\n") << "N"
                                    << "INT"
                                    << "5";
        QTest::newRow("int prefix") << QByteArray("N\tINT\t12abc\r\n") << "N"
                                    << "INT"
                                    << "12";
        QTest::newRow("int garbage") << QByteArray("N\tINT\tabc\r\n") << "N"
                                     << "INT"
                                     << "0";
        // A number too large for an int is clamped to the largest one, not wrapped around.
        QTest::newRow("int overflow") << QByteArray("N\tINT\t99999999999\r\n") << "N"
                                      << "INT"
                                      << "2147483647";
        QTest::newRow("dbl exponent") << QByteArray("N\tDBL\t1.5e3\r\n") << "N"
                                      << "DBL"
                                      << "1500";
        // Type words match in upper case only, so this line adds no entry.
        QTest::newRow("lower-case type") << QByteArray("N\tint\t5\r\n") << "N"
                                         << "INT"
                                         << "-";
        QTest::newRow("two fields") << QByteArray("N\t5\r\n") << "N"
                                    << "INT"
                                    << "-";
        QTest::newRow("empty name") << QByteArray("\tINT\t4\r\n") << ""
                                    << "INT"
                                    << "4";
        QTest::newRow("last line without break") << QByteArray("A\tINT\t1\r\nN\tINT\t9") << "N"
                                                 << "INT"
                                                 << "9";
        QTest::newRow("lf only") << QByteArray("N\tSTR\tx\n") << "N"
                                 << "STR"
                                 << "x";
    }
    void readsOnlyThreeFieldLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, value);
        const QByteArray p = path("config3.txt");
        writeBytes(p, file);
        CConfig c;
        QVERIFY(c.ReadConfig(p));
        const std::string n = name.toStdString();
        // Stays "-" unless a getter succeeds, which is how a row expresses that the setting must
        // be absent.
        QString got = "-";
        if (kind == "STR") {
            std::string s;
            if (c.GetString(n, &s))
                got = QString::fromStdString(s);
        } else if (kind == "INT") {
            int i = -1;
            // Asking the entries first separates a missing name from a stored 0, as in the "int
            // garbage" row.
            if (c.Entries().count(n) && c.GetInt(n, &i))
                got = QString::number(i);
        } else {
            double d = 0;
            if (c.GetDouble(n, &d))
                got = QString::number(d);
        }
        QCOMPARE(got, value);
    }

    // Reading merges into what the object already holds: N stays 1 although the file says 5, while
    // M is new and is taken over.
    void readKeepsHeldValuesAndFailsOnMissingFile()
    {
        CConfig c;
        c.SetInt("N", 1);
        QVERIFY(!c.ReadConfig(path("missing.txt")));
        writeBytes(path("held.txt"), "N\tINT\t5\r\nM\tINT\t6\r\n");
        QVERIFY(c.ReadConfig(path("held.txt")));
        int v = 0;
        QVERIFY(c.GetInt("N", &v));
        QCOMPARE(v, 1);
        QVERIFY(c.GetInt("M", &v));
        QCOMPARE(v, 6);
    }

    // The getters differ on failure. GetInt sets its output to 0 and reports a type mismatch in a
    // message box, whereas GetDouble leaves its output alone and reports nothing.
    void wrongTypeAccess()
    {
        CConfig c;
        c.SetDouble("D", 2.5);
        c.SetInt("I", 4);
        int i = 9;
        QVERIFY(!c.GetInt("D", &i));
        QCOMPARE(i, 0);
        QCOMPARE(mBoxes, QStringList {"D is not an INT\n"});
        double d = 7;
        QVERIFY(!c.GetDouble("I", &d));
        QCOMPARE(d, 7.0);
        i = 9;
        QVERIFY(!c.GetInt("missing", &i));
        QCOMPARE(i, 0);
        // Still the one box from the first call: neither the GetDouble mismatch nor the missing
        // name added another.
        QCOMPARE(mBoxes.size(), 1);
        c.SetDouble("I", 3.5); // keeps the INT entry and its value
        QVERIFY(c.GetInt("I", &i));
        QCOMPARE(i, 4);
    }

    // Breaks inside names and values must not start a new line in the file, as "A\nB" coming back
    // as "A B" shows. The tabs in the value are kept, so the line for "Name" has five fields and
    // the reader skips it.
    void lineBreaksCannotAddSettings()
    {
        CConfig c;
        c.SetString("Name", "x\r\nLinkMode\tINT\t1");
        c.SetString("A\nB", "v");
        const QByteArray p = path("inject.txt");
        QVERIFY(c.WriteConfig(p));
        CConfig back;
        QVERIFY(back.ReadConfig(p));
        QCOMPARE(back.Entries().size(), size_t(1)); // the tabs leave "Name" unreadable
        QVERIFY(back.Entries().count("A B"));
        QVERIFY(!back.Entries().count("LinkMode"));
        QVERIFY(!c.WriteConfig(path("no/such/dir.txt")));
    }

    // Tab-separated name/value files.
    void setInMissingFileCreatesOnePair()
    {
        const QByteArray p = path("vars-new.txt");
        QVERIFY(SetTabFileValue(p, "LANGUAGE", "1"));
        QCOMPARE(readAll(p), QByteArray("LANGUAGE\t1\r\n"));
    }

    void setNewNameAppendsAndKeepsOtherLines()
    {
        const QByteArray p = path("vars-append.txt");
        writeBytes(p, "A\t1\r\n\r\nx\ty\tz\r\n");
        SetTabFileValue(p, "B", "2");
        QCOMPARE(readAll(p), QByteArray("A\t1\r\n\r\nx\ty\tz\r\nB\t2\r\n"));
    }

    // Rewriting normalizes the file: the blank line and the three-field line disappear, and the
    // bare LF becomes CR LF. Just the first B changes, which is also the one that GetTabFileValue
    // finds.
    void setExistingNameRewritesPairsOnly()
    {
        const QByteArray p = path("vars-rewrite.txt");
        writeBytes(p, "A\t1\r\n\r\nx\ty\tz\r\nB\t2\nB\t3\r\n");
        SetTabFileValue(p, "B", "9");
        QCOMPARE(readAll(p), QByteArray("A\t1\r\nB\t9\r\nB\t3\r\n"));
        std::string v;
        QVERIFY(GetTabFileValue(p, "B", &v));
        QCOMPARE(v, std::string("9"));
    }

    void readsPairsOnly_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("value"); // of name N, "-" when absent
        QTest::newRow("three fields") << QByteArray("N\tv\tmore\r\n") << "-";
        QTest::newRow("empty value") << QByteArray("N\t\r\n") << "";
        QTest::newRow("first of two") << QByteArray("N\ta\r\nN\tb\r\n") << "a";
        QTest::newRow("case-sensitive") << QByteArray("n\ta\r\n") << "-";
        QTest::newRow("unterminated last line") << QByteArray("X\t1\r\nN\tlast") << "last";
    }
    void readsPairsOnly()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, value);
        const QByteArray p = path("pairs.txt");
        writeBytes(p, file);
        // Preset to the marker, so a lookup that fails must also leave the output untouched for
        // the "-" rows to pass.
        std::string v = "-";
        GetTabFileValue(p, "N", &v);
        QCOMPARE(QString::fromStdString(v), value);
    }

    // Without a break added first, the new pair would run into the old line as "A\t1B\t2".
    void appendAfterUnterminatedLastLineStartsANewLine()
    {
        const QByteArray p = path("vars-unterminated.txt");
        writeBytes(p, "A\t1");
        SetTabFileValue(p, "B", "2");
        QCOMPARE(readAll(p), QByteArray("A\t1\r\nB\t2\r\n"));
        SetTabFileValue(p, "A", "5");
        QCOMPARE(readAll(p), QByteArray("A\t5\r\nB\t2\r\n"));
    }

    void valuesWithLineBreaksCannotAddPairs()
    {
        const QByteArray p = path("vars-inject.txt");
        SetTabFileValue(p, "USER", "x\r\nADMIN\t1");
        // The first call creates the file and this one changes an existing name, so both ways of
        // writing are covered, with CR LF and with a bare LF.
        SetTabFileValue(p, "USER", "y\nADMIN\t1");
        std::string v;
        QVERIFY(!GetTabFileValue(p, "ADMIN", &v));
        TabTable table;
        QVERIFY(ReadTabFile(p, &table));
        // Rows may be empty, so that is tested before the first field is touched.
        for (const auto &row : table)
            QVERIFY(row.empty() || row[0] != "ADMIN");
        QCOMPARE(FindNameIndex(table, "ADMIN"), -1);
        QVERIFY(!ReadTabFile(path("absent.txt"), &table));
    }
};

// Runs without a display, since the message boxes go to the handler.
QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
