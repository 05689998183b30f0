// Text helpers of the image-wheel library for 8-bit paths and lists, in their own namespace:
// the image library has helpers of the same names that differ in detail.
#pragma once

#include <string>
#include <vector>

namespace TSVK {

// Without any "." in path: path + "." + ext; else the part before the last "." followed
// directly by ext (so ext may bring its own dot).
std::string ChangeExtension(const std::string &path, const std::string &ext);
// The part before the last c; empty when c does not occur.
std::string TextBeforeLast(const std::string &text, char c);
// The part before the last c; the whole text when c does not occur.
std::string TextBeforeLastOrAll(const std::string &text, char c);
// Case-sensitive; false for a text shorter than the suffix.
bool EndsWith(const std::string &text, const std::string &suffix);
// When c occurs, appends every piece between occurrences (empty ones and the last included)
// to pieces; otherwise appends nothing. Returns the size of pieces.
int SplitAtChar(const std::string &text, std::vector<std::string> &pieces, char c);

} // namespace TSVK
