/*
 * Stands between the game and two advertising services. Requests go out through m_Network1 and the
 * answers come back through onNotice into OnNotice, which shows a loaded banner, stops the game's
 * time during an interstitial and requests the next advertisement after a close. Update drives
 * both services each frame, since notices are delivered from there. The remote settings decide
 * whether interstitials and videos are requested and how far apart interstitials are shown. Calls
 * that touch the state of the run are guarded by Existing(), so a second manager object stays
 * passive.
 */
#include "services/AdManager.h"

#include <exception>
#include <limits>

#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sequence.h"
#include "platform/Time.h"
#include "progress/GlobalConfig.h"
#include "services/Analytics.h"
#include "services/LocalAdNetwork.h"
#include "services/RemoteSettingsHandler.h"

// Fills only the pointers that are still null, so a service set beforehand is kept. The m_Own
// pointers hold the ownership; the rest of the class works through the raw ones.
void AdManager::InitInstance() {
    if (!m_Network1) {
        m_OwnNetwork1 = std::make_unique<LocalAdNetwork>(kFirstNetworkName);
        m_Network1 = m_OwnNetwork1.get();
    }
    if (!m_VideoProvider2) {
        m_OwnVideoProvider2 = std::make_unique<LocalVideoProvider>(kSecondVideoProviderName);
        m_VideoProvider2 = m_OwnVideoProvider2.get();
    }
    m_Network1->onNotice = [this](AdFormat f, AdNotice n, const std::string& d) { OnNotice(f, n, d); };
}

// The old network's callback captures this manager, so it is unhooked before the pointer is
// replaced. Clearing m_Prepared lets the new network go through PrepareFirstNetwork.
void AdManager::UseNetworks(IAdNetwork* first, IVideoProvider* secondVideo) {
    if (m_Network1) m_Network1->onNotice = nullptr;
    m_Network1 = first;
    m_VideoProvider2 = secondVideo;
    m_Prepared = false;
    if (m_Network1) m_Network1->onNotice = [this](AdFormat f, AdNotice n, const std::string& d) { OnNotice(f, n, d); };
}

void AdManager::Start() {
    if (Existing() != this) return;
    if (GlobalConfig::USE_VIDEO_PROVIDER_1) PrepareFirstNetwork();
    RequestAds();
    StartCoroutine(coPrepareVideos(), "coPrepareVideos");
}

void AdManager::Update() {
    if (Existing() != this) return;
    if (m_Network1) m_Network1->Update();
    if (m_VideoProvider2) m_VideoProvider2->Update();
}

void AdManager::OnDestroy() {
    // A duplicate being destroyed must not restart the time or unhook the callback of the manager
    // in use.
    if (Existing() != this) return;
    // The game must not stay paused behind an advertisement that is gone.
    if (m_InterstitialShowing) Time::timeScale = 1;
    if (m_Network1) m_Network1->onNotice = nullptr;
}

void AdManager::PrepareFirstNetwork() {
    if (m_Prepared || !m_Network1) return;
    // Set before the attempt, so an Initialize that throws is logged once and not repeated by
    // later requests; UseNetworks clears the flag.
    m_Prepared = true;
    const RemoteSettingsHandler* s = RemoteSettingsHandler::Instance();
    AdUnits units{s->network_1_app_id, s->network_1_banner_unit, s->network_1_interstitial_unit,
                  s->network_1_rewarded_unit};
    try {
        if (!m_Network1->IsInitialized()) m_Network1->Initialize(units);
    } catch (const std::exception& e) {
        Log::Error(std::string("Advertising: the first network could not be prepared: ") + e.what());
    }
}

void AdManager::RequestAds() {
    RequestIntertitial();
    // A coroutine needs an active object, so on an inactive one the banner is requested at once,
    // without the 0.1 s wait.
    if (gameObject()->activeInHierarchy())
        StartCoroutine(coRequestBanner(), "coRequestBanner");
    else
        RequestBanner();
}

Co AdManager::coRequestBanner() {
    co_await WaitForSecondsRealtime(0.1f);
    RequestBanner();
}

Co AdManager::coPrepareVideos() {
    co_await WaitForSecondsRealtime(3.f);
    co_await WaitForSecondsRealtime(2.f);
    // Read only after both waits, so a setting that changes during the first five seconds still
    // counts.
    if (!RemoteSettingsHandler::Instance()->display_video_ads) co_return;
    if (GlobalConfig::USE_VIDEO_PROVIDER_1) RequestRewardedVideo();
    if (GlobalConfig::USE_VIDEO_PROVIDER_2 && m_VideoProvider2) {
        try {
            m_VideoProvider2->Initialize();
        } catch (const std::exception& e) {
            Log::Error(std::string("Advertising: the second video provider could not start: ") + e.what());
        }
    }
}

bool AdManager::IsInternetConnection() { return Device::IsNetworkReachable(); }

void AdManager::RequestIntertitial() {
    const RemoteSettingsHandler* s = RemoteSettingsHandler::Instance();
    if (!s->display_interstitial_ads || !IsInternetConnection() || IsInterstitialLoaded()) return;
    const int first = s->inters_share_network_1;
    const int total = first + s->inters_share_network_2;
    if (total <= 0) return;
    // Draws a network by weight. With shares of 70 and 30 the total is 100: a draw of 69 goes to
    // the first network, a draw of 70 requests nothing. The test above keeps the range from being
    // empty when both shares are 0.
    const int r = Random::Range(0, total);
    if (r < first) {
        PrepareFirstNetwork();
        intertitialType = Network::First;
        if (m_Network1) m_Network1->Request(AdFormat::Interstitial);
    }
    // The second network's share asks for nothing: it serves no interstitials.
}

void AdManager::RequestBanner() {
    if (!m_Network1) return;
    try {
        // The network ignores a request while a banner is loading or loaded, so the old one has to
        // go first. A refusal is only logged and the request is still made.
        m_Network1->Destroy(AdFormat::Banner);
    } catch (const std::exception& e) {
        Log::Error(std::string("Advertising: the old banner could not be removed: ") + e.what());
    }
    PrepareFirstNetwork();
    bannerType = Network::First;
    m_Network1->Request(AdFormat::Banner);
}

void AdManager::ShowBanner() {
    if (m_Network1 && m_Network1->IsLoaded(AdFormat::Banner)) m_Network1->Show(AdFormat::Banner);
}

bool AdManager::IsBannerLoaded() {
    if (m_Network1 && m_Network1->IsLoaded(AdFormat::Banner)) return true;
    RequestBanner();
    return false;
}

bool AdManager::IsInterstitialLoaded() { return m_Network1 && m_Network1->IsLoaded(AdFormat::Interstitial); }

// Asking has a side effect: a false answer also starts a request, if the settings, the connection
// and the draw between networks allow it.
bool AdManager::IsInterstitialLoaded2() {
    if (IsInterstitialLoaded()) return true;
    RequestIntertitial();
    return false;
}

bool AdManager::IntervalPassed() const {
    // Without this flag the initial timeStamp of 0 would count as a show at start. With a delay of
    // 60 and a show at 100 s, 159 s is refused and 160 s accepted.
    if (!m_HasShownInterstitial) return true;
    return float(Time::realtimeSinceStartup()) - timeStamp >= RemoteSettingsHandler::Instance()->delay_interstital_time;
}

void AdManager::ShowIntertitial() {
    // Before the first one of the run there is no earlier one to keep apart from.
    if (!IntervalPassed()) return;
    timeStamp = float(Time::realtimeSinceStartup());
    m_HasShownInterstitial = true;
    if (IsInterstitialLoaded()) m_Network1->Show(AdFormat::Interstitial);
}

void AdManager::RequestRewardedVideo() {
    if (!m_Network1 || m_Network1->IsLoaded(AdFormat::RewardedVideo)) return;
    PrepareFirstNetwork();
    m_Network1->Request(AdFormat::RewardedVideo);
}

bool AdManager::IsRewardedVideoLoaded() { return m_Network1 && m_Network1->IsLoaded(AdFormat::RewardedVideo); }

void AdManager::ShowRewardedVideo() {
    if (IsRewardedVideoLoaded()) m_Network1->Show(AdFormat::RewardedVideo);
}

void AdManager::OnNotice(AdFormat format, AdNotice notice, const std::string& detail) {
    switch (format) {
        case AdFormat::Banner:
            if (notice == AdNotice::Loaded) ShowBanner();
            break;
        case AdFormat::Interstitial:
            if (notice == AdNotice::Opened) {
                m_InterstitialShowing = true;
                Time::timeScale = 0;
            } else if (notice == AdNotice::Closed) {
                m_InterstitialShowing = false;
                Time::timeScale = 1;
                // The interstitial just closed is used up, so the next one starts loading now,
                // well before it is wanted.
                RequestIntertitial();
            }
            break;
        case AdFormat::RewardedVideo:
            // The reward arrives before the close, so the payer runs before onRewardedVideoClosed.
            // The next video is requested after that callback.
            if (notice == AdNotice::Rewarded && onRewardedVideo) onRewardedVideo();
            if (notice == AdNotice::Closed) {
                if (onRewardedVideoClosed) onRewardedVideoClosed();
                RequestRewardedVideo();
            }
            break;
    }
    if (notice == AdNotice::LeftApplication) {
        m_LeftGameThroughAd = true;
        Analytics::LogEvent(format == AdFormat::Banner ? "OnBannerAdLeavingApp" : "OnIntersAdLeavingApp");
    }
    // A failure is only logged here and starts no new request; IsBannerLoaded and
    // IsInterstitialLoaded2 ask again when they are next called.
    if (notice == AdNotice::FailedToLoad)
        Log::Info(std::string("Advertising: the first network's ") + AdFormatName(format) + " did not load (" + detail +
                  ")");
}
