#pragma once
// The user folders of the globe program, all below one base folder named after the program
// title. Folders are created by the first InitUserPath of the process only.

#include "util/FileUtil.h" // kPathSeparator, used with every user folder

#include <string>

class CPaths
{
public:
    bool InitUserPath(const char *title);
    static bool InitUserPath(CPaths *paths, const char *title);
    void InitPaths(const char *title, bool create);
    void CreateDir(const char *name, std::string &out, bool create);

    // The base folder for the title; ends the program when the documents folder is missing
    // (an empty text comes back only when that end has been intercepted).
    static std::string GetBaseDir(const char *title);
    static void GetBaseDir(std::string *out, const char *sub);

    // Deletes the files of the street-map cache folder; subfolders stay.
    void ClearOsmCacheFolder();

    // The portable edition keeps its user folders in "LocalCache" beside the program.
    static void SetStickEdition(bool on);
    static bool IsStickEdition();
    // Lets the next InitUserPath create folders again (tests).
    static void ResetInitFlag();

    std::string mBaseDir;
    std::string mSettingsDir;
    std::string mCacheDir;
    std::string mFilesDir;
    std::string mVeltmarMapsDir;
    std::string mScenes;
    std::string mTemp;
    std::string mOsmCacheDir;
};
