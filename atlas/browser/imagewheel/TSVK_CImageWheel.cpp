/*
 * Shows a list of pictures on a turning ring drawn with OpenGL. The ring has a fixed number of
 * places, and FillPlace ties a place to a list entry, so a long list passes through few slots. The
 * angle theta decides which place is in front. Mouse calls change theta, speed or the hold and
 * step flags; Display then draws the slots, lets TurningStep move the angle, and has UpdateFront
 * find the new front, load entries ahead and choose what the next frame draws. paths and ids run
 * in parallel and must grow and shrink together.
 */
#include "browser/imagewheel/TSVK_CImageWheel.h"

#include "browser/imagewheel/TSVK_CGL_FontTableau.h"
#include "browser/imagewheel/TSVK_CGraflib.h"
#include "browser/imagewheel/TSVK_CWheelSlot.h"
#include "browser/imagewheel/TSVK_GLDraw.h"
#include "catalogue/ZRMapManager.h"
#include "imagelib/RAro3Z.h"

#include <QString>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

namespace {

// At 20 degrees apart, 18 places close the ring. The 10 in FrontPlaceAt is half this angle and has
// to change with it.
const float kPlaceAngle = 20.0f;
const float kRingRadius = 300.0f;
const float kCameraDistance = -500.0f;

// Regions of the control-bar image, pixels with y down from its first row.
const TSVK_CPixelRect kBarRegion {0, 115, 1023, 229};
const TSVK_CPixelRect kLeftArrowRegion {0, 0, 25, 91};
const TSVK_CPixelRect kLeftArrowPressedRegion {28, 0, 55, 91};
const TSVK_CPixelRect kRightArrowRegion {998, 0, 1024, 91};
const TSVK_CPixelRect kRightArrowPressedRegion {969, 0, 995, 91};
// These sizes repeat the regions above (1023 - 0, 229 - 115 = 114, 91 - 0) and must follow them if
// the image changes.
const float kBarWidth = 1023.0f;
const float kBarHeight = 114.0f;
const float kArrowHeight = 91.0f;

bool inside(const TSVK_CFloatRect &r, float x, float y)
{
    return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// The map id of a thumbnail named "T_<id>.ialpha", else empty.
std::string idOfThumbnailPath(const std::string &path)
{
    const size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string suffix = ".ialpha";
    // The name needs at least one character between prefix and suffix: "T_.ialpha" has 9 and gives
    // an empty id, while "T_4711.ialpha" has 13 and gives the 4 characters "4711".
    if (name.size() <= 2 + suffix.size() || name.compare(0, 2, "T_") != 0
        || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return std::string();
    return name.substr(2, name.size() - 2 - suffix.size());
}

} // namespace

TSVK_CImageWheel::TSVK_CImageWheel() = default;

TSVK_CImageWheel::~TSVK_CImageWheel() = default;

int TSVK_CImageWheel::Wrap(int place)
{
    // In C++ the remainder of a negative number is negative, hence the added count: with 18
    // places, -1 gives -1 + 18 = 17.
    return ((place % kPlaceCount) + kPlaceCount) % kPlaceCount;
}

int TSVK_CImageWheel::FrontPlaceAt(float angle)
{
    // Place p faces the viewer when angle + 20p is a full turn, and keeps the front for 10 degrees
    // to either side. With 18 places, angle 0 gives 370 / 20 = 18.5, cut to 18 and wrapped to
    // place 0; angle 20 gives 17.5, so place 17. A falling angle therefore brings higher places to
    // the front.
    return Wrap(int((360.0f - (angle - 10.0f)) / kPlaceAngle));
}

const TSVK_CWheelSlot *TSVK_CImageWheel::Place(int index) const
{
    return index >= 0 && index < int(places.size()) ? places[size_t(index)].get() : nullptr;
}

void TSVK_CImageWheel::Reshape(int x, int y, int width, int height)
{
    TSVK_CGlutApp::Reshape(x, y, width, height);
    if (font)
        font->windowHeight = height;
}

void TSVK_CImageWheel::Init()
{
    // Slots, font and control bar are made once; a later call only resets the places and fills
    // them again from the current list.
    if (places.empty()) {
        for (int i = 0; i < kPlaceCount; ++i)
            places.push_back(std::make_unique<TSVK_CWheelSlot>());
        font = std::make_unique<TSVK_CGL_FontTableau>();
        if (font->LoadPngAlpha((fontFolder + "/fonts/Verdana10.png").c_str(),
                (fontFolder + "/fonts/R_Verdana10.bin").c_str(), viewportHeight))
            font->ExpandCharRects(-2, -2, 2, 2);
        controlBar.LoadPng((themeFolder + "/tableau.png").c_str());
        cameraZ = kCameraDistance;
    }
    for (int i = 0; i < kPlaceCount; ++i)
        places[size_t(i)]->Reset(i);
    try {
        // Place 0 gets entry 0, places 1 to 8 the following entries, and the places counted back
        // from the last one entries -1 to -9, which FillPlace wraps or turns into placeholders.
        for (int i = 0; i <= 8; ++i) {
            FillPlace(i, i);
            FillPlace(kPlaceCount - 1 - i, -1 - i);
        }
    } catch (const TSVK_CGraflibException &) {
        // A picture that cannot be read leaves its place as it was.
    }
    initialised = true;
}

void TSVK_CImageWheel::ClearImages()
{
    paths.clear();
    ids.clear();
    speed = 0;
    theta = 0;
    frontPlace = 0;
}

int TSVK_CImageWheel::AddImage(const std::string &path, const std::string &id)
{
    paths.push_back(path);
    ids.push_back(id);
    return int(paths.size()) - 1;
}

// A list with at least as many entries as places runs round endlessly: with 40 entries, entry -1
// becomes 39 and 40 becomes 0. A shorter list has ends: with 5 entries, -1 and 5 get the
// placeholder picture and an empty id. The place number is wrapped separately, so callers may pass
// front plus or minus an offset.
void TSVK_CImageWheel::FillPlace(int place, int entry)
{
    if (places.empty())
        return;
    const int count = int(paths.size());
    std::string path;
    std::string id;
    int position = entry;
    if (count >= kPlaceCount) {
        // Any jump target wraps into the list, not only the neighbours of the ends.
        position = ((entry % count) + count) % count;
        path = paths[size_t(position)];
        id = ids[size_t(position)];
    } else if (entry < 0 || entry >= count) {
        position = TSVK_CWheelSlot::ELISTPOS_PLACEHOLDER;
        path = themeFolder + "/platzhalter_thumbnail.jpg";
    } else {
        path = paths[size_t(position)];
        id = ids[size_t(position)];
    }
    TSVK_CWheelSlot &slot = *places[size_t(Wrap(place))];
    // A slot already showing this position is not loaded again, which lets UpdateFront call this
    // for nine places in every frame. The test compares positions only, not paths.
    if (slot.listPosition != position) {
        slot.id = id;
        slot.Load(path, position);
    }
}

// The ring stays at its angle and the entries change under it. With place 3 in front and position
// 30, place 3 gets entry 30, the eight places after it 31 to 38 and the nine before it 29 down to
// 21.
void TSVK_CImageWheel::JumpTo(int position)
{
    for (int i = 0; i <= 8; ++i) {
        FillPlace(frontPlace + i, position + i);
        FillPlace(frontPlace - 1 - i, position - 1 - i);
    }
    speed = 0;
    redrawCounter = 2;
}

void TSVK_CImageWheel::SetThemeDir(const std::string &folder)
{
    themeFolder = folder;
    // Before Init only the folder name is kept; Init loads the bar from it.
    if (initialised) {
        controlBar.Delete();
        controlBar.LoadPng((themeFolder + "/tableau.png").c_str());
    }
}

void TSVK_CImageWheel::SetColours(const unsigned char top[3], const unsigned char bottom[3])
{
    for (int i = 0; i < 3; ++i) {
        // 255 becomes 1.0; the fourth component, alpha, is left as it is.
        topColour[i] = top[i] / 255.0f;
        bottomColour[i] = bottom[i] / 255.0f;
    }
    redrawCounter = 2;
}

int TSVK_CImageWheel::GetFrontListIndex() const
{
    const TSVK_CWheelSlot *front = Place(frontPlace);
    return front ? front->listPosition : -1;
}

void TSVK_CImageWheel::ReleaseGL()
{
    for (auto &place : places)
        place->Delete();
    controlBar.Delete();
    if (font)
        font->Delete();
}

void TSVK_CImageWheel::Keyboard(unsigned char key)
{
    switch (key) {
    case '1': {
        const unsigned char red[3] = {255, 0, 0};
        const unsigned char blue[3] = {0, 0, 255};
        SetColours(red, blue);
        break;
    }
    case 'a': JumpTo(0); break;
    case 'b': JumpTo(30); break;
    case 'c': JumpTo(60); break;
    default: break;
    }
}

void TSVK_CImageWheel::LoadFileList()
{
    RAro3Z::CFileIO file;
    // A list that does not open leaves the current entries in place. The places are not filled
    // here either; that is left to Init, JumpTo or UpdateFront.
    if (!file.OpenFileRead((themeFolder + "/files.txt").c_str()))
        return;
    paths.clear();
    ids.clear();
    std::string line;
    while (file.ReadLine(line)) {
        paths.push_back(line);
        // The list has no ids of its own; a thumbnail's name carries its map id.
        ids.push_back(idOfThumbnailPath(line));
    }
    file.Close();
}

bool TSVK_CImageWheel::IsMissing(const std::string &id) const
{
    // Placeholders and files not named after a map have no id and so never count as missing.
    if (id.empty())
        return false;
    const ZRMapManager *catalogue = ZRMapManager::current();
    return catalogue && catalogue->isMapMissing(QString::fromUtf8(id.c_str()));
}

void TSVK_CImageWheel::MouseLeftDown(int x, int y)
{
    TSVK_CGlutApp::MouseLeftDown(x, y);
    holdLeft = holdRight = false;
    // The arrow gives the turning direction at once: a click can end before any frame of the
    // hold runs, and the spring back from the free places at the list's ends goes by it.
    if (inside(leftArrow, float(x), float(y))) {
        // stepTarget holds the place being left, not the goal: TurningStep turns until another
        // place is in front, so even a short click moves on by one picture. Mode 1 raises theta
        // towards lower places, mode -1 lowers it towards higher ones.
        stepMode = 1;
        holdLeft = true;
        direction = false;
        stepTarget = frontPlace;
    } else if (inside(rightArrow, float(x), float(y))) {
        stepMode = -1;
        holdRight = true;
        direction = true;
        stepTarget = frontPlace;
    }
    redrawCounter = 2;
}

void TSVK_CImageWheel::MouseLeftUp()
{
    TSVK_CGlutApp::MouseLeftUp();
    holdLeft = holdRight = false;
    redrawCounter = 2;
}

void TSVK_CImageWheel::MouseMove(int x, int y)
{
    TSVK_CGlutApp::MouseMove(x, y);
    // While the ring springs back from a placeholder, dragging must not work against it; with
    // fewer than two entries there is nothing to turn to.
    if (bouncing || paths.size() < 2)
        return;
    redrawCounter = 2;
    direction = dx > 0;
    // 15 pixels make one degree. A drag of 30 to the right lowers theta by 2 at once and leaves a
    // speed of 2 degrees per frame for TurningStep to carry on.
    speed = float(dx) / 15.0f;
    theta -= float(dx) / 15.0f;
}

void TSVK_CImageWheel::UpdateFront()
{
    if (places.empty())
        return;
    bouncing = false;
    // The marks are taken off the old places before the new ones are worked out, so that one place
    // at a time carries each.
    places[size_t(frontPlace)]->isFront = false;
    places[size_t(backPlace)]->isBack = false;
    const int n = kPlaceCount;
    frontPlace = FrontPlaceAt(theta);
    backPlace = Wrap(frontPlace + n / 2);
    places[size_t(frontPlace)]->isFront = true;
    places[size_t(backPlace)]->isBack = true;

    const int front = places[size_t(frontPlace)]->listPosition;
    if (front != TSVK_CWheelSlot::ELISTPOS_PLACEHOLDER) {
        // Only the side towards which the ring turns is filled. With entry 20 in front and
        // direction true, the next nine places get 21 to 29. In a steady turn eight of them
        // already fit, so one picture is loaded per step, at the back of the ring and outside the
        // drawn places.
        for (int i = 1; i <= 9; ++i) {
            if (direction)
                FillPlace(frontPlace + i, front + i);
            else
                FillPlace(frontPlace - i, front - i);
        }
    } else if (!paths.empty()) {
        // Turn back towards the last real entry for as long as the placeholder is in front.
        bouncing = true;
        // The speed is subtracted from theta, so its sign here is opposite to the last turn. It is
        // renewed every frame while the placeholder is in front, so the damping cannot stop the
        // ring there.
        speed = direction ? -0.2f : 0.2f;
    }

    drawnPlaces.clear();
    labelledPlaces.clear();
    // Seven places are drawn and five labelled. The margin means that when the front moves on by
    // one between drawing and labelling, each labelled place was still drawn in that frame.
    for (int i = -3; i <= 3; ++i) {
        drawnPlaces.insert(Wrap(frontPlace + i));
        if (std::abs(i) <= 2)
            labelledPlaces.insert(Wrap(frontPlace + i));
    }
    // From the back of the ring to the front.
    drawingOrder.clear();
    drawingOrder.push_back(backPlace);
    // With 18 places this adds eight pairs between back and front, each place once.
    for (int i = 1; i <= (n - 2) / 2; ++i) {
        drawingOrder.push_back(Wrap(backPlace - i));
        drawingOrder.push_back(Wrap(backPlace + i));
    }
    drawingOrder.push_back(frontPlace);
}

void TSVK_CImageWheel::TurningStep()
{
    const float before = theta;
    theta -= speed;
    if (stepMode != 0) {
        // Runs on after the button is released, until UpdateFront reports another place in front.
        if (frontPlace == stepTarget)
            theta += float(stepMode) * stepSize;
        else
            stepMode = 0;
    } else if (leftDown) {
        // A held button brakes by a fifth per frame. After release the loss is 2 percent: a speed
        // of 2 falls below 0.1 after 149 frames, and then the creep to the resting angle begins.
        speed *= 0.8f;
    } else {
        speed *= 0.98f;
        lastX = -1;
        if (std::fabs(speed) < 0.1f) {
            speed = 0;
            // Creep 0.2 degrees per frame to the angle at which the place in front faces the
            // viewer, landing on it from within 0.6 degrees above. The place in front is taken,
            // not the nearest multiple of 20 from θ's tenths: that rounds the place boundary
            // (10 + 20k) down and so would turn an arrow step that has just brought the next
            // place to the front back to the place it left.
            const float home = std::fmod(360.0f - kPlaceAngle * float(FrontPlaceAt(theta)), 360.0f);
            // The difference is brought to the shorter way round. At theta 359.9 with home 0 it is
            // 359.9 - 360 = -0.1, so theta creeps up across the full turn instead of all the way
            // back.
            float offset = theta - home;
            if (offset > 180.0f)
                offset -= 360.0f;
            else if (offset < -180.0f)
                offset += 360.0f;
            if (offset >= 0.0f && offset < 0.6f)
                theta = home;
            else if (offset > 0.0f)
                theta -= 0.2f;
            else
                theta += 0.2f;
        }
    }
    if (theta > 360.0f)
        theta -= 360.0f;
    if (theta < 0.0f)
        theta += 360.0f;
    // At rest theta equals home and no longer changes, so no further frames are asked for.
    if (theta != before)
        redrawCounter = 2;
    // A held arrow pauses while the ring springs back, otherwise it would push on into the
    // placeholders.
    if (holdRight && !bouncing) {
        direction = true;
        redrawCounter = 2;
        theta -= stepSize;
        if (holdLeft) {
            direction = false;
            theta += stepSize;
        }
    } else if (holdLeft && !bouncing) {
        direction = false;
        redrawCounter = 2;
        theta += stepSize;
    }
}

void TSVK_CImageWheel::Display()
{
    GLint view[4];
    glGetIntegerv(GL_VIEWPORT, view);
    // The ring is scaled when half the width is less than the height: a view of 600 by 400 gives
    // 300 / 400 / 1.2 = 0.625.
    const int w = view[2];
    const int h = view[3];
    // Narrow views shrink the ring; it does not grow back.
    if (h > 0 && w / 2 < h)
        wheelScale = float(w / 2) / float(h) / 1.2f;

    Reshape(0, 0, w, h);
    if (!initialised)
        Init();
    --redrawCounter;

    Clear();
    Set2DProjection();
    const float colours[4][4]
        = {{bottomColour[0], bottomColour[1], bottomColour[2], bottomColour[3]},
            {bottomColour[0], bottomColour[1], bottomColour[2], bottomColour[3]},
            {topColour[0], topColour[1], topColour[2], topColour[3]},
            {topColour[0], topColour[1], topColour[2], topColour[3]}};
    DrawColouredRect({float(viewportX), float(viewportY), float(viewportX + viewportWidth),
                         float(viewportY + viewportHeight)},
        colours);
    glColor4f(1, 1, 1, 1);
    Set3DProjection();

    glEnable(GL_TEXTURE_2D);
    glPushMatrix();
    glScalef(wheelScale, wheelScale, 1);
    // The order and the drawn places come from UpdateFront at the end of the previous frame.
    for (const int p : drawingOrder) {
        if (!drawnPlaces.count(p))
            continue;
        TSVK_CWheelSlot &slot = *places[size_t(p)];
        glPushMatrix();
        // The calls take effect on a picture in reverse: it is pushed out to the radius, turned to
        // its place, then moved away from the viewer. At zoom 1 the front picture lies at -500 +
        // 300 = -200 and the one opposite at -800.
        glTranslatef(cameraX, cameraY, cameraZ * zoom);
        glRotatef(theta + kPlaceAngle * float(p), 0, 1, 0);
        glTranslatef(0, 0, kRingRadius * zoom);
        // The catalogue is asked in every frame, so a map that goes missing or turns up shows at
        // the next drawing.
        slot.Draw(showFrames, IsMissing(slot.id));
        glPopMatrix();
        if (slot.IsFlipping())
            redrawCounter = 2;
    }
    glPopMatrix();
    glDisable(GL_TEXTURE_2D);

    // The angle moves first, because UpdateFront derives the front place from it.
    TurningStep();
    UpdateFront();

    Set2DProjection();
    DrawControlBar();
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);

    DrawLabels();

    glColor4f(1, 1, 1, 1);
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    // Only the front place may keep its back turned to the viewer; any other is told to flip over
    // again.
    for (int i = 0; i < kPlaceCount; ++i) {
        TSVK_CWheelSlot &slot = *places[size_t(i)];
        if (i != frontPlace && slot.backVisible)
            slot.flippingToFront = true;
    }
}

void TSVK_CImageWheel::DrawControlBar()
{
    const int W = viewportWidth;
    const int H = viewportHeight;
    // At height 500 and scale 1 one image pixel is one view pixel. In a view 1200 wide the bar
    // then starts at 600 - 511.5 = 88.5 and ends at 1111.5.
    const float t = float(H) / 500.0f * wheelScale;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, controlBar.name);
    // The last reflection leaves a half-transparent colour that would fade the bar.
    glColor4f(1, 1, 1, 1);
    const int texW = controlBar.width;
    const int texH = controlBar.height;

    const float x = float(W / 2) - 0.5f * kBarWidth * t;
    const float y = float(H / 2) - 1.6f * kBarHeight * t;
    DrawTexturedRectPixels({x, y, x + kBarWidth * t, y + kBarHeight * t}, texW, texH, kBarRegion);

    // Each arrow shows its pressed picture while the opposite arrow is held.
    const TSVK_CPixelRect &left = holdRight ? kLeftArrowPressedRegion : kLeftArrowRegion;
    const float arrowY = y + 150.0f * t;
    // MouseLeftDown tests clicks against this rectangle, so the hit area is the one last drawn.
    // Its width follows the picture shown, 25 or 27 pixels, to avoid stretching.
    leftArrow = {x, arrowY, x + float(left.x1 - left.x0) * t, arrowY + kArrowHeight * t};
    DrawTexturedRectPixels(leftArrow, texW, texH, left);

    const TSVK_CPixelRect &right = holdLeft ? kRightArrowPressedRegion : kRightArrowRegion;
    const float rightEdge = x + kBarWidth * t;
    rightArrow = {
        rightEdge - float(right.x1 - right.x0) * t, arrowY, rightEdge, arrowY + kArrowHeight * t};
    DrawTexturedRectPixels(rightArrow, texW, texH, right);
}

void TSVK_CImageWheel::DrawLabels()
{
    int k = 0;
    for (const int p : labelledPlaces) {
        // The anchors are filled in the order of the set, not from left to right, so listPosition
        // tells which picture an anchor belongs to.
        if (k >= kLabelCount)
            break;
        const TSVK_CWheelSlot &slot = *places[size_t(p)];
        const TSVK_CFloatRect &r = slot.rect;
        const TSVK_CPoint3 points[3]
            = {{(r.x0 + r.x1) / 2, r.y0, 0}, {r.x0, r.y0, 0}, {r.x1, r.y0, 0}};
        double window[3][3] = {};
        // Uses the slot's own projection, since the matrices now set are those of the flat control
        // bar. The points are the middle, left and right of the edge at y0.
        for (int i = 0; i < 3; ++i)
            slot.projection.Project(points[i], window[i]);
        SLabelAnchor &a = labelAnchors[k++];
        a.listPosition = slot.listPosition;
        a.centreX = int(window[0][0]);
        a.centreY = int(window[0][1]);
        a.leftX = int(window[1][0]);
        a.leftY = int(window[1][1]);
        a.rightX = int(window[2][0]);
        a.rightY = int(window[2][1]);
        if (showLabels && font && font->name) {
            // Glyphs are alpha masks: they need the texture and blending to show as text.
            glEnable(GL_TEXTURE_2D);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(1, 1, 1, 1);
            const std::string text
                = slot.backVisible ? slot.path : std::to_string(slot.listPosition);
            font->DrawTextCentred(text, a.centreX, a.centreY - 40);
        }
    }
}
