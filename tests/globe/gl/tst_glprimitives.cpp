// The GL-side operations on a real (Mesa) context: matrices left in the model-view matrix,
// the texture quads and the loading bar as drawn.
#include "gl/CGL_MatObject.h"
#include "gl/CMessKreis.h"
#include "gl/GLPrimitives.h"
#include "util/CDataRect.h"
#include "util/GlobalValues.h"

#include <QBuffer>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QtTest>
#include <cmath>

// Runs the GL helpers in a compatibility-profile context and checks what they leave behind:
// matrices, pixels read back, feedback vertices and copied bytes. initTestCase makes the context
// current and binds a 64 x 64 framebuffer, and the later tests draw into that target. GL state
// carries over from one test to the next, so a test that draws first sets its own viewport and
// matrices, through setupOrtho or by hand. Sample points are chosen inside or just outside the
// expected shape, so that a shift or a flip changes the colour found there.
class TestGlPrimitives : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void preRotateMatchesGlRotate();
    void productsLeftInModelView();
    void texQuadFlagFlipsTexture();
    void loadBarDrawsAndEnds();
    void arcVerticesThroughFeedback();
    void blockCopies();
    void windowOrthoDrawsInWindowPixels();

private:
    void setupOrtho(int w, int h);
    QOffscreenSurface mSurface;
    QOpenGLContext mContext;
    std::unique_ptr<QOpenGLFramebufferObject> mFbo;
};

void TestGlPrimitives::initTestCase()
{
    QSurfaceFormat format;
    // The tests need the matrix stacks, glLight-style switches and feedback mode, which a core
    // profile does not have.
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    mSurface.setFormat(format);
    mSurface.create();
    mContext.setFormat(format);
    // A skip here, before any test has run, skips the whole class on machines without a usable
    // context.
    if (!mContext.create() || !mContext.makeCurrent(&mSurface))
        QSKIP("no OpenGL context");
    // Created only now because a framebuffer object needs a current context. It stays bound, so
    // glReadPixels reads from it rather than from the offscreen surface.
    mFbo = std::make_unique<QOpenGLFramebufferObject>(64, 64);
    QVERIFY(mFbo->bind());
}

void TestGlPrimitives::cleanupTestCase()
{
    // The framebuffer has to go while its context is still current; after doneCurrent its GL
    // objects could not be deleted.
    mFbo.reset();
    mContext.doneCurrent();
}

// Maps one unit to one pixel with the origin at the bottom left, so coordinates given to a draw
// call can be used unchanged in glReadPixels. Also clears to black, which the tests take as "not
// drawn".
void TestGlPrimitives::setupOrtho(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void TestGlPrimitives::preRotateMatchesGlRotate()
{
    CGL_MatObject<double> m;
    m.m[12] = 3;
    m.m[13] = -2;
    m.PreRotateX(30);
    m.PreRotateZ(-70);
    CGL_MatObject<double> start;
    start.m[12] = 3;
    start.m[13] = -2;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // GL multiplies from the right and PreRotate from the left, so the calls come in reverse: Z,
    // then X, then the start matrix, giving Rz(-70) x Rx(30) x T(3, -2) on both sides.
    glRotated(-70, 0, 0, 1);
    glRotated(30, 1, 0, 0);
    glMultMatrixd(start.m);
    double gl[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, gl);
    for (int i = 0; i < 16; ++i)
        QVERIFY2(std::fabs(gl[i] - m.m[i]) < 1e-5, qPrintable(QString::number(i)));
}

void TestGlPrimitives::productsLeftInModelView()
{
    CGL_MatObject<double> a, b;
    a.m[12] = 1;
    b = CGL_MatObject<double>::Rotation(90, 0, 0, 1);
    // Nothing here loads a GL matrix directly; the comparison below holds because the
    // multiplication itself leaves its product in the model-view matrix.
    a.MultMatrix(b); // a = b x a
    double gl[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, gl);
    QVERIFY(std::fabs(a.m[13] - 1) < 1e-12); // translation turned onto y
    for (int i = 0; i < 16; ++i)
        QVERIFY(std::fabs(gl[i] - a.m[i]) < 1e-6);

    CGL_MatObject<double> c;
    RotateMatrixY(c, 90);
    glGetDoublev(GL_MODELVIEW_MATRIX, gl);
    // At takes row and column: a quarter turn about y carries the z axis onto x (+1) and the x
    // axis onto -z (-1).
    QVERIFY(std::fabs(c.At(0, 2) - 1) < 1e-12);
    QVERIFY(std::fabs(c.At(2, 0) + 1) < 1e-12);
    for (int i = 0; i < 16; ++i)
        QVERIFY(std::fabs(gl[i] - c.m[i]) < 1e-6);
}

void TestGlPrimitives::texQuadFlagFlipsTexture()
{
    // A 1 x 2 texture: red row at t = 0, blue row at t = 1.
    const unsigned char texels[] = {255, 0, 0, 255, 0, 0, 255, 255};
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // The default minifying filter wants mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest filtering also keeps the red and blue rows from mixing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (int flag : {0, 1}) {
        setupOrtho(64, 64);
        glEnable(GL_TEXTURE_2D);
        GLDrawTexQuadD(SRectD {0, 0, 64, 64}, STexRect {0, 0, 1, 1}, flag);
        glDisable(GL_TEXTURE_2D);
        unsigned char bottom[4], top[4];
        // The quad fills the viewport, so row 5 samples t = 5.5 / 64, about 0.09, and row 58 about
        // 0.91: one in each texel row. Flag 1 swaps which colour appears at which end.
        glReadPixels(10, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bottom);
        glReadPixels(10, 58, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, top);
        QCOMPARE(int(bottom[0]), flag ? 0 : 255);
        QCOMPARE(int(bottom[2]), flag ? 255 : 0);
        QCOMPARE(int(top[0]), flag ? 255 : 0);
    }
    glDeleteTextures(1, &tex);
}

void TestGlPrimitives::loadBarDrawsAndEnds()
{
    setupOrtho(64, 64);
    SLoadProgress bar;
    bar.x = 0;
    bar.y = 0;
    bar.width = 40;
    bar.height = 10;
    QVERIFY(!DrawLoadProgressBar(bar)); // nothing pending
    bar.total = 4;
    // Two of four are left, so the bar is half done: of its 40 pixels the first 20 are bright. The
    // samples at x = 5 and x = 30 fall on either side, and (50, 30) lies outside the bar.
    bar.remaining = 2;
    QVERIFY(DrawLoadProgressBar(bar));
    unsigned char done[4], rest[4], outside[4];
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, done);
    glReadPixels(30, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rest);
    glReadPixels(50, 30, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
    QVERIFY(qAbs(int(done[1]) - 204) <= 2); // bright green over the first half
    QVERIFY(qAbs(int(rest[1]) - 77) <= 2); // dark green background
    QCOMPARE(int(outside[1]), 0);
    // With nothing remaining, the calls themselves move the fade along, so the loop ends after a
    // fixed number of calls and needs no timer.
    bar.remaining = 0;
    int frames = 0;
    while (DrawLoadProgressBar(bar))
        ++frames;
    QCOMPARE(frames, 49); // the 50th fading frame already reports the end
}

void TestGlPrimitives::arcVerticesThroughFeedback()
{
    setupOrtho(64, 64);
    CMessKreis arc;
    arc.mRadiusX = arc.mRadiusY = 20;
    arc.mCentreX = arc.mCentreY = 30;
    arc.mEndAngle = 90;
    arc.mSegments = 2;
    GLfloat buffer[64];
    // The buffer must be set before feedback mode is entered. In that mode nothing is rasterised;
    // vertices come back in window coordinates, which setupOrtho has made equal to the arc's own.
    glFeedbackBuffer(64, GL_2D, buffer);
    glRenderMode(GL_FEEDBACK);
    arc.DrawArc();
    const int n = glRenderMode(GL_RENDER);
    // Two line segments: token, x0, y0, x1, y1 each.
    QCOMPARE(n, 10);
    // The arc starts at angle 0, at (30 + 20, 30), passes 45 degrees at x = 44.14 and ends at 90
    // degrees, at (30, 50). Indices 0 and 5 hold the tokens, so the last vertex is at 8 and 9.
    QVERIFY(std::fabs(buffer[1] - 50) < 0.01 && std::fabs(buffer[2] - 30) < 0.01);
    QVERIFY(std::fabs(buffer[3] - (30 + 20 * M_SQRT1_2)) < 0.01);
    QVERIFY(std::fabs(buffer[9] - 50) < 0.01 && std::fabs(buffer[8] - 30) < 0.01);
}

void TestGlPrimitives::blockCopies()
{
    unsigned char t[4 * 3] = {}, s[2 * 2] = {1, 2, 3, 4};
    CDataRect target, source;
    target.mData = t;
    target.mWidth = 4;
    target.mHeight = 3;
    target.mBits = 8;
    source.mData = s;
    source.mWidth = 2;
    source.mHeight = 2;
    source.mBits = 8;
    QVERIFY(CopyDataRectInto(target, source, 1, 1, 2, 2, 1));
    // Placed at column 1, row 1 of a 4-wide target, the first source byte lands at 1 x 4 + 1 = 5
    // and the last at 2 x 4 + 2 = 10.
    QCOMPARE(int(t[5]), 1);
    QCOMPARE(int(t[10]), 4);
    QVERIFY(!CopyDataRectInto(target, source, 3, 1, 2, 2, 1)); // would pass the right edge
    unsigned char back[4] = {};
    CDataRect block;
    block.mData = back;
    block.mWidth = 2;
    block.mHeight = 2;
    QVERIFY(CopyDataRectBlock(block, target, 1, 1, 1));
    QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 4), QByteArray("\x01\x02\x03\x04", 4));
    QVERIFY(!CopyDataRectBlock(block, target, 3, 2, 1));

    // Rows of the source into a raw file laid out with the target's width.
    QBuffer raw;
    QVERIFY(raw.open(QIODevice::ReadWrite));
    QVERIFY(raw.write(QByteArray(12, '\0')) == 12);
    CDataRect layout;
    layout.mWidth = 4;
    layout.mHeight = 2;
    QVERIFY(WriteDataRectRows(raw, layout, source, 1, 1, 1));
    // Three rows of four bytes: the source rows go to offsets 5 and 9, and the zeros around them
    // must survive.
    QCOMPARE(raw.data().toHex(), QByteArray("000000000001020000030400"));
    // The rects only borrowed arrays on the stack, so they let go of them before being destroyed.
    target.mData = source.mData = block.mData = nullptr;
}

// The window's 2D set-up, whatever the matrices and switches left behind: a quad given in
// window pixels covers those pixels, and depth test and lighting are off.
void TestGlPrimitives::windowOrthoDrawsInWindowPixels()
{
    glViewport(0, 0, 64, 64);
    // GLSetupWindowOrtho takes no arguments, so the window size is set globally beforehand; the
    // end of the test puts it back to 0.
    GlobalSetWindowSize(64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glRotatef(30, 0, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLSetupWindowOrtho();
    QVERIFY(!glIsEnabled(GL_DEPTH_TEST) && !glIsEnabled(GL_LIGHTING));
    glColor3f(1, 0, 0);
    GLDrawQuad(SRectF {10, 20, 30, 40});
    auto red = [](int x, int y) {
        unsigned char px[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return px[0] == 255 && px[1] == 0;
    };
    // A pixel is filled when its centre lies inside: 10.5 and 29.5 do, 9.5 and 30.5 do not, so 10
    // to 30 covers pixels 10 to 29.
    QVERIFY(red(10, 20) && red(29, 39) && red(20, 30));
    QVERIFY(!red(9, 30) && !red(30, 30) && !red(20, 19) && !red(20, 40));
    GlobalSetWindowSize(0, 0);
}

QTEST_MAIN(TestGlPrimitives)
#include "tst_glprimitives.moc"
