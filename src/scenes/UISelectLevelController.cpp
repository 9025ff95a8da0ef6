/*
 * Runs the map's cards as a small state machine: showPopup names the card that holds the screen,
 * and isHiding marks the time it slides away. Opening a card sets showPopup, fades the backdrop in
 * where asked and calls SlideIn. Closing goes through SlideOut, which frees showPopup only once
 * the slide is over, so a second tap on a leaving card does nothing. The play button passes
 * m_ShownLevel on to the play scene while the card leaves.
 */
#include "scenes/UISelectLevelController.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "scenes/LevelSelectButtonSpawner.h"
#include "scenes/PlayScene.h"
#include "ui/SoundManager.h"

namespace {
UISelectLevelController* g_Instance = nullptr;
}  // namespace

UISelectLevelController* UISelectLevelController::Instance() { return g_Instance; }

// The map last built holds the place (a review page builds maps one after another).
void UISelectLevelController::Awake() { g_Instance = this; }

void UISelectLevelController::OnDestroy() {
    if (g_Instance == this) g_Instance = nullptr;
}

// Kill comes before the new position, so an earlier slide of the same card cannot go on moving it.
// The card is placed below the screen before it is activated and so does not flash at its old
// place.
void UISelectLevelController::SlideIn(GameObject* panel) {
    if (!panel) return;
    UIRect* rect = UIRect::Of(panel);
    Tweens::Kill(panel);
    rect->anchoredPosition = {0, kBelow};
    panel->SetActive(true);
    Tweens::AnchorPos(rect, {0, kShown}, timeShowPopup).SetEase(Ease::OutBack);
}

void UISelectLevelController::SlideOut(GameObject* panel, bool doFadeOut, bool hideGifts) {
    isHiding = true;
    if (panel) {
        Tweens::Kill(panel);
        Tweens::AnchorPos(UIRect::Of(panel), {0, kAbove}, timeHidePopup).SetEase(Ease::InBack);
    }
    // The state is released by a timed call and not by the slide's end, so it also happens when
    // panel is null. With the default 0.35 s the card is switched off at 0.35 s and the backdrop,
    // which starts to fade only then, at about 0.7 s.
    Tweens::DelayedCall(timeHidePopup, [this, panel, doFadeOut, hideGifts] {
        isHiding = false;
        showPopup = ShowPopup::None;
        if (hideGifts) {
            fromPopupPlay = false;
            for (GameObject* g : chestGifts)
                if (g) g->SetActive(false);
        }
        if (panel) panel->SetActive(false);
        if (doFadeOut) FadeOutPanelBG();
    }).SetLink(gameObject());
}

void UISelectLevelController::ShowPopupSelectLevel(int numberLevel, bool doFadeIn) {
    if (showPopup == ShowPopup::SelectLevel) return;
    showPopup = ShowPopup::SelectLevel;
    m_ShownLevel = numberLevel;
    if (levelNumberTxt) levelNumberTxt->text = "Level " + std::to_string(numberLevel);
    if (chestObj) chestObj->SetActive(true);
    if (chestButton) chestButton->SetActive(true);
    if (doFadeIn) FadeInPanelBG();
    SlideIn(popupSelectLevel);
    isHiding = false;
}

void UISelectLevelController::HidePopupSelectLevel(bool doFadeOut) {
    if (isHiding || showPopup != ShowPopup::SelectLevel) return;
    SlideOut(popupSelectLevel, doFadeOut, true);
}

void UISelectLevelController::PlayButtonClick() {
    if (isHiding || showPopup != ShowPopup::SelectLevel) return;
    SoundManager::Instance()->PlaySoundFx(SoundName::ButtonClick);
    // Stays true only while the card leaves: HidePopupSelectLevel passes hideGifts as true, and
    // SlideOut's delayed call then clears it.
    fromPopupPlay = true;
    HidePopupSelectLevel(true);
    if (PlayScene* play = PlayScene::Existing()) play->OnSelectLevel(m_ShownLevel);
}

void UISelectLevelController::ShowPopupMoreLive(bool doFadeIn) {
    if (showPopup != ShowPopup::None) return;
    showPopup = ShowPopup::MoreLives;
    if (doFadeIn) FadeInPanelBG();
    SlideIn(popupMoreLives);
    isHiding = false;
}

void UISelectLevelController::ExitPopupMoreLive(bool doFadeOut) {
    if (isHiding || showPopup != ShowPopup::MoreLives) return;
    SlideOut(popupMoreLives, doFadeOut, false);
}

void UISelectLevelController::ButtonSetting() {
    if (showPopup != ShowPopup::None) return;
    showPopup = ShowPopup::Settings;
    FadeInPanelBG();
    SlideIn(popupSettings);
}

void UISelectLevelController::HideSetting() {
    if (isHiding || showPopup != ShowPopup::Settings) return;
    SlideOut(popupSettings, true, false);
}

void UISelectLevelController::QuitGame() { Engine::quitRequested = true; }

bool UISelectLevelController::IsHaveAnyPopupOrAnimShow() const {
    if (showPopup != ShowPopup::None) return true;
    // The spawner set on this object wins; the shared instance is the fallback, and without either
    // only showPopup counts.
    const LevelSelectButtonSpawner* map = spawner ? spawner : LevelSelectButtonSpawner::Instance();
    return map && map->avatarMoving;
}

void UISelectLevelController::FadeInPanelBG() {
    if (!panelPopup || !panelPopupImg) return;
    Tweens::Kill(panelPopup);
    panelPopupImg->color.a = 0;
    panelPopup->SetActive(true);
    Tweens::Fade(panelPopupImg, kBackdropAlpha, kBackdropFade);
}

void UISelectLevelController::FadeOutPanelBG() {
    if (!panelPopup || !panelPopupImg) return;
    Tweens::Kill(panelPopup);
    // The callback holds the backdrop itself, so it does not need this controller when the fade
    // ends.
    GameObject* backdrop = panelPopup;
    Tweens::Fade(panelPopupImg, 0, kBackdropFade).OnComplete([backdrop] { backdrop->SetActive(false); });
}

void UISelectLevelController::AddLive() {
    if (PlayScene* play = PlayScene::Existing()) play->AddLifeWithAds(true);
    ExitPopupMoreLive(true);
}
