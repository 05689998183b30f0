// A catalogue of locally stored named files: each user-given name maps to a numbered file
// name, kept in a list file beside the files. The engine keeps one for scenes ("scene_",
// "szenenliste.txt") and one for the flypaths of the server folder (no prefix).
//
// List file: one line per entry that is not deleted, "SCENE" TAB number TAB name TAB file
// name, each line ending in CR LF. Lines with another field count or first field are skipped;
// a last line without a line break is not read.
#pragma once

#include <string>
#include <vector>

// One scene of a scene list: from a server reply (source empty, the reply's number) or from
// a local store (source "lokal", number 0).
struct SSzeneListEntry
{
    std::string mName;
    std::string mSource;
    unsigned int mNumber = 0;
};

struct SLocalSceneEntry
{
    unsigned int mNumber = 0;
    std::string mName;
    std::string mFileName;
    bool mDeleted = false;
};

class CG3D_LocalScene
{
public:
    // userFiles: the files are the user's own, kept in the list's folder (the scenes); a new
    // entry never takes a file name that is there, and a list that cannot be read is kept.
    explicit CG3D_LocalScene(const std::string &prefix, bool userFiles = false);

    bool Read(const std::string &path);
    // Reads the list from memory; path is where Write puts it.
    bool ReadData(const std::string &path, const char *data, int length);
    bool Write();
    // The new entry's file name; empty for a name the list file cannot hold (TAB, CR, LF).
    // *written (when given) tells whether the list file was rewritten.
    std::string AddScene(const std::string &name, bool *written = nullptr);
    bool DeleteScene(const std::string &name, std::string *fileName);
    bool GetSzeneFilename(const std::string &name, std::string *fileName) const;
    bool HasScene(const std::string &name) const;
    const SLocalSceneEntry *FindEntry(const std::string &name) const;
    void FillUserSzeneList(std::vector<SSzeneListEntry> &list) const;
    const std::string &ListPath() const { return mListPath; }
    // The list file is there but gave no entry; the next Write first renames it to
    // KeptListPath.
    bool ListUnreadable() const { return mUnreadable; }
    std::string KeptListPath() const;

    // A tab or line break would split the name's line of the list file; such names are refused.
    static bool IsStorableName(const std::string &name);

    std::vector<std::string> mFiles;
    std::vector<SLocalSceneEntry> mEntries;

private:
    std::string FileNameOf(unsigned int number) const;

    std::string mPrefix;
    std::string mListPath;
    bool mUserFiles = false;
    bool mUnreadable = false;
};
