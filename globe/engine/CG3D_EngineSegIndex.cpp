/*
 * Finds the segment under a pixel by its colour: one pixel is read back from the framebuffer, its
 * three bytes are packed into a key, and the key is looked up in mSegIndexMap, or in mSegIndexMap0
 * when mLevel is 0. A hit goes to the caller and into mPickedSegment. A lookup can succeed only
 * while the read buffer still holds the colours used as keys, and it needs a current GL context.
 */
#include <GL/glew.h>

#include "engine/CG3D_Engine.h"

#include "util/GlobalValues.h"
#include "util/LogValue.h"

#include <cstdio>

namespace {
// Trace category of the segment index map.
const unsigned int kSegIndexTrace = 0x400;
} // namespace

bool CG3D_Engine::FindSegmentAtPixel(int x, int y, CSegment *out)
{
    glDisable(GL_LIGHTING);
    // Stays black, which gives key 0, if glReadPixels raises an error and writes nothing.
    unsigned char rgb[3] = {0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // y counts down from the top but GL rows count up from the bottom: y 100 in a window 600 high
    // reads row 500.
    glReadPixels(x, int(GlobalWindowHeight() - float(y)), 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    // Red 1, green 2, blue 3 give 65536 + 512 + 3 = 66051.
    const int key = rgb[0] * 65536 + rgb[1] * 256 + rgb[2];
    bool found = false;
    if (mLevel != 0) {
        const auto it = mSegIndexMap.find(key);
        // An entry with a null record counts as a miss.
        if (it != mSegIndexMap.end() && it->second) {
            const SSegIndexRecord &record = *it->second;
            if (out)
                *out = record.mSegment;
            mPickedSegment[0] = record.mSegment.xs;
            mPickedSegment[1] = record.mSegment.ys;
            mPickedSegment[2] = record.mSegment.level;
            mPickedSegment[3] = record.mSegment.type;
            for (int i = 0; i < 9; ++i)
                mPickedSegment[4 + i] = record.mValues[i];
            mPickedValid = true;
            ShowSegIndexMap(true);
            found = true;
        } else {
            if (out) {
                out->xs = 0;
                out->ys = 0;
                out->level = -9999;
            }
            ShowSegIndexMap(false);
            mPickedValid = false;
        }
    } else {
        const auto it = mSegIndexMap0.find(key);
        if (it != mSegIndexMap0.end()) {
            const CSegment &s = it->second;
            mPickedSegment[5] = 0;
            mPickedSegment[8] = 0;
            mPickedSegment[9] = 0;
            mPickedSegment[0] = s.xs;
            mPickedSegment[1] = s.ys;
            mPickedSegment[2] = 0;
            mPickedSegment[3] = s.type;
            mPickedValid = true;
            if (out)
                *out = s;
            found = true;
        }
    }
    glColor4f(1, 1, 1, 1);
    return found;
}

void CG3D_Engine::ShowSegIndexMap(bool found)
{
    // Static, so all engines share the flags: the keys are logged at most twice per run, at the
    // first hit and at the first miss.
    static bool shown[2] = {false, false};
    bool &done = shown[found ? 1 : 0];
    if (done)
        return;
    done = true;
    for (const auto &entry : mSegIndexMap) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%X", unsigned(entry.first));
        LogValue("seg=", hex, kSegIndexTrace);
    }
}
