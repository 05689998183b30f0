// PNG files through libpng.
#pragma once

#include "util/CGraflib.h"

class CGraflibPng : public CGraflib
{
public:
    bool Read(const char *path, SFileRange *range = nullptr) override;
    int Write(const char *path, QIODevice *file = nullptr) override;
};
