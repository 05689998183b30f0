// The block diagram's mesh, matrices, model transform, parameter string and status texts:
// everything of the terrain engine that needs no GL context.
#include "imagelib/RAro3Z.h"
#include "terrain3d/engine/C3dfViewer.h"
#include "terrain3d/engine/CGL_HeightMap.h"
#include "terrain3d/engine/CGL_Matrix4.h"
#include "terrain3d/engine/CGL_Shader.h"
#include "terrain3d/engine/CGL_Texture.h"
#include "terrain3d/engine/CMap3DViewer.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

// The helpers and tables write angles in degrees, while LatLongBox takes radians.
constexpr double kDeg = M_PI / 180.0;

// A 16-bit profile of w x h samples, all value.
struct Profile
{
    // Owns the heights that rect points at. The vector keeps its size after construction, so a
    // test may change single samples later and BuildMesh sees the new values.
    std::vector<qint16> samples;
    RAro3Z::CDataRect rect;
    Profile(int w, int h, qint16 value)
        : samples(size_t(w * h), value)
    {
        // A borrowed pointer: rect reads the vector's own buffer, two bytes for each sample.
        rect.data = reinterpret_cast<unsigned char *>(samples.data());
        rect.width = w;
        rect.height = h;
        rect.bits = 16;
    }
    // This body runs before the members are destroyed, so rect goes away with a null pointer and
    // the vector alone releases the buffer.
    ~Profile() { rect.data = nullptr; }
};

// Takes degrees in the order north, south, east, west. For example, box(1, -1, 4, 0) is two
// degrees high and four degrees wide.
LatLongBox box(double north, double south, double east, double west)
{
    LatLongBox b;
    b.north = north * kDeg;
    b.south = south * kDeg;
    b.east = east * kDeg;
    b.west = west * kDeg;
    return b;
}

// The tolerance is absolute, so calls pass their own eps when the expected value is far from 1, as
// with the tiny height scale or the inverse of 10000. A NaN fails, because no comparison with it
// is true.
bool near(float a, float b, float eps = 1e-4f)
{
    return std::fabs(a - b) <= eps;
}

} // namespace

// Each test function builds its own maps and viewers, so none depends on what another left behind.
// A slot ending in _data fills the table for the slot of the same name, which Qt Test then runs
// once for each row.
class TestTerrainMesh : public QObject
{
    Q_OBJECT

private slots:
    void groundWidthTwiceHeightSpansTwoToOne()
    {
        // At the equator one degree east spans as much ground as one degree north.
        CGL_HeightMap map;
        // Two degrees high over four degrees wide gives the aspect 2 / 4 = 0.5. The ground width
        // is 4 * 111.226 = 444.9 km, so the height scale checked below is 0.2 / 444.9, about
        // 0.00045.
        map.SetLongLati(box(1, -1, 4, 0));
        QVERIFY(near(map.mAspect, 0.5f));
        Profile p(5, 3, 0);
        QVERIFY(map.BuildMesh(p.rect, 0));
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // Positions are packed as x, y, z, hence the step of three.
        for (size_t k = 0; k < map.mPositions.size(); k += 3) {
            minX = std::min(minX, map.mPositions[k]);
            maxX = std::max(maxX, map.mPositions[k]);
            minY = std::min(minY, map.mPositions[k + 1]);
            maxY = std::max(maxY, map.mPositions[k + 1]);
        }
        QVERIFY(near(minX, -100) && near(maxX, 100));
        QVERIFY(near(minY, -50) && near(maxY, 50));
        // Height scale: 0.2 model units per metre over the ground width in km.
        QVERIFY(near(map.mHeightScale, float(0.2 / (4 * 111.2262638888889)), 1e-9f));
        // Loaded again with a square box, the water sheet and the bottom plate take its shape.
        map.Clear();
        map.SetLongLati(box(1, -1, 2, 0));
        // The same profile is used again, so a difference from the first build can only come from
        // the new box.
        QVERIFY(map.BuildMesh(p.rect, 0));
        QVERIFY(near(map.mAspect, 1.0f));
        // Index 3 is the x of the second vertex. With the aspect going from 0.5 to 1 the bottom
        // plate ends at 50, where the first mesh reached 100, and the water sheet stands one unit
        // further out.
        QVERIFY(near(map.mWaterSurface->positions[3], 51.0f));
        QVERIFY(near(map.mBottomQuads->positions[3], 50.0f));
    }

    void flatProfileHasUpwardNormalsAtSeaLevel()
    {
        CGL_HeightMap map;
        map.SetLongLati(box(50, 48, 12, 8));
        Profile p(6, 5, 0);
        // Eight smoothing passes must leave a flat surface alone: the average of equal upward
        // normals is the same normal again.
        QVERIFY(map.BuildMesh(p.rect, 8));
        for (size_t k = 0; k < map.mNormals.size(); k += 3) {
            QCOMPARE(map.mNormals[k + 2], 1.0f);
            // QCOMPARE's tolerance for floats is relative, so a comparison with 0 passes only for
            // an exact zero.
            QCOMPARE(map.mPositions[k + 2], 0.0f);
        }
        // A failed QVERIFY leaves the function, which keeps the next line from following a null
        // pointer.
        QVERIFY(map.mWaterSurface);
        QCOMPARE(map.mWaterSurface->positions[2], 0.0f);
    }

    void smoothingOfThreeByThreeAveragesTheCentre()
    {
        CGL_HeightMap map;
        map.SetLongLati(box(1, -1, 1, -1));
        // A 3 x 3 grid has a single inner point, index 4; the other eight lie on the border.
        Profile p(3, 3, 0);
        // A raised centre: its own normal points up, then smoothing averages it with eight
        // border normals (0, 0, 1).
        p.samples[4] = qint16(1000.0f / map.mHeightScale);
        QVERIFY(map.BuildMesh(p.rect, 0));
        const float *c = &map.mNormals[3 * 4];
        QVERIFY(near(c[0], 0) && near(c[1], 0) && near(c[2], 1));
        // A tilted centre: unsmoothed it leans, one pass pulls it towards the border normals.
        p.samples[4] = 0;
        p.samples[5] = qint16(30.0f / map.mHeightScale); // column 2 (east), row 1
        CGL_HeightMap tilted;
        tilted.SetLongLati(box(1, -1, 1, -1));
        QVERIFY(tilted.BuildMesh(p.rect, 0));
        // Floats 12 to 14 are the normal of vertex 4, the centre, taken before any smoothing as
        // the input for the expected value below.
        const float raw[3] = {tilted.mNormals[12], tilted.mNormals[13], tilted.mNormals[14]};
        CGL_HeightMap smoothed;
        smoothed.SetLongLati(box(1, -1, 1, -1));
        QVERIFY(smoothed.BuildMesh(p.rect, 1));
        // The expected result is the centre's own normal plus eight times (0, 0, 1). Dividing by
        // nine is unnecessary, since Normalize cancels a common factor. A raw normal of (0.6, 0,
        // 0.8) would give (0.6, 0, 8.8) and, normalised, about (0.068, 0, 0.998).
        CGL_Vector3 sum(raw[0], raw[1], raw[2] + 8);
        sum.Normalize();
        QVERIFY(near(smoothed.mNormals[12], sum.x) && near(smoothed.mNormals[14], sum.z));
        // Makes sure the raw normal really leans. If it pointed straight up, the smoothed one
        // would match the expected sum even without a smoothing pass.
        QVERIFY(std::fabs(raw[2] - 1.0f) > 1e-3f);
        // Border normals never change.
        QCOMPARE(smoothed.mNormals[3 * 5 + 2], 1.0f);
    }

    void textureCoordinatesStopShortOfOne()
    {
        CGL_HeightMap map;
        map.SetLongLati(box(1, -1, 1, -1));
        Profile p(4, 2, 0);
        QVERIFY(map.BuildMesh(p.rect, 0));
        // Column i of 4 gets i / 4, not i / 3, so the last column ends at 0.75.
        const float expected[4] = {0.0f, 0.25f, 0.5f, 0.75f};
        // Vertices run column by column, unlike the samples, which run row by row. With two rows,
        // column i starts at vertex i * 2, and each vertex has two texture floats.
        for (int i = 0; i < 4; ++i)
            QVERIFY(near(map.mTexCoords[size_t(2 * (i * 2))], expected[i], 1e-6f));
        // Vertex 1 is the second row of the first column, so its second coordinate is 1 / 2.
        QVERIFY(near(map.mTexCoords[size_t(2 * 1 + 1)], 0.5f, 1e-6f));
    }

    void wallsAndBottomCloseTheBlock()
    {
        CGL_HeightMap map;
        map.SetLongLati(box(1, -1, 1, -1));
        Profile p(4, 3, 100);
        QVERIFY(map.BuildMesh(p.rect, 0));
        // n edge points give n - 1 quads of 4 vertices: west/east 3 points, south/north 4.
        QCOMPARE(map.mWallQuads[0]->mVindex, 8);
        QCOMPARE(map.mWallQuads[2]->mVindex, 12);
        // Index 8 is the z of the wall's third vertex. It lies at the same depth as the bottom
        // plate checked below, which is what closes the block.
        QCOMPARE(map.mWallQuads[0]->positions[8], -10.0f);
        QCOMPARE(map.mWallQuads[0]->normals[1], 1.0f);
        // The bottom is one quad, however many samples the profile has.
        QCOMPARE(map.mBottomQuads->mVindex, 4);
        QCOMPARE(map.mBottomQuads->positions[2], -10.0f);
    }

    void refusesProfilesThatCannotSpanABlock_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("one column") << 1 << 5;
        QTest::newRow("one row") << 5 << 1;
        QTest::newRow("empty") << 0 << 0;
    }

    void refusesProfilesThatCannotSpanABlock()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        CGL_HeightMap map;
        map.SetLongLati(box(1, -1, 1, -1));
        // At least one real sample is allocated, so data points at a valid buffer and the refusal
        // has to come from the sizes set below, not from missing data.
        Profile p(std::max(width, 1), std::max(height, 1), 0);
        p.rect.width = width;
        p.rect.height = height;
        QVERIFY(!map.BuildMesh(p.rect, 0));
        // A rect that was never filled must also be refused with false.
        RAro3Z::CDataRect none;
        QVERIFY(!map.BuildMesh(none, 0));
    }

    void heightExaggerationReachesTwoInSeventyFrames()
    {
        C3dfViewer viewer;
        // Sets only the goal. The shown scale moves towards it with each StepScale call.
        viewer.SetTargetScale(1, 1, 2);
        int frames = 0;
        // The limit of 1000 ends the loop if the scale never arrives, so the test then fails on
        // the frame count instead of hanging.
        while (viewer.ShownScale()[2] < 2.0f && frames < 1000) {
            viewer.StepScale();
            ++frames;
        }
        // Seventy frames for a rise from 1 to 2 make about 0.0143 per frame on average.
        QCOMPARE(frames, 70);
        QCOMPARE(viewer.ShownScale()[2], 2.0f);
        viewer.SetTargetScale(1, 1, 1);
        // One step is enough to see that the scale also moves downwards when the goal lies below
        // it.
        viewer.StepScale();
        QVERIFY(viewer.ShownScale()[2] < 2.0f);
    }

    void modelTransformScalesTurnsThenMoves()
    {
        C3dfViewer viewer;
        viewer.SetRotation(0, 0, 90);
        viewer.SetTranslation(5, 0);
        // The zoom does not stretch the model: the point below still lies 10 from the axis after
        // turning, and the zoom shows only in the distance of 200.
        viewer.MultiplyZoom(2);
        const CGL_Vector3 p = viewer.ModelTransform(false).TransformPoint({10, 0, 0});
        // Turned about z by 90 degrees to (0, 10), moved by 5 in x and 200 away.
        QVERIFY(near(p.x, 5, 1e-3f) && near(p.y, 10, 1e-3f) && near(p.z, -200, 1e-3f));
        // A drag of 10 in x takes 0.75 off the translation, leaving 5 - 0.75 = 4.25.
        viewer.DragTranslation(10, 0);
        QVERIFY(near(viewer.TranspX(), 5 - 0.75f));
    }

    void invertsMatrices()
    {
        CGL_Matrix4 affine;
        affine.Rotate(30, 0, 0, 1);
        affine.Scale(2, 3, 4);
        affine.Translate(1, 2, 3);
        const CGL_Matrix4 back = CGL_Matrix4::Multiply(affine.Inverted(), affine);
        // In a 4 x 4 matrix of 16 floats the diagonal has the indices 0, 5, 10 and 15, the
        // multiples of five.
        for (int k = 0; k < 16; ++k)
            QVERIFY(near(back.m[k], (k % 5 == 0) ? 1.0f : 0.0f));

        CGL_Matrix4 projective;
        // A perspective matrix has a bottom row other than (0, 0, 0, 1), so this needs a general
        // inverse. The product is taken in the opposite order from the affine case, and the looser
        // tolerance allows for float rounding with terms in the hundreds.
        projective.Perspective(45, 1.5f, 1, 2000);
        projective.Translate(0, 0, -400);
        const CGL_Matrix4 back2 = CGL_Matrix4::Multiply(projective, projective.Inverted());
        for (int k = 0; k < 16; ++k)
            QVERIFY(near(back2.m[k], (k % 5 == 0) ? 1.0f : 0.0f, 1e-3f));

        CGL_Matrix4 singular;
        singular.Scale(1, 0, 1);
        // A matrix without an inverse yields the identity, so a caller can't tell this case from a
        // real inverse by the result alone.
        QVERIFY(singular.Inverted().IsIdentity());
        // A determinant of at most 0.00001 counts as none; one a little above inverts.
        CGL_Matrix4 nearlySingular;
        // The determinant is 1 * 0.000005 * 1, half the limit. The thin matrix below has 0.0001,
        // ten times the limit.
        nearlySingular.Scale(1, 0.000005f, 1);
        QVERIFY(nearlySingular.Inverted().IsIdentity());
        CGL_Matrix4 thin;
        thin.Scale(1, 0.0001f, 1);
        // The expected element is 1 / 0.0001 = 10000; a tolerance of 1 is one part in ten
        // thousand.
        QVERIFY(near(thin.Inverted().m[5], 10000.0f, 1.0f));
        CGL_Matrix4 singularGeneral;
        singularGeneral.m[3] = 1; // bottom row no longer (0, 0, 0, 1)
        singularGeneral.m[15] = 0;
        // The last column is now all zeros, which makes the determinant 0. The identity must come
        // back for this bottom row too.
        singularGeneral.m[0] = 0;
        QVERIFY(singularGeneral.Inverted().IsIdentity());
    }

    void parsesParameterStrings_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<float>("zoom");
        QTest::addColumn<float>("rotationX");
        QTest::addColumn<float>("backgroundRed");
        QTest::addColumn<QString>("language");
        // Each zoom item multiplies the current zoom, so 1 * 2 * 2 = 4. Columns that a row doesn't
        // address hold the defaults: zoom 1, rotation 0, background red 0, language "en".
        QTest::newRow("two zooms multiply") << "zoom=2&zoom=2" << 4.0f << 0.0f << 0.0f << "en";
        // A list that is too short is dropped whole; a partial use would show here as a rotation
        // of 10.
        QTest::newRow("rotation of two numbers ignored")
            << "rotation=10,20" << 1.0f << 0.0f << 0.0f << "en";
        QTest::newRow("rotation set")
            << "rotation=-45.0,0.0,22.5" << 1.0f << -45.0f << 0.0f << "en";
        QTest::newRow("background of two numbers ignored")
            << "background=1,1" << 1.0f << 0.0f << 0.0f << "en";
        QTest::newRow("background") << "background=0.5,1,1,7" << 1.0f << 0.0f << 0.5f << "en";
        // The language is stored as written. Only the status texts treat "DE" as English, because
        // they look for lower-case "de".
        QTest::newRow("upper-case language is English")
            << "language=DE" << 1.0f << 0.0f << 0.0f << "DE";
        // Only the malformed item is dropped; the language item after it still takes effect.
        QTest::newRow("two equals signs ignored")
            << "zoom=2=3&language=de" << 1.0f << 0.0f << 0.0f << "de";
        // A zoom that is not a number reads as 0 and still multiplies, which brings the zoom to 0.
        QTest::newRow("empty items and unknown commands")
            << "&&Zoom=3&foo=1&zoom=abc" << 0.0f << 0.0f << 0.0f << "en";
    }

    void parsesParameterStrings()
    {
        QFETCH(QString, parameters);
        CMap3DViewer viewer;
        viewer.ParseParams(parameters.toStdString());
        QTEST(viewer.Scene().Zoom(), "zoom");
        QTEST(viewer.Scene().Rotation()[0], "rotationX");
        QTEST(viewer.Background()[0], "backgroundRed");
        QTEST(QString::fromStdString(viewer.Language()), "language");
    }

    void phaseTwoItemSetsAndClears()
    {
        CMap3DViewer viewer;
        viewer.ParseParams("phase2=/x/y.g3vizi");
        QCOMPARE(QString::fromStdString(viewer.Phase2File()), QStringLiteral("/x/y.g3vizi"));
        // Without an equals sign the item leaves the stored path alone; with one and an empty
        // value, as below, it clears the path.
        viewer.ParseParams("phase2");
        QCOMPARE(QString::fromStdString(viewer.Phase2File()), QStringLiteral("/x/y.g3vizi"));
        viewer.ParseParams("phase2=");
        QVERIFY(viewer.Phase2File().empty());
    }

    void reloadCompoundsTheStoredZoomOnce()
    {
        // A missing file fails after the parameters have been applied.
        CMap3DViewer viewer;
        QVERIFY(!viewer.ReadMapfile("/nonexistent/a.g3vizi", "zoom=1.25"));
        QCOMPARE(viewer.Scene().Zoom(), 1.25f);
        QVERIFY(!viewer.ReadMapfile("/nonexistent/a.g3vizi", "zoom=1.25"));
        // 1.25 * 1.25 = 1.5625. The check after the first load shows that one load applies the
        // item only once, as a second application would already have given this value there.
        QCOMPARE(viewer.Scene().Zoom(), 1.5625f);
    }

    void statusTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("event");
        QTest::addColumn<float>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("sea level de")
            << "de" << int(CMap3DViewer::STATUS_SEA_LEVEL) << 100.0f << "Meeresspiegel: 100m";
        QTest::newRow("sea level en")
            << "en" << int(CMap3DViewer::STATUS_SEA_LEVEL) << -250.0f << "Sea level: -250m";
        QTest::newRow("sea off de")
            << "de" << int(CMap3DViewer::STATUS_SEA_OFF) << 0.0f << "Meeresspiegel: aus";
        // Any language other than "de" falls back to English, here the unknown "xx".
        QTest::newRow("sea off en")
            << "xx" << int(CMap3DViewer::STATUS_SEA_OFF) << 0.0f << "Sea level: off";
        QTest::newRow("elevation de")
            << "de" << int(CMap3DViewer::STATUS_ELEVATION) << 1.1f << "Überhöhung:110%";
        QTest::newRow("elevation en")
            << "en" << int(CMap3DViewer::STATUS_ELEVATION) << 1.5f << "Elevation scale:150%";
        QTest::newRow("reset de") << "de" << int(CMap3DViewer::STATUS_RESET) << 0.0f
                                  << "Modell zurückgesetzt";
        QTest::newRow("reset en") << "DE" << int(CMap3DViewer::STATUS_RESET) << 0.0f
                                  << "Model resetted";
        QTest::newRow("rotation on de")
            << "de" << int(CMap3DViewer::STATUS_ROTATE_ON) << 0.0f << "Drehen aktiviert";
        QTest::newRow("rotation off en")
            << "en" << int(CMap3DViewer::STATUS_ROTATE_OFF) << 0.0f << "Rotation off";
    }

    void statusTexts()
    {
        QFETCH(QString, language);
        QFETCH(int, event);
        QFETCH(float, value);
        CMap3DViewer viewer;
        // The language goes in through the parameter string, the same way a caller sets it.
        viewer.ParseParams(("language=" + language).toStdString());
        QTEST(
            QString::fromStdString(viewer.StatusText(CMap3DViewer::EStatus(event), value)), "text");
    }

    void firstLoadShowsEnglishResetText()
    {
        CMap3DViewer viewer;
        viewer.ReadMapfile("/nonexistent/a.g3vizi", "language=de");
        // The reset text is made before this call's language item counts, so the first load still
        // uses the default "en". The second load finds the "de" that the first one stored.
        QCOMPARE(QString::fromStdString(viewer.CurrentStatus()), QStringLiteral("Model resetted"));
        viewer.ReadMapfile("/nonexistent/a.g3vizi", "language=de");
        QCOMPARE(
            QString::fromStdString(viewer.CurrentStatus()), QStringLiteral("Modell zurückgesetzt"));
        QCOMPARE(viewer.StatusCountdown(), 100);
    }

    void seaLevelAndRotationSwitches()
    {
        CMap3DViewer viewer;
        viewer.ParseParams("language=de");
        viewer.SetSeaLevel(300);
        QVERIFY(viewer.IsSeaLevelOn());
        // SwitchSeaLevel returns the new state, false for off. The level itself is kept, so
        // switching on again shows 300m.
        QVERIFY(!viewer.SwitchSeaLevel());
        QCOMPARE(
            QString::fromStdString(viewer.CurrentStatus()), QStringLiteral("Meeresspiegel: aus"));
        QVERIFY(viewer.SwitchSeaLevel());
        QCOMPARE(
            QString::fromStdString(viewer.CurrentStatus()), QStringLiteral("Meeresspiegel: 300m"));
        viewer.SwitchRotation();
        QVERIFY(viewer.IsRotating());
        // SetMouseMode hands back its argument even when it doesn't store it: after 7 the mode
        // reads 3, and after 0 it stays at 2.
        QCOMPARE(viewer.SetMouseMode(7), 7);
        QCOMPARE(viewer.GetMouseMode(), 3);
        viewer.SetMouseMode(2);
        QCOMPARE(viewer.GetMouseMode(), 2);
        viewer.SetMouseMode(0);
        QCOMPARE(viewer.GetMouseMode(), 2);
        viewer.Translate(10, 0);
        QVERIFY(near(viewer.Scene().TranspX(), 2.25f));
    }

    // Every draw of the generator stays in its wave's range, whatever the generator's state.
    void waveTableStaysInRange()
    {
        CGL_ShaderWater water;
        // The table is random, so it is drawn 200 times to give values near the ends of the ranges
        // a chance to appear.
        for (int round = 0; round < 200; ++round) {
            water.CreateWaves();
            QVERIFY(water.mWavePhase >= 0.0f && water.mWavePhase <= 3.141f);
            for (const CGL_Wave &w : water.mWaves) {
                QCOMPARE(w.posX, 0.5f);
                QCOMPARE(w.posY, 0.5f);
                QVERIFY2(w.frequency >= 50.0f && w.frequency <= 100.0f,
                    qPrintable(QString::number(w.frequency)));
                QVERIFY(w.centreX >= 0.0f && w.centreX <= 1.0f);
                QVERIFY(w.centreY >= 0.0f && w.centreY <= 1.0f);
                // The small addition leaves room for float rounding at the upper end of the range.
                QVERIFY(w.radiusX >= 0.1f && w.radiusX <= 0.3f + 1e-6f);
                QVERIFY(w.radiusY >= 0.1f && w.radiusY <= 0.3f + 1e-6f);
                QVERIFY(w.angleA >= 0.0f && w.angleA <= float(M_PI));
                QVERIFY(w.angleB >= 0.0f && w.angleB <= float(M_PI));
                QVERIFY(w.speedA >= 0.001f && w.speedA <= 0.002f + 1e-7f);
                QVERIFY(w.speedB >= 0.001f && w.speedB <= 0.002f + 1e-7f);
            }
        }
    }

    void statusFontConvertsToWindows1252()
    {
        CGL_FontTableau font;
        font.mConvertUtf8 = true;
        const std::string bytes = font.GlyphBytes("Überhöhung:");
        // The text has 11 characters but 13 bytes in UTF-8, since both umlauts take two. A count
        // of 11 shows that each became one byte.
        QCOMPARE(int(bytes.size()), 11);
        // 220 is 0xDC, the Windows-1252 code of Ü. The cast is needed because plain char may be
        // signed and would then give a negative number.
        QCOMPARE(int(static_cast<unsigned char>(bytes[0])), 220);
        // Every byte of the text has a glyph in the built-in table.
        for (unsigned char c : bytes)
            QVERIFY(TerrainFont::kGlyphs[c][2] > TerrainFont::kGlyphs[c][0]);
        // Elements 0 and 2 of an entry bound the glyph in one direction, 1 and 3 in the other, so
        // the letter A is 16 high.
        QCOMPARE(TerrainFont::kGlyphs[int('A')][3] - TerrainFont::kGlyphs[int('A')][1], 16);
        QCOMPARE(TerrainFont::kGlyphs[1][2], 0);
    }
};

QTEST_GUILESS_MAIN(TestTerrainMesh)
#include "tst_terrainmesh.moc"
