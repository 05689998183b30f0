// UTF-8 and Windows-1252 conversions of the 3D terrain engine's text drawing.
#pragma once

#include <cstddef>
#include <string>

namespace RAro3Z {

int Utf8SequenceLength(unsigned char lead);
// Decodes the sequence at text; length receives 1 to 4, or 0 for a byte that starts none.
unsigned Utf8Decode(const char *text, int *length);
// Characters Windows-1252 cannot hold are dropped and counted.
std::string Utf8ToAnsi(const std::string &utf8, int *dropped = nullptr);
std::string AnsiToUtf8(const char *ansi);
std::string UmlautsToAscii(const char *text, size_t length);

} // namespace RAro3Z
