// The terrain engine drawing into an off-screen frame under Xvfb's OpenGL: the programs
// compile and link, frames of a relief are read back, the per-frame animations count frames.
#include "../../TestFolders.h"
#include "TerrainFixtures.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/CGL_Texture.h"
#include "terrain3d/engine/CMap3DViewer.h"
#include "terrain3d/engine/Map3dlib.h"

#include <GL/glew.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace terrainfixtures;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

// Pixels whose blue clearly exceeds red: the water sheet over a grey or white scene.
int bluePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qBlue(p) > qRed(p) + 12)
                ++n;
        }
    return n;
}

// The water sheet's light: the spread of blue over its pixels, and the mean step between
// neighbouring water pixels of a row. Ripples spread widely in small steps; a flat sheet does
// not spread, and noise spreads in large steps.
struct Ripples
{
    int spread = 0;
    double step = 0;
};

Ripples ripples(const QImage &image)
{
    auto water = [](QRgb p) { return qBlue(p) > qRed(p) + 12; };
    QVector<int> blues;
    double steps = 0;
    int pairs = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (!water(p))
                continue;
            blues << qBlue(p);
            if (x + 1 < image.width() && water(image.pixel(x + 1, y))) {
                steps += qAbs(qBlue(image.pixel(x + 1, y)) - qBlue(p));
                ++pairs;
            }
        }
    Ripples r;
    if (blues.isEmpty())
        return r;
    std::sort(blues.begin(), blues.end());
    r.spread = blues.at(blues.size() * 95 / 100) - blues.at(blues.size() * 5 / 100);
    r.step = pairs ? steps / pairs : 0;
    return r;
}

bool uniform(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

class TestTerrainEngine : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QOffscreenSurface surface;
    QOpenGLContext context;
    std::unique_ptr<QOpenGLFramebufferObject> fbo;
    QString relief;

    QImage frame(Map3dlib &lib, int count = 1)
    {
        fbo->bind();
        glViewport(0, 0, kWidth, kHeight);
        for (int i = 0; i < count; ++i)
            lib.Draw(kWidth, kHeight);
        glFinish();
        return fbo->toImage();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        surface.create();
        QVERIFY(context.create());
        QVERIFY(context.makeCurrent(&surface));
        glewExperimental = GL_TRUE;
        glewInit();
        QVERIFY(glCreateProgram != nullptr);
        fbo = std::make_unique<QOpenGLFramebufferObject>(
            kWidth, kHeight, QOpenGLFramebufferObject::CombinedDepthStencil);
        QVERIFY(fbo->isValid());
        // West half sea (0 m), east half land (800 m) under a grey map picture.
        const QString texture = dir.filePath("grey.jpg");
        const QString profile = dir.filePath("profile.png");
        QVERIFY(writePicture(texture, 128, 128, QColor(90, 90, 90)));
        QVERIFY(writeProfilePng16(profile, 40, 40, [](int x, int) { return x < 20 ? 0 : 800; }));
        QJsonObject spec = terrainSpec(50.0, 49.0, 10.0, 8.5);
        spec["graphics"] = texture;
        spec["profile_png"] = profile;
        spec["info"] = "NSMOOTH\t2\n";
        relief = dir.filePath("halves.g3vizi");
        QVERIFY(writeSegment(relief, spec));
    }

    void programsCompileAndLink_data()
    {
        QTest::addColumn<int>("program");
        QTest::newRow("overlay") << 0;
        QTest::newRow("terrain") << 1;
        QTest::newRow("water") << 2;
    }

    void programsCompileAndLink()
    {
        QFETCH(int, program);
        const char *sources[3][2] = {{CGL_Sources::kOverlayVertex, CGL_Sources::kOverlayFragment},
            {CGL_Sources::kTerrainVertex, CGL_Sources::kTerrainFragment},
            {CGL_Sources::kWaterVertex, CGL_Sources::kWaterFragment}};
        const CGL_AttribBinding table[]
            = {{"aVertexPosition", 0}, {"aVertexNormal", 1}, {"aTextureCoord", 2}};
        const unsigned name = CGL_Shader::CreateProgram(
            sources[program][0], sources[program][1], table, program == 0 ? 2 : 3);
        QVERIFY(name != 0);
        glDeleteProgram(name);
        QVERIFY(CGL_Shader::LoadShader(GL_VERTEX_SHADER, "#version 330\nvoid main( {") == 0);
    }

    void drawsBlockAndWaterSheet()
    {
        Map3dlib lib;
        QVERIFY(!lib.Draw(kWidth, kHeight)); // no viewer before the first load
        QVERIFY(lib.ReadMapfile(relief.toStdString(),
            "background=1,1,1&textoffset=250&zoom=1.25&rotation=-45.0,0.0,22.5&language=de"));
        const QImage dry = frame(lib, 2);
        QVERIFY(!uniform(dry));
        QCOMPARE(bluePixels(dry), 0);
        // Level with the sea half at 0 m the sheet fights the surface for depth; 200 m is clear.
        lib.SetSeaLevel(200);
        const QImage wet = frame(lib, 25);
        QVERIFY2(bluePixels(wet) > 2000, qPrintable(QString::number(bluePixels(wet))));
        // The sheet shows its waves: light and dark bands, not one flat colour and not noise.
        const Ripples waves = ripples(wet);
        QVERIFY2(waves.spread > 20 && waves.step * 4 < waves.spread,
            qPrintable(QStringLiteral("spread %1, step %2").arg(waves.spread).arg(waves.step)));
        // The sheet covers the sea half only: raising it over the land (800 m) covers more.
        lib.SetSeaLevel(1000);
        const QImage flooded = frame(lib, 110);
        QVERIFY(bluePixels(flooded) > bluePixels(wet));
        QVERIFY(fbo->toImage().save(dir.filePath("frame.png")));
    }

    void animationsCountFrames()
    {
        Map3dlib lib;
        QVERIFY(lib.ReadMapfile(relief.toStdString(), "zoom=0.2&background=1,1,1&language=de"));
        CMap3DViewer *viewer = lib.Viewer();
        // The blend weight only exists once the first frame made the programs.
        lib.SetParam("phase=0.5");
        QCOMPARE(viewer->TerrainPhase(), 0.0f);
        frame(lib);
        lib.SetParam("phase=0.5");
        QCOMPARE(viewer->TerrainPhase(), 0.5f);
        // 0 to 250 m in steps of 10 m a frame.
        lib.SetSeaLevel(250);
        frame(lib, 24);
        QCOMPARE(viewer->CurrentWaterLevel(), 240.0f);
        frame(lib);
        QCOMPARE(viewer->CurrentWaterLevel(), 250.0f);
        // A status line disappears after exactly 100 drawn frames.
        lib.SetElevationScale(1.1f);
        QCOMPARE(
            QString::fromStdString(viewer->CurrentStatus()), QStringLiteral("Überhöhung:110%"));
        const QImage withText = frame(lib, 99);
        QVERIFY(!viewer->CurrentStatus().empty());
        frame(lib);
        QVERIFY(viewer->CurrentStatus().empty());
        const QImage withoutText = frame(lib);
        // White glyphs on a dark band at half the height, from x = 20 (the model is far away).
        auto darkInBand = [](const QImage &image) {
            int n = 0;
            for (int y = kHeight / 2 - 22; y < kHeight / 2 + 2; ++y)
                for (int x = 0; x < 120; ++x)
                    n += qRed(image.pixel(x, y)) < 80 ? 1 : 0;
            return n;
        };
        QVERIFY(darkInBand(withText) > 300);
        QCOMPARE(darkInBand(withoutText), 0);
    }

    // The status text comes as UTF-8 and the font has one glyph per Windows-1252 byte: each
    // umlaut is one glyph, so the line ends where the table's widths of those bytes say.
    void statusLineDrawsOneGlyphPerLetter()
    {
        Map3dlib lib;
        QVERIFY(lib.ReadMapfile(relief.toStdString(), "zoom=0.2&background=1,1,1&language=de"));
        lib.SetElevationScale(1.1f);
        QCOMPARE(QString::fromStdString(lib.Viewer()->CurrentStatus()),
            QStringLiteral("Überhöhung:110%"));
        const QImage image = frame(lib);
        // Dark glyph columns of the band from x = 20 on, up to the first wide gap.
        int last = -1;
        for (int x = 20; x < kWidth && (last < 0 || x - last < 12); ++x)
            for (int y = kHeight / 2 - 22; y < kHeight / 2 + 2; ++y)
                if (qRed(image.pixel(x, y)) < 80)
                    last = x;
        // Glyph advance: its width plus a spacing of 2; its quad adds a margin of 2 each side.
        const std::string bytes = "\xDC"
                                  "berh"
                                  "\xF6"
                                  "hung:110%";
        int x = 20;
        for (size_t i = 0; i + 1 < bytes.size(); ++i) {
            const int32_t *g = TerrainFont::kGlyphs[static_cast<unsigned char>(bytes[i])];
            x += g[2] - g[0] + 2;
        }
        const int32_t *g = TerrainFont::kGlyphs[int('%')];
        QVERIFY2(last >= x && last <= x + g[2] - g[0] + 4,
            qPrintable(QStringLiteral("line ends at %1, last glyph from %2").arg(last).arg(x)));
    }

    void colourMappedTgaIsRefusedWithoutFreeingTheCallersBytes_data()
    {
        QTest::addColumn<int>("cut");
        QTest::newRow("whole") << 0;
        QTest::newRow("pixels missing") << 3;
    }

    // The palette of such a file lies inside the bytes handed in; freeing it aborts the program.
    void colourMappedTgaIsRefusedWithoutFreeingTheCallersBytes()
    {
        QFETCH(int, cut);
        QByteArray tga(18, '\0');
        tga[1] = 1; // colour map present
        tga[2] = 1; // colour-mapped image
        tga[6] = 1; // 256 entries
        tga[7] = 24;
        tga[12] = 2;
        tga[14] = 2;
        tga[16] = 8;
        tga[17] = 0x20;
        tga += QByteArray(768, '\x40') + QByteArray(4, '\x01');
        tga.chop(cut);
        CGL_Texture texture;
        QVERIFY(!texture.LoadTextureTgaMem(reinterpret_cast<const unsigned char *>(tga.constData()),
            size_t(tga.size()), GL_LINEAR));
        QCOMPARE(texture.mBits, 0);
    }

    void failedLoadDoesNotDisableLaterLoads()
    {
        const QString broken = dir.filePath("broken.g3vizi");
        QVERIFY(writeAll(broken, QByteArray("MSEX") + QByteArray(200, '\0')));
        Map3dlib lib;
        QVERIFY(!lib.ReadMapfile(broken.toStdString(), ""));
        QVERIFY(lib.Viewer()->LoadFailed());
        QVERIFY(lib.ReadMapfile(relief.toStdString(), ""));
        QVERIFY(!lib.Viewer()->LoadFailed());
        // A relief without a profile is a failed load, not a mesh of nothing.
        QJsonObject spec = terrainSpec(1, 0, 1, 0);
        spec["graphics"] = dir.filePath("grey.jpg");
        QVERIFY(writeSegment(dir.filePath("flat.g3vizi"), spec));
        // Nothing of the block loaded before stays in the view (black background), right of
        // the status line: not after a relief without a profile, nor after a missing one.
        const auto litBesideStatus = [this, &lib] {
            const QImage after = frame(lib);
            int lit = 0;
            for (int y = kHeight / 4; y < 3 * kHeight / 4; ++y)
                for (int x = kWidth / 2; x < 3 * kWidth / 4; ++x)
                    lit += qGray(after.pixel(x, y)) > 10 ? 1 : 0;
            return lit;
        };
        QVERIFY(!lib.ReadMapfile(dir.filePath("flat.g3vizi").toStdString(), ""));
        QCOMPARE(litBesideStatus(), 0);
        QVERIFY(lib.ReadMapfile(relief.toStdString(), ""));
        QVERIFY(litBesideStatus() > 1000);
        QVERIFY(!lib.ReadMapfile(dir.filePath("missing.g3vizi").toStdString(), ""));
        QCOMPARE(litBesideStatus(), 0);
    }

    void drawsSampleRelief()
    {
        // Run by the sample-data test with the generated edition present.
        const QByteArray sample = qgetenv("TERRAIN_SAMPLE_RELIEF");
        if (sample.isEmpty())
            QSKIP("the sample relief runs as its own test");
        Map3dlib lib;
        QVERIFY(lib.ReadMapfile(sample.toStdString(),
            "background=0.2,0.2,0.25&zoom=1.25&rotation=-45.0,0.0,22.5&language=de"));
        const QImage dry = frame(lib, 2);
        QVERIFY(!uniform(dry));
        lib.SetSeaLevel(0);
        lib.SetElevationScale(3.0f);
        const QImage wet = frame(lib, 120);
        QVERIFY(bluePixels(wet) > bluePixels(dry));
        lib.SetElevationScale(3.0f);
        const QImage shot = frame(lib, 1);
        QVERIFY(shot.save(testtools::buildPath("tests/terrain3d-engine.png")));
    }
};

QTEST_MAIN(TestTerrainEngine)
#include "tst_terrainengine.moc"
