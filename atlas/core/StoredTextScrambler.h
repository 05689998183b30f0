#ifndef STOREDTEXTSCRAMBLER_H
#define STOREDTEXTSCRAMBLER_H

#include <QByteArray>

// Reversible scrambling of short stored texts into upper-case hexadecimal digits, so a
// value in the settings file is not readable at sight. Not encryption.
QByteArray scrambleText(const QByteArray &plain, const QByteArray &key);
QByteArray unscrambleText(const QByteArray &scrambled, const QByteArray &key);

// The key every stored text of the program is scrambled with (the proxy password, the coach
// link's user): the setting "ScramblerKey" of the group "proxy" at the top of the program's
// settings file, else the program's default, so values stored before stay readable.
QByteArray defaultScramblerKey();
QByteArray scramblerKey();

#endif // STOREDTEXTSCRAMBLER_H
