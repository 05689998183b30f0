// The relief file reader against files of the independent writer (tools/globefiles), and
// against truncated and lying files, which must fail or come back partial without reading
// past the end (the sanitizer build checks the latter).
#include "TerrainFixtures.h"
#include "terrain3d/engine/CMapSegment.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstring>

using namespace terrainfixtures;

class TestTerrainSegment : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }

    struct Halving
    {
        const char *row;
        int width, height, expectedWidth, expectedHeight;
    };
    static constexpr Halving halvings[] = {
        {"1024 to 256", 1024, 1024, 256, 256},
        {"1026 once to 513", 1026, 1026, 513, 513},
        {"200x300 unchanged", 200, 300, 200, 300},
        {"odd height stops", 600, 301, 600, 301},
    };
    static QString halvingName(int width, int height)
    {
        return QStringLiteral("h-%1x%2").arg(width).arg(height);
    }

    // The spec of a segment with a JPEG texture, a 16-bit PNG profile of w x h and the given
    // info text; the pictures are written here, the segment with all the others.
    QJsonObject pngSegmentSpec(
        const QString &name, int w, int h, const QString &info = QString(), int version = 2)
    {
        const QString texture = path(name + "-tex.jpg");
        const QString profile = path(name + "-prof.png");
        if (!writePicture(texture, 64, 32, QColor(200, 40, 40))
            || !writeProfilePng16(profile, w, h, [](int x, int y) { return (x + y) % 7 - 3; }))
            return QJsonObject();
        QJsonObject spec = terrainSpec(55.0, 47.0, 15.0, 5.0);
        spec["graphics"] = texture;
        spec["profile_png"] = profile;
        spec["version"] = version;
        if (!info.isEmpty())
            spec["info"] = info;
        return spec;
    }

    // The segment written in initTestCase under this name.
    QString segment(const QString &name) const { return path(name + ".g3vizi"); }

    // A row's own copy of a written segment, so that its patches stay within the row.
    QString copyOf(const QString &name)
    {
        const QString copy = path(name + "-row.g3vizi");
        return writeAll(copy, readAll(segment(name))) ? copy : QString();
    }

    static void freeAll(CMapSegment &s)
    {
        CMapSegment::FreeImage(s.mTexture);
        CMapSegment::FreeImage(s.mProfile);
    }

private slots:
    // Every segment the test functions read comes from one writer run: starting the
    // interpreter per row cost seconds each.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QList<QPair<QString, QJsonObject>> files;
        auto add = [&](const QString &name, const QJsonObject &spec) {
            files.append({segment(name), spec});
            return !spec.isEmpty();
        };
        QVERIFY(add("plain", pngSegmentSpec("plain", 40, 30, "NSMOOTH\t3\n", 1)));
        QVERIFY(add("ident", pngSegmentSpec("ident", 4, 4)));

        QVERIFY(writePicture(path("h-tex.png"), 8, 8, Qt::green));
        for (const Halving &h : halvings) {
            const QString name = halvingName(h.width, h.height);
            // Constant 1000 survives the 2x2 averaging; the byte swap must come first.
            QVERIFY(writeProfilePng16(
                path(name + "-prof.png"), h.width, h.height, [](int, int) { return 1000; }));
            QJsonObject spec = terrainSpec(1, 0, 1, 0);
            spec["graphics"] = path("h-tex.png");
            spec["profile_png"] = path(name + "-prof.png");
            add(name, spec);
        }

        QVERIFY(writeProfilePng8(path("p8.png"), 1024, 4, 7));
        QJsonObject p8 = terrainSpec(1, 0, 1, 0);
        p8["profile_png"] = path("p8.png");
        add("p8", p8);

        QJsonObject raw = terrainSpec(1, 0, 1, 0);
        raw["profile"] = QJsonObject {{"width", 3}, {"height", 2}, {"bits", 8},
            {"samples", QJsonArray {1, -2, 300, 4, 5, -32768}}};
        add("raw", raw);

        const QString infoText = QStringLiteral("BCOLOR\t0.1,0.2,0.3,0.4\n"
                                                "STARTPOS\t4,5\n"
                                                "AMBIENTF\tabc\n"
                                                "SEALEVEL\t1\n"
                                                "NSMOOTH\t3\n"
                                                "NSMOOTH\t9\t0\t0\t0\n"
                                                "OFFSETZ\n"
                                                "END\t\n"
                                                "NSMOOTH\t5\n");
        QVERIFY(add("info", pngSegmentSpec("info", 4, 4, infoText)));
        QVERIFY(add("trunc", pngSegmentSpec("trunc", 50, 40, "NSMOOTH\t2\n")));
        // Lines past the reader's 64 KiB line bound, one just at it, keywords after each.
        const QString overlong = QStringLiteral("REM\t") + QString(70000, QLatin1Char('x'));
        const QString atBound = QString(1 << 16, QLatin1Char('y'));
        QVERIFY(add("long",
            pngSegmentSpec("long", 4, 4,
                overlong + QStringLiteral("\nOFFSETZ\t4\n") + atBound
                    + QStringLiteral("\nNSMOOTH\t6\n"))));

        QJsonObject lie = terrainSpec(1, 0, 1, 0);
        lie["profile"]
            = QJsonObject {{"width", 2}, {"height", 2}, {"samples", QJsonArray {1, 2, 3, 4}}};
        lie["info"] = "NSMOOTH\t2\n";
        add("lie", lie);

        QVERIFY(add("first", pngSegmentSpec("first", 4, 4, "NSMOOTH\t2\n")));
        QVERIFY(add("second", pngSegmentSpec("second", 4, 4, "OFFSETZ\t3\n")));

        QVERIFY(writeSegments(path("segments.json"), files));
        for (const auto &file : files)
            QVERIFY2(QFile::exists(file.first), qPrintable(file.first));
    }

    void readsWriterFile()
    {
        const QString file = segment("plain");
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(file.toStdString()));
        // A version of 1 is read with the same layout and recorded as 200.
        QCOMPARE(s.mVersion, 200);
        QVERIFY(std::fabs(s.mNorth - 55.0 * M_PI / 180.0) < 1e-12);
        QVERIFY(std::fabs(s.mWest - 5.0 * M_PI / 180.0) < 1e-12);
        QCOMPARE(s.mTexture.width, 64);
        QCOMPARE(s.mTexture.height, 32);
        QCOMPARE(s.mTexture.bits, 24);
        QCOMPARE(s.mProfile.width, 40);
        QCOMPARE(s.mProfile.bits, 16);
        // Big-endian PNG samples arrive as native signed heights.
        qint16 first, second;
        std::memcpy(&first, s.mProfile.data, 2);
        std::memcpy(&second, s.mProfile.data + 2 * 3, 2);
        QCOMPARE(int(first), -3);
        QCOMPARE(int(second), 0);
        QCOMPARE(s.mNSmooth, 3);
        freeAll(s);
    }

    void refusesWrongIdent_data()
    {
        QTest::addColumn<QByteArray>("ident");
        QTest::newRow("lower case") << QByteArray("mseg");
        QTest::newRow("one letter lower") << QByteArray("MSEg");
        QTest::newRow("other letter") << QByteArray("MSEH");
        QTest::newRow("zero byte") << QByteArray("MS\0G", 4);
    }

    void refusesWrongIdent()
    {
        QFETCH(QByteArray, ident);
        const QString file = copyOf("ident");
        QVERIFY(!file.isEmpty());
        QByteArray bytes = readAll(file);
        bytes.replace(0, 4, ident);
        QVERIFY(writeAll(file, bytes));
        CMapSegment s;
        QVERIFY(!s.ReadMapSegment(file.toStdString()));
        QCOMPARE(QString::fromStdString(s.mErrorText),
            QStringLiteral("CMapSegment::CheckIdent: wrong Ident-String"));
        QVERIFY(!s.mProfile.data);
    }

    void halvesSixteenBitProfiles_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        for (const Halving &h : halvings)
            QTest::newRow(h.row) << h.width << h.height << h.expectedWidth << h.expectedHeight;
    }

    void halvesSixteenBitProfiles()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        // The profile is a constant 1000 (see initTestCase).
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(segment(halvingName(width, height)).toStdString()));
        QTEST(int(s.mProfile.width), "expectedWidth");
        QTEST(int(s.mProfile.height), "expectedHeight");
        qint16 sample;
        std::memcpy(&sample, s.mProfile.data, 2);
        QCOMPARE(int(sample), 1000);
        // A PNG texture (type 3) comes as it is.
        QCOMPARE(s.mTexture.width, 8);
        freeAll(s);
    }

    void neverHalvesEightBitProfiles()
    {
        // An 8-bit profile of 1024 x 4 (see initTestCase).
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(segment("p8").toStdString()));
        QCOMPARE(s.mProfile.width, 1024);
        QCOMPARE(s.mProfile.bits, 8);
        // No graphics block: the record has no texture, the read still succeeds.
        QVERIFY(!s.mTexture.data);
        freeAll(s);
    }

    void readsRawProfileAsSixteenBit()
    {
        // A raw 3 x 2 part that claims 8 bits (see initTestCase).
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(segment("raw").toStdString()));
        QCOMPARE(s.mProfile.width, 3);
        QCOMPARE(s.mProfile.height, 2);
        QCOMPARE(s.mProfile.bits, 16);
        qint16 samples[6];
        std::memcpy(samples, s.mProfile.data, sizeof samples);
        QCOMPARE(int(samples[1]), -2);
        QCOMPARE(int(samples[2]), 300);
        QCOMPARE(int(samples[5]), -32768);
        freeAll(s);
    }

    void readsInfoKeywords()
    {
        // The info text of the "info" segment (see initTestCase).
        const QString file = segment("info");
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(file.toStdString()));
        QCOMPARE(s.mBColor[0], 0.1f);
        QCOMPARE(s.mBColor[2], 0.3f);
        // Two numbers change two values; the third keeps its default.
        QCOMPARE(s.mStartPos[0], 4.0f);
        QCOMPARE(s.mStartPos[1], 5.0f);
        QCOMPARE(s.mStartPos[2], 1.0f);
        QCOMPARE(s.mAmbientF, 0.0f);
        QVERIFY(s.mSeaLevel[0] && s.mSeaLevel[1]);
        // The five-field line is skipped, END stops before the last line.
        QCOMPARE(s.mNSmooth, 3);
        QCOMPARE(s.mOffsetZ, 1.0f);
        freeAll(s);
    }

    void readsKeywordsAfterOverlongInfoLines()
    {
        // The info text of the "long" segment (see initTestCase).
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(segment("long").toStdString()));
        QCOMPARE(s.mOffsetZ, 4.0f);
        QCOMPARE(s.mNSmooth, 6);
        freeAll(s);
    }

    void failsCleanlyOnTruncatedFiles()
    {
        const QByteArray whole = readAll(segment("trunc"));
        QVERIFY(whole.size() > 300);
        for (int length :
            {0, 3, 50, 107, 108, 115, 127, 128, 200, whole.size() / 2, whole.size() - 30}) {
            QVERIFY(writeAll(path("cut.g3vizi"), whole.left(length)));
            CMapSegment s;
            const bool ok = s.ReadMapSegment(path("cut.g3vizi").toStdString());
            if (length < 108)
                QVERIFY2(!ok, qPrintable(QString::number(length)));
            // Whatever was read, no usable profile comes from a cut-off PNG.
            QVERIFY2(!s.HasUsableProfile() || length >= whole.size() - 30,
                qPrintable(QString::number(length)));
            freeAll(s);
        }
    }

    void refusesLyingSizesAndOffsets_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<bool>("rawWidth");
        QTest::newRow("graphics offset past end") << 72 << qint32(1 << 30) << false;
        QTest::newRow("graphics offset negative") << 72 << qint32(-5) << false;
        QTest::newRow("profile offset past end") << 88 << qint32(0x7fffffff) << false;
        QTest::newRow("profile offset negative") << 88 << qint32(-100000) << false;
        QTest::newRow("info offset past end") << 112 << qint32(1 << 29) << false;
        QTest::newRow("info offset negative") << 112 << qint32(-1) << false;
        QTest::newRow("raw width huge") << 0 << qint32(0x7fffffff) << true;
        QTest::newRow("raw width negative") << 0 << qint32(-4) << true;
        QTest::newRow("raw width beyond the samples") << 0 << qint32(1000) << true;
    }

    void refusesLyingSizesAndOffsets()
    {
        QFETCH(int, field);
        QFETCH(qint32, value);
        QFETCH(bool, rawWidth);
        // A raw 2x2 profile and an info text (see initTestCase).
        const QString file = copyOf("lie");
        QVERIFY(!file.isEmpty());
        QByteArray bytes = readAll(file);
        const int profileOffset = qFromLittleEndian<qint32>(bytes.constData() + 88);
        putInt32(bytes, rawWidth ? profileOffset + 4 : field, value);
        QVERIFY(writeAll(file, bytes));
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(file.toStdString()));
        if (field == 88 || rawWidth)
            QVERIFY(!s.mProfile.data);
        else
            QVERIFY(s.HasUsableProfile());
        freeAll(s);
    }

    void keepsInfoValuesAcrossReads()
    {
        // "first" sets NSMOOTH 2, "second" OFFSETZ 3.
        const QString first = segment("first");
        const QString second = segment("second");
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(first.toStdString()));
        freeAll(s);
        QVERIFY(s.ReadMapSegment(second.toStdString()));
        QCOMPARE(s.mNSmooth, 2);
        QCOMPARE(s.mOffsetZ, 3.0f);
        freeAll(s);
    }

    void failsOnMissingFile()
    {
        CMapSegment s;
        QVERIFY(!s.ReadMapSegment(path("nothing.g3vizi").toStdString()));
    }
};

QTEST_GUILESS_MAIN(TestTerrainSegment)
#include "tst_terrainsegment.moc"
