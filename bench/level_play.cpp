// One whole play of an ordinary level by the autoplay bot, as
// tapfall-levelstats plays it once per seed: the board scene built, the level
// played tap by tap to its end, everything taken down again. A hundred of
// these are `tapfall-levelstats --seeds 100` on that level, which plays them
// all on one board scene rewound between plays. Also split into the set-up
// and take-down alone (a play given up before its first tap), so that the
// share of the frames is plain, and both again with a scene built afresh for
// every play.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target level_play
//   build/bench/bench/level_play
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "LevelStats.h"
#include "level/MapInfo.h"
#include "platform/Log.h"

namespace {

std::optional<MapInfo> Level5() {
    Log::SetStderr(false);
    std::string error;
    return MapInfo::LoadFromFile(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/5.json", &error);
}

// The plays of tapfall-levelstats --seeds 100: one board scene, rewound for
// every play. range(0) is the turn cap: 400 plays to the end (the tool's
// default), 0 is the set-up and take-down alone.
void BM_PlayLevel5(benchmark::State& state) {
    const std::optional<MapInfo> map = Level5();
    if (!map) {
        state.SkipWithError("assets/maps/5.json cannot be read");
        return;
    }
    BotPlayer player;
    uint64_t seed = 1;
    int64_t turns = 0;
    for (auto _ : state) {
        // The seeds tapfall-levelstats --seeds 100 plays, over and over.
        const BotPlay play = player.Play(*map, 5, seed, int(state.range(0)));
        turns += play.turns;
        seed = seed % 100 + 1;
    }
    state.counters["taps_per_play"] = benchmark::Counter(double(turns), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayLevel5)->Arg(400)->Arg(0)->Unit(benchmark::kMillisecond);

// The same with the whole scene built and taken down for every play.
void BM_PlayLevel5FreshScene(benchmark::State& state) {
    const std::optional<MapInfo> map = Level5();
    if (!map) {
        state.SkipWithError("assets/maps/5.json cannot be read");
        return;
    }
    uint64_t seed = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlayWithBot(*map, 5, seed, int(state.range(0))));
        seed = seed % 100 + 1;
    }
}
BENCHMARK(BM_PlayLevel5FreshScene)->Arg(400)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
