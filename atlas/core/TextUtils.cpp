/*
 * Converts, checks and takes apart short texts, from filtering and wrapping to argument lines and
 * code tables. The quoting functions build on each other: joinArguments writes with quoteText,
 * while splitArguments and parseKeyValues step an index through the line, cut out a quoted item
 * with collectQuoted and let unquoteText check and decode it. These readers report failure through
 * an ok pointer that may be null, and then return an empty result. matchCodeTable stands apart and
 * works on byte strings with the constant tables at the end.
 */
#include "core/TextUtils.h"

// The constant false lets a failing function end with "return setErrorText(place, text)"; a null
// place drops the text.
bool setErrorText(QString *place, const QString &text)
{
    if (place)
        *place = text;
    return false;
}

QString filterCharacters(const QString &text, const QString &allowed)
{
    QString result = text;
    for (const QChar c : text) {
        // One call removes every occurrence, so a repeated character finds nothing left to remove.
        // The loop runs over text, not over the copy that shrinks.
        if (!allowed.contains(c))
            result.remove(c);
    }
    return result;
}

QString obfuscateEmail(const QString &text)
{
    QString result = text;
    result.replace(QChar(64), QStringLiteral(" at "));
    result.replace(QLatin1Char('.'), QStringLiteral(" dot "));
    return result;
}

// Breaks only at separators, so a word longer than width stays whole. With width 5, a blank as
// separator and "\n" as break, "aa bb cc" becomes "aa bb \ncc": room goes 5, 2, -1, and -1 is too
// little for "cc". The separator before a break is kept.
QString wordWrap(const QString &text, int width, const QString &separator, const QString &lineBreak)
{
    if (text.size() < width)
        return text;
    // An empty separator would never move on; treat the text as one word.
    if (separator.isEmpty())
        return text.trimmed();

    QString result;
    int position = 0;
    int room = width;
    while (position < text.size()) {
        int next = text.indexOf(separator, position);
        if (next < 0)
            next = text.size();
        const int wordLength = next - position;
        if (room < wordLength) {
            result += lineBreak;
            room = width;
        }
        // After the last word this asks for more than is left; midRef clips it, and position then
        // lies past the end, which stops the loop.
        result += text.midRef(position, wordLength + separator.size());
        position += wordLength + separator.size();
        room -= wordLength + separator.size();
    }
    return result.trimmed();
}

QString toHexText(const QByteArray &bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    QString result;
    result.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte above 127 would be negative and index before the table
        // without this cast.
        const auto b = static_cast<unsigned char>(c);
        result += QLatin1Char(digits[b >> 4]);
        result += QLatin1Char(digits[b & 0xF]);
    }
    return result;
}

// Accepts both cases of the letters. An empty text passes, and so does an odd number of digits.
bool isHexText(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.toUpper().unicode();
        if (u > 255)
            return false;
        if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F')))
            return false;
    }
    return true;
}

// A null array or entry gives a null string, so the list still has count entries and indexes match
// the array.
QStringList toStringList(const char *const *strings, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << (strings && strings[i] ? QString::fromLatin1(strings[i]) : QString());
    return list;
}

QString quoteText(const QString &text)
{
    QString result;
    result.reserve(text.size() + 2);
    result += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            result += QLatin1Char('\\');
        result += c;
    }
    result += QLatin1Char('"');
    return result;
}

namespace {

bool closingQuoteEscaped(const QString &text)
{
    // The closing quote is escaped by an odd run of backslashes before it: each pair is one
    // literal backslash.
    int backslashes = 0;
    // Starts just before the closing quote and stops short of index 0, the opening quote.
    for (int i = text.size() - 2; i > 0 && text.at(i) == QLatin1Char('\\'); --i)
        ++backslashes;
    return backslashes % 2 == 1;
}

// Collects a quoted item starting at position (a double quote); returns false at a
// trailing backslash. The position ends after the closing quote or at the end.
bool collectQuoted(const QString &line, int *position, QString *raw)
{
    int i = *position;
    raw->clear();
    *raw += line.at(i++);
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= line.size())
                return false;
            *raw += c;
            *raw += line.at(i + 1);
            // Steps over the escaped character too, so an escaped quote does not end the item.
            i += 2;
            continue;
        }
        *raw += c;
        ++i;
        if (c == QLatin1Char('"'))
            break;
    }
    *position = i;
    // Also reached when the line ends without a closing quote; unquoteText then rejects the
    // collected text.
    return true;
}

void skipSpace(const QString &line, int *position)
{
    while (*position < line.size() && line.at(*position).isSpace())
        ++*position;
}

} // namespace

QString unquoteText(const QString &text, bool *ok)
{
    const bool valid = text.size() >= 2 && text.startsWith(QLatin1Char('"'))
        && text.endsWith(QLatin1Char('"')) && !closingQuoteEscaped(text);
    if (!valid) {
        if (ok)
            *ok = false;
        return QString();
    }
    QString result;
    const int end = text.size() - 1;
    for (int i = 1; i < end; ++i) {
        // Drops the backslash and takes the next character as it is, whatever it is: \n gives n,
        // not a line break.
        if (text.at(i) == QLatin1Char('\\') && i + 1 < end)
            ++i;
        result += text.at(i);
    }
    if (ok)
        *ok = true;
    return result;
}

QString joinArguments(const QStringList &arguments)
{
    QStringList parts;
    for (const QString &argument : arguments) {
        if (argument.contains(QLatin1Char('"')) || argument.contains(QLatin1Char('\\'))
            || argument.contains(QLatin1Char(' ')))
            parts << quoteText(argument);
        else
            parts << argument;
    }
    return parts.join(QLatin1Char(' '));
}

// A quote counts only at the start of an argument: a"b c" gives a"b and c". Text right after a
// closing quote starts a new argument, so "a b"c gives two. One bad quoted item discards the whole
// result.
QStringList splitArguments(const QString &line, bool *ok)
{
    QStringList result;
    int i = 0;
    skipSpace(line, &i);
    while (i < line.size()) {
        if (line.at(i) == QLatin1Char('"')) {
            QString raw;
            bool unquoted = false;
            QString argument;
            if (collectQuoted(line, &i, &raw))
                argument = unquoteText(raw, &unquoted);
            if (!unquoted) {
                if (ok)
                    *ok = false;
                return QStringList();
            }
            result << argument;
        } else {
            const int start = i;
            while (i < line.size() && !line.at(i).isSpace())
                ++i;
            result << line.mid(start, i - start);
        }
        skipSpace(line, &i);
    }
    if (ok)
        *ok = true;
    return result;
}

// Reads a=1 b="x y" c as a with 1, b with x y and c with an empty value. No blanks may stand
// around "=", since a blank ends the key as well as an unquoted value.
QHash<QString, QString> parseKeyValues(const QString &line, bool *ok)
{
    QHash<QString, QString> result;
    int i = 0;
    skipSpace(line, &i);
    while (i < line.size()) {
        const int keyStart = i;
        while (i < line.size() && line.at(i) != QLatin1Char('=') && !line.at(i).isSpace())
            ++i;
        const QString key = line.mid(keyStart, i - keyStart);
        QString value;
        if (i < line.size() && line.at(i) == QLatin1Char('=')) {
            ++i;
            if (i < line.size() && line.at(i) == QLatin1Char('"')) {
                QString raw;
                bool unquoted = false;
                if (collectQuoted(line, &i, &raw))
                    value = unquoteText(raw, &unquoted);
                if (!unquoted) {
                    if (ok)
                        *ok = false;
                    return QHash<QString, QString>();
                }
            } else {
                const int valueStart = i;
                while (i < line.size() && !line.at(i).isSpace())
                    ++i;
                value = line.mid(valueStart, i - valueStart);
            }
        }
        // A repeated key keeps its last value. Each round consumes at least one key character or
        // the "=", so the loop always moves on.
        result.insert(key, value);
        skipSpace(line, &i);
    }
    if (ok)
        *ok = true;
    return result;
}

namespace {

inline bool isAsciiLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Folds only A to Z, independent of the locale; other bytes stay as they are.
inline unsigned char lowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

} // namespace

// Tries the entries in table order and takes the first whose whole text starts the input, ignoring
// ASCII case. The table must end with a negative code, or the search runs past it. Position and
// code change only on a match, so a caller can test another table from the same place.
bool matchCodeTable(const CodeTableEntry *table, const char **position, int *code)
{
    const auto *text = reinterpret_cast<const unsigned char *>(*position);
    if (!text || !isAsciiLetter(*text))
        return false;
    for (const CodeTableEntry *entry = table; entry->code >= 0; ++entry) {
        const auto *pattern = reinterpret_cast<const unsigned char *>(entry->text);
        int n = 0;
        // The text's terminating zero never equals a pattern byte, so a short text stops here.
        while (pattern[n] && lowerAscii(text[n]) == lowerAscii(pattern[n]))
            ++n;
        // Requiring n > 0 keeps an empty pattern from matching without moving the position.
        if (n > 0 && !pattern[n]) {
            *code = entry->code;
            *position += n;
            return true;
        }
    }
    return false;
}

const CodeTableEntry soundexCodeTable[]
    = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}, {"e", 0}, {"f", 1}, {"g", 2}, {"h", 0}, {"i", 0},
        {"j", 2}, {"k", 2}, {"l", 4}, {"m", 5}, {"n", 5}, {"o", 0}, {"p", 1}, {"q", 2}, {"r", 6},
        {"s", 2}, {"t", 3}, {"u", 0}, {"v", 1}, {"w", 0}, {"x", 2}, {"y", 0}, {"z", 2}, {"", -1}};

// "ch" must stay ahead of "c", as the first match wins: "Chr" gives 7 and moves two bytes here,
// but 2 and one byte with soundexCodeTable.
const CodeTableEntry soundexVariantCodeTable[] = {{"ch", 7}, {"a", 0}, {"b", 1}, {"c", 2}, {"d", 3},
    {"e", 0}, {"f", 1}, {"g", 2}, {"h", 0}, {"i", 0}, {"j", 0}, {"k", 2}, {"l", 4}, {"m", 5},
    {"n", 5}, {"o", 0}, {"p", 1}, {"q", 2}, {"r", 6}, {"s", 2}, {"t", 3}, {"u", 0}, {"v", 1},
    {"w", 1}, {"x", 2}, {"y", 0}, {"z", 2}, {"", -1}};
