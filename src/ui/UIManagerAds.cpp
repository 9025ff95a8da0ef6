// The advertising side of the UI manager: when interstitials are asked for,
// how a rewarded video is offered and what it pays, and the focus rule. The
// networks are reached through the advertising manager.
#include <chrono>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "progress/GlobalConfig.h"
#include "progress/PlayerInfo.h"
#include "services/AdManager.h"
#include "services/Analytics.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

namespace {
constexpr float kFocusCoolDown = 10.f;
}

void UIManager::InitAds() {
    // The listener captures this manager, so ReleaseAds has to remove it before the manager goes.
    m_FocusListener = Device::AddFocusListener([this](bool hasFocus) { OnApplicationFocus(hasFocus); });
}

void UIManager::ReleaseAds() {
    // 0 stands for no listener, so a second release removes nothing.
    if (m_FocusListener) Device::RemoveFocusListener(m_FocusListener);
    m_FocusListener = 0;
    // Both callbacks capture this manager and must not outlast it. The pointer is compared with
    // the living instance before use, since the advertising manager may already be gone or
    // replaced.
    if (m_AdManager && AdManager::Existing() == m_AdManager) {
        m_AdManager->onRewardedVideo = nullptr;
        m_AdManager->onRewardedVideoClosed = nullptr;
    }
}

AdManager* UIManager::Ads() {
    // A replaced advertising manager has none of our callbacks, so they are set again here. Code
    // that needs the manager should therefore call Ads() and not read m_AdManager directly.
    if (!m_AdManager || AdManager::Existing() != m_AdManager) {
        m_AdManager = AdManager::Instance();
        m_AdManager->onRewardedVideo = [this] { RewardVideoSuccess(); };
        // A video closed without its reward notice was skipped or failed: it pays nothing, now or later.
        m_AdManager->onRewardedVideoClosed = [this] { m_CurrentRewardType = RewardVideoType::None; };
    }
    // Copied on every call, so a provider that was set or changed after the first call is picked
    // up.
    m_VideoProvider2 = m_AdManager->m_VideoProvider2;
    return m_AdManager;
}

void UIManager::Update() {
    timeCanShowAdsFocus -= Time::deltaTime;
    // After DontShowAdFocus sets the timer to 10, the flag comes back in the first frame that
    // takes the timer below zero.
    if (timeCanShowAdsFocus < 0) canShowAdsFocus = true;
}

void UIManager::DontShowAdFocus() {
    canShowAdsFocus = false;
    timeCanShowAdsFocus = kFocusCoolDown;
}

void UIManager::ShowInterstitial() {
    // With a threshold of 5, level 4 stops here and level 5 goes on.
    if (PlayerInfo::GetCurrentLevel() < RemoteSettingsHandler::Instance()->level_to_show_inters) return;
    AdManager* ads = Ads();
    ads->IsBannerLoaded();
    // Returning here leaves the focus cool-down as it was; it restarts only when a show is
    // requested.
    if (!ads->IsInterstitialLoaded2()) return;
    ads->ShowIntertitial();
    DontShowAdFocus();
}

void UIManager::ForceShowInterstitial() {
    AdManager* ads = Ads();
    if (!ads->IsInterstitialLoaded2()) return;
    ads->ShowIntertitial();
    DontShowAdFocus();
}

bool UIManager::CanShowInterstitial() {
    const RemoteSettingsHandler* s = RemoteSettingsHandler::Instance();
    // Tested before Ads(), so the advertising manager is not fetched when the settings or the
    // level already rule an interstitial out.
    if (!s->display_interstitial_ads || PlayerInfo::GetCurrentLevel() < s->level_to_show_inters) return false;
    AdManager* ads = Ads();
    return ads->IsInterstitialLoaded() && ads->IntervalPassed();
}

void UIManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) {
        timeLostFocus = Device::Now();
        return;
    }
    // Focus gained with no recorded loss is ignored. The reset below makes each loss count for one
    // return only.
    if (!timeLostFocus) return;
    const double away = std::chrono::duration<double>(Device::Now() - *timeLostFocus).count();
    timeLostFocus.reset();
    AdManager* ads = Ads();
    // The limit is strict: 5 s away shows nothing, while 5.1 s goes on to ShowInterstitial if the
    // cool-down is over and the player did not leave through an advertisement.
    if (ads->LeftGameThroughAd() || away <= kFocusAwaySeconds || !canShowAdsFocus) return;
    ShowInterstitial();
}

bool UIManager::RewardVideoAvailable() {
    if (GlobalConfig::USE_VIDEO_PROVIDER_1) return Ads()->IsRewardedVideoLoaded();
    if (GlobalConfig::USE_VIDEO_PROVIDER_2) {
        // Called for its side effect of refreshing m_VideoProvider2, which may still be null
        // before it.
        Ads();
        return m_VideoProvider2 && m_VideoProvider2->IsReady(IVideoProvider::kPlacement);
    }
    return false;
}

void UIManager::ShowRewardVideo(RewardVideoType reward) {
    // Starts before the network test, so even a request that ends in the notice holds back the
    // focus interstitial for 10 s.
    DontShowAdFocus();
    if (!Device::IsNetworkReachable()) {
        UIHooks::Get().ShowNoInternet();
        return;
    }
    AdManager* ads = Ads();
    // Returns whether the second provider took the request. The reward is recorded only then, so a
    // refusal leaves no pending reward from this call.
    auto trySecond = [this, reward] {
        if (!GlobalConfig::USE_VIDEO_PROVIDER_2 || !m_VideoProvider2) return false;
        // The callback looks the manager up when the answer arrives instead of capturing it, so an
        // answer that comes after the manager is gone is dropped.
        bool accepted = m_VideoProvider2->Show(IVideoProvider::kPlacement, [](ShowResult r) {
            if (UIManager* ui = UIManager::Existing()) ui->RewardVideoCallback(r);
        });
        if (accepted) m_CurrentRewardType = reward;
        return accepted;
    };
    if (GlobalConfig::USE_VIDEO_PROVIDER_1) {
        if (ads->IsRewardedVideoLoaded()) {
            // Set before the show, because RewardVideoSuccess reads it and must find it even if
            // the notice comes during the call.
            m_CurrentRewardType = reward;
            ads->ShowRewardedVideo();
            return;
        }
        // Nothing from the first network: the second provider, else the notice.
        if (!trySecond()) UIHooks::Get().ShowNoInternet();
        // Requested whether or not the second provider took over, so that the first network may
        // have a video for a later call.
        ads->RequestRewardedVideo();
        return;
    }
    if (!trySecond()) UIHooks::Get().ShowNoInternet();
}

void UIManager::RewardVideoCallback(ShowResult result) {
    if (result == ShowResult::Finished) {
        RewardVideoSuccess();
        return;
    }
    Log::Info(std::string("Rewarded video ") + ShowResultName(result) + ": no reward");
    // Clears the pending reward, so a late success notice for this video pays nothing.
    m_CurrentRewardType = RewardVideoType::None;
}

void UIManager::RewardVideoSuccess() {
    // One video pays once, and only a continue pays at all.
    const RewardVideoType reward = m_CurrentRewardType;
    // Cleared before the payout, so a repeated notice finds None and stops at the next test, even
    // if it comes from within ContinueWithAds.
    m_CurrentRewardType = RewardVideoType::None;
    if (reward != RewardVideoType::Continue) return;
    Analytics::LogEvent("continue_with_ads");
    UIHooks::Get().ContinueWithAds();
}

bool UIManager::ShowAdsForReward(const std::string& event,
                                 const std::vector<std::pair<std::string, std::string>>& parameters,
                                 const std::function<void()>& reward) {
    if (!Device::IsNetworkReachable()) {
        UIHooks::Get().ShowNoInternet();
        return false;
    }
    ForceShowInterstitial();
    Analytics::LogEvent(event, parameters);
    // An empty reward is allowed: the event is still logged and the result is still true.
    if (reward) reward();
    return true;
}
