/*
 * Keeps named settings of three types in a map and moves them between memory and a tab-separated
 * file. ReadConfig turns lines of three fields with a known type word into entries, and
 * WriteConfig writes the entries back in the map's name order. Getters answer true only when the
 * stored type is theirs, and setters find or create their entry through Entry. Numbers pass
 * through the classic locale in both directions, so the decimal point does not depend on the
 * language of the system.
 */
#include "util/CConfig.h"

#include "util/AtomicFile.h"
#include "util/LogValue.h"
#include "util/MessageBoxes.h"
#include "util/StringUtil.h"
#include "util/TabFile.h"
#include "util/TraceHooks.h"

#include <locale>
#include <sstream>
#include <vector>

namespace {

const unsigned kConfigTrace = 1;

// Reading stops at the first character that does not fit: "12abc" gives 12 as an int, and "abc" or
// an empty field gives 0 without any report.
template <typename T> T readValue(const std::string &field)
{
    std::istringstream in(field);
    in.imbue(std::locale::classic());
    T value = T();
    in >> value;
    return value;
}

} // namespace

bool CConfig::ReadConfig(const char *path)
{
    const bool opened = ForEachTabLine(path, [this](const std::vector<std::string> &fields) {
        if (fields.size() == 3) {
            SConfigParam param;
            bool known = true;
            if (fields[1] == "STR") {
                param.mType = TYPE_STR;
                param.mString = fields[2];
            } else if (fields[1] == "INT") {
                param.mType = TYPE_INT;
                param.mInt = readValue<int>(fields[2]);
            } else if (fields[1] == "DBL") {
                param.mType = TYPE_DBL;
                param.mDouble = readValue<double>(fields[2]);
            } else {
                known = false;
            }
            // insert leaves an existing entry alone, so the first line with a name wins, and a
            // value set before ReadConfig is not replaced by the file's.
            if (known)
                mParams.insert(std::make_pair(fields[0], param));
            else
                LogValue<std::string>("CConfig::ReadConfig unknown type ", fields[1], kConfigTrace);
        } else {
            LogValue<int>(
                "CConfig::ReadConfig skipped line, fields=", int(fields.size()), kConfigTrace);
        }
        return true;
    });
    if (!opened)
        LogValue<const char *>("***** CConfig::ReadConfig cannot open ", path, kConfigTrace);
    return opened;
}

bool CConfig::WriteConfig(const char *path) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const auto &entry : mParams) {
        // The format has one line per setting, so a line break inside a name or text would cut the
        // entry in two when it is read back.
        out << LineBreaksToBlanks(entry.first);
        const SConfigParam &p = entry.second;
        switch (p.mType) {
        case TYPE_DBL: out << "\tDBL\t" << p.mDouble; break;
        case TYPE_STR: out << "\tSTR\t" << LineBreaksToBlanks(p.mString); break;
        case TYPE_INT: out << "\tINT\t" << p.mInt; break;
        default: break;
        }
        out << "\r\n";
    }
    // The settings file is replaced as a whole, never left half written.
    const std::string text = out.str();
    return WriteFileAtomically(path, text.data(), qint64(text.size()));
}

bool CConfig::GetInt(const std::string &name, int *value) const
{
    const auto it = mParams.find(name);
    if (it == mParams.end()) {
        *value = 0;
        return false;
    }
    // Only this getter reports a wrong type in a message box; an absent name stays silent. Both
    // cases set *value to 0, so a caller that wants to keep a default must test the result before
    // using the value.
    if (it->second.mType != TYPE_INT) {
        *value = 0;
        std::ostringstream message;
        message << name << " is not an INT" << std::endl;
        ShowMessageBoxStream(message);
        return false;
    }
    *value = it->second.mInt;
    return true;
}

bool CConfig::GetString(const std::string &name, std::string *value) const
{
    // Both failures leave *value untouched, so the caller can put a default there first. GetDouble
    // does the same.
    const auto it = mParams.find(name);
    if (it == mParams.end() || it->second.mType != TYPE_STR)
        return false;
    *value = it->second.mString;
    return true;
}

bool CConfig::GetDouble(const std::string &name, double *value) const
{
    const auto it = mParams.find(name);
    if (it == mParams.end() || it->second.mType != TYPE_DBL)
        return false;
    *value = it->second.mDouble;
    return true;
}

SConfigParam &CConfig::Entry(const std::string &name, int type)
{
    // An existing entry keeps its type; only a new one takes the setter's.
    auto it = mParams.find(name);
    if (it != mParams.end())
        return it->second;
    SConfigParam p;
    p.mType = type;
    // The reference stays valid while further entries are added, since a std::map does not move
    // its elements.
    return mParams.emplace(name, p).first->second;
}

void CConfig::SetString(const std::string &name, const std::string &value)
{
    // The setter fills the field of its own type even if the entry found has another one. The
    // getters and WriteConfig go by mType, so they do not see such a value.
    Entry(name, TYPE_STR).mString = value;
}

void CConfig::SetDouble(const std::string &name, double value)
{
    Entry(name, TYPE_DBL).mDouble = value;
}

void CConfig::SetInt(const std::string &name, int value)
{
    Entry(name, TYPE_INT).mInt = value;
}
