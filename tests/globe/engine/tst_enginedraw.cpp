// The engine's start-up and drawing on data made here: base pictures of 50 coloured tiles,
// a halo picture and a logo. Fonts are left out; their loaders only report.
#include "GlTestContext.h"

#include "EngineTestTools.h"
#include "engine/CG3D_Engine.h"
#include "engine/ScreenCapture.h"
#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_Object.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Common picture size of the tests. init() sets this window size again before every test function
// and data row, and the tests that resize the context return to it before their first check.
const int kWidth = 320, kHeight = 240;

// A distinct colour for each of the 50 tiles, far enough apart to survive JPEG.
QColor tileColour(int column, int row, bool second = false)
{
    // Red steps by 23 per column (20 to 227) and green by 40 per row, so the colour of a
    // neighbouring tile is at least 23 off in one channel and fails the tolerance of 12 in near().
    // The second set runs green backwards and swaps blue 200 for 60, which tells the two pictures
    // apart at any tile.
    const int r = 20 + 23 * column;
    const int g = second ? 230 - 40 * row : 30 + 40 * row;
    const int b = second ? 60 : 200;
    return QColor(r, g, b);
}

// Paints a grid of 10 x 5 tiles with the colours of tileColour() and saves it as JPEG. Returns
// false if the file cannot be written, which the callers check.
bool writeBasePicture(const QString &path, int width, int height, bool second = false)
{
    QImage image(width, height, QImage::Format_RGB888);
    // Whole-number division gives the tile size: 405 x 203 yields 40 x 40, the same as 400 x 200.
    const int w = width / 10, h = height / 5;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels left over at the right and bottom join the last tile: at width 405, x = 402
            // gives 402 / 40 = 10, which is cut to column 9.
            const int c = std::min(x / w, 9), r = std::min(y / h, 4);
            image.setPixelColor(x, y, tileColour(c, r, second));
        }
    return image.save(path, "JPEG", 95);
}

// Compares red, green and blue one by one and ignores alpha. The tolerance takes up the small
// colour changes of JPEG.
bool near(const std::array<int, 4> &p, const QColor &c, int tolerance = 12)
{
    return std::abs(p[0] - c.red()) <= tolerance && std::abs(p[1] - c.green()) <= tolerance
        && std::abs(p[2] - c.blue()) <= tolerance;
}

QString describe(const std::array<int, 4> &p)
{
    return QStringLiteral("(%1, %2, %3)").arg(p[0]).arg(p[1]).arg(p[2]);
}

} // namespace

// One engine, built in initTestCase(), serves most tests, and Qt Test runs the slots in the order
// they are declared. A test that changes the height, angles, flags or textures of mEngine
// therefore changes the start of the tests after it; those that matter are set anew or put back.
// Tests of the start-up itself build their own engine.
class TestEngineDraw : public QObject
{
    Q_OBJECT

private:
    GlTestContext mGl;
    QTemporaryDir mData;
    enginetest::SCaughtBoxes mCaught;
    std::unique_ptr<CG3D_Engine> mEngine;

    // The folder is handed over with its closing slash, as in every other start made here.
    std::string dataFolder() const { return (mData.path() + "/").toStdString(); }

    // Builds an engine on the given data folder and takes it through the full start. A fatal
    // report is caught by mCaught and does not end the test process, so callers have to look at
    // mFatalCode themselves.
    std::unique_ptr<CG3D_Engine> startEngine(const std::string &folder)
    {
        mGl.MakeCurrent();
        auto e = std::make_unique<CG3D_Engine>();
        e->SetGroundHeightKm(0);
        e->SetDataFolder(folder);
        // The cache folders have to be set before InitObjects(), because a fail-safe start deletes
        // cache files there. Pointing them into the temporary folder keeps the tests off any real
        // cache.
        e->mPaths.mVeltmarMapsDir = mData.filePath("maps").toStdString();
        e->mPaths.mOsmCacheDir = mData.filePath("osm").toStdString();
        e->InitObjects(0);
        // Makes the test context current again, so the caller can issue GL calls at once whatever
        // InitObjects() left current.
        mGl.MakeCurrent();
        return e;
    }

    // The frame as the globe drawing sets it up, the base globe drawn with its tile colours
    // only (no lighting), so the picture shows which tile lies where.
    void drawGlobe(CG3D_Engine &e)
    {
        mGl.MakeCurrent();
        // Pure blue cannot be mistaken for a tile: every tile colour has at least 20 in red and 30
        // in green.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        e.SetupPerspective();
        e.UpdateViewOffset();
        e.SetupModelView();
        // Stores the matrices as they stand before the globe's own rotation is applied below.
        // ProjectToScreen() is used after this method and relies on them.
        e.ReadGlMatrices();
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        // GL_REPLACE shows the texture colour as it is, without multiplying it by the current
        // colour. The default GL_MODULATE comes back at the end because the setting outlives this
        // call.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        glPushMatrix();
        // Patches are laid out from the date line; the globe drawing turns them by one
        // segment width into place, as it does for every patched globe.
        e.RotateBySegmentWidth(CSegment(0, 0, 0, 8));
        glMultMatrixd(e.mZedore->m);
        e.mZedore->DrawAll();
        glPopMatrix();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mGl.Create(kWidth, kHeight), qPrintable(mGl.Error()));
        // The boxes are caught before the engine starts, so a problem during start-up is recorded
        // in mCaught instead of waiting for a click.
        mCaught.Install();
        enginetest::setWindow(kWidth, kHeight);
        QDir root(mData.path());
        QVERIFY(root.mkpath("daten") && root.mkpath("Resource1x") && root.mkpath("maps")
            && root.mkpath("osm"));
        // 405 x 203: tiles of 40 x 40, the last 5 columns and 3 rows of pixels unused.
        QVERIFY(writeBasePicture(mData.filePath("daten/Level1sat.jpg"), 405, 203));
        // The physical picture gets the second colour set, so a test can tell from one tile which
        // of the two files was loaded.
        QVERIFY(writeBasePicture(mData.filePath("daten/Level1phy.jpg"), 400, 200, true));
        QImage halo(64, 8, QImage::Format_ARGB32);
        // Half-transparent white, so that drawing the halo over any tile or the blue background
        // changes the pixel by blending.
        halo.fill(QColor(255, 255, 255, 128));
        QVERIFY(halo.save(mData.filePath("Resource1x/halo5.png")));
        mEngine = startEngine(dataFolder());
        QCOMPARE(mCaught.mFatalCode, 0);
    }

    void init()
    {
        // Drops boxes and fatal codes recorded by the previous test; otherwise a wanted failure
        // there would spoil the checks for zero in the next one.
        mCaught.Clear();
        mGl.MakeCurrent();
        enginetest::setWindow(kWidth, kHeight);
    }

    void cleanupTestCase()
    {
        // The engine goes while its GL context is still there and current, since its textures and
        // display lists belong to that context.
        mGl.MakeCurrent();
        mEngine.reset();
    }

    void startUpBuildsTheGlobe()
    {
        CG3D_Engine &e = *mEngine;
        QVERIFY(e.mZedore);
        for (CGL_EllipsoidPatched *level : e.mLevelZedore)
            QVERIFY(level);
        for (CGL_EllipsoidPatched *segments : e.mSegmentZedore)
            QVERIFY(segments);
        QCOMPARE(e.mSegmentZedore[2]->mLonSteps, 100); // two steps per segment at level 2
        // Level 9 has segments of 0.0375 degrees, and 360 / 0.0375 = 9600.
        QCOMPARE(e.mSegmentZedore[9]->mPatchesX, 9600);
        // 30720 is 360 / 0.01171875, the width at index 11 of the table below, not at index 10.
        // The indices of mLevelZedore and mSegmentDegrees thus differ by one here.
        QCOMPARE(e.mLevelZedore[10]->mLonSteps, 30720 * 8);
        // Segment widths by level. They do not simply halve: 18 to 7.2 divides by 2.5, 0.225 to
        // 0.075 by 3 and 0.0375 to 0.0234375 by 1.6, so a width cannot be had by shifting 36
        // degrees.
        const double degrees[] = {36, 18, 7.2, 3.6, 1.8, 0.9, 0.45, 0.225, 0.075, 0.0375, 0.0234375,
            0.01171875, 0.005859375, 0.0029296875, 0.00146484375};
        QCOMPARE(int(e.mSegmentDegrees.size()), 15);
        for (int i = 0; i < 15; ++i)
            QCOMPARE(e.mSegmentDegrees[size_t(i)], degrees[i]);
        QVERIFY(e.mSplitTextures);
        for (int i = 0; i < 50; ++i) {
            // glIsTexture() is true only for a name that has been bound once, so this also fails
            // for names that were generated but never used.
            QVERIFY(glIsTexture(e.mSplitTextures[i]));
            glBindTexture(GL_TEXTURE_2D, e.mSplitTextures[i]);
            GLint w = 0, h = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
            QCOMPARE(w, 40);
            QCOMPARE(h, 40);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        // The limits of a start with the satellite picture; physicalStartUsesThePhysicalPicture()
        // expects 8 and 5 km for the other one.
        QCOMPARE(e.mMaxLevel, 15);
        QCOMPARE(e.mMinHeightKm, 0.5f);
        QVERIFY(e.mHalo && e.mHalo->mList && e.mHalo->mTexture.mHandle);
        QCOMPARE(e.mHalo->mSegments, 128);
        QVERIFY(e.mStarField && e.mStarField->mList);
        QCOMPARE(e.mStarField->mCount, 10000);
        QVERIFY(e.mCross && e.mCross->mList);
        QCOMPARE(e.mCross->mHalfLength, 16.0f);
        // Flag 43 is the one centreCross() switches.
        QCOMPARE(QString(e.GetMapName(43)), QString("Opt_Cross"));
        QCOMPARE(e.mLightPosition[0], -10000.0f);
    }

    void tileTexturesHoldTheirPartOfThePicture()
    {
        CG3D_Engine &e = *mEngine;
        std::vector<unsigned char> pixels(40 * 40 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 10; ++c) {
                // The textures lie row by row, ten to a row: column 7 of row 3 is entry 37.
                glBindTexture(GL_TEXTURE_2D, e.mSplitTextures[r * 10 + c]);
                glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
                // Texel (20, 20) is in the middle of the tile, far from the edges where JPEG mixes
                // neighbouring colours, and it stays in the middle whichever row comes first.
                const std::array<int, 4> mid {pixels[(20 * 40 + 20) * 3],
                    pixels[(20 * 40 + 20) * 3 + 1], pixels[(20 * 40 + 20) * 3 + 2], 255};
                QVERIFY2(near(mid, tileColour(c, r)), qPrintable(describe(mid)));
            }
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    void backgroundAndCentrePatch()
    {
        CG3D_Engine &e = *mEngine;
        // From this height the whole globe fits into the picture and leaves the corners free,
        // which the check below needs.
        e.mHeightKm = 12800;
        drawGlobe(e);
        // Corners show the clear colour of the globe view.
        for (const auto &corner : {mGl.Pixel(0, 0), mGl.Pixel(kWidth - 1, 0),
                 mGl.Pixel(0, kHeight - 1), mGl.Pixel(kWidth - 1, kHeight - 1)})
            QCOMPARE(corner, (std::array<int, 4> {0, 0, 255, 255}));
        // The view centre (-90, 0) lies in tile column 2, row 2.
        const auto centre = mGl.Pixel(kWidth / 2, kHeight / 2);
        // A tile covers 36 x 36 degrees, counted from 180 west and 90 north: (-90 + 180) / 36 =
        // 2.5 and (90 - 0) / 36 = 2.5, the very middle of tile (2, 2).
        QVERIFY2(near(centre, tileColour(2, 2)), qPrintable(describe(centre)));
        // A point of that tile away from the centre, projected with the engine's matrices,
        // shows its colour.
        const double lon = -80, lat = 10;
        // Position on the globe of radius 25, with y towards the north pole. The view centre (-90,
        // 0) would be (0, 0, -25); this point comes out near (-4.28, 4.34, -24.25). It lies in the
        // same tile, as 100 / 36 = 2.8 and 80 / 36 = 2.2.
        const CVector3<double> p(-25 * std::cos(lat * M_PI / 180) * std::cos(lon * M_PI / 180),
            25 * std::sin(lat * M_PI / 180),
            25 * std::cos(lat * M_PI / 180) * std::sin(lon * M_PI / 180));
        double w[2] = {0, 0};
        // Works with the matrices that drawGlobe() has just had the engine read, so it must follow
        // that call without a change of view between them.
        QVERIFY(e.ProjectToScreen(p, w));
        const auto projected = mGl.Pixel(int(w[0]), int(w[1]));
        QVERIFY2(near(projected, tileColour(2, 2)), qPrintable(describe(projected)));
    }

    void turnedGlobeShowsAnotherTile()
    {
        CG3D_Engine &e = *mEngine;
        // View centre at 10 east, 50 north: tile column 5, row 1.
        e.mLonAngle = -10 - 90;
        // With both angles at 0 the view centre is (-90, 0), so the centre longitude is -mLonAngle
        // - 90 = 100 - 90 = 10 and the latitude is -mLatAngle = 50. The tile follows from 190 / 36
        // = 5.3 and 40 / 36 = 1.1.
        e.mLatAngle = -50;
        drawGlobe(e);
        const auto centre = mGl.Pixel(kWidth / 2, kHeight / 2);
        // The angles go back before the check, because a failing QVERIFY2 leaves the function and
        // would hand the turned globe to later tests.
        e.mLonAngle = 0;
        e.mLatAngle = 0;
        QVERIFY2(near(centre, tileColour(5, 1)), qPrintable(describe(centre)));
    }

    void centreCross()
    {
        CG3D_Engine &e = *mEngine;
        // Red pixels of the horizontal arm; a line on a pixel edge may land in either row.
        auto redPixels = [this] {
            // Keeps the best single row instead of a sum, so an arm spread over two rows is not
            // counted twice.
            int most = 0;
            for (int y = kHeight / 2 - 1; y <= kHeight / 2 + 1; ++y) {
                int n = 0;
                for (int x = kWidth / 2 - 20; x <= kWidth / 2 + 20; ++x) {
                    const auto p = mGl.Pixel(x, y);
                    if (p[0] > 200 && p[1] < 50 && p[2] < 50)
                        ++n;
                }
                most = std::max(most, n);
            }
            return most;
        };
        auto drawCross = [&] {
            // Ortho() starts a fresh picture each time; without that, the red of an earlier cross
            // would still be there when the switched-off cross is checked.
            mGl.Ortho();
            e.SetupOrtho2D();
            e.DrawCenterCross();
        };
        e.ClearEngineFlag(43);
        drawCross();
        QCOMPARE(redPixels(), 0);
        e.SetEngineFlag(43, true);
        drawCross();
        // The arm reaches 16 pixels to either side, 32 in all; 30 leaves room for the way line
        // ends are rounded.
        QVERIFY2(redPixels() >= 30, qPrintable(QString::number(redPixels())));
        QVERIFY(mGl.Pixel(kWidth / 2, kHeight / 2 + 10)[0] == 255
            || mGl.Pixel(kWidth / 2 - 1, kHeight / 2 + 10)[0] == 255); // the vertical arm
        // The current colour is GL state that survives the call. Green tells red from white, so it
        // is enough to show that the red of the cross was not left behind.
        float colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        QCOMPARE(colour[1], 1.0f); // white again
        // A second switch beside flag 43: the flag is still set here, yet the cross must be gone.
        e.mShowCross = false;
        drawCross();
        QCOMPARE(redPixels(), 0);
        e.mShowCross = true;
        e.ClearEngineFlag(43);
    }

    void feedbackHits_data()
    {
        QTest::addColumn<QList<float>>("buffer");
        QTest::addColumn<QList<float>>("depths");
        QTest::addColumn<QList<int>>("picks");
        // A pass token is followed by a pick number, which holds for all polygons up to the next
        // pass token. In the first row the polygon at depth 0.1 comes before any number, so it
        // belongs to no pick and only pick 4 with 0.5 is reported.
        const float pass = 0x0700, poly = 0x0703;
        // Polygon: token, vertex count, then x, y, z per vertex.
        QTest::newRow("polygon before the first pick number")
            << QList<float> {poly, 1, 0, 0, 0.1f, pass, 4, poly, 1, 0, 0, 0.5f}
            << QList<float> {0.5f} << QList<int> {4};
        // Pick 7 has polygons with nearest depths 0.4 and 0.3 (the smallest of 0.6, 0.3 and 0.9),
        // which leaves 0.3; pick 2 has just 0.35.
        QTest::newRow("nearest vertex, nearest polygon, each pick once") << QList<float> {pass, 7,
            poly, 1, 0, 0, 0.4f, poly, 3, 0, 0, 0.6f, 0, 0, 0.3f, 0, 0, 0.9f, pass, 2, poly, 1, 0,
            0, 0.35f} << QList<float> {0.3f, 0.35f} << QList<int> {7, 2};
        // With no vertex to compare, the pick is still reported and keeps the far start value of
        // 1000000.
        QTest::newRow("polygon without vertices")
            << QList<float> {pass, 5, poly, 0} << QList<float> {1000000} << QList<int> {5};
        // Three vertices are announced but the buffer ends after two numbers. The pick is then not
        // reported at all, and nothing may be read past the end.
        QTest::newRow("cut off in a polygon")
            << QList<float> {pass, 5, poly, 3, 0, 0} << QList<float> {} << QList<int> {};
    }

    void feedbackHits()
    {
        QFETCH(QList<float>, buffer);
        QFETCH(QList<float>, depths);
        QFETCH(QList<int>, picks);
        // Starts with one stale entry, so a reader that merely appends would fail the size check,
        // most plainly in the row that expects no hits.
        std::vector<SPickHit> hits(1);
        const std::vector<float> values(buffer.begin(), buffer.end());
        // The length is the number of floats, not of bytes.
        ReadFeedbackHits(values.data(), long(values.size()), hits);
        // The sizes are compared first, as the loop below indexes all three lists by the number of
        // expected picks.
        QCOMPARE(int(hits.size()), picks.size());
        for (int i = 0; i < picks.size(); ++i) {
            QCOMPARE(hits[size_t(i)].mPickNumber, picks[i]);
            QCOMPARE(hits[size_t(i)].mDepth, depths[i]);
        }
        QCOMPARE(mCaught.mBoxes, 0);
    }

    void nearestPickIsTheCentrePatch()
    {
        CG3D_Engine &e = *mEngine;
        e.mHeightKm = 12800;
        // The view offset follows from the height, so it has to be brought up to date after
        // mHeightKm is set; drawGlobe(), which would do so, is not called here.
        e.UpdateViewOffset();
        // Grid level 2 has two mesh steps per segment, so the vertex under the view centre
        // (-90, 0) belongs to its segment (12, 12) alone; coarser grids share their corners.
        e.mPickLevel = 2;
        // An empty list stands for the whole grid. At level 2 that is 50 segments per row of 7.2
        // degrees each, and 90 / 7.2 = 12.5 gives 12 for both column and row of the view centre.
        e.mPickSegments.clear();
        // Numbering starts from this value, so the first patch drawn gets 0 and the wanted one 12
        // * 50 + 12 = 612.
        SetPickCounter(0);
        std::vector<SPickHit> hits;
        e.CheckFeedback(hits);
        QCOMPARE(mCaught.mBoxes, 0);
        QVERIFY(!hits.empty());
        for (size_t i = 1; i < hits.size(); ++i)
            QVERIFY(hits[i - 1].mDepth <= hits[i].mDepth);
        std::set<int> numbers;
        // insert() reports false for a number already in the set, so a pick listed twice fails
        // here.
        for (const SPickHit &h : hits)
            QVERIFY(numbers.insert(h.mPickNumber).second);
        // Pick numbers count the patches row by row.
        QCOMPARE(hits.front().mPickNumber, 12 * 50 + 12);
        // Drawing in feedback mode leaves no pixels, so the engine has to be back in render mode
        // for the tests that follow.
        QCOMPARE(e.mRenderMode, int(GL_RENDER));

        // With a list of segments only those are drawn, numbered in list order.
        e.mPickSegments = {CSegment(37, 12, 2, 8), CSegment(12, 12, 2, 8), CSegment(12, 11, 2, 8)};
        // The list gets 100, 101 and 102 in order. Segment (12, 12) under the view centre is
        // second, hence 101 comes out nearest. Segment column 37 is centred at 37.5 * 7.2 - 180 =
        // 90 east, opposite the viewer.
        SetPickCounter(100);
        e.CheckFeedback(hits);
        QVERIFY(!hits.empty());
        QCOMPARE(hits.front().mPickNumber, 101);
        // Both sides must agree: if all three segments are reported, the far one is last; if fewer
        // are, the last one must not be number 100.
        QCOMPARE(hits.back().mPickNumber == 100, hits.size() == 3); // the far side comes last
        for (const SPickHit &h : hits)
            QVERIFY(h.mPickNumber >= 100 && h.mPickNumber <= 102);
        // An empty list and level 0 are put back for the tests that share this engine.
        e.mPickSegments.clear();
        e.mPickLevel = 0;
    }

    void rowStencilMask()
    {
        // A target of 8 x 4 pixels with a stencil buffer.
        GLuint fbo = 0, colour = 0, depthStencil = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 8, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, 8, 4);
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        QCOMPARE(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, 8, 4);
        // The mask is made for the program's window size, so that has to match the small target as
        // well as the viewport does. init() sets the usual size again before the next test.
        GlobalSetWindowSize(8, 4);
        MakeRowStencilMask();
        // Takes the error off the queue, so a later test that expects GL_NO_ERROR does not find
        // it.
        glGetError(); // the back buffer is not there to select inside a framebuffer object
        unsigned char stencil[4][8];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 8, 4, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, stencil);
        // Preset to true, so the check below passes only if GL itself answers that the stencil
        // test is off.
        GLboolean test = GL_TRUE;
        glGetBooleanv(GL_STENCIL_TEST, &test);
        // Everything is taken down before the first check that could leave the function; from here
        // on the test works on the copied stencil bytes.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &colour);
        glDeleteRenderbuffers(1, &depthStencil);
        mGl.MakeCurrent();
        QVERIFY(!test);
        // Odd rows hold 1 and even rows 0, over the full width.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                QCOMPARE(int(stencil[y][x]), y % 2);
    }

    void viewFrame_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("rows");
        // The frame has the shape of the window: 40 / 1.5 = 26.7, so 27 rows.
        QTest::newRow("3200 km") << 3200.0 << 40 << 27;
        QTest::newRow("6400 km draws nothing") << 6400.0 << 0 << 0;
    }
    void viewFrame()
    {
        QFETCH(double, height);
        QFETCH(int, width);
        QFETCH(int, rows);
        // Aspect 1.5.
        QVERIFY(mGl.Resize(600, 400));
        GlobalSetWindowSize(600, 400);
        CG3D_Engine &e = *mEngine;
        e.mHeightKm = height;
        mGl.Ortho();
        e.SetupOrtho2D();
        e.DrawViewFrame();
        // Start values outside any pixel position; if nothing is drawn, maxX stays at -1, which is
        // what the 6400 km row checks.
        int minX = 10000, maxX = -1, minY = 10000, maxY = -1;
        std::vector<unsigned char> rgba(600 * 400 * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 600, 400, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // Looks for pixels with green above 100 and widens the box around them, which gives the
        // outer edges of the frame.
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 600; ++x)
                if (rgba[size_t(y * 600 + x) * 4 + 1] > 100) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // The old picture size is back before the checks; the pixels have already been copied.
        QVERIFY(mGl.Resize(kWidth, kHeight));
        if (!width) {
            QCOMPARE(maxX, -1);
            return;
        }
        // The difference of the outermost pixels is the distance between the frame's lines, not
        // the number of pixels covered, which would be one more.
        QVERIFY2(std::abs((maxX - minX) - width) <= 1, qPrintable(QString::number(maxX - minX)));
        QVERIFY2(std::abs((maxY - minY) - rows) <= 1, qPrintable(QString::number(maxY - minY)));
        // The frame's centre lies 177.5 pixels from the right edge and half of its width of 40 is
        // 20, so the left line is at 402.5, and a pixel more or less is allowed.
        QVERIFY(std::abs(minX - 402) <= 1); // 600 - 177.5 - 20
        QVERIFY(std::abs(maxY - 336) <= 1); // 400 - 76.5 + 13
    }

    void haloAroundTheGlobe()
    {
        CG3D_Engine &e = *mEngine;
        e.mHeightKm = 12800;
        // Sets up the matrices and the globe on which the halo is laid.
        drawGlobe(e);
        const auto before = mGl.Pixel(kWidth / 2, kHeight / 2 + 105);
        GLint depthBefore = 0, depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        e.DrawHalo();
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        // Pushes and pops must balance; a matrix left on the stack would add up frame by frame
        // until the stack overflows.
        QCOMPARE(depthAfter, depthBefore);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // Matrix calls made after the halo rely on the model view matrix being the selected one.
        QCOMPARE(mode, int(GL_MODELVIEW));
        const auto after = mGl.Pixel(kWidth / 2, kHeight / 2 + 105);
        QVERIFY2(after != before, qPrintable(describe(after)));
    }

    void colourCodeTexture()
    {
        std::vector<unsigned char> pixels(256 * 256 * 3);
        glBindTexture(GL_TEXTURE_2D, mEngine->mColorCodeTexture.mHandle);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // Texel in row 3, column 200. Its colour (3, 200, 0) holds the row in red and the column
        // in green, so a colour read from the screen leads back to its place in the texture.
        const unsigned char *p = &pixels[(3 * 256 + 200) * 3];
        QCOMPARE(int(p[0]), 3);
        QCOMPARE(int(p[1]), 200);
        QCOMPARE(int(p[2]), 0);
    }

    void backgroundPixel()
    {
        CG3D_Engine &e = *mEngine;
        e.mPixelHit = 0;
        unsigned char rgb[3];
        // A picture of nothing but the globe view's blue clear colour counts as background and
        // leaves mPixelHit alone.
        mGl.Ortho(0, 0, 1);
        QVERIFY(e.IsBackgroundPixel(5, 5, rgb));
        QCOMPARE(e.mPixelHit, 0);
        // Dividing by 255 makes the clear colour come back as exactly the bytes 3 and 200.
        mGl.Ortho(3 / 255.0f, 200 / 255.0f, 0);
        // A wide row alignment, set to show that reading one pixel into a buffer of three bytes
        // works whatever the caller left set. The tests here that read textures or whole pictures
        // set their own alignment first.
        glPixelStorei(GL_PACK_ALIGNMENT, 8);
        QVERIFY(!e.IsBackgroundPixel(5, 5, rgb));
        QCOMPARE(int(rgb[0]), 3);
        QCOMPARE(int(rgb[1]), 200);
        QCOMPARE(e.mPixelHit, 1);
    }

    // The bar is program-wide, so one function walks its whole life.
    void tileLoadBar()
    {
        CG3D_Engine &e = *mEngine;
        e.StartTileLoadBar(12.9f);
        // This first update is expected to say no; after one drawing and a second start, the same
        // value has to give yes. The order of the calls is thus the test itself, and none can be
        // left out.
        QVERIFY(!e.UpdateTileLoadBar(12));
        mGl.Ortho();
        e.SetupOrtho2D();
        e.DrawTileLoadBar();
        e.StartTileLoadBar(12.9f);
        QVERIFY(e.UpdateTileLoadBar(12));
        QVERIFY(!e.UpdateTileLoadBar(5));
    }

    void texturedQuad()
    {
        CG3D_Engine &e = *mEngine;
        GLint before = 0, after = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
        mGl.Ortho();
        // A default quad has no texture set: it must draw nothing, and the matrix stack must be as
        // deep as before.
        e.DrawTexturedQuadAt(10, 10, STexturedQuad {});
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
        QCOMPARE(after, before);
        QCOMPARE(mGl.CountLitPixels(), 0);
        STexturedQuad quad;
        // The quad holds a pointer to the texture name, here into the engine's own array, so that
        // array has to outlive the drawing.
        quad.mTexture = &e.mSplitTextures[0];
        // Placed at (10, 10), the quad covers 10 to 30 both ways: pixel (20, 20) is in its middle,
        // (5, 5) outside.
        const float q[4] = {0, 0, 20, 20}, t[4] = {0, 0, 1, 1};
        std::copy(q, q + 4, quad.mQuad);
        std::copy(t, t + 4, quad.mTexRect);
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        e.DrawTexturedQuadAt(10, 10, quad);
        glDisable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        QVERIFY(near(mGl.Pixel(20, 20), tileColour(0, 0)));
        QCOMPARE(mGl.Pixel(5, 5)[0], 0);
    }

    void replacedPictureKeepsTheTextures()
    {
        CG3D_Engine &e = *mEngine;
        // A copy of the names, taken before the change. Equal names afterwards show that the new
        // picture was loaded into the existing textures and that no others were created.
        std::vector<unsigned> names(e.mSplitTextures, e.mSplitTextures + 50);
        QVERIFY(writeBasePicture(mData.filePath("daten/Other.jpg"), 400, 200, true));
        e.ReplaceSplitTextures("daten/Other.jpg");
        QCOMPARE(mCaught.mFatalCode, 0);
        QCOMPARE(std::vector<unsigned>(e.mSplitTextures, e.mSplitTextures + 50), names);
        std::vector<unsigned char> pixels(40 * 40 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, e.mSplitTextures[3 * 10 + 7]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        const std::array<int, 4> mid {pixels[(20 * 40 + 20) * 3], pixels[(20 * 40 + 20) * 3 + 1],
            pixels[(20 * 40 + 20) * 3 + 2], 255};
        // In the second colour set this tile is (181, 110, 60), in the first (181, 150, 200), so a
        // picture that was not replaced fails in green and blue.
        QVERIFY2(near(mid, tileColour(7, 3, true)), qPrintable(describe(mid)));

        // A larger picture fills what fits; nothing is written past the textures.
        QVERIFY(writeBasePicture(mData.filePath("daten/Large.jpg"), 800, 400));
        // 800 x 400 would make tiles of 80 x 80, but the textures keep the 40 x 40 they were
        // created with.
        e.ReplaceSplitTextures("daten/Large.jpg");
        QCOMPARE(glGetError(), GLenum(GL_NO_ERROR));
        glBindTexture(GL_TEXTURE_2D, e.mSplitTextures[0]);
        GLint w = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        QCOMPARE(w, 40);
        glBindTexture(GL_TEXTURE_2D, 0);

        // A missing file is reported as fatal and leaves the textures as they are. The report is
        // caught here, so the test runs on.
        e.ReplaceSplitTextures("daten/Absent.jpg");
        QVERIFY(mCaught.mFatalCode != 0);
        QVERIFY(mCaught.mFatalText.contains("Datei nicht gefunden:"));
        QVERIFY(mCaught.mFatalText.contains("Absent.jpg"));
        QCOMPARE(std::vector<unsigned>(e.mSplitTextures, e.mSplitTextures + 50), names);
        // Puts the satellite picture back into the shared engine.
        e.ReplaceSplitTextures("daten/Level1sat.jpg");
    }

    void missingBasePictureIsFatal()
    {
        QTemporaryDir empty;
        // The start goes on past the caught report, so the state it leaves can be checked: no tile
        // textures, but the globe object exists.
        auto e = startEngine((empty.path() + "/").toStdString());
        QVERIFY(mCaught.mFatalCode != 0);
        QVERIFY(mCaught.mFatalText.startsWith("CreateSplitTextures***** Datei nicht gefunden: "));
        QVERIFY(mCaught.mFatalText.contains("daten/Level1sat.jpg"));
        QVERIFY(!e->mSplitTextures);
        QVERIFY(e->mZedore);
        e.reset();
    }

    void physicalStartUsesThePhysicalPicture()
    {
        mGl.MakeCurrent();
        auto e = std::make_unique<CG3D_Engine>();
        e->SetDataFolder(dataFolder());
        // The landscape has to be chosen before InitErde(), which picks the base picture and the
        // height limits from it. The rest of the start is not needed for this.
        e->mLandscape = ELANDSCAPE_PHYSICAL;
        e->InitErde();
        QCOMPARE(e->mMaxLevel, 8);
        QCOMPARE(e->mMinHeightKm, 5.0f);
        std::vector<unsigned char> pixels(40 * 40 * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glBindTexture(GL_TEXTURE_2D, e->mSplitTextures[0]);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        const std::array<int, 4> mid {pixels[(20 * 40 + 20) * 3], pixels[(20 * 40 + 20) * 3 + 1],
            pixels[(20 * 40 + 20) * 3 + 2], 255};
        // Tile (0, 0) is (20, 230, 60) in the physical picture and (20, 30, 200) in the satellite
        // one.
        QVERIFY2(near(mid, tileColour(0, 0, true)), qPrintable(describe(mid)));
    }

    void startWithoutPicturesEndsWithFailure()
    {
        QTemporaryDir empty;
        QProcess child;
        // Runs this same program again in its child mode, since the failure is expected to end the
        // process and would take the test run with it.
        child.start(
            QCoreApplication::applicationFilePath(), {"--start-without-pictures", empty.path()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // 1 is the wanted failure. 3 would mean that the child got no GL context, and 0 that the
        // engine ran on after the missing picture.
        QCOMPARE(child.exitCode(), 1);
        QVERIFY(child.readAllStandardError().contains("Datei nicht gefunden"));
    }

    void failSafeStartClearsTheCaches_data()
    {
        QTest::addColumn<bool>("failSafe");
        QTest::newRow("fail-safe start") << true;
        QTest::newRow("clean start") << false;
    }
    void failSafeStartClearsTheCaches()
    {
        QFETCH(bool, failSafe);
        const QStringList files {
            "maps/mapcache.idx", "maps/mapcache.dat", "osm/osmcache.idx", "osm/osmcache.dat"};
        // One byte is enough, as the test looks at whether the files exist, not at what they hold.
        // Each file is closed at the end of its loop pass, before the engine starts.
        for (const QString &f : files) {
            QFile file(mData.filePath(f));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        mGl.MakeCurrent();
        auto e = std::make_unique<CG3D_Engine>();
        e->SetDataFolder(dataFolder());
        e->mPaths.mVeltmarMapsDir = mData.filePath("maps").toStdString();
        e->mPaths.mOsmCacheDir = mData.filePath("osm").toStdString();
        // Flag 7 asks for the fail-safe start. It has to be set before InitObjects(), where the
        // files are removed; that is why startEngine() is not used here.
        e->SetEngineFlag(7, failSafe);
        e->InitObjects(0);
        mGl.MakeCurrent();
        for (const QString &f : files)
            QCOMPARE(QFile::exists(mData.filePath(f)), !failSafe);
    }

    void screenPictureSize_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // For a window of 1013 x 767 the expected sizes are 63 * 16 = 1008 and 47 * 16 = 752, less
        // left and top: 1008 - 5 = 1003 and 752 - 30 = 722.
        QTest::newRow("whole") << 0 << 0 << 1008 << 752;
        QTest::newRow("left 8") << 8 << 0 << 1000 << 752;
        QTest::newRow("odd left, rows not a multiple of 4 bytes") << 5 << 30 << 1003 << 722;
    }
    void screenPictureSize()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QVERIFY(mGl.Resize(1013, 767));
        GlobalSetWindowSize(1013, 767);
        mGl.Ortho(0, 0, 0);
        // Two lines, each one pixel high, in different colours at the bottom of the window. They
        // show where the picture starts and how long its rows are.
        glColor3ub(10, 20, 30);
        glBegin(GL_QUADS);
        glVertex2f(0, 0);
        glVertex2f(1013, 0);
        glVertex2f(1013, 1);
        glVertex2f(0, 1);
        glColor3ub(70, 80, 90);
        glVertex2f(0, 1);
        glVertex2f(1013, 1);
        glVertex2f(1013, 2);
        glVertex2f(0, 2);
        glEnd();
        glColor3ub(255, 255, 255);
        // With this alignment GL would pad a row of 1003 * 3 = 3009 bytes to 3012. The picture has
        // to come out without padding even so.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        CDataRect picture;
        GrabScreenImage(left, top, &picture);
        QVERIFY(mGl.Resize(kWidth, kHeight));
        QCOMPARE(picture.mWidth, width);
        QCOMPARE(picture.mHeight, height);
        QCOMPARE(picture.mBits, 24);
        // Bottom row first and tightly packed: row 0 is the first line, row 1 the second.
        const unsigned char *last = picture.mData + (size_t(width) - 1) * 3;
        QCOMPARE(int(last[0]), 10);
        QCOMPARE(int(last[2]), 30);
        // With padded rows this would point into the filler bytes of the first row and not at the
        // second line.
        const unsigned char *next = picture.mData + size_t(width) * 3;
        QCOMPARE(int(next[0]), 70);
        QCOMPARE(int(next[2]), 90);
        // GrabScreenImage() allocates the data and the caller has to free it with delete[].
        delete[] picture.mData;
    }

    void logo_data()
    {
        QTest::addColumn<float>("scale");
        QTest::addColumn<int>("logoWidth");
        QTest::addColumn<int>("logoHeight");
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<int>("pictureHeight");
        QTest::addColumn<QRect>("logoArea");
        // The logo keeps 8 pixels from the right edge and from the last row: 300 - 100 - 8 = 192
        // and 200 - 40 - 8 = 152. At scale 2 both logo and margin double: 300 - 200 - 16 = 84 and
        // 200 - 80 - 16 = 104.
        QTest::newRow("scale 1") << 1.0f << 100 << 40 << 300 << 200 << QRect(192, 152, 100, 40);
        QTest::newRow("scale 2") << 2.0f << 100 << 40 << 300 << 200 << QRect(84, 104, 200, 80);
        // The same sums give 50 - 100 - 8 = -58 and 30 - 40 - 8 = -18, so the logo starts outside
        // and covers the whole picture; the parts that stick out must be cut off.
        QTest::newRow("larger than the picture")
            << 1.0f << 100 << 40 << 50 << 30 << QRect(-58, -18, 100, 40);
    }
    void logo()
    {
        QFETCH(float, scale);
        QFETCH(int, logoWidth);
        QFETCH(int, logoHeight);
        QFETCH(int, pictureWidth);
        QFETCH(int, pictureHeight);
        QFETCH(QRect, logoArea);
        QImage logo(logoWidth, logoHeight, QImage::Format_RGB888);
        logo.fill(QColor(200, 10, 20));
        const QString path = mData.filePath("daten/printlogo.png");
        QVERIFY(logo.save(path));
        GlobalSetDevicePixelRatio(scale);
        CDataRect picture;
        picture.mWidth = pictureWidth;
        picture.mHeight = pictureHeight;
        picture.mBits = 24;
        // One spare byte behind the picture shows a write past its end.
        const size_t bytes = size_t(pictureWidth) * pictureHeight * 3;
        picture.mData = new unsigned char[bytes + 1];
        std::memset(picture.mData, 90, bytes + 1);
        PasteLogo(&picture, path.toLocal8Bit().constData());
        // The ratio is program-wide, so it goes back to 1 before any check can leave the function.
        GlobalSetDevicePixelRatio(1);
        QCOMPARE(int(picture.mData[bytes]), 90);
        for (int y = 0; y < pictureHeight; ++y)
            for (int x = 0; x < pictureWidth; ++x) {
                const unsigned char *p = picture.mData + (size_t(y) * pictureWidth + x) * 3;
                const bool inLogo = logoArea.contains(x, y);
                // Fails if a pixel inside the area lacks the logo colour, or if one outside has
                // the logo colour or lost the grey value 90.
                if (inLogo != (p[0] == 200 && p[1] == 10 && p[2] == 20) || (!inLogo && p[0] != 90))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
            }
        delete[] picture.mData;
    }

    void logoWithAlpha()
    {
        QImage logo(20, 10, QImage::Format_ARGB32);
        // Transparent, but white underneath: if alpha were ignored, the right half would turn the
        // grey 60 into 255.
        logo.fill(QColor(255, 255, 255, 0));
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                logo.setPixelColor(x, y, QColor(250, 0, 0, 255));
        const QString path = mData.filePath("alphalogo.png");
        QVERIFY(logo.save(path));
        CDataRect picture;
        picture.mWidth = 40;
        picture.mHeight = 20;
        picture.mBits = 24;
        picture.mData = new unsigned char[40 * 20 * 3];
        std::memset(picture.mData, 60, 40 * 20 * 3);
        PasteLogo(&picture, path.toLocal8Bit().constData());
        // The logo starts at 40 - 20 - 8 = 12 and 20 - 10 - 8 = 2. Picture column 15 is therefore
        // logo column 3, in the opaque half, and column 28 is logo column 16, in the transparent
        // one.
        const unsigned char *opaque = picture.mData + (size_t(5) * 40 + 15) * 3;
        const unsigned char *clear = picture.mData + (size_t(5) * 40 + 28) * 3;
        QCOMPARE(int(opaque[0]), 250);
        QCOMPARE(int(opaque[1]), 0);
        QCOMPARE(int(clear[0]), 60); // transparent logo pixels leave the picture
        // A logo file that does not exist leaves the picture unchanged.
        PasteLogo(&picture, mData.filePath("absent.png").toLocal8Bit().constData());
        QCOMPARE(int(clear[0]), 60);
        delete[] picture.mData;
    }
};

// Child mode: a start without base pictures, as the program would make it; the process must
// end with a failure code instead of running on.
static int runStartWithoutPictures(const char *folder)
{
    GlTestContext gl;
    // Code 3 keeps a missing GL context apart from the failure the parent waits for.
    if (!gl.Create(64, 64))
        return 3;
    // Answers every message box at once, so the child does not wait for a click that never comes.
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    CG3D_Engine engine;
    engine.SetDataFolder(std::string(folder) + "/");
    // Expected not to return, because the missing picture ends the process. Getting to the next
    // line gives code 0, which the parent takes as a failed test.
    engine.InitObjects(0);
    return 0;
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Child mode is sorted out before Qt Test sees the arguments, which it would not understand.
    // The application object above is needed in both modes, as the GL context depends on it.
    if (argc == 3 && std::strcmp(argv[1], "--start-without-pictures") == 0)
        return runStartWithoutPictures(argv[2]);
    TestEngineDraw test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_enginedraw.moc"
