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

    // A segment with a JPEG texture, a 16-bit PNG profile of w x h and the given info text.
    QString pngSegment(
        const QString &name, int w, int h, const QString &info = QString(), int version = 2)
    {
        const QString texture = path(name + "-tex.jpg");
        const QString profile = path(name + "-prof.png");
        if (!writePicture(texture, 64, 32, QColor(200, 40, 40))
            || !writeProfilePng16(profile, w, h, [](int x, int y) { return (x + y) % 7 - 3; }))
            return QString();
        QJsonObject spec = terrainSpec(55.0, 47.0, 15.0, 5.0);
        spec["graphics"] = texture;
        spec["profile_png"] = profile;
        spec["version"] = version;
        if (!info.isEmpty())
            spec["info"] = info;
        const QString out = path(name + ".g3vizi");
        return writeSegment(out, spec) ? out : QString();
    }

    static void freeAll(CMapSegment &s)
    {
        CMapSegment::FreeImage(s.mTexture);
        CMapSegment::FreeImage(s.mProfile);
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void readsWriterFile()
    {
        const QString file = pngSegment("plain", 40, 30, "NSMOOTH\t3\n", 1);
        QVERIFY(!file.isEmpty());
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
        const QString file = pngSegment("ident", 4, 4);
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
        QTest::newRow("1024 to 256") << 1024 << 1024 << 256 << 256;
        QTest::newRow("1026 once to 513") << 1026 << 1026 << 513 << 513;
        QTest::newRow("200x300 unchanged") << 200 << 300 << 200 << 300;
        QTest::newRow("odd height stops") << 600 << 301 << 600 << 301;
    }

    void halvesSixteenBitProfiles()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QString texture = path("h-tex.png");
        const QString profile = path("h-prof.png");
        QVERIFY(writePicture(texture, 8, 8, Qt::green));
        // Constant 1000 survives the 2x2 averaging; the byte swap must come first.
        QVERIFY(writeProfilePng16(profile, width, height, [](int, int) { return 1000; }));
        QJsonObject spec = terrainSpec(1, 0, 1, 0);
        spec["graphics"] = texture;
        spec["profile_png"] = profile;
        QVERIFY(writeSegment(path("h.g3vizi"), spec));
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(path("h.g3vizi").toStdString()));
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
        const QString profile = path("p8.png");
        QVERIFY(writeProfilePng8(profile, 1024, 4, 7));
        QJsonObject spec = terrainSpec(1, 0, 1, 0);
        spec["profile_png"] = profile;
        QVERIFY(writeSegment(path("p8.g3vizi"), spec));
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(path("p8.g3vizi").toStdString()));
        QCOMPARE(s.mProfile.width, 1024);
        QCOMPARE(s.mProfile.bits, 8);
        // No graphics block: the record has no texture, the read still succeeds.
        QVERIFY(!s.mTexture.data);
        freeAll(s);
    }

    void readsRawProfileAsSixteenBit()
    {
        QJsonObject spec = terrainSpec(1, 0, 1, 0);
        spec["profile"] = QJsonObject {{"width", 3}, {"height", 2}, {"bits", 8},
            {"samples", QJsonArray {1, -2, 300, 4, 5, -32768}}};
        QVERIFY(writeSegment(path("raw.g3vizi"), spec));
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(path("raw.g3vizi").toStdString()));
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
        const QString info = QStringLiteral("BCOLOR\t0.1,0.2,0.3,0.4\n"
                                            "STARTPOS\t4,5\n"
                                            "AMBIENTF\tabc\n"
                                            "SEALEVEL\t1\n"
                                            "LABEL\tNSMOOTH\t9\t0\t0\n"
                                            "NSMOOTH\t3\n"
                                            "OFFSETZ\n"
                                            "END\t\n"
                                            "NSMOOTH\t5\n");
        const QString file = pngSegment("info", 4, 4, info);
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

    void failsCleanlyOnTruncatedFiles()
    {
        const QString file = pngSegment("trunc", 50, 40, "NSMOOTH\t2\n");
        const QByteArray whole = readAll(file);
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
        QJsonObject spec = terrainSpec(1, 0, 1, 0);
        spec["profile"]
            = QJsonObject {{"width", 2}, {"height", 2}, {"samples", QJsonArray {1, 2, 3, 4}}};
        spec["info"] = "NSMOOTH\t2\n";
        QVERIFY(writeSegment(path("lie.g3vizi"), spec));
        QByteArray bytes = readAll(path("lie.g3vizi"));
        const int profileOffset = qFromLittleEndian<qint32>(bytes.constData() + 88);
        putInt32(bytes, rawWidth ? profileOffset + 4 : field, value);
        QVERIFY(writeAll(path("lie.g3vizi"), bytes));
        CMapSegment s;
        QVERIFY(s.ReadMapSegment(path("lie.g3vizi").toStdString()));
        if (field == 88 || rawWidth)
            QVERIFY(!s.mProfile.data);
        else
            QVERIFY(s.HasUsableProfile());
        freeAll(s);
    }

    void keepsInfoValuesAcrossReads()
    {
        const QString first = pngSegment("first", 4, 4, "NSMOOTH\t2\n");
        const QString second = pngSegment("second", 4, 4, "OFFSETZ\t3\n");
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
