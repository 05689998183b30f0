/*
 * Works out the user folders below one base folder and creates those that do not exist.
 * InitUserPath passes to InitPaths whether this is the first call in the process, and InitPaths
 * fills the path members through CreateDir. The flags are shared by all CPaths objects, while the
 * paths belong to each object. SetStickEdition has to come before InitUserPath, since the base
 * folder is chosen at that time.
 */
#include "util/CPaths.h"

#include "util/FileUtil.h"
#include "util/MessageBoxes.h"
#include "util/ShellFolders.h"

#include <QFile>

namespace {
bool StaticIsInit = false;
bool gStickEdition = false;
} // namespace

// Later calls still fill the strings of their own object but create nothing.
bool CPaths::InitUserPath(const char *title)
{
    InitPaths(title, !StaticIsInit);
    StaticIsInit = true;
    return true;
}

bool CPaths::InitUserPath(CPaths *paths, const char *title)
{
    return paths->InitUserPath(title);
}

void CPaths::InitPaths(const char *title, bool create)
{
    // Comes first because CreateDir puts mBaseDir in front of every name.
    mBaseDir = GetBaseDir(title);
    if (create && !FileExists(mBaseDir))
        MakeDirectoryString(mBaseDir);
    CreateDir("settings", mSettingsDir, create);
    CreateDir("cache", mCacheDir, create);
    CreateDir("files", mFilesDir, create);
    CreateDir("veltmarmaps", mVeltmarMapsDir, create);
    CreateDir("scenes", mScenes, create);
    CreateDir("temp", mTemp, create);
    // Follows "cache", its parent folder. The temporary string lives until the call returns, so
    // its c_str stays valid.
    CreateDir((std::string("cache") + kPathSeparator + "OsmCache").c_str(), mOsmCacheDir, create);
}

// Sets out even when create is false.
void CPaths::CreateDir(const char *name, std::string &out, bool create)
{
    out = mBaseDir + kPathSeparator + name;
    if (create && !FileExists(out))
        MakeDirectoryString(out);
}

std::string CPaths::GetBaseDir(const char *title)
{
    if (gStickEdition)
        return std::string(".") + kPathSeparator + "LocalCache" + kPathSeparator + title;
    QString personal;
    if (!GetPersonalFolder(&personal)) {
        FatalExit("Ordner (CSIDL_PERSONAL) nicht gefunden");
        return std::string();
    }
    // The file system's own encoding keeps every character of the folder name.
    return QFile::encodeName(personal).toStdString() + kPathSeparator + title;
}

void CPaths::GetBaseDir(std::string *out, const char *sub)
{
    *out = GetBaseDir(sub);
}

void CPaths::ClearOsmCacheFolder()
{
    const std::string folder = mOsmCacheDir;
    ClearDir(folder);
}

void CPaths::SetStickEdition(bool on)
{
    gStickEdition = on;
}

bool CPaths::IsStickEdition()
{
    return gStickEdition;
}

void CPaths::ResetInitFlag()
{
    StaticIsInit = false;
}
