/*
 * Copies the matrices and viewport out of OpenGL, projects points through that copy, and grows and
 * draws a box around points. Capture must run before Project and needs a current context; Project
 * works on the stored numbers alone.
 */
#include "browser/imagewheel/TSVK_GLTypes.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>

void TSVK_CGL_ProjectionState::Capture()
{
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    GetViewport();
}

void TSVK_CGL_ProjectionState::GetViewport()
{
    GLint v[4];
    glGetIntegerv(GL_VIEWPORT, v);
    std::copy(v, v + 4, viewport);
}

bool TSVK_CGL_ProjectionState::Project(const TSVK_CPoint3 &point, double out[3]) const
{
    const GLint v[4] = {viewport[0], viewport[1], viewport[2], viewport[3]};
    return gluProject(
               point.x, point.y, point.z, modelView, projection, v, &out[0], &out[1], &out[2])
        == GL_TRUE;
}

void TSVK_CBoundingBox::Add(const TSVK_CPoint3 &point)
{
    const float p[3] = {point.x, point.y, point.z};
    for (int i = 0; i < 3; ++i) {
        // The first point sets both ends; otherwise the initial zeros would count as a point, and
        // a box around (5, 5, 5) alone would start at 0.
        minimum[i] = m_empty ? p[i] : std::min(minimum[i], p[i]);
        maximum[i] = m_empty ? p[i] : std::max(maximum[i], p[i]);
        centre[i] = (minimum[i] + maximum[i]) / 2;
    }
    // Cleared only after the loop, since all three axes of the first point depend on it.
    m_empty = false;
}

void TSVK_CBoundingBox::AddPair(const TSVK_CPoint3 points[2])
{
    Add(points[0]);
    Add(points[1]);
}

void TSVK_CBoundingBox::Draw(const float colour[3]) const
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(colour[0], colour[1], colour[2]);
    const float *lo = minimum;
    const float *hi = maximum;
    // Two loops give the eight edges at the lowest and highest z; the lines below add the four
    // that join them.
    for (const float z : {lo[2], hi[2]}) {
        glBegin(GL_LINE_LOOP);
        glVertex3f(lo[0], lo[1], z);
        glVertex3f(hi[0], lo[1], z);
        glVertex3f(hi[0], hi[1], z);
        glVertex3f(lo[0], hi[1], z);
        glEnd();
    }
    glBegin(GL_LINES);
    for (const float x : {lo[0], hi[0]}) {
        for (const float y : {lo[1], hi[1]}) {
            glVertex3f(x, y, lo[2]);
            glVertex3f(x, y, hi[2]);
        }
    }
    glEnd();
}
