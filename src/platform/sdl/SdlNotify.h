#pragma once
// Desktop notifications through the desktop's notification service
// (libnotify): plugs into DesktopNotifier when the build has it.
namespace SdlNotify {
// True when notices will go to the desktop.
bool Install(const char* applicationName);
void Shutdown();
}  // namespace SdlNotify
