// One scene played level after level: the board scene is built once and
// rewound for each new play. Every play on it must be the very play a freshly
// built scene gives for the same level and seed: the same cells, moves,
// score, goals, sounds and log lines after every tap.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scenario.h"
#include "level/MapInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

struct PlayCase {
    const char* level;  // a shipped level document
    int number;         // the level it is played as
    uint64_t seed;
    int taps;  // taps at most; fewer when the level ends first
    std::optional<int> movesReduction = std::nullopt;
};

std::shared_ptr<MapInfo> ShippedLevel(const std::string& name) {
    std::string error;
    auto map = MapInfo::LoadFromFile(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/" + name + ".json", &error);
    EXPECT_TRUE(map) << error;
    return map ? std::make_shared<MapInfo>(std::move(*map)) : nullptr;
}

// The board after the set-up and after every tap the autoplay makes.
std::vector<std::string> Play(Scenario& scenario, const PlayCase& play) {
    ScenarioOptions options;
    options.levelNumber = play.number;
    options.seed = play.seed;
    options.movesReduction = play.movesReduction;
    std::vector<std::string> lines;
    auto map = ShippedLevel(play.level);
    if (!map) return lines;
    scenario.LoadMap(map, options);
    lines.push_back(scenario.Snapshot().dump());
    for (int i = 0; i < play.taps && !scenario.Ended(); ++i) {
        auto cell = scenario.ChooseAutoplayTap();
        if (!cell) break;
        const Scenario::TurnResult result = scenario.PlayTurn(cell->first, cell->second);
        lines.push_back(scenario.Snapshot().dump());
        if (result != Scenario::TurnResult::Played) {
            lines.push_back("the turn did not end");
            break;
        }
    }
    return lines;
}

std::vector<std::string> FreshPlay(const PlayCase& play) {
    Engine::Reset();
    std::vector<std::string> lines;
    {
        Scenario scenario;
        lines = Play(scenario, play);
    }
    Engine::Reset();
    return lines;
}

std::string Describe(const PlayCase& play) {
    return std::string("level ") + play.level + " as " + std::to_string(play.number) + ", seed " +
           std::to_string(play.seed) +
           (play.movesReduction ? ", moves reduction " + std::to_string(*play.movesReduction) : std::string());
}

// The first line where two plays part, cut short.
std::string FirstDifference(const std::vector<std::string>& fresh, const std::vector<std::string>& reused) {
    for (size_t i = 0; i < std::max(fresh.size(), reused.size()); ++i) {
        const std::string a = i < fresh.size() ? fresh[i] : "(no line)";
        const std::string b = i < reused.size() ? reused[i] : "(no line)";
        if (a != b) {
            size_t at = 0;
            while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
            const size_t from = at > 80 ? at - 80 : 0;
            return "line " + std::to_string(i) + " (0: set-up, then one per tap):\n  fresh:  " + a.substr(from, 240) +
                   "\n  reused: " + b.substr(from, 240);
        }
    }
    return "none";
}

// Levels of every kind the campaign has, one after another on one scene:
// won, lost and given-up plays, the same level again with another seed, and
// the moves reduction coming and going.
const PlayCase kPlays[] = {
    {"8", 8, 2, 400},  {"8", 8, 4, 400},    {"1", 1, 3, 400},     {"5", 5, 1, 3},        {"5", 5, 1, 400},
    {"2", 2, 9, 400},  {"3", 3, 5, 400},    {"4", 4, 6, 400},     {"6", 6, 7, 400},      {"7", 7, 8, 400},
    {"9", 9, 10, 400}, {"10", 10, 12, 400}, {"base", 1, 14, 400}, {"5", 60, 7, 400, 20}, {"9", 400, 11, 400, 35},
    {"8", 8, 2, 400},  {"96", 96, 1, 400},  {"97", 97, 1, 400},
};

TEST(SceneReuse, EveryPlayOnARewoundSceneIsTheFreshPlay) {
    Log::SetStderr(false);
    std::vector<std::vector<std::string>> fresh;
    for (const PlayCase& play : kPlays) fresh.push_back(FreshPlay(play));

    Engine::Reset();
    {
        Scenario scenario;
        for (size_t i = 0; i < std::size(kPlays); ++i) {
            const std::vector<std::string> reused = Play(scenario, kPlays[i]);
            ASSERT_GT(fresh[i].size(), 1u) << Describe(kPlays[i]) << " played no tap";
            EXPECT_TRUE(fresh[i] == reused) << Describe(kPlays[i]) << " (play " << i << " on the scene) differs at "
                                            << FirstDifference(fresh[i], reused);
        }
    }
    Engine::Reset();
}

// A play given up in the middle of its fall (frames cut short) leaves pieces
// lent out and sequences running; the next play still starts from the fresh
// board.
TEST(SceneReuse, APlayCutShortMidTurnLeavesNothingBehind) {
    Log::SetStderr(false);
    const PlayCase next{"8", 8, 2, 400};
    const std::vector<std::string> fresh = FreshPlay(next);

    Engine::Reset();
    {
        Scenario scenario;
        ScenarioOptions options;
        options.levelNumber = 5;
        options.seed = 3;
        scenario.LoadMap(ShippedLevel("5"), options);
        auto cell = scenario.ChooseAutoplayTap();
        ASSERT_TRUE(cell);
        ASSERT_TRUE(scenario.FeedTap(cell->first, cell->second));
        Engine::RunFrames(12);  // the group cleared, the pieces above still falling
        ASSERT_FALSE(scenario.Quiet());
        const std::vector<std::string> reused = Play(scenario, next);
        EXPECT_TRUE(fresh == reused) << FirstDifference(fresh, reused);
    }
    Engine::Reset();
}

}  // namespace
