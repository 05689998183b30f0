// The test feed's lines (tools/boardfeed) as the simulated board reads them: the input split
// into lines, each queued and run through the bridge to messages.
#include "SmartBoardSdkControl.h"
#include "SmartboardMessage.h"
#include "Tafelbrug.h"
#include "WindowServices.h"

#include <cstdint>
#include <string>

using namespace SmartBoardSdkControl;

// Sets up one connected board with its window origin at 0,0, then queues the input line by line.
// Messages are fetched after each line rather than once at the end, so each fetch follows a single
// queued line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const WindowHandle window = reinterpret_cast<WindowHandle>(0x4712);
    reset();
    setConnectedBoardCount(1);
    setBoardConnected(true);
    WindowServices::setClientOrigin(window, 0, 0);
    if (!InitSmartboard(window))
        return 0;
    const unsigned message = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");
    const std::string text(reinterpret_cast<const char *>(data), size);
    size_t start = 0;
    // The comparison includes equality so that a last empty line counts: "a\n" gives "a" and then
    // "", and empty input gives one empty line. After the last line start is size + 1, which ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        queueFeedLine(text.substr(start, end - start));
        SSmartboardMessage **array = GetSmartboardMessage(0, message);
        for (int i = 0; array && array[i]; ++i) {
            volatile uint32_t sum
                = uint32_t(array[i]->x) + uint32_t(array[i]->y) + uint32_t(array[i]->color);
            (void)sum;
        }
        start = end + 1;
    }
    WindowServices::forgetWindow(window);
    return 0;
}
