#pragma once
// The advertising manager: prepares the networks, requests banners,
// interstitials and rewarded videos, and paces the interstitials. The pacing
// that depends on the level and on focus sits with the UI manager, which
// calls down into this.
//
// At start it prepares the first network, requests an interstitial and 0.1 s
// later a banner; 5 s after start, when the remote settings allow videos, it
// asks the first network for a rewarded video and initialises the second
// provider. While an interstitial of the first network shows, the game's time
// scale is 0.
//
//   AdManager* ads = AdManager::Instance();
//   if (ads->IsInterstitialLoaded()) ads->ShowIntertitial();
#include <functional>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "services/AdNetwork.h"

class AdManager : public MonoSingleton<AdManager> {
public:
    // Which network served a request.
    enum class Network { None = 0, First = 1, Second = 2 };

    // The display names of the stand-in networks (they appear on their cards).
    static constexpr const char* kFirstNetworkName = "first network";
    static constexpr const char* kSecondNetworkName = "second network";
    static constexpr const char* kSecondVideoProviderName = "video partner";

    IAdNetwork* m_Network1 = nullptr;            // the first network's adapter
    IVideoProvider* m_VideoProvider2 = nullptr;  // the second rewarded-video provider
    float DelayToShowInterstitial = 0;           // kept for the scene; pacing uses the remote delay
    Network bannerType = Network::None;
    Network intertitialType = Network::None;
    // Unscaled time of the last accepted paced interstitial.
    float timeStamp = 0;

    // The rewarded notice of the first network's video (the UI manager pays).
    std::function<void()> onRewardedVideo;
    // The first network's video closed (after its reward, if it earned one).
    std::function<void()> onRewardedVideoClosed;

    // Replaces the stand-ins (tests); the manager does not own these.
    void UseNetworks(IAdNetwork* first, IVideoProvider* secondVideo);

    // Sets up the stand-in networks.
    void InitInstance() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestAds();
    void RequestIntertitial();
    void RequestBanner();
    void ShowBanner();
    // Whether a banner is loaded; requests one when not.
    bool IsBannerLoaded();
    bool IsInterstitialLoaded();
    // Whether an interstitial is loaded; requests one when not.
    bool IsInterstitialLoaded2();
    // Shows the loaded interstitial, at most once per delay_interstital_time
    // seconds of real time.
    void ShowIntertitial();
    void RequestRewardedVideo();
    void ShowRewardedVideo();
    bool IsRewardedVideoLoaded();
    bool IsInternetConnection();

    // True once the player left the game by tapping an advertisement (this run).
    bool LeftGameThroughAd() const { return m_LeftGameThroughAd; }
    // An interstitial of the first network is on screen.
    bool InterstitialShowing() const { return m_InterstitialShowing; }
    // Whether ShowIntertitial would accept a show now (the delay has passed).
    bool IntervalPassed() const;

private:
    void PrepareFirstNetwork();
    void OnNotice(AdFormat format, AdNotice notice, const std::string& detail);
    Co coRequestBanner();
    Co coPrepareVideos();

    std::unique_ptr<IAdNetwork> m_OwnNetwork1;
    std::unique_ptr<IVideoProvider> m_OwnVideoProvider2;
    bool m_Prepared = false;
    bool m_HasShownInterstitial = false;
    bool m_InterstitialShowing = false;
    bool m_LeftGameThroughAd = false;
};
