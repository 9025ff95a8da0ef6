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
    // Whether the device has a network: SetNetworkReachable when given (--offline),
    // else not with TAPFALL_OFFLINE=1, else the reachability source (the windowed
    // game reads the machine's routes), else reachable.
    static bool IsNetworkReachable();
    static void SetNetworkReachable(bool reachable);
    static void SetReachabilitySource(std::function<bool()> source);  // empty: none
    // Forgets SetNetworkReachable: back to the default (reachable, or not when
    // TAPFALL_OFFLINE=1).
    static void ResetNetworkReachable();
    // Opens an http or https address in the browser, without a shell. Returns
    // false (and logs) for any other address or when no browser can start.
    static bool OpenURL(const std::string& url);
    // The check OpenURL makes before starting anything: an http:// or https://
    // address with a host and no spaces or control characters.
    static bool IsOpenableURL(const std::string& url);
    // How a back end without xdg-open (the browser) opens an address that
    // passed IsOpenableURL; empty: xdg-open.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    static void Quit();

    // The application gained (true) or lost (false) the focus; the window reports it.
    static void NotifyFocus(bool hasFocus);
    // Returns an id for RemoveFocusListener.
    static int AddFocusListener(std::function<void(bool)> listener);
    static void RemoveFocusListener(int id);
};
