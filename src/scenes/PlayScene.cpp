/*
 * Drives a level from choice to outcome and moves the player between home screen, map and board.
 * OnSelectLevel reads a level into m_CurrentMapInfo, PlayLevel hands a copy to the board through
 * m_StartLevel, and the board reports back through m_ShowResult to ShowResult, which leads to the
 * win view or the loss popup with its possible continue. OnHome and NextMapLevel then take the
 * board away. m_Playing decides whether a start or an outcome is accepted. Other interface code
 * reaches the scene through UIHooks, set in InitInstance and cleared in OnDestroy.
 */
#include "scenes/PlayScene.h"

#include "play/TutorialManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "board/Board.h"
#include "level/MapInfo.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "play/IngamePanel.h"
#include "play/TutorialManager.h"
#include "progress/GlobalConfig.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/BackgroundManager.h"
#include "scenes/GameManager.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "services/Analytics.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/PopupLevelInfo.h"
#include "ui/PopupResult.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {
// Levels up to this one report their start to analytics.
constexpr int kLastReportedLevel = 250;

// Runs during static initialization, so the hook is in place before any scene exists; a reset
// makes the next level start count as the first of the session again.
const bool g_ResetHooked = [] {
    Engine::AddResetHook([] { PlayScene::isFirstOfSession = true; });
    return true;
}();
}  // namespace

std::string PlayScene::LevelText(int level) { return "LEVEL " + std::to_string(level); }

GameManager* PlayScene::GM() {
    if (!m_GM) m_GM = GameManager::Instance();
    return m_GM;
}

// Being const, this cannot fetch the manager as GM() does: until m_GM is set and has its player
// info, the level comes from PlayerInfo's static getter instead.
int PlayScene::CurrentLevel() const {
    if (m_GM && m_GM->m_PlayerInfo) return m_GM->m_PlayerInfo->m_CurrentLevel;
    return PlayerInfo::GetCurrentLevel();
}

void PlayScene::InitInstance() {
    // Frame rate, quality level and vertical sync belong to the window here,
    // which already runs at the display's rate; there is no social platform.
    (void)g_ResetHooked;
    Analytics::LogEvent(Analytics::kAppOpen);
    m_UIState = UIState::Play;
    Init();
    WireHooks();
}

// The hooks look the scene up with Existing() at each call instead of capturing this, so a call
// without a scene does nothing or returns a neutral value: home type 0, no booster, level 1. A
// hook added here that reaches for the scene also needs its line in OnDestroy.
void PlayScene::WireHooks() {
    UIHooks& hooks = UIHooks::Get();
    hooks.playLevel = [] {
        if (PlayScene* play = Existing()) play->PlayLevel();
    };
    hooks.setHomeType = [](int type) {
        if (PlayScene* play = Existing()) play->m_HomeType = type;
    };
    hooks.getHomeType = [] { return Existing() ? Existing()->m_HomeType : 0; };
    hooks.onHome = [](bool isWin, bool showLevelInfo) {
        if (PlayScene* play = Existing()) play->OnHome(isWin, showLevelInfo);
    };
    hooks.offerCurrentLevel = [] {
        if (PlayScene* play = Existing()) play->OnSelectLevel(play->CurrentLevel());
    };
    // A link provider set earlier is kept. This hook does not touch the scene, which is why
    // OnDestroy leaves it in place.
    if (!hooks.privacyPolicyLink)
        hooks.privacyPolicyLink = [] { return RemoteSettingsHandler::Instance()->privacy_policy_link; };
    // Pausing needs both sides to agree: a level in play here, and a board that allows it.
    hooks.canShowPause = [] {
        PlayScene* play = Existing();
        if (!play || !play->m_Playing) return false;
        Board* board = play->PlayBoard();
        return board && board->CanShowPause();
    };
    hooks.addLifeWithAds = [](bool isTopBar) {
        if (PlayScene* play = Existing()) play->AddLifeWithAds(isTopBar);
    };
    hooks.continueWithAds = [] {
        if (PlayScene* play = Existing()) play->ContinueWithAds();
    };
    hooks.showNoInternet = [] {
        if (PlayScene* play = Existing()) play->ShowNoInternet();
    };
    hooks.heldPreboost = [] { return Existing() ? Existing()->GM()->HeldPreboost() : BOOSTER_TYPE::NONE; };
    hooks.getPreboost = [] { return Existing() ? Existing()->GM()->GetPreboost() : BOOSTER_TYPE::NONE; };
    hooks.currentLevel = [] { return Existing() ? Existing()->CurrentLevel() : 1; };
    hooks.nextMapLevel = [] {
        if (PlayScene* play = Existing()) play->NextMapLevel();
    };
    hooks.addLife = [] {
        if (PlayScene* play = Existing()) play->AddLife();
    };
}

void PlayScene::Start() {
    // What the progress store cannot do (a read-only save, a full disk) the
    // player hears as a message, once, and plays on.
    PlayerPrefs::SetProblemListener([](const std::string& message) {
        if (PlayScene* play = Existing()) play->ShowMessage("Progress", message);
    });
    GameManager* gm = GM();
    if (m_Board) m_Board->SetActive(true);
    // Progress is loaded before the label is written, because the label takes its number from the
    // player info.
    if (gm->m_PlayerInfo) gm->m_PlayerInfo->Load();
    RefreshLevelLabel();
    if (BackgroundManager* bg = BackgroundManager::Existing()) bg->LoadBG();

    // The key is missing on the very first start and reads as 0; it is written at once, so the
    // hand is shown by this branch a single time. Later starts take the other branch, which means
    // the first start never asks for a home advertisement.
    if (PlayerPrefs::GetInt(KeyString::KEY_FIRST_TIME, 0) == 0) {
        PlayerPrefs::SetInt(KeyString::KEY_FIRST_TIME, 1);
        if (m_Hand) m_Hand->SetActive(true);
    } else {
        StartCoroutine(coHomeAds(), "coHomeAds");
    }
    if (m_BGObject) m_BGObject->SetTrigger("Show");
}

void PlayScene::Update() {
    // Decided before UICanvas::Update, which handles the same key for the popups and may change
    // the list of open ones. Tested afterwards, one press could both close a popup and leave the
    // map.
    const bool homeFromMap = Input::GetKeyUp(KeyCode::Escape) && m_ListPopupOpening.empty() && !m_Playing && mapScene &&
                             mapScene->activeSelf();
    UICanvas::Update();
    if (homeFromMap) ShowHomeFromMap();
}

// The counterpart of OpenMapScene: the map is fitted by width and the home screen by height, so
// the fit has to change back along with the visible part.
void PlayScene::ShowHomeFromMap() {
    if (!mapScene || !mapScene->activeSelf()) return;
    mapScene->SetActive(false);
    if (canvasScaler) canvasScaler->FitByHeight();
    RefreshLevelLabel();
    ShowPopup(PopupName::PopupMainMenu);
}

void PlayScene::OnDestroy() {
    // Only the registered instance clears the hooks; another PlayScene being destroyed must not
    // cut off the one in use.
    if (Existing() == this) {
        UIHooks& hooks = UIHooks::Get();
        hooks.playLevel = nullptr;
        hooks.setHomeType = nullptr;
        hooks.getHomeType = nullptr;
        hooks.onHome = nullptr;
        PlayerPrefs::SetProblemListener({});
        hooks.offerCurrentLevel = nullptr;
        hooks.canShowPause = nullptr;
        hooks.addLifeWithAds = nullptr;
        hooks.continueWithAds = nullptr;
        hooks.showNoInternet = nullptr;
        hooks.currentLevel = nullptr;
        hooks.heldPreboost = nullptr;
        hooks.getPreboost = nullptr;
        hooks.nextMapLevel = nullptr;
        hooks.addLife = nullptr;
    }
    UICanvas::OnDestroy();
}

Co PlayScene::coHomeAds() {
    co_await WaitForSeconds(kHomeAdsDelay);
    // The setting is read after the wait, so a value that arrives during those 3.6 seconds still
    // counts.
    if (!RemoteSettingsHandler::Instance()->display_home_ads) co_return;
    if (m_ShowHomeInterstitial)
        m_ShowHomeInterstitial();
    else
        Log::Info("Home interstitial requested; no advertising service in this build");
}

void PlayScene::RefreshLevelLabel() {
    if (m_LabelLevel) m_LabelLevel->text = LevelText(CurrentLevel());
}

// Callers must expect nullptr: HasInstance is asked first, so Board::Instance is not called when
// there is no board.
Board* PlayScene::PlayBoard() const { return Board::HasInstance() ? Board::Instance() : nullptr; }

// A map object without children counts as no map, and the flow then falls back to the home screen.
bool PlayScene::HasMap() const { return mapScene && !mapScene->children().empty(); }

// Measured from m_TimeStartLevel, which a continue does not reset, so the duration of a continued
// attempt includes the time spent on the loss popup.
double PlayScene::SecondsSinceStart() const {
    return std::chrono::duration<double>(Device::Now() - m_TimeStartLevel).count();
}

namespace {
// One decimal place for the analytics values: 83.456 becomes "83.5".
std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", s);
    return text;
}
}  // namespace

// ------------------------------------------------------------------ choosing a level

void PlayScene::OpenMapScene() {
    if (canvasScaler) canvasScaler->FitByWidth();
    if (m_Hand) m_Hand->SetActive(false);
    // The map opens only when it has content and more than level 1 is unlocked; both conditions
    // failing or either one leads to the direct offer below.
    if (HasMap() && PlayerInfo::GetMaxLevelUnlock() > 1) {
        SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
        mapScene->SetActive(true);
        HidePopup(PopupName::PopupMainMenu);
        return;
    }
    // A new player (or a scene without the map) goes straight to the
    // current level's offer over the home screen.
    OnLetGo(0);
}

void PlayScene::OnLetGo(int level) {
    if (m_Hand) m_Hand->SetActive(false);
    SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
    OnSelectLevel(level == 0 ? CurrentLevel() : level);
}

void PlayScene::OnSelectLevel(int level) {
    std::string error;
    std::optional<MapInfo> map = MapInfo::GetLevelInfo(level, &error);
    if (map) {
        // The scene owns the definition; the popup is handed a plain pointer to it, which stays
        // valid only until the next choice replaces or resets m_CurrentMapInfo.
        m_CurrentMapInfo = std::make_shared<MapInfo>(std::move(*map));
        if (m_PopupLevelInfo) m_PopupLevelInfo->Setup(m_CurrentMapInfo.get(), level);
    } else {
        // Dropping the earlier choice keeps PlayLevel from starting a level picked before; finding
        // nothing here, it reads the current level itself.
        m_CurrentMapInfo.reset();
        Log::Error("Level " + std::to_string(level) + " cannot be offered: " + error);
    }
    // Boosters never carry over from one attempt to the next.
    GM()->ResetBooster();
    ShowPopup(PopupName::PopupLevelInfo);
    HidePopup(PopupName::PopupSetting);
}

// ------------------------------------------------------------------ starting a level

void PlayScene::PlayLevel() {
    // The order matters: a life must be available first, then the definition, then the board is
    // built, and only after that is the life spent. Every failure before that point returns with
    // the life count untouched. A second press while a level is in play ends here.
    if (m_Playing) return;
    GameManager* gm = GM();
    if (gm->GetCurrentLife() <= 0) {
        // No life to spend: the free-life offer instead; the player presses play again.
        AddLifeWithAds(false);
    } else {
        const int level = CurrentLevel();
        if (!m_StartLevel) {
            Log::Warning("Level " + std::to_string(level) + " cannot start: there is no board in this scene");
            return;
        }
        // Nothing is held when no level was offered before or when the last offer could not be
        // read, so the definition is read now.
        if (!m_CurrentMapInfo) {
            std::string error;
            std::optional<MapInfo> map = MapInfo::GetLevelInfo(level, &error);
            if (!map) {
                Log::Error("Level " + std::to_string(level) + " cannot start: " + error);
                return;
            }
            m_CurrentMapInfo = std::make_shared<MapInfo>(std::move(*map));
        }
        // A fresh attempt: clearing m_ShowContinue makes its first loss eligible for a continue
        // again, and clearing m_ContinueOffered turns away a reward left over from the attempt
        // before.
        m_Playing = true;
        m_ShowContinue = false;
        m_ContinueOffered = false;
        m_TimeStartLevel = Device::Now();
        if (canvasScaler) canvasScaler->FitByWidth();
        HidePopup(PopupName::PopupLevelInfo);
        HidePopup(PopupName::PopupMainMenu);
        ShowPopup(PopupName::PopupIngame);
        if (m_Board) m_Board->SetActive(true);
        // The board plays its own copy: the level read for the popup stays as chosen.
        std::string error;
        if (!m_StartLevel(level, std::make_shared<MapInfo>(*m_CurrentMapInfo), &error)) {
            // Nothing was put on the board: back to where the player was, no life spent.
            Log::Error("Level " + std::to_string(level) + " cannot start: " + error);
            m_Playing = false;
            HidePopup(PopupName::PopupIngame);
            ShowPopup(PopupName::PopupMainMenu);
            return;
        }
        // Connected only after the board was filled. The callback looks the scene up again when
        // the outcome arrives, so it holds no pointer to it.
        if (Board* board = PlayBoard())
            board->m_ShowResult = [](bool isWin) {
                if (PlayScene* play = Existing()) play->ShowResult(isWin);
            };
        // The limit is inclusive: level 250 sends "play_level_250", level 251 sends nothing.
        if (level <= kLastReportedLevel) Analytics::LogEvent("play_level_" + std::to_string(level));
        ShowPopup(PopupName::PopupPreplay);
        ConsumeLife();
        if (m_PopupPreplay) m_PopupPreplay->Setup(m_CurrentMapInfo.get(), level);
        // A reminder still waiting from an earlier start is stopped first; otherwise it would hide
        // the new popup early and call SetupBoost before its time.
        m_CoPreplay.Stop();
        m_CoPreplay = StartCoroutine(coPreplay(), "coPreplay");
        if (mapScene) mapScene->SetActive(false);
        Log::Info("Level " + std::to_string(level) + " started");
    }
    // The first pass only clears the flag, and each later one asks for a banner. The early returns
    // above do not get this far, so a failed start leaves the flag as it is.
    if (isFirstOfSession)
        isFirstOfSession = false;
    else
        StartCoroutine(coBanner(), "coBanner");
}

bool PlayScene::PlayDirect(int level, std::string* error) {
    std::string problem;
    // The definition and the board are both checked before m_CurrentMapInfo is replaced, so
    // failing either check leaves the chosen level as it was. The caller may pass a null error.
    std::optional<MapInfo> map = MapInfo::GetLevelInfo(level, &problem);
    if (!map) {
        if (error) *error = problem;
        return false;
    }
    if (!m_StartLevel) {
        if (error) *error = "there is no board in this scene";
        return false;
    }
    m_CurrentMapInfo = std::make_shared<MapInfo>(std::move(*map));
    if (!m_StartLevel(level, std::make_shared<MapInfo>(*m_CurrentMapInfo), error)) return false;
    // No coPreplay runs on this path to call SetupBoost, so the flag is set directly.
    if (Board* board = PlayBoard()) board->m_IsSetupBoost = true;
    BeginDirectLevel();
    return true;
}

void PlayScene::BeginDirectLevel() {
    // Expects the level to be on the board already. It sets up only what ShowResult relies on: the
    // playing flag, a fresh continue state, the start time and the board's callback.
    m_Playing = true;
    m_ShowContinue = false;
    m_TimeStartLevel = Device::Now();
    if (Board* board = PlayBoard())
        board->m_ShowResult = [](bool isWin) {
            if (PlayScene* play = Existing()) play->ShowResult(isWin);
        };
}

Co PlayScene::coPreplay() {
    co_await WaitForSeconds(PopupPreplay::kShowSeconds);
    HidePopup(PopupName::PopupPreplay);
    // The level may have ended during the wait, and then the board must not be set up for play any
    // more.
    if (!m_Playing) co_return;
    if (Board* board = PlayBoard()) board->SetupBoost();
}

Co PlayScene::coBanner() {
    co_await WaitForSeconds(2.f);
    Log::Info("Banner advertisement requested; no advertising service in this build");
}

// ------------------------------------------------------------------ lives

void PlayScene::ConsumeLife() {
    if (GM()->GetCurrentLife() > 0) GM()->ConsumeLife();
}

void PlayScene::AddLife() {
    if (GM()->GetCurrentLife() < GlobalConfig::MAX_LIFE) GM()->AddLife();
}

void PlayScene::AddLifeWithAds(bool isTopBar) {
    // With full lives no advertisement is asked for. Otherwise the life and the heart popup come
    // from the callback, not from this call, so the life count is unchanged until the callback
    // runs.
    if (GM()->GetCurrentLife() >= GlobalConfig::MAX_LIFE) return;
    // The break card first; the life comes whether or not one showed, and
    // without a network there is only the notice.
    UIManager::Instance()->ShowAdsForReward("add_life", {{"placement", isTopBar ? "top_bar" : "button_play"}}, [this] {
        GM()->AddLife();
        ShowPopup(PopupName::PopupHeart);
    });
}

// ------------------------------------------------------------------ the outcome

void PlayScene::ShowResult(bool isWin) {
    if (!m_Playing) return;
    if (Board* board = PlayBoard()) {
        // The board keeps its side of the outcome; a loss found while the win
        // sequence runs does not end a won level.
        const bool wasPlaying = board->m_Playing;
        board->EndLevel(isWin);
        // A board that was playing and still is has turned the outcome down. m_Playing then stays
        // true here as well, so that the outcome it settles on later is still accepted.
        if (wasPlaying && board->m_Playing) return;
    }
    // Cleared before anything is shown, so a second report of the same outcome stops at the check
    // at the top.
    m_Playing = false;
    const std::string level = std::to_string(CurrentLevel());
    const std::string duration = Seconds(SecondsSinceStart());
    Board* board = PlayBoard();
    if (isWin) {
        m_CoShowResult = StartCoroutine(coShowWin(), "coShowWin");
        Analytics::LogEvent("level_completed", {{"level", level},
                                                {"moves", std::to_string(board ? board->m_Moves : 0)},
                                                {"duration", duration}});
        return;
    }
    // m_ShowContinue survives a continue and is reset only by a new start. The first loss of an
    // attempt therefore offers a continue if a reward video is available; a loss after that
    // continue shows an interstitial and offers nothing.
    if (!m_ShowContinue) {
        m_ShowContinue = true;
        Analytics::LogEvent("level_failed", {{"level", level}, {"duration", duration}});
        m_ContinueOffered = UIManager::Instance()->RewardVideoAvailable();
        if (m_PopupResult) m_PopupResult->SetContinue(m_ContinueOffered);
    } else {
        UIManager::Instance()->ShowInterstitial();
        m_ContinueOffered = false;
        if (m_PopupResult) m_PopupResult->SetContinue(false);
        Analytics::LogEvent("level_failed_with_continue", {{"level", level}, {"duration", duration}});
    }
    SoundManager::Instance()->PlaySoundFx(SoundName::Lose);
    if (m_PopupResult) {
        // True when no moves are left, or when there is no board to ask; a loss with 3 moves
        // remaining passes false.
        m_PopupResult->SetLossReason(!board || board->m_Moves <= 0);
        m_PopupResult->ShowResult(false);
    }
    ShowPopup(PopupName::PopupResult);
}

Co PlayScene::coShowWin() {
    co_await WaitForSeconds(kCelebrationDelay);
    // From here on HidePrresult takes effect. Before this, during the half second after the win, a
    // call to it returns at once because the flag is still true.
    hidedPreResult = false;
    SoundManager::Instance()->PlaySoundFx(SoundName::Win);
    ShowPopup(PopupName::PopupPreresult);
    if (m_EffectFireWork) m_EffectFireWork->SetActive(true);
    co_await WaitForSeconds(kCelebrationSeconds);
    HidePopup(PopupName::PopupPreresult);
    // HidePrresult stops whatever m_CoShowResult holds, and at this point that would be the very
    // coroutine making the call, so the handle is dropped first.
    m_CoShowResult = {};  // over: nothing left to stop
    HidePrresult();
}

// Reached either from the end of coShowWin or from outside while the celebration is still showing.
// In the second case stopping the coroutine keeps it from closing the celebration again later;
// whichever comes first sets the flag, and the other call does nothing.
void PlayScene::HidePrresult() {
    if (hidedPreResult) return;
    m_CoShowResult.Stop();
    m_CoShowResult = {};
    HidePopup(PopupName::PopupPreresult);
    if (m_EffectFireWork) m_EffectFireWork->SetActive(false);
    float delay = 0;
    // The threshold is inclusive: with a setting of 10, a current level of 9 opens the win view
    // without delay, while 10 asks for an interstitial and waits 0.15 seconds.
    if (CurrentLevel() >= RemoteSettingsHandler::Instance()->level_to_show_inters) {
        UIManager::Instance()->ShowInterstitial();
        delay = 0.15f;
    }
    m_CoWinView = StartCoroutine(coShowWinView(delay), "coShowWinView");
    hidedPreResult = true;
}

Co PlayScene::coShowWinView(float delay) {
    if (delay > 0) co_await WaitForSeconds(delay);
    if (m_PopupResult) {
        // Score and stars are copied from the board before ShowResult(true), so the popup has them
        // when it is told to show the win.
        if (Board* board = PlayBoard()) {
            m_PopupResult->m_Score = board->m_Score;
            m_PopupResult->m_StarBar = LevelStarBar();
        }
        m_PopupResult->ShowResult(true);
    }
    ShowPopup(PopupName::PopupResult);
}

void PlayScene::ContinueWithAds() {
    Board* board = PlayBoard();
    // Only the loss on screen whose continue is offered: a reward paid late, or
    // twice, gives no second continue.
    if (!board || m_Playing || !m_ContinueOffered) return;
    // Cleared before play resumes, so a second reward for the same loss is turned away by the
    // check above. m_ShowContinue is left set, which is how ShowResult knows the next loss gets no
    // offer.
    m_ContinueOffered = false;
    board->BeginPlay();  // the board takes taps again
    board->AddMove(kContinueMoves);
    m_Playing = true;
    HidePopup(PopupName::PopupResult);
}

// Covers only the steps whose handles are kept. The home advertisement, the banner and the
// next-level effect are started without one and do not count as flow.
bool PlayScene::FlowRunning() const {
    for (const Coroutine* c : {&m_CoPreplay, &m_CoShowResult, &m_CoWinView, &m_CoLetGo, &m_CoNoInternet})
        if (c->IsRunning()) return true;
    // The avatar walking on the map to the level it is about to offer.
    const LevelSelectButtonSpawner* map = LevelSelectButtonSpawner::Instance();
    return map && map->avatarMoving && mapScene && mapScene->activeInHierarchy();
}

// ------------------------------------------------------------------ leaving the board

void PlayScene::LeaveBoard() {
    // The reminder is stopped before the board goes, or it would wake later and work on a level
    // already left. Callers clear m_Playing themselves before calling this.
    m_CoPreplay.Stop();
    HidePopup(PopupName::PopupPreplay);
    if (m_LeaveLevel) m_LeaveLevel();
    HidePopup(PopupName::PopupPause);
    HidePopup(PopupName::PopupLoseLife);
    HidePopup(PopupName::PopupIngame);
    if (m_Board) m_Board->SetActive(false);
}

void PlayScene::OnHome(bool isWin, bool showLevelInfo) {
    // A win leaves the label to coNextLevelEffect, which changes it during its swell, while a loss
    // refreshes it at once. With showLevelInfo a loss offers the level again after half a second;
    // a win offers it directly only when there is no map to do so.
    if (canvasScaler) canvasScaler->FitByHeight();
    if (BackgroundManager* bg = BackgroundManager::Existing()) bg->LoadBG();
    m_Playing = false;
    if (isWin) {
        StartCoroutine(coNextLevelEffect(), "coNextLevelEffect");
        if (showLevelInfo) {
            // On the map the avatar walks to the new level, which it then offers.
            if (HasMap())
                mapScene->SetActive(true);
            else
                OnSelectLevel(CurrentLevel());
        }
    } else {
        RefreshLevelLabel();
        if (showLevelInfo) {
            if (HasMap()) mapScene->SetActive(true);
            OnLetGoDelay(false);
        }
    }
    LeaveBoard();
    // Without the map the home screen is where the player waits for the offer.
    if (!showLevelInfo || !HasMap()) ShowPopup(PopupName::PopupMainMenu);
}

void PlayScene::NextMapLevel() {
    m_Playing = false;
    LeaveBoard();
    if (canvasScaler) canvasScaler->FitByHeight();
    if (BackgroundManager* bg = BackgroundManager::Instance()) bg->LoadBG();
    if (HasMap()) {
        // Showing the map sends its camera to the new level, and the avatar
        // walks there and offers it (once: the map is not sent there again).
        HidePopup(PopupName::PopupMainMenu);
        // Switching on a hidden map is enough to start its walk. A map already active gets no such
        // change, so the same steps are made by hand: progress first, then the buttons that show
        // it, then the camera.
        if (!mapScene->activeSelf())
            mapScene->SetActive(true);
        else if (LevelSelectButtonSpawner* map = LevelSelectButtonSpawner::Instance()) {
            map->ReadProgress();  // the win's stars and the new level
            map->RefreshDisPlayActiveButtons();
            map->MoveCameraToLevel(CurrentLevel(), true);
        }
        return;
    }
    // The home screen stands in for the map: the label moves on to the new
    // level, whose offer follows.
    ShowPopup(PopupName::PopupMainMenu);
    StartCoroutine(coNextLevelEffect(), "coNextLevelEffect");
    OnLetGoDelay(true);
}

void PlayScene::OnLetGoDelay(bool isWin) {
    (void)isWin;
    // The handle is kept so that FlowRunning reports the pending offer. Both outcomes wait equally
    // long.
    m_CoLetGo = StartCoroutine(coLetGoDelay(), "coLetGoDelay");
}

Co PlayScene::coLetGoDelay() {
    co_await WaitForSeconds(0.5f);
    // The player may have started a level within the half second; an offer must not open over it.
    if (!m_Playing) OnSelectLevel(CurrentLevel());
}

void PlayScene::OnNext() {
    GameManager* gm = GM();
    if (!gm->m_PlayerInfo) return;
    // Writes the same field CurrentLevel reads, so the label refreshed next shows the new number.
    // At the last level the sum is one too high and min brings it back, so the level stays.
    gm->m_PlayerInfo->m_CurrentLevel = std::min(gm->m_PlayerInfo->m_CurrentLevel + 1, GlobalConfig::MAX_LEVEL);
    RefreshLevelLabel();
    gm->m_PlayerInfo->Save();
}

void PlayScene::OnBack() {
    GameManager* gm = GM();
    if (!gm->m_PlayerInfo) return;
    // At level 1 the subtraction gives 0, which max raises to 1 again.
    gm->m_PlayerInfo->m_CurrentLevel = std::max(gm->m_PlayerInfo->m_CurrentLevel - 1, 1);
    RefreshLevelLabel();
    gm->m_PlayerInfo->Save();
}

void PlayScene::ShowNoInternet() {
    if (!m_NoInternet) {
        Log::Info("No internet connection.");
        return;
    }
    // Without this, a notice asked for again after 1.5 seconds would be hidden by the first timer
    // at 2 seconds; restarted, it stays until 3.5.
    m_CoNoInternet.Stop();
    m_CoNoInternet = StartCoroutine(coNoInternet(), "coNoInternet");
}

Co PlayScene::coNoInternet() {
    // m_NoInternet is not tested here: ShowNoInternet starts this only when the notice exists.
    m_NoInternet->SetActive(true);
    co_await WaitForSeconds(kNoInternetSeconds);
    m_NoInternet->SetActive(false);
}

Co PlayScene::coNextLevelEffect() {
    co_await WaitForSeconds(0.5f);
    if (m_EffectNextLevel) m_EffectNextLevel->SetActive(true);
    SoundManager::Instance()->PlaySoundFx(SoundName::Collect);
    if (m_LabelLevel) {
        // A short swell of the label as it turns to the new level.
        GameObject* label = m_LabelLevel->gameObject();
        // Two yoyo loops of 0.2 seconds take the label up to 1.3 and back to its former size, 0.4
        // seconds in all. The text changes right as the swell begins.
        Tweens::Scale(label, 1.3f, 0.2f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
        RefreshLevelLabel();
    }
    co_await WaitForSeconds(1.5f);
    if (m_EffectNextLevel) m_EffectNextLevel->SetActive(false);
}

void PlayScene::ShowRateUs() {
    ShowPopup(PopupName::PopupRateUs);
    HidePopup(PopupName::PopupSetting);
    HidePopup(PopupName::PopupLevelInfo);
}

void PlayScene::ShowMessage(const std::string& title, const std::string& content) {
    // The text is filled in before the popup is shown, so it does not open with the previous
    // message.
    if (UIPopup* popup = GetPopup(PopupName::PopupMessage))
        if (auto* message = popup->gameObject()->GetComponent<PopupMessage>()) message->Setup(title, content);
    ShowPopup(PopupName::PopupMessage);
}

void PlayScene::ShowMessageConfirm(const std::string& title, const std::string& content, const std::string& ok,
                                   const std::string& no, POPUP_MESSAGE_TYPE type) {
    // As in ShowMessage, the content and button texts are set first; the popup is asked for even
    // when no PopupConfirm was found to fill.
    if (UIPopup* popup = GetPopup(PopupName::PopupConfirm))
        if (auto* confirm = popup->gameObject()->GetComponent<PopupConfirm>())
            confirm->Setup(title, content, ok, no, type);
    ShowPopup(PopupName::PopupConfirm);
}

// ------------------------------------------------------------------ tutorial

void PlayScene::OnShowPanelTut1() {
    if (m_PanelTut1) m_PanelTut1->SetActive(true);
}

void PlayScene::OnHidePanelTut1() {
    if (m_PanelTut1) m_PanelTut1->SetActive(false);
    // Closing the panel ends the tutorial on both sides, the board's and the tutorial manager's.
    // Each part is guarded separately, so a scene lacking one still completes the rest.
    if (Board* board = PlayBoard()) board->CompleteTut();
    if (GameManager* gm = GM(); gm && gm->m_TutorialManager) gm->m_TutorialManager->HideTutorial();
}
