/*
 * Decides whether the machine has a network by reading kernel text files. Reachable hands the
 * routing table to HasDefaultRoute, which asks InterfaceUp about the interface of a matching
 * route, and remembers the answer in static variables. A missing file or a malformed number counts
 * as no network, except that an unreadable operating state is let through.
 */
#include "platform/NetworkRoute.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace {
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The name becomes part of a path, so a slash or a dot name must not get in; 15 characters is the
// Linux limit for interface names.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.size() > 15 || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c <= ' ' || c == 0x7f) return false;
    return true;
}
}  // namespace

bool NetworkRoute::HasDefaultRoute(const std::string& routeTable,
                                   const std::function<bool(const std::string&)>& interfaceUp) {
    constexpr unsigned long kRouteUp = 0x1;  // RTF_UP
    std::istringstream lines(routeTable);
    std::string line;
    std::getline(lines, line);  // the column heads
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        // Destination and mask both zero match every address, which is what makes a route the
        // default one.
        if (destination != "00000000" || mask != "00000000" || iface == "lo") continue;
        unsigned long f = 0;
        try {
            f = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        if ((f & kRouteUp) && interfaceUp && interfaceUp(iface)) return true;
    }
    return false;
}

bool NetworkRoute::InterfaceUp(const std::string& name) {
    if (!IsPlainName(name)) return false;
    const std::string folder = "/sys/class/net/" + name + "/";
    std::string flags = ReadFile(folder + "flags");
    if (flags.empty()) return false;
    unsigned long f = 0;
    try {
        f = std::stoul(flags, nullptr, 16);
    } catch (...) {
        return false;
    }
    if (!(f & 0x1)) return false;  // IFF_UP
    std::string state = ReadFile(folder + "operstate");
    while (!state.empty() && (state.back() == '\n' || state.back() == ' ')) state.pop_back();
    // Drivers that don't track the link report "unknown", which passes, as does the empty text of
    // an unreadable file.
    return state != "down" && state != "lowerlayerdown" && state != "notpresent";
}

bool NetworkRoute::Reachable() {
    using Clock = std::chrono::steady_clock;
    static Clock::time_point checked{};
    static bool answer = false;
    static bool known = false;
    const Clock::time_point now = Clock::now();
    // The first call must read whatever the clock says, hence known.
    if (!known || now - checked >= std::chrono::seconds(1)) {
        answer = HasDefaultRoute(ReadFile("/proc/net/route"), InterfaceUp);
        checked = now;
        known = true;
    }
    return answer;
}
