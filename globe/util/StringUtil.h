#pragma once
// Byte-string helpers and text/number conversions used throughout the globe.

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

bool SplitAtFirst(const std::string &text, std::string *left, std::string *right, char c);
std::string TrimString(const std::string &text, const std::string &set);
std::string SpanFirstLastOf(const std::string &text, const std::string &set);
void TrimAll(std::vector<std::string> *items, const std::string &set);
int SpanAll(std::vector<std::string> *items, const std::string &set);
int GetLineNoCR(std::istream &in, std::string *line);
std::string FilterChars(const std::string &text, const std::string &set);
std::string ReplaceUmlauts(const std::string &text);
void FoldUmlaut(char *c, bool upper);
bool CompareUmlautLess(const std::string &a, const std::string &b, bool upper);
std::string StripExtension(const std::string &text);
std::string StripAfterLast(const std::string &text, char c);
std::string TruncateWithSuffix(const std::string &text, const std::string &suffix, size_t n);
std::string TruncateUtf8(const std::string &text, const std::string &suffix, int maxChars);
std::string SubstrFrom(const std::string &text, size_t offset);
std::string RightChars(const std::string &text, size_t n);
bool IsBlank(char c);
std::string TrimBlanks(const std::string &text);
// Every CR and LF as a blank, so a name or value written to a line-based file stays one line.
std::string LineBreaksToBlanks(const std::string &text);
int SplitString(const std::string &text, std::vector<std::string> *out, char sep);
// Lines of a reply or file in memory, appended to out: a line ends at CR or LF alone, as the
// line reader ends them; text after the last break is no line.
void SplitLines(const char *data, int size, std::vector<std::string> *out);
int SplitOutsideBrackets(
    const std::string &text, std::vector<std::string> *out, char sep, char open, char close);
int SplitAtAnyOf(const std::string &text, std::vector<std::string> *out, const std::string &set);
int ExtractTokens(const std::string &text, std::vector<std::string> *out, const std::string &set);

struct SNameValuePair
{
    const char *mName;
    int mValue;
};
// The table ends with a null name.
void FillNameMaps(std::map<std::string, int> *nameMap, std::map<int, std::string> *valueMap,
    const SNameValuePair *table);

// Second group: the same helpers as kept by the scene code; TrimChars drops one-character
// results.
std::string TrimChars(const std::string &text, const std::string &set);
int SplitStringAt(const std::string &text, std::vector<std::string> *out, char sep);

double StringToDouble(const std::string &text);
double StringToDoublePrec(const std::string &text, int precision);
float StringToFloat(const std::string &text);
int StringToInt(const std::string &text);
unsigned int StringToUInt(const std::string &text);
std::string DoubleToString(float value);
void StringToDoubleArray(const std::string &text, double *values, int count);
void StringToFloatArray(const std::string &text, float *values, int count);

// Decimal number in the classic locale, general format with six significant digits.
std::string FormatGeneral(double value);
