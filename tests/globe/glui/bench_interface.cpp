// Speed of drawing the authored desktop interface (build/globedata) through the dispatcher,
// against the same quads drawn in a bare loop: pictures of the shown images, buttons, dialogs
// and text fields, one quad per character of the shown labels, and the filled boxes.
//
//     build/tests/bench_interface [frames]
//
// Prints the time per frame of both and their ratio.
#include "GlTestContext.h"

#include "../../TestFolders.h"
#include "engine/CG3D_Engine.h"
#include "glui/CG3DResourceBox.h"
#include "glui/CG3DResourceButton.h"
#include "glui/CG3DResourceKnot.h"
#include "glui/CG3DResourceList.h"
#include "glui/CG3DResourceString.h"
#include "glui/CQGL_TPX_Interface.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// A quad as the interface draws it: textured (texture not 0) or filled with a colour.
struct SQuad
{
    unsigned mTexture;
    // Left, bottom, right, top, with y counted upward as GL does.
    float mXy[4];
    float mSt[4];
    // Borrowed from the box's colour entry and not copied, so the quads can be drawn only while
    // the resources they were collected from are still loaded.
    const float *mFill = nullptr;
};

// The state picks both the sheet rectangle and its texture coordinates. An image without a sheet,
// or without a rectangle for that state, adds nothing.
void addPicture(std::vector<SQuad> &out, CG3DResourceImage *image, int state, const SResRect &at)
{
    if (!image || !image->mTableau || !image->HasRect(state))
        return;
    const int *r = image->mRect[state];
    // Size on screen is the sheet rectangle times the entry's scale: a rectangle from 0 to 20 at
    // scale 2 gives 40 pixels.
    const float w = float(r[2] - r[0]) * at.sx, h = float(r[3] - r[1]) * at.sy;
    // The entry's y is its upper edge. Flipped it is still the upper edge, so the height comes off
    // to reach the lower one.
    const float bottom = InterfaceFlipY(at.y) - h;
    const float *t = image->mTexRect[state];
    out.push_back(
        {image->mTableau->mHandle, {at.x, bottom, at.x + w, bottom + h}, {t[0], t[1], t[2], t[3]}});
}

// The range check comes before the colour lookup, because the state is an index into three
// entries. A state without a colour draws nothing.
void addBox(std::vector<SQuad> &out, CG3DResourceBox *box, int state, const SResRect &at)
{
    if (!box || state < 0 || state > 2 || !box->mBoxColor[state])
        return;
    const float w = (box->mRight - box->mLeft) * at.sx, h = (box->mBottom - box->mTop) * at.sy;
    const float bottom = InterfaceFlipY(at.y) - h;
    out.push_back({0, {at.x, bottom, at.x + w, bottom + h}, {0, 0, 0, 0}, box->mBoxColor[state]});
}

// One quad per character, each starting where the last ended: with glyphs 8 wide, a text at x 10
// has quads at 10, 18 and 26. The entry's scale is not applied here, unlike for pictures and
// boxes.
void addText(std::vector<SQuad> &out, CG3DResourceString *s, const SResRect &at)
{
    if (!s->mFont)
        return;
    float x = at.x;
    // Taken as unsigned, so that codes from 128 up do not become negative indices into the glyph
    // tables.
    for (unsigned char c : s->ShownText()) {
        const int *r = s->mFont->mCharRects[c];
        const float *t = s->mFont->mTexRects[c];
        const float w = float(r[2] - r[0]), h = float(r[3] - r[1]);
        const float bottom = InterfaceFlipY(at.y) - h;
        out.push_back(
            {s->mFont->mHandle, {x, bottom, x + w, bottom + h}, {t[0], t[1], t[2], t[3]}});
        x += w;
    }
}

// The quads of the shown tree at the places of the last frame.
void collect(CG3DResource *r, std::vector<SQuad> &out)
{
    for (auto &c : r->mChildren) {
        // Skips the whole branch, since the descent into the children comes after this test.
        if (!c->IsActive() || !c->mResource || (c->mStatus & EG3DSTAT_INVISIBLE))
            continue;
        CG3DResource *res = c->mResource;
        switch (res->mType) {
        case EG3DRES_IMAGE:
            addPicture(out, static_cast<CG3DResourceImage *>(res), 0, c->mPos);
            break;
        case EG3DRES_BOX:
        case EG3DRES_LISTBOX: addBox(out, static_cast<CG3DResourceBox *>(res), 0, c->mPos); break;
        case EG3DRES_BUTTON:
        case EG3DRES_OBUTTON:
        case EG3DRES_SLIDER: {
            auto *b = static_cast<CG3DResourceButton *>(res);
            addPicture(out, b->mImage, b->mState, c->mPos);
            // The box is only the stand-by of a button without an image; with an image it adds no
            // quad.
            if (!b->mImage)
                addBox(out, b->mBox, b->mState, c->mPos);
            break;
        }
        case EG3DRES_DIALOG:
        case EG3DRES_TEXTFIELD:
            addPicture(out, static_cast<CG3DResourceImgRef *>(res)->mImage, 0, c->mPos);
            break;
        case EG3DRES_STRING: addText(out, static_cast<CG3DResourceString *>(res), c->mPos); break;
        default: break;
        }
        // After the parent's own quads, so that children are blended over it when the list is
        // drawn in order.
        collect(res, out);
    }
}

// Under GL's default texture environment the colour multiplies the texels, so white leaves a
// picture unchanged.
const float kWhite[4] = {1, 1, 1, 1};

// A fill binds no texture: the default texture is incomplete and draws the colour.
void emitQuad(const SQuad &q)
{
    glBindTexture(GL_TEXTURE_2D, q.mTexture);
    glColor4fv(q.mFill ? q.mFill : kWhite);
    // Strip order: lower left, lower right, upper left, upper right.
    glBegin(GL_TRIANGLE_STRIP);
    glTexCoord2f(q.mSt[0], q.mSt[1]);
    glVertex3f(q.mXy[0], q.mXy[1], 0);
    glTexCoord2f(q.mSt[2], q.mSt[1]);
    glVertex3f(q.mXy[2], q.mXy[1], 0);
    glTexCoord2f(q.mSt[0], q.mSt[3]);
    glVertex3f(q.mXy[0], q.mXy[3], 0);
    glTexCoord2f(q.mSt[2], q.mSt[3]);
    glVertex3f(q.mXy[2], q.mXy[3], 0);
    glEnd();
}

// The same quads with the state changes each control makes around its picture.
void drawQuadsToggling(const std::vector<SQuad> &quads)
{
    for (const SQuad &q : quads) {
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        emitQuad(q);
        glDisable(GL_BLEND);
        glDisable(GL_TEXTURE_2D);
    }
}

// Sets the state once around the whole loop; this is the lower bound that the dispatcher's time is
// divided by.
void drawQuads(const std::vector<SQuad> &quads)
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const SQuad &q : quads)
        emitQuad(q);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

// Average over the run: 500 frames in one second are 1e9 ns / 1e6 / 500 = 2 ms.
template <typename F> double msPerFrame(GlTestContext &gl, int frames, F draw)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < frames; ++i) {
        gl.Ortho();
        draw();
    }
    // GL may queue commands, so the clock is read only after the queued work is done.
    glFinish();
    return double(timer.nsecsElapsed()) / 1e6 / frames;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is no number; the lower limit of 1 keeps the division by the
    // frame count valid.
    const int frames = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    GlTestContext gl;
    if (!gl.Create(1280, 720)) {
        std::fprintf(stderr, "%s\n", qPrintable(gl.Error()));
        return 1;
    }
    GlobalSetDevicePixelRatio(1);
    QTemporaryDir userDir;
    // Personal files go to a temporary folder, set before the engine and the interface exist.
    SetPersonalFolderOverride(userDir.path());
    SetMessageBoxHandler([](const SMessageBoxRequest &r) {
        std::fprintf(stderr, "%s\n", qPrintable(r.mText));
        return 0;
    });
    CG3D_Engine engine;
    engine.SetDataFolder(testtools::buildPath("globedata/").toStdString());
    engine.InitFlagMap();
    CQGL_TPX_Interface ui(nullptr, &engine);
    ui.Init(1280, 720, 0);
    ui.mEngine = &engine;
    ui.SetSmartMode(false);
    ui.ShowPosition(&engine);

    // Has to come before collect as well, which reads the places that drawing left in the entries.
    msPerFrame(gl, 20, [&] { ui.Draw(); }); // warm-up
    std::vector<SQuad> quads;
    collect(EG3DcomResourceList()->Root(), quads);
    const double dispatcher = msPerFrame(gl, frames, [&] { ui.Draw(); });
    const double bare = msPerFrame(gl, frames, [&] { drawQuads(quads); });
    std::printf(
        "interface: %.3f ms per frame through EG3DcomDraw, %zu quads\n", dispatcher, quads.size());
    std::printf("bare loop: %.3f ms per frame\n", bare);
    const double toggling = msPerFrame(gl, frames, [&] { drawQuadsToggling(quads); });
    std::printf("bare loop with state changes per quad: %.3f ms per frame\n", toggling);
    // A bare time of zero would divide by zero, so the ratio is then printed as 0.
    std::printf("ratio: %.2f (target under 2)\n", bare > 0 ? dispatcher / bare : 0.0);
    return 0;
}
