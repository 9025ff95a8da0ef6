// Cost of one headless frame of the engine loop with many sequences and tweens
// running, and of putting pooled objects away while sequences run.
//
// Run (optimised build, no sanitizers):
//   cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF
//   cmake --build build/release --target engine_frame
//   build/release/bench/engine_frame
//
// BM_Frame/<sequences>/<tweens>: Engine::Frame with that many sequences
// (half waiting one frame in a loop, half a short time) and that many tweens
// that loop forever (moves, scales, turns and fades, one object each).
// BM_FrameOverShelves/<shelved>: Engine::Frame with 70 active components
// that late-update and 20 that update (a board scene's pieces and panels)
// among that many inactive ones (pooled copies on their shelves), one
// shelved after every few: the frame walk's own cost.
// BM_DespawnWithSequences/<sequences>: one Spawn + Despawn of a pooled piece
// (with two children) while that many sequences of other objects run.
// BM_KillOneOfManyOnAnObject/<tweens>: one tween started and killed on an
// object that holds that many other tweens (the cost of one ending should not
// grow with the list).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Pool.h"
#include "platform/Render.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"

namespace {

class Ticker : public Component {};

Co coEveryFrame(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame();
    }
}

Co coEveryFewSeconds(int& ticks, float seconds) {
    for (;;) {
        ++ticks;
        co_await WaitForSeconds(seconds);
    }
}

// Sequences owned by their own objects, as pieces and popups run them.
void StartSequences(int count, int& ticks) {
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("runner");
        auto* c = g->AddComponent<Ticker>();
        if (i % 2 == 0)
            c->StartCoroutine(coEveryFrame(ticks), "coEveryFrame");
        else
            c->StartCoroutine(coEveryFewSeconds(ticks, 0.05f + 0.01f * float(i % 7)), "coEveryFewSeconds");
    }
}

void StartTweens(int count) {
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("tweened");
        g->transform.localPosition = {float(i % 9), float(i / 9 % 9), 0};
        switch (i % 4) {
            case 0: Tweens::MoveLocal(g, {1, 1, 0}, 0.5f).SetRelative().SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tweens::Scale(g, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack); break;
            case 2: Tweens::RotateLocal(g, 360, 1.f).SetRelative().SetLoops(-1).SetEase(Ease::Linear); break;
            default:
                g->AddComponent<SpriteRenderer>();
                Tweens::Fade(g, 0.2f, 0.4f).SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
}

void BM_Frame(benchmark::State& state) {
    Engine::Reset();
    int ticks = 0;
    StartSequences(int(state.range(0)), ticks);
    StartTweens(int(state.range(1)));
    for (auto _ : state) Engine::Frame();
    benchmark::DoNotOptimize(ticks);
    state.counters["sequences"] = double(Sequences::RunningCount());
    state.counters["tweens"] = double(Tweens::ActiveCount());
    Engine::Reset();
}
BENCHMARK(BM_Frame)->Args({1000, 1000})->Args({1000, 0})->Args({0, 1000})->Args({0, 0})->Unit(benchmark::kMicrosecond);

class Updating : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};
class LateUpdating : public Component {
public:
    void LateUpdate() override { transform().localPosition.z = -transform().localPosition.y; }
};

void BM_FrameOverShelves(benchmark::State& state) {
    Engine::Reset();
    const int shelved = int(state.range(0));
    const int live = 90;
    for (int i = 0; i < live + shelved; ++i) {
        GameObject* g = GameObject::Create("piece");
        g->transform.localPosition = {float(i % 9), float(i / 9 % 9), 0};
        if (i % 4 == 0) g->AddComponent<Updating>();
        g->AddComponent<LateUpdating>();
        g->AddComponent<SpriteRenderer>();
        // The live ones spread over the whole registry, as copies made late are.
        const bool isLive = shelved == 0 || i % ((live + shelved) / live) == 0;
        if (!isLive) g->SetActive(false);
    }
    Engine::Frame();
    for (auto _ : state) Engine::Frame();
    state.counters["components"] = double(Component::All().size());
    Engine::Reset();
}
BENCHMARK(BM_FrameOverShelves)->Arg(0)->Arg(4400)->Arg(50000)->Unit(benchmark::kMicrosecond);

void BM_DespawnWithSequences(benchmark::State& state) {
    Engine::Reset();
    int ticks = 0;
    StartSequences(int(state.range(0)), ticks);
    Pools::Prepare(
        "Candy",
        [] {
            GameObject* g = GameObject::Create("Candy");
            g->AddComponent<SpriteRenderer>();
            GameObject::Create("icon", g)->AddComponent<SpriteRenderer>();
            GameObject::Create("white", g)->AddComponent<SpriteRenderer>();
            return g;
        },
        16);
    Engine::Frame();
    for (auto _ : state) {
        GameObject* g = Pools::Spawn("Candy", {1, 2, 0});
        Pools::Despawn(g);
    }
    benchmark::DoNotOptimize(ticks);
    Engine::Reset();
}
BENCHMARK(BM_DespawnWithSequences)->Arg(0)->Arg(1000)->Arg(5000)->Unit(benchmark::kNanosecond);

void BM_KillOneOfManyOnAnObject(benchmark::State& state) {
    Engine::Reset();
    GameObject* g = GameObject::Create("crowded");
    for (int i = 0; i < int(state.range(0)); ++i) Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1000.f).SetLink(g);
    long long n = 0;
    for (auto _ : state) {
        Tween t = Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 1.f).SetLink(g);
        t.Kill();
        if (++n % 4096 == 0) {
            // The frame's tween update sweeps the ended ones out of the running list.
            state.PauseTiming();
            Engine::Frame();
            state.ResumeTiming();
        }
    }
    state.counters["tweens"] = double(Tweens::ActiveCount());
    Engine::Reset();
}
BENCHMARK(BM_KillOneOfManyOnAnObject)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace
