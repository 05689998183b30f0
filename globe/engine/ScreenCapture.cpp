/*
 * Copies the globe view out of OpenGL and blends a logo into a finished picture. GrabScreenImage
 * needs a current context and delivers rows bottom first, while PasteLogo counts rows from the
 * top, so a grabbed picture must be flipped before it gets the logo.
 */
#include <GL/glew.h>

#include "engine/ScreenCapture.h"

#include "util/CGraflibPng.h"
#include "util/GlobalValues.h"

#include <algorithm>

void GrabScreenImage(int left, int top, CDataRect *out)
{
    // Integer division rounds down: a width of 1366 gives 85 * 16 = 1360.
    const int W = int(GlobalWindowWidth()) / 16 * 16;
    const int H = int(GlobalWindowHeight()) / 16 * 16;
    left = std::clamp(left, 0, W);
    top = std::clamp(top, 0, H);
    out->mData = new unsigned char[size_t(W) * size_t(H) * 3];
    out->mWidth = W - left;
    out->mHeight = H - top;
    out->mBits = 24;
    if (out->mWidth > 0 && out->mHeight > 0) {
        // Rows tightly packed, as the buffer is laid out for any width.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading starts at the bottom row, so a larger top leaves out the upper rows of the view.
        glReadPixels(left, 0, out->mWidth, out->mHeight, GL_RGB, GL_UNSIGNED_BYTE, out->mData);
    }
}

void PasteLogo(CDataRect *image, const char *pngPath)
{
    if (!image || !image->mData || (image->mBits != 24 && image->mBits != 32))
        return;
    CGraflibPng logo;
    // From here on each way out frees the logo's pixels by hand.
    if (!pngPath || !logo.Read(pngPath) || !logo.mData) {
        delete[] logo.mData;
        return;
    }
    const float s = GlobalDevicePixelRatio();
    if (s > 1) {
        // Scale replaces the logo's pixels itself; on failure they are left as they were.
        if (!logo.Scale(int(float(logo.mWidth) * s), int(float(logo.mHeight) * s))) {
            delete[] logo.mData;
            return;
        }
    }
    const int lb = logo.mBits / 8;
    const int pb = image->mBits / 8;
    if (lb != 1 && lb != 3 && lb != 4) {
        delete[] logo.mData;
        return;
    }
    // A scale of 1.5 gives a margin of 12 pixels.
    const int margin = int(8 * s);
    const int x0 = image->mWidth - logo.mWidth - margin;
    const int y0 = image->mHeight - logo.mHeight - margin;
    for (int ly = 0; ly < logo.mHeight; ++ly) {
        const int y = y0 + ly;
        if (y < 0 || y >= image->mHeight)
            continue;
        for (int lx = 0; lx < logo.mWidth; ++lx) {
            const int x = x0 + lx;
            if (x < 0 || x >= image->mWidth)
                continue;
            const unsigned char *src = logo.mData + (size_t(ly) * logo.mWidth + lx) * lb;
            unsigned char *dst = image->mData + (size_t(y) * image->mWidth + x) * pb;
            // A logo with one byte per pixel is spread to grey.
            const unsigned char rgb[3]
                = {src[0], lb >= 3 ? src[1] : src[0], lb >= 3 ? src[2] : src[0]};
            const int a = lb == 4 ? src[3] : 255;
            // Adding 127 rounds to the nearest value: logo 200 over picture 100 at alpha 128 gives
            // (25600 + 12700 + 127) / 255 = 150. The fourth byte of a 32-bit picture stays as it
            // was.
            for (int c = 0; c < 3; ++c)
                dst[c] = static_cast<unsigned char>((rgb[c] * a + dst[c] * (255 - a) + 127) / 255);
        }
    }
    delete[] logo.mData;
}
