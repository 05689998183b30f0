/*
 * Keeps the viewport and mouse state for a derived application and switches OpenGL between a
 * perspective and a pixel projection. Reshape has to run first, since both projections do nothing
 * while the stored width is 0. A lastX of -1 means that no previous mouse position is known.
 */
#include "browser/imagewheel/TSVK_CGlutApp.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdlib>

void TSVK_CGlutApp::Reshape(int x, int y, int width, int height)
{
    viewportX = x;
    viewportY = y;
    viewportWidth = width;
    viewportHeight = height;
    // Set before Set3DProjection, which reads it; a height of 0 would otherwise divide by zero.
    aspect = height != 0 ? float(width) / float(height) : 1.0f;
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    Set3DProjection();
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void TSVK_CGlutApp::MouseLeftDown(int x, int y)
{
    leftDown = 1;
    dragDistance = 0;
    lastX = x;
    lastY = y;
}

void TSVK_CGlutApp::MouseLeftUp()
{
    lastX = -1;
    leftDown = 0;
}

void TSVK_CGlutApp::MouseRightDown()
{
    lastX = -1;
    rightDown = 1;
    dragDistance = 0;
}

void TSVK_CGlutApp::MouseRightUp()
{
    lastX = -1;
    rightDown = 0;
}

void TSVK_CGlutApp::MouseMove(int x, int y)
{
    // The first move after a reset only records the position, so the pointer does not jump.
    if (lastX == -1) {
        lastX = x;
        lastY = y;
        dx = dy = 0;
        return;
    }
    // From 100, 50 to 97, 55 gives dx 3 and dy 5, adding 8 to the drag distance.
    dx = lastX - x;
    dy = y - lastY;
    lastX = x;
    lastY = y;
    dragDistance += std::abs(dx) + std::abs(dy);
}

void TSVK_CGlutApp::MousePassiveMove(int x, int y)
{
    TSVK_CGlutApp::MouseMove(x, y);
}

void TSVK_CGlutApp::Clear()
{
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Set3DProjection();
}

void TSVK_CGlutApp::Set3DProjection()
{
    if (viewportWidth == 0)
        return;
    glViewport(viewportX, viewportY, viewportWidth, viewportHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, aspect, 1.0, 1000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glShadeModel(GL_SMOOTH);
    glEnable(GL_DEPTH_TEST);
}

void TSVK_CGlutApp::Set2DProjection()
{
    if (viewportWidth == 0)
        return;
    // The viewport itself is not set here; the one from Set3DProjection stays in force.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(viewportX, viewportX + viewportWidth, viewportY, viewportY + viewportHeight);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}
