/*
 * Computes a sound key by rewriting a word from left to right with a table of context rules. The
 * text is first put into upper case; then, at each position, the rules filed under the current
 * byte are tried in table order, and the first that matches and is not outdone by a following rule
 * supplies the output. A rule may also put its replacement back into the text to be examined
 * again. The character tables, the rule index and the chosen language are built on demand and kept
 * between calls.
 */
#include "search/Phonet.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// A null replacement means that the rule does not exist in that rule set; an empty one means that
// the matched characters vanish.
struct Rule
{
    const char *pattern;
    const char *first;
    const char *second;
};

const Rule germanRules[] = {
#include "phonet_rules_de.inc"
};

// The language-neutral set: punctuation only; nothing in the program selects it.
const Rule neutralRules[] = {
    {"\264", " ", " "},
    {"\222", " ", " "},
    {"'", " ", " "},
    {"`", "", ""},
    {"-", "", ""},
    {" ", "", ""},
    {".", "", ""},
    {":", ".", "."},
};

struct Language
{
    const Rule *rules = nullptr;
    int count = 0;
    // Rule indexes by their first byte, in table order. No narrower ranges by the following
    // letter: at most a hundred rules share a first letter, and the rule found is the same.
    std::vector<int> byFirst[256];
    bool ready = false;
};

unsigned char upperMap[256];
// 0 is no letter, 1 lower case, 2 upper case; the matching only asks whether the value is 0.
unsigned char letterClass[256];
bool charTablesReady = false;
// Indexed directly by the language code, 1 or 2.
Language languages[3];
int currentLanguage = 0;

void buildCharTables()
{
    // Windows-1252: the 34 accented letters in upper and lower case; ß stands in both lists.
    static const unsigned char upperAccents[] = {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC4, 0xC6, 0xC7,
        0xD0, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6,
        0xD8, 0x8C, 0x8A, 0xDF, 0xDE, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0x9F};
    static const unsigned char lowerAccents[] = {0xE0, 0xE1, 0xE2, 0xE3, 0xE5, 0xE4, 0xE6, 0xE7,
        0xF0, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED, 0xEE, 0xEF, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6,
        0xF8, 0x9C, 0x9A, 0xDF, 0xFE, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFF};
    for (int b = 0; b < 256; ++b) {
        upperMap[b] = static_cast<unsigned char>(b);
        letterClass[b] = 0;
    }
    for (int b = 'a'; b <= 'z'; ++b) {
        upperMap[b] = static_cast<unsigned char>(b - 'a' + 'A');
        letterClass[b] = 1;
        letterClass[b - 'a' + 'A'] = 2;
    }
    // The two lists are paired by position, so they must keep the same length and order: 0xE4
    // stands where 0xC4 does and maps to it. ß maps to itself.
    for (size_t k = 0; k < sizeof upperAccents; ++k) {
        letterClass[upperAccents[k]] = 2;
        letterClass[lowerAccents[k]] = 1;
        upperMap[lowerAccents[k]] = upperAccents[k];
    }
    charTablesReady = true;
}

bool prepareLanguage(int code)
{
    Language &lang = languages[code];
    if (lang.ready)
        return true;
    if (code == PhonetGerman) {
        lang.rules = germanRules;
        lang.count = int(sizeof germanRules / sizeof germanRules[0]);
    } else if (code == PhonetNeutral) {
        lang.rules = neutralRules;
        lang.count = int(sizeof neutralRules / sizeof neutralRules[0]);
    } else {
        return false;
    }
    // The indexes go in ascending, which keeps the table order within each bucket; phonet() takes
    // the first rule that fits, so that order is part of the result.
    for (int n = 0; n < lang.count; ++n) {
        const auto first = static_cast<unsigned char>(lang.rules[n].pattern[0]);
        // A rule needs at least one literal character, because its first byte is the key of the
        // index.
        if (first == 0)
            return false;
        lang.byFirst[first].push_back(n);
    }
    lang.ready = true;
    return true;
}

inline bool isLetter(unsigned char c)
{
    return letterClass[c] != 0;
}

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isMark(char c)
{
    // True for the zero byte as well, because strchr also finds the terminator; the matching loops
    // therefore test *p before they ask.
    return isDigit(c) || std::strchr("(-<^$", c) != nullptr;
}

// The text character after a match must be neither a letter nor a full stop.
inline bool endOfWord(const std::string &s, size_t at)
{
    const auto c = static_cast<unsigned char>(at < s.size() ? s[at] : 0);
    return !isLetter(c) && c != '.';
}

inline unsigned char at(const std::string &s, size_t pos)
{
    return pos < s.size() ? static_cast<unsigned char>(s[pos]) : 0;
}

struct Match
{
    int k = 0; // consumed characters
    int priority = 5;
    char afterGroup = 0; // pattern character after the literals and the group
};

// Matches a rule's pattern at position i of s.
bool matchRule(const char *pattern, const std::string &s, size_t i, Match &m)
{
    // The bucket the rule came from already guarantees the first character, so matching starts at
    // the second.
    const char *p = pattern + 1;
    int k = 1;
    while (*p && at(s, i + k) == static_cast<unsigned char>(*p) && !isMark(*p)) {
        ++k;
        ++p;
    }
    // A group stands for exactly one letter out of those listed. If none fits, p stays on '(' and
    // the function ends in its final return false.
    if (*p == '(') {
        const unsigned char next = at(s, i + k);
        if (isLetter(next) && std::strchr(p + 1, next) != nullptr) {
            ++k;
            while (*p && *p != ')')
                ++p;
            if (*p == ')')
                ++p;
        }
    }
    m.afterGroup = *p;
    // k0 keeps the full matched length for the word-end tests, while each '-' gives one character
    // back to the text: three matched characters and two '-' consume one. At least one is always
    // consumed, so the caller moves on.
    const int k0 = k;
    while (*p == '-' && k > 1) {
        --k;
        ++p;
    }
    if (*p == '<')
        ++p;
    m.priority = 5;
    if (isDigit(*p)) {
        m.priority = *p - '0';
        ++p;
    }
    m.k = k;
    if (*p == '\0')
        return true;
    if (*p == '^') {
        // '^' asks for the start of a word: the start of the text or a character before it that is
        // no letter. With '$' after it the match must be the whole word.
        if (i != 0 && isLetter(at(s, i - 1)))
            return false;
        while (*p == '^')
            ++p;
        return *p != '$' || endOfWord(s, i + k0);
    }
    if (*p == '$')
        return i > 0 && isLetter(at(s, i - 1)) && endOfWord(s, i + k0);
    return false;
}

// A rule for the last consumed character that reaches further with at least the same priority
// wins over the current rule.
bool followUpFits(
    const Language &lang, bool second, const std::string &s, size_t i, int k, int priority)
{
    // The search starts on the last consumed character, so the two rules overlap by one: with i =
    // 4 and k = 3 it looks at the rules for position 6.
    const size_t start = i + k - 1;
    for (int n : lang.byFirst[at(s, start)]) {
        const Rule &r = lang.rules[n];
        if (!(second ? r.second : r.first))
            continue;
        const char *p = r.pattern + 1;
        int k0 = k;
        while (*p && at(s, i + k0) == static_cast<unsigned char>(*p) && !isMark(*p)) {
            ++k0;
            ++p;
        }
        if (*p == '(') {
            const unsigned char next = at(s, i + k0);
            if (isLetter(next) && std::strchr(p + 1, next) != nullptr) {
                ++k0;
                while (*p && *p != ')')
                    ++p;
                if (*p == ')')
                    ++p;
            }
        }
        while (*p == '-')
            ++p;
        if (*p == '<')
            ++p;
        int p0 = 5;
        if (isDigit(*p)) {
            p0 = *p - '0';
            ++p;
        }
        // Rules with '^' never fit here, since the match would have to begin inside the current
        // one. k0 > k demands at least one character beyond it.
        const bool fits = *p == '\0' || (*p == '$' && endOfWord(s, i + k0));
        if (fits && k0 > k && p0 >= priority)
            return true;
    }
    return false;
}

} // namespace

int phonetGermanRuleCount()
{
    return int(sizeof germanRules / sizeof germanRules[0]);
}

int phonet(const char *src, char *dest, int len, int mode)
{
    if (!dest || len < 1)
        return -1;
    if (!charTablesReady)
        buildCharTables();
    const bool second = (mode & PhonetSecondRuleSet) != 0;
    const int code = mode & ~PhonetSecondRuleSet;
    // An unknown code keeps the language of the previous call, and the first such call falls back
    // to German.
    if (code == PhonetGerman || code == PhonetNeutral)
        currentLanguage = code;
    else if (currentLanguage == 0)
        currentLanguage = PhonetGerman;
    if (currentLanguage != PhonetGerman && currentLanguage != PhonetNeutral)
        return -2;
    if (!prepareLanguage(currentLanguage))
        return -3;
    const Language &lang = languages[currentLanguage];

    std::string s;
    try {
        s.reserve(src ? std::strlen(src) : 0);
    } catch (const std::bad_alloc &) {
        dest[0] = '\0';
        return -4;
    }
    for (const char *q = src; q && *q; ++q)
        s.push_back(static_cast<char>(upperMap[static_cast<unsigned char>(*q)]));

    std::string key;
    const size_t maxKey = size_t(len - 1);
    // Characters beyond the capacity are dropped while the text is still worked through. With
    // compare set, a character equal to the last one in the key is not added again.
    auto append = [&](char c, bool compare) {
        if (key.size() >= maxKey)
            return;
        if (!compare || key.empty() || key.back() != c)
            key.push_back(c);
    };

    size_t i = 0;
    int z = 0;
    while (i < s.size()) {
        unsigned char c = at(s, i);
        bool restarted = false;
        for (int n : lang.byFirst[c]) {
            const Rule &r = lang.rules[n];
            const char *repl = second ? r.second : r.first;
            if (!repl)
                continue;
            Match m;
            if (!matchRule(r.pattern, s, i, m))
                continue;
            // Left out when nothing follows the match, when it is a single character, or when the
            // pattern gives characters back right after its literals.
            if (m.k > 1 && i + m.k < s.size() && m.afterGroup != '-'
                && followUpFits(lang, second, s, i, m.k, m.priority))
                continue;

            if (std::strchr(r.pattern + 1, '<') && z == 0) {
                // The replacement goes back into the text and is examined again. A longer
                // replacement is inserted: written over the text, "AEU" for "ÄU" would eat the
                // letter after the match.
                const size_t rl = std::strlen(repl);
                // The last key letter is taken back when it equals the current character or the
                // first one of the replacement, because the rewritten text is about to be examined
                // again.
                if (!key.empty() && rl > 0
                    && (static_cast<unsigned char>(key.back())
                            == static_cast<unsigned char>(repl[0])
                        || static_cast<unsigned char>(key.back()) == c))
                    key.pop_back();
                s.replace(i, size_t(m.k), repl, rl);
                // z allows one rewrite per position; until the next step a '<' rule acts as an
                // ordinary one, so two rules cannot rewrite each other's result for ever.
                z = 1;
                restarted = true;
                break;
            }
            // The step at the foot of the loop adds the last one. All but the last replacement
            // character go out here, and the last travels in c; an empty replacement leaves c at 0
            // and adds nothing. In the neutral set "a-b:" gives "AB.".
            i += size_t(m.k) - 1;
            const char *q = repl;
            while (*q && q[1]) {
                append(*q, true);
                ++q;
            }
            c = static_cast<unsigned char>(*q);
            if (std::strstr(r.pattern + 1, "^^")) {
                if (c)
                    append(char(c), false);
                // The text up to and including the match is cut off, so that what follows counts
                // as the start of a word for '^'.
                s.erase(0, i + 1);
                i = 0;
                z = 0;
                restarted = true;
            }
            break;
        }
        if (restarted)
            continue;
        if (c)
            append(char(c), true);
        ++i;
        z = 0;
    }
    std::memcpy(dest, key.data(), key.size());
    dest[key.size()] = '\0';
    return int(key.size());
}
