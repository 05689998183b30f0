/*
 * Draws into an offscreen framebuffer object of known size and reads its pixels back, so that
 * tests can check what was rendered. Create has to succeed first: it makes the context current,
 * loads the GL entry points and ends in Resize, which builds the target. Ortho or Perspective then
 * binds the target, sets the matrices and clears, the test draws, and the reading methods fetch
 * from the framebuffer bound at that moment. The stored width and height drive viewport,
 * projection and read-back alike, so they must match the target.
 */
#include "GlTestContext.h"

#include <GL/glu.h>
#include <GL/glxew.h>

#include <cmath>
#include <vector>

// GL objects can only be deleted while their context is current. The members are destroyed after
// this body, so context and surface still exist here; if Create never made a context, there is
// nothing to delete.
GlTestContext::~GlTestContext()
{
    if (mContext.isValid() && mContext.makeCurrent(&mSurface))
        DeleteTarget();
}

bool GlTestContext::Create(int width, int height)
{
    QSurfaceFormat format;
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setDepthBufferSize(24);
    mSurface.setFormat(format);
    mSurface.create();
    mContext.setFormat(format);
    if (!mContext.create() || !mContext.makeCurrent(&mSurface)) {
        mError = QStringLiteral("no OpenGL context");
        return false;
    }
    // Makes GLEW load entry points even where the driver does not announce the extension; it has
    // to be set before glewInit.
    glewExperimental = GL_TRUE;
    const GLenum err = glewInit();
    if (err != GLEW_OK) {
        mError = QStringLiteral("glewInit: %1")
                     .arg(QString::fromLatin1(
                         reinterpret_cast<const char *>(glewGetErrorString(err))));
        return false;
    }
    glGetError(); // GLEW's probe may leave an error behind
    // Qt can also create contexts through EGL, and then GLX reports no current context.
    if (!glXGetCurrentContext()) {
        mError = QStringLiteral("the context is not a GLX context");
        return false;
    }
    if (!GLEW_VERSION_2_1 || !GLEW_ARB_framebuffer_object) {
        mError = QStringLiteral("OpenGL 2.1 with framebuffer objects needed");
        return false;
    }
    return Resize(width, height);
}

void GlTestContext::DeleteTarget()
{
    // Resize generates all three names together, so mFbo stands for the whole target. Zeroing them
    // makes a repeated call do nothing.
    if (mFbo) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &mFbo);
        glDeleteTextures(1, &mColour);
        glDeleteRenderbuffers(1, &mDepth);
        mFbo = mColour = mDepth = 0;
    }
}

bool GlTestContext::Resize(int width, int height)
{
    DeleteTarget();
    mWidth = width;
    mHeight = height;
    glGenFramebuffers(1, &mFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glGenTextures(1, &mColour);
    glBindTexture(GL_TEXTURE_2D, mColour);
    // The default minifying filter expects mipmaps, and this texture has only level 0, so it would
    // count as incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mColour, 0);
    // Unbound so that later textured drawing does not sample the texture it is drawing into.
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    // Depth and stencil as the program's windows have them.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        mError = QStringLiteral("framebuffer incomplete");
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void GlTestContext::MakeCurrent()
{
    mContext.makeCurrent(&mSurface);
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, mWidth, mHeight);
}

void GlTestContext::Ortho(float r, float g, float b)
{
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, mWidth, mHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel: a quad from 0 to 10 covers pixels 0 to 9.
    glOrtho(0, mWidth, 0, mHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlTestContext::Perspective(double fovY, double eyeZ, double zFar)
{
    glBindFramebuffer(GL_FRAMEBUFFER, mFbo);
    glViewport(0, 0, mWidth, mHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The cast keeps the aspect ratio fractional: 400 by 300 gives 1.33, where integer division
    // would give 1.
    gluPerspective(fovY, double(mWidth) / mHeight, 1, zFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0, 0, eyeZ, 0, 0, 0, 0, 1, 0);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlTestContext::PerspectiveLitFromEye(double fovY, double eyeZ)
{
    Perspective(fovY, eyeZ);
    glPushMatrix();
    // GL transforms a light position by the modelview matrix current at the call. Under the
    // identity, (0, 0, 1, 0) is a direction towards the viewer, w = 0 making it directional; the
    // pop brings the camera back.
    glLoadIdentity();
    const float position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    glPopMatrix();
    glEnable(GL_LIGHT0);
}

std::array<int, 4> GlTestContext::Pixel(int x, int y) const
{
    unsigned char p[4] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return {p[0], p[1], p[2], p[3]};
}

bool GlTestContext::Project(double x, double y, double z, double *wx, double *wy, double *wz) const
{
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double dz = 0;
    // gluProject does not test visibility: a point that is hidden or outside the view still gets a
    // window position.
    const bool ok = gluProject(x, y, z, model, proj, view, wx, wy, &dz) == GL_TRUE;
    if (wz)
        *wz = dz;
    return ok;
}

std::array<int, 4> GlTestContext::GlobePixel(double lon, double lat, double radius) const
{
    const double deg = M_PI / 180;
    // Longitude 0 on the equator lies at (-radius, 0, 0) and longitude 90 at (0, 0, radius),
    // facing an eye on the positive z axis.
    const double x = -radius * std::cos(lat * deg) * std::cos(lon * deg);
    const double y = radius * std::sin(lat * deg);
    const double z = radius * std::cos(lat * deg) * std::sin(lon * deg);
    double wx = 0, wy = 0;
    if (!Project(x, y, z, &wx, &wy))
        return {-1, -1, -1, -1};
    // Truncation picks the pixel containing the position: 12.7 lies in pixel 12.
    return Pixel(int(wx), int(wy));
}

int GlTestContext::CountLitPixels(int threshold) const
{
    std::vector<unsigned char> rgba(size_t(mWidth) * mHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    int n = 0;
    // Alpha is left out because the clears set it to 1, which would count the background too.
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] > threshold || rgba[i + 1] > threshold || rgba[i + 2] > threshold)
            ++n;
    return n;
}
