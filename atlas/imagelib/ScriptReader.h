// Reads a line-oriented script into token records, following "$INCLUDE" lines and dropping
// "#" comments and "/*" ... "*/" blocks.
#pragma once

#include <list>
#include <string>
#include <vector>

struct ScriptLine
{
    std::vector<std::string> tokens;
    int line = 0; // line number in its own file
    std::string file; // the path as it was given
};

// Appends the records of path and of every file it includes; returns the number of records
// the list holds, or -1 after a malformed include line (the list keeps what was read).
// A file that is already being read is not included again.
int ReadScriptFile(std::list<ScriptLine> &lines, const std::string &path, char separator);
void PrintTokens(const std::vector<std::string> &tokens);
