#pragma once
// Small user preferences kept as named variables in "vars.txt" of the user settings folder.
// Every call reads or rewrites the file; nothing is cached.

#include <string>

namespace CG3D_Vars {

std::string GetSettingsPath();
std::string GetFilename();

bool GetVarString(const char *name, std::string *value);
bool GetVarInt(const char *name, int *value);
bool GetVarBool(const char *name, bool defaultValue);
template <typename T> bool GetVar(const char *name, T *value);
template <> bool GetVar<bool>(const char *name, bool *value);
template <> bool GetVar<unsigned int>(const char *name, unsigned int *value);

void SetVarInt(const char *name, int value);
template <typename T> void SetVar(const char *name, T value);
template <> void SetVar<bool>(const char *name, bool value);
bool SetVarString(const char *name, const std::string *value);

} // namespace CG3D_Vars
