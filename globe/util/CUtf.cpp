/*
 * Replaces character references in a text by UTF-8 bytes and copies everything else unchanged.
 * XmlToUtf8 recognises the kind of reference, adds up its number and passes it to writeCode, which
 * looks the bytes up in gCodeTable. The tables are shared by all calls and filled by buildTables
 * on the first one, so it must run before a lookup.
 */
#include "util/CUtf.h"

#include <cctype>
#include <cstring>
#include <map>

namespace {

bool gTablesBuilt = false;
std::map<int, int> gCodeTable;
std::map<std::string, int> gNamedTable;

void buildTables()
{
    if (gTablesBuilt)
        return;
    // Covers 32 to 126 and 160 to 1023. Two-byte codes are packed lead byte first: 228 gives 0xC3
    // and 0xA4, stored as 0xC3A4.
    for (int code = 32; code <= 1023; ++code) {
        if (code > 126 && code < 160)
            continue;
        if (code < 128)
            gCodeTable[code] = code;
        else
            gCodeTable[code] = ((0xC0 + (code >> 6)) << 8) | (0x80 + (code & 0x3F));
    }
    gNamedTable["amp"] = 38;
    gTablesBuilt = true;
}

void writePacked(int packed, std::string *out)
{
    // A zero upper byte marks a one-byte character.
    if ((packed >> 8) & 0xFF)
        out->push_back(char((packed >> 8) & 0xFF));
    out->push_back(char(packed & 0xFF));
}

// A character that is not a hex digit counts as 0.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Writes the code's bytes, or a blank for a code outside the table.
void writeCode(long long code, std::string *out)
{
    const auto it = gCodeTable.find(int(code));
    // The range test stops a large code from matching the table after being narrowed to int. Codes
    // below 32 are not in the table, so "&#10;" gives a blank.
    if (code >= 0 && code <= 0x7FFFFFFF && it != gCodeTable.end())
        writePacked(it->second, out);
    else
        out->push_back(' ');
}

} // namespace

// Appends to out without clearing it; a null text leaves it as it was.
void CUtf::XmlToUtf8(const char *text, std::string *out)
{
    buildTables();
    if (!text)
        return;
    const size_t len = std::strlen(text);
    size_t i = 0;
    while (i < len) {
        size_t ref = std::string::npos;
        // Handles a number whose ampersand was itself escaped: "&amp;#228;" is read like "&#228;".
        // It has to come before the branch for names, which would take "&amp;" alone.
        if (std::strncmp(text + i, "&amp;#", 6) == 0) {
            ref = i + 6;
        } else if (std::strncmp(text + i, "&#x96;", 6) == 0) {
            out->append("\xE2\x80\x93");
            i += 6;
            continue;
        } else if (std::strncmp(text + i, "&#", 2) == 0) {
            ref = i + 2;
        } else if (text[i] == '&') {
            const char *semi = std::strchr(text + i + 1, ';');
            const size_t end = semi ? size_t(semi - text) : len;
            const std::string name(text + i + 1, end - i - 1);
            // Of the names only "amp" is in the table; others write nothing.
            const auto it = gNamedTable.find(name);
            if (it != gNamedTable.end())
                writePacked(it->second, out);
            i = end + 1;
            continue;
        } else {
            out->push_back(text[i]);
            ++i;
            continue;
        }

        if (ref >= len)
            return;
        const char first = text[ref];
        if (first == 'x' || std::isdigit(static_cast<unsigned char>(first))) {
            const bool hex = first == 'x';
            size_t j = hex ? ref + 1 : ref;
            long long code = 0;
            bool digits = true;
            for (; j < len && text[j] != ';'; ++j) {
                if (hex) {
                    code = code * 16 + hexValue(text[j]);
                } else if (digits && std::isdigit(static_cast<unsigned char>(text[j]))) {
                    code = code * 10 + (text[j] - '0');
                } else {
                    // A decimal number ends at its first other character, but the scan goes on to
                    // the semicolon: "&#65a6;" gives code 65.
                    digits = false;
                }
                // Holds the code just above the valid range, so a long row of digits cannot
                // overflow and still ends as a blank.
                if (code > 0x7FFFFFFF)
                    code = 0x80000000LL;
            }
            writeCode(code, out);
            // Without a closing semicolon the reference reaches to the end of the text, so nothing
            // is left to convert.
            if (j >= len)
                return;
            i = j + 1;
        } else {
            // Not a number: the reference writes nothing and its first character is dropped.
            i = ref + 1;
        }
    }
}

// Conversion stops at an embedded zero byte, since the text is passed on as a C string.
std::string XmlToUtf8String(const std::string &text)
{
    std::string out;
    CUtf::XmlToUtf8(text.c_str(), &out);
    return out;
}
