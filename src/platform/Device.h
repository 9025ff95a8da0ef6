#pragma once
#include <chrono>
#include <functional>
#include <string>

// The device: local wall clock, network reachability, the browser, quitting.
class Device {
public:
    using Clock = std::chrono::system_clock;
    // Now on the wall clock. Tests replace it to move time.
    static Clock::time_point Now();
    static void SetNowOverride(std::function<Clock::time_point()> now);  // empty: the real clock
    // The stand-in answers "reachable" unless the setting says otherwise.
    static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);
    // Forgets SetNetworkReachable: back to the default (reachable, or not when
    // TAPFALL_OFFLINE=1).
    static void ResetNetworkReachable();
    // Opens an http or https address in the browser, without a shell. Returns
    // false (and logs) for any other address or when no browser can start.
    static bool OpenURL(const std::string& url);
    // The check OpenURL makes before starting anything: an http:// or https://
    // address with a host and no spaces or control characters.
    static bool IsOpenableURL(const std::string& url);
    static void Quit();
};
