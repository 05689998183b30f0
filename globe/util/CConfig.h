#pragma once
// Named settings of three types, kept as one tab-separated line per setting:
// name, type word ("STR", "DBL", "INT") and value.

#include <map>
#include <string>

struct SConfigParam
{
    int mType = 0; // 0 text, 1 floating-point number, 2 integer
    double mDouble = 0;
    int mInt = 0;
    std::string mString;
};

class CConfig
{
public:
    enum { TYPE_STR = 0, TYPE_DBL = 1, TYPE_INT = 2 };

    bool ReadConfig(const char *path);
    bool WriteConfig(const char *path) const;

    bool GetInt(const std::string &name, int *value) const;
    bool GetString(const std::string &name, std::string *value) const;
    bool GetDouble(const std::string &name, double *value) const;

    void SetString(const std::string &name, const std::string &value);
    void SetDouble(const std::string &name, double value);
    void SetInt(const std::string &name, int value);

    const std::map<std::string, SConfigParam> &Entries() const { return mParams; }

private:
    SConfigParam &Entry(const std::string &name, int type);

    std::map<std::string, SConfigParam> mParams;
};
