#pragma once
// Hexadecimal digits, the reversible scrambler of the account and proxy settings files,
// percent-encoding of query values and the "0x" escaping of map file names.

#include <string>

class CConfig;

const char *ByteToHex(unsigned char byte);
int HexDigitValue(char c);
int HexPairValue(char high, char low);

char *ScrambleBytes(const char *text, const char *key);
std::string ScrambleString(const std::string &text, const std::string &key);
char *UnscrambleBytes(const char *code, const char *key);
std::string UnscrambleString(const std::string &code, const std::string &key);

// The key of the settings files. It is a setting ("SETTINGSKEY" in the installation's
// configuration) so an installation can choose its own; the built-in value is the default.
const std::string &SettingsScrambleKey();
void SetSettingsScrambleKey(const std::string &key);
const char *DefaultSettingsScrambleKey();
void LoadSettingsScrambleKey(const CConfig &config);

std::string UrlEncode(const char *text);
std::string UrlEncodeSpaces(const char *text, const char *spaceText);
void EscapeFileName(const char *text, std::string *out);
void UnescapeFileName(const char *text, std::string *out);

void HexToBytes8(const char *text, unsigned char *out);
unsigned int HexToUInt32(const char *text, int digits);
unsigned int ParseHexNumber(const char *text);
