/*
 * Turns text into a four-character Soundex code and offers this to SQL as soundex(). sqlSoundex
 * passes its argument to soundexOfText, which folds it, and soundexCode then walks the folded text
 * once, looking letters up in one of two code tables. "Z000" is the result for null or letterless
 * input.
 */
#include "search/SoundKeys.h"

#include "core/TextUtils.h"
#include "search/FoldText.h"

#include <sqlite3.h>

#include <cstring>

namespace {

inline bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Code of the letters at text, -1 when there is none; len receives the matched length.
int lookup(const char *text, const CodeTableEntry *table, int &len)
{
    const char *position = text;
    int code = -1;
    if (!matchCodeTable(table, &position, &code))
        return -1;
    len = int(position - text);
    return code;
}

} // namespace

void soundexCode(const char *text, char code[5], int table)
{
    std::memcpy(code, "Z000", 5);
    const CodeTableEntry *t = table == 1 ? soundexVariantCodeTable : soundexCodeTable;
    const char *s = text;
    while (*s && !isAsciiLetter(*s))
        ++s;
    if (!*s)
        return;
    code[0] = *s >= 'a' && *s <= 'z' ? char(*s - 'a' + 'A') : *s;
    // lookup leaves len alone when nothing matches, so a first letter without a code still
    // advances by one.
    int len = 1;
    int lastCode = lookup(s, t, len);
    s += len;
    int place = 1;
    // A code 0 writes nothing but replaces lastCode, so equal codes on both sides of it are both
    // written: codes 2, 2, 0, 2, 5 give the letter and "250". Characters without a code leave
    // lastCode as it is. Places not reached keep the zeros copied at the start.
    while (place < 4 && *s) {
        const int c = lookup(s, t, len);
        if (c < 0) {
            ++s;
            continue;
        }
        s += len;
        if (c == lastCode)
            continue;
        lastCode = c;
        if (c != 0)
            code[place++] = char('0' + c);
    }
}

QByteArray soundexString(const QByteArray &text, int table)
{
    char code[5];
    soundexCode(text.constData(), code, table);
    return QByteArray(code, 4);
}

QByteArray soundexOfText(const QByteArray &utf8)
{
    if (utf8.isNull())
        return QByteArrayLiteral("Z000");
    return soundexString(foldText(utf8, SearchFold), 0);
}

QByteArray soundexOfTextString(const QByteArray &utf8)
{
    return soundexOfText(utf8);
}

QByteArray soundexSample()
{
    return QByteArrayLiteral("B650");
}

void sqlSoundex(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *text = argc > 0 ? sqlite3_value_text(argv[0]) : nullptr;
    QByteArray code = QByteArrayLiteral("Z000");
    if (text) {
        // A FoldError must not pass through SQLite's C code, so text that cannot be folded gets
        // the same code as NULL.
        try {
            code = soundexOfText(
                QByteArray(reinterpret_cast<const char *>(text), sqlite3_value_bytes(argv[0])));
        } catch (const FoldError &) {
            code = QByteArrayLiteral("Z000");
        }
    }
    // SQLite copies the code: no program-wide buffer that the next call would overwrite.
    sqlite3_result_text(context, code.constData(), 4, SQLITE_TRANSIENT);
}

void createSoundexFunction(sqlite3 *db)
{
    if (sqlite3_create_function(db, "soundex", 1, SQLITE_ANY, nullptr, sqlSoundex, nullptr, nullptr)
        != SQLITE_OK)
        (void)sqlite3_errmsg(db);
}
