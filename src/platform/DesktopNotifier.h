#pragma once
// Shows a notice on the desktop (a reminder whose time came while the game
// runs). The windowed game plugs in the desktop's notification service; without
// one, a notice is only written to the log.
#include <functional>
#include <string>

class DesktopNotifier {
public:
    using Shower = std::function<bool(const std::string& title, const std::string& text)>;
    static void Set(Shower shower);
    static bool Available();
    // True when the desktop took the notice.
    static bool Show(const std::string& title, const std::string& text);
};
