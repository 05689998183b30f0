#pragma once
// Text files of name/value pairs, one pair per line with a tab between name and value.
// Every call opens and closes the file; nothing is cached.

#include <string>
#include <vector>

using TabTable = std::vector<std::vector<std::string>>;

bool GetTabFileValue(const char *path, const char *name, std::string *value);
bool SetTabFileValue(const char *path, const char *name, const std::string &value);
bool ReadTabFile(const char *path, TabTable *table);
void WriteTabFile(const char *path, const TabTable &table);
void AppendTabLine(const char *path, const char *name, const std::string &value);
int FindNameIndex(const TabTable &table, const std::string &name);
