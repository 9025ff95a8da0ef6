#pragma once
// The controller of the main scene. It is the scene's popup canvas (its
// popups are its direct children), and it switches between the three big
// parts of the scene: the home screen (the main-menu popup), the level-select
// map and the board.
//
// When it is created it logs the app-open event, registers itself as the
// instance and registers its canvas. When it starts it loads the player's
// progress, writes "LEVEL n" on the home screen, shows the background of the
// current level, and on the very first start of the game shows the pointing
// hand over the Play button.
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "ui/PopupMessage.h"
#include "ui/UICanvas.h"

class Animator;
class CanvasScaler;
class GameManager;
class UIText;

class PlayScene : public MonoSingleton<PlayScene, UICanvas> {
public:
    // Seconds after start before the home interstitial is asked for (later starts only).
    static constexpr float kHomeAdsDelay = 3.6f;

    // The three sub-trees shown in turn.
    GameObject* mainMenu = nullptr;  // the main-menu popup's object
    GameObject* mapScene = nullptr;  // the level-select map
    GameObject* m_Board = nullptr;   // the board
    CanvasScaler* canvasScaler = nullptr;  // the screen fit of the interface
    Animator* m_BGObject = nullptr;        // the background's animation ("Show" at start)
    UIText* m_LabelLevel = nullptr;        // "LEVEL n" on the home screen
    GameObject* m_Hand = nullptr;          // pointing hand shown on the first start
    GameObject* m_EffectNextLevel = nullptr;  // burst around the level label after a win
    GameManager* m_GM = nullptr;
    bool m_Playing = false;  // a level is in play
    int m_HomeType = 0;      // what leaving through the lose-life popup does: 0 home, 1 retry
    // No level has been started yet in this run.
    static inline bool isFirstOfSession = true;

    // Puts a level on the board (the board's side of starting a level).
    // Returns false, with *error saying why, when the level cannot be had.
    // Empty: nothing can be played; starting a level only logs that.
    std::function<bool(int level, std::string* error)> m_StartLevel;
    // Takes the board away again after a level (the board's side of leaving).
    std::function<void()> m_LeaveLevel;
    // Shows the home-screen interstitial. Empty: the request is only logged.
    std::function<void()> m_ShowHomeInterstitial;

    void InitInstance() override;
    void Start() override;
    // The back key: the popups' rules, and on the map with nothing open, home.
    void Update() override;
    void OnDestroy() override;

    // The home screen's Play control. A player who has unlocked more than the
    // first level sees the map; a new player goes straight into level 1.
    void OpenMapScene();
    // Starts the current level (the start button). Nothing while one is in play.
    void PlayLevel();
    // Back from the board: the home screen, or (showLevelInfo) the map. After a
    // win the level label celebrates the new level.
    void OnHome(bool isWin, bool showLevelInfo);
    // Offers a level: its info popup opens and the settings close.
    void OnSelectLevel(int level);
    // The rate-us popup (the settings and the level info close).
    void ShowRateUs();
    void ShowMessage(const std::string& title, const std::string& content);
    void ShowMessageConfirm(const std::string& title, const std::string& content, const std::string& ok,
                            const std::string& no, POPUP_MESSAGE_TYPE type = POPUP_MESSAGE_TYPE::Normal);

    // The level the player is on.
    int CurrentLevel() const;
    // "LEVEL " followed by the current level, on the home screen.
    void RefreshLevelLabel();
    static std::string LevelText(int level);

private:
    GameManager* GM();
    Co coHomeAds();
    Co coNextLevelEffect();
    void WireHooks();
};
