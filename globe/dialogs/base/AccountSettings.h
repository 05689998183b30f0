// The account and proxy records of the login, and their files "account.txt" and
// "proxy.txt" in the user settings folder: one "KEY<tab>value" line per entry, passwords
// (and the proxy user) scrambled with the settings key. Both files are replaced whole and are
// readable by their owner only.
#pragma once

#include <string>

struct SAccountSettings
{
    std::string mUser; // as typed, perhaps with a "#" suffix
    std::string mUserName; // without the suffix
    std::string mPassword; // plain in memory
    std::string mSchoolId;
    int mLanguage = 0;
    int mSaveAccount = 0;
    int mWhiteboard = 0; // "WBRD", read only
    int mNoLogin = 0; // "NLOG", read only
};

struct SProxySettings
{
    int mMode = 0; // 0 none, 1 manual HTTP proxy, 2 the system's configuration
    std::string mHost;
    int mPort = 0;
    std::string mUser; // plain in memory
    std::string mPassword; // plain in memory
};

// The settings folder of the program's user folders, the separator and the name.
std::string GetSettingsFilePath(const char *name);

// "USER", "PASS" (scrambled), "SAVE", "SCID". False when the file cannot be written.
bool WriteAccountFile(const std::string &path, const SAccountSettings &account);
// The account of the whiteboard login: USER, PASS and SAVE only, readable by the owner.
bool WriteLoginOnlyAccountFile(const std::string &path, const SAccountSettings &account);
// False, leaving the record alone, when the file cannot be opened.
bool ReadAccountFile(const std::string &path, SAccountSettings *account);
// "SAFETYLEVEL" 1, "PROXYMODE", "PROXY", "PORT", "USER" and "PASS" (both scrambled).
bool WriteProxyFile(const std::string &path, const SProxySettings &proxy);
// "USER" and "PASS" are unscrambled only after a "SAFETYLEVEL" above 0 was read.
bool ReadProxyFile(const std::string &path, SProxySettings *proxy);
