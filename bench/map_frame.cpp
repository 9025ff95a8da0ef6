// One frame of the level-select map while the player flings it from level 1
// to level 1600 and back: the whole main scene headless (the map shown, every
// level unlocked with stars), the camera moving 8 world units a frame (a third
// of the screen, faster than any finger), the frame's logic (Engine::Frame)
// and its draw list (BuildDrawList) timed apart.
//
//   cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPFALL_SDL=OFF -DTAPFALL_TESTS=OFF
//   cmake --build build/bench --target map_frame
//   build/bench/bench/map_frame
//
// Counters: logic_worst_us and logic_median_us (one frame's logic),
// draw_list_median_us, buttons_max and chapters_max (alive at once),
// buttons_made and chapters_made (all there ever were) and allocs_per_frame
// (heap allocations inside the frame's logic once the map is warm) next to
// allocs_per_frame_map_hidden (the same scene's frames with the map hidden):
// the map's own share, their difference, is to be 0, and the worst frame's
// logic under 1 ms. MAP_STEP=units sets another speed (0: standing still).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "scenes/GameManager.h"
#include "scenes/GameScene.h"
#include "scenes/LaunchOptions.h"
#include "scenes/LevelSelectButton.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/LevelSelectController.h"
#include "scenes/PlayScene.h"
#include "support/AllocationCount.h"
#include "ui/UIPopup.h"

namespace {

void BM_MapFling(benchmark::State& state) {
    Log::SetStderr(false);
    Sprites::SetArtFolder(std::string(TAPFALL_SOURCE_DIR) + "/assets/art");
    AnimationLibrary::SetFolder(std::string(TAPFALL_SOURCE_DIR) + "/assets/anim");
    Audio::Set(std::make_unique<HeadlessAudio>());
    PlayerPrefs::Set(nullptr);
    PlayerPrefs::SetInt(KeyString::KEY_CURRENT_LEVEL, GlobalConfig::MAX_LEVEL);
    PlayerPrefs::SetInt(KeyString::KEY_MAX_LEVEL_UNLOCK, GlobalConfig::MAX_LEVEL);
    for (int level = 1; level < GlobalConfig::MAX_LEVEL; ++level)
        PlayerPrefs::SetInt(KeyString::StarKey(level), 1 + level % 3);
    GameManager::mapsArchivePath = std::string(TAPFALL_SOURCE_DIR) + "/tests/fixtures/game";
    GameScene scene = BuildGameScene(LaunchOptions{});
    Engine::Frame();
    scene.playScene->HidePopup(PopupName::PopupMainMenu);
    scene.playScene->mapScene->SetActive(true);
    Engine::RunFrames(240);  // the walk to the last level and its offer
    scene.playScene->HidePopup(PopupName::PopupLevelInfo);
    Engine::RunFrames(60);
    LevelSelectButtonSpawner* map = LevelSelectButtonSpawner::Instance();
    LevelSelectController* mover = LevelSelectController::Instance();
    if (!map || !mover) {
        state.SkipWithError("the map was not built");
        return;
    }
    const float kStep = std::getenv("MAP_STEP") ? float(std::atof(std::getenv("MAP_STEP"))) : 8.f;
    float y = mover->minY, dir = 1;
    auto step = [&] {
        y += dir * kStep;
        if (y > mover->maxY || y < mover->minY) {
            dir = -dir;
            y = std::clamp(y, mover->minY, mover->maxY);
        }
        mover->SetCamToPosition({0, y, -10});
    };
    // Warm: one whole way up and down makes every pooled object there will be.
    for (int i = 0; i < 2 * int((mover->maxY - mover->minY) / kStep) + 4; ++i) {
        step();
        Engine::Frame();
    }
    std::vector<double> logic, draw;
    logic.reserve(1 << 20);
    draw.reserve(1 << 20);
    long allocations = 0;
    size_t buttonsMax = 0, chaptersMax = 0;
    for (auto _ : state) {
        step();
        const long before = bench::Allocations();
        const auto t0 = std::chrono::steady_clock::now();
        Engine::Frame();
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench::Allocations() - before;
        std::vector<DrawItem> items = BuildDrawList();
        const auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(items.data());
        logic.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        buttonsMax = std::max(buttonsMax, map->activeButtonList.size());
        chaptersMax = std::max(chaptersMax, map->activeChapterList.size());
    }
    if (logic.empty()) return;
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["logic_worst_us"] = *std::max_element(logic.begin(), logic.end());
    state.counters["logic_median_us"] = median(logic);
    state.counters["draw_list_median_us"] = median(draw);
    state.counters["buttons_max"] = double(buttonsMax);
    state.counters["chapters_max"] = double(chaptersMax);
    state.counters["buttons_made"] = double(map->ButtonsMade());
    state.counters["chapters_made"] = double(map->ChaptersMade());
    state.counters["allocs_per_frame"] = double(allocations) / double(logic.size());
    // The map's own logic alone, over another way up and down: the mover,
    // the spawner and every chapter's check, as the frame calls them.
    long mapAllocations = 0;
    const int mapFrames = 2 * int((mover->maxY - mover->minY) / std::max(kStep, 0.5f)) + 2;
    std::vector<LevelSelectChapter*> chapters;
    chapters.reserve(64);
    for (int i = 0; i < mapFrames; ++i) {
        step();
        const long before = bench::Allocations();
        mover->Update();
        map->Update();
        // (A chapter's check may put it away: the list is walked as it stood.)
        chapters.assign(map->activeChapterList.begin(), map->activeChapterList.end());
        for (LevelSelectChapter* c : chapters) c->Update();
        mapAllocations += bench::Allocations() - before;
        Engine::Frame();
    }
    state.counters["map_logic_allocs_per_frame"] = double(mapAllocations) / double(mapFrames);
    // The same frames with the map hidden: what the rest of the scene and
    // the engine allocate, so that the map's own share is the difference.
    scene.playScene->mapScene->SetActive(false);
    Engine::RunFrames(60);
    const long hiddenBefore = bench::Allocations();
    constexpr int kHiddenFrames = 600;
    Engine::RunFrames(kHiddenFrames);
    state.counters["allocs_per_frame_map_hidden"] = double(bench::Allocations() - hiddenBefore) / kHiddenFrames;
    Engine::Reset();
    PlayerPrefs::Set(nullptr);
    Audio::Set(nullptr);
}
BENCHMARK(BM_MapFling)->Unit(benchmark::kMicrosecond);

}  // namespace
