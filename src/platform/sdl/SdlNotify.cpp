#include "platform/sdl/SdlNotify.h"

#include <string>

#include "platform/DesktopNotifier.h"
#include "platform/Log.h"

#if defined(TAPFALL_LIBNOTIFY)
#include <libnotify/notify.h>

namespace {
bool g_Ready = false;

bool ShowOnDesktop(const std::string& title, const std::string& text) {
    NotifyNotification* notice = notify_notification_new(title.c_str(), text.c_str(), "dialog-information");
    if (!notice) return false;
    GError* error = nullptr;
    bool shown = notify_notification_show(notice, &error);
    if (!shown) {
        static bool said = false;
        if (!said) {
            said = true;
            Log::Warning(std::string("Reminders cannot reach the desktop: ") +
                         (error && error->message ? error->message : "the notification service did not answer"));
        }
    }
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(notice));
    return shown;
}
}  // namespace

bool SdlNotify::Install(const char* applicationName) {
    if (!g_Ready) g_Ready = notify_init(applicationName);
    if (!g_Ready) {
        Log::Warning("The desktop's notification service cannot be used; reminders are only logged");
        return false;
    }
    DesktopNotifier::Set(ShowOnDesktop);
    return true;
}

void SdlNotify::Shutdown() {
    DesktopNotifier::Set(nullptr);
    if (g_Ready) notify_uninit();
    g_Ready = false;
}
#else
bool SdlNotify::Install(const char*) { return false; }
void SdlNotify::Shutdown() {}
#endif
