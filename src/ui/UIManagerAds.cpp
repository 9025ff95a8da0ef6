// The advertising side of the UI manager. Until the local advertising
// stand-ins exist, a rewarded video is always ready and finishes at once, and
// interstitials show nothing.
#include "platform/Device.h"
#include "platform/Log.h"
#include "services/Analytics.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

void UIManager::ShowInterstitial() {}

void UIManager::ForceShowInterstitial() {}

bool UIManager::CanShowInterstitial() { return false; }

void UIManager::DontShowAdFocus() {
    canShowAdsFocus = false;
    timeCanShowAdsFocus = 10.f;
}

bool UIManager::RewardVideoAvailable() { return true; }

void UIManager::ShowRewardVideo(RewardVideoType reward) {
    DontShowAdFocus();
    if (!Device::IsNetworkReachable()) {
        UIHooks::Get().ShowNoInternet();
        return;
    }
    m_CurrentRewardType = reward;
    RewardVideoSuccess();
}

void UIManager::RewardVideoSuccess() {
    if (m_CurrentRewardType != RewardVideoType::Continue) return;
    m_CurrentRewardType = RewardVideoType::None;
    Analytics::LogEvent("continue_with_ads");
    UIHooks::Get().ContinueWithAds();
}
