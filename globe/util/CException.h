#pragma once

// The globe's exception record, thrown and caught by value. The text is not owned.
// Code 0: a required XML element is missing (text = its name); 1: a file could not be read
// (text = its name); 2: a function is missing in a loaded library (text = its name).
struct CException
{
    int mCode;
    const char *mText;
};
