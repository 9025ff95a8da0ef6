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

#include "Scenario.h"
#include "board/Board.h"
#include "level/MapInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "scenes/GameManager.h"

namespace {

// Level 1 made endless (far more moves than any run uses, goals never met),
// with the global game object there to play the booster animations.
std::unique_ptr<Scenario> EndlessLevel() {
    Log::SetStderr(false);
    std::string error;
    auto map = MapInfo::GetLevelInfo(1, &error);
    if (!map) map = MapInfo::LoadFromFile(std::string(TAPFALL_SOURCE_DIR) + "/assets/maps/1.json", &error);
    if (!map) return nullptr;
    map->m_MapTarget.m_Moves = 1000000;
    for (auto& q : map->m_MapTarget.m_Quantity) q = 1000000;
    auto scenario = std::make_unique<Scenario>();
    ScenarioOptions options;
    options.seed = 7;
    scenario->LoadMap(std::make_shared<MapInfo>(std::move(*map)), options);
    if (!GameManager::HasInstance()) GameObject::Create("GameManager")->AddComponent<GameManager>();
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
    scenario.reset();
    Engine::Reset();
}
BENCHMARK(BM_BoosterCycle)
    ->Arg(int(BOOSTER_TYPE::RAINBOW))
    ->Arg(int(BOOSTER_TYPE::VH))
    ->Arg(int(BOOSTER_TYPE::BOMB))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);

}  // namespace
