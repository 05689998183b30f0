#include "WindowServices.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>

namespace {

struct OriginTable
{
    std::mutex lock;
    std::map<WindowHandle, WindowPoint> origins;
    WindowRect screen {INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX};
};

int32_t clamp32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

OriginTable &table()
{
    static OriginTable t;
    return t;
}

} // namespace

namespace WindowServices {

unsigned registerWindowMessage(const char *name)
{
    if (!name || !*name)
        return 0;
    // FNV-1a folded into the 16K ids that registered messages use.
    uint32_t h = 2166136261u;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(name); *p; ++p) {
        h ^= *p;
        h *= 16777619u;
    }
    return 0xC000u + (h % 0x4000u);
}

bool screenToClient(WindowHandle window, WindowPoint *point)
{
    if (!point)
        return false;
    OriginTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.origins.find(window);
    if (it == t.origins.end())
        return false;
    point->x = clamp32(int64_t(point->x) - it->second.x);
    point->y = clamp32(int64_t(point->y) - it->second.y);
    return true;
}

WindowRect virtualScreen()
{
    OriginTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    return t.screen;
}

void setVirtualScreen(const WindowRect &rect)
{
    OriginTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.screen = rect;
}

WindowPoint clampToScreen(int64_t x, int64_t y)
{
    const WindowRect r = virtualScreen();
    return WindowPoint {int32_t(std::clamp<int64_t>(x, r.left, std::max(r.left, r.right))),
        int32_t(std::clamp<int64_t>(y, r.top, std::max(r.top, r.bottom)))};
}

void setClientOrigin(WindowHandle window, int x, int y)
{
    OriginTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.origins[window] = WindowPoint {x, y};
}

void forgetWindow(WindowHandle window)
{
    OriginTable &t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    t.origins.erase(window);
}

} // namespace WindowServices
