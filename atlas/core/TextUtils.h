#ifndef TEXTUTILS_H
#define TEXTUTILS_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Stores the text when a place is given; always false, so failures read as one statement.
bool setErrorText(QString *place, const QString &text);

QString filterCharacters(const QString &text, const QString &allowed);
QString obfuscateEmail(const QString &text);
QString wordWrap(
    const QString &text, int width, const QString &separator, const QString &lineBreak);

QString toHexText(const QByteArray &bytes);
bool isHexText(const QString &text);
QStringList toStringList(const char *const *strings, int count);

QString quoteText(const QString &text);
QString unquoteText(const QString &text, bool *ok = nullptr);
QString joinArguments(const QStringList &arguments);
QStringList splitArguments(const QString &line, bool *ok = nullptr);
QHash<QString, QString> parseKeyValues(const QString &line, bool *ok = nullptr);

// One entry of a letter code table; an entry with a negative code ends the table.
struct CodeTableEntry
{
    const char *text;
    int code;
};

// Looks up the letter or letter group at *position; on a match stores its code, moves
// the position past it and returns true.
bool matchCodeTable(const CodeTableEntry *table, const char **position, int *code);

// The register search's Soundex tables: the plain one and the variant with "ch".
extern const CodeTableEntry soundexCodeTable[];
extern const CodeTableEntry soundexVariantCodeTable[];

#endif // TEXTUTILS_H
