// "vars.txt", the tab file of the user's small preferences, read and rewritten through the
// variables' own calls.
#include "FuzzSupport.h"
#include "util/CG3D_Vars.h"
#include "util/ShellFolders.h"
#include "util/TabFile.h"

#include <QDir>

namespace {

std::string gVars;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::coreApplication();
    // The user's documents folder, where "vars.txt" is looked for, is the harness's own.
    SetPersonalFolderOverride(QString::fromStdString(fuzz::inputFolder()));
    QDir().mkpath(QString::fromStdString(CG3D_Vars::GetSettingsPath()));
    gVars = CG3D_Vars::GetFilename();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (FILE *file = std::fopen(gVars.c_str(), "wb")) {
        if (size > 0)
            std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    int number = 0;
    CG3D_Vars::GetVarInt("LANGUAGE", &number);
    CG3D_Vars::GetVarBool("CHECKVERSION", true);
    bool flag = false;
    CG3D_Vars::GetVar<bool>("SHOWMOUSE", &flag);
    unsigned int unsignedValue = 0;
    CG3D_Vars::GetVar<unsigned int>("MODE_WB", &unsignedValue);
    std::string text;
    CG3D_Vars::GetVarString("MOVIEPATH", &text);
    TabTable table;
    ReadTabFile(gVars.c_str(), &table);
    FindNameIndex(table, "MENU_TAB");
    // Setting a name rewrites the file from what was read.
    CG3D_Vars::SetVarInt("MENU_TAB", 3);
    CG3D_Vars::GetVarInt("MENU_TAB", &number);
    return 0;
}
