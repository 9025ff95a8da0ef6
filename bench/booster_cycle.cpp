// How long one booster cycle takes to simulate on a full 9 x 9 board, from
// the applying tap to the settled board: the booster's animation, its effect,
// the falls and refills and the no-move check, every frame run on the
// simulated clock, with the game manager's booster animations playing.
// The rainbow is the heaviest (a line to every candy of its colour, then
// every piece of the colour cleared); the cross and the bomb are shown
// beside it.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target booster_cycle
//   build/bench/bench/booster_cycle
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/Board.h"
#include "platform/Time.h"
#include "scenes/GameManager.h"
#include "support/EndlessLevel.h"

namespace {

// Level 1 made endless, with the global game object there to play the
// booster animations.
std::unique_ptr<Scenario> EndlessLevel() {
    auto scenario = bench::EndlessLevel();
    if (scenario && !GameManager::HasInstance()) GameObject::Create("GameManager")->AddComponent<GameManager>();
    return scenario;
}

void BM_BoosterCycle(benchmark::State& state) {
    const auto type = BOOSTER_TYPE(state.range(0));
    state.SetLabel(std::string(EnumName(type)));
    auto scenario = EndlessLevel();
    if (!scenario) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    int64_t frames = 0;
    int i = 0;
    for (auto _ : state) {
        // A different cell each time, over the middle of the board.
        const int x = 2 + i % 5, y = 2 + (i / 5) % 5;
        ++i;
        const int64_t before = Time::frameCount;
        if (scenario->PlayBoost(type, x, y) != Scenario::TurnResult::Played) {
            state.SkipWithError("a booster cycle did not end");
            break;
        }
        frames += Time::frameCount - before;
    }
    state.counters["frames_per_cycle"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    bench::TakeDown(scenario);
}
BENCHMARK(BM_BoosterCycle)
    ->Arg(int(BOOSTER_TYPE::RAINBOW))
    ->Arg(int(BOOSTER_TYPE::VH))
    ->Arg(int(BOOSTER_TYPE::BOMB))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace
