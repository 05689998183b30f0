/*
 * Grows a box around points and draws its twelve edges as lines.
 */
#include "gl/SBoundingBox.h"

#include <GL/gl.h>
#include <algorithm>

void SBoundingBox::Extend(double x, double y, double z)
{
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    minZ = std::min(minZ, z);
    maxZ = std::max(maxZ, z);
}

void SBoundingBox::GetCorners(CVector3<double> out[8]) const
{
    // The bits of i choose the maximum for x (1), y (2) and z (4): corner 5 is maxX, minY, maxZ.
    for (int i = 0; i < 8; ++i)
        out[i].Set((i & 1) ? maxX : minX, (i & 2) ? maxY : minY, (i & 4) ? maxZ : minZ);
}

void SBoundingBox::DrawWire() const
{
    CVector3<double> c[8];
    GetCorners(c);
    glBegin(GL_LINE_LOOP);
    // Neighbouring corners differ in one bit; the order 0, 1, 2, 3 would draw diagonals.
    for (int i : {0, 1, 3, 2})
        glVertex3dv(c[i].Data());
    glEnd();
    glBegin(GL_LINE_LOOP);
    for (int i : {4, 5, 7, 6})
        glVertex3dv(c[i].Data());
    glEnd();
    glBegin(GL_LINES);
    // Each pair joins a minZ corner to its maxZ partner, whose index is 4 higher.
    for (int i : {0, 4, 1, 5, 3, 7, 2, 6})
        glVertex3dv(c[i].Data());
    glEnd();
}
