// Segment lists of map overlays as text: keywords, short lines, the unterminated last line,
// and names that could leave their folder.
#include "engine/SegmentList.h"
#include "server/MapDataFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// Checks how segment list text becomes file names, a date, regions and a fly-to position, and
// which map and file names are accepted. The list tests put their bytes into a new file through
// write() and hand its path to ReadSegmentList or GetSegmentListDate; one test feeds the same
// bytes to ParseSegmentList in memory and expects equal results. The name tests need no files.
// Slots ending in _data build the rows for the slot of the same name, which QtTest then runs once
// per row. The temporary folder and the file counter are shared by the whole run.
class TestSegmentList : public QObject
{
    Q_OBJECT

private slots:
    void readsKeywords();
    void shortAndUnknownLinesSkipped();
    void lastLineWithoutEndIgnored();
    void missingFile();
    void memoryReadsLikeFile_data();
    void memoryReadsLikeFile();
    void listDate_data();
    void listDate();
    void splitMapName_data();
    void splitMapName();
    void plainNames_data();
    void plainNames();

private:
    std::string write(const QByteArray &bytes);
    QTemporaryDir mDir;
    int mCount = 0;
};

// Returns the path of the new file, or an empty string if opening or writing failed, so a failed
// write shows up as a failed read in the calling test.
std::string TestSegmentList::write(const QByteArray &bytes)
{
    // The counter rises with each call, so files of earlier tests or data rows are not
    // overwritten: list1.txt, list2.txt and so on.
    const QString path = mDir.filePath(QString("list%1.txt").arg(++mCount));
    // The file object is local: its destructor flushes and closes the file before the caller opens
    // the path for reading.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return std::string();
    return QFile::encodeName(path).toStdString();
}

void TestSegmentList::readsKeywords()
{
    SSegmentList list;
    // Mixes CR LF and plain LF ends, so a CR left on a value would show in the file names. The
    // checks below fix the field order: REGION is east, north, west, south; FLYTO is longitude,
    // latitude, height in km.
    QVERIFY(ReadSegmentList(write("DATE\t17\r\n"
                                  "FILE\ta.g3vizi\r\n"
                                  "REGION\t15.5\t55.25\t5.125\t47.0\r\n"
                                  "FILE\tb.g3vizi\r\n"
                                  "FLYTO\t10.5\t51.25\t1500\r\n"
                                  "DATE\t18\n"),
        &list));
    QCOMPARE(list.mFiles, (std::vector<std::string> {"a.g3vizi", "b.g3vizi"}));
    QCOMPARE(list.mDate, 18u); // the last DATE counts
    QVERIFY(list.HasRegion());
    QCOMPARE(list.Region().mEast, 15.5);
    QCOMPARE(list.Region().mNorth, 55.25);
    QCOMPARE(list.Region().mWest, 5.125);
    QCOMPARE(list.Region().mSouth, 47.0);
    QVERIFY(list.mHasFlyTo);
    QCOMPARE(list.mFlyLon, 10.5);
    QCOMPARE(list.mFlyLat, 51.25);
    QCOMPARE(list.mFlyHeightKm, 1500.0);
}

void TestSegmentList::shortAndUnknownLinesSkipped()
{
    SSegmentList list;
    // REGION needs four numbers, FLYTO three and FILE a name. Keywords are case-sensitive, a name
    // with a path is refused, and fields after the name are ignored, so one file remains of eight
    // lines.
    QVERIFY(ReadSegmentList(write("REGION\t1\t2\t3\n"
                                  "FLYTO\t1\t2\n"
                                  "FILE\n"
                                  "file\tlower.g3vizi\n"
                                  "NAME\tx\n"
                                  "FILE\t../../settings/account.txt\n"
                                  "\n"
                                  "FILE\tok.g3vizi\textra\n"),
        &list));
    QVERIFY(!list.HasRegion());
    QVERIFY(!list.mHasFlyTo);
    QCOMPARE(list.mDate, 1u); // no DATE line
    QCOMPARE(list.mFiles, (std::vector<std::string> {"ok.g3vizi"}));
}

void TestSegmentList::lastLineWithoutEndIgnored()
{
    SSegmentList list;
    // Only the DATE line lacks its line end. It is dropped, so the date stays at the default 1
    // instead of becoming 5.
    QVERIFY(ReadSegmentList(write("FILE\ta\nFILE\tb\nDATE\t5"), &list));
    QCOMPARE(list.mFiles, (std::vector<std::string> {"a", "b"}));
    QCOMPARE(list.mDate, 1u);
}

void TestSegmentList::missingFile()
{
    SSegmentList list;
    // A leftover entry shows that a failed read also clears what the list held before.
    list.mFiles.push_back("old");
    QVERIFY(!ReadSegmentList(QFile::encodeName(mDir.filePath("none.txt")).toStdString(), &list));
    QVERIFY(list.mFiles.empty());
    QCOMPARE(list.mDate, 1u);
    QVERIFY(!list.HasRegion() && !list.mHasFlyTo);
}

void TestSegmentList::memoryReadsLikeFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("CR LF") << QByteArray("DATE\t3\r\nFILE\ta\r\nREGION\t1\t2\t3\t4\r\n");
    QTest::newRow("unterminated") << QByteArray("FILE\ta\nFILE\tb");
    // A lone CR stands between the two REGION records. The test sets no expected count here, only
    // that file and memory give the same one.
    QTest::newRow("two regions") << QByteArray("REGION\t1\t2\t3\t4\rREGION\t5\t6\t7\t8\n"
                                               "FLYTO\t1\t2\t3\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("refused name") << QByteArray("FILE\t../x\nFILE\ty\n");
}

void TestSegmentList::memoryReadsLikeFile()
{
    QFETCH(QByteArray, bytes);
    SSegmentList fromFile, fromMemory;
    QVERIFY(ReadSegmentList(write(bytes), &fromFile));
    ParseSegmentList(bytes.constData(), bytes.size(), &fromMemory);
    QCOMPARE(fromMemory.mFiles, fromFile.mFiles);
    QCOMPARE(fromMemory.mDate, fromFile.mDate);
    // QCOMPARE leaves the function on a mismatch, so the loop below cannot index past the end of
    // the shorter vector.
    QCOMPARE(fromMemory.mRegions.size(), fromFile.mRegions.size());
    for (size_t i = 0; i < fromFile.mRegions.size(); ++i) {
        QCOMPARE(fromMemory.mRegions[i].mEast, fromFile.mRegions[i].mEast);
        QCOMPARE(fromMemory.mRegions[i].mSouth, fromFile.mRegions[i].mSouth);
    }
    QCOMPARE(fromMemory.mHasFlyTo, fromFile.mHasFlyTo);
    // Compared even in rows without FLYTO, where both lists must hold the same initial height.
    QCOMPARE(fromMemory.mFlyHeightKm, fromFile.mFlyHeightKm);
}

void TestSegmentList::listDate_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("date");
    QTest::newRow("one") << QByteArray("FILE\ta\r\nDATE\t20240501\r\n") << 20240501u;
    QTest::newRow("last of two") << QByteArray("DATE\t3\nDATE\t4\n") << 4u;
    // Without a usable DATE line this function gives 0, while ReadSegmentList leaves mDate at 1.
    QTest::newRow("none") << QByteArray("FILE\ta\n") << 0u;
    QTest::newRow("unterminated") << QByteArray("DATE\t3") << 0u;
    QTest::newRow("no number") << QByteArray("DATE\tx\n") << 0u;
}

void TestSegmentList::listDate()
{
    QFETCH(QByteArray, bytes);
    QFETCH(uint, date);
    QCOMPARE(GetSegmentListDate(write(bytes)), date);
    // A missing file also gives 0, so callers cannot tell it from a list without a date.
    QCOMPARE(GetSegmentListDate(QFile::encodeName(mDir.filePath("none")).toStdString()), 0u);
}

void TestSegmentList::splitMapName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("atlas");
    // The atlas is the text before the first underscore, not the last: 123456, not 123456_012.
    QTest::newRow("map") << "123456_012_3" << true << "123456";
    QTest::newRow("leading underscore") << "_x" << true << "";
    QTest::newRow("none") << "123456" << false << "kept";
}

void TestSegmentList::splitMapName()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(QString, atlas);
    // Preset so that the row without an underscore can show that a failed split leaves the output
    // untouched.
    std::string out = "kept";
    QCOMPARE(SplitMapName(name.toStdString(), &out), ok);
    QCOMPARE(QString::fromStdString(out), atlas);
}

void TestSegmentList::plainNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("map") << QByteArray("123456_012_3") << true;
    QTest::newRow("segment") << QByteArray("123456_012_3_0_1.g3vizi") << true;
    // The two UTF-8 bytes of the umlaut lie above 0x7F and must not be taken for control
    // characters.
    QTest::newRow("umlaut") << QByteArray("K\xc3\xb6ln.txt") << true;
    // Two dots are refused only as the whole name; inside a longer name they cannot lead to a
    // parent folder.
    QTest::newRow("dots inside") << QByteArray("a..b") << true;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("dot") << QByteArray(".") << false;
    QTest::newRow("dotdot") << QByteArray("..") << false;
    QTest::newRow("slash") << QByteArray("../x") << false;
    QTest::newRow("absolute") << QByteArray("/etc/passwd") << false;
    QTest::newRow("backslash") << QByteArray("..\\x") << false;
    // Tab and newline are the separators of the list format, so they cannot be part of a name.
    QTest::newRow("tab") << QByteArray("a\tb") << false;
    QTest::newRow("newline") << QByteArray("a\nb") << false;
}

void TestSegmentList::plainNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, plain);
    QCOMPARE(IsPlainFileName(name.toStdString()), plain);
}

QTEST_GUILESS_MAIN(TestSegmentList)
#include "tst_segmentlist.moc"
