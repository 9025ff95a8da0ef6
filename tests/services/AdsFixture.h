#pragma once
// A small advertising world: the remote settings, the advertising manager with
// the local stand-in networks, and the UI manager, on the simulated clock.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "progress/GlobalConfig.h"
#include "progress/PlayerInfo.h"
#include "services/AdManager.h"
#include "services/LocalAdNetwork.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        PlayerPrefs::Set(nullptr);
        Random::InitState(7);
        wallClock = Device::Clock::time_point{} + std::chrono::hours(24 * 365 * 56);
        Device::SetNowOverride([this] { return wallClock; });
        GameObject* global = GameObject::Create("GameManager");
        settings = global->AddComponent<RemoteSettingsHandler>();
        ui = global->AddComponent<UIManager>();
        ads = global->AddComponent<AdManager>();
        network = dynamic_cast<LocalAdNetwork*>(ads->m_Network1);
        video2 = dynamic_cast<LocalVideoProvider*>(ads->m_VideoProvider2);
        UIHooks::Get().continueWithAds = [this] { ++continues; };
        UIHooks::Get().showNoInternet = [this] { ++noInternet; };
        PlayerInfo::SetCurrentLevel(5);
        // Every request goes to the first network, so that a closed
        // interstitial is always followed by a new one (the share draw has
        // its own test).
        settings->inters_share_network_2 = 0;
    }
    void TearDown() override {
        Engine::Reset();
        Device::SetNowOverride({});
        Device::ResetNetworkReachable();
        GlobalConfig::USE_VIDEO_PROVIDER_1 = true;
        GlobalConfig::USE_VIDEO_PROVIDER_2 = true;
    }

    // Runs frames of the simulated clock for `seconds` of real time.
    void Run(float seconds) {
        int frames = int(seconds / Engine::kDefaultStep + 0.5f);
        Engine::RunFrames(frames);
    }
    // Runs until `done` or `seconds` have passed; whether `done` held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 20) {
        return Engine::RunUntil(done, int(seconds / Engine::kDefaultStep));
    }
    bool InterstitialReady() {
        return RunUntil([this] { return ads->IsInterstitialLoaded(); });
    }
    // The start-up of the manager (first network prepared, interstitial and
    // banner asked for, videos prepared 5 s later) has run.
    void StartUp() { Run(7); }
    int InterstitialsShown() const { return network->ShowCount(AdFormat::Interstitial); }

    Device::Clock::time_point wallClock;
    RemoteSettingsHandler* settings = nullptr;
    UIManager* ui = nullptr;
    AdManager* ads = nullptr;
    LocalAdNetwork* network = nullptr;
    LocalVideoProvider* video2 = nullptr;
    int continues = 0;
    int noInternet = 0;
};
