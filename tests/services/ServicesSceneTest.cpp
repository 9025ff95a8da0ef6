// The outside services as the main scene puts them together: the launch
// options, the home interstitial, and reminders following the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempFolder.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "services/AdManager.h"
#include "services/LocalAdNetwork.h"
#include "services/NotificationSystem.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/UIManager.h"

namespace {
// Builds nothing itself: each test prepares the store and options first and then calls
// BuildGameScene, since the scene reads them as it starts.
class ServicesSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        PlayerPrefs::Set(nullptr);
        // Names a folder that does not exist, so these tests do not depend on a maps archive
        // having been built.
        GameManager::mapsArchivePath = std::string(TAPFALL_BIN_DIR) + "/no-such-folder/maps.sqlar";
        folder = MakeTempFolder("tapfall-services-scene").string();
    }
    void TearDown() override {
        // The scene is taken down first, while the settings file and the store it uses are still
        // there.
        Engine::Reset();
        GameManager::mapsArchivePath.clear();
        Device::ResetNetworkReachable();
        PlayerPrefs::Set(nullptr);
        Log::SetStderr(true);
        std::filesystem::remove_all(folder);
    }
    // Sixty frames make a second. Adding 0.5 before the cut rounds to the nearest frame, so 0.3
    // seconds gives 18 even if the product falls just below it.
    static void RunSeconds(float s) { Engine::RunFrames(int(s * 60 + 0.5f)); }
    std::string folder;
};

TEST_F(ServicesSceneTest, AdsNoneAndOfflineReachTheStandIns) {
    LaunchOptions options;
    options.adsNone = true;
    options.offline = true;
    BuildGameScene(options);
    RunSeconds(7);
    EXPECT_TRUE(LocalAds::NoFill());
    EXPECT_FALSE(Device::IsNetworkReachable());
    // Guards the next line and also shows that the scene created the ad manager even with no
    // advertisements to show.
    ASSERT_NE(AdManager::Existing(), nullptr);
    EXPECT_FALSE(AdManager::Existing()->IsInterstitialLoaded());
    EXPECT_FALSE(UIManager::Instance()->RewardVideoAvailable()) << "no continue offer";
}

TEST_F(ServicesSceneTest, ALaterStartShowsTheHomeInterstitial) {
    // The stored first-time key and level 3 make this a later start. Both must be in place before
    // the scene is built.
    PlayerPrefs::SetInt(KeyString::KEY_FIRST_TIME, 1);
    PlayerInfo::SetCurrentLevel(3);
    BuildGameScene(LaunchOptions{});
    // The two runs close in on the moment: nothing yet after 210 frames, and the interstitial is
    // up by frame 228.
    RunSeconds(3.5f);
    EXPECT_EQ(LocalAdScreen::FullScreen(), nullptr);
    RunSeconds(0.3f);
    ASSERT_NE(LocalAdScreen::FullScreen(), nullptr);
    EXPECT_EQ(LocalAdScreen::FullScreen()->format, AdFormat::Interstitial);
    EXPECT_TRUE(LocalAdScreen::BannerShowing());
}

TEST_F(ServicesSceneTest, RemindersAreScheduledAndCancelledAsTheSettingsFileSays) {
    const std::string path = folder + "/" + RemoteSettingsHandler::kFileName;
    LaunchOptions options;
    options.remoteSettings = path;
    // The file is written and closed before the scene is built, so the very first frame can
    // deliver it and schedule the reminders.
    std::ofstream(path) << R"({"enable_notify": true, "number_day_notify": 2})";
    BuildGameScene(options);
    Engine::Frame();
    const auto pending = ReminderScheduler::Pending();
    ASSERT_FALSE(pending.empty());
    // No override is set in this fixture, so the due time is compared with the device's current
    // time and not with a fixed date.
    const long long now = (long long)std::chrono::system_clock::to_time_t(Device::Now());
    EXPECT_GT(pending.front().due, now);
    EXPECT_FALSE(pending.front().title.empty()) << "the scene's reminder texts";

    std::ofstream(path, std::ios::trunc) << R"({"enable_notify": false, "number_day_notify": 2})";
    RunSeconds(0.5f);
    EXPECT_TRUE(ReminderScheduler::Pending().empty());
    // One update at the start and one for the changed file. A higher count would mean that an
    // unchanged file had been delivered again.
    EXPECT_EQ(RemoteSettingsHandler::Instance()->UpdateCount(), 2);
}
}  // namespace
