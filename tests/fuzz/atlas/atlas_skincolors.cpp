// The theme's colour tables ("colors.txt").
#include "FuzzSupport.h"
#include "mainwindow/skin/SkinColors.h"

#include <QColor>

// The table is loaded from the input, then thirty indices, 0 to 290 in tens, are looked up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    loadSkinColors(fuzz::inputPath(data, size, ".txt"), true);
    for (int index = 0; index < 300; index += 10)
        skinColor(index);
    return 0;
}
