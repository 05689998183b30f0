#include "server/CQGL_TPX_ServerInterface.h"

#include "util/TraceHooks.h"

namespace {
const unsigned int kTrace = 0x2000;
} // namespace

CQGL_TPX_Module::~CQGL_TPX_Module() = default;

CQGL_TPX_ServerInterface::CQGL_TPX_ServerInterface(int32_t value)
    : mValue(value)
{
}

void CQGL_TPX_ServerInterface::Start()
{
    LogStart("CQGL_TPX_ServerInterface::Start START", kTrace);
    LogOk("CQGL_TPX_ServerInterface::Start OK", kTrace);
}

bool CQGL_TPX_ServerInterface::ReadServerData()
{
    LogStart("CQGL_TPX_ServerInterface::ReadServerData START", kTrace);
    LogOk("CQGL_TPX_ServerInterface::ReadServerData OK", kTrace);
    return true;
}

void CQGL_TPX_ServerInterface::SlotRequestFinished(int, bool)
{
    LogStart("CQGL_TPX_ServerInterface::SlotRequestFinished START", kTrace);
    Start();
    ReadServerData();
    LogOk("CQGL_TPX_ServerInterface::SlotRequestFinished OK", kTrace);
}
