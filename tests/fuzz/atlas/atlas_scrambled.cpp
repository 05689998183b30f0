// Scrambled stored texts: the first byte gives the key's length, the key follows, the rest is
// the scrambled text. What unscrambles must scramble back to a text that unscrambles the same.
#include "FuzzSupport.h"
#include "core/StoredTextScrambler.h"

#include <QByteArray>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t keyLength = std::min<size_t>(data[0], size - 1);
    const QByteArray key(reinterpret_cast<const char *>(data + 1), int(keyLength));
    const QByteArray text(
        reinterpret_cast<const char *>(data + 1 + keyLength), int(size - 1 - keyLength));
    const QByteArray plain = unscrambleText(text, key);
    const QByteArray plainKey = key.left(key.indexOf('\0'));
    if (!plainKey.isEmpty() && !plain.contains('\0')
        && unscrambleText(scrambleText(plain, key), key) != plain)
        std::abort();
    return 0;
}
