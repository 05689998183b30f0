#pragma once
// Names, paths and folders of the globe's files. Texts returned as char* are new arrays
// owned by the caller.

#include <string>
#include <vector>

// Separator between folder and name in the paths the globe builds.
constexpr char kPathSeparator = '/';

enum EFileType {
    EFILETYPE_NONE = 0,
    EFILETYPE_JPG = 2,
    EFILETYPE_TIF = 3,
    EFILETYPE_PNG = 4,
    EFILETYPE_TGA = 5,
    EFILETYPE_RAW = 6,
    EFILETYPE_GIF = 7
};

EFileType GetFileType(const char *name);
char *ReplaceExtension(const char *path, const char *extension);
std::string ChangeExtension(const std::string &path, const std::string &extension);
std::string RemoveExtension(const std::string &path);
char *GetDirectoryPart(const char *path);
char *GetFileNamePart(const char *path);
char *StrDup(const char *text);
bool StrEqualNoCase(const char *a, const char *b);
bool StrEqualNoCaseSafe(const char *a, const char *b);
void IntToZeroPadded(int number, int width, char *buffer);
const char *IntToZeroPadded(int number, int width);
std::string IntToZeroPaddedString(int number, int width);
int IntFromText(const char *text);

bool FileExists(const char *path);
bool FileExists(const std::string &path);
bool MakeDirectory(const char *path);
bool MakeDirectoryString(const std::string &path);
void MakePathDirectories(const std::string &path, char separator);
bool ClearDir(const std::string &folder);
bool ListFilesBySuffix(
    const std::string &folder, const std::string &pattern, std::vector<std::string> *names);
bool ListDirectory(const std::string &folder, std::vector<std::string> *names);
char **FindFiles(const char *pattern, int *count);
void FreeStringArray(char **array);
