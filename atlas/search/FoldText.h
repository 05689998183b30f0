#pragma once

#include <QList>
#include <QVarLengthArray>

#include <stdexcept>

class QByteArray;

// Folds that make ways of writing a name compare equal. Both work on UTF-8 and never change
// case. Mode 0 (search): accents to base letters (umlauts kept), odd spaces and dashes plain,
// apostrophes deleted, ligatures expanded. Mode 1 (typographic): apostrophes to U+2019, dashes
// and spaces plain, ligatures expanded. Any other mode gives the empty text.
enum FoldMode { SearchFold = 0, TypographicFold = 1 };

// Thrown for text that is not well-formed UTF-8 (an incomplete sequence at the very end is
// dropped instead). Never let it cross a C callback.
class FoldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

QByteArray foldText(const QByteArray &utf8, int mode);
// The search fold into a buffer of the caller, for the SQL function that folds every row. False
// (and out empty) when the text is one the fold leaves as it is; throws as foldText does.
bool searchFoldInto(const char *utf8, int size, QVarLengthArray<char, 256> &out);
void ensureFoldTables();

// Helpers of the fold module that the search does not use.
int utf8SequenceLength(unsigned char byte);
QList<unsigned int> decodeUtf8(const QByteArray &utf8);
QByteArray toUpperAscii(const QByteArray &text);
