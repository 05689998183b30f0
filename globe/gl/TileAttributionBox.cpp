/*
 * Loads the attribution data and a logo, and draws the logo on a translucent box.
 * InitTileAttribution has to run first, with an OpenGL context current. It fills the shared
 * TileAttribution instance, while the logo texture stays private here.
 */
#include <GL/glew.h>

#include "gl/TileAttributionBox.h"

#include "gl/CGL_Texture.h"
#include "gl/CTileAttribution.h"
#include "util/GlobalValues.h"
#include "util/XmlReaderTree.h"

namespace {

CGL_Texture &Logo()
{
    static CGL_Texture logo;
    return logo;
}

} // namespace

void InitTileAttribution(const char *xmlPath, const char *logoPath)
{
    if (SXmlReaderNode *tree = LoadXmlReaderTree(xmlPath)) {
        TileAttribution().Parse(tree);
        // Parse has copied the strings it needs, so the tree can go. An unreadable XML file still
        // lets the logo load.
        FreeXmlReaderTree(tree);
    }
    Logo().LoadTexture(logoPath, nullptr);
}

float DrawTileAttributionBox(float x)
{
    const float s = GlobalDevicePixelRatio();
    glColor4f(0, 0, 0, 0.3f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    // x is taken as device pixels; only the box size is scaled by the ratio.
    glRectf(x, 0, x + 320 * s, 36 * s);
    // White keeps the logo's own colours where the texture is multiplied by the current colour.
    glColor4f(1, 1, 1, 1);
    glEnable(GL_TEXTURE_2D);
    const CGL_Texture &logo = Logo();
    logo.Bind();
    // The quarter is a whole-number division: a logo 130 pixels wide gives 32 before scaling.
    const float w = float(logo.mWidth / 4) * s;
    const float h = float(logo.mHeight / 4) * s;
    glBegin(GL_QUADS);
    // t is 1 at the bottom, so the picture's first row appears at the top.
    glTexCoord2f(0, 1);
    glVertex2f(x, 0);
    glTexCoord2f(1, 1);
    glVertex2f(x + w, 0);
    glTexCoord2f(1, 0);
    glVertex2f(x + w, h);
    glTexCoord2f(0, 0);
    glVertex2f(x, h);
    glEnd();
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    return w;
}
