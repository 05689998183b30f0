// German names of the two-letter country codes that the data server's town records carry.
#pragma once

#include <string>

// The country's German name in Latin-1, or "???" for an unknown code. Only the first two
// characters of the code count; a shorter text is unknown.
std::string GetCountryName(const char *code);
