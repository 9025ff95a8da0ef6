/*
 * Checks the counter that refills one unit per interval up to a cap and keeps its value and the
 * time of its last change in PlayerPrefs. Load reads both back and credits the time away, Update
 * does the same for time passing in play, and Consume and Add change the value. The clock is a
 * fixture member moved by hand, so elapsed seconds are exact. Tests set the store or the public
 * fields, move the clock, then compare value, countdown text and stored keys. Damaged numbers and
 * unreadable times are covered as well.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "progress/TimeRefillUnit.h"

namespace {

using std::chrono::seconds;
using TimePoint = TimeRefillUnit::TimePoint;

// The lives counter of the game, on a clock the test moves by hand.
class TimeRefillUnitTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Set(nullptr);
        start = *TimeRefillUnit::ParseTime("2026-06-10T12:00:00");
        now = start;
        // Reads now at each call, so a test moves time by changing the member. TearDown removes it
        // before the fixture is gone.
        Device::SetNowOverride([this] { return now; });
    }
    void TearDown() override { Device::SetNowOverride({}); }

    // In order: 900 seconds per life, a cap of 5, a starting value of 5, and the key of the value.
    // The time is stored under the same key with LastTimeAdd in front.
    TimeRefillUnit Lives() { return TimeRefillUnit(900, 5, 5, "LifeRefill"); }
    std::string Countdown(const TimeRefillUnit& u) { return u.GetTimeToNextAdd(3, "FULL").value_or("<none>"); }
    void Store(int lives, TimePoint timed) {
        PlayerPrefs::SetInt("LifeRefill", lives);
        PlayerPrefs::SetString("LastTimeAddLifeRefill", TimeRefillUnit::FormatTime(timed));
    }

    TimePoint start, now;
};

TEST_F(TimeRefillUnitTest, FreshInstallHasFiveLivesAndReadsFull) {
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 5);
    EXPECT_EQ(Countdown(lives), "FULL");
}

TEST_F(TimeRefillUnitTest, TheFirstUseStartsAFifteenMinuteCountdownThatRefillsToFull) {
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Consume();
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 4);
    EXPECT_EQ(Countdown(lives), "00:15:00");
    // One second short of the interval, so nothing may be credited yet; the next second completes
    // it.
    now += seconds(899);
    lives.Update();
    EXPECT_EQ(Countdown(lives), "00:00:01");
    now += seconds(1);
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 5);
    EXPECT_EQ(Countdown(lives), "FULL");
    EXPECT_EQ(lives.m_TimeToNextAdd, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill", -1), 5);
}

TEST_F(TimeRefillUnitTest, UsingAnotherLifeDoesNotRestartARunningCountdown) {
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Consume();
    now += seconds(100);
    // The timer runs from the first use. 100 of 900 seconds are gone, so 800 remain, or 13:20; a
    // restart would show 15:00.
    lives.Consume();
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 3);
    EXPECT_EQ(Countdown(lives), "00:13:20");
}

TEST_F(TimeRefillUnitTest, TimeAwayIsCreditedAtLoadAndTheRemainderCarriesOver) {
    Store(2, start);
    // 2400 seconds hold two whole intervals of 900, which take the lives from 2 to 4. The time of
    // change moves by those 1800 and not to now, so the other 600 still count and 300 are left.
    now = start + seconds(2400);
    TimeRefillUnit lives = Lives();
    lives.Load();
    EXPECT_EQ(lives.GetCurrentValue(), 4);
    EXPECT_EQ(lives.m_LastTimeChange, start + seconds(1800));
    EXPECT_EQ(lives.m_TimeToNextAdd, 300);
    // Both credits were saved as they happened.
    EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill", -1), 4);
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeAddLifeRefill"), TimeRefillUnit::FormatTime(start + seconds(1800)));
}

TEST_F(TimeRefillUnitTest, ADayAwayWithNoLivesRefillsToTheCapOnly) {
    Store(0, start);
    // A day holds 96 intervals, but crediting stops at the cap. The callback runs once for each
    // life credited, so 5 times.
    now = start + std::chrono::hours(24);
    int credited = 0;
    TimeRefillUnit lives = Lives();
    lives.SetRefillCallback([&] { ++credited; });
    lives.Load();
    EXPECT_EQ(lives.GetCurrentValue(), 5);
    EXPECT_EQ(credited, 5);
    EXPECT_EQ(Countdown(lives), "FULL");
}

TEST_F(TimeRefillUnitTest, LoadLeavesTheCountdownWhenItEndsFullButUpdateClearsIt) {
    for (bool viaUpdate : {false, true}) {
        SCOPED_TRACE(viaUpdate ? "Update" : "PreloadData");
        TimeRefillUnit lives = Lives();
        lives.m_CurrentValue = 4;
        lives.m_LastTimeChange = now - seconds(1000);
        // An arbitrary mark that shows whether the call touched the field. Both ways credit one
        // life for the 1000 seconds and end full, but only Update sets the countdown to 0.
        lives.m_TimeToNextAdd = 123;
        viaUpdate ? lives.Update() : lives.PreloadData();
        EXPECT_EQ(lives.GetCurrentValue(), 5);
        EXPECT_EQ(lives.m_TimeToNextAdd, viaUpdate ? 0 : 123);
    }
}

TEST_F(TimeRefillUnitTest, AddingToAFullCounterRefusesAndStoresNothing) {
    TimeRefillUnit lives = Lives();
    // Load is not called first, so a key found below could only come from this refused Add.
    EXPECT_FALSE(lives.Add(1));
    EXPECT_FALSE(PlayerPrefs::HasKey("LifeRefill"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LastTimeAddLifeRefill"));
}

TEST_F(TimeRefillUnitTest, AddingStopsAtTheCapAndKeepsTheTimer) {
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Consume();
    lives.Consume();
    // Remembered because adding below the cap must leave the timer alone. After 300 of 900
    // seconds, 600 remain, which reads 10:00.
    TimePoint timed = lives.m_LastTimeChange;
    now += seconds(300);
    EXPECT_TRUE(lives.Add(1));
    EXPECT_EQ(lives.m_LastTimeChange, timed);
    lives.Update();
    EXPECT_EQ(Countdown(lives), "00:10:00");
    // 4 and 7 would make 11; the value stops at 5 and still counts as added.
    EXPECT_TRUE(lives.Add(7));
    EXPECT_EQ(lives.GetCurrentValue(), 5);
    EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill", -1), 5);
}

TEST_F(TimeRefillUnitTest, UsingNeverGoesBelowZero) {
    TimeRefillUnit lives = Lives();
    lives.m_CurrentValue = 0;
    lives.Consume();
    EXPECT_EQ(lives.GetCurrentValue(), 0);
}

// Type 3 gives hours, minutes and seconds. Type 2 gives minutes and seconds with the hours folded
// into the minutes: 3725 seconds are 62:05. The other types listed give no text.
struct FormatCase {
    int secondsLeft;
    int type;
    std::optional<std::string> text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.secondsLeft << " s as type " << c.type; }

class TimeRefillFormatTest : public TimeRefillUnitTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TimeRefillFormatTest, CountdownText) {
    TimeRefillUnit lives = Lives();
    // Below the cap, as a full counter would return the default text and skip the formatting.
    lives.m_CurrentValue = 3;
    lives.m_TimeToNextAdd = GetParam().secondsLeft;
    EXPECT_EQ(lives.GetTimeToNextAdd(GetParam().type, "FULL"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, TimeRefillFormatTest,
                         ::testing::Values(FormatCase{3725, 3, "01:02:05"}, FormatCase{3725, 2, "62:05"},
                                           FormatCase{65, 3, "00:01:05"}, FormatCase{65, 2, "01:05"},
                                           FormatCase{900, 3, "00:15:00"}, FormatCase{40000, 3, "11:06:40"},
                                           FormatCase{0, 2, "00:00"}, FormatCase{65, 1, std::nullopt},
                                           FormatCase{65, 4, std::nullopt}));

TEST_F(TimeRefillUnitTest, AFullCounterGivesTheDefaultTextWhateverTheType) {
    TimeRefillUnit lives = Lives();
    EXPECT_EQ(lives.GetTimeToNextAdd(2, "FULL"), "FULL");
    // Type 7 has no format, yet the default comes back unchanged because a full counter is handled
    // before the type matters.
    EXPECT_EQ(lives.GetTimeToNextAdd(7, "full"), "full");
}

// A refill timed from a moment the clock has not reached (the clock was set
// back, or the save came from a clock running ahead) would stall the lives for
// as long: it is timed from now instead, and a clock set back while playing
// restarts the count-down the same way.
TEST_F(TimeRefillUnitTest, ARefillTimedFromTheFutureIsTimedFromNow) {
    // A day ahead of the clock. Waiting for it would hold the next life back by that day plus an
    // interval; instead the stored time is rewritten to the present.
    Store(3, start + seconds(86400));
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 3);
    EXPECT_EQ(Countdown(lives), "00:15:00");
    EXPECT_EQ(TimeRefillUnit::ParseTime(PlayerPrefs::GetString("LastTimeAddLifeRefill")), start);
    now = start + seconds(900);
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 4);

    // The last life was credited at start plus 900, which now lies ahead of the clock, so the
    // count restarts at a full 15 minutes.
    now = start - seconds(3600);  // set back an hour mid-game
    lives.Update();
    EXPECT_EQ(Countdown(lives), "00:15:00");
    now += seconds(900);
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 5);
}

// Stored numbers a damaged or edited save can hold: each reads as something
// the lives counter can show and refill from.
TEST_F(TimeRefillUnitTest, StoredValuesOutOfRangeReadAsPlayableLives) {
    struct Case {
        int stored;
        std::string time;
        int lives;
        std::string countdown;
    };
    const std::string longAgo = "2025-01-01T00:00:00";
    // In the rows that expect 15:00, the time is either the present or one that is not accepted.
    // If the time in 1969 were believed, it would credit the lives up to 5 instead of leaving 2.
    for (const Case& c : {Case{-2147483647 - 1, longAgo, 5, "FULL"},  // clamped to 0, a year credits all five
                          Case{-2147483647 - 1, "2026-06-10T12:00:00", 0, "00:15:00"},
                          Case{2147483647, longAgo, 5, "FULL"},  // above the cap
                          Case{9, "2026-06-10T11:50:00", 5, "FULL"},
                          Case{2, "2200-01-01T00:00:00", 2, "00:15:00"},  // the future: from now
                          Case{2, "9999-12-31T23:59:59", 2, "00:15:00"},  // beyond the clock: not a time
                          Case{2, "1969-12-31T23:59:59", 2, "00:15:00"}}) {
        PlayerPrefs::Set(nullptr);
        PlayerPrefs::SetInt("LifeRefill", c.stored);
        PlayerPrefs::SetString("LastTimeAddLifeRefill", c.time);
        TimeRefillUnit lives = Lives();
        lives.Load();
        lives.Update();
        EXPECT_EQ(lives.GetCurrentValue(), c.lives) << c.stored << " at " << c.time;
        EXPECT_EQ(Countdown(lives), c.countdown) << c.stored << " at " << c.time;
        // Holds even where no life was credited, so the next start no longer meets the bad number.
        EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill"), c.lives) << "the sane value is stored back";
    }
}

TEST_F(TimeRefillUnitTest, AStoredTimeThatCannotBeReadCountsAsNow) {
    PlayerPrefs::SetInt("LifeRefill", 2);
    PlayerPrefs::SetString("LastTimeAddLifeRefill", "23/12/2026 2:05 PM");
    LogCapture log;
    TimeRefillUnit lives = Lives();
    lives.Load();
    lives.Update();
    EXPECT_EQ(lives.GetCurrentValue(), 2);
    EXPECT_EQ(Countdown(lives), "00:15:00");
    // One line for Load and Update together, naming both the key and the text that could not be
    // read.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("LastTimeAddLifeRefill"), std::string::npos);
    EXPECT_NE(log.lines[0].find("23/12/2026 2:05 PM"), std::string::npos);
    // The broken text is replaced by a readable one; the lives are kept.
    EXPECT_EQ(PlayerPrefs::GetString("LastTimeAddLifeRefill"), TimeRefillUnit::FormatTime(now));
    EXPECT_EQ(PlayerPrefs::GetInt("LifeRefill", -1), 2);
}

TEST_F(TimeRefillUnitTest, StoredTimesAreLocalIsoTextsThatReadBack) {
    EXPECT_EQ(TimeRefillUnit::FormatTime(start), "2026-06-10T12:00:00");
    // 200 days on is late December, so in zones with summer time the two moments have different
    // offsets and the local text still has to read back. The 3723 seconds add 1:02:03, so no part
    // of the time is zero.
    TimePoint odd = start + seconds(86400 * 200 + 3723);
    EXPECT_EQ(TimeRefillUnit::ParseTime(TimeRefillUnit::FormatTime(odd)), odd);
}

TEST_F(TimeRefillUnitTest, TextsThatAreNotAValidLocalTimeAreRefused) {
    // The format is exact: the letter T, seconds present, no zone mark and nothing after them.
    // Dates that do not exist, such as 30 February, are refused and not rolled over into March.
    for (const char* text :
         {"", "yesterday", "2026-06-10 12:00:00", "2026-06-10T12:00", "2026-06-10T12:00:00Z", "2026-02-30T10:00:00",
          "2026-06-10T25:00:00", "2026-13-01T10:00:00", "2026-06-10T12:00:00 trailing"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TimeRefillUnit::ParseTime(text).has_value());
    }
}

TEST_F(TimeRefillUnitTest, AGeneralCounterUsesItsOwnKeysAndInterval) {
    TimeRefillUnit plain;
    EXPECT_EQ(plain.m_TimeForRefill, 72000);
    EXPECT_EQ(plain.m_MaxVlue, 1);
    EXPECT_EQ(plain.m_KeyValue, "LifeTime");
    EXPECT_EQ(plain.m_KeyTime, "LastTimeAdd");
    // Starts at 2 of 3. The third argument is the starting value and the second the cap, which the
    // equal fives of the lives counter cannot show.
    TimeRefillUnit boosts(60, 3, 2, "Boost");
    boosts.Load();
    EXPECT_EQ(boosts.GetCurrentValue(), 2);
    // Replaces the interval of 60, so the 30 seconds below are enough for the third unit.
    boosts.SetupRefillTime(30);
    EXPECT_EQ(PlayerPrefs::GetInt("Boost", -1), 2);
    EXPECT_TRUE(PlayerPrefs::HasKey("LastTimeAddBoost"));
    now += seconds(30);
    boosts.Update();
    EXPECT_EQ(boosts.GetCurrentValue(), 3);
}

}  // namespace
