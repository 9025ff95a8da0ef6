// One whole play of an ordinary level by the autoplay bot, as
// tapfall-levelstats plays it once per seed: the board scene built, the level
// played tap by tap to its end, everything taken down again. A hundred of
// these are `tapfall-levelstats --seeds 100` on that level. Also split into
// the set-up and take-down alone (a play given up before its first tap), so
// that the share of the frames is plain.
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

void BM_PlayLevel5(benchmark::State& state) {
    const std::optional<MapInfo> map = Level5();
    if (!map) {
        state.SkipWithError("assets/maps/5.json cannot be read");
        return;
    }
    uint64_t seed = 1;
    int64_t turns = 0;
    for (auto _ : state) {
        // The seeds tapfall-levelstats --seeds 100 plays, over and over.
        const BotPlay play = PlayWithBot(*map, 5, seed, state.range(0));
        turns += play.turns;
        seed = seed % 100 + 1;
    }
    state.counters["taps_per_play"] = benchmark::Counter(double(turns), benchmark::Counter::kAvgIterations);
}
// 400: played to the end (the tool's default turn cap); 0: set-up and take-down only.
BENCHMARK(BM_PlayLevel5)->Arg(400)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
