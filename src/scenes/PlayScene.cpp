#include "scenes/PlayScene.h"

#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "progress/KeyString.h"
#include "progress/PlayerInfo.h"
#include "scenes/BackgroundManager.h"
#include "scenes/GameManager.h"
#include "services/Analytics.h"
#include "services/RemoteSettingsHandler.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"
#include "ui/UIPopup.h"

namespace {
// Levels up to this one report their start to analytics.
constexpr int kLastReportedLevel = 250;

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
    if (!hooks.privacyPolicyLink)
        hooks.privacyPolicyLink = [] { return RemoteSettingsHandler::Instance()->privacy_policy_link; };
}

void PlayScene::Start() {
    // What the progress store cannot do (a read-only save, a full disk) the
    // player hears as a message, once, and plays on.
    PlayerPrefs::SetProblemListener([](const std::string& message) {
        if (PlayScene* play = Existing()) play->ShowMessage("Progress", message);
    });
    GameManager* gm = GM();
    if (m_Board) m_Board->SetActive(true);
    if (gm->m_PlayerInfo) gm->m_PlayerInfo->Load();
    RefreshLevelLabel();
    if (BackgroundManager* bg = BackgroundManager::Existing()) bg->LoadBG();

    if (PlayerPrefs::GetInt(KeyString::KEY_FIRST_TIME, 0) == 0) {
        PlayerPrefs::SetInt(KeyString::KEY_FIRST_TIME, 1);
        if (m_Hand) m_Hand->SetActive(true);
    } else {
        StartCoroutine(coHomeAds(), "coHomeAds");
    }
    if (m_BGObject) m_BGObject->SetTrigger("Show");
}

void PlayScene::Update() {
    const bool homeFromMap = Input::GetKeyUp(KeyCode::Escape) && m_ListPopupOpening.empty() && !m_Playing &&
                             mapScene && mapScene->activeSelf();
    UICanvas::Update();
    if (!homeFromMap) return;
    mapScene->SetActive(false);
    if (canvasScaler) canvasScaler->FitByHeight();
    ShowPopup(PopupName::PopupMainMenu);
}

void PlayScene::OnDestroy() {
    if (Existing() == this) {
        UIHooks& hooks = UIHooks::Get();
        hooks.playLevel = nullptr;
        hooks.setHomeType = nullptr;
        hooks.getHomeType = nullptr;
        hooks.onHome = nullptr;
        PlayerPrefs::SetProblemListener({});
        hooks.offerCurrentLevel = nullptr;
    }
    UICanvas::OnDestroy();
}

Co PlayScene::coHomeAds() {
    co_await WaitForSeconds(kHomeAdsDelay);
    if (!RemoteSettingsHandler::Instance()->display_home_ads) co_return;
    if (m_ShowHomeInterstitial)
        m_ShowHomeInterstitial();
    else
        Log::Info("Home interstitial requested; no advertising service in this build");
}

void PlayScene::RefreshLevelLabel() {
    if (m_LabelLevel) m_LabelLevel->text = LevelText(CurrentLevel());
}

void PlayScene::OpenMapScene() {
    if (canvasScaler) canvasScaler->FitByWidth();
    SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
    if (m_Hand) m_Hand->SetActive(false);
    if (PlayerInfo::GetMaxLevelUnlock() > 1) {
        if (mapScene) mapScene->SetActive(true);
        HidePopup(PopupName::PopupMainMenu);
        return;
    }
    // A new player skips the map and goes straight into the first level.
    PlayerInfo::SetCurrentLevel(1);
    if (GameManager* gm = GM(); gm->m_PlayerInfo) gm->m_PlayerInfo->m_CurrentLevel = 1;
    PlayLevel();
}

void PlayScene::PlayLevel() {
    if (m_Playing) return;
    GameManager* gm = GM();
    if (gm->GetCurrentLife() <= 0) {
        // No life to spend: the free-life offer instead; the player presses play again.
        UIHooks::Get().AddLifeWithAds(false);
    } else {
        const int level = CurrentLevel();
        std::string error;
        if (!m_StartLevel) {
            Log::Warning("Level " + std::to_string(level) + " cannot start: there is no board in this scene");
            return;
        }
        m_Playing = true;
        HidePopup(PopupName::PopupLevelInfo);
        HidePopup(PopupName::PopupMainMenu);
        ShowPopup(PopupName::PopupIngame);
        if (m_Board) m_Board->SetActive(true);
        if (!m_StartLevel(level, &error)) {
            // Nothing was put on the board: back to where the player was, no life spent.
            Log::Error("Level " + std::to_string(level) + " cannot start: " + error);
            m_Playing = false;
            HidePopup(PopupName::PopupIngame);
            ShowPopup(PopupName::PopupMainMenu);
            return;
        }
        if (level <= kLastReportedLevel) Analytics::LogEvent("play_level_" + std::to_string(level));
        ShowPopup(PopupName::PopupPreplay);
        gm->ConsumeLife();
        if (mapScene) mapScene->SetActive(false);
    }
    isFirstOfSession = false;
}

void PlayScene::OnHome(bool isWin, bool showLevelInfo) {
    if (canvasScaler) canvasScaler->FitByHeight();
    if (BackgroundManager* bg = BackgroundManager::Existing()) bg->LoadBG();
    m_Playing = false;
    if (isWin) {
        StartCoroutine(coNextLevelEffect(), "coNextLevelEffect");
        if (showLevelInfo) OnSelectLevel(CurrentLevel());
    } else {
        RefreshLevelLabel();
        if (showLevelInfo) {
            if (mapScene) mapScene->SetActive(true);
            OnSelectLevel(CurrentLevel());
        }
    }
    if (m_LeaveLevel) m_LeaveLevel();
    HidePopup(PopupName::PopupPause);
    HidePopup(PopupName::PopupIngame);
    if (!showLevelInfo) ShowPopup(PopupName::PopupMainMenu);
    if (m_Board) m_Board->SetActive(false);
}

Co PlayScene::coNextLevelEffect() {
    co_await WaitForSeconds(0.5f);
    if (m_EffectNextLevel) m_EffectNextLevel->SetActive(true);
    SoundManager::Instance()->PlaySoundFx(SoundName::Collect);
    if (m_LabelLevel) {
        // A short swell of the label as it turns to the new level.
        GameObject* label = m_LabelLevel->gameObject();
        Tweens::Scale(label, 1.3f, 0.2f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
        RefreshLevelLabel();
    }
    co_await WaitForSeconds(1.5f);
    if (m_EffectNextLevel) m_EffectNextLevel->SetActive(false);
}

void PlayScene::OnSelectLevel(int level) {
    // The level-info popup shows the player's current level when it opens.
    (void)level;
    ShowPopup(PopupName::PopupLevelInfo);
    HidePopup(PopupName::PopupSetting);
}

void PlayScene::ShowRateUs() {
    ShowPopup(PopupName::PopupRateUs);
    HidePopup(PopupName::PopupSetting);
    HidePopup(PopupName::PopupLevelInfo);
}

void PlayScene::ShowMessage(const std::string& title, const std::string& content) {
    if (UIPopup* popup = GetPopup(PopupName::PopupMessage))
        if (auto* message = popup->gameObject()->GetComponent<PopupMessage>()) message->Setup(title, content);
    ShowPopup(PopupName::PopupMessage);
}

void PlayScene::ShowMessageConfirm(const std::string& title, const std::string& content, const std::string& ok,
                                   const std::string& no, POPUP_MESSAGE_TYPE type) {
    if (UIPopup* popup = GetPopup(PopupName::PopupConfirm))
        if (auto* confirm = popup->gameObject()->GetComponent<PopupConfirm>())
            confirm->Setup(title, content, ok, no, type);
    ShowPopup(PopupName::PopupConfirm);
}
