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
    const int count = SplitString(work, pieces, separator);
    // Every piece, the caller's own included, gets its stars back as separators.
    for (std::string &piece : pieces) {
        for (char &c : piece) {
            if (c == '*')
                c = separator;
        }
    }
    return count;
}

std::string CopyString(const std::string &text)
{
    return text;
}
