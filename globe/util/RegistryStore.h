#pragma once
// Stands in for the Windows registry: on Linux keys and values live in an INI file of our
// own ("registry.ini" in the store folder, which tests point at a temporary folder). Key
// paths use backslashes and compare without regard to case, as in the registry.

#include <cstdint>
#include <string>

class QString;

struct SRegistryKey;
using HKEY = SRegistryKey *;
using DWORD = uint32_t;
using LONG = int32_t;

extern const HKEY HKEY_CLASSES_ROOT;
extern const HKEY HKEY_CURRENT_USER;
extern const HKEY HKEY_LOCAL_MACHINE;
extern const HKEY HKEY_USERS;

enum : LONG {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_MORE_DATA = 234
};
enum : DWORD { REG_NONE = 0, REG_SZ = 1, REG_BINARY = 3, REG_DWORD = 4 };

namespace RegistryStore {

void SetFolder(const QString &folder);
QString FilePath();

// Creates the key and its parents (what an installer does); true when it exists afterwards.
bool CreateKey(HKEY root, const std::u16string &path);

LONG OpenKey(HKEY root, const std::u16string &path, bool write, HKEY *key);
LONG CloseKey(HKEY key);
// As the registry's query: with too little room, ERROR_MORE_DATA and the size needed.
LONG QueryValue(HKEY key, const std::u16string &name, DWORD *type, uint8_t *data, DWORD *size);
LONG SetValue(HKEY key, const std::u16string &name, DWORD type, const uint8_t *data, DWORD size);

} // namespace RegistryStore
