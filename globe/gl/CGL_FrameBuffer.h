// Off-screen target: a framebuffer with a colour texture (and optionally a depth buffer).
#pragma once

class CGL_FrameBuffer
{
public:
    void Create(int width, int height, int minFilter, int magFilter);
    void CreateWithDepth(int width, int height);
    void Bind(bool on) const;
    // Frees the framebuffer, the colour texture and a depth buffer made by CreateWithDepth.
    void Release();
    void DrawTexture() const;
    void DrawTextureAt(const float rect[4]) const;

    unsigned mFrameBuffer = 0;
    int mWidth = 0;
    int mHeight = 0;
    unsigned mDepthBuffer = 0;
    unsigned mTexture = 0;

private:
    void Build(int width, int height, int minFilter, int magFilter, bool depth);
};
