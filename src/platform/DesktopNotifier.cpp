/*
 * Logs each notice, then hands it to the installed shower and returns its answer; with no shower
 * set, the result is false.
 */
#include "platform/DesktopNotifier.h"

#include "platform/Log.h"

namespace {
DesktopNotifier::Shower& Current() {
    static DesktopNotifier::Shower shower;
    return shower;
}
}  // namespace

void DesktopNotifier::Set(Shower shower) { Current() = std::move(shower); }

bool DesktopNotifier::Available() { return bool(Current()); }

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    Log::Info("Reminder: " + title + " - " + text);
    return Current() ? Current()(title, text) : false;
}
