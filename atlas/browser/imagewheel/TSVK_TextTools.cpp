/*
 * Cuts paths and lists at a given character or suffix; the functions share no state and return new
 * strings or fill the caller's vector.
 */
#include "browser/imagewheel/TSVK_TextTools.h"

namespace TSVK {

std::string ChangeExtension(const std::string &path, const std::string &ext)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos)
        return path + "." + ext;
    // "a/b.jpg" with ".png" gives "a/b.png".
    return path.substr(0, dot) + ext;
}

std::string TextBeforeLast(const std::string &text, char c)
{
    const size_t at = text.rfind(c);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

std::string TextBeforeLastOrAll(const std::string &text, char c)
{
    const size_t at = text.rfind(c);
    return at == std::string::npos ? text : text.substr(0, at);
}

bool EndsWith(const std::string &text, const std::string &suffix)
{
    // The size test comes first because the unsigned subtraction would wrap for a shorter text.
    return text.size() >= suffix.size()
        && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int SplitAtChar(const std::string &text, std::vector<std::string> &pieces, char c)
{
    // "a,,b" gives "a", "" and "b"; "a," gives "a" and "".
    if (text.find(c) != std::string::npos) {
        size_t start = 0;
        for (;;) {
            const size_t at = text.find(c, start);
            if (at == std::string::npos) {
                pieces.push_back(text.substr(start));
                break;
            }
            pieces.push_back(text.substr(start, at - start));
            start = at + 1;
        }
    }
    // pieces is not cleared, so the count includes what the caller already had in it.
    return int(pieces.size());
}

} // namespace TSVK
