// One place of the cover-flow ring: the texture of the picture it shows, its angle on the
// ring, its list entry and the state of a flip to its back face.
#pragma once

#include "browser/imagewheel/TSVK_CGL_Texture.h"
#include "browser/imagewheel/TSVK_GLTypes.h"

#include <string>

class TSVK_CWheelSlot : public TSVK_CGL_Texture
{
public:
    enum EListPosition { ELISTPOS_NONE = -1, ELISTPOS_PLACEHOLDER = -2 };

    // Flags, rectangle, list position, flip and back image as after construction; the
    // texture stays until a picture replaces it.
    void Reset(int index);
    // Loads a path ending in ".jpg" (with an optional companion ".png" as alpha) or ".ialpha";
    // other paths, and files that do not read, keep the texture. Nothing when the position is
    // the one already shown.
    void Load(const std::string &path, int position);
    // Draws the picture and its reflection in the current matrices, taking the projection
    // snapshot; texturing must be on.
    void Draw(bool showFrames, bool missing);
    bool IsFlipping() const { return flippingToBack || flippingToFront; }

    float angle = 0.0f;
    float flipAngle = 0.0f;
    TSVK_CFloatRect rect {-50, -50, 50, 50};
    TSVK_CGL_ProjectionState projection;
    int32_t listPosition = ELISTPOS_NONE;
    std::string path;
    std::string id;
    bool isFront = false;
    bool isBack = false;
    bool flippingToBack = false;
    bool flippingToFront = false;
    bool backVisible = false;
    bool frontVisible = true;
    unsigned int backImage = 0;

private:
    void LoadJpegPicture();
    void LoadAlphaContainer();
};
