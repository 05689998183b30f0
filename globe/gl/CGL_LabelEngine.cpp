/*
 * Projects a globe point through the matrices and viewport read back at each call, so the GL
 * context must be current.
 */
#include <GL/glew.h>

#include "gl/CGL_LabelEngine.h"

#include <GL/glu.h>

bool CGL_LabelEngine::ProjectToWindow(const CVector3<double> &p, double *x, double *y) const
{
    GLdouble model[16], proj[16];
    GLint view[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, view);
    double z = 0;
    return gluProject(p.x, p.y, p.z, model, proj, view, x, y, &z) == GL_TRUE;
}
