/*
 * Draws a textured rectangle straight in window pixels with OpenGL's immediate mode. mX and mY
 * count from the window's top left while the vertices count from the bottom, so the height is
 * taken off as well. SetSourceRect picks the part of the texture to show. Draw sets mW and mH to
 * the whole texture's size, and DrawRotated uses whatever size was set last.
 */
#include <GL/glew.h>

#include "gl/CGL_Patch2d.h"

#include "util/GlobalValues.h"

#include <algorithm>

float FlipWindowY(float y, int height)
{
    // Turns a distance from the top into the y of the lower edge: window 600, y 10 and height 50
    // give 540.
    return GlobalWindowHeight() - float(height) - y;
}

int CGL_Patch2d::SetSourceRect(int x0, int y0, int x1, int y1)
{
    mW = float(x1 - x0);
    mH = float(y1 - y0);
    const float w = float(mTexture.mWidth), h = float(mTexture.mHeight);
    // Coordinates are fractions of the texture's size, which must be known by now: 64 to 128 of
    // 256 gives 0.25 to 0.5.
    mS0 = float(x0) / w;
    mS1 = float(x1) / w;
    // The strips put t0 on the bottom edge and the texture's first row is the picture's top:
    // the cut's lower row belongs there, or the cut is drawn upside down.
    mT0 = float(y1) / h;
    mT1 = float(y0) / h;
    return y1 - y0;
}

void CGL_Patch2d::Draw()
{
    mW = float(mTexture.mWidth);
    mH = float(mTexture.mHeight);
    glEnable(GL_TEXTURE_2D);
    mTexture.Bind();
    const float Y = GlobalWindowHeight() - mH - mY;
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(mS0, mT0);
    glVertex3f(mX, Y, 0);
    glTexCoord2f(mS1, mT0);
    glVertex3f(mX + mW, Y, 0);
    glTexCoord2f(mS0, mT1);
    glVertex3f(mX, Y + mH, 0);
    glTexCoord2f(mS1, mT1);
    glVertex3f(mX + mW, Y + mH, 0);
    glEnd();
    glDisable(GL_TEXTURE_2D);
}

void CGL_Patch2d::DrawNoTex(int width, int height) const
{
    const float Y = GlobalWindowHeight() - float(height) - mY;
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(mX, Y);
    glVertex2f(mX + width, Y);
    glVertex2f(mX, Y + height);
    glVertex2f(mX + width, Y + height);
    glEnd();
}

void CGL_Patch2d::DrawRect(int x0, int y0, int x1, int y1) const
{
    glEnable(GL_TEXTURE_2D);
    mTexture.Bind();
    // Sorted corners keep the picture unmirrored whichever way the rectangle was spanned; y is not
    // flipped here.
    const float ax = float(std::min(x0, x1)), bx = float(std::max(x0, x1));
    const float ay = float(std::min(y0, y1)), by = float(std::max(y0, y1));
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(mS0, mT0);
    glVertex2f(ax, ay);
    glTexCoord2f(mS1, mT0);
    glVertex2f(bx, ay);
    glTexCoord2f(mS0, mT1);
    glVertex2f(ax, by);
    glTexCoord2f(mS1, mT1);
    glVertex2f(bx, by);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
}

void CGL_Patch2d::DrawRotated(float angle) const
{
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glTranslatef(mX, GlobalWindowHeight() - mH - mY, 0);
    // The vertices lie around the origin, so this turns them about the centre before the
    // translation moves them into place.
    glRotatef(angle, 0, 0, 1);
    mTexture.Bind();
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(mS0, mT0);
    glVertex2f(-mW / 2, -mH / 2);
    glTexCoord2f(mS1, mT0);
    glVertex2f(mW / 2, -mH / 2);
    glTexCoord2f(mS0, mT1);
    glVertex2f(-mW / 2, mH / 2);
    glTexCoord2f(mS1, mT1);
    glVertex2f(mW / 2, mH / 2);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
}
