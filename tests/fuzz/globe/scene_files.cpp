// Scene and flypath files that come from the server or the user folder: a scene document
// applied to the engine (view, layers, drawings with tessellation, texts, symbols), a scene
// list reply, a local store list file, a flypath file and a document text. The first input
// byte picks the reader, the rest is its input. The engine needs a GL context, so the harness
// makes one the way the engine tests do (an X display, e.g. under xvfb-run).
#include "globe_gl.h"

#include "FuzzSupport.h"
#include "engine/CG3D_Engine.h"
#include "engine/CG3D_SymbolTable.h"
#include "scenes/CG3D_LocalScene.h"
#include "scenes/CGL_ToolDraw.h"
#include "scenes/CTPXSzene.h"
#include "scenes/SceneText.h"
#include "util/MessageBoxes.h"

#include <QDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

enum EInput { SCENE_DOCUMENT, SCENE_LIST, LOCAL_LIST, FLYPATH, SCENE_TEXT, INPUT_COUNT };

GlTestContext *sGl = nullptr;
std::string sFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    SetMessageBoxHandler([](const SMessageBoxRequest &) { return 0; });
    SetFatalExitHandler([](int, const QString &) {});
    sGl = fuzz::glContext();
    sFolder = fuzz::inputFolder();
    for (const char *sub : {"/temp", "/scenes"})
        QDir().mkpath(QString::fromStdString(sFolder + sub));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int input = data[0] % INPUT_COUNT;
    const char *body = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);

    sGl->MakeCurrent();
    auto engine = std::make_unique<CG3D_Engine>();
    CG3D_SymbolTable symbols;
    engine->mSymbolTable = &symbols;
    engine->mPaths.mTemp = sFolder + "/temp";
    engine->mPaths.mScenes = sFolder + "/scenes";

    switch (input) {
    case SCENE_DOCUMENT: {
        SDocSzene doc;
        std::map<int, bool> states;
        engine->ActivateSzene(body, length, &doc, &states);
        // Writing the scene back walks everything the reader made.
        engine->CreateSceneXmlFile("x", "y", &doc, &states);
        break;
    }
    case SCENE_LIST: {
        engine->ParseSzeneList(3, body, length);
        // The answer to a deletion is read the same way, for one name.
        CG3D_Engine::SceneListLacks(body, length, "Probe");
        engine->SortSzeneList(1, 0);
        engine->SortSzeneList(1, 1);
        break;
    }
    case LOCAL_LIST: {
        CG3D_LocalScene store("scene_");
        store.Read(fuzz::inputFile(data + 1, size - 1, ".txt"));
        std::vector<SSzeneListEntry> list;
        store.FillUserSzeneList(list);
        for (const SSzeneListEntry &e : list)
            store.HasScene(e.mName);
        // A list that could not be stored is read from memory: the same entries.
        CG3D_LocalScene fromMemory("");
        fromMemory.ReadData("unused.txt", body, length);
        if (fromMemory.mEntries.size() != store.mEntries.size())
            std::abort();
        break;
    }
    case FLYPATH: {
        CGL_ToolDraw tool;
        double view[4] = {0, 0, 0, 0};
        const bool loaded = tool.LoadXml(fuzz::inputFile(data + 1, size - 1, ".xml"), view);
        if (loaded)
            tool.TessellateLast(1);
        // A flypath that could not be stored is read from memory: the same points.
        CGL_ToolDraw fromMemory;
        double memoryView[4] = {0, 0, 0, 0};
        const bool memoryLoaded = fromMemory.LoadXmlData(body, length, memoryView);
        auto points = [](const CGL_ToolDraw &t) {
            return t.mPolygonList.empty() ? size_t(0) : t.mPolygonList.front()->mVertices.size();
        };
        if (memoryLoaded != loaded || points(fromMemory) != points(tool))
            std::abort();
        break;
    }
    case SCENE_TEXT: {
        const std::string text = DecodeSceneText(std::string(body, size_t(length)));
        EncodeSceneText(text);
        break;
    }
    }
    engine.reset();
    return 0;
}
