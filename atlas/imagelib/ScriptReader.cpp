/*
 * Reads a script into a flat list of token lines, each with its file and line number.
 * ReadScriptFile starts readOne, which goes through the file byte by byte and calls itself for
 * $INCLUDE, so included lines land in the list where the include stands. The chain of open files
 * is shared by these calls to detect cycles.
 */
#include "imagelib/ScriptReader.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits.h>

namespace {

// Gives one spelling per file, so that a cycle is found even through links or relative paths. A
// path that cannot be resolved is used as it is.
std::string canonical(const std::string &path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// false after a malformed include line.
bool readOne(std::list<ScriptLine> &lines, const std::string &path, char separator,
    std::vector<std::string> &openFiles)
{
    FILE *file = fopen(path.c_str(), "rb");
    if (!file) {
        std::cout << "***** cannot open " << path << std::endl;
        return true;
    }
    const std::string key = canonical(path);
    for (const std::string &open : openFiles) {
        if (open == key) {
            std::cout << "***** include cycle " << path << std::endl;
            fclose(file);
            return true;
        }
    }
    // Holds only the files now being read and is popped at the end, so a script may be included
    // twice in a row but not from within itself.
    openFiles.push_back(key);

    std::string token;
    std::vector<std::string> tokens;
    bool inBlock = false;
    int lineNo = 1;
    bool ok = true;
    int c;
    while (ok && (c = fgetc(file)) != EOF) {
        if (c == '#') {
            while ((c = fgetc(file)) != EOF && c != '\n' && c != '\r' && c != 0) { }
            if (c == EOF)
                break;
            ++lineNo;
            continue;
        }
        if (c == '\r' || c == 0)
            continue;
        if (c == '\n') {
            // An empty last token is dropped, but empty ones between separators count: two tabs
            // between a and b give three tokens.
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
            if (!tokens.empty()) {
                const std::string &first = tokens[0];
                if (inBlock) {
                    // Block marks work only as the whole first token of a line.
                    if (first == "*/")
                        inBlock = false;
                } else if (first == "/*") {
                    inBlock = true;
                } else if (first != "$INCLUDE") {
                    lines.push_back(ScriptLine {tokens, lineNo, path});
                } else if (tokens.size() != 2) {
                    std::cout << "****** wrong include parameter count " << lineNo << std::endl;
                    // Reported to the caller: a library never ends the program over one script.
                    ok = false;
                } else {
                    // The path is used as written, not relative to the including script. A missing
                    // include is reported and skipped; a malformed one stops the whole chain.
                    ok = readOne(lines, tokens[1], separator, openFiles);
                }
                tokens.clear();
            }
            ++lineNo;
            continue;
        }
        if (c == separator) {
            tokens.push_back(token);
            token.clear();
            continue;
        }
        token += char(c);
    }
    fclose(file);
    openFiles.pop_back();
    return ok;
}

} // namespace

// The count includes lines that were in the list before the call. After -1, the lines read up to
// the failure remain in it.
int ReadScriptFile(std::list<ScriptLine> &lines, const std::string &path, char separator)
{
    std::vector<std::string> openFiles;
    if (!readOne(lines, path, separator, openFiles))
        return -1;
    return int(lines.size());
}

void PrintTokens(const std::vector<std::string> &tokens)
{
    std::cout << tokens.size() << ' ';
    for (const std::string &t : tokens)
        std::cout << t << ' ';
    std::cout << '-' << std::endl;
}
