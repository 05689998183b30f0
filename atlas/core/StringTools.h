#ifndef CORE_STRINGTOOLS_H
#define CORE_STRINGTOOLS_H

// The application core's string tools: the image library's plain set and two more. The core and
// the image library end up in one library, so the core reuses the plain set instead of compiling
// it a second time (which would define every function twice).
#include "imagelib/StringTools.h"

#include <string>
#include <vector>

// As SplitOutsideBrackets with one quote character that toggles "inside"; the quotes stay in
// the pieces. Appends to pieces and returns its size afterwards.
int SplitOutsideQuotes(
    const std::string &text, std::vector<std::string> &pieces, char separator, char quote);
std::string CopyString(const std::string &text);

#endif
