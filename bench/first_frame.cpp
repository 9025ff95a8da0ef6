// How long the first frame takes to come: from nothing to the end of the
// first frame, headless (the scene's logic, no drawing). Three ways:
//
//   intro       the intro scene (what the game shows first on a plain start)
//   home        the main scene's home screen, the board left for later
//   home+board  the home screen with the board built before its first frame
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target first_frame
//   taskset -c 3 build/bench/bench/first_frame
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "scenes/BoardScene.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/SceneFlow.h"
#include "scenes/SharedUI.h"

namespace {

enum Start { kIntro, kHome, kHomeAndBoard };

void BM_FirstFrame(benchmark::State& state) {
    Log::SetStderr(false);
    Audio::Set(std::make_unique<HeadlessAudio>());
    GameManager::mapsArchivePath = std::string(TAPFALL_SOURCE_DIR) + "/tests/fixtures/game";
    const Start start = Start(state.range(0));
    for (auto _ : state) {
        PlayerPrefs::Set(nullptr);
        switch (start) {
            case kIntro:
                SceneFlow::Register(LaunchOptions{});
                SceneManager::LoadScene("Intro");
                break;
            case kHome: BuildGameScene(LaunchOptions{}); break;
            case kHomeAndBoard: {
                GameScene scene = BuildGameScene(LaunchOptions{});
                BoardScene::Build(scene.canvas, scene.camera);
                break;
            }
        }
        Engine::Frame();
        state.PauseTiming();
        Engine::Reset();
        state.ResumeTiming();
    }
    GameManager::mapsArchivePath.clear();
    Audio::Set(nullptr);
    PlayerPrefs::Set(nullptr);
}
BENCHMARK(BM_FirstFrame)->Arg(kIntro)->Arg(kHome)->Arg(kHomeAndBoard)->Unit(benchmark::kMillisecond);

}  // namespace
