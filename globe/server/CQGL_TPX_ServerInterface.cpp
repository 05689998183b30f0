/*
 * Brackets each operation with a start and an OK trace; the request slot runs Start and then
 * ReadServerData, so their trace pairs appear nested inside its own.
 */
#include "server/CQGL_TPX_ServerInterface.h"

#include "util/TraceHooks.h"

namespace {
const unsigned int kTraceServer = 0x2000;
} // namespace

CQGL_TPX_Module::~CQGL_TPX_Module() = default;

CQGL_TPX_ServerInterface::CQGL_TPX_ServerInterface(int32_t value)
    : mValue(value)
{
}

void CQGL_TPX_ServerInterface::Start()
{
    LogStart("CQGL_TPX_ServerInterface::Start START", kTraceServer);
    LogOk("CQGL_TPX_ServerInterface::Start OK", kTraceServer);
}

bool CQGL_TPX_ServerInterface::ReadServerData()
{
    LogStart("CQGL_TPX_ServerInterface::ReadServerData START", kTraceServer);
    LogOk("CQGL_TPX_ServerInterface::ReadServerData OK", kTraceServer);
    // No path returns false, so this result tells a caller nothing about data having arrived.
    return true;
}

void CQGL_TPX_ServerInterface::SlotRequestFinished(int, bool)
{
    LogStart("CQGL_TPX_ServerInterface::SlotRequestFinished START", kTraceServer);
    Start();
    // The result is dropped, so the OK trace below follows regardless of it.
    ReadServerData();
    LogOk("CQGL_TPX_ServerInterface::SlotRequestFinished OK", kTraceServer);
}
