#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "WaitFor.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"

using namespace std::chrono_literals;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override {
        Log::SetStderr(true);
        Device::SetNowOverride(nullptr);
        Device::ResetNetworkReachable();
        Engine::Reset();
    }
};

TEST_F(DeviceTest, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        std::string url;
        bool openable;
    };
    const std::vector<Case> cases = {
        {"https://example.com", true},
        {"http://example.com/privacy?lang=en#top", true},
        {"HTTPS://Example.com/Store", true},
        {"https://example.com:8443/a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"http://x y", false},
        {"http://x\ty", false},
        {"http://x\ny", false},
        {"http://x\x7f", false},
        {" https://example.com", false},
        {"https://example.com ", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"ftp://example.com", false},
        {"httpx://example.com", false},
        {"http:example.com", false},
        {"--help", false},
        {"", false},
        {std::string("https://a\0b", 11), false},
    };
    for (const Case& c : cases) EXPECT_EQ(Device::IsOpenableURL(c.url), c.openable) << '"' << c.url << '"';
}

TEST_F(DeviceTest, RefusedAddressStartsNothingAndIsLogged) {
    // With no opener on the path, a refused address must still be refused
    // by the check, not by a failed start.
    TempFolder bin;
    ScopedEnv path("PATH", bin.Path());
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "http://x y"}) {
        LogCapture log;
        EXPECT_FALSE(Device::OpenURL(url)) << url;
        ASSERT_EQ(log.lines.size(), 1u) << url;
        EXPECT_NE(log.lines[0].find(url), std::string::npos);
        EXPECT_NE(log.lines[0].find("Refusing"), std::string::npos) << log.lines[0];
    }
}

TEST_F(DeviceTest, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    TempFolder bin;
    std::string record = bin / "args.txt";
    // A stand-in opener that writes down what it was given.
    WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record + ".part\"\nmv \"" + record +
                                    ".part\" \"" + record + "\"\n");
    chmod((bin / "xdg-open").c_str(), 0755);
    ScopedEnv path("PATH", bin.Path() + ":/usr/bin:/bin");
    // Shell syntax in an address stays text.
    const std::string url = "https://example.com/a?b=1&c=$(touch${IFS}" + bin.Path() + "/pwned);d=`id`|x";
    ASSERT_TRUE(Device::IsOpenableURL(url));
    EXPECT_TRUE(Device::OpenURL(url));
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(record); })) << "the opener never ran";
    EXPECT_EQ(ReadFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(bin / "pwned"));
}

TEST_F(DeviceTest, MissingOpenerIsReportedNotFatal) {
    TempFolder bin;
    ScopedEnv path("PATH", bin.Path());
    LogCapture log;
    EXPECT_FALSE(Device::OpenURL("https://example.com"));
    EXPECT_TRUE(log.Contains("xdg-open"));
}

TEST_F(DeviceTest, ClockCanBeReplacedAndRestored) {
    auto fixed = Device::Clock::time_point(std::chrono::seconds(1'800'000'000));
    Device::SetNowOverride([fixed] { return fixed; });
    EXPECT_EQ(Device::Now(), fixed);
    Device::SetNowOverride(nullptr);
    auto diff = Device::Now() - Device::Clock::now();
    EXPECT_LT(std::chrono::abs(diff), 5s);
}

TEST_F(DeviceTest, ReachabilityFollowsTheSettingThenTheEnvironment) {
    struct Case {
        std::optional<std::string> offline;
        bool reachable;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, true}, {"1", false}, {"0", true}, {"", true}}) {
        SCOPED_TRACE(c.offline.value_or("(unset)"));
        ScopedEnv env("TAPFALL_OFFLINE", c.offline);
        EXPECT_EQ(Device::IsNetworkReachable(), c.reachable);
        Device::SetNetworkReachable(!c.reachable);
        EXPECT_EQ(Device::IsNetworkReachable(), !c.reachable) << "the setter wins";
        Device::ResetNetworkReachable();
        EXPECT_EQ(Device::IsNetworkReachable(), c.reachable);
    }
}

TEST_F(DeviceTest, QuitAsksTheLoopToEnd) {
    ASSERT_FALSE(Engine::quitRequested);
    Device::Quit();
    EXPECT_TRUE(Engine::quitRequested);
}

}  // namespace
