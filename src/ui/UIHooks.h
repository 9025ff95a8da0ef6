#pragma once
#include <functional>
#include <string>

class TimeRefillUnit;
#include "level/LevelTypes.h"

// What the popup framework and its buttons ask of the rest of the game (the
// play scene, the board, the remote settings, scene loading). Those parts fill
// these in when they are created and clear them when they go; an empty hook
// does the safe thing noted next to it. Engine::Reset empties them all.
struct UIHooks {
    // ButtonStart: start the chosen level (play scene). Empty: nothing.
    std::function<void()> playLevel;
    // Whether the pause popup may open: only while the board takes normal
    // input. Empty: false (no level is being played).
    std::function<bool()> canShowPause;
    // ButtonAddLife: the free-life offer; true = asked from the top bar. Empty: nothing.
    std::function<void(bool)> addLifeWithAds;
    // The play scene's home type (0 = home, 1 = retry) for the lose-life popup.
    std::function<void(int)> setHomeType;  // empty: nothing
    std::function<int()> getHomeType;      // empty: 0
    // ButtonHomeConfirm: leave the level (isWin, showLevelInfo). Empty: nothing.
    std::function<void(bool, bool)> onHome;
    // Loads a scene by name ("LevelEditor"). Empty: the scene SceneManager
    // knows by that name, else a log line and nothing else.
    std::function<void(const std::string&)> loadScene;
    // The privacy-policy address from the remote settings. Empty: the built-in address.
    std::function<std::string()> privacyPolicyLink;
    // Back key on the main menu: closes the cross-promotion panel when it is
    // showing and says so. Empty: false (no panel).
    std::function<bool()> closeCrossPromotion;
    // Opens an address in the browser or the store. Empty: Device::OpenURL.
    std::function<void(const std::string&)> openURL;

    // A finished rewarded video for Continue: eight more moves on the board,
    // playing again, the result popup hidden (play scene). Empty: nothing.
    std::function<void()> continueWithAds;
    // The no-internet notice (play scene). Empty: a log line.
    std::function<void()> showNoInternet;
    // After the rate-us popup: the current level's info is offered again (play
    // scene). Empty: nothing.
    std::function<void()> offerCurrentLevel;

    // The lives counter shown in the top bar (global game object). Empty: none shown.
    std::function<TimeRefillUnit*()> lifeCounter;
    // Automatic play: popups answer themselves (global game object). Empty: false.
    std::function<bool()> isAutoPlay;

    // The pre-boost held for this attempt (NONE: none). Empty: NONE.
    std::function<BOOSTER_TYPE()> heldPreboost;
    // Draws the pre-boost of the level-info chest and holds it. Empty: NONE.
    std::function<BOOSTER_TYPE()> getPreboost;
    // The level the player is on (play scene). Empty: 1.
    std::function<int()> currentLevel;
    // The result popup's buttons: to the map and the next level (play scene). Empty: nothing.
    std::function<void()> nextMapLevel;
    // One life back after a win, when below the cap (play scene). Empty: nothing.
    std::function<void()> addLife;

    static UIHooks& Get();

    // The calls, with the safe defaults.
    void PlayLevel() const;
    bool CanShowPause() const;
    void AddLifeWithAds(bool isTopBar) const;
    void SetHomeType(int type) const;
    int GetHomeType() const;
    void OnHome(bool isWin, bool showLevelInfo) const;
    void LoadScene(const std::string& scene) const;
    std::string PrivacyPolicyLink() const;
    bool CloseCrossPromotion() const;
    void OpenURL(const std::string& url) const;
    void ContinueWithAds() const;
    void ShowNoInternet() const;
    void OfferCurrentLevel() const;
    TimeRefillUnit* LifeCounter() const;
    bool IsAutoPlay() const;
    BOOSTER_TYPE HeldPreboost() const;
    BOOSTER_TYPE GetPreboost() const;
    int CurrentLevel() const;
    void NextMapLevel() const;
    void AddLife() const;
};
