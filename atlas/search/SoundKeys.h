#pragma once

#include <QByteArray>
#include <QList>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_value;

// Sound keys for the register search, taken from the text after the search fold. Both are
// byte strings of ASCII upper-case letters and digits.

// Soundex: a letter and three digits, "Z000" for a text without letters.
void soundexCode(const char *text, char code[5], int table);
QByteArray soundexOfText(const QByteArray &utf8);
QByteArray soundexString(const QByteArray &text, int table);
QByteArray soundexOfTextString(const QByteArray &utf8);
QByteArray soundexSample();
void sqlSoundex(sqlite3_context *context, int argc, sqlite3_value **argv);
void createSoundexFunction(sqlite3 *db);

// Double Metaphone: primary and alternate key, each at most MetaphoneKeyLength characters.
enum { MetaphoneKeyLength = 32 };
void doubleMetaphone(const QByteArray &word, QList<QByteArray> &keys);
QByteArray metaphoneKey(const QByteArray &word);
QByteArray metaphoneOfText(const QByteArray &utf8);
void sqlMetaphone(sqlite3_context *context, int argc, sqlite3_value **argv);
int createMetaphoneFunction(sqlite3 *db);
