// Label lists ("SLST" images of the label engine), without fonts.
#include "FuzzSupport.h"
#include "gl/CGL_FontTableau.h"
#include "gl/CGL_LabelEngine.h"
#include "gl/CGL_StringList.h"
#include "gl/CGL_TableauList.h"
#include "util/MessageBoxes.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A wrong version is reported in a message box; the harness answers it.
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CGL_LabelEngine engine;
    static const CGL_TableauList fonts;
    CGL_StringList list;
    list.SetParams(&engine, 25.0, 25.0, 100000, 0);
    list.Load(data, size, fonts, 1250);
    std::string back;
    list.Save(back, 1.0);
    return 0;
}
