// The board soaked with whole plays: random levels holding every piece kind,
// upper layers, holes and portals, played with random taps and the bot's
// taps, and the shipped levels played to their end. Whatever is tapped every
// turn must end, every piece stand on exactly one cell, no open cell stay
// empty, no goal count drop below zero, and the same seed and taps must play
// the same game.
//
// The bounded runs here take seconds; TAPFALL_SOAK_SCALE=N plays N times as
// many levels and seeds (a long soak, outside the default run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BoardConsistency.h"
#include "LevelStats.h"
#include "RandomLevels.h"
#include "Scenario.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "pieces/BoardObject.h"
#include "platform/Engine.h"
#include "platform/Pool.h"
#include "play/UIOrder.h"
#include "play/UIOrderItem.h"

namespace {

int SoakScale() {
    const char* text = std::getenv("TAPFALL_SOAK_SCALE");
    const int n = text ? std::atoi(text) : 1;
    return n > 0 ? n : 1;
}

std::string CellName(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

class SoakTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_Scenario.reset();
        Engine::Reset();
    }

    void Start(std::shared_ptr<MapInfo> map, uint64_t seed) {
        m_Map = map;
        m_Scenario.reset();
        Engine::Reset();
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.seed = seed;
        m_Scenario->LoadMap(std::make_shared<MapInfo>(*map), options);
    }

    Board* board() const { return m_Scenario->board(); }

    // What must hold whenever a turn is over.
    void CheckBoard(const std::string& where) {
        // Random levels of every kind: the last pieces to land may still be
        // in their landing bounce when a turn ends (a few hundredths of a
        // cell), so only the cell a piece stands on is checked.
        boardcheck::Expect expect;
        expect.piecesOnTheirCells = false;
        expect.columnsSettled = true;
        boardcheck::ExpectBoardConsistent(*board(), where, expect);
    }

    std::shared_ptr<MapInfo> m_Map;
    std::unique_ptr<Scenario> m_Scenario;
};

TEST_F(SoakTest, RandomLevelsOfEveryKindStaySound) {
    const int levels = 8 * SoakScale();
    constexpr int kTaps = 20;
    constexpr int kFrameCap = 60 * 60;
    for (uint32_t seed = 1; seed <= uint32_t(levels); ++seed) {
        Start(RandomSoakLevel(seed), seed);
        const std::string level = "random level " + std::to_string(seed);
        CheckBoard(level + " at the start");
        if (HasFatalFailure()) return;
        std::mt19937 taps(seed * 104729u);
        for (int i = 0; i < kTaps && !m_Scenario->Ended(); ++i) {
            int x = std::uniform_int_distribution<int>(0, 8)(taps);
            int y = std::uniform_int_distribution<int>(0, 8)(taps);
            if (i % 2 == 1)
                if (auto cell = m_Scenario->ChooseAutoplayTap()) std::tie(x, y) = *cell;
            const std::string where = level + ", tap " + std::to_string(i) + " on " + CellName(x, y);
            ASSERT_EQ(m_Scenario->PlayTurn(x, y, kFrameCap), Scenario::TurnResult::Played) << where;
            CheckBoard(where);
            if (HasFatalFailure() || HasFailure()) return;
        }
    }
}

TEST_F(SoakTest, SameSeedAndTapsPlayTheSameGame) {
    const int levels = 2 * SoakScale();
    for (uint32_t seed = 101; seed < 101 + uint32_t(levels); ++seed) {
        std::vector<std::string> first;
        for (int run = 0; run < 2; ++run) {
            Start(RandomSoakLevel(seed), seed);
            std::vector<std::string> lines{m_Scenario->Snapshot().dump()};
            for (int i = 0; i < 12 && !m_Scenario->Ended(); ++i) {
                auto cell = m_Scenario->ChooseAutoplayTap();
                if (!cell) break;
                ASSERT_EQ(m_Scenario->PlayTurn(cell->first, cell->second), Scenario::TurnResult::Played);
                lines.push_back(m_Scenario->Snapshot().dump());
            }
            if (run == 0) {
                first = lines;
                continue;
            }
            ASSERT_EQ(lines.size(), first.size()) << "random level " << seed;
            for (size_t i = 0; i < lines.size(); ++i)
                ASSERT_EQ(lines[i], first[i]) << "random level " << seed << " differs at line " << i;
        }
    }
}

// The shipped levels played by the bot come to a win or a loss: no turn
// hangs, no board runs out of taps without the level ending.
TEST_F(SoakTest, ShippedLevelsPlayToAnEnd) {
    const int seeds = SoakScale();
    for (int level = 1; level <= 10; ++level) {
        const std::string file = std::string(TAPFALL_FIXTURES) + "/../../assets/maps/" + std::to_string(level) +
                                 ".json";
        std::string error;
        std::optional<MapInfo> map = MapInfo::LoadFromFile(file, &error);
        ASSERT_TRUE(map) << error;
        for (int s = 1; s <= seeds; ++s) {
            const BotPlay play = PlayWithBot(*map, level, uint64_t(s));
            EXPECT_TRUE(play.end == BotPlay::End::Won || play.end == BotPlay::End::Lost)
                << "level " << level << " seed " << s << " ended as " << EndName(play.end) << " after " << play.turns
                << " taps";
            if (play.end == BotPlay::End::Won) {
                EXPECT_GE(play.stars, 1) << "level " << level << " seed " << s;
            }
        }
    }
}

// The generated campaign played by the goal-aware bot: a sample here (every
// level that introduces a piece kind, and one level in 150 beside them);
// TAPFALL_SOAK_ALL=1 plays every shipped level, TAPFALL_SOAK_SCALE seeds each.
TEST_F(SoakTest, CampaignLevelsPlayToAnEnd) {
    const bool all = std::getenv("TAPFALL_SOAK_ALL") != nullptr;
    std::set<int> introductions;
    {
        std::ifstream in(std::string(TAPFALL_SOURCE_DIR) + "/assets/campaign/plan.json");
        const nlohmann::json plan = nlohmann::json::parse(in, nullptr, false);
        ASSERT_TRUE(plan.is_object()) << "assets/campaign/plan.json";
        for (const auto& intro : plan["introductions"]) introductions.insert(intro["level"].get<int>());
    }
    const int seeds = SoakScale();
    int played = 0;
    for (int level = 1; level <= 1600; ++level) {
        if (!all && !introductions.count(level) && level % 150 != 0) continue;
        const std::string file = std::string(TAPFALL_FIXTURES) + "/../../assets/maps/" + std::to_string(level) +
                                 ".json";
        if (!std::filesystem::exists(file)) continue;
        std::string error;
        std::optional<MapInfo> map = MapInfo::LoadFromFile(file, &error);
        ASSERT_TRUE(map) << error;
        for (int s = 1; s <= seeds; ++s) {
            const uint64_t seed = uint64_t(level) * 7 + uint64_t(s);
            const BotPlay play = PlayWithBot(*map, level, seed, 400, BotKind::GoalAware);
            EXPECT_TRUE(play.end == BotPlay::End::Won || play.end == BotPlay::End::Lost)
                << "level " << level << " seed " << seed << " ended as " << EndName(play.end) << " after " << play.turns
                << " taps";
            ++played;
        }
    }
    EXPECT_GE(played, 30 * seeds);
}

// A reshuffle whose glide is cut short (a flyer turns a gliding candy into a
// balloon) must still release its task: the turn used to stay locked here.
TEST_F(SoakTest, AReshuffleInterruptedByAFlyerStillEndsTheTurn) {
    std::string error;
    auto map = MapInfo::LoadFromFile(std::string(TAPFALL_FIXTURES) + "/soak/stuck_turn_after_reshuffle.json", &error);
    ASSERT_TRUE(map) << error;
    Start(std::make_shared<MapInfo>(*map), 13);
    const int taps[][2] = {{2, 5}, {0, 0}, {1, 6}, {2, 0}, {4, 8}, {3, 7}, {6, 4}, {4, 3}};
    for (auto& tap : taps) {
        if (m_Scenario->Ended()) break;
        const std::string where = "tap " + CellName(tap[0], tap[1]);
        ASSERT_NE(m_Scenario->PlayTurn(tap[0], tap[1]), Scenario::TurnResult::Stuck) << where << " never ended";
        CheckBoard(where);
    }
}

// A level of the long soak whose first tap never ended: pieces carrying
// special types they should not (as only a broken file would give them), and
// drop-to-bottom pieces on their finish line.
TEST_F(SoakTest, ASoakLevelWithStraySpecialTypesEndsItsFirstTurn) {
    constexpr uint32_t kLevelSeed = 3294494868u;
    std::shared_ptr<MapInfo> level = RandomSoakLevel(kLevelSeed);
    AddStraySpecialTypes(*level, kLevelSeed);
    Start(level, 1608966345975380978ull);
    ASSERT_EQ(m_Scenario->PlayTurn(8, 7), Scenario::TurnResult::Played) << m_Scenario->OpenWork();
    CheckBoard("tap 8,7");
}
