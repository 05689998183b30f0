#include "dialogs/mainmenu/FileRemoval.h"

#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/TraceHooks.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Paths go to the system as the bytes the globe built them from, as its writers do: a name in
// the system code page has no lossless text form under a UTF-8 locale.

namespace {

std::vector<std::string> gRoots;

std::vector<std::string> removalRoots()
{
    if (!gRoots.empty())
        return gRoots;
    CPaths paths;
    paths.InitPaths(GlobalProgramTitle(), false);
    return {paths.mCacheDir, paths.mVeltmarMapsDir};
}

// The path with every link and "." or ".." resolved; empty when it does not exist.
std::string resolvedPath(const std::string &path)
{
    char *resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    const std::string result(resolved);
    std::free(resolved);
    return result;
}

// The folder itself (resolved) lies at or below a resolved root.
bool isBelowRoot(const std::string &folder)
{
    const std::string resolved = resolvedPath(folder);
    if (resolved.empty())
        return false;
    for (const std::string &root : removalRoots()) {
        const std::string base = resolvedPath(root);
        if (base.empty())
            continue;
        if (resolved == base || resolved.compare(0, base.size() + 1, base + '/') == 0)
            return true;
    }
    return false;
}

void trace(const char *caption, const std::string &path)
{
    LogTextValue(caption, path.c_str(), 1);
}

struct SEntry
{
    std::string mName;
    bool mFolder; // a real folder, not a link to one
};

bool removeTree(const std::string &folder, int depth)
{
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return false;
    std::vector<SEntry> entries;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        struct stat st;
        const std::string path = folder + '/' + e->d_name;
        const bool isFolder = ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.push_back({e->d_name, isFolder});
    }
    ::closedir(dir);
    // Folders first, then by name.
    std::sort(entries.begin(), entries.end(), [](const SEntry &a, const SEntry &b) {
        return a.mFolder != b.mFolder ? a.mFolder : a.mName < b.mName;
    });
    for (const SEntry &entry : entries) {
        const std::string path = folder + '/' + entry.mName;
        if (entry.mFolder) {
            trace("removing dir:", path);
            if (!removeTree(path, depth + 1))
                return false;
        } else {
            // Files and links of any kind: the link goes, its target stays.
            trace("removing file:", path);
            if (::unlink(path.c_str()) != 0)
                return false;
        }
    }
    if (depth > 0)
        return ::rmdir(folder.c_str()) == 0;
    return true;
}

} // namespace

bool RemoveFile(const std::string &path)
{
    trace("removing file:", path);
    return ::unlink(path.c_str()) == 0;
}

bool RemoveFolderTree(const std::string &path, int depth)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return true;
    // A link in place of the folder is not walked: its target lies outside this tree.
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode) || !isBelowRoot(path))
        return false;
    return removeTree(path, depth);
}

void SetRemovalRoots(const std::vector<std::string> &roots)
{
    gRoots = roots;
}
