#pragma once
// Waiting for work another thread or process does: poll a condition until it
// holds, with a bound generous enough for a loaded machine running the
// sanitizer build, never a fixed count of short sleeps.
#include <chrono>
#include <thread>

inline constexpr std::chrono::seconds kWaitLimit{60};

// Calls `step` (a frame, say) and then checks `done`, pausing `pause` between
// rounds, until `done` holds or `limit` has passed. True when it held.
template <class Done, class Step>
bool WaitFor(Done done, Step step, std::chrono::milliseconds pause = std::chrono::milliseconds(5),
             std::chrono::steady_clock::duration limit = kWaitLimit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(pause);
    }
}

template <class Done>
bool WaitFor(Done done) {
    return WaitFor(done, [] {});
}
