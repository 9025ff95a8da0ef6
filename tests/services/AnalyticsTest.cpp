// The analytics stand-in: one JSON line per event in the data folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "platform/DataDir.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/PlayerInfo.h"
#include "services/Analytics.h"

namespace {
// Logs events and reads the resulting file back as JSON to check its format, its rotation and how
// it copes with a bad path or bad text. Setup points the data folder at a fresh temporary one, so
// events land in path unless a test names another file. Folder, file and level source are global
// settings; teardown puts them back before it deletes the folder, so nothing still points into it.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Set(nullptr);
        folder = MakeTempFolder("tapfall-analytics").string();
        DataDir::Set(folder);
        path = folder + "/" + Analytics::kFileName;
    }
    void TearDown() override {
        DataDir::Set("");
        Analytics::SetFile("");
        Analytics::SetLevelSource(nullptr);
        std::filesystem::remove_all(folder);
    }
    // A line that is not valid JSON makes parse throw and so fails the test. A missing file gives
    // an empty list, which is why callers check the size before they index.
    std::vector<nlohmann::json> Lines(const std::string& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
    std::string folder, path;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineWithItsLevelAndTime) {
    PlayerInfo::SetCurrentLevel(12);
    LogCapture log;
    Analytics::LogEvent("level_failed", {{"level", "12"}, {"moves", "0"}});
    // Logged without parameters; the line must still have a params entry that counts as empty.
    Analytics::LogEvent(Analytics::kAppOpen);
    EXPECT_TRUE(log.lines.empty()) << "nothing in the developer log or on the terminal";
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "level_failed");
    // The nested braces build a JSON object, not a list of pairs. Parameters stay text, "12",
    // whereas the level beside them is the number 12 taken from the player's progress.
    EXPECT_EQ(lines[0]["params"], (nlohmann::json{{"level", "12"}, {"moves", "0"}}));
    EXPECT_EQ(lines[0]["level"], 12);
    EXPECT_THAT(lines[0]["time"].get<std::string>(), ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T.*"));
    EXPECT_EQ(lines[1]["event"], "app_open");
    EXPECT_TRUE(lines[1]["params"].empty());
}

TEST_F(AnalyticsTest, TheFileIsRotatedWhenItGrowsPastItsLimit) {
    {
        // The inner block closes the stream, so that all bytes are on disk before the next event
        // looks at the file's size.
        std::ofstream big(path);
        big << std::string(size_t(Analytics::kRotateBytes), 'x');
    }
    Analytics::LogEvent("rate_five_star");
    EXPECT_TRUE(std::filesystem::exists(path + ".1"));
    // The old file is moved whole, with its size unchanged. The new one must hold just the new
    // event: the run of x is not JSON, so any of it left behind would make Lines throw.
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), size_t(Analytics::kRotateBytes));
    ASSERT_EQ(Lines(path).size(), 1u);
    EXPECT_EQ(Lines(path)[0]["event"], "rate_five_star");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsSaidOnceAndTheGameGoesOn) {
    // Opening a file for writing does not create its folder, so each write to this path fails.
    Analytics::SetFile(folder + "/no-such-folder/analytics.jsonl");
    AnalyticsCapture events;
    LogCapture log;
    Analytics::LogEvent("add_life", {{"placement", "top_bar"}});
    Analytics::LogEvent("add_life", {{"placement", "button_play"}});
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0], ::testing::HasSubstr("no-such-folder/analytics.jsonl"));
    // The capture sees both events although neither could be written, so listeners do not depend
    // on the file.
    EXPECT_EQ(events.Count("add_life"), 2);
    EXPECT_EQ(events.Last("add_life")->Parameter("placement"), "button_play");
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsKeptReadable) {
    Analytics::SetLevelSource([] { return 3; });
    // The byte 0xff cannot occur in UTF-8, and the JSON library's default dump throws on such
    // text. The event must still be written; just the start of the name is compared, which leaves
    // open what takes the place of the bad byte.
    Analytics::LogEvent("show_more_app", {{"name", std::string("bad \xff byte")}});
    auto lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["level"], 3);
    EXPECT_THAT(lines[0]["params"]["name"].get<std::string>(), ::testing::StartsWith("bad "));
}
}  // namespace
