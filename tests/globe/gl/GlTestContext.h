// GL test harness of the globe tests: a compatibility-profile context on a hidden surface
// under Xvfb, GLEW initialised through GLX, and a framebuffer of known size to draw into and
// read back. Include this header before any other GL header.
#pragma once

#include <GL/glew.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <array>
#include <cstdlib>

class GlTestContext
{
public:
    ~GlTestContext();
    // False (with the reason in Error()) when no context or no GLEW is to be had.
    bool Create(int width, int height);
    // Replaces the target with one of another size.
    bool Resize(int width, int height);
    void MakeCurrent();
    const QString &Error() const { return mError; }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Clears to the colour and sets up window coordinates (origin bottom left).
    void Ortho(float r = 0, float g = 0, float b = 0);
    // Clears and sets up a perspective view from eye (0, 0, eyeZ) onto the origin, y up.
    void Perspective(double fovY, double eyeZ, double zFar = 2000);
    // The same view with GL_LIGHT0 shining from the eye (lighting itself is left off).
    void PerspectiveLitFromEye(double fovY, double eyeZ);
    // RGBA of the pixel at window coordinates (origin bottom left).
    std::array<int, 4> Pixel(int x, int y) const;
    // Window position of an object point under the current matrices.
    bool Project(double x, double y, double z, double *wx, double *wy, double *wz = nullptr) const;
    // RGBA under a globe point (degrees) of a globe of the radius drawn as the globe draws it:
    // x = -r cos lat cos lon, y = r sin lat, z = r cos lat sin lon. All -1 when it does not
    // project.
    std::array<int, 4> GlobePixel(double lon, double lat, double radius = 25.0) const;
    // Pixels with any colour channel above the threshold.
    int CountLitPixels(int threshold = 0) const;

private:
    void DeleteTarget();
    QOffscreenSurface mSurface;
    QOpenGLContext mContext;
    GLuint mFbo = 0, mColour = 0, mDepth = 0;
    int mWidth = 0, mHeight = 0;
    QString mError;
};

// Each colour channel within the tolerance (lighting and filtering shift them a little).
inline bool NearColour(const std::array<int, 4> &p, int r, int g, int b, int tolerance = 60)
{
    return std::abs(p[0] - r) < tolerance && std::abs(p[1] - g) < tolerance
        && std::abs(p[2] - b) < tolerance;
}
