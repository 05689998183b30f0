// The 3D terrain engine's log as the RAro3Z image library sees it: a text stream that each
// entry writes into and Map3dLogFlush ends. The engine owns the real log; until it installs
// its own flush, an entry is simply discarded.
#pragma once

#include <functional>
#include <iosfwd>

namespace RAro3Z {

std::ostream &Map3dLogStream();
void Map3dLogFlush();
// The engine's handler sees the entry's text before it is cleared; null restores discarding.
void SetMap3dLogHandler(std::function<void(const std::string &)> handler);

} // namespace RAro3Z
