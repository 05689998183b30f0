// Display-list objects, the patched ellipsoid and its picking passes, textures, framebuffers
// and screenshots, drawn on a real Mesa context and checked at projected positions.
#include "GlTestContext.h"

#include "gl/CGL_Ellipsoid.h"
#include "gl/CGL_FrameBuffer.h"
#include "gl/CGL_Object.h"
#include "gl/CGL_Patch2d.h"
#include "gl/CSaveScreenGL.h"
#include "util/CGraflibPng.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <GL/glu.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <set>

// Runs Qt Test slots against one GL context and one temporary folder, both set up once and shared
// by the whole run. Before each test row init() empties the collected message texts and makes the
// context current again, but it resets no other GL state, so tests that change the texture mode,
// clear colour or window size put it back themselves. The drawing tests set a projection through
// mGl, draw, and compare pixels with expected colours; for the ellipsoid, mGl.Project() tells
// where a patch centre lands. Others read feedback tokens, texture state or image files. The
// ellipsoid tests share setupGrid(), which builds a 10 x 5 grid of coloured patches, and
// facesCamera(), which rules out patches whose pixel could belong to a neighbour.
class TestGlObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void colourGridShowsEachPatch_data();
    void colourGridShowsEachPatch();
    void selectPassColoursPatches();
    void feedbackPassCountsOn();
    void colourCodeMap();
    void starFieldIsNotEmpty();
    void drawBeforeInitDoesNothing();
    void ringSegments_data();
    void ringSegments();
    void texturedSphereBlendsWithAlpha();
    void textureLoaders_data();
    void textureLoaders();
    void textureFlagsMirrorAndFlip_data();
    void textureFlagsMirrorAndFlip();
    void textureReloadKeepsOrChangesHandle();
    void emptyAlphaImageIsCode2();
    void framebufferRoundTrip();
    void screenshotIsUprightAndValid_data();
    void screenshotIsUprightAndValid();
    void numberedScreenshotsListed();
    void patch2dTopRowAtTop();
    void patch2dCutStaysUpright();

private:
    // Returns the full path of the written file, or an empty string when writing failed.
    QString writePng(const QString &name, int w, int h, int bits, unsigned char fill);
    // The one context for all tests; what a test leaves set in it is still set in the next.
    GlTestContext mGl;
    QTemporaryDir mDir;
    // Texts of the message boxes raised since the last init(), in order; tests check both their
    // number and their wording.
    QStringList mMessages;
};

void TestGlObjects::initTestCase()
{
    QVERIFY(mDir.isValid());
    // Without a GL context nothing here can be checked. A skip in initTestCase() makes Qt Test
    // skip all the test functions, so such a machine reports a skip and not a failure.
    if (!mGl.Create(256, 256))
        QSKIP(qPrintable(mGl.Error()));
    // Puts message texts into mMessages, so that a failing load can be checked by its text. The
    // handler keeps a pointer to this object and answers 0 for any box.
    SetMessageBoxHandler([this](const SMessageBoxRequest &r) {
        mMessages << r.mText;
        return 0;
    });
}

void TestGlObjects::init()
{
    // Qt Test calls init() before each data row too, so a message count in a test covers that row
    // alone.
    mMessages.clear();
    mGl.MakeCurrent();
}

namespace {

// 1 x 1 texture per patch, a colour that tells the patch apart.
std::array<unsigned char, 3> patchColour(int index)
{
    // The red value gives the column and the green value the row, so no two of the 50 indices
    // share a colour. Index 23 gives 40 + 20 * 3 = 100, 60 + 35 * 2 = 130 and 200 - 69 = 131.
    // Index 49 gives 220, 200 and 53, so the casts lose nothing within the grid.
    return {static_cast<unsigned char>(40 + 20 * (index % 10)),
        static_cast<unsigned char>(60 + 35 * (index / 10)),
        static_cast<unsigned char>(200 - 3 * index)};
}

// Leaves e ready to draw, with its matrix at identity and its patch steps calculated. The 50
// texture names go into handles and belong to the caller, who deletes them after the last draw.
void setupGrid(CGL_EllipsoidPatched &e, std::vector<GLuint> &handles)
{
    const float white[4] = {1, 1, 1, 1};
    e.SetGeometry(80, 25, 40, 25, white);
    handles.resize(50);
    glGenTextures(50, handles.data());
    for (int i = 0; i < 50; ++i) {
        const auto c = patchColour(i);
        glBindTexture(GL_TEXTURE_2D, handles[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, c.data());
    }
    // Handles are passed row by row, 10 to a row, so patch (x, y) takes the texture at y * 10 + x.
    // The colour check in colourGridShowsEachPatch() counts the same way.
    e.SetPatchTextures(handles.data(), 10, 5);
    e.LoadIdentity();
    e.CalcPatchSteps();
}

// Whether the point's outward direction turns well toward the camera (eye space looks
// down -z), so that its pixel surely belongs to its patch.
bool facesCamera(const CVector3<double> &c)
{
    // GL stores matrices column by column, so elements 2, 6 and 10 form the third row, which gives
    // eye-space z. Translation is left out because only the direction counts. The matrix must
    // already hold the rotation used for drawing, and must not scale, or the quotient below is no
    // cosine.
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    const double nz = m[2] * c.x + m[6] * c.y + m[10] * c.z;
    // The quotient is the cosine of the angle to the eye's z axis, and 0.6 admits about 53
    // degrees. A patch centre straight ahead gives 1; one turned 60 degrees away gives 0.5 and is
    // left out.
    return nz / c.Length() > 0.6;
}

// The first patches of the middle rows that face the camera.
std::vector<CSegment> facingPatches(const CGL_EllipsoidPatched &e, int count)
{
    // Scans rows 1 to 3 from column 0 and stops at count. The result is shorter when too few
    // patches face the camera, so callers must check the size or use a checked access. It reads
    // the current modelview matrix, so the drawing matrix has to be loaded first.
    std::vector<CSegment> out;
    for (int y = 1; y < 4 && int(out.size()) < count; ++y)
        for (int x = 0; x < 10 && int(out.size()) < count; ++x)
            if (facesCamera(e.PatchCentre(x, y)))
                out.emplace_back(x, y, -1, 8);
    return out;
}

} // namespace

void TestGlObjects::colourGridShowsEachPatch_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<bool>("useList");
    QTest::newRow("front") << 0.0 << false;
    QTest::newRow("turned 90") << 90.0 << false;
    // The only row that draws through the display list; it has to show the same colours as direct
    // drawing.
    QTest::newRow("turned 200, list") << 200.0 << true;
}

void TestGlObjects::colourGridShowsEachPatch()
{
    QFETCH(double, turn);
    QFETCH(bool, useList);
    CGL_EllipsoidPatched e;
    std::vector<GLuint> handles;
    setupGrid(e, handles);
    mGl.Perspective(45, -90);
    // Takes the colour straight from the texture, so the pixel can be compared exactly, without
    // the current colour mixed in. The mode is set back to GL_MODULATE at the end because later
    // tests share the context.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The turn is multiplied in before the object's own matrix, so it acts on the finished
    // ellipsoid. PatchCentre() stays in object coordinates, and facesCamera() and Project() see
    // the turn through the current matrix.
    glRotated(turn, 0, 1, 0);
    glMultMatrixd(e.m);
    if (useList)
        e.DrawAllList();
    else
        e.DrawAll();
    int checked = 0;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x) {
            const CVector3<double> c = e.PatchCentre(x, y);
            if (!facesCamera(c) || y == 0 || y == 4)
                continue; // the limb and the pole rows are too thin to hit
            double wx, wy;
            QVERIFY(mGl.Project(c.x, c.y, c.z, &wx, &wy));
            const auto expect = patchColour(y * 10 + x);
            const auto got = mGl.Pixel(int(std::lround(wx)), int(std::lround(wy)));
            QVERIFY2(got[0] == expect[0] && got[1] == expect[1] && got[2] == expect[2],
                qPrintable(QStringLiteral("patch %1,%2 got %3 %4 %5")
                               .arg(x)
                               .arg(y)
                               .arg(got[0])
                               .arg(got[1])
                               .arg(got[2])));
            ++checked;
        }
    // Guards against a run that passes because every patch was skipped.
    QVERIFY2(checked >= 6, qPrintable(QString::number(checked)));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDeleteTextures(50, handles.data());
}

void TestGlObjects::selectPassColoursPatches()
{
    CGL_EllipsoidPatched e;
    std::vector<GLuint> handles;
    setupGrid(e, handles);
    mGl.Perspective(45, -90);
    glEnableClientState(GL_VERTEX_ARRAY);
    // Drawn to the screen with the colour codes of the selection pass: 1000 + running index,
    // lowest byte in red.
    glMultMatrixd(e.m);
    // Chosen after the object's matrix is multiplied in, since facesCamera() reads that matrix.
    const std::vector<CSegment> segments = facingPatches(e, 2);
    QCOMPARE(int(segments.size()), 2);
    // GL_SELECT is only an argument here. The context itself stays in render mode, so the code
    // colours reach the screen and can be read back.
    e.DrawWithoutTexture(GL_SELECT, &segments);
    glDisableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < 2; ++i) {
        const CVector3<double> c = e.PatchCentre(segments[i].xs, segments[i].ys);
        double wx, wy;
        QVERIFY(mGl.Project(c.x, c.y, c.z, &wx, &wy));
        const auto got = mGl.Pixel(int(wx), int(wy));
        // 1000 is 0x3E8, so the first patch shows red 0xE8 = 232 and green 3, and the second,
        // 1001, shows red 233 and the same green.
        QCOMPARE(got[0], (1000 + i) & 0xFF);
        QCOMPARE(got[1], 0x03);
        QCOMPARE(got[2], 0);
    }
    glDeleteTextures(50, handles.data());
}

void TestGlObjects::feedbackPassCountsOn()
{
    CGL_EllipsoidPatched e;
    std::vector<GLuint> handles;
    setupGrid(e, handles);
    mGl.Perspective(45, -90);
    // The counter is set once, before both passes, and not between them: the second pass has to go
    // on at 50.
    SetPickCounter(0);
    std::vector<GLfloat> buffer(4000000);
    std::vector<int> tokens;
    for (int pass = 0; pass < 2; ++pass) {
        // GL needs the buffer before it enters feedback mode, so this call must come before
        // glRenderMode(). GL_3D writes three floats per vertex and no colour, which fixes the step
        // widths used below.
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        e.DrawWithoutTexture(GL_FEEDBACK, nullptr);
        // Leaving feedback mode returns the number of floats written, or a negative number if the
        // buffer was too small, so the check that follows also catches an overflow.
        const int n = glRenderMode(GL_RENDER);
        QVERIFY(n > 0);
        for (int i = 0; i < n;) {
            const int token = int(buffer[i]);
            // A pass-through record is the token and one value, here the number of the patch. GL
            // writes it even when the geometry that follows is clipped away, so patches outside
            // the view count too.
            if (token == GL_PASS_THROUGH_TOKEN) {
                tokens.push_back(int(buffer[i + 1]));
                i += 2;
            } else if (token == GL_POLYGON_TOKEN) {
                // Token, vertex count, then three floats per vertex: a triangle takes 2 + 3 * 3 =
                // 11 floats. A wrong step would make the loop read coordinates as tokens from
                // there on.
                i += 2 + int(buffer[i + 1]) * 3;
            } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
                // Token and two vertices: 1 + 2 * 3 = 7 floats.
                i += 7;
            } else {
                // The remaining records, such as points, hold a token and one vertex, 4 floats.
                i += 4;
            }
        }
    }
    // Two passes over 50 patches give the numbers 0 to 99 without a gap or a restart.
    QCOMPARE(int(tokens.size()), 100);
    for (int i = 0; i < 100; ++i)
        QCOMPARE(tokens[i], i);
    glDeleteTextures(50, handles.data());
}

void TestGlObjects::colourCodeMap()
{
    CGL_EllipsoidPatched e;
    std::vector<GLuint> handles;
    setupGrid(e, handles);
    mGl.Perspective(45, -90);
    glMultMatrixd(e.m);
    std::map<int, CSegment> codes;
    e.DrawColorCode(codes);
    QCOMPARE(int(codes.size()), 50);
    // The map is sorted by code, so begin() is the lowest code, 128 in each channel, and it has to
    // stand for a patch in column 0.
    QCOMPARE(codes.begin()->first, 0x808080);
    QCOMPARE(codes.begin()->second.xs, 0);
    QCOMPARE(codes.begin()->second.level, -1);
    const CSegment s = facingPatches(e, 1).at(0);
    const CVector3<double> c = e.PatchCentre(s.xs, s.ys);
    double wx, wy;
    QVERIFY(mGl.Project(c.x, c.y, c.z, &wx, &wy));
    const auto got = mGl.Pixel(int(wx), int(wy));
    // Puts the code together with red as the lowest byte, the order in which the map's keys are
    // built.
    const int code = got[0] | (got[1] << 8) | (got[2] << 16);
    // Has to come before codes[code], because operator[] would add an empty entry for an unknown
    // code and hide the miss.
    QVERIFY(codes.count(code));
    QCOMPARE(codes[code].xs, s.xs);
    QCOMPARE(codes[code].ys, s.ys);
    glDeleteTextures(50, handles.data());
}

void TestGlObjects::starFieldIsNotEmpty()
{
    CGL_StarField stars;
    stars.mCount = 10000;
    stars.Init("stars");
    // 32 size classes of 312 attempts; about 52 % of the cube lies inside the sphere.
    QVERIFY2(stars.mEmitted > 32 * 312 * 45 / 100 && stars.mEmitted < 32 * 312 * 60 / 100,
        qPrintable(QString::number(stars.mEmitted)));
    mGl.Perspective(60, 0.001, 3000);
    stars.Draw();
    QVERIFY(mGl.CountLitPixels(5) > 100);

    CGL_StarField few;
    // 31 stars shared among 32 size classes leave 31 / 32 = 0 attempts for each, so nothing is
    // emitted.
    few.mCount = 31;
    few.Init("few");
    QCOMPARE(few.mEmitted, 0);
}

void TestGlObjects::drawBeforeInitDoesNothing()
{
    CGL_Cross cross;
    // No list exists yet, so drawing must neither fail nor create one.
    cross.Draw();
    QCOMPARE(cross.mList, 0u);
    cross.Init("cross");
    QVERIFY(cross.mList != 0);
    QVERIFY(glIsList(cross.mList));
    // Kept because DeleteList() sets mList to 0; only the old name can show that GL really freed
    // the list.
    const unsigned list = cross.mList;
    cross.DeleteList();
    QCOMPARE(cross.mList, 0u);
    QVERIFY(!glIsList(list));
    cross.Draw();
}

void TestGlObjects::ringSegments_data()
{
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("vertices");
    // The expected strip length is 2 * (segments + 1), an inner and an outer vertex per step with
    // the first pair repeated at the end. Zero segments still give one pair, four give 10, and a
    // negative number gives none.
    QTest::newRow("zero") << 0 << 2;
    QTest::newRow("negative") << -3 << 0;
    QTest::newRow("four") << 4 << 10;
}

void TestGlObjects::ringSegments()
{
    QFETCH(int, segments);
    QFETCH(int, vertices);
    CGL_Ring ring;
    ring.mSegments = segments;
    ring.mInner = 10;
    ring.mOuter = 20;
    mGl.Ortho();
    // Moves the ring's centre to the middle of the 256 x 256 window. Its outer radius of 20 then
    // stays inside, and no vertex is lost to clipping.
    glTranslatef(128, 128, 0);
    std::vector<GLfloat> buffer(1000);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    glPointSize(1);
    // In point mode each triangle is reported as its three corners, so the feedback buffer shows
    // the vertices themselves.
    glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
    // Called directly and not through Init(), so that the geometry is sent while feedback mode is
    // on.
    ring.MakeObject();
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const int n = glRenderMode(GL_RENDER);
    // Each strip vertex shows up in the point-mode triangles; count distinct points.
    std::set<std::pair<int, int>> points;
    int tokens = 0;
    // A GL_2D point record is the token, x and y, hence the step of 3.
    for (int i = 0; i + 2 < n; i += 3)
        if (int(buffer[i]) == GL_POINT_TOKEN) {
            ++tokens;
            // Coordinates are rounded to tenths of a pixel, so that the closing pair falls on the
            // first pair despite small floating-point differences.
            points.insert(
                {int(std::lround(buffer[i + 1] * 10)), int(std::lround(buffer[i + 2] * 10))});
        }
    if (vertices <= 2) {
        QCOMPARE(int(points.size()), 0); // fewer than three vertices make no triangle
    } else {
        // Four segments send 10 vertices, of which 8 are distinct. The strip makes 10 - 2 = 8
        // triangles, so 24 point tokens arrive. Both expectations contain vertices - 2, but for
        // these two different reasons.
        QCOMPARE(int(points.size()), vertices - 2); // the closing pair repeats the first
        QCOMPARE(tokens, 3 * (vertices - 2)); // and closes the ring with two more triangles
    }
}

QString TestGlObjects::writePng(const QString &name, int w, int h, int bits, unsigned char fill)
{
    CGraflibPng png;
    // Rows are packed without padding: 5 x 3 pixels at 24 bits take 45 bytes, all holding the same
    // value.
    std::vector<unsigned char> data(size_t(w) * h * (bits / 8), fill);
    png.mData = data.data();
    png.mWidth = w;
    png.mHeight = h;
    png.mBits = bits;
    const QString path = mDir.filePath(name);
    const int ok = png.Write(path.toLocal8Bit().constData(), nullptr);
    // The pixels belong to the local vector, which is destroyed before png because it was declared
    // later. Clearing the pointer keeps png from holding a dangling one in its destructor.
    png.mData = nullptr;
    return ok ? path : QString();
}

void TestGlObjects::texturedSphereBlendsWithAlpha()
{
    QImage colour(8, 8, QImage::Format_RGB888);
    colour.fill(QColor(255, 0, 0));
    const QString cpath = mDir.filePath("sphere.png");
    QVERIFY(colour.save(cpath));
    const QString apath = writePng("sphere_a.png", 8, 8, 8, 128);
    QVERIFY(!apath.isEmpty());
    for (bool blended : {false, true}) {
        CGL_Sphere sphere;
        // A null alpha path gives the opaque sphere; mBlended has to follow from that choice.
        QVERIFY(sphere.SetTextureSphere(10, 16, 16, cpath.toLocal8Bit().constData(),
            blended ? apath.toLocal8Bit().constData() : nullptr));
        QCOMPARE(sphere.mBlended, blended);
        sphere.Init("sphere");
        mGl.Perspective(45, -60);
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        sphere.Draw();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        const auto p = mGl.Pixel(128, 128);
        // The opaque sphere must be pure red. With alpha 128, one layer over blue gives about 128
        // red and 127 blue, and two layers about 192 and 63. The limits below admit both cases but
        // neither an opaque nor an invisible sphere.
        QVERIFY(p[0] > 240 || blended);
        if (blended) // red over the blue background, through one or both halves of the sphere
            QVERIFY2(p[0] > 100 && p[0] < 230 && p[2] > 25 && p[2] < 160,
                qPrintable(QString::number(p[0])));
        else
            QCOMPARE(p[2], 0);
    }
    // The clear colour outlives this test in the shared context, so black is put back.
    glClearColor(0, 0, 0, 1);
}

void TestGlObjects::textureLoaders_data()
{
    // An empty message marks a load that must succeed and selects the checks made in
    // textureLoaders(). For a refused file both the result and the bit depth are expected to be 0.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("flags");
    QTest::newRow("8-bit png is alpha") << "grey8" << 1 << 8 << "" << 0;
    QTest::newRow("8-bit png with mip-maps is alpha") << "grey8" << 1 << 8 << "" << 12;
    QTest::newRow("24-bit png") << "rgb" << 1 << 24 << "" << 0;
    QTest::newRow("16-bit png is refused") << "grey16" << 0 << 0 << "Unsupported Bitformat" << 0;
    QTest::newRow("missing file") << "missing" << 0 << 0
                                  << "LoadTexture: Texture nicht gefunden: " << 0;
    // No such file is written, yet the format message is expected and not the one for a missing
    // file: the type has to be judged before the file is looked for.
    QTest::newRow("unknown type") << "bmp" << 0 << 0
                                  << "LoadTexture: Unbekanntes Grafikformat: " << 0;
}

void TestGlObjects::textureLoaders()
{
    QFETCH(QString, kind);
    QFETCH(int, result);
    QFETCH(int, bits);
    QFETCH(QString, message);
    QFETCH(int, flags);
    QString path;
    if (kind == "grey8")
        path = writePng("g8.png", 5, 3, 8, 77);
    else if (kind == "rgb")
        path = writePng("rgb.png", 5, 3, 24, 10);
    else if (kind == "grey16")
        path = writePng("g16.png", 4, 4, 16, 1);
    else if (kind == "missing")
        path = mDir.filePath("nothing.png");
    else
        path = mDir.filePath("image.bmp");
    CGL_Texture tex;
    const STextureParams params {GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, flags, 0};
    QCOMPARE(tex.LoadTexture(path.toLocal8Bit().constData(), &params), result);
    QCOMPARE(tex.mBits, bits);
    if (message.isEmpty()) {
        QVERIFY(mMessages.isEmpty());
        GLint internal = 0;
        // Asks about the texture bound at this moment, so it relies on LoadTexture() leaving its
        // texture bound. Both the unsized and the sized alpha format are accepted, since drivers
        // differ in what they report.
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        if (bits == 8)
            QVERIFY(internal == GL_ALPHA || internal == GL_ALPHA8);
        QCOMPARE(tex.mWidth, 5);
    } else {
        QCOMPARE(mMessages.size(), 1);
        // Compared with contains() because the loader may add the path after the fixed text.
        QVERIFY2(mMessages[0].contains(message), qPrintable(mMessages[0]));
    }
}

void TestGlObjects::textureFlagsMirrorAndFlip_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("firstTexel"); // 0xRRGGBB of texel (0, 0) as uploaded
    // Flag 1 swaps left and right, flag 2 top and bottom. Texel (0, 0) thus comes from the
    // picture's top left, top right, bottom left or bottom right corner, and its colour tells
    // which.
    QTest::newRow("as read") << 0 << 0xFF0000;
    QTest::newRow("mirrored") << 1 << 0x00FF00;
    QTest::newRow("flipped") << 2 << 0x0000FF;
    QTest::newRow("mirrored and flipped") << 3 << 0xFFFFFF;
}

void TestGlObjects::textureFlagsMirrorAndFlip()
{
    QFETCH(int, flags);
    QFETCH(int, firstTexel);
    // Written by ImageMagick: top row red, green; bottom row blue, white.
    const QString path = mDir.filePath("corners.png");
    // The temporary folder lasts for the whole run, so the picture is made by the first data row
    // and reused by the others.
    if (!QFile::exists(path)) {
        const int rc = QProcess::execute("convert",
            {"-size", "2x2", "xc:white", "-fill", "red", "-draw", "point 0,0", "-fill", "lime",
                "-draw", "point 1,0", "-fill", "blue", "-draw", "point 0,1", "-type", "TrueColor",
                "PNG24:" + path});
        // A converter that cannot be started gives a negative code, so this also fails when the
        // program is not installed.
        QCOMPARE(rc, 0);
    }
    CGL_Texture tex;
    const STextureParams params {GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, flags, 0};
    QCOMPARE(tex.LoadTexture(path.toLocal8Bit().constData(), &params), 1);
    unsigned char texels[12] = {};
    // Needed for the 12-byte buffer: a row of two RGB texels has 6 bytes, and the default
    // alignment of 4 would pad the first to 8, so GL would write 14 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    QCOMPARE((texels[0] << 16) | (texels[1] << 8) | texels[2], firstTexel);
}

void TestGlObjects::textureReloadKeepsOrChangesHandle()
{
    const QString rgb = writePng("reload.png", 4, 4, 24, 200);
    const QString alpha = writePng("reload_a.png", 4, 4, 8, 255);
    CGL_Texture tex;
    QCOMPARE(tex.LoadTexture(rgb.toLocal8Bit().constData(), nullptr), 1);
    const unsigned first = tex.mHandle;
    QCOMPARE(tex.LoadTexture(rgb.toLocal8Bit().constData(), nullptr), 1);
    // Loading the same size and format again must reuse the texture name, so that handles held
    // elsewhere stay valid.
    QCOMPARE(tex.mHandle, first);
    QCOMPARE(tex.LoadTextureAlpha(
                 rgb.toLocal8Bit().constData(), alpha.toLocal8Bit().constData(), nullptr),
        1);
    // Three colour bytes and one alpha byte make 32 bits; the change from 24 bits is what calls
    // for a new name.
    QCOMPARE(tex.mBits, 32);
    // A new name, and the old one given back rather than left behind.
    QVERIFY(tex.mHandle != first);
    QVERIFY(glIsTexture(tex.mHandle));
    QVERIFY(!glIsTexture(first));

    // Parameters: flags 12 give trilinear mip-maps.
    STextureParams p {GL_NEAREST, GL_NEAREST, GL_REPEAT, 12, 0};
    QCOMPARE(tex.LoadTexture(rgb.toLocal8Bit().constData(), &p), 1);
    GLint minFilter = 0, wrap = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    // The mip-map flags win over the GL_NEAREST given in the parameters, while the wrap mode is
    // taken as given.
    QCOMPARE(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    QCOMPARE(wrap, GL_REPEAT);
    // Null parameters stand for the defaults, linear filtering and clamping to the edge, and must
    // replace what the last load set.
    tex.SetTextureParams(nullptr);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    QCOMPARE(minFilter, GL_LINEAR);
    QCOMPARE(wrap, GL_CLAMP_TO_EDGE);
}

void TestGlObjects::emptyAlphaImageIsCode2()
{
    const QString rgb = writePng("c.png", 4, 4, 24, 200);
    const QString zero = writePng("z.png", 4, 4, 8, 0);
    const QString small = writePng("s.png", 2, 2, 8, 9);
    CGL_Texture tex;
    QCOMPARE(tex.LoadTextureAlpha(
                 rgb.toLocal8Bit().constData(), zero.toLocal8Bit().constData(), nullptr),
        2);
    // value(0) yields an empty string if no message came, so the comparison fails cleanly and does
    // not index an empty list.
    QCOMPARE(mMessages.value(0), QStringLiteral("***** Textur ladefehler Num=1"));
    // An alpha image of another size cannot be merged: a failure, not a 4-byte read of a
    // 3-byte buffer.
    QCOMPARE(tex.LoadTextureAlpha(
                 rgb.toLocal8Bit().constData(), small.toLocal8Bit().constData(), nullptr),
        0);
    // One message from each of the two loads, since the list is not cleared between them.
    QCOMPARE(mMessages.size(), 2);
}

void TestGlObjects::framebufferRoundTrip()
{
    CGL_FrameBuffer fb;
    // Made with smoothing filters; drawn, the buffer shows unfiltered.
    fb.Create(32, 16, GL_LINEAR, GL_LINEAR);
    QVERIFY(fb.mFrameBuffer != 0 && fb.mTexture != 0);
    fb.Bind(true);
    QCOMPARE(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
    // The viewport is set to the buffer's size, not the window's.
    glViewport(0, 0, 32, 16);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // glClear() obeys the scissor box, so the second clear paints only columns 0 to 15 and leaves
    // 16 to 31 green. The test must be off again before anything else is drawn.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 16, 16); // left half red
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    fb.Bind(false);
    GLint bound = -1;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Binding 0 is the window's own framebuffer; otherwise the draws and pixel reads below would
    // go to the wrong target.
    QCOMPARE(bound, 0);
    mGl.Ortho();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    fb.DrawTexture();
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Drawn at its own size, the buffer ends at column 31 and row 15. That last pixel is green,
    // and column 33 already lies outside.
    QCOMPARE(mGl.Pixel(31, 15)[1], 255);
    QCOMPARE(mGl.Pixel(33, 5)[1], 0);
    // Twice the size: the two halves meet without a blended column.
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const float twice[4] = {0, 0, 64, 32};
    fb.DrawTextureAt(twice);
    glDisable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Doubled, the edge between texels 15 and 16 falls between columns 31 and 32. The centre of
    // column 31 samples at 31.5 / 2 = 15.75; linear filtering would mix in a quarter of texel 16,
    // about 64 of green, where exactly 0 is expected.
    QCOMPARE(mGl.Pixel(31, 8)[0], 255);
    QCOMPARE(mGl.Pixel(31, 8)[1], 0);
    QCOMPARE(mGl.Pixel(32, 8)[0], 0);
    QCOMPARE(mGl.Pixel(32, 8)[1], 255);
    fb.Release();
    QCOMPARE(fb.mFrameBuffer, 0u);
    QCOMPARE(fb.mTexture, 0u);
    glClearColor(0, 0, 0, 1);

    CGL_FrameBuffer deep;
    deep.CreateWithDepth(8, 8);
    QVERIFY(deep.mDepthBuffer != 0);
    deep.Release();
    QCOMPARE(deep.mDepthBuffer, 0u);
}

void TestGlObjects::screenshotIsUprightAndValid_data()
{
    QTest::addColumn<int>("width");
    // An RGB row of 1001 pixels has 3003 bytes, not a multiple of 4, so row padding would show as
    // shifted pixels. 64 pixels give 192 bytes, where padding makes no difference.
    QTest::newRow("odd width 1001") << 1001;
    QTest::newRow("width 64") << 64;
}

void TestGlObjects::screenshotIsUprightAndValid()
{
    QFETCH(int, width);
    const int height = 40;
    QVERIFY(mGl.Resize(width, height));
    mGl.Ortho(0, 0, 1); // blue
    glColor3f(1, 0, 0); // red top band
    // GL counts y from the bottom, so the band from height - 10 upwards is the top of the picture
    // and has to become the first rows of the file.
    glRectf(0, height - 10, width, height);
    glColor3f(0, 1, 0); // green left column
    glRectf(0, 0, 3, height - 10);
    // The current colour stays in the context and would tint textures drawn later in modulate
    // mode.
    glColor3f(1, 1, 1);
    const QString file = mDir.filePath(QStringLiteral("shot%1.png").arg(width));
    CSaveScreenGL saver;
    QVERIFY(saver.SaveScreenPng(file.toLocal8Bit().constData(), unsigned(width), unsigned(height)));
    // The window size is shared as well; later tests expect 256 x 256 again.
    QVERIFY(mGl.Resize(256, 256));

    QProcess check;
    check.start(QStringLiteral("pngcheck"), {file});
    // Also fails when the checking program could not be started.
    QVERIFY(check.waitForFinished(20000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    QImage img(file);
    QCOMPARE(img.size(), QSize(width, height));
    QCOMPARE(img.pixelColor(width / 2, 0), QColor(255, 0, 0)); // top row first
    QCOMPARE(img.pixelColor(width / 2, height - 1), QColor(0, 0, 255));
    QCOMPARE(img.pixelColor(1, height - 1), QColor(0, 255, 0));
    QCOMPARE(img.pixelColor(width - 1, height - 1), QColor(0, 0, 255)); // rows not padded
}

void TestGlObjects::numberedScreenshotsListed()
{
    mGl.Ortho(1, 1, 0);
    const std::string folder = mDir.filePath("movie").toStdString();
    QVERIFY(QDir().mkpath(QString::fromStdString(folder)));
    CSaveScreenGL saver;
    // The running number starts at 0 but file names start at 1, so numbers 0 and 1 give 000001.png
    // and 000002.png.
    QVERIFY(saver.SaveScreenPngNumbered(folder, 0, 16, 8, 0));
    QVERIFY(saver.SaveScreenPngNumbered(folder, 1, 16, 8, 0));
    QCOMPARE(saver.count, 2);
    // The list's name is joined to the folder without a slash, so for the folder movie it is
    // movieprotokoll.txt beside it, while the pictures lie inside. It is read while saver still
    // exists, so its lines must already be on disk.
    QFile list(QString::fromStdString(folder + "protokoll.txt"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = list.readAll().split('\n');
    QCOMPARE(lines.value(0), QByteArray((folder + "/000001.png").c_str()));
    QCOMPARE(lines.value(1), QByteArray((folder + "/000002.png").c_str()));
    QCOMPARE(QImage(QString::fromStdString(folder + "/000002.png")).pixelColor(3, 3),
        QColor(255, 255, 0));
}

void TestGlObjects::patch2dTopRowAtTop()
{
    // Two rows: red on top (first row of the image), blue below.
    QImage img(2, 2, QImage::Format_RGB888);
    img.setPixelColor(0, 0, Qt::red);
    img.setPixelColor(1, 0, Qt::red);
    img.setPixelColor(0, 1, Qt::blue);
    img.setPixelColor(1, 1, Qt::blue);
    const QString path = mDir.filePath("patch.png");
    QVERIFY(img.save(path));
    // The patch measures mY from the top edge, so it needs the window height to find its GL row.
    GlobalSetWindowSize(256, 256);
    CGL_Patch2d patch;
    STextureParams p {GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, 0, 0};
    QCOMPARE(patch.mTexture.LoadTexture(path.toLocal8Bit().constData(), &p), 1);
    patch.mX = 10;
    patch.mY = 0;
    mGl.Ortho();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glScalef(1, 1, 1);
    patch.Draw();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // The width was never set here; drawing takes it from the 2-pixel-wide texture.
    QCOMPARE(patch.mW, 2.0f);
    // With mY = 0 the first image row lies in the topmost window row, 255, and the second just
    // below it.
    const auto top = mGl.Pixel(10, 255), below = mGl.Pixel(10, 254);
    QCOMPARE(top[0], 255);
    QCOMPARE(below[2], 255);
}

// A cut of the picture keeps its first row on top: rows 1 and 2 (green over blue) of four.
void TestGlObjects::patch2dCutStaysUpright()
{
    QImage img(2, 4, QImage::Format_RGB888);
    const QColor rows[4] = {Qt::red, Qt::green, Qt::blue, Qt::white};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x)
            img.setPixelColor(x, y, rows[y]);
    const QString path = mDir.filePath("patch-cut.png");
    QVERIFY(img.save(path));
    GlobalSetWindowSize(256, 256);
    CGL_Patch2d patch;
    STextureParams p {GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, 0, 0};
    QCOMPARE(patch.mTexture.LoadTexture(path.toLocal8Bit().constData(), &p), 1);
    // The last two numbers are the end of the cut and not its size: rows 1 up to but not including
    // 3 are the green and the blue one.
    QCOMPARE(patch.SetSourceRect(0, 1, 2, 3), 2);
    patch.mX = 10;
    patch.mY = 10;
    mGl.Ortho();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // Centred on (10, 256 - 2 - 10): window rows 244 (top) and 243.
    patch.DrawRotated(0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // A picture two rows high centred on y = 244 covers 243 to 245, that is pixel rows 243 and
    // 244. Had the cut been counted from the bottom, the two colours would be swapped.
    const auto top = mGl.Pixel(10, 244), bottom = mGl.Pixel(10, 243);
    QCOMPARE((std::array<int, 3> {top[0], top[1], top[2]}), (std::array<int, 3> {0, 255, 0}));
    QCOMPARE(
        (std::array<int, 3> {bottom[0], bottom[1], bottom[2]}), (std::array<int, 3> {0, 0, 255}));
}

// Supplies main(). The moc output is included after it because the Q_OBJECT class is defined in
// this source and not in a header.
QTEST_MAIN(TestGlObjects)
#include "tst_globjects.moc"
