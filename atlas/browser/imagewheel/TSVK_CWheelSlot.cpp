/*
 * Loads a picture into one place of the ring and draws it there with its reflection. Load chooses
 * a reader by the path's ending; both readers turn the picture upside down and pass it to
 * replaceTexture, which swaps it in for the old texture. Draw shows that texture and also moves a
 * running flip on by one step per call, so the flip's speed follows the number of frames drawn.
 */
#include "browser/imagewheel/TSVK_CWheelSlot.h"

#include "browser/imagewheel/TSVK_CGraflibAlpha.h"
#include "browser/imagewheel/TSVK_CGraflibJpeg.h"
#include "browser/imagewheel/TSVK_CGraflibPng.h"
#include "browser/imagewheel/TSVK_GLDraw.h"
#include "browser/imagewheel/TSVK_TextTools.h"

#include <GL/gl.h>

namespace {

const TSVK_CFloatRect kWholeTexture {0, 0, 1, 1};
// Degrees per Draw call: a full flip of 180 degrees takes 60 calls.
const float kFlipStep = 3.0f;

// Pads the upside-down picture so it stands at the texture's lower edge, then replaces the
// place's texture; frees the pixels.
void replaceTexture(TSVK_CGL_Texture &texture, TSVK_CDataRect &image)
{
    image.PadToMultiple(512, 512);
    texture.Delete();
    texture.Create(&image);
    image.Free();
}

} // namespace

void TSVK_CWheelSlot::Reset(int index)
{
    // 18 places of 20 degrees close the circle; place 5 stands at 100 degrees.
    angle = 20.0f * float(index);
    flipAngle = 0;
    rect = {-50, -50, 50, 50};
    listPosition = ELISTPOS_NONE;
    isFront = isBack = flippingToBack = flippingToFront = backVisible = false;
    frontVisible = true;
    backImage = 0;
}

void TSVK_CWheelSlot::Load(const std::string &newPath, int position)
{
    // Only the position is compared, not the path. It is stored before the file is read, so a file
    // that fails is not tried again until another position or Reset comes in between.
    if (position == listPosition)
        return;
    path = newPath;
    listPosition = position;
    if (TSVK::EndsWith(path, ".jpg"))
        LoadJpegPicture();
    else if (TSVK::EndsWith(path, ".ialpha"))
        LoadAlphaContainer();
}

void TSVK_CWheelSlot::LoadJpegPicture()
{
    TSVK_CGraflibJpeg image;
    image.quality = 80;
    if (!image.Read(path.c_str()))
        return;
    image.MirrorVertical();
    TSVK_CGraflibPng alpha;
    if (alpha.Read(TSVK::ChangeExtension(path, ".png").c_str())) {
        // The alpha picture is turned over like the colour picture, so that their rows match when
        // combined.
        alpha.MirrorVertical();
        // Sizes that differ leave the picture without alpha.
        image.CombineWithAlpha(alpha);
        alpha.Free();
    } else {
        image.MakeBlackTransparent();
    }
    replaceTexture(*this, image);
}

void TSVK_CWheelSlot::LoadAlphaContainer()
{
    TSVK_CDataRect image;
    if (!TSVK_CGraflibAlpha::Read(image, path.c_str()))
        return;
    image.MirrorVertical();
    replaceTexture(*this, image);
}

void TSVK_CWheelSlot::Draw(bool showFrames, bool missing)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    // Taken before the flip rotation, so points projected later from this snapshot do not move
    // with the flip.
    projection.Capture();
    glColor4f(1, 1, 1, missing ? 0.5f : 1.0f);

    glPushMatrix();
    glRotatef(flipAngle, 1, 0, 0);
    if (frontVisible)
        DrawTexturedRect(rect, kWholeTexture);
    // Both faces lie in the same plane, so the back is drawn without the depth test, which could
    // reject it at equal depth. Culling is switched to front faces for it and put back afterwards.
    if (backVisible) {
        glDisable(GL_DEPTH_TEST);
        glCullFace(GL_FRONT);
        glBindTexture(GL_TEXTURE_2D, backImage);
        DrawTexturedRect(rect, {1, 1, 0, 0});
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    // The face turned away is hidden only when the flip ends; until then both visibility flags may
    // be set.
    if (flippingToBack) {
        flipAngle += kFlipStep;
        if (flipAngle >= 180) {
            flipAngle = 180;
            flippingToBack = false;
            frontVisible = false;
        }
    } else if (flippingToFront) {
        flipAngle -= kFlipStep;
        if (flipAngle <= 0) {
            flipAngle = 0;
            flippingToFront = false;
            backVisible = false;
        }
    }
    glPopMatrix();

    glPushMatrix();
    // The reflection hangs below the picture with a gap of 2 % of its height: a picture from -50
    // to 50 is reflected from -152 to -52.
    glTranslatef(0, -(rect.y1 - rect.y0) * 1.02f, 0);
    glRotatef(-flipAngle, 1, 0, 0);
    // In vertex order: 0.1 at the lower edge, 0.5 at the upper edge next to the picture.
    const float alphas[4] = {0.1f, 0.1f, 0.5f, 0.5f};
    if (frontVisible)
        DrawTexturedRectFaded(rect, kWholeTexture, alphas);
    if (backVisible) {
        glBindTexture(GL_TEXTURE_2D, backImage);
        DrawTexturedRectFadedMirrored(rect, kWholeTexture, alphas);
        glBindTexture(GL_TEXTURE_2D, name);
    }
    glPopMatrix();
    glPopMatrix();
    glDisable(GL_BLEND);

    // Drawn after the matrices are restored, so the frame does not flip. Green marks the front
    // place and wins when both flags are set.
    if (showFrames && (isFront || isBack)) {
        glDisable(GL_TEXTURE_2D);
        glLineWidth(2);
        if (isFront)
            glColor4f(0.1f, 1, 0.1f, 1);
        else
            glColor4f(0, 0, 1, 1);
        DrawRectOutline(rect);
        glLineWidth(1);
        glColor4f(1, 1, 1, 1);
        glEnable(GL_TEXTURE_2D);
    }
}
