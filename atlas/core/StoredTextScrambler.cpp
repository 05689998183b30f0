/*
 * Turns text into hexadecimal digits and back by XOR with a repeating key and a random start byte.
 * The start byte goes out as the first digit pair, so unscrambleText can read it and undo
 * scrambleText, given the same key. Both walk the key with a fresh KeyCursor, which keeps them in
 * step byte for byte. scramblerKey supplies the key from the settings or the built-in default.
 */
#include "core/StoredTextScrambler.h"

#include "core/Settings.h"

#include <cstdlib>

namespace {

const char hexDigits[] = "0123456789ABCDEF";

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// The key ends at its first zero byte and repeats as often as needed.
class KeyCursor
{
public:
    explicit KeyCursor(const QByteArray &key)
        : m_key(key.left(key.indexOf('\0') < 0 ? key.size() : key.indexOf('\0')))
    {
    }
    unsigned char next()
    {
        // With an empty key the text is XORed with the start byte alone.
        if (m_key.isEmpty())
            return 0;
        const auto b = static_cast<unsigned char>(m_key.at(m_position));
        m_position = (m_position + 1 < m_key.size()) ? m_position + 1 : 0;
        return b;
    }

private:
    QByteArray m_key;
    int m_position = 0;
};

void appendHex(QByteArray &out, unsigned char b)
{
    out += hexDigits[b >> 4];
    out += hexDigits[b & 0xF];
}

} // namespace

QByteArray scrambleText(const QByteArray &plainText, const QByteArray &key)
{
    // The text is cut at its first zero byte because unscrambleText takes a decoded zero as the
    // end.
    const int end = plainText.indexOf('\0');
    const QByteArray plain = end < 0 ? plainText : plainText.left(end);
    if (plain.isEmpty())
        return QByteArray();

    const int r = std::rand() % 32768;
    // The remainder keeps the top of the range within a byte: r = 32767 gives 256, which becomes
    // 0.
    const auto start = static_cast<unsigned char>(int(double(r) / 32767.0 * 256.0) % 256);
    QByteArray out;
    out.reserve(2 + 2 * plain.size());
    appendHex(out, start);
    KeyCursor cursor(key);
    // With key "ab" and start 0x10, "Hi" becomes "10391B": 0x48 ^ 0x61 ^ 0x10 is 0x39, and 0x69 ^
    // 0x62 ^ 0x10 is 0x1B.
    for (const char c : plain)
        appendHex(
            out, static_cast<unsigned char>(start ^ cursor.next() ^ static_cast<unsigned char>(c)));
    return out;
}

QByteArray unscrambleText(const QByteArray &scrambled, const QByteArray &key)
{
    if (scrambled.size() < 2)
        return QByteArray();
    const int start = digitValue(scrambled.at(0)) * 16 + digitValue(scrambled.at(1));
    QByteArray plain;
    KeyCursor cursor(key);
    // An unpaired last digit reads as if followed by "0"; nothing beyond the text is read.
    for (int i = 2; i < scrambled.size(); i += 2) {
        const int low = i + 1 < scrambled.size() ? digitValue(scrambled.at(i + 1)) : 0;
        const int v = digitValue(scrambled.at(i)) * 16 + low;
        const char b = static_cast<char>(v ^ start ^ cursor.next());
        if (b == '\0')
            break;
        plain += b;
    }
    return plain;
}

QByteArray defaultScramblerKey()
{
    return QByteArrayLiteral(
        "5E0C7A1D-93B4-4F62-8A17-2C6D0F4B9E38-B71F3C58-0D2A-4E96-A5C3-68F1E7240B9D");
}

QByteArray scramblerKey()
{
    // A store of its own on the top level: one opened on a group would look for the key there.
    const Settings top;
    const QByteArray key
        = top.value(QStringLiteral("proxy/ScramblerKey"), defaultScramblerKey()).toByteArray();
    // A setting that is present but empty counts as missing.
    return key.isEmpty() ? defaultScramblerKey() : key;
}
