// Immediate-mode quads, frames and lines, tessellator callbacks and the tile-loading bar.
#pragma once

#include "gl/CVector3.h"

#include <GL/gl.h>

struct SRectF
{
    float x0, y0, x1, y1;
};

struct SRectD
{
    double x0, y0, x1, y1;
};

struct SRectI
{
    int x0, y0, x1, y1;
};

struct STexRect
{
    float s0, t0, s1, t1;
};

struct SLoadProgress
{
    float x = 0;
    float y = 50;
    int total = 0;
    int remaining = 0;
    float width = 320;
    float height = 16;
    bool fading = false;
    int fadeCounter = 0;
};

void GLDrawQuad(const SRectF &r);
void GLDrawQuadZ(const SRectF &r, float z);
void GLDrawQuadI(const SRectI &r);
void GLDrawFrame(const SRectF &r);
void GLDrawFrameD(const SRectD &r);
void GLDrawFrameI(const SRectI &r);
void GLDrawLine(float x0, float y0, float x1, float y1);
void GLDrawTexQuad(const SRectF &r, const STexRect &t);
void GLDrawTexQuadI(const SRectI &r, const STexRect &t);
void GLDrawTexQuadFull(const SRectF &r);
void GLDrawTexQuadD(const SRectD &r, const STexRect &t, int flipT);
void GLDrawTexQuadAtOrigin(const SRectF &r, const STexRect &t);
void GLDrawTexQuadAt(float x, float y, const SRectF &r, const STexRect &t);

// The window's 2D drawing set-up: an orthographic projection over the whole window in its
// pixels, identity model-view, depth test and lighting off. The viewport stays as it is.
void GLSetupWindowOrtho();
// The view's 45-degree perspective between the planes into the projection matrix (which it
// replaces), then back to the model-view matrix.
void GLLoadViewPerspective(float nearPlane, float farPlane);

void GLNormalVertex3d(const CVector3<double> &from, const CVector3<double> &to);
void GLNormalVertex3d(
    const CVector3<double> &from, const CVector3<double> &to, CVector3<double> &normal);
void GLNormalVertex3f(const CVector3<float> &from, const CVector3<float> &to);
void GLNormalVertex3f(
    const CVector3<float> &from, const CVector3<float> &to, CVector3<float> &normal);

#ifndef CALLBACK
#define CALLBACK
#endif
void CALLBACK TessBeginCallback(GLenum type);
void CALLBACK TessEndCallback();
void CALLBACK TessVertexCallback(void *data);
void CALLBACK TessErrorCallback(GLenum code);
void CALLBACK TessCombineCallback(
    GLdouble coords[3], void *vertexData[4], GLfloat weights[4], void **out);

// Alpha of the bar for this frame, advancing its fade; a negative result means nothing to draw.
float LoadProgressAlpha(SLoadProgress &bar);
// pixelRatio is the window's device pixel ratio, handed in by the main widget.
bool DrawLoadProgressBar(SLoadProgress &bar, double pixelRatio = 1.0);
