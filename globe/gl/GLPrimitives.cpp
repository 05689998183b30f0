/*
 * Draws rectangles, lines and vertices with normals through immediate-mode OpenGL. Most quads and
 * frames go through DrawCorners, which walks a corner table and lets the rectangle's number type
 * choose the Vertex overload. The tessellator callbacks pass GLU's output on to glBegin,
 * glVertex3dv and glEnd. The loading bar keeps its fade in the caller's record and moves it on
 * with each draw. The last two functions replace matrices without saving them.
 */
#include "gl/GLPrimitives.h"

#include "util/GlobalValues.h"

#include <GL/glu.h>

namespace {

// Corners of a rectangle as picks of (x0 or x1, y0 or y1): a filled quad is drawn as a triangle
// strip, a frame as a line loop around it.
constexpr int kStripCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
// A loop needs its own order: in strip order the line would cross the rectangle along both
// diagonals.
constexpr int kLoopCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

void Vertex(float x, float y)
{
    glVertex2f(x, y);
}

void Vertex(double x, double y)
{
    glVertex2d(x, y);
}

void Vertex(int x, int y)
{
    glVertex2i(x, y);
}

// The four corners of r in the given order; with t, each corner gets its texture coordinate,
// the t side swapped for a picture stored upside down.
template <typename Rect>
void DrawCorners(GLenum mode, const int (&order)[4][2], const Rect &r, const STexRect *t = nullptr,
    bool flipT = false)
{
    glBegin(mode);
    for (const auto &c : order) {
        // The texture coordinate comes first because a vertex takes the one current when it is
        // issued. With flipT, the y0 corners get t1 and the y1 corners t0.
        if (t)
            glTexCoord2f(c[0] ? t->s1 : t->s0, (c[1] != 0) != flipT ? t->t1 : t->t0);
        Vertex(c[0] ? r.x1 : r.x0, c[1] ? r.y1 : r.y0);
    }
    glEnd();
}

} // namespace

void GLDrawQuad(const SRectF &r)
{
    DrawCorners(GL_TRIANGLE_STRIP, kStripCorners, r);
}

// Walks the corners itself because DrawCorners issues vertices without a z.
void GLDrawQuadZ(const SRectF &r, float z)
{
    glBegin(GL_TRIANGLE_STRIP);
    for (const auto &c : kStripCorners)
        glVertex3f(c[0] ? r.x1 : r.x0, c[1] ? r.y1 : r.y0, z);
    glEnd();
}

void GLDrawQuadI(const SRectI &r)
{
    DrawCorners(GL_TRIANGLE_STRIP, kStripCorners, r);
}

void GLDrawFrame(const SRectF &r)
{
    DrawCorners(GL_LINE_LOOP, kLoopCorners, r);
}

void GLDrawFrameD(const SRectD &r)
{
    DrawCorners(GL_LINE_LOOP, kLoopCorners, r);
}

void GLDrawFrameI(const SRectI &r)
{
    DrawCorners(GL_LINE_LOOP, kLoopCorners, r);
}

void GLDrawLine(float x0, float y0, float x1, float y1)
{
    glBegin(GL_LINES);
    glVertex2f(x0, y0);
    glVertex2f(x1, y1);
    glEnd();
}

void GLDrawTexQuad(const SRectF &r, const STexRect &t)
{
    DrawCorners(GL_TRIANGLE_STRIP, kStripCorners, r, &t);
}

void GLDrawTexQuadI(const SRectI &r, const STexRect &t)
{
    DrawCorners(GL_TRIANGLE_STRIP, kStripCorners, r, &t);
}

void GLDrawTexQuadFull(const SRectF &r)
{
    GLDrawTexQuad(r, STexRect {0, 0, 1, 1});
}

void GLDrawTexQuadD(const SRectD &r, const STexRect &t, int flipT)
{
    DrawCorners(GL_TRIANGLE_STRIP, kStripCorners, r, &t, flipT != 0);
}

void GLDrawTexQuadAtOrigin(const SRectF &r, const STexRect &t)
{
    GLDrawTexQuadAt(0, 0, r, t);
}

void GLDrawTexQuadAt(float x, float y, const SRectF &r, const STexRect &t)
{
    // Only the size of r counts, not its place: {10, 20, 40, 60} drawn at (5, 5) covers {5, 5, 35,
    // 45}.
    GLDrawTexQuad(SRectF {x, y, x + (r.x1 - r.x0), y + (r.y1 - r.y0)}, t);
}

void GLNormalVertex3d(
    const CVector3<double> &from, const CVector3<double> &to, CVector3<double> &normal)
{
    // The normal is the direction from from to to, which is the outward normal if from is a
    // sphere's centre and to lies on its surface. normal must not be the same object as to, which
    // is read again below. Equal points give a zero normal.
    normal = to - from;
    normal.Normalize();
    glNormal3dv(normal.Data());
    glVertex3dv(to.Data());
}

void GLNormalVertex3d(const CVector3<double> &from, const CVector3<double> &to)
{
    CVector3<double> n;
    GLNormalVertex3d(from, to, n);
}

void GLNormalVertex3f(
    const CVector3<float> &from, const CVector3<float> &to, CVector3<float> &normal)
{
    normal = to - from;
    normal.Normalize();
    glNormal3fv(normal.Data());
    glVertex3fv(to.Data());
}

void GLNormalVertex3f(const CVector3<float> &from, const CVector3<float> &to)
{
    CVector3<float> n;
    GLNormalVertex3f(from, to, n);
}

void CALLBACK TessBeginCallback(GLenum type)
{
    glBegin(type);
}

void CALLBACK TessEndCallback()
{
    glEnd();
}

// data must point to three doubles that stay alive until the polygon is finished, as only the
// pointer travels through GLU.
void CALLBACK TessVertexCallback(void *data)
{
    glVertex3dv(static_cast<const GLdouble *>(data));
}

void CALLBACK TessErrorCallback(GLenum) { }

// The tessellator keeps the pointer until the polygon is done; the polygons are few and small,
// so the combined vertices are not reclaimed.
void CALLBACK TessCombineCallback(GLdouble coords[3], void *[4], GLfloat[4], void **out)
{
    // GLU needs a new vertex where edges cross and cannot finish such a polygon without this
    // callback. The vertices carry only a position, so the neighbours and their weights are not
    // used.
    GLdouble *v = new GLdouble[3];
    v[0] = coords[0];
    v[1] = coords[1];
    v[2] = coords[2];
    *out = v;
}

// Call once per frame, since each call during the fade uses up a step. When remaining reaches 0,
// the bar shows for 50 more calls: the first at alpha 1, then 49/50 down to 1/50.
float LoadProgressAlpha(SLoadProgress &bar)
{
    if (bar.total < 1)
        return -1;
    if (bar.remaining != 0)
        return 1;
    if (!bar.fading) {
        bar.fading = true;
        bar.fadeCounter = 49;
        return 1;
    }
    const float alpha = bar.fadeCounter / 50.0f;
    // The last step clears total, so the next call answers -1 and the bar is gone.
    if (bar.fadeCounter == 1)
        bar.total = 0;
    --bar.fadeCounter;
    return alpha;
}

bool DrawLoadProgressBar(SLoadProgress &bar, double pixelRatio)
{
    // Kept from before the alpha call, which sets total to 0 on the last fade step; the division
    // below would then be by zero.
    const int totalBefore = bar.total;
    const float alpha = LoadProgressAlpha(bar);
    if (alpha < 0)
        return false;
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float r = static_cast<float>(pixelRatio);
    glColor4f(0, 0.3f, 0, alpha);
    GLDrawQuad(SRectF {bar.x * r, bar.y * r, (bar.x + bar.width) * r, (bar.y + bar.height) * r});
    // With 30 of 120 tiles remaining, done is 0.75 and the bright bar covers 240 of the 320 units
    // of width.
    const float done = 1.0f - static_cast<float>(bar.remaining) / totalBefore;
    glColor4f(0, 0.8f, 0, alpha);
    GLDrawQuad(
        SRectF {bar.x * r, bar.y * r, (bar.x + bar.width * done) * r, (bar.y + bar.height) * r});
    glPopMatrix();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    // True while another frame is needed. The last fade frame is drawn and still returns false.
    return bar.total > 0;
}

void GLSetupWindowOrtho()
{
    glMatrixMode(GL_PROJECTION);
    // glOrtho multiplies onto the current matrix, so the old projection has to be cleared first.
    // Callers that need the earlier matrices must set them again.
    glLoadIdentity();
    glOrtho(0, GlobalWindowWidth(), 0, GlobalWindowHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
}

void GLLoadViewPerspective(float nearPlane, float farPlane)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GLU requires a near plane greater than 0 and different from the far plane.
    gluPerspective(45, GlobalViewAspect(), nearPlane, farPlane);
    glMatrixMode(GL_MODELVIEW);
}
