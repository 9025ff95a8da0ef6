// Random levels of candies played with random taps: whatever is tapped, every
// turn ends, the board's bookkeeping stays true and no goal count goes below
// zero.
#include <random>
#include <set>

#include "BoardConsistency.h"
#include "TurnFixture.h"
#include "platform/Pool.h"

namespace {

// A level of plain candies on a board with a few holes, three to five
// colours, one to three colour goals and a handful of moves. Drawn from its
// own generator so that the level depends only on the seed.
std::shared_ptr<MapInfo> RandomLevel(uint32_t seed) {
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int colours = pick(3, 5);
    auto colour = [&] { return OBJECT_COLOR(pick(1, colours)); };
    auto map = std::make_shared<MapInfo>();
    const OBJECT_UPPER_TYPE noUpper = OBJECT_UPPER_TYPE::NONE;
    const OBJECT_BOTTOM_TYPE noBottom = OBJECT_BOTTOM_TYPE::NONE;
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const bool hole = pick(0, 99) < 8;
            if (hole)
                map->m_ListMapObject.emplace_back(x, y, 0, OBJECT_ID::NONE, OBJECT_TYPE::NONE, OBJECT_COLOR::NONE,
                                                  OBJECT_SPECIAL_TYPE::NONE, noUpper, noBottom, false);
            else
                map->m_ListMapObject.emplace_back(x, y, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, colour(),
                                                  OBJECT_SPECIAL_TYPE::NONE, noUpper, noBottom, true);
        }
    for (int c = 1; c <= colours; ++c) {
        map->m_ListSpawn.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, OBJECT_COLOR(c),
                                      OBJECT_SPECIAL_TYPE::NONE, noUpper, noBottom, true);
        map->m_Percent.push_back(100 / colours);
    }
    const int goals = pick(1, 3);
    for (int g = 0; g < goals; ++g) {
        map->m_MapTarget.m_TypeNeed.emplace_back(0, 0, 1, OBJECT_ID::CANDY, OBJECT_TYPE::POP, colour(),
                                                 OBJECT_SPECIAL_TYPE::NONE, noUpper, noBottom, true);
        map->m_MapTarget.m_Quantity.push_back(pick(4, 30));
    }
    map->m_MapTarget.m_Moves = pick(4, 14);
    map->m_MapTarget.m_Star1 = 2000;
    map->m_MapTarget.m_Star2 = 6000;
    map->m_MapTarget.m_Star3 = 12000;
    return map;
}

}  // namespace

class TurnInvariantTest : public TurnTest {
protected:
    void CheckBoard(const std::string& where) { boardcheck::ExpectBoardConsistent(*board(), where); }
};

TEST_F(TurnInvariantTest, RandomTapsOnRandomLevelsKeepTheBoardConsistent) {
    constexpr int kLevels = 24;
    constexpr int kTaps = 16;
    // A turn with a whole win sequence fits well inside this.
    constexpr int kFrameCap = 60 * 20;
    int ended = 0, moves = 0;
    for (uint32_t seed = 1; seed <= kLevels; ++seed) {
        m_Scenario = std::make_unique<Scenario>();
        ScenarioOptions options;
        options.seed = seed;
        m_Scenario->LoadMap(RandomLevel(seed), options);
        Engine::RunFrames(15);
        CheckBoard("level " + std::to_string(seed) + " at the start");
        std::mt19937 taps(seed * 7919u);
        for (int i = 0; i < kTaps && !m_Scenario->Ended(); ++i) {
            // Mostly cells of the board, sometimes a group the player would
            // pick, now and then the edge rows and columns.
            int x = std::uniform_int_distribution<int>(0, 8)(taps);
            int y = std::uniform_int_distribution<int>(0, 8)(taps);
            if (i % 3 == 2)
                if (auto cell = m_Scenario->ChooseAutoplayTap()) std::tie(x, y) = *cell;
            const int before = board()->m_Moves;
            const std::string where = "level " + std::to_string(seed) + ", tap " + std::to_string(i) + " on " +
                                      std::to_string(x) + "," + std::to_string(y);
            ASSERT_EQ(m_Scenario->PlayTurn(x, y, kFrameCap), Scenario::TurnResult::Played) << where;
            moves += before - board()->m_Moves > 0;
            Engine::RunFrames(15);  // the last landing bounces are over
            CheckBoard(where);
            if (HasFatalFailure()) return;
        }
        ended += m_Scenario->Ended();
        m_Scenario.reset();
        Engine::Reset();
    }
    // The taps must have made real moves, and some levels must have ended.
    EXPECT_GT(moves, kLevels * 3);
    EXPECT_GT(ended, 0);
}
