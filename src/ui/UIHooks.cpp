/*
 * Holds the one shared set of hooks and wraps each in a call that also works when the hook is
 * empty. Calling an empty std::function throws, so each wrapper tests its hook first and otherwise
 * does nothing, returns a fixed value or takes another route. Callers reach the set through Get,
 * and an engine reset puts an empty set in its place.
 */
#include "ui/UIHooks.h"

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "ui/UIManager.h"

UIHooks& UIHooks::Get() {
    static UIHooks hooks;
    static bool hooked = false;
    // The reset hook is added on the first call only; later calls would otherwise pile up copies
    // of it.
    if (!hooked) {
        hooked = true;
        // Assigns into the same static object, so references handed out by Get stay valid and see
        // the emptied hooks.
        Engine::AddResetHook([] { hooks = UIHooks{}; });
    }
    return hooks;
}

void UIHooks::PlayLevel() const {
    if (playLevel) playLevel();
}

bool UIHooks::CanShowPause() const { return canShowPause ? canShowPause() : false; }

void UIHooks::AddLifeWithAds(bool isTopBar) const {
    if (addLifeWithAds) addLifeWithAds(isTopBar);
}

void UIHooks::SetHomeType(int type) const {
    if (setHomeType) setHomeType(type);
}

int UIHooks::GetHomeType() const { return getHomeType ? getHomeType() : 0; }

void UIHooks::OnHome(bool isWin, bool showLevelInfo) const {
    if (onHome) onHome(isWin, showLevelInfo);
}

void UIHooks::LoadScene(const std::string& scene) const {
    // A filled hook wins even when SceneManager knows the scene.
    if (loadScene)
        loadScene(scene);
    else if (SceneManager::IsRegistered(scene))
        SceneManager::LoadScene(scene);
    else
        Log::Warning("No scene loader: the scene \"" + scene + "\" is not loaded");
}

std::string UIHooks::PrivacyPolicyLink() const {
    // The built-in address stands in only for an empty hook; what a filled hook returns is passed
    // on unchanged, even an empty string.
    return privacyPolicyLink ? privacyPolicyLink() : UIManager::kDefaultPrivacyPolicyLink;
}

bool UIHooks::CloseCrossPromotion() const { return closeCrossPromotion ? closeCrossPromotion() : false; }

void UIHooks::OpenURL(const std::string& url) const {
    if (openURL)
        openURL(url);
    else
        Device::OpenURL(url);
}

void UIHooks::ContinueWithAds() const {
    if (continueWithAds) continueWithAds();
}

void UIHooks::ShowNoInternet() const {
    if (showNoInternet)
        showNoInternet();
    else
        Log::Info("No internet connection.");
}

void UIHooks::OfferCurrentLevel() const {
    if (offerCurrentLevel) offerCurrentLevel();
}

// Null when no hook is set, so callers must test the result before using it.
TimeRefillUnit* UIHooks::LifeCounter() const { return lifeCounter ? lifeCounter() : nullptr; }

bool UIHooks::IsAutoPlay() const { return isAutoPlay ? isAutoPlay() : false; }
BOOSTER_TYPE UIHooks::HeldPreboost() const { return heldPreboost ? heldPreboost() : BOOSTER_TYPE::NONE; }

BOOSTER_TYPE UIHooks::GetPreboost() const { return getPreboost ? getPreboost() : BOOSTER_TYPE::NONE; }

int UIHooks::CurrentLevel() const { return currentLevel ? currentLevel() : 1; }

void UIHooks::NextMapLevel() const {
    if (nextMapLevel) nextMapLevel();
}

void UIHooks::AddLife() const {
    if (addLife) addLife();
}
