/*
 * Forwards the globe's C calls to one board interface held for the whole library; InitSmartboard
 * must run first, and running it again replaces that interface.
 */
#include "Tafelbrug.h"

#include "SmartBoardInterface.h"

#include <memory>

namespace {
std::unique_ptr<CSmartBoardInterface> gInterface;
}

bool InitSmartboard(WindowHandle window)
{
    gInterface = std::make_unique<CSmartBoardInterface>();
    return gInterface->InitSmartBoard(window);
}

SSmartboardMessage **GetSmartboardMessage(int, unsigned messageId)
{
    // A poll before InitSmartboard has nothing to answer.
    return gInterface ? gInterface->Poll(messageId) : nullptr;
}

int GetMessageNr()
{
    return 0;
}
