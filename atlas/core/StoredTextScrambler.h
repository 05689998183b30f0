#ifndef STOREDTEXTSCRAMBLER_H
#define STOREDTEXTSCRAMBLER_H

#include <QByteArray>

class QSettings;

// Reversible scrambling of short stored texts into upper-case hexadecimal digits, so a
// value in the settings file is not readable at sight. Not encryption.
QByteArray scrambleText(const QByteArray &plain, const QByteArray &key);
QByteArray unscrambleText(const QByteArray &scrambled, const QByteArray &key);

// The key the proxy settings scramble with: the setting "proxy/ScramblerKey", else the
// program's default, so values stored before stay readable.
QByteArray defaultScramblerKey();
QByteArray scramblerKey(const QSettings &settings);

#endif // STOREDTEXTSCRAMBLER_H
