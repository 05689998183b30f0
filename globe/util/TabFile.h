#pragma once
// Text files of name/value pairs, one pair per line with a tab between name and value.
// Every call opens and closes the file; nothing is cached.

#include <functional>
#include <string>
#include <vector>

using TabTable = std::vector<std::vector<std::string>>;

// Hands each line of the file, split at tabs, to the visitor until it returns false; the last
// line counts even without a line break after it, as hand-edited files often end that way.
// False when the file cannot be opened.
bool ForEachTabLine(
    const char *path, const std::function<bool(const std::vector<std::string> &)> &visit);

bool GetTabFileValue(const char *path, const char *name, std::string *value);
// Replaces the value of the first pair of that name, else adds a pair at the end; the file is
// replaced as a whole. False (file unchanged) when it cannot be written.
bool SetTabFileValue(const char *path, const char *name, const std::string &value);
bool ReadTabFile(const char *path, TabTable *table);
// Writes the two-field rows anew; false (file unchanged) on a failed write.
bool WriteTabFile(const char *path, const TabTable &table);
// Adds one pair line at the end, creating the file when missing; false on a failed write.
bool AppendTabLine(const char *path, const char *name, const std::string &value);
int FindNameIndex(const TabTable &table, const std::string &name);
