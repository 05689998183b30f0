/*
 * Masks separators inside quotes as '*' in a working copy, then leaves the cutting to
 * SplitMarkedPieces: with ',' as separator, a,"b,c" goes on as a,"b*c".
 */
#include "core/StringTools.h"

int SplitOutsideQuotes(
    const std::string &text, std::vector<std::string> &pieces, char separator, char quote)
{
    std::string work;
    bool inside = false;
    for (char c : text) {
        if (c == quote) {
            inside = !inside;
            work += c;
        } else if (c == separator && inside) {
            work += '*';
        } else {
            work += c;
        }
    }
    return SplitMarkedPieces(work, pieces, separator);
}

std::string CopyString(const std::string &text)
{
    return text;
}
