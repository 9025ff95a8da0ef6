#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Device.h"

#include "board/PopupState.h"
#include "platform/MonoSingleton.h"
#include "ui/UIAds.h"
#include "ui/UIEnums.h"

class AdManager;
class UICanvas;

// The one UI manager of the run. Popup requests by name go to the canvas that
// registered last (in the play scene: the play scene itself). While it is the
// instance it tells the board which popups are open.
class UIManager : public MonoSingleton<UIManager>, public PopupState {
public:
    // The store page is this address followed by the application identifier.
    static constexpr const char* kStoreDetailsAddress = "https://store.tapfall.example/app/details?id=";
    static constexpr const char* kApplicationId = "com.tapfall.game";
    // Used until the remote settings say otherwise.
    static constexpr const char* kDefaultPrivacyPolicyLink = "https://tapfall.example/privacy";

    UIState m_UIState = UIState::Intro;
    UICanvas* m_CurrentCanvas = nullptr;

    // Registers as the board's popup state.
    void InitInstance() override;
    void OnDestroy() override;

    // PopupState: the popups of the current canvas.
    int OpenPopupCount() const override;
    bool LeavesBoardInputOpen() const override;

    void ShowPopup(PopupName name);
    void HidePopup(PopupName name);
    // Quits the application.
    void ExitGame();
    // Opens the game's page in the store.
    void OpenStorePage();
    static std::string StorePageAddress();

    // ---- Advertising (UIManagerAds.cpp) ----
    // The video being shown and the focus cool-down that keeps an interstitial
    // from following straight after another advertisement.
    RewardVideoType m_CurrentRewardType = RewardVideoType::None;
    bool canShowAdsFocus = true;
    float timeCanShowAdsFocus = 10.f;
    // When the game last lost focus (none yet in this run).
    std::optional<Device::Clock::time_point> timeLostFocus;
    // The advertising manager and the second video provider (found when first needed).
    AdManager* m_AdManager = nullptr;
    IVideoProvider* m_VideoProvider2 = nullptr;

    // Runs the focus cool-down.
    void Update() override;

    // A paced interstitial (level threshold, minimum interval).
    void ShowInterstitial();
    // An interstitial that ignores the level threshold (still paced by time);
    // used before paying a reward for an advertisement.
    void ForceShowInterstitial();
    // Whether a paced interstitial would show now: the level threshold is met,
    // interstitials are on, one is loaded and the minimum interval has passed.
    bool CanShowInterstitial();
    // Starts the 10 s focus cool-down.
    void DontShowAdFocus();
    // Whether a rewarded video can be shown now (the continue button needs one).
    bool RewardVideoAvailable();
    // Shows a rewarded video; a finished one calls RewardVideoSuccess.
    void ShowRewardVideo(RewardVideoType reward);
    // Pays the reward of the video just finished (only Continue pays).
    void RewardVideoSuccess();
    // The second provider's answer to a show.
    void RewardVideoCallback(ShowResult result);
    // The game lost (false) or regained (true) focus: coming back after more
    // than kFocusAwaySeconds asks for a paced interstitial.
    void OnApplicationFocus(bool hasFocus);
    static constexpr double kFocusAwaySeconds = 5;

    // An advertisement for a reward (a free life, a pre-boost, a booster):
    // without a network the no-internet notice and nothing else (false);
    // otherwise the forced interstitial, the analytics event, and the reward at
    // once, whether or not an interstitial was actually shown (true).
    bool ShowAdsForReward(const std::string& event, const std::vector<std::pair<std::string, std::string>>& parameters,
                          const std::function<void()>& reward);

    AdManager* Ads();

private:
    // Set-up and release of the advertising side, with the instance.
    void InitAds();
    void ReleaseAds();
    int m_FocusListener = 0;
};
