// The cost of balancing the whole campaign: one play of a campaign level by
// the goal-aware bot with the balancing probe's move limit, over a spread of
// levels from early to late (a different one each iteration). The balancing
// plays 100 of these per level; `campaign_minutes_on_2_cores` is what 1600
// levels x 100 plays would take at this speed on two cores.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target campaign_play
//   build/bench/bench/campaign_play
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "LevelStats.h"
#include "level/MapInfo.h"
#include "platform/Log.h"

namespace {

struct Level {
    int number;
    MapInfo map;
};

std::vector<Level> Spread() {
    Log::SetStderr(false);
    std::vector<Level> levels;
    for (int n = 50; n <= 1600; n += 50) {
        std::optional<MapInfo> map = MapInfo::LoadFromFile(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/" +
                                                           std::to_string(n) + ".json");
        if (!map) continue;
        map->m_MapTarget.m_Moves = 90;  // the probe's limit
        levels.push_back({n, std::move(*map)});
    }
    return levels;
}

void BM_GoalBotCampaignPlay(benchmark::State& state) {
    const std::vector<Level> levels = Spread();
    if (levels.empty()) {
        state.SkipWithError("no campaign levels in assets/maps");
        return;
    }
    size_t next = 0;
    uint64_t seed = 1;
    int64_t turns = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const Level& level = levels[next];
        const BotPlay play = PlayWithBot(level.map, level.number, seed, 400, BotKind::GoalAware);
        turns += play.turns;
        next = (next + 1) % levels.size();
        if (next == 0) ++seed;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perPlay = seconds / double(state.iterations());
    state.counters["taps_per_play"] = benchmark::Counter(double(turns), benchmark::Counter::kAvgIterations);
    state.counters["campaign_minutes_on_2_cores"] = perPlay * 1600 * 100 / 2 / 60;
}
BENCHMARK(BM_GoalBotCampaignPlay)->Unit(benchmark::kMillisecond)->MinTime(5.0);

}  // namespace
