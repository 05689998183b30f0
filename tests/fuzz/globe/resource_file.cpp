// The in-GL interface's ".r3d" resource files: the input is the top file, read, resolved and
// laid out as the interface reads it. Tableaux load their pictures, so a GL context is made.
#include "globe_gl.h"

#include "FuzzSupport.h"
#include "glui/CG3DResourceList.h"
#include "glui/G3DResTypes.h"
#include "util/GlobalValues.h"
#include "util/MessageBoxes.h"

#include <cstdio>

namespace {
GlTestContext *sGl = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    // A picture or font a file names that cannot be loaded is told in a box, as in the program.
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    sGl = fuzz::glContext();
    GlobalSetDevicePixelRatio(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string path = fuzz::inputFile(data, size, ".r3d");
    CG3DResourceList list;
    try {
        list.Read(path);
    } catch (const CErrorMessage &) {
        // A refused file is an answer.
    }
    return 0;
}
