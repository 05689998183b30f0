// The engine's segments without its start-up data: the visible segment set for a view and the
// segment index map.
#include "EngineFixture.h"

#include "../../TestTools.h"
#include "util/ShellFolders.h"
#include "util/TraceHooks.h"

#include <QScopeGuard>

#include <set>

// Checks three things on the engine the fixture supplies: which segments the visible set holds for
// a view, which children and neighbours a segment yields, and how a pixel's colour leads back to a
// segment. The first two compare the engine's sets and counts with values worked out by hand. The
// pixel test prepares known colours, files segments under the matching keys and looks them up, so
// its steps build on one another and on the engine's current level. Test data carries CSegment
// values, so the type has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(CSegment)

using testtools::readFile;

class TestEngineSegments : public EngineFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { startEngine(); }

    // Qt Test runs this before each test function and each data row, so what mCaught holds from
    // one does not reach the next.
    void init() { mCaught.Clear(); }

    void visibleSegmentWindow_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<double>("lon");
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("rows");
        // The view the set was built for before: 0 a turned globe, else the same view at
        // this height (the set must follow the height alone).
        QTest::addColumn<double>("before");
        // The normal window reaches nine columns and five rows to each side of the front segment.
        // From column 0 of 200 it wraps westward to 191..199, which with 0..9 makes 19 columns;
        // from row 50 it covers 45..55.
        QList<int> wrapped;
        for (int c = 191; c < 200; ++c)
            wrapped << c;
        for (int c = 0; c <= 9; ++c)
            wrapped << c;
        QList<int> middle;
        for (int r = 45; r <= 55; ++r)
            middle << r;
        // Front segment (0, 50) in the grid of 200 columns.
        QTest::newRow("across the date line")
            << 4 << -179.5 << -0.9 << 5000.0 << wrapped << middle << 0.0;
        // Nineteen columns laid over a grid of ten meet the same column more than once, yet each
        // may stand in the set only once: 10 by 5 gives 50 segments.
        QList<int> all10, all5;
        for (int c = 0; c < 10; ++c)
            all10 << c;
        for (int r = 0; r < 5; ++r)
            all5 << r;
        // Front segment (9, 4): the window is larger than the grid and wraps over both ends.
        QTest::newRow("coarsest grid") << 0 << 170.0 << -80.0 << 12800.0 << all10 << all5 << 0.0;
        // At 1.8 degrees a column, longitude 0.5 lies in column 100 (180.5 / 1.8 = 100.3). The
        // doubled window has 38 columns, 82 to 119, so it reaches 18 to the west but 19 to the
        // east.
        QList<int> wide;
        for (int c = 100 - 18; c < 100 + 20; ++c)
            wide << c;
        // Rows count from the north: (90 - 75) / 1.8 = 8.3 puts the view in row 8, and five rows
        // each way give 3..13. For 70 north it is row 11, hence 6..16 below.
        QList<int> polar;
        for (int r = 3; r <= 13; ++r)
            polar << r;
        // Low over the far north the window doubles its width.
        QTest::newRow("low over 75 north") << 4 << 0.5 << 75.0 << 3000.0 << wide << polar << 0.0;
        QList<int> narrow;
        for (int c = 100 - 9; c <= 100 + 9; ++c)
            narrow << c;
        QList<int> seventy;
        for (int r = 6; r <= 16; ++r)
            seventy << r;
        // This row and the next show that the doubling needs both conditions: 3000 km is not
        // enough at 70 north, and 75 north is not enough at 5000 km.
        QTest::newRow("low over 70 north")
            << 4 << 0.5 << 70.0 << 3000.0 << narrow << seventy << 0.0;
        QTest::newRow("high over 75 north") << 4 << 0.5 << 75.0 << 5000.0 << narrow << polar << 0.0;
        // Position and level stay as they were here and only the height changes. A set kept
        // because the view had not moved would still have 19 columns instead of 38, or the reverse
        // in the next row.
        QTest::newRow("down to 3000 km over 75 north")
            << 4 << 0.5 << 75.0 << 3000.0 << wide << polar << 5000.0;
        QTest::newRow("up to 5000 km over 75 north")
            << 4 << 0.5 << 75.0 << 5000.0 << narrow << polar << 3000.0;
    }
    // Builds the set twice and checks the second result, so that a set left over from the first
    // view would show up as a difference.
    void visibleSegmentWindow()
    {
        QFETCH(int, level);
        QFETCH(double, lon);
        QFETCH(double, lat);
        QFETCH(double, height);
        QFETCH(QList<int>, columns);
        QFETCH(QList<int>, rows);
        QFETCH(double, before);
        const auto e = engine();
        e->mLevel = level;
        e->mHeightKm = before > 0 ? before : height;
        lookAt(*e, before > 0 ? lon : lon + 90, before > 0 ? lat : 0);
        e->BuildVisibleSegmentSet();
        e->mHeightKm = height;
        lookAt(*e, lon, lat);
        e->BuildVisibleSegmentSet();
        std::set<CSegment> want;
        for (int r : rows)
            for (int c : columns)
                want.insert(CSegment(c, r, level, 8));
        // Equal sizes together with each held segment being wanted prove the two sets equal, with
        // no need to search in the other direction.
        QCOMPARE(int(e->mVisibleSegmentSet.size()), int(want.size()));
        for (const CSegment &s : e->mVisibleSegmentSet) {
            QVERIFY2(want.count(s), qPrintable(QString::fromStdString(SegmentToString(s))));
            QVERIFY(s.IsValid());
            QCOMPARE(s.type, 8);
        }
    }

    // The count is the length of the list the engine fills, and first and last are its two ends,
    // so the rows also fix the order at both ends.
    void childSegments_data()
    {
        QTest::addColumn<CSegment>("parent");
        QTest::addColumn<int>("count");
        QTest::addColumn<CSegment>("first");
        QTest::addColumn<CSegment>("last");
        // When the grid doubles, column n covers 2n and 2n + 1: column 4 gives 8 and 9, row 2
        // gives 4 and 5. When it triples, n covers 3n to 3n + 2, so column 2 gives 6..8 and row 3
        // gives 9..11, nine children.
        QTest::newRow("doubling level")
            << CSegment(4, 2, 0, 8) << 4 << CSegment(8, 4, 1, 8) << CSegment(9, 5, 1, 8);
        QTest::newRow("tripling level")
            << CSegment(2, 3, 7, 8) << 9 << CSegment(6, 9, 8, 8) << CSegment(8, 11, 8, 8);
        QTest::newRow("level 9 blocks")
            << CSegment(10, 10, 9, 8) << 36 << CSegment(15, 15, 10, 8) << CSegment(18, 18, 10, 8);
        QTest::newRow("level 1 blocks at the corner")
            << CSegment(0, 0, 1, 8) << 25 << CSegment(0, 0, 2, 8) << CSegment(2, 2, 2, 8);
        // Column 9 is the last of ten, and its children 18 and 19 are the last of twenty, so
        // nothing may run past the edge.
        QTest::newRow("east edge")
            << CSegment(9, 0, 0, 8) << 4 << CSegment(18, 0, 1, 8) << CSegment(19, 1, 1, 8);
    }
    void childSegments()
    {
        QFETCH(CSegment, parent);
        QFETCH(int, count);
        QFETCH(CSegment, first);
        QFETCH(CSegment, last);
        const auto e = engine();
        std::vector<CSegment> children;
        e->GetChildSegments(parent, children);
        QCOMPARE(int(children.size()), count);
        QCOMPARE(children.front().xs, first.xs);
        QCOMPARE(children.front().ys, first.ys);
        QCOMPARE(children.front().level, first.level);
        QCOMPARE(children.back().xs, last.xs);
        QCOMPARE(children.back().ys, last.ys);
        for (const CSegment &c : children)
            QVERIFY(c.IsValid());
        // A set holds a segment once however often it is added, so the length of the list is only
        // an upper bound here.
        std::set<CSegment> set;
        e->AddChildSegments(parent, set);
        QVERIFY(int(set.size()) <= count);
    }

    void segmentsWithNeighbours()
    {
        const auto e = engine();
        const CSegment corner(0, 0, 0, 8);
        QCOMPARE(e->AddSegmentWithNeighbours(corner, 2.5f, true), 4); // three neighbours inside
        QCOMPARE(e->mSegmentValues.at(CSegment(1, 1, 0, 8)), 2.5f);
        // With false, a second call adds nothing and the value stored first stays.
        QCOMPARE(e->AddSegmentWithNeighbours(corner, 1.0f, false), 0);
        QCOMPARE(e->mSegmentValues.at(corner), 2.5f);
        // A skipped centre stops the whole call: none of its neighbours is added either.
        e->mSkipSegments.insert(CSegment(5, 2, 0, 8));
        QCOMPARE(e->AddSegmentWithNeighbours(CSegment(5, 2, 0, 8), 1.0f, true), 0);
        // The block around (5, 1) spans columns 4..6 and rows 0..2, nine segments. (4, 1) and the
        // earlier (5, 2) are skipped, which leaves seven.
        e->mSkipSegments.insert(CSegment(4, 1, 0, 8));
        QCOMPARE(e->AddSegmentWithNeighbours(CSegment(5, 1, 0, 8), 1.0f, true), 7); // two skipped
        std::set<CSegment> ring {CSegment(5, 5, 3, 8)};
        e->AddNeighbours(ring);
        QCOMPARE(int(ring.size()), 9);
    }

    // Segment index map ------------------------------------------------------------------------

    void segmentIndexMap()
    {
        const auto e = engine();
        GlobalSetWindowSize(64, 64);
        mGl.Ortho(0, 1, 0); // every pixel (0, 255, 0)
        CSegment out(7, 7, 7, 3);
        // The map's keys go to the trace on the first miss and on the first hit, once each
        // for the process; no other lookup of this program comes before these.
        QTemporaryDir documents;
        SetPersonalFolderOverride(documents.path());
        LogDeleteFiles();
        SetLogEnabledMask(0xFFFFFFFFu);
        // Failing checks return early, so the guard undoes the logging set-up on each way out.
        // Declared after the folder, it also runs before that folder is deleted.
        const auto tracing = qScopeGuard([] {
            SetLogEnabledMask(0);
            ClearPersonalFolderOverride();
        });
        auto traced = [] {
            QStringList lines;
            const QByteArray trace = readFile(QString::fromStdString(TraceFilePath()));
            for (const QByteArray &line : trace.split('\n'))
                if (line.contains("seg="))
                    lines << QString::fromLatin1(line.mid(line.indexOf("seg=")).trimmed());
            return lines;
        };
        SSegIndexRecord other;
        e->mSegIndexMap[0xABCDEF] = &other;
        e->mSegIndexMap[0x10] = &other;

        // A miss at level 3 clears the picked state and resets the segment to 0, 0 and level
        // -9999, but leaves its type alone.
        e->mLevel = 3;
        e->mPickedValid = true; // from an earlier lookup
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QVERIFY(!e->mPickedValid);
        QCOMPARE(out.xs, 0);
        QCOMPARE(out.ys, 0);
        QCOMPARE(out.level, -9999);
        QCOMPARE(out.type, 3);
        const QStringList missed {"seg=10", "seg=ABCDEF"};
        QCOMPARE(traced(), missed);
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QCOMPARE(traced(), missed);

        // At level 0 a miss behaves differently: neither the output segment nor the picked state
        // is touched.
        e->mLevel = 0;
        e->mPickedValid = true;
        out = CSegment(7, 7, 7, 3);
        QVERIFY(!e->FindSegmentAtPixel(10, 10, &out));
        QVERIFY(e->mPickedValid);
        QCOMPARE(out.xs, 7);

        // Level 0 looks in a map of its own that holds segments by value. Pure green makes the key
        // 0x00FF00, which is 65280.
        e->mSegIndexMap0[65280] = CSegment(4, 2, 7, 1);
        QVERIFY(e->FindSegmentAtPixel(10, 10, &out));
        QCOMPARE(out.xs, 4);
        QCOMPARE(out.ys, 2);
        QCOMPARE(out.level, 7);
        QCOMPARE(out.type, 1);
        QCOMPARE(e->mPickedSegment[0], 4);
        QCOMPARE(e->mPickedSegment[1], 2);
        // The third picked value is 0 although the stored segment carries level 7.
        QCOMPARE(e->mPickedSegment[2], 0);
        QCOMPARE(e->mPickedSegment[3], 1);
        QVERIFY(e->mPickedValid);

        // A pixel of its own colour: the window position counts its rows from the top, and
        // red, green and blue each have their place in the key.
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts rows from the bottom, so window row 20 of 64 is row 44 here. The scissor
        // limits the clear to that one pixel.
        glScissor(10, 64 - 20, 1, 1);
        glClearColor(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        e->mSegIndexMap0[0x010203] = CSegment(5, 6, 0, 2);
        QVERIFY(e->FindSegmentAtPixel(10, 20, &out));
        QCOMPARE(out.xs, 5);
        // Window row 44 reads the mirrored row 20, which is still green; without the flip the two
        // lookups would change places.
        QVERIFY(e->FindSegmentAtPixel(10, 64 - 20, &out));
        QCOMPARE(out.xs, 4);

        SSegIndexRecord record;
        record.mSegment = CSegment(11, 12, 3, 2);
        // The nine values follow the four segment numbers in the picked array, so the last one,
        // 108, lands at index 4 + 8 = 12.
        for (int i = 0; i < 9; ++i)
            record.mValues[i] = 100 + i;
        e->mSegIndexMap[65280] = &record;
        e->mLevel = 3;
        // Blue is set first so that the red of 1 read back at the end can only come from the
        // lookups in between.
        glColor3f(0, 0, 1);
        QVERIFY(e->FindSegmentAtPixel(10, 10, nullptr));
        QCOMPARE(e->mPickedSegment[0], 11);
        QCOMPARE(e->mPickedSegment[12], 108);
        // Keys are listed in ascending order, now with FF00 among them. The level 0 lookups in
        // between left no lines.
        const QStringList hit = missed + QStringList {"seg=10", "seg=FF00", "seg=ABCDEF"};
        QCOMPARE(traced(), hit);
        QVERIFY(e->FindSegmentAtPixel(10, 10, nullptr));
        QCOMPARE(traced(), hit);
        float colour[4] = {0, 0, 0, 0};
        glGetFloatv(GL_CURRENT_COLOR, colour);
        QCOMPARE(colour[0], 1.0f);
    }
};

QTEST_MAIN(TestEngineSegments)
#include "tst_enginesegments.moc"
