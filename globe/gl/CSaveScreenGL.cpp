/*
 * Copies pixels from the current OpenGL read buffer and hands them to a PNG or TGA writer. Both
 * formats go through capture, which fills a buffer owned by SCapture and lends it to the image
 * object for the length of the write. The two series functions also raise count, whether or not
 * the write worked.
 */
#include <GL/glew.h>

#include "gl/CSaveScreenGL.h"

#include "util/CFileIO.h"
#include "util/CGraflibPng.h"
#include "util/CGraflibTga.h"
#include "util/FileUtil.h"

namespace {

// The window's rows, top row first, first and third byte of each pixel swapped for the
// writers; the holder frees the buffer.
struct SCapture
{
    unsigned char *data = nullptr;
    ~SCapture() { delete[] data; }
};

bool capture(CGraflib &image, SCapture &buffer, unsigned width, unsigned height, int y)
{
    // An empty size fails before anything is allocated or attached to the image.
    if (width == 0 || height == 0)
        return false;
    buffer.data = new unsigned char[size_t(width) * height * 3];
    // Rows must be read tightly packed. With the default alignment of 4, a width of 5 would give
    // rows of 16 bytes instead of 15 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, y, GLsizei(width), GLsizei(height), GL_RGB, GL_UNSIGNED_BYTE, buffer.data);
    image.mData = buffer.data;
    image.mWidth = int(width);
    image.mHeight = int(height);
    image.mBits = 24;
    image.FlipVertical();
    image.SwapRB();
    return true;
}

bool writePng(const char *file, unsigned width, unsigned height, int y)
{
    CGraflibPng png;
    SCapture buffer;
    if (!capture(png, buffer, width, height, y))
        return false;
    const bool ok = png.Write(file, nullptr) != 0;
    // buffer is destroyed before png, so the image gives up the borrowed pointer first and is
    // never left with a freed one.
    png.mData = nullptr;
    return ok;
}

} // namespace

char GetPathSeparator()
{
    return '/';
}

std::string CSaveScreenGL::NumberedName(const std::string &folder, int number)
{
    // File names count from 1 with six digits: number 0 gives 000001.png.
    return folder + GetPathSeparator() + IntToZeroPaddedString(number + 1, 6) + ".png";
}

bool CSaveScreenGL::SaveScreenPng(const char *file, unsigned width, unsigned height)
{
    return writePng(file, width, height, 0);
}

bool CSaveScreenGL::SaveScreenPngNumbered(
    const std::string &folder, int number, unsigned width, unsigned height, int y)
{
    const std::string name = NumberedName(folder, number);
    const bool ok = writePng(name.c_str(), width, height, y);
    const std::string line = name + "\n";
    CFileIO list;
    const bool listed
        = list.WriteOrAppendFile((folder + "protokoll.txt").c_str(), line.data(), int(line.size()));
    ++count;
    return ok && listed;
}

bool CSaveScreenGL::SaveScreenTga(const char *folder, unsigned width, unsigned height)
{
    CGraflibTga tga;
    SCapture buffer;
    bool ok = false;
    if (capture(tga, buffer, width, height, 0)) {
        // Built whole: a fixed buffer would cut a long folder path and write somewhere else.
        const std::string name = std::string(folder ? folder : "") + "/"
            + IntToZeroPaddedString(count + 1, 6) + ".tga";
        ok = tga.Write(name.c_str(), nullptr) != 0;
    }
    tga.mData = nullptr;
    ++count;
    return ok;
}
