/*
 * Takes names and paths apart as plain text, and lists, creates and empties folders through the
 * POSIX calls. The three listing functions share one folder reader and differ in how they filter
 * its entries. Results given as char* come from new[] and must be released with delete[], apart
 * from the zero-padded number in a static buffer; the array of FindFiles goes back through
 * FreeStringArray.
 */
#include "util/FileUtil.h"

#include "util/LogValue.h"
#include "util/StringUtil.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

const unsigned kFolderTrace = 0x100000;

// The text must not be null. The cast matters because toupper is undefined for negative values,
// which bytes above 127 have where char is signed.
std::string upper(const char *text)
{
    std::string s(text);
    for (char &c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Lists every entry of a folder, "." and ".." included, in the platform's order.
bool listEntries(const std::string &folder, std::vector<std::string> *names)
{
    // An empty folder name stands for the current folder. Names are appended, so callers that
    // reuse a list clear it first.
    DIR *dir = opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    while (dirent *entry = readdir(dir))
        names->push_back(entry->d_name);
    closedir(dir);
    return true;
}

// Only a leading star is taken off: "*.jpg" and ".jpg" both give ".jpg". A lone "*" gives an empty
// suffix, which fits each entry, "." and ".." included.
std::string patternSuffix(const std::string &pattern)
{
    return (!pattern.empty() && pattern[0] == '*') ? pattern.substr(1) : pattern;
}

bool endsWithNoCase(const std::string &name, const std::string &suffix)
{
    // Without this test a name shorter than the suffix would make the pointer below start before
    // the name.
    if (name.size() < suffix.size())
        return false;
    return StrEqualNoCase(name.c_str() + name.size() - suffix.size(), suffix.c_str());
}

// The extra byte carries the closing NUL over.
char *newText(const std::string &s)
{
    char *out = new char[s.size() + 1];
    std::memcpy(out, s.c_str(), s.size() + 1);
    return out;
}

} // namespace

// Looks at the last four characters in upper case, so "a.jpg" gives JPG. A name of four characters
// or fewer, such as ".jpg", has no type, nor has "a.jpeg", whose last four are "JPEG".
EFileType GetFileType(const char *name)
{
    if (!name || std::strlen(name) <= 4)
        return EFILETYPE_NONE;
    const std::string u = upper(name);
    const std::string last = u.substr(u.size() - 4);
    static const struct
    {
        const char *ext;
        EFileType type;
    } table[] = {{".JPG", EFILETYPE_JPG}, {".TIF", EFILETYPE_TIF}, {".PNG", EFILETYPE_PNG},
        {".TGA", EFILETYPE_TGA}, {".RAW", EFILETYPE_RAW}, {".GIF", EFILETYPE_GIF}};
    for (const auto &entry : table) {
        if (last == entry.ext)
            return entry.type;
    }
    return EFILETYPE_NONE;
}

// The extension is appended as it stands and must bring its own dot, whereas ChangeExtension adds
// one: "a.tif" becomes "a.png" with ".png" here and with "png" there.
char *ReplaceExtension(const char *path, const char *extension)
{
    return newText(RemoveExtension(path) + extension);
}

std::string ChangeExtension(const std::string &path, const std::string &extension)
{
    return RemoveExtension(path) + "." + extension;
}

std::string RemoveExtension(const std::string &path)
{
    const size_t pos = path.rfind('.');
    return pos == std::string::npos ? path : path.substr(0, pos);
}

// Keeps the separator at the end: "maps/a.png" gives "maps/". A slash counts only when the path
// has no backslash; GetFileNamePart looks for them in the opposite order. Without a separator both
// return the whole path.
char *GetDirectoryPart(const char *path)
{
    const std::string p(path);
    size_t pos = p.rfind('\\');
    if (pos == std::string::npos)
        pos = p.rfind('/');
    return newText(pos == std::string::npos ? p : p.substr(0, pos + 1));
}

char *GetFileNamePart(const char *path)
{
    const std::string p(path);
    size_t pos = p.rfind('/');
    if (pos == std::string::npos)
        pos = p.rfind('\\');
    return newText(pos == std::string::npos ? p : p.substr(pos + 1));
}

char *StrDup(const char *text)
{
    return newText(text);
}

bool StrEqualNoCase(const char *a, const char *b)
{
    return upper(a) == upper(b);
}

bool StrEqualNoCaseSafe(const char *a, const char *b)
{
    if (!a || !b)
        return false;
    return StrEqualNoCase(a, b);
}

// The width is a minimum: 7 with width 3 gives "007", while 1234 with width 2 stays "1234".
std::string IntToZeroPaddedString(int number, int width)
{
    std::string s = std::to_string(number);
    if (int(s.size()) < width)
        s.insert(0, size_t(width) - s.size(), '0');
    return s;
}

// The buffer needs room for the longer of width and the number's own text, plus one byte for the
// NUL.
void IntToZeroPadded(int number, int width, char *buffer)
{
    const std::string s = IntToZeroPaddedString(number, width);
    std::memcpy(buffer, s.c_str(), s.size() + 1);
}

// The next call overwrites the result, so copy it before asking for another. The width is capped
// at 31 to leave the last of the 32 bytes for the NUL.
const char *IntToZeroPadded(int number, int width)
{
    static char buffer[32];
    const std::string s = IntToZeroPaddedString(number, width < 31 ? width : 31);
    std::strncpy(buffer, s.c_str(), sizeof buffer - 1);
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

int IntFromText(const char *text)
{
    if (!text)
        return 0;
    return StringToInt(text);
}

// True for folders as well as files, since only the success of stat counts.
bool FileExists(const char *path)
{
    struct stat st;
    return path && stat(path, &st) == 0;
}

bool FileExists(const std::string &path)
{
    return FileExists(path.c_str());
}

// False also when the folder is already there; its parent must exist.
bool MakeDirectory(const char *path)
{
    return mkdir(path, 0777) == 0;
}

bool MakeDirectoryString(const std::string &path)
{
    return MakeDirectory(path.c_str());
}

void MakePathDirectories(const std::string &path, char separator)
{
    std::vector<std::string> parts;
    SplitString(path, &parts, separator);
    if (parts.size() < 3)
        return;
    std::string current = parts[0];
    for (size_t i = 1; i + 1 < parts.size(); ++i) {
        current += separator;
        current += parts[i];
        MakeDirectoryString(current);
    }
}

bool ClearDir(const std::string &folder)
{
    LogValue<const char *>("ClearDir START ", folder.c_str(), kFolderTrace);
    std::vector<std::string> names;
    if (!listEntries(folder, &names))
        return false;
    for (const std::string &name : names) {
        if (name == "." || name == "..")
            continue;
        // remove() would take an empty folder too; subfolders must stay.
        const std::string path = folder + "/" + name;
        struct stat st;
        // lstat does not follow links, so a link to a folder is removed as a link and the folder
        // behind it stays.
        if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        const int rc = std::remove(path.c_str());
        LogValue<int>(("ClearDir remove " + path + " ").c_str(), rc, kFolderTrace);
    }
    LogValue<const char *>("ClearDir OK ", folder.c_str(), kFolderTrace);
    // True means the folder could be listed; a file that could not be removed shows only in the
    // log.
    return true;
}

bool ListFilesBySuffix(
    const std::string &folder, const std::string &pattern, std::vector<std::string> *names)
{
    names->clear();
    std::vector<std::string> entries;
    if (!listEntries(folder, &entries))
        return false;
    const std::string suffix = patternSuffix(pattern);
    for (const std::string &name : entries) {
        if (endsWithNoCase(name, suffix))
            names->push_back(name);
    }
    return true;
}

bool ListDirectory(const std::string &folder, std::vector<std::string> *names)
{
    names->clear();
    std::vector<std::string> entries;
    if (!listEntries(folder, &entries))
        return false;
    for (const std::string &name : entries) {
        if (name != "." && name != "..")
            names->push_back(name);
    }
    return true;
}

// The result is never null: a folder that cannot be read gives an array holding just the closing
// null pointer. Matching ignores case, and "*" also fits "." and "..".
char **FindFiles(const char *pattern, int *count)
{
    // Find-first/find-next over one folder: the pattern's last part holds the wildcards.
    const std::string p(pattern);
    size_t cut = p.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? std::string(".") : p.substr(0, cut);
    const std::string mask = cut == std::string::npos ? p : p.substr(cut + 1);
    std::vector<std::string> entries;
    std::vector<std::string> matches;
    if (listEntries(folder, &entries)) {
        for (const std::string &name : entries) {
            if (fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                matches.push_back(name);
        }
    }
    char **array = new char *[matches.size() + 1];
    for (size_t i = 0; i < matches.size(); ++i)
        array[i] = StrDup(matches[i].c_str());
    array[matches.size()] = nullptr;
    if (count)
        *count = int(matches.size());
    return array;
}

// Stops at the closing null pointer, so no count is needed, but only arrays that end in one may be
// passed.
void FreeStringArray(char **array)
{
    if (!array)
        return;
    for (char **p = array; *p; ++p)
        delete[] * p;
    delete[] array;
}
