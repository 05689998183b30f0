/*
 * Loads numbered texts from a tab file into one map for the whole program and hands them out in
 * the language set last. A row holds the number, the German text and, if present, the English one.
 * LoadTextTable has to run first; until then GetText answers "?" for every number.
 */
#include "util/TextTable.h"

#include "util/StringUtil.h"
#include "util/TabFile.h"

#include <locale>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct STextRecord
{
    std::string mGerman;
    std::string mEnglish;
};

std::map<unsigned int, STextRecord> gTexts;
int gLanguage = 0;

} // namespace

bool LoadTextTable(const char *path)
{
    bool taken = false;
    ForEachTabLine(path, [&taken](const std::vector<std::string> &fields) {
        if (fields.size() >= 2) {
            std::istringstream in(fields[0]);
            in.imbue(std::locale::classic());
            unsigned int id = 0;
            in >> id;
            const std::string english = fields.size() >= 3 ? fields[2] : std::string();
            auto it = gTexts.find(id);
            if (it == gTexts.end()) {
                gTexts[id] = STextRecord {fields[1], english};
            } else {
                // A number met again continues its text, so a long text can span several rows;
                // loading the same file twice would double the texts.
                it->second.mGerman += fields[1];
                it->second.mEnglish += english;
            }
            taken = true;
        }
        return true;
    });
    return taken;
}

void SetTextLanguage(int language)
{
    gLanguage = language;
}

int GetTextLanguage()
{
    return gLanguage;
}

const char *GetText(unsigned int id)
{
    const auto it = gTexts.find(id);
    if (it == gTexts.end())
        return "?";
    // Only 1 selects English; any other language value gives German.
    return gLanguage == 1 ? it->second.mEnglish.c_str() : it->second.mGerman.c_str();
}

std::string TextBeforeBracket(const std::string &name)
{
    const size_t pos = name.find('(');
    return TrimChars(pos == std::string::npos ? name : name.substr(0, pos), " ");
}
