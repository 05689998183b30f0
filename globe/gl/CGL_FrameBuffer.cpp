/*
 * Creates a framebuffer that renders into a texture, switches rendering to it and back, and draws
 * the result as a quad. A Create method comes first, then drawing between Bind(true) and
 * Bind(false), then DrawTexture; each step needs a current GL context.
 */
#include <GL/glew.h>

#include "gl/CGL_FrameBuffer.h"

#include "gl/GLPrimitives.h"

void CGL_FrameBuffer::Build(int width, int height, int minFilter, int magFilter, bool depth)
{
    // The names of earlier objects are overwritten here, so Release must come before a second
    // build.
    mWidth = width;
    mHeight = height;
    glEnable(GL_TEXTURE_2D);
    glGenFramebuffers(1, &mFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer);
    if (depth) {
        glGenRenderbuffers(1, &mDepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, mDepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(
            GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, mDepthBuffer);
        // Unbinding is harmless, as the framebuffer keeps its attachment.
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    glGenTextures(1, &mTexture);
    glBindTexture(GL_TEXTURE_2D, mTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    // The null pointer reserves storage only; the contents are undefined until something is
    // cleared or drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void CGL_FrameBuffer::Create(int width, int height, int minFilter, int magFilter)
{
    Build(width, height, minFilter, magFilter, false);
}

void CGL_FrameBuffer::CreateWithDepth(int width, int height)
{
    Build(width, height, GL_NEAREST, GL_NEAREST, true);
}

void CGL_FrameBuffer::Bind(bool on) const
{
    if (on) {
        glEnable(GL_TEXTURE_2D);
        glBindFramebuffer(GL_FRAMEBUFFER, mFrameBuffer);
    } else {
        // This selects the window's framebuffer, not the one bound before. The viewport is
        // untouched in both directions.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void CGL_FrameBuffer::Release()
{
    glDeleteFramebuffers(1, &mFrameBuffer);
    mFrameBuffer = 0;
    glDeleteTextures(1, &mTexture);
    mTexture = 0;
    // Zeroed names make a repeated Release harmless, since GL ignores deletion of name 0.
    if (mDepthBuffer) {
        glDeleteRenderbuffers(1, &mDepthBuffer);
        mDepthBuffer = 0;
    }
}

void CGL_FrameBuffer::DrawTexture() const
{
    const float rect[4] = {0, 0, float(mWidth), float(mHeight)};
    DrawTextureAt(rect);
}

void CGL_FrameBuffer::DrawTextureAt(const float rect[4]) const
{
    glBindTexture(GL_TEXTURE_2D, mTexture);
    // The filters are stored in the texture, so drawing replaces those given to Create from then
    // on.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    GLDrawTexQuadFull(SRectF {rect[0], rect[1], rect[2], rect[3]});
}
