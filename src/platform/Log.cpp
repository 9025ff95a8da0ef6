/*
 * Sends each log line to stderr, an optional file and any registered listeners, in that order. All
 * of them hang off one LogState, created on first use, whose constructor also duplicates stderr
 * where the platform allows. LogCapture is a listener tied to an object's lifetime.
 */
#include "platform/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>
#define TAPFALL_OWN_STDERR 1
#endif

namespace {
struct LogState {
    bool toStderr = true;
    std::FILE* file = nullptr;
    // The log's own copy of the process's stderr, taken when the log first
    // runs: muting stderr for a while (the sound libraries' chatter while
    // they probe a device on another thread) must not swallow the game's
    // own lines written meanwhile.
    std::FILE* err = stderr;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
    LogState() {
#if TAPFALL_OWN_STDERR
        // A duplicated descriptor keeps its target when descriptor 2 is later redirected. If
        // either step fails, err stays the ordinary stderr.
        const int fd = dup(2);
        if (fd >= 0) {
            if (std::FILE* own = fdopen(fd, "w")) {
                // Unbuffered, so lines appear at once.
                std::setvbuf(own, nullptr, _IONBF, 0);
                err = own;
            } else {
                close(fd);
            }
        }
#endif
    }
    ~LogState() {
        if (file) std::fclose(file);
        // Only the log's own copy is closed, not the process's stderr.
        if (err != stderr) std::fclose(err);
    }
};
LogState& State() {
    static LogState s;
    return s;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        default: return "";
    }
}
}  // namespace

void Log::Write(LogLevel level, const std::string& line) {
    LogState& s = State();
    if (s.toStderr) std::fprintf(s.err, "%s%s\n", Prefix(level), line.c_str());
    if (s.file) {
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
        std::fprintf(s.file, "%s %s%s\n", stamp, Prefix(level), line.c_str());
        // Flushed after every line, so what was written survives a crash of the process.
        std::fflush(s.file);
    }
    // Copy: a listener may remove itself.
    auto listeners = s.listeners;
    // Because of the copy, a listener removed by another during this loop still receives the
    // current line.
    for (auto& [id, l] : listeners) l(level, line);
}

bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    // The old file is closed first, so a failed open leaves no log file at all.
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetStderr(bool on) { State().toStderr = on; }

void Log::KeepStderr() { State(); }

int Log::AddListener(Listener listener) {
    LogState& s = State();
    // Ids start at 1 and are not reused after removal, so an old id cannot remove a newer
    // listener.
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) { State().listeners.erase(id); }

LogCapture::LogCapture() {
    // The listener holds this object's address, which is why the class cannot be copied and the
    // destructor must unregister it.
    m_Id = Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); });
}
LogCapture::~LogCapture() { Log::RemoveListener(m_Id); }
bool LogCapture::Contains(const std::string& text) const {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
