/*
 * Reads and writes named preferences as text in one tab file, whose path GetFilename builds afresh
 * on each call. The typed getters fetch the text through GetVarString and convert it; the setters
 * turn a value into text and hand it to SetTabFileValue. For the getters that fill a pointer,
 * false means that the lookup failed, not that the text was malformed.
 */
#include "util/CG3D_Vars.h"

#include "util/CPaths.h"
#include "util/GlobalValues.h"
#include "util/StringUtil.h"
#include "util/TabFile.h"

#include <locale>
#include <sstream>

namespace CG3D_Vars {

std::string GetSettingsPath()
{
    return CPaths::GetBaseDir(
        (std::string(GlobalProgramTitle()) + kPathSeparator + "settings").c_str());
}

std::string GetFilename()
{
    return GetSettingsPath() + kPathSeparator + "vars.txt";
}

bool GetVarString(const char *name, std::string *value)
{
    return GetTabFileValue(GetFilename().c_str(), name, value);
}

bool GetVarInt(const char *name, int *value)
{
    std::string text;
    if (!GetVarString(name, &text))
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> *value;
    return true;
}

bool GetVarBool(const char *name, bool defaultValue)
{
    // The zero start makes a stored text that is no number read as false; defaultValue applies
    // only when the lookup fails.
    int value = 0;
    if (!GetVarInt(name, &value))
        return defaultValue;
    return value != 0;
}

template <> bool GetVar<bool>(const char *name, bool *value)
{
    std::string text;
    if (!GetVarString(name, &text))
        return false;
    // Without boolalpha the stream takes digits, which matches the "1" and "0" that SetVar<bool>
    // stores.
    std::istringstream in(text);
    in >> *value;
    return true;
}

template <> bool GetVar<unsigned int>(const char *name, unsigned int *value)
{
    std::string text;
    if (!GetVarString(name, &text))
        return false;
    *value = unsigned(StringToInt(text));
    return true;
}

void SetVarInt(const char *name, int value)
{
    SetTabFileValue(GetFilename().c_str(), name, std::to_string(value));
}

template <> void SetVar<bool>(const char *name, bool value)
{
    SetTabFileValue(GetFilename().c_str(), name, value ? "1" : "0");
}

bool SetVarString(const char *name, const std::string *value)
{
    return SetTabFileValue(GetFilename().c_str(), name, *value);
}

} // namespace CG3D_Vars
