/*
 * Checks how LogDevice and LogLine filter, format and store lines, using files, a borrowed stream
 * and several threads. A LogLine is tested against the device's level when it is made, but its
 * text is written when the last handle to it is destroyed, so the scopes in the tests decide when
 * output appears. Tests that log to a file read it back from one temporary folder under a name of
 * their own, because opening a file appends to it.
 */
#include "core/LogDevice.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

class TestLogDevice : public QObject
{
    Q_OBJECT

private:
    // Returns an empty list both for a file that cannot be opened and for one without content.
    // Dropping empty parts removes the piece after the last line break, so "a\nb\n" gives two
    // entries.
    QStringList readLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;

private slots:
    void writesOnlyAtOrAboveTheLevel_data();
    void writesOnlyAtOrAboveTheLevel();
    void linesCarryTimeStampAndLevelName();
    void levelIsDecidedWhenTheLineIsMade();
    void emptyTextIsNeverWritten();
    void twoHandlesWriteOnce();
    void offClosesTheFile();
    void reopeningAppends();
    void writesToAStreamItDoesNotOwn();
    void levelFromName_data();
    void levelFromName();
    void linesFromThreadsStayWhole();
};

void TestLogDevice::writesOnlyAtOrAboveTheLevel_data()
{
    QTest::addColumn<int>("deviceLevel");
    QTest::addColumn<int>("lineLevel");
    QTest::addColumn<bool>("written");
    QTest::newRow("debug below notice") << 2 << 0 << false;
    QTest::newRow("notice at notice") << 2 << 2 << true;
    QTest::newRow("error above notice") << 2 << 4 << true;
    QTest::newRow("warn below error") << 4 << 3 << false;
    QTest::newRow("debug at debug") << 0 << 0 << true;
    QTest::newRow("error at off") << 5 << 4 << false;
    // A plain comparison, 5 >= 5, would let this line through; at off nothing may be written even
    // then.
    QTest::newRow("level 5 line at off") << 5 << 5 << false;
}

void TestLogDevice::writesOnlyAtOrAboveTheLevel()
{
    QFETCH(int, deviceLevel);
    QFETCH(int, lineLevel);
    QFETCH(bool, written);
    const QString path
        = m_dir.filePath(QStringLiteral("level%1-%2.log").arg(deviceLevel).arg(lineLevel));
    {
        LogDevice device;
        device.openFile(path);
        device.setLevel(deviceLevel);
        // The unnamed LogLine dies at the end of this statement and writes at that point, while
        // the device is still open.
        LogLine(lineLevel, QStringLiteral("the line"), &device);
    }
    QCOMPARE(readLines(path).size(), written ? 1 : 0);
}

void TestLogDevice::linesCarryTimeStampAndLevelName()
{
    const QString path = m_dir.filePath(QStringLiteral("format.log"));
    {
        LogDevice device;
        device.openFile(path);
        device.setLevel(LogDebug);
        for (int level = 0; level <= 4; ++level)
            LogLine(level, QStringLiteral("QtWarningMsg: text %1").arg(level), &device);
    }
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 5);
    const QStringList names = {"debug", "info", "notice", "warn", "error"};
    // Month abbreviation of the system locale, then "dd HH:mm:ss.zzz".
    const QRegularExpression form(QStringLiteral(
        "^(\\S+) (\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)\\.(\\d{3}) \\[(\\w+)\\] (.*)$"));
    const QString month = QLocale::system().toString(QDate::currentDate(), QStringLiteral("MMM"));
    for (int i = 0; i < 5; ++i) {
        // Groups are 1 month, 2 day, 3 to 5 time, 6 milliseconds, 7 level name and 8 text. For i =
        // 3, group 7 is "warn" and group 8 "QtWarningMsg: text 3", so the prefix is kept as plain
        // text.
        const QRegularExpressionMatch m = form.match(lines.at(i));
        QVERIFY2(m.hasMatch(), qPrintable(lines.at(i)));
        QCOMPARE(m.captured(1), month);
        QVERIFY(m.captured(3).toInt() < 24);
        QCOMPARE(m.captured(7), names.at(i));
        QCOMPARE(m.captured(8), QStringLiteral("QtWarningMsg: text %1").arg(i));
    }
}

void TestLogDevice::levelIsDecidedWhenTheLineIsMade()
{
    const QString path = m_dir.filePath(QStringLiteral("decided.log"));
    LogDevice device;
    device.openFile(path);
    device.setLevel(LogDebug);
    {
        LogLine line(LogDebug, QStringLiteral("made at debug"), &device);
        // The line passed the check when it was made, so raising the level does not drop it. Its
        // text can still change until the block ends.
        device.setLevel(LogError);
        line.text() += QStringLiteral(" and amended");
    }
    LogLine(LogDebug, QStringLiteral("made at error"), &device);
    device.close();
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QStringLiteral("[debug] made at debug and amended")));
}

void TestLogDevice::emptyTextIsNeverWritten()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.log"));
    {
        LogDevice device;
        device.openFile(path);
        device.setLevel(LogDebug);
        LogLine(LogError, QString(), &device);
    }
    QVERIFY(readLines(path).isEmpty());
}

void TestLogDevice::twoHandlesWriteOnce()
{
    const QString path = m_dir.filePath(QStringLiteral("handles.log"));
    LogDevice device;
    device.openFile(path);
    {
        LogLine first(LogError, QStringLiteral("shared"), &device);
        {
            // A copy is a second handle to the same line: text added through it appears in the
            // output, and destroying it writes nothing while first still exists.
            LogLine second = first;
            second.text() += QStringLiteral(" line");
        }
        // Closing before the read rules out content still held by the open file. After the
        // reopening, the pending line goes there when first is destroyed.
        device.close();
        device.openFile(path);
        QVERIFY(readLines(path).isEmpty());
    }
    device.close();
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().endsWith(QStringLiteral("[error] shared line")));
}

void TestLogDevice::offClosesTheFile()
{
    const QString path = m_dir.filePath(QStringLiteral("off.log"));
    LogDevice device;
    device.openFile(path);
    QVERIFY(device.isOpen());
    device.setLevel(LogOff);
    QVERIFY(!device.isOpen());
    QCOMPARE(device.level(), int(LogOff));
    // Lowering the level again does not reopen the file, so the next line is lost although error
    // is above debug.
    device.setLevel(LogDebug);
    LogLine(LogError, QStringLiteral("after off"), &device);
    QVERIFY(readLines(path).isEmpty());

    device.setLevel(LogUnknown);
    QCOMPARE(device.level(), int(LogDebug));
    device.setLevel(-1);
    QCOMPARE(device.level(), int(LogDebug));
}

void TestLogDevice::reopeningAppends()
{
    const QString first = m_dir.filePath(QStringLiteral("first.log"));
    const QString second = m_dir.filePath(QStringLiteral("second.log"));
    LogDevice device;
    device.openFile(first);
    LogLine(LogError, QStringLiteral("one"), &device);
    device.openFile(second);
    LogLine(LogError, QStringLiteral("elsewhere"), &device);
    QCOMPARE(readLines(first).size(), 1);
    QCOMPARE(readLines(second).size(), 1);
    device.openFile(first);
    LogLine(LogError, QStringLiteral("two"), &device);
    device.close();
    const QStringList lines = readLines(first);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).endsWith(QStringLiteral("one")));
    QVERIFY(lines.at(1).endsWith(QStringLiteral("two")));
}

void TestLogDevice::writesToAStreamItDoesNotOwn()
{
    // The stream is open for writing and reading; the C library demands a reposition between the
    // two, which the fseek below does.
    FILE *stream = std::tmpfile();
    QVERIFY(stream);
    {
        LogDevice device;
        device.openStream(stream);
        QVERIFY(device.isOpen());
        QVERIFY(device.isWritable());
        LogLine(LogWarn, QStringLiteral("to the stream"), &device);
    }
    // The device closed its file but left the stream open for its owner.
    QCOMPARE(std::fseek(stream, 0, SEEK_SET), 0);
    char buffer[256] = {};
    QVERIFY(std::fgets(buffer, sizeof buffer, stream));
    QVERIFY(QByteArray(buffer).endsWith("[warn] to the stream\n"));
    std::fclose(stream);
}

void TestLogDevice::levelFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("level");
    QTest::newRow("DEBUG") << "DEBUG" << 0;
    QTest::newRow("Info") << "Info" << 1;
    QTest::newRow("notice") << "notice" << 2;
    QTest::newRow("warn") << "warn" << 3;
    QTest::newRow("error") << "error" << 4;
    QTest::newRow("off") << "off" << 5;
    QTest::newRow("trace") << "trace" << 6;
    // Case is ignored but blanks are not: "DEBUG" gives 0, " debug" gives 6.
    QTest::newRow("leading blank") << " debug" << 6;
    QTest::newRow("empty") << "" << 6;
}

void TestLogDevice::levelFromName()
{
    QFETCH(QString, name);
    QFETCH(int, level);
    QCOMPARE(logLevelFromName(name), level);
    QCOMPARE(logLevelNames(), QStringList({"debug", "info", "notice", "warn", "error"}));
}

// Eight threads write 300 long lines through one device, so 2400 must arrive. Mixed lines would
// break the count or the pattern; the order between threads is left open.
void TestLogDevice::linesFromThreadsStayWhole()
{
    const QString path = m_dir.filePath(QStringLiteral("threads.log"));
    LogDevice device;
    device.openFile(path);
    device.setLevel(LogDebug);
    const int threads = 8;
    const int perThread = 300;
    const QString payload(200, QLatin1Char('x'));
    QList<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop goes on changing it. device is captured by
        // reference, so the workers must be finished before it is closed or destroyed.
        workers << QThread::create([&device, t, payload] {
            for (int i = 0; i < perThread; ++i)
                LogLine(LogNotice, QStringLiteral("T%1 %2 %3").arg(t).arg(i).arg(payload), &device);
        });
        workers.last()->start();
    }
    for (QThread *worker : workers) {
        worker->wait();
        delete worker;
    }
    device.close();
    const QStringList lines = readLines(path);
    QCOMPARE(lines.size(), threads * perThread);
    // T\d takes one digit, which fits thread numbers 0 to 7; more than ten threads would need a
    // wider pattern.
    const QRegularExpression form(QStringLiteral("^\\S+ \\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} "
                                                 "\\[notice\\] T\\d \\d+ x{200}$"));
    for (const QString &line : lines)
        QVERIFY2(form.match(line).hasMatch(), qPrintable(line));
}

QTEST_GUILESS_MAIN(TestLogDevice)
#include "tst_logdevice.moc"
