// The bridge's event path with whiteboard events built from the input: integer contacts and
// gestures anywhere, desktop contacts with raw float coordinates (NaN, infinities, huge
// values), tool pick-ups and buttons, against a window whose client origin is fuzzed too.
#include "FuzzSupport.h"
#include "SmartBoardSdk.h"
#include "SmartBoardSdkControl.h"
#include "SmartboardMessage.h"
#include "Tafelbrug.h"
#include "WindowServices.h"

#include <vector>

using namespace SmartBoardSdkControl;

// Runs the input as a small script. The first bytes choose the number of boards and the window
// origin; each later step takes an operation and a pointer number, then queues an event, sets a
// tool colour or fetches the pending messages and reads them. The simulated board keeps its state
// between calls, so reset has to come before any setup.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Bytes in(data, size);
    const WindowHandle window = reinterpret_cast<WindowHandle>(0x4711);
    reset();
    // The remainder is 0 or 1, so a byte of 4 gives one board and 5 gives two.
    setConnectedBoardCount(1 + in.take<uint8_t>() % 2);
    setBoardConnected(true);
    WindowServices::setClientOrigin(window, in.take<int16_t>(), in.take<int16_t>());
    if (!InitSmartboard(window))
        return 0;
    const unsigned message = WindowServices::registerWindowMessage("SBSDK_NEW_MESSAGE");

    // Stops at 64 steps even if input is left, which bounds the work for a long input.
    for (int step = 0; step < 64 && !in.empty(); ++step) {
        const uint8_t op = in.take<uint8_t>();
        const int pointer = in.take<int8_t>();
        // Remainders 0 to 7 have their own case and 8 goes to default, so an operation byte of 17
        // fetches messages.
        switch (op % 9) {
        case 0: queueContactDown(in.take<int32_t>(), in.take<int32_t>(), pointer); break;
        case 1: queueContactMove(in.take<int32_t>(), in.take<int32_t>(), pointer); break;
        case 2: queueContactUp(in.take<int32_t>(), in.take<int32_t>(), pointer); break;
        case 3: queueToolPickUp(static_cast<Tool>(in.take<uint8_t>() % 3), pointer); break;
        case 4: queueBoardButton(in.take<int32_t>()); break;
        case 5: setToolColor(pointer, in.take<uint32_t>()); break;
        case 6: {
            std::vector<CSBSDKContact> contacts;
            // Zero to seven contacts, so an empty list is queued too; all of them share this
            // step's pointer.
            const int count = in.take<uint8_t>() % 8;
            for (int i = 0; i < count; ++i) {
                const int state = in.take<uint8_t>() % 6;
                const float x = in.take<float>();
                const float y = in.take<float>();
                contacts.emplace_back(nullptr, state, pointer, x, y);
            }
            queueContacts(contacts);
            break;
        }
        case 7: {
            const auto phase = static_cast<GesturePhase>(in.take<uint8_t>() % 3);
            const int kind = in.take<int8_t>();
            const int x = in.take<int32_t>();
            const int y = in.take<int32_t>();
            const float a = in.take<float>();
            const float b = in.take<float>();
            queueGesture(phase, kind, x, y, a, b);
            break;
        }
        default: {
            // The array ends with a null entry and may itself be null, so the loop tests both.
            SSmartboardMessage **array = GetSmartboardMessage(0, message);
            for (int i = 0; array && array[i]; ++i) {
                // Touch every field so a bad record shows up under the sanitizers.
                volatile uint32_t sum
                    = uint32_t(array[i]->x) + uint32_t(array[i]->y) + uint32_t(array[i]->value);
                (void)sum;
            }
            break;
        }
        }
    }
    // Fetches once more, so that events queued after the last fetching step also go through the
    // bridge.
    GetSmartboardMessage(0, message);
    WindowServices::forgetWindow(window);
    return 0;
}
