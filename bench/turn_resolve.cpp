// How fast the game logic plays, headless: frames per second of a long
// autoplay (taps on the largest group, turn after turn, every frame of every
// fall and flight simulated), and the time to resolve one tap from the press
// to the settled board; and the rules' own share of a turn, on a snapshot.
// Beside the times, the heap allocations: per frame of the autoplay's turns
// (pieces come from pools, but each turn's timed sequences are coroutine
// frames of their own) and per frame of a settled board standing still,
// which once warm must be none.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target turn_resolve
//   build/bench/bench/turn_resolve
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "board/Board.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "support/AllocationCount.h"
#include "support/EndlessLevel.h"

namespace {

using bench::EndlessLevel;

void BM_AutoplayFrames(benchmark::State& state) {
    auto scenario = EndlessLevel();
    if (!scenario) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    int64_t frames = 0;
    const long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        auto cell = scenario->ChooseAutoplayTap();
        if (!cell) {
            state.SkipWithError("no group to tap");
            break;
        }
        const int64_t before = Time::frameCount;
        if (scenario->PlayTurn(cell->first, cell->second) != Scenario::TurnResult::Played) {
            state.SkipWithError("a turn did not end");
            break;
        }
        frames += Time::frameCount - before;
    }
    state.counters["frames_per_second"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_turn"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    // The choice of each tap is counted too: it is part of every autoplay turn.
    state.counters["allocs_per_frame"] = double(bench::Allocations() - allocationsBefore) / double(frames ? frames : 1);
    bench::TakeDown(scenario);
}
BENCHMARK(BM_AutoplayFrames)->Unit(benchmark::kMillisecond)->Iterations(200);

// A settled board standing still, after a few turns have warmed it: its
// frames run every per-frame hook of the pieces, panels and effects there.
// What allocates at all is the hint, every few seconds: its search and the
// flash sequences it starts on the candies it shows.
void BM_StillBoardFrame(benchmark::State& state) {
    auto scenario = EndlessLevel();
    if (!scenario) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    for (int turn = 0; turn < 5; ++turn) {
        auto cell = scenario->ChooseAutoplayTap();
        if (!cell || scenario->PlayTurn(cell->first, cell->second) != Scenario::TurnResult::Played) {
            state.SkipWithError("no turn to play");
            return;
        }
    }
    Engine::RunFrames(600);  // ten seconds: star bar, hints and idle motions under way
    const long before = bench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(bench::Allocations() - before) / double(frames ? frames : 1);
    bench::TakeDown(scenario);
}
BENCHMARK(BM_StillBoardFrame);

void BM_ResolveOneTap(benchmark::State& state) {
    auto scenario = EndlessLevel();
    if (!scenario) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto cell = scenario->ChooseAutoplayTap();
        state.ResumeTiming();
        if (!cell || scenario->PlayTurn(cell->first, cell->second) != Scenario::TurnResult::Played) {
            state.SkipWithError("no turn to play");
            break;
        }
    }
    bench::TakeDown(scenario);
}
BENCHMARK(BM_ResolveOneTap)->Unit(benchmark::kMillisecond);

// The rules' share of a turn on a full board: the snapshot, the marking pass,
// the has-a-move check, the hint and the settle plan of a board with its
// bottom row cleared.
void BM_RulesOnASnapshot(benchmark::State& state) {
    auto scenario = EndlessLevel();
    if (!scenario) {
        state.SkipWithError("level 1 cannot be read");
        return;
    }
    const Board& board = *scenario->board();
    BoardRules::MarkPlan marks;
    CellList scratch, hint;
    std::vector<BoardRules::PieceMove> moves;
    for (auto _ : state) {
        BoardState snapshot = board.Snapshot();
        BoardRules::PlanMarks(snapshot, marks, scratch);
        benchmark::DoNotOptimize(BoardRules::HasMove(snapshot, scratch));
        BoardRules::FindHint(snapshot, hint, scratch);
        for (int x = 0; x < snapshot.Width(); ++x)
            if (snapshot.At(x, 0).hasPiece && !snapshot.At(x, 0).blocked) snapshot.Empty(x, 0);
        moves.clear();
        BoardRules::PlanSettle(snapshot, true, moves);
        benchmark::DoNotOptimize(moves.data());
    }
    bench::TakeDown(scenario);
}
BENCHMARK(BM_RulesOnASnapshot)->Unit(benchmark::kMicrosecond);

}  // namespace
