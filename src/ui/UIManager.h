#pragma once
#include <string>

#include "scenes/MonoSingleton.h"
#include "ui/UIEnums.h"

class UICanvas;

// The one UI manager of the run. Popup requests by name go to the canvas that
// registered last (in the play scene: the play scene itself).
class UIManager : public MonoSingleton<UIManager> {
public:
    // The store page is this address followed by the application identifier.
    static constexpr const char* kStoreDetailsAddress = "https://store.tapfall.example/app/details?id=";
    static constexpr const char* kApplicationId = "com.tapfall.game";
    // Used until the remote settings say otherwise.
    static constexpr const char* kDefaultPrivacyPolicyLink = "https://tapfall.example/privacy";

    UIState m_UIState = UIState::Intro;
    UICanvas* m_CurrentCanvas = nullptr;

    void ShowPopup(PopupName name);
    void HidePopup(PopupName name);
    // Quits the application.
    void ExitGame();
    // Opens the game's page in the store.
    void OpenStorePage();
    static std::string StorePageAddress();
};
