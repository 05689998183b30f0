/*
 * Splits, trims, cuts, wraps and converts byte strings. Results go back by value or into the
 * caller's string or vector, and nothing is remembered between calls. The splitters append to the
 * vector they are given and count all it then holds, empty pieces included. IMAGELIB_RARO3Z
 * decides which set is built beside the common one: blank and UTF-8 handling when it is zero,
 * otherwise paths, wrapping, replacing and number parsing. Apart from TruncateChars, lengths and
 * positions count bytes.
 */
#include "imagelib/StringTools.h"

#include <cctype>
#include <cstring>
#include <istream>
#include <sstream>
#include <stdexcept>

IMAGELIB_NS_BEGIN

int SplitString(const std::string &text, std::vector<std::string> &pieces, char separator)
{
    // Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
    // piece.
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(separator, start);
        if (pos == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    return int(pieces.size());
}

// Separators inside brackets become '*' before the split, and the brackets themselves are dropped.
// With ',' and '(' ')', "a,(b,c),d" turns into "a,b*c,d" and ends as "a", "b,c" and "d". depth
// counts nested pairs, so an inner closing bracket does not end the protection.
int SplitOutsideBrackets(const std::string &text, std::vector<std::string> &pieces, char separator,
    char opening, char closing)
{
    std::string work;
    int depth = 0;
    for (char c : text) {
        if (c == opening)
            ++depth;
        else if (c == closing)
            --depth;
        else if (c == separator && depth > 0)
            work += '*';
        else
            work += c;
    }
    return SplitMarkedPieces(work, pieces, separator);
}

int SplitMarkedPieces(const std::string &marked, std::vector<std::string> &pieces, char separator)
{
    const int count = SplitString(marked, pieces, separator);
    // Every piece, the caller's own included, gets its stars back as separators.
    for (std::string &piece : pieces) {
        for (char &c : piece) {
            if (c == '*')
                c = separator;
        }
    }
    return count;
}

// Cuts at the first c and drops it: "k=v=w" at '=' gives "k" and "v=w". Without a c both outputs
// keep what they held. left must not be the same string as text, because right is cut from text
// after left is written.
bool SplitAtFirst(const std::string &text, std::string &left, std::string &right, char c)
{
    const size_t pos = text.find(c);
    if (pos == std::string::npos)
        return false;
    left = text.substr(0, pos);
    right = text.substr(pos + 1);
    return true;
}

// Characters of set between two kept ones stay; a text made of nothing else gives an empty string.
std::string TrimString(const std::string &text, const std::string &set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

// The mirror image of TrimString: keeps everything from the first to the last character that is in
// set. With the digits as set, "x12y3z" gives "12y3".
std::string SpanOfChars(const std::string &text, const std::string &set)
{
    const size_t first = text.find_first_of(set);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_of(set);
    return text.substr(first, last - first + 1);
}

int TrimStrings(std::vector<std::string> &strings, const std::string &set)
{
    for (auto &s : strings)
        s = TrimString(s, set);
    return int(strings.size());
}

int SpanOfCharsEach(std::vector<std::string> &strings, const std::string &set)
{
    for (auto &s : strings)
        s = SpanOfChars(s, set);
    return int(strings.size());
}

bool GetLineNoCR(std::istream &in, std::string &line)
{
    line.clear();
    char c;
    while (in.get(c)) {
        if (c == '\n')
            break;
        // Drops a carriage return wherever it stands, so lines ending in CR LF read the same as
        // lines ending in LF alone.
        if (c != '\r')
            line += c;
    }
    return true;
}

// The last dot of the whole text counts: "a.tar.gz" gives "a.tar".
std::string StripExtension(const std::string &text)
{
    const size_t pos = text.rfind('.');
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string TextBeforeLast(const std::string &text, char c)
{
    const size_t pos = text.rfind(c);
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string TruncateBytes(const std::string &text, const std::string &suffix, size_t maximum)
{
    if (text.size() >= maximum)
        return text.substr(0, maximum) + suffix;
    return text;
}

std::string SubstrFrom(const std::string &text, size_t position)
{
    return text.substr(position);
}

std::string LastChars(const std::string &text, size_t count)
{
    // Checked before the subtraction below, which would wrap round in unsigned arithmetic.
    if (count > text.size())
        throw std::out_of_range("LastChars");
    return text.substr(text.size() - count);
}

#if !IMAGELIB_RARO3Z

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return text;
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool CompareTexts(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        if (*a == 0)
            return *b == 0;
        if (*b == 0)
            return true;
        if (*a != *b)
            return static_cast<signed char>(*a) < static_cast<signed char>(*b);
    }
}

std::string TruncateChars(const std::string &text, const std::string &suffix, size_t maximum)
{
    // Counts UTF-8 sequences; cuts after maximum characters, never inside a sequence.
    size_t pos = 0, chars = 0;
    while (pos < text.size()) {
        const unsigned char lead = text[pos];
        // The top bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A byte
        // that cannot start a sequence counts as one character, which keeps the loop moving.
        const size_t len = lead < 0x80 ? 1
            : (lead >> 5) == 6         ? 2
            : (lead >> 4) == 14        ? 3
            : (lead >> 3) == 30        ? 4
                                       : 1;
        // Reached only while text is left, so a text of exactly maximum characters comes back
        // without the suffix. With maximum 2, "abc" stops at pos 2 and gives "ab" plus suffix.
        if (chars == maximum)
            return text.substr(0, pos) + suffix;
        // The cap matters when the text ends inside a sequence.
        pos = std::min(text.size(), pos + len);
        ++chars;
    }
    return text;
}

#else

// Empty strings keep their place, so joining the pieces of SplitString with the same separator
// gives the text back.
std::string JoinStrings(const std::vector<std::string> &strings, char separator)
{
    std::string out;
    for (size_t i = 0; i < strings.size(); ++i) {
        if (i)
            out += separator;
        out += strings[i];
    }
    return out;
}

std::string ReplaceExtension(const std::string &text, const std::string &suffix)
{
    return StripExtension(text) + suffix;
}

std::string ExtensionOf(const std::string &text)
{
    const size_t pos = text.rfind('.');
    return pos == std::string::npos ? std::string() : text.substr(pos);
}

// Without a slash the folder is empty, whereas PathFolderOrSelf gives the whole text back.
std::string PathFolder(const std::string &text)
{
    const size_t pos = text.rfind('/');
    return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

std::string PathFolderOrSelf(const std::string &text)
{
    return TextBeforeLast(text, '/');
}

std::string PathFileName(const std::string &text)
{
    const size_t pos = text.rfind('/');
    return pos == std::string::npos ? text : text.substr(pos + 1);
}

// Changes ASCII letters alone, whatever the locale; the bytes of longer UTF-8 sequences stay as
// they are.
void ToUpperInPlace(std::string &text)
{
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
}

std::string ToUpperCopy(const std::string &text)
{
    std::string out = text;
    ToUpperInPlace(out);
    return out;
}

bool ContainsNoCase(const std::string &text, const std::string &part)
{
    if (part.empty())
        return false;
    return ToUpperCopy(text).find(ToUpperCopy(part)) != std::string::npos;
}

void StripLeadingChar(std::string &text, char c)
{
    if (!text.empty() && text[0] == c)
        text.erase(0, 1);
}

std::string HardWrap(const std::string &text, size_t width)
{
    // Width 0 would cut empty chunks forever; give the text back instead.
    if (width == 0 || text.size() <= width)
        return text;
    std::string out;
    // The break goes in only when more text follows: "abcdef" at width 3 gives "abc\ndef", with no
    // break at the end.
    for (size_t pos = 0; pos < text.size(); pos += width) {
        out += text.substr(pos, width);
        if (pos + width < text.size())
            out += '\n';
    }
    return out;
}

std::string WordWrap(const std::string &text, size_t width)
{
    if (text.size() < width)
        return text;
    std::vector<std::string> words;
    SplitString(text, words, ' ');
    std::string out, line;
    for (size_t i = 0; i < words.size(); ++i) {
        // The blank after a word is already part of line, and it stays before the break: "aa bb
        // cc" at width 6 gives "aa bb \ncc".
        if (line.size() + words[i].size() < width) {
            line += words[i];
        } else {
            out += line + '\n';
            line = words[i];
        }
        if (i + 1 < words.size())
            line += ' ';
    }
    return out + line;
}

int SplitByString(
    const std::string &text, std::vector<std::string> &pieces, const std::string &delimiter)
{
    // An empty delimiter would be found at every position without moving on: one piece.
    if (delimiter.empty()) {
        pieces.push_back(text);
        return int(pieces.size());
    }
    size_t start = 0;
    for (;;) {
        // Matches do not overlap, as the search goes on behind the last one: "aaa" split by "aa"
        // gives "" and "a".
        const size_t pos = text.find(delimiter, start);
        if (pos == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, pos - start));
        start = pos + delimiter.size();
    }
    return int(pieces.size());
}

// Splits at from and joins with to, so inserted text is not searched again. The result is the
// number of pieces, one more than the replacements: "a.b.c" gives 3, a text without a match 1.
int ReplaceAll(std::string &text, const std::string &from, const std::string &to)
{
    const std::string delimiter = from;
    std::vector<std::string> pieces;
    SplitByString(text, pieces, delimiter);
    text.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i)
            text += to;
        text += pieces[i];
    }
    return int(pieces.size());
}

// Each separator stays at the end of its piece: "a,b;c" with ",;" gives "a,", "b;" and "c". A text
// that ends in a separator adds an empty last piece.
int SplitAfterAnyOf(
    const std::string &text, std::vector<std::string> &pieces, const std::string &set)
{
    size_t offset = 0;
    for (;;) {
        const size_t pos = set.empty() ? std::string::npos : text.find_first_of(set, offset);
        if (pos == std::string::npos) {
            pieces.push_back(text.substr(offset));
            return int(pieces.size());
        }
        pieces.push_back(text.substr(offset, pos - offset + 1));
        offset = pos + 1;
    }
}

float StringToFloat(const std::string &text)
{
    std::istringstream in(text);
    float value = 0;
    // Out of range fails the stream like no number: 0, never a clamped extreme.
    if (!(in >> value))
        return 0;
    return value;
}

int StringToInt(const std::string &text)
{
    // The stream skips leading white space and stops at the first character that does not fit, so
    // "12abc" gives 12.
    std::istringstream in(text);
    int value = 0;
    // Out of range counts as no number (0), as for StringToFloat.
    if (!(in >> value))
        return 0;
    return value;
}

// Goes by the number alone: "2" is true, while "true" and "0.5" both read as 0 and give false.
bool StringToBool(const std::string &text)
{
    return StringToInt(text) != 0;
}

#endif

IMAGELIB_NS_END
