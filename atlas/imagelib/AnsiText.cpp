/*
 * Converts text between UTF-8 and Windows-1252 and spells German umlauts out in ASCII letters.
 * Both conversions rest on one table of 128 code points for the high bytes, built on first use.
 * The way back to bytes goes through a map made from that same table, so the two directions stay
 * consistent. Bytes below 0x80 mean the same in both encodings and bypass the table.
 */
#include "imagelib/AnsiText.h"

#include <QTextCodec>
#include <iostream>
#include <map>
#include <vector>

namespace RAro3Z {

namespace {

// Code points of the bytes 0x80 to 0xFF, taken from the Windows-1252 codec; the five bytes the
// code page leaves undefined stand for the code points of the same value.
const std::vector<unsigned> &codePageTable()
{
    static const std::vector<unsigned> table = [] {
        std::vector<unsigned> t(128);
        QTextCodec *codec = QTextCodec::codecForName("Windows-1252");
        for (int b = 0x80; b <= 0xff; ++b) {
            const char byte = char(b);
            const QString s = codec ? codec->toUnicode(&byte, 1) : QString();
            // Without the codec s stays empty, and the byte falls back to the code point of its
            // own value.
            unsigned cp = s.size() == 1 ? s.at(0).unicode() : unsigned(b);
            if (b == 0x81 || b == 0x8d || b == 0x8f || b == 0x90 || b == 0x9d || cp == 0xfffd)
                cp = unsigned(b);
            t[size_t(b - 0x80)] = cp;
        }
        return t;
    }();
    return table;
}

// Turns codePageTable() round, from code point to byte: the euro sign U+20AC finds 0x80.
const std::map<unsigned, unsigned char> &reverseMap()
{
    static const std::map<unsigned, unsigned char> map = [] {
        std::map<unsigned, unsigned char> m;
        const std::vector<unsigned> &t = codePageTable();
        for (int b = 0x80; b <= 0xff; ++b)
            m.emplace(t[size_t(b - 0x80)], (unsigned char)b);
        return m;
    }();
    return map;
}

// Three bytes are the longest form needed, since the table is filled from single 16-bit units.
// 0xE4 becomes 0xC3 0xA4: 0xC0 | 3, then 0x80 | 0x24.
void appendUtf8(std::string &out, unsigned cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xc0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3f));
    } else {
        out += char(0xe0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3f));
        out += char(0x80 | (cp & 0x3f));
    }
}

} // namespace

// The leading one bits of the byte give the length. Continuation bytes (0x80 to 0xBF) and values
// from 0xF8 up start no sequence and give 0.
int Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xe0) == 0xc0)
        return 2;
    if ((lead & 0xf0) == 0xe0)
        return 3;
    if ((lead & 0xf8) == 0xf0)
        return 4;
    return 0;
}

// The following bytes are not checked to be continuation bytes, and the caller must make sure that
// they are there to read. E2 82 AC gives 2, then 0x82, then 0x20AC.
unsigned Utf8Decode(const char *text, int *length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    const int n = Utf8SequenceLength(p[0]);
    *length = n;
    if (n == 0)
        return 0;
    static const unsigned char leadMask[5] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    unsigned cp = p[0] & leadMask[n];
    for (int i = 1; i < n; ++i)
        cp = (cp << 6) | (p[i] & 0x3f);
    return cp;
}

std::string Utf8ToAnsi(const std::string &utf8, int *dropped)
{
    if (dropped)
        *dropped = 0;
    std::vector<unsigned> points;
    const size_t size = utf8.size();
    size_t pos = 0;
    // A zero byte ends the text even when the string goes on after it.
    while (pos < size && utf8[pos] != 0) {
        int length = Utf8SequenceLength((unsigned char)utf8[pos]);
        if (length == 0 || pos + size_t(length) > size) {
            // A stray or cut-off byte is skipped and counted, never read past.
            if (dropped)
                ++*dropped;
            // Only the lead byte is passed over, so a text ending in the cut-off pair E2 82 counts
            // two drops.
            ++pos;
            continue;
        }
        points.push_back(Utf8Decode(utf8.c_str() + pos, &length));
        pos += size_t(length);
    }
    const std::map<unsigned, unsigned char> &map = reverseMap();
    std::string out;
    for (unsigned cp : points) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp <= 0xffff) {
            const auto it = map.find(cp);
            if (it != map.end()) {
                out += char(it->second);
            } else {
                std::cout << "no ansi!" << std::endl;
                if (dropped)
                    ++*dropped;
            }
        } else if (dropped) {
            ++*dropped;
        }
    }
    return out;
}

std::string AnsiToUtf8(const char *ansi)
{
    std::string out;
    const std::vector<unsigned> &table = codePageTable();
    for (const auto *p = reinterpret_cast<const unsigned char *>(ansi); p && *p; ++p)
        appendUtf8(out, *p < 0x80 ? *p : table[size_t(*p - 0x80)]);
    return out;
}

// Small and capital umlauts both give capitals, and the result can be up to twice as long as the
// input. The text is expected in Windows-1252, one byte per character.
std::string UmlautsToAscii(const char *text, size_t length)
{
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        switch ((unsigned char)text[i]) {
        case 0xc4:
        case 0xe4: out += "AE"; break;
        case 0xd6:
        case 0xf6: out += "OE"; break;
        case 0xdc:
        case 0xfc: out += "UE"; break;
        case 0xdf: out += "SS"; break;
        default: out += text[i];
        }
    }
    return out;
}

} // namespace RAro3Z
