/*
 * Converts text between the engine's one-byte Latin-1 strings and the markup of documents. Two
 * writers replace markup characters by references, named in one case and decimal in the other, and
 * one reader resolves both forms. The reader tests the whole string for UTF-8 first, and that
 * single answer decides how its bytes from 0x80 up are read. A separate function turns a name into
 * one file name component; no state is shared.
 */
#include "scenes/SceneText.h"

#include <cstdlib>
#include <cstring>

namespace {

// Length of the UTF-8 sequence at p and its code point; 0 when it is no valid sequence.
int utf8Sequence(const unsigned char *p, size_t left, unsigned long *cp)
{
    const unsigned char c = p[0];
    int n = 0;
    unsigned long v = 0;
    // Lead bytes C0 and C1 could only begin overlong forms of ASCII, and F5 up would pass
    // U+10FFFF, so they return 0 like a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (size_t(n) > left)
        return 0;
    for (int i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        // Six bits per continuation byte: C3 A9 starts with 3 and becomes 3 * 64 + 0x29 = 0xE9.
        v = (v << 6) | (p[i] & 0x3F);
    }
    if ((n == 3 && v < 0x800) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)))
        return 0;
    *cp = v;
    return n;
}

bool isUtf8(const std::string &text)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    for (size_t i = 0; i < text.size();) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        unsigned long cp = 0;
        const int n = utf8Sequence(p + i, text.size() - i, &cp);
        if (n == 0)
            return false;
        i += size_t(n);
    }
    return true;
}

// A character reference at text[i] ("&#60;", "&#x3C;", "&lt;" ...): its code point and length.
size_t characterReference(const std::string &text, size_t i, unsigned long *cp)
{
    const size_t end = text.find(';', i);
    // The longest code point, "&#1114111;", has its semicolon 9 places on. The bound also keeps
    // the digits few enough that strtoul cannot overflow.
    if (end == std::string::npos || end - i > 10)
        return 0;
    const std::string body = text.substr(i + 1, end - i - 1);
    static const struct
    {
        const char *mName;
        unsigned long mCode;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto &n : kNamed)
        if (body == n.mName) {
            *cp = n.mCode;
            return end - i + 1;
        }
    if (body.size() < 2 || body[0] != '#')
        return 0;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string digits = body.substr(hex ? 2 : 1);
    // strtoul would accept leading blanks and a sign, so "&#-5;" has to be refused here.
    if (digits.empty()
        || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789")
            != std::string::npos)
        return 0;
    const unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
    if (v == 0 || v > 0x10FFFF)
        return 0;
    *cp = v;
    return end - i + 1;
}

// Line breaks and tabs too: the upload header is one line of tab-separated fields.
bool escapedInDocuments(unsigned char c)
{
    return c == '<' || c == '>' || c == '&' || c == '\t' || c == '\r' || c == '\n';
}

// The document characters as references; every other byte as it is.
std::string escapeText(const std::string &text)
{
    std::string out;
    // An ampersand is escaped too, so text that already reads "&lt;" comes back as those four
    // characters after decoding.
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (escapedInDocuments(c))
            out += "&#" + std::to_string(int(c)) + ";";
        else
            out += ch;
    }
    return out;
}

} // namespace

std::string EncodeSceneText(const std::string &latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (const char ch : latin1) {
        if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '&')
            out += "&amp;";
        else
            out += ch;
    }
    return out;
}

std::string EscapeSceneText(const std::string &utf8)
{
    return escapeText(utf8);
}

std::string DecodeSceneText(const std::string &raw)
{
    const bool utf8 = isUtf8(raw);
    const auto *p = reinterpret_cast<const unsigned char *>(raw.data());
    std::string out;
    for (size_t i = 0; i < raw.size();) {
        // A byte is its own Latin-1 code point, which stands unless a reference or a UTF-8
        // sequence replaces it.
        unsigned long cp = p[i];
        size_t n = 1;
        if (p[i] == '&') {
            const size_t len = characterReference(raw, i, &cp);
            if (len)
                n = len;
            else
                cp = '&';
        } else if (p[i] >= 0x80 && utf8) {
            // This cannot return 0 and stall the loop: isUtf8 accepted the same sequences, and a
            // skipped reference is pure ASCII, so i stays on a sequence boundary.
            n = size_t(utf8Sequence(p + i, raw.size() - i, &cp));
        }
        out += cp <= 0xFF ? char(cp) : '?';
        i += n;
    }
    return out;
}

std::string PlainFileName(const std::string &name)
{
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        // The unsigned copy keeps bytes from 0x80 up from comparing as negative and being
        // replaced. Separators are replaced, not cut at: "a/b" becomes "a_b".
        out += (c < 0x20 || std::strchr("/\\:*?\"<>|", ch)) ? '_' : ch;
    }
    // Turns ".." into "_.", so the result is never a relative folder.
    if (!out.empty() && out[0] == '.')
        out[0] = '_';
    return out.empty() ? "szene" : out;
}
