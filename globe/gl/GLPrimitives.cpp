#include "gl/GLPrimitives.h"

void GLDrawQuad(const SRectF &r)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(r.x0, r.y0);
    glVertex2f(r.x1, r.y0);
    glVertex2f(r.x0, r.y1);
    glVertex2f(r.x1, r.y1);
    glEnd();
}

void GLDrawQuadZ(const SRectF &r, float z)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex3f(r.x0, r.y0, z);
    glVertex3f(r.x1, r.y0, z);
    glVertex3f(r.x0, r.y1, z);
    glVertex3f(r.x1, r.y1, z);
    glEnd();
}

void GLDrawQuadI(const SRectI &r)
{
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2i(r.x0, r.y0);
    glVertex2i(r.x1, r.y0);
    glVertex2i(r.x0, r.y1);
    glVertex2i(r.x1, r.y1);
    glEnd();
}

void GLDrawFrame(const SRectF &r)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(r.x0, r.y0);
    glVertex2f(r.x1, r.y0);
    glVertex2f(r.x1, r.y1);
    glVertex2f(r.x0, r.y1);
    glEnd();
}

void GLDrawFrameD(const SRectD &r)
{
    glBegin(GL_LINE_LOOP);
    glVertex2d(r.x0, r.y0);
    glVertex2d(r.x1, r.y0);
    glVertex2d(r.x1, r.y1);
    glVertex2d(r.x0, r.y1);
    glEnd();
}

void GLDrawFrameI(const SRectI &r)
{
    glBegin(GL_LINE_LOOP);
    glVertex2i(r.x0, r.y0);
    glVertex2i(r.x1, r.y0);
    glVertex2i(r.x1, r.y1);
    glVertex2i(r.x0, r.y1);
    glEnd();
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
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t.s0, t.t0);
    glVertex2f(r.x0, r.y0);
    glTexCoord2f(t.s1, t.t0);
    glVertex2f(r.x1, r.y0);
    glTexCoord2f(t.s0, t.t1);
    glVertex2f(r.x0, r.y1);
    glTexCoord2f(t.s1, t.t1);
    glVertex2f(r.x1, r.y1);
    glEnd();
}

void GLDrawTexQuadI(const SRectI &r, const STexRect &t)
{
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t.s0, t.t0);
    glVertex2i(r.x0, r.y0);
    glTexCoord2f(t.s1, t.t0);
    glVertex2i(r.x1, r.y0);
    glTexCoord2f(t.s0, t.t1);
    glVertex2i(r.x0, r.y1);
    glTexCoord2f(t.s1, t.t1);
    glVertex2i(r.x1, r.y1);
    glEnd();
}

void GLDrawTexQuadFull(const SRectF &r)
{
    GLDrawTexQuad(r, STexRect {0, 0, 1, 1});
}

void GLDrawTexQuadD(const SRectD &r, const STexRect &t, int flipT)
{
    const float ta = flipT ? t.t1 : t.t0;
    const float tb = flipT ? t.t0 : t.t1;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(t.s0, ta);
    glVertex2d(r.x0, r.y0);
    glTexCoord2f(t.s1, ta);
    glVertex2d(r.x1, r.y0);
    glTexCoord2f(t.s0, tb);
    glVertex2d(r.x0, r.y1);
    glTexCoord2f(t.s1, tb);
    glVertex2d(r.x1, r.y1);
    glEnd();
}

void GLDrawTexQuadAtOrigin(const SRectF &r, const STexRect &t)
{
    GLDrawTexQuadAt(0, 0, r, t);
}

void GLDrawTexQuadAt(float x, float y, const SRectF &r, const STexRect &t)
{
    GLDrawTexQuad(SRectF {x, y, x + (r.x1 - r.x0), y + (r.y1 - r.y0)}, t);
}

void GLNormalVertex3d(
    const CVector3<double> &from, const CVector3<double> &to, CVector3<double> &normal)
{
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

void CALLBACK TessVertexCallback(void *data)
{
    glVertex3dv(static_cast<const GLdouble *>(data));
}

void CALLBACK TessErrorCallback(GLenum) { }

// The tessellator keeps the pointer until the polygon is done; the polygons are few and small,
// so the combined vertices are not reclaimed.
void CALLBACK TessCombineCallback(GLdouble coords[3], void *[4], GLfloat[4], void **out)
{
    GLdouble *v = new GLdouble[3];
    v[0] = coords[0];
    v[1] = coords[1];
    v[2] = coords[2];
    *out = v;
}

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
    if (bar.fadeCounter == 1)
        bar.total = 0;
    --bar.fadeCounter;
    return alpha;
}

bool DrawLoadProgressBar(SLoadProgress &bar, double pixelRatio)
{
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
    const float done = 1.0f - static_cast<float>(bar.remaining) / totalBefore;
    glColor4f(0, 0.8f, 0, alpha);
    GLDrawQuad(
        SRectF {bar.x * r, bar.y * r, (bar.x + bar.width * done) * r, (bar.y + bar.height) * r});
    glPopMatrix();
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    return bar.total > 0;
}
