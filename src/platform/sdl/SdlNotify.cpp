/*
 * Hands desktop notices to libnotify through function pointers looked up at run time. Install
 * stores the application name and registers ShowOnDesktop with DesktopNotifier; each notice then
 * goes through Load, which does its work once and afterwards answers from g_State. The name must
 * be stored before the first Load, which passes it to notify_init. Builds without
 * TAPFALL_LIBNOTIFY get an Install that returns false and an empty Shutdown.
 */
#include "platform/sdl/SdlNotify.h"

#include <string>
#include <type_traits>

#include "platform/DesktopNotifier.h"
#include "platform/Log.h"

#if defined(TAPFALL_LIBNOTIFY)
#include <SDL_loadso.h>
#include <libnotify/notify.h>

namespace {
// libnotify (with GIO and the rest it brings) is loaded when the first notice
// is shown, not when the game starts: most runs show none. The functions keep
// the types the header gives them.
struct Notify {
    decltype(&::notify_init) init = nullptr;
    decltype(&::notify_uninit) uninit = nullptr;
    decltype(&::notify_notification_new) notificationNew = nullptr;
    decltype(&::notify_notification_show) show = nullptr;
    decltype(&::g_object_unref) objectUnref = nullptr;
    decltype(&::g_error_free) errorFree = nullptr;
    void* library = nullptr;  // kept loaded until the process ends
};
// Filled in only once every function was found and init succeeded, so its pointers may be called
// only while g_State is Ready.
Notify g_Notify;
std::string g_Application;
enum class State { NotLoaded, Ready, Unavailable } g_State = State::NotLoaded;

bool Load() {
    if (g_State != State::NotLoaded) return g_State == State::Ready;
    // Set before trying, so any failure below sticks: later notices return false at once, without
    // another search or warning.
    g_State = State::Unavailable;
    void* lib = SDL_LoadObject("libnotify.so.4");
    if (!lib) lib = SDL_LoadObject("libnotify.so");
    std::string problem;
    if (!lib) {
        // SDL keeps only the latest error, so this text is about the second name, libnotify.so.
        problem = std::string("libnotify cannot be loaded (") + SDL_GetError() + ")";
    } else {
        Notify n;
        bool complete = true;
        auto get = [&](auto& fn, const char* name) {
            // fn is a reference, which has to be stripped to get the pointer type to cast to.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
            complete = complete && fn;
        };
        get(n.init, "notify_init");
        get(n.uninit, "notify_uninit");
        get(n.notificationNew, "notify_notification_new");
        get(n.show, "notify_notification_show");
        get(n.objectUnref, "g_object_unref");
        get(n.errorFree, "g_error_free");
        if (!complete) {
            problem = "libnotify lacks a function the game uses";
        } else if (!n.init(g_Application.c_str())) {
            problem = "libnotify did not start";
        } else {
            n.library = lib;
            g_Notify = n;
            g_State = State::Ready;
            return true;
        }
    }
    Log::Warning("The desktop's notification service cannot be used (" + problem + "); reminders are only logged");
    return false;
}

bool ShowOnDesktop(const std::string& title, const std::string& text) {
    if (!Load()) return false;
    NotifyNotification* notice = g_Notify.notificationNew(title.c_str(), text.c_str(), "dialog-information");
    if (!notice) return false;
    GError* error = nullptr;
    bool shown = g_Notify.show(notice, &error);
    if (!shown) {
        // Later failures still return false but are not logged again.
        static bool said = false;
        if (!said) {
            said = true;
            Log::Warning(std::string("Reminders cannot reach the desktop: ") +
                         (error && error->message ? error->message : "the notification service did not answer"));
        }
    }
    // Freed only after the warning has copied its message.
    if (error) g_Notify.errorFree(error);
    g_Notify.objectUnref(notice);
    return shown;
}
}  // namespace

bool SdlNotify::Install(const char* applicationName) {
    g_Application = applicationName;
    DesktopNotifier::Set(ShowOnDesktop);
    return true;
}

void SdlNotify::Shutdown() {
    DesktopNotifier::Set(nullptr);
    if (g_State == State::Ready) g_Notify.uninit();
    // Ready returns to NotLoaded so a later notice would initialise again; Unavailable stays as it
    // is.
    if (g_State == State::Ready) g_State = State::NotLoaded;
}
#else
bool SdlNotify::Install(const char*) { return false; }
void SdlNotify::Shutdown() {}
#endif
