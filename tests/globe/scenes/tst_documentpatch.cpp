// Document patches: a patch from a small generated image draws its colours where its
// georeference puts them on the globe; grids by kind, level and profile; the list's alpha and
// extent; the document map header against the independent writer (tools/globefiles).
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "../../TestTools.h"
#include "gl/CGL_Patch.h"
#include "scenes/CGL_DocumentPatchList.h"
#include "util/CDataRect.h"
#include "util/GlobeUnits.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <GL/glu.h>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// SGeoReference is filled in radians, while the tests state edges in degrees. Multiplying by this
// converts to radians, and dividing by it turns computed angles back into degrees for comparison.
const double kDeg = M_PI / 180;

// The edges come in the order north, south, east, west and in degrees, but rotation is already in
// radians and goes through unconverted, so a half turn is M_PI and not 180. The altitude fields
// are not set here.
SGeoReference geo(double north, double south, double east, double west, double rotation = 0)
{
    SGeoReference g;
    g.mNorth = north * kDeg;
    g.mSouth = south * kDeg;
    g.mEast = east * kDeg;
    g.mWest = west * kDeg;
    g.mRotation = rotation;
    return g;
}

// 16 x 16 RGB, rows from the top: north-west red, north-east green, south-west blue,
// south-east yellow.
void quadrants(CDataRect &image)
{
    // The pixel buffer comes from new[] and its later owner depends on the call that receives it:
    // Init frees it and leaves mData null, whereas after InitFromImage the test still has to
    // delete it.
    image.mWidth = image.mHeight = 16;
    image.mBits = 24;
    image.mData = new unsigned char[16 * 16 * 3];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            unsigned char *p = image.mData + 3 * (16 * y + x);
            const bool east = x >= 8, south = y >= 8;
            // Red is on in the north-west and south-east, green in the whole east. The south-east
            // therefore gets both, 255 255 0, which is yellow, and the north-east only green.
            p[0] = (!south && !east) || (south && east) ? 255 : 0;
            p[1] = east ? 255 : 0;
            p[2] = south && !east ? 255 : 0;
        }
}

// Makes a height profile of signed 16-bit samples in the machine's byte order, all with the same
// value. The caller frees the buffer, and may first overwrite the samples when it needs distinct
// heights.
void profileGrid(CDataRect &profile, int width, int height, short value)
{
    profile.mWidth = width;
    profile.mHeight = height;
    profile.mBits = 16;
    // Widening width before the product keeps the byte count out of int arithmetic.
    profile.mData = new unsigned char[size_t(width) * height * 2];
    for (int i = 0; i < width * height; ++i)
        std::memcpy(profile.mData + 2 * i, &value, 2);
}

// A picture of noise from seed: every level of its mip chain differs from its neighbours'.
void noise(CDataRect &image, int width, int height, int bits, unsigned seed)
{
    image.mWidth = width;
    image.mHeight = height;
    image.mBits = bits;
    const size_t n = size_t(width) * height * (bits / 8);
    image.mData = new unsigned char[n];
    for (size_t i = 0; i < n; ++i) {
        // A linear congruential step; the unsigned product wraps by definition, so a seed gives
        // the same picture on every run. The byte is taken from bits 16 to 23 because the lowest
        // bits of such a generator repeat after very few steps.
        seed = seed * 1103515245u + 12345u;
        image.mData[i] = (unsigned char)(seed >> 16);
    }
}

// Every mip level of the bound texture, level 0 first.
std::vector<std::vector<unsigned char>> textureLevels(int width, int height, int channels)
{
    std::vector<std::vector<unsigned char>> levels;
    // By default GL pads each row it returns to a multiple of 4 bytes. A level 2 pixels wide in
    // RGB has rows of 6 bytes that would be written as 8, past the end of the tightly sized
    // vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Runs until the 1 x 1 level has been stored, so 256 x 256 gives 9 levels and 64 x 16 gives 7.
    // The texture must have a complete chain of the stated size, since the sizes are computed here
    // and not asked of GL.
    for (int level = 0;; ++level) {
        std::vector<unsigned char> pixels(size_t(width) * height * channels);
        glGetTexImage(GL_TEXTURE_2D, level, channels == 4 ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE,
            pixels.data());
        levels.push_back(pixels);
        if (width == 1 && height == 1)
            return levels;
        // The shorter side reaches 1 first and has to stay there: 64 x 16 goes through 8 x 2 and 4
        // x 1 to 2 x 1. Without the clamp it would become 0 and the loop would never meet its end
        // condition.
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
}

// The levels GLU builds from the picture, with the driver's own generation off.
std::vector<std::vector<unsigned char>> gluLevels(const CDataRect &image)
{
    const int channels = image.mBits / 8;
    const GLenum format = channels == 4 ? GL_RGBA : GL_RGB;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GLU rescales a picture whose sides are not powers of two, and level 0 would then no longer
    // have the picture's size. The sizes must stay powers of two for the read-back below to match.
    gluBuild2DMipmaps(GL_TEXTURE_2D, channels, image.mWidth, image.mHeight, format,
        GL_UNSIGNED_BYTE, image.mData);
    auto levels = textureLevels(image.mWidth, image.mHeight, channels);
    // Deleting the bound texture leaves no texture bound, so a caller has to bind its own before
    // it reads levels.
    glDeleteTextures(1, &name);
    return levels;
}

} // namespace

// Qt Test runs the private slots in declared order, initTestCase first, and calls a slot once per
// row of its _data partner. The slots share nothing but the GL context; each builds its own
// pictures and patches. Patches that go into a list are made with new, those examined alone live
// on the stack.
class TestDocumentPatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsColoursWhereGeoreferenceSays_data();
    void drawsColoursWhereGeoreferenceSays();
    void alphaMaskHidesPixels();
    void listAlphaIsClamped();
    void gridSizes_data();
    void gridSizes();
    void initFreesTheImages();
    void tileMipLevelsMatchGlu_data();
    void tileMipLevelsMatchGlu();
    void extentAndDepthTest();
    void deletedPatchDrawsNothing();
    void tileRowsAndHeightOrder();
    void tileGridBeyondSixteenBitIndicesIsDrawn_data();
    void tileGridBeyondSixteenBitIndicesIsDrawn();
    void documentHeaderFromIndependentWriter();
    void documentHeaderSizes_data();
    void documentHeaderSizes();

private:
    GlTestContext mGl;
};

void TestDocumentPatch::initTestCase()
{
    // A skip in initTestCase skips the whole class, including the header tests that draw nothing,
    // so a machine without a usable GL context reports a skip and not a failure.
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
}

void TestDocumentPatch::drawsColoursWhereGeoreferenceSays_data()
{
    QTest::addColumn<double>("rotation");
    QTest::newRow("north up") << 0.0;
    QTest::newRow("turned half round") << M_PI;
}

void TestDocumentPatch::drawsColoursWhereGeoreferenceSays()
{
    QFETCH(double, rotation);
    mGl.PerspectiveLitFromEye(45, 60); // eye over longitude 90 E, latitude 0
    CGL_DocumentPatchList list;
    auto *patch = new CGL_DocumentPatch;
    CDataRect image;
    quadrants(image);
    patch->InitWithAlpha(geo(10, -10, 100, 80, rotation), image, nullptr, nullptr, 0);
    list.Add(patch);
    list.DrawAll();

    const bool turned = rotation != 0;
    // The sample points stay put and the colours move: after a half turn each quadrant shows the
    // one diagonally opposite. The north-west point then expects index 3, yellow, and the
    // south-east point index 0, red.
    const int nw = turned ? 3 : 0, ne = turned ? 2 : 1, sw = turned ? 1 : 2, se = turned ? 0 : 3;
    const int colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};
    // A failing QVERIFY2 returns from the lambda only, so the remaining points are still checked
    // and one run reports every wrong quadrant.
    const auto expect = [&](double lon, double lat, int which) {
        const std::array<int, 4> p = mGl.GlobePixel(lon, lat);
        const int *c = colours[which];
        QVERIFY2(NearColour(p, c[0], c[1], c[2]),
            qPrintable(QString("lon %1 lat %2: %3 %4 %5")
                           .arg(lon)
                           .arg(lat)
                           .arg(p[0])
                           .arg(p[1])
                           .arg(p[2])));
    };
    // The patch spans 80 to 100 E and 10 S to 10 N, so these four points are the quadrant centres,
    // as far as possible from the borders where texture filtering mixes colours.
    expect(85, 5, nw);
    expect(95, 5, ne);
    expect(85, -5, sw);
    expect(95, -5, se);
    // Outside the patch the globe stays empty.
    QVERIFY(NearColour(mGl.GlobePixel(75, 0), 0, 0, 0));
    // Both outside points lie 5 degrees beyond an edge, one to the west and one to the north.
    QVERIFY(NearColour(mGl.GlobePixel(90, 15), 0, 0, 0));
}

void TestDocumentPatch::alphaMaskHidesPixels()
{
    mGl.PerspectiveLitFromEye(45, 60);
    CDataRect image, alpha;
    quadrants(image);
    alpha.mWidth = alpha.mHeight = 16;
    alpha.mBits = 8;
    alpha.mData = new unsigned char[256];
    // The mask has one byte per pixel in the picture's row order, so i % 16 is the column, and
    // columns 0 to 7 are the west.
    for (int i = 0; i < 256; ++i)
        alpha.mData[i] = (i % 16) < 8 ? 0 : 255; // western half transparent
    CGL_DocumentPatchList list;
    auto *patch = new CGL_DocumentPatch;
    patch->InitWithAlpha(geo(10, -10, 100, 80), image, &alpha, nullptr, 0);
    list.Add(patch);
    list.DrawAll();
    // Both points lie in the northern half. Unmasked the first would be red as in the quadrant
    // test; the second shows that the opaque half keeps its colour.
    QVERIFY(NearColour(mGl.GlobePixel(85, 5), 0, 0, 0));
    QVERIFY(NearColour(mGl.GlobePixel(95, 5), 0, 255, 0));
}

void TestDocumentPatch::listAlphaIsClamped()
{
    CGL_DocumentPatchList list;
    list.SetAlpha(1.7f);
    QCOMPARE(list.GetAlpha(), 1.0f);
    list.SetAlpha(-0.2f);
    QCOMPARE(list.GetAlpha(), 0.0f);

    mGl.PerspectiveLitFromEye(45, 60);
    CDataRect image;
    quadrants(image);
    auto *patch = new CGL_DocumentPatch;
    patch->InitWithAlpha(geo(10, -10, 100, 80), image, nullptr, nullptr, 0);
    list.Add(patch);
    list.DrawAll();
    // The list's alpha is still 0 from the clamp check above, so a valid patch in full view must
    // leave no pixel lit.
    QCOMPARE(mGl.CountLitPixels(8), 0);
    QVERIFY(list.IsChanged());
    // Clear returns how many patches it removed.
    QCOMPARE(list.Clear(), 1);
    QCOMPARE(list.GetCount(), 0);
}

void TestDocumentPatch::gridSizes_data()
{
    QTest::addColumn<QString>("kind"); // document, segment, tile
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("profileWidth");
    QTest::addColumn<int>("profileHeight");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::newRow("document") << "document" << 0 << 0 << 0 << 8 << 8;
    // A profile sets the grid by its samples, with one cell between neighbours: 65 samples make 64
    // columns.
    QTest::newRow("document 65 x 65 profile") << "document" << 0 << 65 << 65 << 64 << 64;
    QTest::newRow("segment") << "segment" << 0 << 0 << 0 << 32 << 32;
    QTest::newRow("segment 5 x 3 profile") << "segment" << 0 << 5 << 3 << 4 << 2;
    // A single column of samples would leave 1 - 1 = 0 cells, so the profile does not set the grid
    // and the segment's default of 32 x 32 applies.
    QTest::newRow("segment profile one wide") << "segment" << 0 << 1 << 9 << 32 << 32;
    // Without a profile the tile grid depends on the level, and not steadily: level 4 has 4 x 16
    // cells, level 6 has 32 x 32, level 7 has 4 x 8. A level below 0 gets 32 x 32.
    QTest::newRow("tile 0") << "tile" << 0 << 0 << 0 << 8 << 16;
    QTest::newRow("tile 4") << "tile" << 4 << 0 << 0 << 4 << 16;
    QTest::newRow("tile 6") << "tile" << 6 << 0 << 0 << 32 << 32;
    QTest::newRow("tile 7") << "tile" << 7 << 0 << 0 << 4 << 8;
    QTest::newRow("tile 10") << "tile" << 10 << 0 << 0 << 32 << 32;
    QTest::newRow("tile 12") << "tile" << 12 << 0 << 0 << 2 << 2;
    QTest::newRow("tile below 0") << "tile" << -1 << 0 << 0 << 32 << 32;
    QTest::newRow("tile with profile") << "tile" << 12 << 3 << 3 << 2 << 2;
}

void TestDocumentPatch::gridSizes()
{
    QFETCH(QString, kind);
    QFETCH(int, level);
    QFETCH(int, profileWidth);
    QFETCH(int, profileHeight);
    QFETCH(int, columns);
    QFETCH(int, rows);
    CDataRect image, alpha, profile;
    quadrants(image);
    // A width of 0 in the table stands for no profile, and the patch then receives a null pointer.
    if (profileWidth)
        profileGrid(profile, profileWidth, profileHeight, 100);
    const CDataRect *p = profileWidth ? &profile : nullptr;
    CGL_DocumentPatch patch;
    QVERIFY(!patch.IsValid());
    if (kind == "document") {
        SDocumentMapHeader header;
        header.mGeo = geo(50, 40, 20, 10);
        patch.Init(header, image, alpha, p, 1.0f);
    } else if (kind == "segment") {
        patch.InitWithAlpha(geo(50, 40, 20, 10), image, nullptr, p, 1.0f);
    } else {
        patch.InitFromImage(geo(50, 40, 20, 10), image, p, 1.0f, level);
        // Only this branch frees the picture, because InitFromImage leaves it with the caller.
        delete[] image.mData;
    }
    QVERIFY(patch.IsValid());
    QVERIFY(patch.HasMesh());
    QCOMPARE(patch.mPsegS, columns);
    QCOMPARE(patch.mPsegT, rows);
    // The radii stay at 25 in the rows with a profile of height 100 too: heights move the
    // vertices, not the patch's radii.
    QCOMPARE(patch.mRadiusA, 25.0);
    QCOMPARE(patch.mRadiusB, 25.0);
    // The outline corners are recorded for tiles alone; documents and segments leave the list
    // empty.
    QCOMPARE(int(patch.mCornerPoints.size()), kind == "tile" ? 4 : 0);
    delete[] profile.mData;
}

void TestDocumentPatch::initFreesTheImages()
{
    CDataRect image, alpha;
    quadrants(image);
    alpha.mWidth = alpha.mHeight = 16;
    alpha.mBits = 8;
    alpha.mData = new unsigned char[256]();
    SDocumentMapHeader header;
    header.mGeo = geo(1, 0, 1, 0);
    CGL_DocumentPatch patch;
    patch.Init(header, image, alpha, nullptr, 0);
    // The null pointers show that Init has taken both buffers, so deleting them here is neither
    // needed nor possible.
    QCOMPARE(image.mData, nullptr);
    QCOMPARE(alpha.mData, nullptr);
    // The picture went in with 24 bits and the mask with 8, which together give 32.
    QCOMPARE(patch.mBits, 32); // alpha merged into the texture
    QVERIFY(patch.mHandle != 0);

    // A tile patch reused for the next tile keeps only the new outline.
    CGL_DocumentPatch tile;
    for (int i = 0; i < 3; ++i) {
        CDataRect t;
        quadrants(t);
        tile.DeleteData();
        tile.InitFromImage(geo(1, 0, 1, 0), t, nullptr, 0, 3);
        delete[] t.mData;
    }
    // Corners that piled up over the three rounds would number 12.
    QCOMPARE(int(tile.mCornerPoints.size()), 4);
}

void TestDocumentPatch::tileMipLevelsMatchGlu_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bits");
    QTest::newRow("tile, RGB") << 256 << 256 << 24;
    // The sides run out at different levels: at level 4 the picture is 4 x 1, so the last two
    // halvings shrink the width only.
    QTest::newRow("wide, RGBA") << 64 << 16 << 32;
}

// A tile patch's texture carries GLU's mip levels of its picture, also after it was refilled
// in place with the next tile's picture: within one step of rounding at every level.
void TestDocumentPatch::tileMipLevelsMatchGlu()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bits);
    CGL_DocumentPatch patch;
    unsigned name = 0;
    // The first seed creates the texture and the second refills it. The pictures differ, so levels
    // left over from the first would show up in the second comparison.
    for (unsigned seed : {7u, 99u}) {
        CDataRect image;
        noise(image, width, height, bits, seed);
        const auto expected = gluLevels(image);
        // DeleteData is not called between the rounds, since the point is that the patch keeps its
        // texture.
        patch.InitFromImage(geo(1, 0, 1, 0), image, nullptr, 0, 12);
        if (name == 0)
            name = patch.mHandle;
        QCOMPARE(patch.mHandle, name); // the second picture refills the first one's texture
        // gluLevels has bound and deleted a texture of its own, so the patch's texture is bound
        // explicitly before its levels are read.
        patch.Bind();
        const auto levels = textureLevels(width, height, bits / 8);
        delete[] image.mData;
        QCOMPARE(levels.size(), expected.size());
        for (size_t level = 0; level < levels.size(); ++level) {
            int worst = 0;
            // The bytes are promoted to int before the subtraction, so 3 - 5 is -2 and counts as a
            // difference of 2 instead of wrapping round.
            for (size_t i = 0; i < levels[level].size(); ++i)
                worst = std::max(worst, std::abs(levels[level][i] - expected[level][i]));
            QVERIFY2(worst <= 1,
                qPrintable(
                    QString("seed %1 level %2 differs by %3").arg(seed).arg(level).arg(worst)));
        }
    }
}

void TestDocumentPatch::extentAndDepthTest()
{
    mGl.PerspectiveLitFromEye(45, 60);
    CGL_DocumentPatchList list;
    const auto add = [&list](const SGeoReference &g) {
        CDataRect image;
        quadrants(image);
        auto *patch = new CGL_DocumentPatch;
        patch->InitWithAlpha(g, image, nullptr, nullptr, 0);
        list.Add(patch);
    };
    add(geo(10, -10, 100, 80));
    add(geo(20, 5, 110, 95));
    list.DrawAll();
    QVERIFY(list.LastDrawDepthTested());
    // From the first patch's edges on, widened by both edges of every further patch.
    QCOMPARE(list.GetExtent().mNorth, 5 * kDeg);
    // For latitude, mNorth ends as the smallest value and mSouth as the largest. They start at 10
    // and -10; the second patch's 20 and 5 bring mNorth down to 5 and mSouth up to 20.
    QCOMPARE(list.GetExtent().mSouth, 20 * kDeg);
    QCOMPARE(list.GetExtent().mEast, 110 * kDeg);
    QCOMPARE(list.GetExtent().mWest, 80 * kDeg);

    // A document on the far side widens the extent beyond a hemisphere.
    add(geo(-60, -80, -80, -100));
    // The extent now runs from 100 W to 110 E, 210 degrees, and from 80 S to 20 N, 100 degrees,
    // and the list draws without the depth test.
    list.DrawAll();
    QVERIFY(!list.LastDrawDepthTested());
    // Clearing also has to reset the extent: latitudes kept from the southern document would spoil
    // the 60-degree height of the next case.
    QCOMPARE(list.Clear(), 3);

    // Round more than half the globe but only 60 degrees high: still less than a hemisphere.
    add(geo(30, -30, 100, 80));
    add(geo(30, -30, -80, -100));
    // The two patches reach from 100 W to 100 E, so 200 degrees of longitude alone do not switch
    // the depth test off.
    list.DrawAll();
    QVERIFY(list.LastDrawDepthTested());
}

void TestDocumentPatch::deletedPatchDrawsNothing()
{
    mGl.PerspectiveLitFromEye(45, 60);
    CDataRect image;
    quadrants(image);
    CGL_DocumentPatchList list;
    auto *patch = new CGL_DocumentPatch;
    patch->InitWithAlpha(geo(10, -10, 100, 80), image, nullptr, nullptr, 0);
    // The patch was fully set up and then emptied before it joins the list, so DrawAll has to cope
    // with an entry that has nothing to draw.
    patch->DeleteData();
    list.Add(patch);
    list.DrawAll();
    QCOMPARE(mGl.CountLitPixels(8), 0);
}

void TestDocumentPatch::documentHeaderFromIndependentWriter()
{
    QTemporaryDir dir;
    QFile spec(dir.filePath("spec.json"));
    QVERIFY(spec.open(QIODevice::WriteOnly));
    // The order of the geo numbers matters: the first is checked below as north, the fourth as
    // west, the sixth as the maximum altitude and the seventh as the rotation. No picture is
    // given, hence the JPEG size of 0.
    spec.write("{\"geo\": [0.9, 0.8, 0.3, 0.1, -5, 120.5, 0.25],"
               " \"profile\": {\"width\": 2, \"height\": 2, \"samples\": [1, 2, 3, 4]}}");
    // Closing flushes the file, which the Python process then opens by name.
    spec.close();
    QCOMPARE(testtools::runPython(testtools::sourcePath("tools/globefiles/globefiles.py"),
                 {"vmap-write", dir.filePath("doc.vmap"), spec.fileName()})
                 .exitCode,
        0);
    const QByteArray bytes = testtools::readFile(dir.filePath("doc.vmap"));
    QVERIFY(!bytes.isEmpty());

    QCOMPARE(DocumentHeaderSize(), 76);
    SDocumentMapHeader h;
    QVERIFY(h.Parse(reinterpret_cast<const unsigned char *>(bytes.constData()), bytes.size()));
    QVERIFY(h.HasTag());
    QCOMPARE(h.mHeaderSize, 76);
    QCOMPARE(h.mGeo.mNorth, 0.9);
    QCOMPARE(h.mGeo.mWest, 0.1);
    QCOMPARE(h.mGeo.mMaxAlt, 120.5);
    QCOMPARE(h.mGeo.mRotation, 0.25);
    QCOMPARE(h.mJpegSize, 0);
    // Four samples of 2 bytes make the 8; the profile block has 12 bytes besides them.
    QCOMPARE(h.mProfileSize, 12 + 8);
    // Fitting the file's size but not one byte less proves that the file is exactly as long as the
    // sizes in its header add up to.
    QVERIFY(h.FitsRecord(bytes.size()));
    QVERIFY(!h.FitsRecord(bytes.size() - 1));
    unsigned char again[76];
    // Writing the parsed header back must give the same 76 bytes, which also covers the fields not
    // compared one by one above.
    h.Write(again);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(again), 76), bytes.left(76));
    // One byte less than a full header must be refused.
    QVERIFY(!h.Parse(reinterpret_cast<const unsigned char *>(bytes.constData()), 75));
}

void TestDocumentPatch::documentHeaderSizes_data()
{
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("jpeg");
    QTest::addColumn<int>("tga");
    QTest::addColumn<int>("profile");
    QTest::addColumn<int>("record");
    QTest::addColumn<bool>("fits");
    // 76 + 100 + 50 + 20 = 246 fills the record exactly. The next row needs only 226 of 300, so
    // spare bytes at the end are allowed.
    QTest::newRow("exact") << 76 << 100 << 50 << 20 << 246 << true;
    QTest::newRow("record longer") << 76 << 100 << 50 << 0 << 300 << true;
    QTest::newRow("one byte short") << 76 << 100 << 50 << 20 << 245 << false;
    // The sum of 250 would fit easily into 1000; the row fails because the header size is not 76.
    QTest::newRow("header size 80") << 80 << 100 << 50 << 20 << 1000 << false;
    // The sum is 136 and would fit, so the negative size must be refused for itself.
    QTest::newRow("negative picture") << 76 << -10 << 50 << 20 << 1000 << false;
    // In 32-bit arithmetic the two large sizes wrap to -2 and the total becomes 84, which would
    // seem to fit. The sum has to be taken in a wider type or checked part by part.
    QTest::newRow("sizes overflow together")
        << 76 << 2147483647 << 2147483647 << 10 << 1000 << false;
}

void TestDocumentPatch::documentHeaderSizes()
{
    QFETCH(int, headerSize);
    QFETCH(int, jpeg);
    QFETCH(int, tga);
    QFETCH(int, profile);
    QFETCH(int, record);
    QFETCH(bool, fits);
    // The fields are set directly, without Parse, so that FitsRecord alone has to judge the
    // impossible sizes.
    SDocumentMapHeader h;
    h.mHeaderSize = headerSize;
    h.mJpegSize = jpeg;
    h.mTgaSize = tga;
    h.mProfileSize = profile;
    QCOMPARE(h.FitsRecord(record), fits);
}

// A tile from 60 N to 50 N: its rows run in Mercator steps down to 50 N less 1/256 of the
// window, and its heights are read by rows from the north, columns from the west.
void TestDocumentPatch::tileRowsAndHeightOrder()
{
    CDataRect image, profile;
    quadrants(image);
    profileGrid(profile, 3, 3, 0);
    short *h = reinterpret_cast<short *>(profile.mData);
    // Nine different heights, 1000 to 9000, so that any mix-up of rows and columns changes a
    // corner: h[0] is the north-west, h[2] the north-east, h[6] the south-west and h[8] the
    // south-east.
    for (short k = 0; k < 9; ++k)
        h[k] = short(1000 * (k + 1));
    CGL_DocumentPatch patch;
    patch.InitFromImage(geo(60, 50, 20, 10), image, &profile, 1.0f, 7);
    delete[] image.mData;
    QCOMPARE(int(patch.mCornerPoints.size()), 4);
    // Corners (0, 0), (0, T), (S, 0), (S, T); column 0 is the east edge.
    const int value[4] = {h[2], h[8], h[0], h[6]};
    const double latitude[4] = {60, 50 - 10.0 / 256, 60, 50 - 10.0 / 256};
    for (int c = 0; c < 4; ++c) {
        const CVector3<double> &p = patch.mCornerPoints[size_t(c)];
        // The distance from the globe's centre less the radius of 25 is the height in globe units.
        // The y axis runs through the north pole, so asin(y / r) is the latitude.
        const double r = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        QVERIFY2(
            std::abs(r - 25 - HeightToGlobeUnits(value[c])) < 1e-9, qPrintable(QString::number(c)));
        QVERIFY2(std::abs(std::asin(p.y / r) / kDeg - latitude[c]) < 1e-9,
            qPrintable(QString::number(c)));
    }
    delete[] profile.mData;

    // The rows between: row 5 of 10 lies where the Mercator ordinate is the mean of the edges'.
    CGL_Patch grid;
    grid.mPsegS = 2;
    grid.mPsegT = 10;
    CGL_PatchArrays mesh;
    // Mesh angles are the negated longitude and the distance from the north pole, so 20 E becomes
    // -20 degrees and 60 N becomes 30. Two steps of 5 degrees and ten of -1 cover the same window
    // as the tile above.
    grid.CreateMercatorMesh(
        mesh, -20 * kDeg, M_PI / 2 - 60 * kDeg, 5 * kDeg, -1 * kDeg, 0, nullptr, 1);
    // The mean of the ordinates lies near 55.3 N, whereas even steps in degrees would put row 5 at
    // about 54.98 N, so the check tells the two spacings apart.
    const double mid = (MercatorY(60 * kDeg) + MercatorY((50 - 10.0 / 256) * kDeg)) / 2;
    // Vertices are stored column by column, 11 to a column here, so index 5 is row 5 of the first
    // column.
    const CVector3<double> &p = mesh.mVertices[5];
    QVERIFY(std::abs(std::asin(p.y / 25) - (2 * std::atan(std::exp(mid)) - M_PI / 2)) < 1e-9);
    // The same arrays object is filled again below, so the first mesh is released before that.
    mesh.Release();

    // A document map's mesh takes the heights one after another in its own order: column by
    // column from the east edge (20 E), north to south within a column.
    const int16_t values[9] = {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    SHeightGrid heights;
    heights.mData = values;
    heights.mWidth = 3;
    CGL_Patch document;
    document.mPsegS = 2;
    document.mPsegT = 2;
    document.CreateMesh(
        mesh, -20 * kDeg, M_PI / 2 - 60 * kDeg, 5 * kDeg, -5 * kDeg, 0, &heights, 1, false);
    // With three vertices to a column, k / 3 is the column and k % 3 the row: k = 5 is expected at
    // 15 E, 50 N with height 6000. Had the heights been read by rows as for a tile, k = 1 would
    // not carry 2000.
    for (int k = 0; k < 9; ++k) {
        const CVector3<double> &v = mesh.mVertices[k];
        const double r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        QVERIFY2(std::abs(r - 25 - HeightToGlobeUnits(values[k])) < 1e-9,
            qPrintable(QString::number(k)));
        // Longitude is measured from the negative x axis towards positive z, hence the minus sign.
        const double lon = std::atan2(v.z, -v.x) / kDeg, lat = std::asin(v.y / r) / kDeg;
        QVERIFY2(
            std::abs(lon - (20 - 5 * (k / 3))) < 1e-9 && std::abs(lat - (60 - 5 * (k % 3))) < 1e-9,
            qPrintable(QString("%1: %2 %3").arg(k).arg(lon).arg(lat)));
    }
    mesh.Release();
}

void TestDocumentPatch::tileGridBeyondSixteenBitIndicesIsDrawn_data()
{
    QTest::addColumn<int>("side");
    // 256 x 256 points use indices up to 65535, the last that 16 bits can hold. One more row and
    // column make 66049 points, just past that limit.
    QTest::newRow("65536 points") << 256;
    QTest::newRow("66049 points") << 257;
    QTest::newRow("90601 points") << 301;
}

// A height profile finer than 256 x 256 gives more points than 16-bit indices reach; the
// patch still draws, its colours where they belong (both halves: every strip has its rows).
void TestDocumentPatch::tileGridBeyondSixteenBitIndicesIsDrawn()
{
    QFETCH(int, side);
    mGl.PerspectiveLitFromEye(45, 60);
    // The context is shared by all rows, so the picture starts from black; pixels from an earlier
    // row must not pass for this one's.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    CGL_DocumentPatchList list;
    auto *patch = new CGL_DocumentPatch;
    CDataRect image, profile;
    quadrants(image);
    // Flat heights keep the surface at the globe's radius, so the sample points fall where they do
    // for a patch without a profile.
    profileGrid(profile, side, side, 0);
    patch->InitFromImage(geo(10, -10, 100, 80), image, &profile, 1.0f, 7);
    // Both buffers are freed before anything is drawn, so the patch must have taken all it needs
    // during InitFromImage.
    delete[] image.mData;
    delete[] profile.mData;
    list.Add(patch);
    list.DrawAll();
    // These points lie in opposite quadrants, so the mesh has to be right in its northern and
    // southern rows and in its western and eastern columns.
    QVERIFY(NearColour(mGl.GlobePixel(85, 5), 255, 0, 0));
    QVERIFY(NearColour(mGl.GlobePixel(95, -5), 255, 255, 0));
    QVERIFY(NearColour(mGl.GlobePixel(75, 0), 0, 0, 0));
}

// The class is declared in a .cpp file, so the moc output has to be included at its end for the
// Q_OBJECT code to be compiled in.
QTEST_MAIN(TestDocumentPatch)
#include "tst_documentpatch.moc"
