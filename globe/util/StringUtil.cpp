/*
 * Cuts, filters, folds and converts byte strings; no call leaves state behind for the next. The
 * splitting functions append to the vector they are given without clearing it, and those that
 * return a count return its whole size, so earlier entries are counted too. Numbers pass through
 * streams set to the classic locale, which keeps the decimal separator a point whatever the global
 * locale is. The array conversions build on both: they split at blanks and convert piece by piece.
 */
#include "util/StringUtil.h"

#include <cctype>
#include <istream>
#include <limits>
#include <locale>
#include <sstream>

namespace {

bool inSet(char c, const std::string &set)
{
    return set.find(c) != std::string::npos;
}

// Reads the number at the start of the text, after any white space, and ignores what follows: "12
// km" gives 12. An integer too large for T gives the largest T.
template <typename T> T readNumber(const std::string &text)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    // An empty text stops the stream before it writes value, so the zero set here is the result.
    T value = T();
    in >> value;
    return value;
}

} // namespace

// "a=b=c" cut at '=' gives "a" and "b=c". Without c in the text both outputs keep their old
// values. left must not point to text itself, because right is cut from text after left is
// written.
bool SplitAtFirst(const std::string &text, std::string *left, std::string *right, char c)
{
    const size_t pos = text.find(c);
    if (pos == std::string::npos)
        return false;
    *left = text.substr(0, pos);
    *right = text.substr(pos + 1);
    return true;
}

std::string TrimString(const std::string &text, const std::string &set)
{
    const size_t first = text.find_first_not_of(set);
    if (first == std::string::npos)
        return std::string();
    // This search cannot fail once first was found. "  ab " trimmed of blanks has first 2 and last
    // 3, so two characters are kept.
    const size_t last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

// Keeps everything from the first to the last character that is in set, with the other characters
// between them: "ab12-7x" with the digits as set gives "12-7".
std::string SpanFirstLastOf(const std::string &text, const std::string &set)
{
    const size_t first = text.find_first_of(set);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_of(set);
    return text.substr(first, last - first + 1);
}

void TrimAll(std::vector<std::string> *items, const std::string &set)
{
    for (std::string &s : *items)
        s = TrimString(s, set);
}

int SpanAll(std::vector<std::string> *items, const std::string &set)
{
    for (std::string &s : *items)
        s = SpanFirstLastOf(s, set);
    return int(items->size());
}

int GetLineNoCR(std::istream &in, std::string *line)
{
    line->clear();
    char c;
    while (in.get(c)) {
        if (c == '\n')
            break;
        // A CR is dropped wherever it stands, so files with CR LF give the same lines as files
        // with LF.
        if (c != '\r')
            line->push_back(c);
    }
    return 1;
}

std::string FilterChars(const std::string &text, const std::string &set)
{
    std::string out;
    for (char c : text) {
        if (inSet(c, set))
            out.push_back(c);
    }
    return out;
}

std::string ReplaceUmlauts(const std::string &text)
{
    std::string out;
    // Each replaced umlaut adds one byte, so eight of them fit before the buffer has to grow.
    out.reserve(text.size() + 8);
    for (char c : text) {
        // Where char is signed, 0xC4 would be negative and match no case without the cast. The
        // labels are Latin-1 codes; an umlaut in UTF-8, such as C3 A4, passes through unchanged.
        switch (static_cast<unsigned char>(c)) {
        case 0xC4: out += "Ae"; break;
        case 0xE4: out += "ae"; break;
        case 0xD6:
        case 0xF6: out += "Oe"; break;
        case 0xDC:
        case 0xFC: out += "Ue"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

// Reduces a Latin-1 umlaut to its plain vowel. With upper, ASCII letters become capitals as well;
// without it the case is kept, so 0xE4 gives 'A' or 'a'. Other bytes from 0x80 up stay as they
// are.
void FoldUmlaut(char *c, bool upper)
{
    const unsigned char u = static_cast<unsigned char>(*c);
    if (upper) {
        switch (u) {
        case 0xC4:
        case 0xE4: *c = 'A'; return;
        case 0xD6:
        case 0xF6: *c = 'O'; return;
        case 0xDC:
        case 0xFC: *c = 'U'; return;
        default:
            if (u < 0x80)
                *c = char(std::toupper(u));
            return;
        }
    }
    switch (u) {
    case 0xC4: *c = 'A'; break;
    case 0xD6: *c = 'O'; break;
    case 0xDC: *c = 'U'; break;
    case 0xE4: *c = 'a'; break;
    case 0xF6: *c = 'o'; break;
    case 0xFC: *c = 'u'; break;
    default: break;
    }
}

// Folds copies of the characters, so neither text changes. Texts that are equal after folding give
// false, as std::sort and std::map require of a less-than.
bool CompareUmlautLess(const std::string &a, const std::string &b, bool upper)
{
    for (size_t i = 0;; ++i) {
        const bool aEnd = i >= a.size();
        const bool bEnd = i >= b.size();
        if (bEnd)
            return !aEnd;
        if (aEnd)
            return false;
        char ca = a[i];
        char cb = b[i];
        FoldUmlaut(&ca, upper);
        FoldUmlaut(&cb, upper);
        // Signed on every platform, so a byte from 0x80 up that folding leaves alone sorts before
        // the ASCII letters: 0xDF counts as -33, 'A' as 65.
        const signed char sa = static_cast<signed char>(ca);
        const signed char sb = static_cast<signed char>(cb);
        if (sa < sb)
            return true;
        if (sa > sb)
            return false;
    }
}

std::string StripExtension(const std::string &text)
{
    return StripAfterLast(text, '.');
}

// "a.b.c" cut at '.' gives "a.b"; a text without c comes back whole.
std::string StripAfterLast(const std::string &text, char c)
{
    const size_t pos = text.rfind(c);
    return pos == std::string::npos ? text : text.substr(0, pos);
}

std::string TruncateWithSuffix(const std::string &text, const std::string &suffix, size_t n)
{
    if (text.size() < n)
        return text;
    return text.substr(0, n) + suffix;
}

std::string TruncateUtf8(const std::string &text, const std::string &suffix, int maxChars)
{
    // Cut after maxChars whole characters; the suffix marks that something was cut.
    size_t pos = 0;
    int chars = 0;
    while (pos < text.size()) {
        // Tested only while bytes are left, so a text of exactly maxChars characters comes back
        // without the suffix.
        if (chars == maxChars)
            return text.substr(0, pos) + suffix;
        const unsigned char u = static_cast<unsigned char>(text[pos]);
        size_t len = 1;
        // The lead byte tells the length of the character: 0xC3 & 0xE0 is 0xC0, so the two bytes
        // C3 AB count as one. A byte that matches no pattern counts as a character of its own.
        if ((u & 0xE0) == 0xC0)
            len = 2;
        else if ((u & 0xF0) == 0xE0)
            len = 3;
        else if ((u & 0xF8) == 0xF0)
            len = 4;
        // A character broken off by the end of the text would carry pos past it.
        pos = std::min(text.size(), pos + len);
        ++chars;
    }
    return text;
}

// An offset equal to the length gives an empty text; a larger one makes substr throw
// std::out_of_range.
std::string SubstrFrom(const std::string &text, size_t offset)
{
    return text.substr(offset);
}

std::string RightChars(const std::string &text, size_t n)
{
    // The subtraction below is unsigned and would wrap around for a larger n.
    if (n > text.size())
        throw std::out_of_range("RightChars");
    return text.substr(text.size() - n);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string TrimBlanks(const std::string &text)
{
    size_t first = 0;
    while (first < text.size() && IsBlank(text[first]))
        ++first;
    if (first == text.size())
        return text;
    size_t last = text.size();
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::string LineBreaksToBlanks(const std::string &text)
{
    std::string out = text;
    for (char &ch : out) {
        if (ch == '\r' || ch == '\n')
            ch = ' ';
    }
    return out;
}

void SplitLines(const char *data, int size, std::vector<std::string> *out)
{
    std::string line;
    for (int i = 0; i < size; ++i) {
        if (data[i] == '\r' || data[i] == '\n') {
            // CR and LF each end a line, so a, CR, LF, b, LF gives "a", an empty line and "b".
            out->push_back(line);
            line.clear();
        } else {
            line.push_back(data[i]);
        }
    }
}

// Gives one piece more than there are separators, empty ones included: "a;;b" at ';' gives "a", ""
// and "b", and an empty text gives one empty piece.
int SplitString(const std::string &text, std::vector<std::string> *out, char sep)
{
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(sep, start);
        if (pos == std::string::npos) {
            out->push_back(text.substr(start));
            break;
        }
        out->push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
    return int(out->size());
}

// Separators inside brackets are masked with '*' so that SplitString passes over them, and are put
// back in the finished pieces. With ',' and round brackets, "a,(b,c),d" becomes "a,b*c,d" and then
// "a", "b,c" and "d"; the brackets themselves are dropped.
int SplitOutsideBrackets(
    const std::string &text, std::vector<std::string> *out, char sep, char open, char close)
{
    std::string copy;
    int depth = 0;
    for (char c : text) {
        if (c == open)
            ++depth;
        else if (c == close)
            --depth;
        else if (c == sep && depth > 0)
            copy.push_back('*');
        else
            copy.push_back(c);
    }
    SplitString(copy, out, sep);
    for (std::string &s : *out) {
        for (char &c : s) {
            if (c == '*')
                c = sep;
        }
    }
    return int(out->size());
}

int SplitAtAnyOf(const std::string &text, std::vector<std::string> *out, const std::string &set)
{
    std::string piece;
    for (char c : text) {
        if (inSet(c, set)) {
            out->push_back(piece);
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    // Added even when empty, so a separator at the end gives an empty last piece, as in
    // SplitString.
    out->push_back(piece);
    return int(out->size());
}

// Here set holds the characters that make up a token, not the separators: "x12y3" with the digits
// gives "12" and "3". Runs of other characters leave no empty pieces.
int ExtractTokens(const std::string &text, std::vector<std::string> *out, const std::string &set)
{
    std::string piece;
    for (char c : text) {
        if (inSet(c, set)) {
            piece.push_back(c);
        } else if (!piece.empty()) {
            out->push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        out->push_back(piece);
    return int(out->size());
}

// nameMap holds each value plus one, so a value of 0 is stored as 1 and differs from the 0 that
// operator[] gives for an unknown name. A null table adds nothing.
void FillNameMaps(std::map<std::string, int> *nameMap, std::map<int, std::string> *valueMap,
    const SNameValuePair *table)
{
    for (const SNameValuePair *p = table; p && p->mName; ++p) {
        (*nameMap)[p->mName] = p->mValue + 1;
        // insert keeps the first name of a value that occurs twice, while nameMap keeps the last
        // value of a repeated name.
        valueMap->insert(std::make_pair(p->mValue, std::string(p->mName)));
    }
}

std::string TrimChars(const std::string &text, const std::string &set)
{
    std::string out = TrimString(text, set);
    if (out.size() == 1)
        out.clear();
    return out;
}

int SplitStringAt(const std::string &text, std::vector<std::string> *out, char sep)
{
    return SplitString(text, out, sep);
}

double StringToDouble(const std::string &text)
{
    return readNumber<double>(text);
}

double StringToDoublePrec(const std::string &text, int precision)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in.precision(precision);
    double value = 0;
    in >> value;
    return value;
}

float StringToFloat(const std::string &text)
{
    return readNumber<float>(text);
}

int StringToInt(const std::string &text)
{
    return readNumber<int>(text);
}

unsigned int StringToUInt(const std::string &text)
{
    return readNumber<unsigned int>(text);
}

std::string FormatGeneral(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

// Widening 0.1f gives about 0.1000000015, which the six digits of FormatGeneral bring back to
// "0.1".
std::string DoubleToString(float value)
{
    return FormatGeneral(double(value));
}

// Fills all count values: "1  2" with a count of 4 gives 1, 0, 2, 0, since the two blanks enclose
// an empty piece that reads as 0 and the last value has no piece. Pieces beyond count are ignored.
void StringToDoubleArray(const std::string &text, double *values, int count)
{
    std::vector<std::string> pieces;
    SplitStringAt(text, &pieces, ' ');
    for (int i = 0; i < count; ++i)
        values[i] = 0;
    const int n = std::min(count, int(pieces.size()));
    for (int i = 0; i < n; ++i)
        values[i] = StringToDouble(pieces[i]);
}

// Works like StringToDoubleArray, but reads each piece directly as a float.
void StringToFloatArray(const std::string &text, float *values, int count)
{
    std::vector<std::string> pieces;
    SplitStringAt(text, &pieces, ' ');
    for (int i = 0; i < count; ++i)
        values[i] = 0;
    const int n = std::min(count, int(pieces.size()));
    for (int i = 0; i < n; ++i)
        values[i] = StringToFloat(pieces[i]);
}
