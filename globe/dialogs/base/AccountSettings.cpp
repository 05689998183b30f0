#include "dialogs/base/AccountSettings.h"

#include "util/AtomicFile.h"
#include "util/CFileIO.h"
#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/HexCodes.h"
#include "util/StringUtil.h"

#include <vector>

namespace {

const char kTab = '\t';

// The file is written whole beside the old one and then put in its place, readable by its
// owner only: it holds a password.
bool replaceFile(const std::string &path, const std::string &text)
{
    // By the bytes of its path, as the readers open it.
    CAtomicFile file(path.c_str());
    if (!file.Open() || !file.SetOwnerOnly())
        return false;
    // Commit checks every write and the final sync: a full disk keeps the old file.
    return file.Write(text.data(), text.size()) && file.Commit();
}

void addLine(std::string *text, const char *key, const std::string &value)
{
    text->append(key);
    text->push_back(kTab);
    text->append(value);
    text->push_back('\n');
}

// Calls the handler for every line of exactly two fields, up to the last complete line.
template <typename Handler> bool readEntries(const std::string &path, Handler handler)
{
    CFileIO file;
    if (!file.OpenFileRead(path, std::ios_base::binary))
        return false;
    std::vector<std::string> fields;
    while (file.ReadStringVector(&fields, kTab)) {
        if (fields.size() == 2)
            handler(fields[0], fields[1]);
    }
    file.CloseFile();
    return true;
}

} // namespace

std::string GetSettingsFilePath(const char *name)
{
    CPaths paths;
    paths.InitUserPath(GlobalProgramTitle());
    return paths.mSettingsDir + kPathSeparator + name;
}

bool WriteAccountFile(const std::string &path, const SAccountSettings &account)
{
    std::string text;
    addLine(&text, "USER", account.mUser);
    addLine(&text, "PASS", ScrambleString(account.mPassword, SettingsScrambleKey()));
    addLine(&text, "SAVE", std::to_string(account.mSaveAccount));
    addLine(&text, "SCID", account.mSchoolId);
    return replaceFile(path, text);
}

bool WriteLoginOnlyAccountFile(const std::string &path, const SAccountSettings &account)
{
    std::string text;
    addLine(&text, "USER", account.mUser);
    addLine(&text, "PASS", ScrambleString(account.mPassword, SettingsScrambleKey()));
    addLine(&text, "SAVE", std::to_string(account.mSaveAccount));
    return replaceFile(path, text);
}

bool ReadAccountFile(const std::string &path, SAccountSettings *account)
{
    return readEntries(path, [account](const std::string &key, const std::string &value) {
        if (key == "USER")
            account->mUser = value;
        else if (key == "PASS")
            account->mPassword = UnscrambleString(value, SettingsScrambleKey());
        else if (key == "SAVE")
            account->mSaveAccount = StringToInt(value);
        else if (key == "SCID")
            account->mSchoolId = value;
        else if (key == "NLOG")
            account->mNoLogin = StringToInt(value);
        else if (key == "WBRD")
            account->mWhiteboard = StringToInt(value);
    });
}

bool WriteProxyFile(const std::string &path, const SProxySettings &proxy)
{
    std::string text;
    addLine(&text, "SAFETYLEVEL", "1");
    addLine(&text, "PROXYMODE", std::to_string(proxy.mMode));
    addLine(&text, "PROXY", proxy.mHost);
    addLine(&text, "PORT", std::to_string(proxy.mPort));
    addLine(&text, "USER", ScrambleString(proxy.mUser, SettingsScrambleKey()));
    addLine(&text, "PASS", ScrambleString(proxy.mPassword, SettingsScrambleKey()));
    return replaceFile(path, text);
}

bool ReadProxyFile(const std::string &path, SProxySettings *proxy)
{
    int safetyLevel = 0;
    // Files without a safety level keep user and password as they stand.
    auto secret = [&safetyLevel](const std::string &value) {
        return safetyLevel > 0 ? UnscrambleString(value, SettingsScrambleKey()) : value;
    };
    return readEntries(path, [&](const std::string &key, const std::string &value) {
        if (key == "SAFETYLEVEL")
            safetyLevel = StringToInt(value);
        else if (key == "PROXYMODE")
            proxy->mMode = StringToInt(value);
        else if (key == "PROXY")
            proxy->mHost = value;
        else if (key == "PORT")
            proxy->mPort = StringToInt(value);
        else if (key == "USER")
            proxy->mUser = secret(value);
        else if (key == "PASS")
            proxy->mPassword = secret(value);
    });
}
