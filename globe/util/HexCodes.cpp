/*
 * Turns bytes into hexadecimal text and back, and builds on that a keyed scrambler,
 * percent-encoding and an escape for file names. The encoders take their digits from one shared
 * buffer and copy them out before the next byte. The decoders go through HexPairValue, which reads
 * a character that is no digit as 0 and reports nothing. Scrambled text carries its random byte in
 * front, so unscrambling needs only the same key. The settings key is one string shared by the
 * whole program, so it must be set before settings text is scrambled or unscrambled with it.
 */
#include "util/HexCodes.h"

#include "util/CConfig.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

const char kDigits[] = "0123456789ABCDEF";
// Two digits and a NUL. A pointer from ByteToHex shows its digits only until the next call
// overwrites them.
char gHexBuffer[3];
std::string gSettingsKey = DefaultSettingsScrambleKey();

// Key index advances to the next character, or back to the start after the last.
size_t nextKeyIndex(const char *key, size_t k)
{
    // The first test keeps an empty key at index 0, so nothing behind its NUL is read. With the
    // key "AB" the index runs 0, 1, 0, 1.
    return (key[0] && key[k + 1]) ? k + 1 : 0;
}

bool isUnreserved(unsigned char c)
{
    // The character must come in unsigned: isalnum is undefined for negative values other than
    // EOF.
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

void percent(unsigned char c, std::string *out)
{
    out->push_back('%');
    out->append(ByteToHex(c));
}

} // namespace

const char *ByteToHex(unsigned char byte)
{
    // Byte 0x3F has the upper half 3 and the lower half 15, which gives "3F".
    gHexBuffer[0] = kDigits[byte >> 4];
    gHexBuffer[1] = kDigits[byte & 15];
    gHexBuffer[2] = 0;
    return gHexBuffer;
}

// A character that is no digit gives 0, just as '0' does, so a caller that must tell them apart
// checks first.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

int HexPairValue(char high, char low)
{
    return HexDigitValue(high) * 16 + HexDigitValue(low);
}

// The caller frees the result with delete[]. The key must not be null.
char *ScrambleBytes(const char *text, const char *key)
{
    const size_t len = text ? std::strlen(text) : 0;
    // Two digits for the random byte, two for each text byte and the NUL need len * 2 + 2
    // characters.
    char *out = new char[len * 2 + 3];
    out[0] = 0;
    if (len == 0)
        return out;
    // A 15-bit draw (0 to 32767), as the settings files have always been written with.
    const int draw = std::rand() % 32768;
    // The draw is scaled to 0 .. 256, and the mask folds 256, reached only by the draw 32767, back
    // to 0. A draw of 16384 gives 128.
    const int r = int(double(draw) / 32767.0 * 256.0 + 0.0) & 0xFF;
    char *p = out;
    std::memcpy(p, ByteToHex(static_cast<unsigned char>(r)), 2);
    p += 2;
    size_t k = 0;
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // XOR undoes itself: with r 0x10, key character 0x41 and text byte 0x62 the code is 0x33,
        // and the same two values turn 0x33 back into 0x62.
        const unsigned char code
            = static_cast<unsigned char>(r ^ static_cast<unsigned char>(key[k]) ^ c);
        std::memcpy(p, ByteToHex(code), 2);
        p += 2;
        k = nextKeyIndex(key, k);
    }
    *p = 0;
    return out;
}

std::string ScrambleString(const std::string &text, const std::string &key)
{
    char *out = ScrambleBytes(text.c_str(), key.c_str());
    std::string s(out);
    delete[] out;
    return s;
}

// The caller frees the result with delete[]. A decoded byte can be zero, so strlen may find less
// than was decoded.
char *UnscrambleBytes(const char *code, const char *key)
{
    const size_t len = code ? std::strlen(code) : 0;
    char *out = new char[len / 2 + 2];
    out[0] = 0;
    if (len == 0)
        return out;
    // The first pair is the random byte that ScrambleBytes put in front; the text starts at index
    // 2.
    const int r = HexPairValue(code[0], len > 1 ? code[1] : '0');
    size_t n = 0;
    size_t k = 0;
    for (size_t i = 2; i < len; i += 2) {
        // With an odd length the last pair lacks its low digit, which then reads as 0.
        const char low = i + 1 < len ? code[i + 1] : '0';
        out[n++] = char(r ^ HexPairValue(code[i], low) ^ static_cast<unsigned char>(key[k]));
        k = nextKeyIndex(key, k);
    }
    out[n] = 0;
    return out;
}

std::string UnscrambleString(const std::string &code, const std::string &key)
{
    char *out = UnscrambleBytes(code.c_str(), key.c_str());
    std::string s(out); // ends at the first decoded zero byte
    delete[] out;
    return s;
}

const char *DefaultSettingsScrambleKey()
{
    return "K7Q2M9XW4RT8ZP3HN6VB1YC5LD0FJ8GS2EA7UQ4KW9TX3MN6";
}

const std::string &SettingsScrambleKey()
{
    return gSettingsKey;
}

void SetSettingsScrambleKey(const std::string &key)
{
    gSettingsKey = key.empty() ? std::string(DefaultSettingsScrambleKey()) : key;
}

void LoadSettingsScrambleKey(const CConfig &config)
{
    std::string key;
    // When the configuration does not supply the setting, the key in force stays.
    if (config.GetString("SETTINGSKEY", &key))
        SetSettingsScrambleKey(key);
}

std::string UrlEncode(const char *text)
{
    // Everything outside the unreserved set is encoded, so a value cannot end its
    // parameter or add another one.
    std::string out;
    for (const char *p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (isUnreserved(c))
            out.push_back(char(c));
        else
            percent(c, &out);
    }
    return out;
}

// A space is replaced by spaceText exactly as given, so "+" or "%20" arrives unencoded; null drops
// the spaces.
std::string UrlEncodeSpaces(const char *text, const char *spaceText)
{
    std::string out;
    for (const char *p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == ' ')
            out.append(spaceText ? spaceText : "");
        else if (isUnreserved(c))
            out.push_back(char(c));
        else
            percent(c, &out);
    }
    return out;
}

void EscapeFileName(const char *text, std::string *out)
{
    out->clear();
    for (const char *p = text; p && *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The range test comes first, so no locale can let a byte from 0x80 up pass as a letter.
        // "a.b" becomes "a0x2Eb".
        if ((c < 0x80 && std::isalnum(c)) || c == '_' || c == ' ' || c == '-') {
            out->push_back(char(c));
        } else {
            out->append("0x");
            out->append(ByteToHex(c));
        }
    }
}

void UnescapeFileName(const char *text, std::string *out)
{
    out->clear();
    const size_t len = text ? std::strlen(text) : 0;
    size_t i = 0;
    while (i < len) {
        // An escape needs four characters; a shorter rest such as "0x2" is copied as it stands.
        if (len - i >= 4 && text[i] == '0' && text[i + 1] == 'x') {
            out->push_back(char(HexPairValue(text[i + 2], text[i + 3])));
            i += 4;
        } else {
            out->push_back(text[i]);
            ++i;
        }
    }
}

// The caller provides room for eight bytes, and all eight are written, also for a null text.
void HexToBytes8(const char *text, unsigned char *out)
{
    // A text shorter than sixteen digits ends at its NUL: the missing digits read as 0,
    // nothing behind the text is read.
    size_t len = 0;
    while (len < 16 && text && text[len])
        ++len;
    for (size_t i = 0; i < 8; ++i) {
        const char high = 2 * i < len ? text[2 * i] : '0';
        const char low = 2 * i + 1 < len ? text[2 * i + 1] : '0';
        out[i] = static_cast<unsigned char>(HexPairValue(high, low));
    }
}

unsigned int HexToUInt32(const char *text, int digits)
{
    // Up to eight digits are read, most significant first; a shorter count reads fewer.
    unsigned int value = 0;
    // Eight digits fill the 32 bits of the result. "1F" gives 1 * 16 + 15 = 31.
    const int n = digits < 8 ? digits : 8;
    for (int i = 0; i < n && text[i]; ++i)
        value = value * 16 + unsigned(HexDigitValue(text[i]));
    return value;
}

unsigned int ParseHexNumber(const char *text)
{
    // The digits are counted without a word on standard output: parsing is no output.
    int count = 0;
    while (text && std::isxdigit(static_cast<unsigned char>(text[count])))
        ++count;
    // A null text ends here too, so HexToUInt32 gets a valid pointer.
    if (count == 0)
        return 0;
    return HexToUInt32(text, 8);
}
