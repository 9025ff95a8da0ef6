/*
 * Gives the game its clock, network state, focus events, web links and quit request. Overrides and
 * listeners live in function-local statics reached through small accessors, and an installed clock
 * or opener replaces the built-in one. OpenURL checks the address first, then uses the installed
 * opener or lets Launch start xdg-open as a separate process.
 */
#include "platform/Device.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
std::function<Device::Clock::time_point()>& NowOverride() {
    static std::function<Device::Clock::time_point()> now;
    return now;
}

std::optional<bool>& ReachableSetting() {
    static std::optional<bool> reachable;
    return reachable;
}

std::function<bool()>& ReachabilitySource() {
    static std::function<bool()> source;
    return source;
}

std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

struct FocusListeners {
    std::map<int, std::function<void(bool)>> listeners;
    int nextId = 1;
};
FocusListeners& Focus() {
    static FocusListeners focus;
    return focus;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// Starts the opener detached from the game: a short-lived middle child forks
// the real one and exits, so nothing is left for the game to reap. A
// close-on-exec pipe tells whether exec itself worked: it closes empty on
// success and carries errno on failure.
bool Launch(const char* program, const std::string& argument, int* failure) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *failure = errno;
        return false;
    }
    // Everything exec needs is built before fork: the children only call
    // functions that are safe between fork and exec.
    char* const argv[] = {const_cast<char*>(program), const_cast<char*>(argument.c_str()), nullptr};
    pid_t middle = fork();
    if (middle < 0) {
        *failure = errno;
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (middle == 0) {
        close(fds[0]);
        pid_t opener = fork();
        if (opener < 0) {
            int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            // _exit skips the exit handlers and buffered output copied from the game, which a
            // plain exit in the child would run and flush a second time.
            _exit(1);
        }
        if (opener == 0) {
            setsid();  // a Ctrl-C on the game's terminal must not close the browser
            int devnull = open("/dev/null", O_RDONLY);
            if (devnull >= 0) {
                dup2(devnull, STDIN_FILENO);
                close(devnull);
            }
            execvp(program, argv);
            int e = errno;
            (void)!write(fds[1], &e, sizeof e);
            _exit(127);
        }
        _exit(0);
    }
    // The parent must drop its own write end before reading. While it stayed open, the read below
    // would never see the end of the pipe after a successful exec and would block forever.
    close(fds[1]);
    int status = 0;
    // The middle child exits right after its fork, so this wait is short. It is repeated when a
    // signal interrupts it.
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    int e = 0;
    ssize_t got;
    do {
        got = read(fds[0], &e, sizeof e);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    // A read of 0 bytes means exec closed the pipe, so the program started. A full int is the
    // errno a child sent, such as ENOENT when the program is not found.
    if (got == ssize_t(sizeof e)) {
        *failure = e;
        return false;
    }
    return true;
}
}  // namespace

Device::Clock::time_point Device::Now() {
    if (auto& now = NowOverride()) return now();
    return Clock::now();
}

void Device::SetNowOverride(std::function<Clock::time_point()> now) { NowOverride() = std::move(now); }

bool Device::IsNetworkReachable() {
    // A value from SetNetworkReachable wins over the environment, which wins over the installed
    // source. With none of them the network counts as reachable.
    if (auto& r = ReachableSetting()) return *r;
    const char* offline = std::getenv("TAPFALL_OFFLINE");
    if (offline && std::strcmp(offline, "1") == 0) return false;
    if (auto& source = ReachabilitySource()) return source();
    return true;
}

void Device::SetNetworkReachable(bool reachable) { ReachableSetting() = reachable; }
void Device::ResetNetworkReachable() { ReachableSetting().reset(); }
void Device::SetReachabilitySource(std::function<bool()> source) { ReachabilitySource() = std::move(source); }

void Device::NotifyFocus(bool hasFocus) {
    // Copied: a listener may remove itself.
    auto listeners = Focus().listeners;
    // Listeners run in the order they were added, as ids grow. One removed during this pass can
    // still be called from the copy, and one added waits for the next change.
    for (auto& [id, l] : listeners)
        if (l) l(hasFocus);
}

int Device::AddFocusListener(std::function<void(bool)> listener) {
    // Ids count up from 1 and are not reused, so a stale id cannot remove a later listener.
    int id = Focus().nextId++;
    Focus().listeners[id] = std::move(listener);
    return id;
}

void Device::RemoveFocusListener(int id) { Focus().listeners.erase(id); }

bool Device::IsOpenableURL(const std::string& url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "https://"))
        hostStart = 8;
    else if (StartsWithNoCase(url, "http://"))
        hostStart = 7;
    else
        return false;
    // The unsigned type matters: as negative chars, bytes above 0x7f would fall under the 0x20
    // limit and be refused.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // There must be a host: "http://" alone or "http:///path" is no address.
    size_t hostEnd = url.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    return hostEnd > hostStart;
}

bool Device::OpenURL(const std::string& url) {
    // This check comes before the installed opener too, so a replacement only receives addresses
    // that passed it.
    if (!IsOpenableURL(url)) {
        Log::Warning("Refusing to open \"" + url + "\": only http:// and https:// addresses are opened");
        return false;
    }
    if (auto& opener = UrlOpener()) return opener(url);
    int failure = 0;
    if (!Launch("xdg-open", url, &failure)) {
        Log::Warning("Cannot open " + url + ": xdg-open did not start (" + std::strerror(failure) + ")");
        return false;
    }
    Log::Info("Opened " + url);
    // True here means that xdg-open started, not that a page was shown; its exit status is not
    // collected.
    return true;
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) { UrlOpener() = std::move(opener); }

void Device::Quit() {
    Log::Info("Quit requested");
    // Only raises the flag and returns, so the caller's code goes on running after this.
    Engine::quitRequested = true;
}
