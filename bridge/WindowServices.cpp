/*
 * Hashes message names into ids and keeps a table of client origins per window, which
 * screenToClient subtracts from screen positions. The ids need no state, while one mutex guards
 * each access to the table.
 */
#include "WindowServices.h"

#include <map>
#include <mutex>

namespace {

struct OriginTable
{
    std::mutex lock;
    std::map<WindowHandle, WindowPoint> origins;
};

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
    // The remainder is 0 to 0x3FFF, so an id cannot equal the 0 returned for an empty name; two
    // names can share an id.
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
    // With the origin at (100, 50), screen point (130, 70) becomes (30, 20).
    point->x -= it->second.x;
    point->y -= it->second.y;
    return true;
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
