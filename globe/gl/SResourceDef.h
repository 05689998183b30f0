// One entry of the in-GL interface's resource definitions.
#pragma once

#include <string>

struct SResourceDef
{
    int mNumber = 0;
    std::string mName;
    std::string mText;
    void *mPointer = nullptr;

    SResourceDef(int number, const char *name, const char *text, void *pointer)
        : mNumber(number)
        , mName(name ? name : "")
        , mText(text ? text : "")
        , mPointer(pointer)
    {
    }
};
