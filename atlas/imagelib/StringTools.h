// Byte-string helpers shared by the image library and its users.
#include "imagelib/ImagelibBuild.h"

#if (IMAGELIB_RARO3Z && !defined(IMAGELIB_STRINGTOOLS_R3Z))                                        \
    || (!IMAGELIB_RARO3Z && !defined(IMAGELIB_STRINGTOOLS_PLAIN))
#if IMAGELIB_RARO3Z
#define IMAGELIB_STRINGTOOLS_R3Z
#else
#define IMAGELIB_STRINGTOOLS_PLAIN
#endif

#include <iosfwd>
#include <string>
#include <vector>

// The guard above has one name for each setting of IMAGELIB_RARO3Z, so a source file can include
// this header once under either setting and get both sets of declarations.
IMAGELIB_NS_BEGIN

// Splitting functions append to pieces and return its size afterwards.
int SplitString(const std::string &text, std::vector<std::string> &pieces, char separator);
// The brackets do not appear in the pieces.
int SplitOutsideBrackets(const std::string &text, std::vector<std::string> &pieces, char separator,
    char opening, char closing);
// Splits text whose protected separators were replaced by '*' and turns every '*' of every
// piece back into the separator (the quote- and bracket-aware splits end here).
int SplitMarkedPieces(const std::string &marked, std::vector<std::string> &pieces, char separator);
// False when c does not occur; left and right are then untouched.
bool SplitAtFirst(const std::string &text, std::string &left, std::string &right, char c);
std::string TrimString(const std::string &text, const std::string &set);
std::string SpanOfChars(const std::string &text, const std::string &set);
// Both list versions work in place and keep strings that become empty, so indexes stay valid and
// the result is the unchanged size.
int TrimStrings(std::vector<std::string> &strings, const std::string &set);
int SpanOfCharsEach(std::vector<std::string> &strings, const std::string &set);
bool GetLineNoCR(std::istream &in, std::string &line);
std::string StripExtension(const std::string &text);
std::string TextBeforeLast(const std::string &text, char c);
// The suffix comes on top of maximum: "abcdef" with ".." and 4 gives "abcd..".
std::string TruncateBytes(const std::string &text, const std::string &suffix, size_t maximum);
// Throw std::out_of_range for a position beyond the text.
std::string SubstrFrom(const std::string &text, size_t position);
std::string LastChars(const std::string &text, size_t count);

#if !IMAGELIB_RARO3Z
std::string TrimBlanks(const std::string &text);
bool IsBlank(char c);
bool CompareTexts(const char *a, const char *b);
// Like TruncateBytes, but maximum counts characters, and the suffix is added only when something
// was cut off.
std::string TruncateChars(const std::string &text, const std::string &suffix, size_t maximum);
#else
std::string JoinStrings(const std::vector<std::string> &strings, char separator);
// The suffix brings its own dot: "map.png" with ".jpg" gives "map.jpg". A text without a dot just
// gets the suffix appended.
std::string ReplaceExtension(const std::string &text, const std::string &suffix);
// Includes the dot, as in ".png"; empty when there is none.
std::string ExtensionOf(const std::string &text);
std::string PathFolder(const std::string &text);
std::string PathFolderOrSelf(const std::string &text);
std::string PathFileName(const std::string &text);
void ToUpperInPlace(std::string &text);
std::string ToUpperCopy(const std::string &text);
// False for an empty part, unlike std::string::find, which would find it at once.
bool ContainsNoCase(const std::string &text, const std::string &part);
void StripLeadingChar(std::string &text, char c);
std::string HardWrap(const std::string &text, size_t width);
std::string WordWrap(const std::string &text, size_t width);
int SplitByString(
    const std::string &text, std::vector<std::string> &pieces, const std::string &delimiter);
// An empty from leaves the text as it is and returns 1.
int ReplaceAll(std::string &text, const std::string &from, const std::string &to);
int SplitAfterAnyOf(
    const std::string &text, std::vector<std::string> &pieces, const std::string &set);
// Text that does not start with a number gives 0, so the caller cannot tell it from a real 0.
float StringToFloat(const std::string &text);
int StringToInt(const std::string &text);
bool StringToBool(const std::string &text);
#endif

IMAGELIB_NS_END

#endif
