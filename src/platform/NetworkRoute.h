#pragma once
// Network reachability from the machine's own state, without sending
// anything: there is a network when the routing table (/proc/net/route) has a
// default route that is up, on an interface that is up.
#include <functional>
#include <string>

namespace NetworkRoute {
// Whether `routeTable` (the text of /proc/net/route) holds a default route
// that is up on an interface for which `interfaceUp` holds. The loopback
// interface does not count.
bool HasDefaultRoute(const std::string& routeTable, const std::function<bool(const std::string&)>& interfaceUp);
// Whether the interface is up (/sys/class/net/NAME: the up flag set and the
// operating state not "down"). Names that are not plain interface names are not.
bool InterfaceUp(const std::string& name);
// Reads the machine's state; the answer is kept for a second.
bool Reachable();
}  // namespace NetworkRoute
