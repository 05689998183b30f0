// One offscreen GUI application and one small GL context for the whole run, for readers that
// draw or load textures. Without a context the run cannot mean anything, so it stops.
#pragma once

#include "GlTestContext.h"

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline GlTestContext *glContext()
{
    static GlTestContext *gl = nullptr;
    if (!gl) {
        guiApplication();
        gl = new GlTestContext;
        if (!gl->Create(16, 16)) {
            std::fprintf(stderr, "no GL context: %s\n", qPrintable(gl->Error()));
            std::abort();
        }
    }
    return gl;
}

} // namespace fuzz
