/*
 * Computes Double Metaphone keys, short codes by which words that sound alike can be matched, for
 * C++ callers and for SQL as the function metaphone. A Coder copies the word in upper case, then
 * walks it from left to right: runPrimary() hands the current position to code(), which appends to
 * the primary and the alternate key and returns the next position. Both keys are built in every
 * run, even when the caller takes only the primary one. metaphoneOfText() and sqlMetaphone() fold
 * their text before coding it, while doubleMetaphone() and metaphoneKey() code the word as they
 * get it.
 */
#include "search/SoundKeys.h"

#include "search/FoldText.h"

#include <QVarLengthArray>

#include <sqlite3.h>

#include <cstring>
#include <initializer_list>

namespace {

// Good for one word and one run: the keys are only appended to and never cleared, so a second run
// would go on behind the first. The word is copied, so the caller's bytes are not needed after
// construction.
class Coder
{
public:
    explicit Coder(const QByteArray &word)
        : Coder(word.constData(), word.size())
    {
    }
    Coder(const char *word, int size)
        : length(size)
    {
        // The five blanks let rules look past the last letter and recognise the end of the word,
        // as "IER " does. They are not counted in length, which bounds the walk.
        w.resize(length + 5);
        char *out = w.data();
        char before = 0;
        for (int i = 0; i < length; ++i) {
            // Only a to z are changed. Other bytes, such as those of a UTF-8 sequence, are kept,
            // so positions still match the input, and code() passes over them without output.
            const char c = word[i] >= 'a' && word[i] <= 'z' ? char(word[i] - 'a' + 'A') : word[i];
            out[i] = c;
            // W, K or CZ (WITZ holds a W) anywhere.
            if (c == 'W' || c == 'K' || (before == 'C' && c == 'Z'))
                slavoGermanic = true;
            before = c;
        }
        std::memset(out + length, ' ', 5);
    }

    // alternate may be null when only the primary key is wanted.
    void run(QByteArray *primary, QByteArray *alternate);
    // The primary key only, left in place (see primaryKey()).
    void runPrimary();
    const char *primaryKey() const { return p.text; }
    int primaryKeySize() const { return p.size; }

private:
    // Outside the copy this gives a null character, which equals no letter and no blank. Rules may
    // therefore look back from the first letters unchecked: isVowel(cur - 2) is simply false at
    // cur = 1.
    char at(int pos) const { return pos >= 0 && pos < w.size() ? w[pos] : '\0'; }
    bool isVowel(int pos) const
    {
        switch (at(pos)) {
        case 'A':
        case 'E':
        case 'I':
        case 'O':
        case 'U':
        case 'Y': return true;
        default: return false;
        }
    }
    // The text at pos equals one of the strings; a position outside the padded copy never does.
    bool is(int pos, std::initializer_list<const char *> options) const
    {
        if (pos < 0 || pos >= w.size())
            return false;
        // Compared in place: the SQL function runs this for every row of the register.
        const char *text = w.data() + pos;
        const size_t room = size_t(w.size() - pos);
        for (const char *o : options) {
            size_t i = 0;
            // An option fits when the text starts with it; what follows does not matter. If the
            // text runs out first, o[i] is not yet the terminator and the option fails.
            while (o[i] && i < room && text[i] == o[i])
                ++i;
            if (!o[i])
                return true;
        }
        return false;
    }
    void add(const char *both) { add(both, both); }
    // An empty string leaves that key as it is, so the two keys can differ in length as well as in
    // letters.
    void add(const char *main, const char *alt)
    {
        p.append(main);
        a.append(alt);
    }
    int code(int cur);

    // A key in place, without allocating: what would grow past its length is cut anyway.
    struct Key
    {
        // There is no terminating null, so the text must be read together with size. A code of two
        // letters may be cut in the middle when one place is left.
        char text[MetaphoneKeyLength];
        int size = 0;
        void append(const char *s)
        {
            for (; *s && size < MetaphoneKeyLength; ++s)
                text[size++] = *s;
        }
    };

    // The upper-cased word and five blanks; on the stack for any real name, as the SQL
    // function codes every row of the register.
    QVarLengthArray<char, 128> w;
    int length;
    bool slavoGermanic = false;
    Key p;
    Key a;
};

void Coder::run(QByteArray *primary, QByteArray *alternate)
{
    runPrimary();
    *primary = QByteArray(p.text, p.size);
    if (alternate)
        *alternate = QByteArray(a.text, a.size);
}

void Coder::runPrimary()
{
    int cur = 0;
    if (is(0, {"GN", "KN", "PN", "WR", "PS"}))
        cur = 1;
    if (at(0) == 'X') {
        add("S");
        cur = 1;
    }
    // Goes on while either key has room, because one may fill up before the other; append()
    // ignores what the full one gets.
    while (cur < length && (p.size < MetaphoneKeyLength || a.size < MetaphoneKeyLength))
        cur = code(cur);
}

// Codes the letter at cur with its neighbours and returns the position behind what was used up.
// That is 1 to 4 further on, so the walk ends; it may lie beyond the last letter. Within a letter
// the first rule that returns wins, so special cases must stay above general ones.
int Coder::code(int cur)
{
    const int last = length - 1;
    switch (at(cur)) {
    case 'A':
    case 'E':
    case 'I':
    case 'O':
    case 'U':
    case 'Y':
        // A vowel counts only at the start of the word, and whichever it is gives A. Rules that
        // skip a following vowel therefore lose nothing.
        if (cur == 0)
            add("A");
        return cur + 1;
    case 'B': add("P"); return at(cur + 1) == 'B' ? cur + 2 : cur + 1;
    // The ACH rule must come before the general CH rule: BACHER gets K here, but would get X with
    // alternate K below.
    case 'C':
        // Various Germanic forms.
        if (!isVowel(cur - 2) && is(cur - 1, {"ACH"}) && at(cur + 2) != 'I'
            && (at(cur + 2) != 'E' || is(cur - 2, {"BACHER", "MACHER"}))) {
            add("K");
            return cur + 2;
        }
        if (cur == 0 && is(cur, {"CAESAR"})) {
            add("S");
            return cur + 2;
        }
        if (is(cur, {"CHIA"})) {
            add("K");
            return cur + 2;
        }
        if (is(cur, {"CH"})) {
            if (cur > 0 && is(cur, {"CHAE"})) {
                add("K", "X");
                return cur + 2;
            }
            // Greek beginnings sound as K: CHORUS gives KRS. CHORE also begins with CHOR, so it is
            // excluded and reaches the last branch, which gives XR.
            if (cur == 0
                && (is(cur + 1, {"HARAC", "HARIS"}) || is(cur + 1, {"HOR", "HYM", "HIA", "HEM"}))
                && !is(0, {"CHORE"})) {
                add("K");
                return cur + 2;
            }
            // "VAN " and "VON " fit only when the word holds the whole name with its blank. The
            // blank in the last list is the end of the word: TECH gives TK.
            if (is(0, {"VAN ", "VON "}) || is(0, {"SCH"})
                || is(cur - 2, {"ORCHES", "ARCHIT", "ORCHID"}) || is(cur + 2, {"T", "S"})
                || ((is(cur - 1, {"A", "O", "U", "E"}) || cur == 0)
                    && is(cur + 2, {"L", "R", "N", "M", "B", "H", "F", "V", "W", " "}))) {
                add("K");
            } else if (cur > 0) {
                if (is(0, {"MC"}))
                    add("K");
                else
                    add("X", "K");
            } else {
                add("X");
            }
            return cur + 2;
        }
        if (is(cur, {"CZ"}) && !is(cur - 2, {"WICZ"})) {
            add("S", "X");
            return cur + 2;
        }
        if (is(cur + 1, {"CIA"})) {
            add("X");
            return cur + 3;
        }
        if (is(cur, {"CC"}) && !(cur == 1 && at(0) == 'M')) {
            if (is(cur + 2, {"I", "E", "H"}) && !is(cur + 2, {"HU"})) {
                if ((cur == 1 && at(cur - 1) == 'A') || is(cur - 1, {"UCCEE", "UCCES"}))
                    add("KS");
                else
                    add("X");
                return cur + 3;
            }
            add("K");
            return cur + 2;
        }
        if (is(cur, {"CK", "CG", "CQ"})) {
            add("K");
            return cur + 2;
        }
        if (is(cur, {"CI", "CE", "CY"})) {
            if (is(cur, {"CIO", "CIE", "CIA"}))
                add("S", "X");
            else
                add("S");
            return cur + 2;
        }
        add("K");
        // "Mac Caffrey": the blank and the next C, G or Q go with this one.
        if (is(cur + 1, {" C", " Q", " G"}))
            return cur + 3;
        return cur + 1;
    case 'D':
        // DG is soft only before I, E or Y: EDGE gives AJ, EDGAR gives ATKR.
        if (is(cur, {"DG"})) {
            if (is(cur + 2, {"I", "E", "Y"})) {
                add("J");
                return cur + 3;
            }
            add("TK");
            return cur + 2;
        }
        add("T");
        return is(cur, {"DT", "DD"}) ? cur + 2 : cur + 1;
    case 'F': add("F"); return at(cur + 1) == 'F' ? cur + 2 : cur + 1;
    case 'G':
        if (at(cur + 1) == 'H') {
            if (cur > 0 && !isVowel(cur - 1)) {
                add("K");
                return cur + 2;
            }
            if (cur < 3 && cur == 0) {
                if (at(cur + 2) == 'I')
                    add("J");
                else
                    add("K");
                return cur + 2;
            }
            // GH is silent when B, H or D stands a little before it, as in BOUGH, which gives P.
            // This must precede the F rule, which takes LAUGH (LF) and looks at the same position,
            // cur - 3.
            if ((cur > 1 && is(cur - 2, {"B", "H", "D"}))
                || (cur > 2 && is(cur - 3, {"B", "H", "D"}))
                || (cur > 3 && is(cur - 4, {"B", "H"})))
                return cur + 2;
            if (cur > 2 && at(cur - 1) == 'U' && is(cur - 3, {"C", "G", "L", "R", "T"}))
                add("F");
            else if (cur > 0 && at(cur - 1) != 'I')
                add("K");
            return cur + 2;
        }
        // slavoGermanic was set from the whole word, so a W, K or CZ anywhere decides here: WAGNER
        // keeps KN in both keys, while AGNES gets KN and N.
        if (at(cur + 1) == 'N') {
            if (cur == 1 && isVowel(0) && !slavoGermanic)
                add("KN", "N");
            else if (!is(cur + 2, {"EY"}) && at(cur + 1) != 'Y' && !slavoGermanic)
                add("N", "KN");
            else
                add("KN");
            return cur + 2;
        }
        if (is(cur + 1, {"LI"}) && !slavoGermanic) {
            add("KL", "L");
            return cur + 2;
        }
        if (cur == 0
            && (at(cur + 1) == 'Y'
                || is(
                    cur + 1, {"ES", "EP", "EB", "EL", "EY", "IB", "IL", "IN", "IE", "EI", "ER"}))) {
            add("K", "J");
            return cur + 2;
        }
        // DANGER, RANGER and MANGER must not get K first. They fall through to the next rule,
        // which gives J with the alternate K.
        if ((is(cur + 1, {"ER"}) && !is(cur - 1, {"E", "I"})
                && !is(0, {"DANGER", "RANGER", "MANGER"}))
            || (at(cur + 1) == 'Y' && !is(cur - 1, {"E", "G", "I", "R"}))) {
            add("K", "J");
            return cur + 2;
        }
        if (is(cur + 1, {"E", "I", "Y"}) || is(cur - 1, {"AGGI", "OGGI"})) {
            if (is(0, {"VAN ", "VON "}) || is(0, {"SCH"}) || is(cur + 1, {"ET"}))
                add("K");
            else if (is(cur + 1, {"IER "}))
                add("J");
            else
                add("J", "K");
            return cur + 2;
        }
        add("K");
        return at(cur + 1) == 'G' ? cur + 2 : cur + 1;
    case 'H':
        // H sounds only before a vowel, and at the start or after another vowel. The vowel behind
        // it is skipped too, as it would add nothing.
        if ((cur == 0 || isVowel(cur - 1)) && isVowel(cur + 1)) {
            add("H");
            return cur + 2;
        }
        return cur + 1;
    case 'J':
        if (is(cur, {"JOSE"}) || is(0, {"SAN "})) {
            if ((cur == 0 && at(cur + 4) == ' ') || is(0, {"SAN "}))
                add("H");
            else
                add("J", "H");
            return cur + 1;
        }
        if (cur == 0) {
            add("J", "A");
        } else if (isVowel(cur - 1) && !slavoGermanic
            && (at(cur + 1) == 'A' || at(cur + 1) == 'O')) {
            add("J", "H");
        } else if (cur == last) {
            add("J", "");
        } else if (!is(cur + 1, {"L", "T", "K", "S", "N", "M", "B", "Z"})
            && !is(cur - 1, {"S", "K", "L"})) {
            add("J");
        } else if (at(cur + 1) == 'J') {
            return cur + 2;
        }
        return cur + 1;
    case 'K': add("K"); return at(cur + 1) == 'K' ? cur + 2 : cur + 1;
    case 'L':
        if (at(cur + 1) == 'L') {
            // Spanish endings: length - 3 is the place of an LL with one letter after it. In
            // CABRILLO, LL stands at 5 = 8 - 3, and the L goes to the primary key only.
            if ((cur == length - 3 && is(cur - 1, {"ILLO", "ILLA", "ALLE"}))
                || ((is(last - 1, {"AS", "OS"}) || is(last, {"A", "O"}))
                    && is(cur - 1, {"ALLE"}))) {
                add("L", "");
                return cur + 2;
            }
            add("L");
            return cur + 2;
        }
        add("L");
        return cur + 1;
    case 'M':
        add("M");
        // The B after UM is silent at the end or before ER, so DUMB and PLUMBER skip it; a double
        // M counts once.
        if ((is(cur - 1, {"UMB"}) && (cur + 1 == last || is(cur + 2, {"ER"})))
            || at(cur + 1) == 'M')
            return cur + 2;
        return cur + 1;
    case 'N': add("N"); return at(cur + 1) == 'N' ? cur + 2 : cur + 1;
    case 'P':
        if (at(cur + 1) == 'H') {
            add("F");
            return cur + 2;
        }
        add("P");
        return is(cur + 1, {"P", "B"}) ? cur + 2 : cur + 1;
    case 'Q': add("K"); return at(cur + 1) == 'Q' ? cur + 2 : cur + 1;
    // XAVIER ends this way and gets SF as primary and SFR as alternate key.
    case 'R':
        // French such as "Rogier", but not "Hochmeier".
        if (cur == last && !slavoGermanic && is(cur - 2, {"IE"}) && at(cur - 4) != 'M'
            && at(cur - 3) != 'E' && at(cur - 3) != 'A')
            add("", "R");
        else
            add("R");
        return at(cur + 1) == 'R' ? cur + 2 : cur + 1;
    case 'S':
        if (is(cur - 1, {"ISL", "YSL"}))
            return cur + 1;
        if (cur == 0 && is(cur, {"SUGAR"})) {
            add("X", "S");
            return cur + 1;
        }
        if (is(cur, {"SH"})) {
            if (is(cur + 1, {"HEIM", "HOEK", "HOLM", "HOLZ"}))
                add("S");
            else
                add("X");
            return cur + 2;
        }
        if (is(cur, {"SIO", "SIA"}) || is(cur, {"SIAN"})) {
            if (!slavoGermanic)
                add("S", "X");
            else
                add("S");
            return cur + 3;
        }
        // The alternate X brings related names together: SMITH gives SM0 and XMT, and SCHMIDT has
        // XMT as its primary key.
        if ((cur == 0 && is(cur + 1, {"M", "N", "L", "W"})) || is(cur + 1, {"Z"})) {
            add("S", "X");
            return is(cur + 1, {"Z"}) ? cur + 2 : cur + 1;
        }
        if (is(cur, {"SC"})) {
            if (at(cur + 2) == 'H') {
                if (is(cur + 3, {"OO", "ER", "EN", "UY", "ED", "EM"})) {
                    if (is(cur + 3, {"ER", "EN"}))
                        add("X", "SK");
                    else
                        add("SK");
                    return cur + 3;
                }
                if (cur == 0 && !isVowel(3) && at(3) != 'W')
                    add("X", "S");
                else
                    add("X");
                return cur + 3;
            }
            if (is(cur + 2, {"I", "E", "Y"}))
                add("S");
            else
                add("SK");
            return cur + 3;
        }
        if (cur == last && is(cur - 2, {"AI", "OI"}))
            add("", "S");
        else
            add("S");
        return is(cur + 1, {"S", "Z"}) ? cur + 2 : cur + 1;
    case 'T':
        if (is(cur, {"TION"})) {
            add("X");
            return cur + 3;
        }
        if (is(cur, {"TIA", "TCH"})) {
            add("X");
            return cur + 3;
        }
        // The digit 0 stands for the English th sound. THOMAS and names with a Dutch or German
        // beginning get a plain T instead.
        if (is(cur, {"TH"}) || is(cur, {"TTH"})) {
            if (is(cur + 2, {"OM", "AM"}) || is(0, {"VAN ", "VON "}) || is(0, {"SCH"}))
                add("T");
            else
                add("0", "T");
            return cur + 2;
        }
        add("T");
        return is(cur + 1, {"T", "D"}) ? cur + 2 : cur + 1;
    case 'V': add("F"); return at(cur + 1) == 'V' ? cur + 2 : cur + 1;
    case 'W':
        if (is(cur, {"WR"})) {
            add("R");
            return cur + 2;
        }
        // Does not return, so the rules below still see this W. For WAGNER none of them fits, and
        // the last line moves on by one after A and F were added.
        if (cur == 0 && (isVowel(cur + 1) || is(cur, {"WH"}))) {
            if (isVowel(cur + 1))
                add("A", "F");
            else
                add("A");
        }
        if ((cur == last && isVowel(cur - 1)) || is(cur - 1, {"EWSKI", "EWSKY", "OWSKI", "OWSKY"})
            || is(0, {"SCH"})) {
            add("", "F");
            return cur + 1;
        }
        if (is(cur, {"WICZ", "WITZ"})) {
            add("TS", "FX");
            return cur + 4;
        }
        return cur + 1;
    case 'X':
        if (!(cur == last && (is(cur - 3, {"IAU", "EAU"}) || is(cur - 2, {"AU", "OU"}))))
            add("KS");
        return is(cur + 1, {"C", "X"}) ? cur + 2 : cur + 1;
    case 'Z':
        if (at(cur + 1) == 'H') {
            add("J");
            return cur + 2;
        }
        if (is(cur + 1, {"ZO", "ZI", "ZA"}) || (slavoGermanic && cur > 0 && at(cur - 1) != 'T'))
            add("S", "TS");
        else
            add("S");
        return at(cur + 1) == 'Z' ? cur + 2 : cur + 1;
    // Blanks, digits, punctuation and bytes beyond ASCII add nothing, but they still separate
    // letters, so a rule for a pair does not reach across them.
    default: return cur + 1;
    }
}

} // namespace

// Appends exactly two entries without clearing the list: the primary key, then the alternate, even
// when both are equal or empty.
void doubleMetaphone(const QByteArray &word, QList<QByteArray> &keys)
{
    QByteArray primary;
    QByteArray alternate;
    Coder(word).run(&primary, &alternate);
    keys << primary << alternate;
}

QByteArray metaphoneKey(const QByteArray &word)
{
    QByteArray primary;
    Coder(word).run(&primary, nullptr);
    return primary;
}

QByteArray metaphoneOfText(const QByteArray &utf8)
{
    return metaphoneKey(foldText(utf8, SearchFold));
}

void sqlMetaphone(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // An SQL NULL arrives as a null pointer and gives the empty key, not NULL.
    const auto *text = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    if (!text) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    // This runs for every row of the register: the text is read where SQLite holds it and
    // folded into a buffer on the stack, and a text the fold leaves as it is (plain ASCII
    // without apostrophes, most names) is coded in place.
    const auto *bytes = reinterpret_cast<const char *>(text);
    // Must be asked after sqlite3_value_text(), which may convert the value; only then is this the
    // byte count of the UTF-8 text.
    const int size = sqlite3_value_bytes(argv[0]);
    QVarLengthArray<char, 256> folded;
    bool changed = false;
    // A stored value that is not UTF-8 gets the empty key; the fold must not throw through
    // SQLite's frames.
    try {
        changed = searchFoldInto(bytes, size, folded);
    } catch (const FoldError &) {
        sqlite3_result_text(context, "", 0, SQLITE_STATIC);
        return;
    }
    // Pointer and size must come from the same source: the folded buffer counts only if the fold
    // reported a change.
    Coder coder(changed ? folded.constData() : bytes, changed ? folded.size() : size);
    coder.runPrimary();
    // SQLite copies the key: no program-wide buffer that the next call would overwrite.
    sqlite3_result_text(context, coder.primaryKey(), coder.primaryKeySize(), SQLITE_TRANSIENT);
}

// Registers the function for this connection only and returns SQLite's result code.
// SQLITE_DETERMINISTIC allows its use in indexes, so a change to the coding rules makes it
// necessary to rebuild any index or stored key that was made with the old ones.
int createMetaphoneFunction(sqlite3 *db)
{
    return sqlite3_create_function(db, "metaphone", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
        sqlMetaphone, nullptr, nullptr);
}
