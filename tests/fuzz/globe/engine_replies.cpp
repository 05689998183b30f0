// Server replies the engine reads itself: version info, the received map catalogue and
// one-map reply, and the segment list of an overlay map. The first input byte picks the
// reply, the rest is its body. The engine needs a GL context from its constructor on, so the
// harness makes one the way the engine tests do (an X display, e.g. under xvfb-run).
#include "globe_gl.h"

#include "FuzzSupport.h"
#include "engine/CG3D_Engine.h"
#include "engine/CMapInfoXml.h"

#include <QDir>

#include <cstdio>
#include <memory>
#include <queue>

namespace {

enum EReply { VERSION_INFO, MAP_LIST, SINGLE_MAP, SEGMENT_LIST, REPLY_COUNT };

GlTestContext *sGl = nullptr;
std::string sFolder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::guiApplication();
    sGl = fuzz::glContext();
    sFolder = fuzz::inputFolder();
    for (const char *sub : {"/daten", "/temp", "/maps"})
        QDir().mkpath(QString::fromStdString(sFolder + sub));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const int reply = data[0] % REPLY_COUNT;
    const char *body = reinterpret_cast<const char *>(data + 1);
    const int length = int(size - 1);

    sGl->MakeCurrent();
    auto engine = std::make_unique<CG3D_Engine>();
    engine->SetDataFolder(sFolder + "/");
    engine->mPaths.mTemp = sFolder + "/temp";
    engine->mPaths.mVeltmarMapsDir = sFolder + "/maps";

    switch (reply) {
    case VERSION_INFO: {
        engine->ParseVersionInfo(body, length);
        std::vector<unsigned int> codes;
        engine->GetServerAtlasCodes(codes);
        for (unsigned int code : codes)
            engine->GetMappedAtlasCodes(code, nullptr, nullptr);
        break;
    }
    case MAP_LIST: {
        engine->ParseMapXml(body, length);
        std::vector<CMapInfoXml> list;
        CG3D_Engine::GetMapInfoXml(list);
        std::vector<SMapTopic> topics;
        CG3D_Engine::BuildTopicList(list, topics);
        break;
    }
    case SINGLE_MAP: {
        engine->ParseSingleMapXml(body, length);
        CMapInfoXml one;
        CG3D_Engine::GetSingleMapInfoXml(one, 0, 1);
        break;
    }
    case SEGMENT_LIST: {
        std::queue<std::string> names, requests;
        engine->ParseSeglist("623501_020_1", body, length, names);
        engine->QueueMissingSegments(names, requests);
        break;
    }
    }
    engine.reset();
    MapListXml().Clear();
    SingleMapXml().Clear();
    return 0;
}
