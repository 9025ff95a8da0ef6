// The remote settings as the stand-in service delivers them: every key, a
// file changed while the game runs, a broken file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/LocalAdNetwork.h"
#include "services/RemoteSettingsHandler.h"

namespace {
using ::testing::HasSubstr;

// Points the handler at a file in a folder of its own, so each test can write, change or remove
// the settings while frames run.
class RemoteSettingsUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        folder = MakeTempFolder("tapfall-remote-update").string();
        path = folder + "/" + RemoteSettingsHandler::kFileName;
        handler = GameObject::Create("Settings")->AddComponent<RemoteSettingsHandler>();
        // Set before any frame runs, because the first frame already reads the file.
        handler->m_SourcePath = path;
    }
    void TearDown() override {
        Engine::Reset();
        std::filesystem::remove_all(folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the next frame can look at it.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
    std::string folder, path;
    RemoteSettingsHandler* handler = nullptr;
};

// A value for every key, none of them the built-in one.
nlohmann::json EveryKey() {
    // Values must differ from the built-in ones, or a key that is never read would go unnoticed. A
    // new setting needs an entry here as well.
    return {
        {"display_home_ads", false},
        {"display_banner_ads", false},
        {"display_interstitial_ads", false},
        {"display_video_ads", false},
        {"enable_notify", false},
        {"number_day_notify", 5},
        {"level_to_show_inters", 9},
        {"delay_interstital_time", 12.5},
        {"moves_reduction", 20},
        {"privacy_policy_link", "https://tapfall.example/privacy-2"},
        {"inters_share_network_1", 30},
        {"inters_share_network_2", 70},
        {"banner_share_network_1", 10},
        {"banner_share_network_2", 90},
        {"network_1_banner_unit", "banner-1"},
        {"network_1_interstitial_unit", "inter-1"},
        {"network_1_rewarded_unit", "video-1"},
        {"network_2_banner_placement", "banner-2"},
        {"network_2_interstitial_placement", "inter-2"},
    };
}

TEST_F(RemoteSettingsUpdateTest, EveryKeyIsRead) {
    const nlohmann::json values = EveryKey();
    // Ties the table to the handler's own key list: adding a setting without extending EveryKey
    // fails here.
    ASSERT_EQ(values.size(), RemoteSettingsHandler::Keys().size());
    // Checks the table itself before the file is read. A value equal to the built-in one would
    // make the final comparison pass without proving anything.
    for (const auto& [key, value] : values.items()) EXPECT_NE(handler->ToJson()[key], value) << key;
    Write(values.dump());
    ASSERT_TRUE(handler->HandleRemoteUpdate());
    EXPECT_EQ(handler->ToJson(), values);
}

// The listener records one number per update, so the list shows both what arrived and how often.
// It holds 10 after a second of frames over the same file, and 10, 25 after one change.
TEST_F(RemoteSettingsUpdateTest, AFileChangedWhileRunningIsAnUpdate) {
    Write(R"({"moves_reduction": 10})");
    std::vector<int> heard;
    handler->onUpdated.push_back([&](const RemoteSettingsHandler& h) { heard.push_back(h.moves_reduction); });
    Engine::Frame();  // the first update, at start
    EXPECT_EQ(handler->moves_reduction, 10);
    Engine::RunFrames(60);
    EXPECT_EQ(heard, std::vector<int>{10}) << "an unchanged file is not read again";

    Write(R"({"moves_reduction": 25, "level_to_show_inters": 4})");
    Engine::RunFrames(30);  // half a second: the file is looked at a few times a second
    EXPECT_EQ(handler->moves_reduction, 25);
    EXPECT_EQ(handler->level_to_show_inters, 4);
    EXPECT_EQ(heard, (std::vector<int>{10, 25}));

    // A file that goes away delivers nothing: the values stay.
    std::filesystem::remove(path);
    // The list stays at two entries, so a missing file neither restores the built-in values nor
    // calls the listeners.
    Engine::RunFrames(30);
    EXPECT_EQ(handler->moves_reduction, 25);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(RemoteSettingsUpdateTest, ABrokenFileKeepsTheValuesAndSaysWhyInOneLine) {
    // Starts from values that differ from both the built-in ones and those in the broken files, so
    // falling back to defaults and taking part of a file would both show.
    Write(R"({"moves_reduction": 10, "display_home_ads": false})");
    Engine::Frame();
    ASSERT_EQ(handler->moves_reduction, 10);
    struct Case {
        const char* text;
        const char* why;
    };
    // Each text opens with a good moves_reduction of 30. The value staying at 10 proves that a
    // file is refused as a whole, not only at its bad key. The cases cover broken syntax, a wrong
    // type, an unknown name and a fraction for a whole number.
    const Case cases[] = {
        {R"({"moves_reduction": 30, "display_home_ads": tru)", "not valid JSON"},
        {R"({"moves_reduction": 30, "display_home_ads": "yes"})", "\"display_home_ads\": expected true or false"},
        {R"({"moves_reduction": 30, "moves_reductoin": 40})", "\"moves_reductoin\": not a setting of the game"},
        {R"({"moves_reduction": 30, "number_day_notify": 2.5})", "\"number_day_notify\": expected a whole number"},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the line count at two. The ASSERT on that count also
        // guards the reads of lines[1] below.
        LogCapture log;
        Write(c.text);
        Engine::RunFrames(30);
        EXPECT_EQ(handler->moves_reduction, 10) << c.text;
        EXPECT_FALSE(handler->display_home_ads) << c.text;
        ASSERT_EQ(log.lines.size(), 2u) << "the change and the refusal";
        EXPECT_THAT(log.lines[1], HasSubstr(path));
        EXPECT_THAT(log.lines[1], HasSubstr(c.why));
        EXPECT_THAT(log.lines[1], HasSubstr("the current settings are kept"));
    }
    // Mended, it is taken.
    Write(R"({"moves_reduction": 30})");
    // A refused file does not stop the watching: the next good one is taken within the same half
    // second.
    Engine::RunFrames(30);
    EXPECT_EQ(handler->moves_reduction, 30);
}

// The key "ads" is not among the settings in EveryKey, yet it is accepted here, unlike the
// misspelt name in the test above. It acts on LocalAds and can be changed while the game runs,
// alone or beside a real setting.
TEST_F(RemoteSettingsUpdateTest, TheAdsKeyOfTheStandInStopsEveryAdvertisement) {
    Write(R"({"ads": "none"})");
    Engine::Frame();
    EXPECT_TRUE(LocalAds::NoFill());
    Write(R"({"ads": "all", "moves_reduction": 1})");
    Engine::RunFrames(30);
    EXPECT_FALSE(LocalAds::NoFill());
    LocalAds::SetNoFill(true);  // --ads none wins over the file
    EXPECT_TRUE(LocalAds::NoFill());
}
}  // namespace
