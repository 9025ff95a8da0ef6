#pragma once
// Desktop notifications through the desktop's notification service
// (libnotify): plugs into DesktopNotifier when the build has it.
namespace SdlNotify {
// True when notices will be offered to the desktop (the notification library
// is loaded with the first one; a failure then is logged once).
bool Install(const char* applicationName);
void Shutdown();
}  // namespace SdlNotify
