/*
 * Tests for, writes or deletes a marker file whose presence at the next start tells that mode 1
 * was not reached.
 */
#include "engine/FailsafeFile.h"

#include "util/CPaths.h"
#include "util/FileUtil.h"

#include <cstdio>
#include <fstream>

bool FailsafeFile(const char *productTitle, int mode)
{
    if (mode != 0 && mode != 1)
        return false;
    const std::string path = CPaths::GetBaseDir(productTitle) + kPathSeparator + "failsafe.txt";
    if (mode == 1) {
        std::remove(path.c_str());
        return false;
    }
    // Ask before opening: the stream creates the file, so a later test would find it.
    const bool existed = FileExists(path);
    std::ofstream out(path, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
    if (out.is_open()) {
        out << "Sphaerix - failsafe file \n";
        out.flush();
    }
    return existed;
}
