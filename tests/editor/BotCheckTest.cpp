// The bot check: the tool's per-play lines are read into plays, and a real
// check of a small level runs to its end in the background.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "editor/BotCheck.h"

// Covers the bot check from the smallest piece to the whole: one output line turned into a play, a
// percentile taken over a list of scores, and a complete run of the tool. The full run starts the
// tool, polls it until it stops and then takes the summary, so it depends on a built tool and
// skips itself without one.
TEST(BotCheck, ReadsTheToolsPerPlayLines) {
    struct Case {
        const char* line;
        bool play;
        bool won;
        int score;
        int stars;
        const char* end;
    };
    for (Case c :
         {Case{"  seed 7: won after 12 taps, 3 moves left, score 4200, 2 stars", true, true, 4200, 2, "won"},
          Case{"  seed 8: lost after 30 taps, 0 moves left, score 900, 0 stars", true, false, 900, 0, "lost"},
          Case{"  seed 9: turn cap after 300 taps, 4 moves left, score 10, 0 stars", true, false, 10, 0, "turn cap"},
          Case{"level                        plays   win%", false, false, 0, 0, ""},
          Case{"3.json  40  50.0%  ...", false, false, 0, 0, ""},
          Case{"  seed x: won after", false, false, 0, 0, ""}}) {
        SCOPED_TRACE(c.line);
        std::optional<BotCheck::Play> p = BotCheck::ParseLine(c.line);
        // Headings, totals and half-written lines must give no value. The assert also guards the
        // accesses to p below.
        ASSERT_EQ(p.has_value(), c.play);
        if (!p) continue;
        EXPECT_EQ(p->won, c.won);
        EXPECT_EQ(p->score, c.score);
        EXPECT_EQ(p->stars, c.stars);
        EXPECT_EQ(p->end, c.end);
    }
}

TEST(BotCheck, SummaryPercentilesOverTheWins) {
    BotCheck::Result r;
    r.winScores = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};
    EXPECT_EQ(r.Percentile(0.1), 100);
    // A percentile is one of the scores, not a value between two: half of ten wins gives the
    // fifth, 500, not 550.
    EXPECT_EQ(r.Percentile(0.5), 500);
    EXPECT_EQ(r.Percentile(0.9), 900);
    EXPECT_EQ(r.Percentile(1.0), 1000);
    EXPECT_EQ(BotCheck::Result().Percentile(0.5), 0);
}

TEST(BotCheck, PlaysALevelInTheBackground) {
    const std::string tool = BotCheck::ToolNextTo(TAPFALL_BIN_DIR);
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << tool << " was not built";
    MapInfoOp level;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) level.a.push_back(MapObjectOp{x, y, 1, 1, 0, 0, 0, 0, 0, 1});
    level.b.a.push_back(MapObjectOp{0, 0, 1, 1, 0, 1, 0, 0, 0, 1});  // blue candies, one of the default four
    // One count for each goal in b.a, in the same order.
    level.b.b = {6};
    level.b.c = 20;
    level.b.d = 100;
    level.b.e = 200;
    level.b.f = 300;

    BotCheck check;
    ASSERT_TRUE(check.Start(level, 3, 4, tool)) << check.Error();
    EXPECT_TRUE(check.Running());
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    // Poll moves the check along. The deadline turns a tool that hangs into a failed assert below
    // instead of a test run that never ends.
    while (check.Running() && std::chrono::steady_clock::now() < until) {
        check.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(check.Finished()) << check.Error();
    EXPECT_EQ(check.Error(), "");
    BotCheck::Result r = check.Summary();
    EXPECT_EQ(r.plays, 4);
    EXPECT_EQ(r.wins, 4);  // six blue candies in twenty moves
    EXPECT_GT(r.Percentile(0.5), 0);

    // A missing tool is said so.
    EXPECT_FALSE(check.Start(level, 3, 4, tool + "-missing"));
    EXPECT_NE(check.Error().find("missing"), std::string::npos);
}
