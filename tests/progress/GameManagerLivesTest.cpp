/*
 * Checks that GameManager loads the lives when it is created, passes spending and adding on to
 * them, keeps the countdown running each frame and opens the level archive. The stored values, the
 * clock and the archive path are global, so a test sets them before Create and the fixture puts
 * the clock and path back afterwards. Elapsed time comes from the fixture's clock, which the tests
 * move by hand.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/PlayerInfo.h"
#include "progress/TimeRefillUnit.h"
#include "scenes/GameManager.h"

namespace {

using std::chrono::seconds;

class GameManagerLivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Set(nullptr);
        now = *TimeRefillUnit::ParseTime("2026-12-23T14:05:00");
        // Reads the fixture's member at each call, so changing now moves the clock. TearDown has
        // to remove it, or it would outlive the fixture it points to.
        Device::SetNowOverride([this] { return now; });
        GameManager::mapsArchivePath = "/nonexistent/tapfall-test/maps.sqlar";
    }
    void TearDown() override {
        Engine::Reset();
        Device::SetNowOverride({});
        GameManager::mapsArchivePath.clear();
    }
    GameManager* Create() { return GameObject::Create("GameManager")->AddComponent<GameManager>(); }

    TimeRefillUnit::TimePoint now;
};

TEST_F(GameManagerLivesTest, CreationLoadsTheStoredLivesAndCreditsTheTimeAway) {
    PlayerPrefs::SetInt("LifeRefill", 1);
    // Of the 1000 seconds away, 900 earn one life, from 1 to 2. The other 100 count towards the
    // next, leaving 800 seconds, or 13:20. No frame is run, so creation alone does this.
    PlayerPrefs::SetString("LastTimeAddLifeRefill", TimeRefillUnit::FormatTime(now - seconds(1000)));
    GameManager* gm = Create();
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(gm->GetCurrentLife(), 2);
    EXPECT_EQ(gm->GetTimeToNextAddLife(), "00:13:20");
    ASSERT_NE(gm->m_PlayerInfo, nullptr);
    EXPECT_EQ(gm->m_PlayerInfo->gameObject(), gm->gameObject());
}

TEST_F(GameManagerLivesTest, LivesAreSpentAndGivenBackThroughTheManager) {
    GameManager* gm = Create();
    EXPECT_EQ(gm->GetTimeToNextAddLife(), "FULL");
    EXPECT_FALSE(gm->AddLife());
    gm->ConsumeLife();
    gm->ConsumeLife();
    EXPECT_EQ(gm->GetCurrentLife(), 3);
    // Spending stores the new value at once. The default of -1 would show a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill", -1), 3);
    EXPECT_TRUE(gm->AddLife());
    EXPECT_EQ(gm->GetCurrentLife(), 4);
}

TEST_F(GameManagerLivesTest, TheCounterRunsEveryFrame) {
    GameManager* gm = Create();
    gm->ConsumeLife();
    Engine::Frame();
    EXPECT_EQ(gm->GetTimeToNextAddLife(), "00:15:00");
    // 900 less 61 leaves 839 seconds, or 13:59. Adding those 839 completes the interval and the
    // fifth life.
    now += seconds(61);
    Engine::Frame();
    EXPECT_EQ(gm->GetTimeToNextAddLife(), "00:13:59");
    now += seconds(839);
    Engine::Frame();
    EXPECT_EQ(gm->GetCurrentLife(), 5);
    EXPECT_EQ(gm->GetTimeToNextAddLife(), "FULL");
}

TEST_F(GameManagerLivesTest, AMissingLevelArchiveIsLoggedAndStartUpGoesOn) {
    LogCapture log;
    GameManager* gm = Create();
    EXPECT_TRUE(log.Contains("Failed to load AssetBundle!"));
    EXPECT_EQ(gm->bundle, nullptr);
    EXPECT_FALSE(gm->GetMap("1").has_value());
    EXPECT_EQ(gm->GetCurrentLife(), 5);
}

// A level archive on disk, in the packed form the build makes (entries stored as is).
TEST_F(GameManagerLivesTest, TheLevelArchiveIsOpenedFromTheConfiguredPath) {
    auto folder = MakeTempFolder("tapfall-gm");
    std::string path = (folder / "maps.sqlar").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The cast stores the text as a blob. The entry's name, 12, is the key that GetMap is asked
    // for.
    const char* sql =
        "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
        "INSERT INTO sqlar VALUES('12', 420, 0, 11, CAST('{\"level\":12}' AS BLOB));";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    // Has to be set before Create, which opens the archive; until here it is the missing path from
    // SetUp.
    GameManager::mapsArchivePath = path;
    LogCapture log;
    GameManager* gm = Create();
    EXPECT_FALSE(log.Contains("Failed to load AssetBundle!"));
    EXPECT_EQ(gm->GetMap("12"), std::optional<std::string>("{\"level\":12}"));
    EXPECT_FALSE(gm->GetMap("13").has_value());
    std::filesystem::remove_all(folder);
}

}  // namespace
