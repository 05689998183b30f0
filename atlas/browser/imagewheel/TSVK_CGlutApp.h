// Small application base of the image-wheel library: viewport, mouse state and projection
// set-up as overridable callbacks. It issues fixed-function OpenGL calls into the current
// context and knows nothing of windows.
#pragma once

#include <cstdint>

class TSVK_CGlutApp
{
public:
    virtual ~TSVK_CGlutApp() = default;

    // Stores the viewport and aspect, sets up the 3D projection, transparent black as clear
    // colour and culling of back faces.
    virtual void Reshape(int x, int y, int width, int height);
    virtual void Display() = 0;
    virtual void MouseLeftDown(int x, int y);
    virtual void MouseLeftUp();
    virtual void MouseRightDown();
    virtual void MouseRightUp();
    // Counts dx = last x − x and dy = y − last y and the drag distance.
    virtual void MouseMove(int x, int y);
    // The base MouseMove, never an override.
    virtual void MousePassiveMove(int x, int y);
    virtual void ReservedA(int) { }
    virtual void ReservedB(int) { }
    virtual void ReservedC() { }
    virtual void Keyboard(unsigned char) { }
    virtual void LoadFileList() = 0;
    virtual bool isAnimating() { return true; }
    virtual void Clear();
    // Perspective of 45° over the viewport, near 1, far 1000; depth test on.
    virtual void Set3DProjection();
    // Orthographic over the viewport in pixels; depth, lighting, blending, texturing off.
    virtual void Set2DProjection();

    int32_t dragDistance = 0;
    int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    float aspect = 1.0f;
    float theta = 0.0f;
    float cameraX = 0.0f, cameraY = 0.0f, cameraZ = 0.0f;
    int32_t lastX = -1, lastY = 0;
    int32_t dx = 0, dy = 0;
    float zoom = 1.0f;
    int32_t leftDown = 0, rightDown = 0;
};
