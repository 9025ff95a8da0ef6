#include "platform/sdl/StartupTrace.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <iterator>
#include <string>

namespace {

double BootSeconds() {
    timespec t{};
    clock_gettime(CLOCK_BOOTTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// When the kernel started this process, in seconds since boot (field 22 of
// /proc/self/stat, in clock ticks); the time of the first mark where that
// cannot be read.
double ProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name (field 2) may hold spaces; the fields after it are plain.
    size_t p = stat.rfind(')');
    if (p == std::string::npos) return BootSeconds();
    const char* s = stat.c_str() + p + 1;
    for (int field = 3; field < 22 && *s; ++field) {
        while (*s == ' ') ++s;
        while (*s && *s != ' ') ++s;
    }
    char* end = nullptr;
    unsigned long long ticks = std::strtoull(s, &end, 10);
    long hz = sysconf(_SC_CLK_TCK);
    if (end == s || hz <= 0) return BootSeconds();
    return double(ticks) / double(hz);
}

struct State {
    bool on = false;
    double start = 0, last = 0;
    std::mutex mutex;  // steps are marked on more than one thread
};

State& Trace() {
    static State state;
    static std::once_flag once;
    std::call_once(once, [] {
        const char* v = std::getenv("TAPFALL_TRACE_STARTUP");
        state.on = v && *v && std::strcmp(v, "0") != 0;
        if (state.on) state.start = state.last = ProcessStart();
    });
    return state;
}

}  // namespace

bool StartupTrace::Enabled() { return Trace().on; }

void StartupTrace::Mark(const char* step) {
    State& s = Trace();
    if (!s.on) return;
    std::lock_guard<std::mutex> lock(s.mutex);
    double now = BootSeconds();
    std::fprintf(stderr, "startup: %.1f ms (+%.1f) %s\n", (now - s.start) * 1000, (now - s.last) * 1000, step);
    s.last = now;
}
