/*
 * Checks how PlayerInfo keeps the current level, the highest unlocked level and the stars per
 * level in PlayerPrefs. The static functions work on the store, while Load and Save move the
 * current level between the store and a field of the object. Tables of cases cover wins, star
 * limits and stored levels out of range. SetUp replaces the store, so a test begins with no
 * progress.
 */
#include <gtest/gtest.h>

#include "platform/KeyValueStore.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"

namespace {

class PlayerInfoTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Set(nullptr); }
    PlayerInfo info;  // the operations under test need no object in a scene
};

TEST_F(PlayerInfoTest, FreshInstallStartsAtLevelOneWithNothingWon) {
    info.m_CurrentLevel = 7;  // whatever the field held, the store decides
    info.Load();
    EXPECT_EQ(info.m_CurrentLevel, 1);
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 1);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 1);
    EXPECT_EQ(PlayerInfo::GetStarNumberLevel(KeyString::StarKey(1)), 0);
    // A missing key gives the default passed here, so these two checks hold as long as Load has
    // stored no other value under either key.
    EXPECT_EQ(PlayerPrefs::GetInt(KeyString::KEY_FIRST_TIME, 0), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat(KeyString::KEY_SETTING_MUSIC, 1), 1.f);
}

TEST_F(PlayerInfoTest, StarKeysAreThePrefixFollowedByThePlainLevelNumber) {
    EXPECT_EQ(KeyString::StarKey(12), "KEY_NUMBER_STAR_LEVEL_12");
    PlayerInfo::SetStarNumbersLevel(KeyString::StarKey(12), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("KEY_NUMBER_STAR_LEVEL_12", -1), 2);
}

// The stars stored are the thresholds reached plus one: reaching none still earns 1, and reaching
// 2 earns 3.
struct WinCase {
    const char* name;
    int level;  // the level just won
    int maxBefore;
    int starsBefore;  // stored for that level before the win
    int reached;      // star-bar thresholds reached
    int expectCurrent;
    int expectMax;
    int expectStars;
};

// GoogleTest finds this by the argument's type and uses it to show the case in its messages.
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class PlayerInfoWinTest : public PlayerInfoTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(PlayerInfoWinTest, AWinMovesOnUnlocksAndStoresTheStars) {
    const WinCase& c = GetParam();
    // Set before the current level, because SetCurrentLevel raises the maximum by itself when the
    // level is above it.
    PlayerInfo::SetMaxLevelUnlock(c.maxBefore);
    PlayerInfo::SetCurrentLevel(c.level);
    PlayerInfo::SetStarNumbersLevel(KeyString::StarKey(c.level), c.starsBefore);
    // Needed to bring the level into the field, which SetCurrentLevel leaves alone.
    info.Load();
    info.RecordWin(c.reached);
    EXPECT_EQ(info.m_CurrentLevel, c.expectCurrent);
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), c.expectCurrent);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), c.expectMax);
    EXPECT_EQ(PlayerInfo::GetStarNumberLevel(KeyString::StarKey(c.level)), c.expectStars);
}

// The last argument names each test after its case, so the names must be unique and made of
// letters, digits or underscores. In the third case there is no next level: current and maximum
// stay, yet 1 threshold still stores 2 stars.
INSTANTIATE_TEST_SUITE_P(Wins, PlayerInfoWinTest,
                         ::testing::Values(WinCase{"FirstLevelUnlocksTheSecond", 1, 1, 0, 0, 2, 2, 1},
                                           WinCase{"ReplayBelowTheMaximumKeepsIt", 7, 20, 0, 2, 8, 20, 3},
                                           WinCase{"LastLevelStaysPutButStillStoresStars", GlobalConfig::MAX_LEVEL,
                                                   GlobalConfig::MAX_LEVEL, 0, 1, GlobalConfig::MAX_LEVEL,
                                                   GlobalConfig::MAX_LEVEL, 2},
                                           WinCase{"AWorseReplayLowersTheStars", 3, 10, 3, 0, 4, 10, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClampCase {
    int given;
    int stored;
};

void PrintTo(const ClampCase& c, std::ostream* os) { *os << c.given << " stars"; }

class PlayerInfoStarClampTest : public PlayerInfoTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(PlayerInfoStarClampTest, StarsAreClampedToZeroToThree) {
    PlayerInfo::SetStarNumbersLevel(KeyString::StarKey(5), GetParam().given);
    EXPECT_EQ(PlayerInfo::GetStarNumberLevel(KeyString::StarKey(5)), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Clamp, PlayerInfoStarClampTest,
                         ::testing::Values(ClampCase{5, 3}, ClampCase{-1, 0}, ClampCase{0, 0}, ClampCase{3, 3},
                                           ClampCase{2, 2}));

TEST_F(PlayerInfoTest, SetCurrentLevelOnlyEverRaisesTheMaximum) {
    PlayerInfo::SetMaxLevelUnlock(20);
    PlayerInfo::SetCurrentLevel(30);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 30);
    // Going back to level 4 changes the current level only; the maximum keeps the 30 it was raised
    // to.
    PlayerInfo::SetCurrentLevel(4);
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 4);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 30);
}

TEST_F(PlayerInfoTest, SetCurrentLevelLeavesTheFieldAndGetCurrentLevelReadsTheStore) {
    info.m_CurrentLevel = 3;
    PlayerInfo::SetCurrentLevel(9);
    EXPECT_EQ(info.m_CurrentLevel, 3);
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 9);
}

TEST_F(PlayerInfoTest, SaveWritesTheFieldAndRaisesTheMaximumOnlyWhenAbove) {
    PlayerInfo::SetMaxLevelUnlock(12);
    info.m_CurrentLevel = 5;
    info.Save();
    EXPECT_EQ(PlayerInfo::GetCurrentLevel(), 5);
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 12);
    // One above the stored maximum of 12, the smallest value that has to raise it.
    info.m_CurrentLevel = 13;
    info.Save();
    EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), 13);
}

}  // namespace

namespace {
// A damaged or edited store may hold any number; the game reads the nearest
// level of the campaign.
TEST_F(PlayerInfoTest, StoredLevelsOutsideTheCampaignReadAsTheNearestLevel) {
    struct Case {
        int stored, reads;
    };
    // 1601 and 0 lie just outside the range 1 to 1600, and 37 must pass unchanged. The lowest int
    // is written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    for (Case c : {Case{2147483647, 1600}, Case{1601, 1600}, Case{0, 1}, Case{-2147483647 - 1, 1}, Case{37, 37}}) {
        PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, c.stored);
        PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, c.stored);
        EXPECT_EQ(PlayerInfo::GetCurrentLevel(), c.reads) << c.stored;
        EXPECT_EQ(PlayerInfo::GetMaxLevelUnlock(), c.reads) << c.stored;
        // A new object for each case, hiding the fixture's, so the field cannot carry a level over
        // from the case before.
        PlayerInfo info;
        info.Load();
        EXPECT_EQ(info.m_CurrentLevel, c.reads) << c.stored;
    }
}
}  // namespace
