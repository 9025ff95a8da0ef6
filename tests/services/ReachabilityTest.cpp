// Network reachability from the routing table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/Device.h"
#include "platform/NetworkRoute.h"

namespace {
// Feeds made-up routing tables to the route reader, tries interface names that must be refused,
// and checks which answer wins when the device is asked whether it is online. Each table row is
// put after this heading line, and a small function stands in for the interface state, so the
// route cases do not depend on the machine's network.
const char* kHeads = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct RouteCase {
    const char* name;
    std::string rows;
    bool reachable;
};

TEST(ReachabilityTest, ADefaultRouteThatIsUpOnAnInterfaceThatIsUp) {
    // eth1 is left out, so its rows fail for the interface alone. lo is in the set, which shows
    // that loopback is refused even when it is up.
    const std::set<std::string> up = {"eth0", "wlan0", "lo"};
    auto isUp = [&](const std::string& name) { return up.count(name) > 0; };
    // A default route has an all-zero destination and mask. The lowest flag bit marks a route as
    // up, so 0003 passes and 0002 does not. A row that cannot be read is passed over, and a later
    // good row still counts.
    const RouteCase cases[] = {
        {"DefaultRoute", "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", true},
        {"OnlyALocalNetwork", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
        {"DefaultRouteNotUp", "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"InterfaceDown", "eth1\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"LoopbackDoesNotCount", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"SecondRowServes",
         "eth1\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
         "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n",
         true},
        {"Garbage", "eth0 this is not a route\n\n\t\t\n", false},
        {"BadFlags", "eth0\t00000000\t010200C0\tzz\t0\t0\t0\t00000000\t0\t0\t0\n", false},
        {"Empty", "", false},
    };
    for (const RouteCase& c : cases)
        EXPECT_EQ(NetworkRoute::HasDefaultRoute(kHeads + c.rows, isUp), c.reachable) << c.name;
    EXPECT_FALSE(NetworkRoute::HasDefaultRoute("", isUp)) << "no table at all";
}

TEST(ReachabilityTest, OnlyPlainInterfaceNamesAreLookedUp) {
    // Names that are empty, contain dots, slashes or a space, or are too long give false and not
    // an error.
    for (const char* name : {"", ".", "..", "../../etc", "eth0/../x", "a b", "averyveryverylongname"})
        EXPECT_FALSE(NetworkRoute::InterfaceUp(name)) << name;
    EXPECT_FALSE(NetworkRoute::InterfaceUp("no-such-interface-here"));
}

TEST(ReachabilityTest, OfflineWinsOverTheMachine) {
    Device::SetReachabilitySource([] { return true; });
    EXPECT_TRUE(Device::IsNetworkReachable());
    // An answer set by hand beats the source, which still says true.
    Device::SetNetworkReachable(false);
    EXPECT_FALSE(Device::IsNetworkReachable());
    // The hand-set answer has to go first; otherwise the false expected below could come from it
    // and not from the new source.
    Device::ResetNetworkReachable();
    Device::SetReachabilitySource([] { return false; });
    EXPECT_FALSE(Device::IsNetworkReachable());
    // An empty function takes the source away again, which also keeps it from reaching later
    // tests.
    Device::SetReachabilitySource({});
    EXPECT_TRUE(Device::IsNetworkReachable()) << "headless runs count as reachable";
}
}  // namespace
