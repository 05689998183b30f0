/*
 * Turns UTF-8 names into a form in which different spellings compare equal, either for searching
 * or for uniform typography. The lookup tables are built on first use from the character rows
 * below and then shared by both folds. Text that neither fold can change is recognised by a scan
 * of its bytes and skips decoding; other text is decoded, looked up and encoded again in one pass.
 * The folding functions fill the tables themselves, so a caller needs no set-up order. The small
 * byte helpers at the end do not use the tables.
 */
#include "search/FoldText.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
#include <cwctype>
#include <map>
#include <string>

namespace {

struct FoldTables
{
    std::map<char16_t, char16_t> accent;
    // Besides the ligatures this holds the apostrophes, each with an empty text as its value,
    // which is how the search fold deletes them.
    std::map<char16_t, std::string> searchLigature;
    std::map<char16_t, char16_t> spaceDash;
    std::map<char16_t, std::string> ligature;
    std::map<char16_t, char16_t> typographic;
};

FoldTables &tables()
{
    static FoldTables t;
    return t;
}

// Base letter and the characters that fold to it, in ascending code order.
const char *const accentRows[][2] = {
    {"A", "ÀÁÂÃÅĀĂĄǍǞǠǺȀȂȦȺ"},
    {"a", "àáâãåāăąǎǟǡǻȁȃȧɐә"},
    {"B", "ƁƂɃ"},
    {"b", "ƀƃɓʙ"},
    {"C", "ÇĆĈĊČƇȻ"},
    {"c", "çćĉċčƈȼɕ"},
    {"D", "ÐĎĐƉƊƋ"},
    {"d", "ðďđƌȡɖɗ"},
    {"E", "ÈÉÊËĒĔĖĘĚƎƐȄȆȨɆ"},
    {"e", "èéêëēĕėęěǝȅȇȩɇɘɛɜɝɞʚ"},
    {"F", "Ƒ"},
    {"f", "ƒ"},
    {"G", "ĜĞĠĢƓǤǦǴ"},
    {"g", "ĝğġģǥǧǵɠɡɢʛ"},
    {"H", "ĤĦȞ"},
    {"h", "ĥħȟɥɦʜʮʯ"},
    {"I", "ÌÍÎÏĨĪĬĮİƗǏȈȊ"},
    {"i", "ìíîïĩīĭįıǐȉȋɨɪ"},
    {"J", "ĴɈ"},
    {"j", "ĵǰȷɉɟʄʝ"},
    {"K", "ĶƘǨ"},
    {"k", "ķƙǩʞ"},
    {"L", "ĹĻĽĿŁȽ"},
    {"l", "ĺļľŀłƚǈȴɫɬɭʟ"},
    {"M", "Ɯ"},
    {"m", "ɯɰɱ"},
    {"N", "ÑŃŅŇƝǸȠ"},
    {"n", "ñńņňŉƞǋǹȵɲɳɴ"},
    {"O", "ÒÓÔÕŌŎŐƆƟƠǑǪǬǾȌȎȪȬȮȰ"},
    {"o", "òóôõōŏőơǒǫǭǿȍȏȫȭȯȱɔɵ"},
    {"P", "Ƥ"},
    {"p", "ƥ"},
    {"q", "Ɋɋʠ"},
    {"R", "ŔŖŘȐȒɌ"},
    {"r", "ŕŗřȑȓɍɹɺɻɼɽɾɿʀʁ"},
    {"S", "ŚŜŞŠȘ"},
    {"s", "ßśŝşšſșȿʂ"},
    {"T", "ŢŤŦƬƮȚȾ"},
    {"t", "ţťŧƫƭțȶʇʈ"},
    {"U", "ÙÚÛŨŪŬŮŰŲƯǓǕǗǙǛȔȖɄ"},
    {"u", "ùúûũūŭůűųưǔǖǘǚǜȕȗʉ"},
    {"V", "ƲɅ"},
    {"v", "ʋʌ"},
    {"W", "Ŵ"},
    {"w", "ŵʍ"},
    {"Y", "ÝŶŸƳȲɎ"},
    {"y", "ýÿŷƴȳɏʎʏ"},
    {"Z", "ŹŻŽƵȤ"},
    {"z", "źżžƶǅǲȥɀʐʑ"},
    {"Ä", "ÄÆ"},
    {"ä", "äæ"},
    {"Ö", "ÖØŒ"},
    {"ö", "öøœ"},
    {"Ü", "Ü"},
    {"ü", "ü"},
};

const std::pair<char16_t, const char *> ligatureRows[] = {
    {0xFB00, "ff"},
    {0xFB01, "fi"},
    {0xFB02, "fl"},
    {0xFB03, "ffi"},
    {0xFB04, "ffl"},
    {0xFB05, "st"},
    {0xFB06, "st"},
};

void fillTables(FoldTables &t)
{
    for (const auto &row : accentRows) {
        const QString value = QString::fromUtf8(row[0]);
        // The loop goes by UTF-16 unit, so a character added to a row must lie below U+10000 and
        // be a single precomposed one; a combining mark would become a key of its own.
        for (QChar key : QString::fromUtf8(row[1]))
            t.accent[key.unicode()] = value.at(0).unicode();
    }
    for (const auto &row : ligatureRows)
        t.searchLigature[row.first] = row.second;
    for (char16_t apostrophe : {0x0027, 0x0060, 0x00B4, 0x2018, 0x2019, 0x02BF})
        t.searchLigature[apostrophe] = std::string();

    // One list for both folds keeps them in step: the en dash U+2013 becomes '-', and U+200B,
    // which has no width, becomes a real space.
    auto spacesAndDashes = [](std::map<char16_t, char16_t> &m) {
        m[0x00A0] = 0x0020;
        for (char16_t c = 0x2000; c <= 0x200B; ++c)
            m[c] = 0x0020;
        m[0x202F] = 0x0020;
        for (char16_t c = 0x2010; c <= 0x2015; ++c)
            m[c] = 0x002D;
    };
    spacesAndDashes(t.spaceDash);
    for (const auto &row : ligatureRows)
        t.ligature[row.first] = row.second;
    // U+2019 is the target and needs no entry. U+02BF is missing here, so the search fold deletes
    // it while the typographic fold lets it pass.
    for (char16_t apostrophe : {0x0027, 0x0060, 0x00B4, 0x2018})
        t.typographic[apostrophe] = 0x2019;
    spacesAndDashes(t.typographic);
}

} // namespace

void ensureFoldTables()
{
    // An empty accent table stands for "not filled yet", so fillTables() must leave at least one
    // entry in it, or each fold would fill the tables again.
    FoldTables &t = tables();
    if (t.accent.empty())
        fillTables(t);
}

namespace {

// Below U+00A0 only the apostrophe and the grave accent are keys of any table.
bool passesUnchanged(char16_t u)
{
    // A new table key below U+00A0 must be excluded here as well, or isPlain() and foldInto()
    // would pass it by without a lookup.
    return u < 0xA0 && u != 0x27 && u != 0x60;
}

// Appends one code point as UTF-8 to a QByteArray or a QVarLengthArray<char>.
template <class Out> void appendUtf8(Out &out, char32_t cp)
{
    if (cp < 0x80) {
        out.append(char(cp));
    } else if (cp < 0x800) {
        // U+00E4 gives C3 A4: 0xE4 >> 6 is 3, and the low six bits are 0x24.
        out.append(char(0xC0 | (cp >> 6)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // U+2019 gives E2 80 99, with four, six and six bits from the top down.
        out.append(char(0xE0 | (cp >> 12)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    } else {
        out.append(char(0xF0 | (cp >> 18)));
        out.append(char(0x80 | ((cp >> 12) & 0x3F)));
        out.append(char(0x80 | ((cp >> 6) & 0x3F)));
        out.append(char(0x80 | (cp & 0x3F)));
    }
}

template <class Out> void appendText(Out &out, const std::string &text)
{
    out.append(text.data(), int(text.size()));
}

// Strict UTF-8, folded character by character as it is read: malformed input throws, an
// incomplete sequence at the very end is dropped. Characters above U+FFFF are no key of any
// table (as surrogates they would not be either) and pass whole. Written as UTF-8 directly.
template <class Out> void foldInto(const char *data, int n, int mode, Out &out)
{
    const FoldTables &t = tables();
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    int i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        char32_t cp;
        if (b < 0x80) {
            cp = b;
            ++i;
        } else {
            int len;
            char32_t min;
            // C0 and C1 could only begin an over-long form of a character below U+0080, and F5 and
            // up would lead above U+10FFFF, so none of them is accepted as a lead byte.
            if (b >= 0xC2 && b <= 0xDF) {
                len = 2;
                cp = b & 0x1F;
                min = 0x80;
            } else if (b >= 0xE0 && b <= 0xEF) {
                len = 3;
                cp = b & 0x0F;
                min = 0x800;
            } else if (b >= 0xF0 && b <= 0xF4) {
                len = 4;
                cp = b & 0x07;
                min = 0x10000;
            } else {
                throw FoldError("malformed UTF-8: invalid lead byte");
            }
            int k = 1;
            // The bytes that are there are checked even when the sequence is cut short: E2 80 at
            // the very end is dropped, but E2 followed by 'x' throws.
            for (; k < len && i + k < n; ++k) {
                if ((p[i + k] & 0xC0) != 0x80)
                    throw FoldError("malformed UTF-8: missing continuation byte");
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            if (k < len)
                break; // incomplete sequence at the end
            // min catches over-long forms: E0 80 AF decodes to 0x2F, below the 0x800 that three
            // bytes have to reach.
            if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                throw FoldError("malformed UTF-8: invalid code point");
            i += len;
        }
        if (cp >= 0x10000) {
            appendUtf8(out, cp);
            continue;
        }
        const char16_t u = char16_t(cp);
        // U+0080 to U+009F pass too, and take two bytes in UTF-8.
        if (passesUnchanged(u)) {
            appendUtf8(out, u);
            continue;
        }
        // The first table that has the key decides, and its result is not looked up again.
        if (mode == SearchFold) {
            if (auto a = t.accent.find(u); a != t.accent.end())
                appendUtf8(out, a->second);
            else if (auto s = t.spaceDash.find(u); s != t.spaceDash.end())
                appendUtf8(out, s->second);
            else if (auto l = t.searchLigature.find(u); l != t.searchLigature.end())
                appendText(out, l->second);
            else
                appendUtf8(out, u);
        } else {
            if (auto y = t.typographic.find(u); y != t.typographic.end())
                appendUtf8(out, y->second);
            else if (auto l = t.ligature.find(u); l != t.ligature.end())
                appendText(out, l->second);
            else
                appendUtf8(out, u);
        }
    }
}

bool isPlain(const char *data, int n)
{
    // passesUnchanged() judges characters, not bytes: without the first test a continuation byte
    // such as 0x82 could pass for U+0082 where char is unsigned. An empty text counts as plain.
    return std::all_of(data, data + n, [](char c) {
        return static_cast<unsigned char>(c) < 0x80 && passesUnchanged(char16_t(c));
    });
}

} // namespace

QByteArray foldText(const QByteArray &utf8, int mode)
{
    ensureFoldTables();
    if (mode != SearchFold && mode != TypographicFold)
        return QByteArray();
    // The register's search names are mostly plain ASCII, which both folds leave as it is; the
    // SQL function folds every row, so such a text is handed back without decoding.
    if (isPlain(utf8.constData(), utf8.size()))
        return utf8;
    QByteArray out;
    // An ASCII apostrophe grows from one byte to three in the typographic fold, so the eight spare
    // bytes cover four of them before the buffer has to grow.
    out.reserve(utf8.size() + 8);
    foldInto(utf8.constData(), utf8.size(), mode, out);
    return out;
}

bool searchFoldInto(const char *utf8, int size, QVarLengthArray<char, 256> &out)
{
    ensureFoldTables();
    // An empty out alone does not mean "unchanged": a text of nothing but apostrophes folds to
    // nothing and returns true, so the caller has to go by the return value.
    out.clear();
    if (isPlain(utf8, size))
        return false;
    // The output is written as the input is read, so after a FoldError out holds the part folded
    // up to the bad byte.
    foldInto(utf8, size, SearchFold, out);
    return true;
}

int utf8SequenceLength(unsigned char byte)
{
    return byte < 0xC0 ? 1 : 2;
}

QList<unsigned int> decodeUtf8(const QByteArray &utf8)
{
    QList<unsigned int> codes;
    for (int i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (utf8SequenceLength(lead) == 2 && i + 1 < utf8.size()) {
            // C3 A4 becomes (3 << 6) | 0x24 = 0xE4. A lead byte with nothing after it is listed by
            // its own value below.
            codes << (((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu));
            i += 2;
        } else {
            codes << lead;
            ++i;
        }
    }
    return codes;
}

QByteArray toUpperAscii(const QByteArray &text)
{
    QByteArray out(text);
    for (char &c : out) {
        const auto u = static_cast<unsigned char>(c);
        // The range test keeps the bytes of multi-byte characters out of the conversion, so UTF-8
        // text stays intact.
        if (u >= 'a' && u <= 'z')
            c = char(std::towupper(u));
    }
    return out;
}
