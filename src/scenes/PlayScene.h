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
#include <memory>
#include <string>

#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/MonoSingleton.h"
#include "platform/Sequence.h"
#include "ui/PopupMessage.h"
#include "ui/UICanvas.h"

class Animator;
class Board;
class Button;
class CanvasScaler;
class GameManager;
class MapInfo;
class PopupLevelInfo;
class PopupPreplay;
class PopupResult;
class UIText;

class PlayScene : public MonoSingleton<PlayScene, UICanvas> {
public:
    // Seconds after start before the home interstitial is asked for (later starts only).
    static constexpr float kHomeAdsDelay = 3.6f;

    // The three sub-trees shown in turn.
    GameObject* mainMenu = nullptr;           // the main-menu popup's object
    GameObject* mapScene = nullptr;           // the level-select map
    GameObject* m_Board = nullptr;            // the board
    CanvasScaler* canvasScaler = nullptr;     // the screen fit of the interface
    Animator* m_BGObject = nullptr;           // the background's animation ("Show" at start)
    UIText* m_LabelLevel = nullptr;           // "LEVEL n" on the home screen
    GameObject* m_Hand = nullptr;             // pointing hand shown on the first start
    GameObject* m_EffectNextLevel = nullptr;  // burst around the level label after a win
    GameManager* m_GM = nullptr;
    bool m_Playing = false;  // a level is in play
    int m_HomeType = 0;      // what leaving through the lose-life popup does: 0 home, 1 retry
    // No level has been started yet in this run.
    static inline bool isFirstOfSession = true;

    // The level flow.
    std::shared_ptr<MapInfo> m_CurrentMapInfo;     // the level chosen last; PlayLevel plays it
    bool m_ShowContinue = false;                   // a loss was shown in this attempt
    bool m_ContinueOffered = false;                // the loss on screen offers the continue
    Device::Clock::time_point m_TimeStartLevel{};  // wall clock at the level start
    Coroutine m_CoShowResult;                      // the celebration running
    bool hidedPreResult = true;                    // the celebration has been closed
    GameObject* m_EffectFireWork = nullptr;        // fireworks over the board while celebrating
    PopupResult* m_PopupResult = nullptr;
    PopupLevelInfo* m_PopupLevelInfo = nullptr;
    PopupPreplay* m_PopupPreplay = nullptr;
    GameObject* m_NoInternet = nullptr;  // the no-internet notice
    // Seconds the no-internet notice stays.
    static constexpr float kNoInternetSeconds = 2.f;
    // Moves a paid continue gives.
    static constexpr int kContinueMoves = 8;
    // Seconds from a win to the celebration, and the celebration's length.
    static constexpr float kCelebrationDelay = 0.5f;
    static constexpr float kCelebrationSeconds = 1.833f;

    // Puts a level on the board (the board's side of starting a level), its
    // input closed until the pre-play popup has gone. Returns false, with
    // *error saying why, when it cannot. Empty: nothing can be played;
    // starting a level only logs that.
    std::function<bool(int level, std::shared_ptr<MapInfo> map, std::string* error)> m_StartLevel;
    // Takes the board away again after a level (the board's side of leaving).
    std::function<void()> m_LeaveLevel;
    // Shows the home-screen interstitial. Empty: the request is only logged.
    std::function<void()> m_ShowHomeInterstitial;

    void InitInstance() override;
    void Start() override;
    // The back key: the popups' rules, and on the map with nothing open, home.
    void Update() override;
    void OnDestroy() override;

    // The home screen's Play control: the map opens (the avatar walks to the
    // current level, whose info then opens); a new player, with only level 1
    // open, is offered level 1 over the home screen instead.
    void OpenMapScene();
    // From the map back to the home screen (the back key, the map's home button).
    void ShowHomeFromMap();
    // A level picked (0: the current level): the start screen's hints go, a
    // click, and the level is offered.
    void OnLetGo(int level);
    // Offers a level: its definition is read, the held boosters are dropped,
    // its info popup opens and the settings close.
    void OnSelectLevel(int level);
    bool CanShowLevelPopup() const { return true; }
    // Starts the chosen level (the start button): a life is spent, the board
    // built, the goals reminded for two seconds. Nothing while one is in play;
    // with no life left the free-life offer runs instead.
    void PlayLevel();
    // Puts `level` on the board at once, its input open, without an offer, a
    // life or a goals reminder (a designer's play-test). False, with *error
    // saying why, when it cannot be had.
    bool PlayDirect(int level, std::string* error);
    // A level put on the board some other way (the command line) is played
    // with the same outcome flow.
    void BeginDirectLevel();
    // Back from the board: the home screen, or (showLevelInfo) the level
    // offered again. After a win the level label celebrates the new level.
    void OnHome(bool isWin, bool showLevelInfo);
    // After a win (the result's next button): to the next level's offer.
    void NextMapLevel();
    // After a retry: the same level offered again 0.5 s later.
    void OnLetGoDelay(bool isWin);
    // Steps the current level (saved), within 1..the last level.
    void OnNext();
    void OnBack();
    // The no-internet notice for two seconds.
    void ShowNoInternet();

    // The goals explanation of the first level: its full-screen panel, shown
    // over the tutorial; its button opens normal input and ends the tutorial.
    GameObject* m_PanelTut1 = nullptr;
    void OnShowPanelTut1();
    void OnHidePanelTut1();

    // Lives: spend one (only when there is one), one back (only below the cap),
    // and the free life of an advertisement with the heart popup (from the top
    // bar's button, or from the start button with no life left).
    void ConsumeLife();
    void AddLife();
    void AddLifeWithAds(bool isTopBar);

    // The end of the level in play (the board reports it); ignored when no
    // level is in play. A win celebrates and shows the result; a loss shows the
    // result with the continue offer, once per attempt.
    void ShowResult(bool isWin);
    // Closes the celebration and opens the win view (once).
    void HidePrresult();
    // A paid continue: eight more moves, play again, the result popup hidden.
    void ContinueWithAds();
    // A timed step of the level flow is under way (the goals reminder, the
    // celebration, the result's arrival, an offer about to open, the notice).
    bool FlowRunning() const;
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
    Board* PlayBoard() const;
    bool HasMap() const;
    void LeaveBoard();
    Co coHomeAds();
    Co coNextLevelEffect();
    Co coPreplay();
    Co coShowWin();
    Co coShowWinView(float delay);
    Co coLetGoDelay();
    Co coNoInternet();
    Co coBanner();
    void WireHooks();
    double SecondsSinceStart() const;
    Coroutine m_CoPreplay;
    Coroutine m_CoNoInternet;
    Coroutine m_CoWinView;
    Coroutine m_CoLetGo;
};
