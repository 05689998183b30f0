// Appending to the map data files so that a failed write leaves a file as it was: the caches
// and packages pair a data file with an index, and neither may point past the other.
#pragma once

#include <string>

struct SFileMark
{
    std::string mPath;
    long long mSize = -1; // -1: the file did not exist
};

SFileMark MarkFile(const std::string &path);
// Puts the file back to its marked length (removes it when it did not exist).
void RestoreFile(const SFileMark &mark);
// Appends the bytes, creating the file when missing; on any failure the file is restored.
bool AppendToFile(const std::string &path, const void *bytes, long long count);
// Current length of the file; 0 when it does not exist, -1 for a folder.
long long FileLength(const std::string &path);
