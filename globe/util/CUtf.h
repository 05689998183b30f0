#pragma once
// Numeric character references of catalogue texts to UTF-8 bytes, over a fixed code table
// (printable ASCII and code points 160 to 1023) and the named reference "amp".

#include <string>

class CUtf
{
public:
    // Appends the converted text to out.
    static void XmlToUtf8(const char *text, std::string *out);
};

std::string XmlToUtf8String(const std::string &text);
