// Reads the OpenGL frame buffer and writes it as a PNG (or a numbered PNG or TGA series).
#pragma once

#include <string>

class CSaveScreenGL
{
public:
    bool SaveScreenPng(const char *file, unsigned width, unsigned height);
    bool SaveScreenPngNumbered(
        const std::string &folder, int number, unsigned width, unsigned height, int y);
    bool SaveScreenTga(const char *folder, unsigned width, unsigned height);

    // Name of numbered shot `number` in the folder.
    static std::string NumberedName(const std::string &folder, int number);

    int count = 0;
};

// Separator of the paths the program builds; "/" on this platform.
char GetPathSeparator();
