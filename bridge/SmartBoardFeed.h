// Test-only feed of the simulated board: board contacts written by tools/boardfeed into a
// running program. See SmartBoardFeed.cpp for how it is switched on.
#pragma once

namespace SmartBoardFeed {

// Whether the feed is switched on and listening.
bool active();
// Takes what the feed's writer sent; queues at most one command when no event is pending, so
// that each contact reaches the program in a poll (and a frame) of its own.
void step();

} // namespace SmartBoardFeed
