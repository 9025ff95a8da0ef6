#pragma once
// A trace of the game's start, for finding what stands between launching it
// and its first frame: with TAPFALL_TRACE_STARTUP=1 in the environment each
// step prints one line to stderr,
//   startup: 41.3 ms (+2.0) window open
// the time since the process was started (the kernel's start time of the
// process, so the loading of libraries is counted; it is kept in clock ticks,
// so the figures may read up to 10 ms long) and since the step before (on
// any thread). Without it a step costs one test of a flag.
namespace StartupTrace {
bool Enabled();
void Mark(const char* step);
}  // namespace StartupTrace
