/*
 * Swaps process-wide services and settings for test ones before a test and resets them afterwards,
 * since they outlive the fixture object.
 */
#include "MainSceneTest.h"

#include <chrono>
#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "scenes/GameManager.h"

void MainSceneTest::SetUp() {
    Log::SetStderr(false);
    PlayerPrefs::Set(nullptr);  // a fresh install
    auto a = std::make_unique<HeadlessAudio>();
    // Borrowed pointer, taken before the move empties `a`; ownership goes to Audio.
    audio = a.get();
    Audio::Set(std::move(a));
    GameManager::mapsArchivePath = std::string(TAPFALL_FIXTURES) + "/game";
    Device::SetNetworkReachable(true);
    const Device::Clock::time_point start = Device::Clock::now();
    // Time::unscaledTime is read on each call, so at 2.5 the clock gives start plus 2.5 seconds,
    // however long the frames really took.
    Device::SetNowOverride([start] {
        return start +
               std::chrono::duration_cast<Device::Clock::duration>(std::chrono::duration<double>(Time::unscaledTime));
    });
}

void MainSceneTest::TearDown() {
    Engine::Reset();
    Screen::SetResolution(540, 960);
    GameManager::mapsArchivePath.clear();
    Device::ResetNetworkReachable();
    Device::SetNowOverride(nullptr);
    Audio::Set(nullptr);
    audio = nullptr;
    PlayerPrefs::Set(nullptr);
    Log::SetStderr(true);
}
