#pragma once
// The map's own popups: the small level card, the more-lives card and the
// settings card, each sliding up from below the screen with an overshoot and
// away over the top, over a backdrop that dims the map. While one shows (or
// the avatar walks) the map counts as busy: it does not scroll.
#include <string>
#include <vector>

#include "platform/GameObject.h"

class LevelSelectButtonSpawner;
class PopupLevelInfo;
class UIImage;
class UIText;

class UISelectLevelController : public Component {
public:
    enum class ShowPopup { None = -1, SelectLevel = 0, MoreLives = 1, Settings = 2 };

    // Anchored heights of a card: below the screen, shown, above the screen.
    static constexpr float kBelow = -1800, kShown = -50, kAbove = 1800;
    // The backdrop's dimming and its fade.
    static constexpr float kBackdropAlpha = 0.5f, kBackdropFade = 0.35f;

    static UISelectLevelController* Instance();

    ShowPopup showPopup = ShowPopup::None;
    GameObject* popupSelectLevel = nullptr;
    GameObject* popupMoreLives = nullptr;
    GameObject* popupSettings = nullptr;
    UIText* levelNumberTxt = nullptr;
    GameObject* panelPopup = nullptr;  // the dimming backdrop
    UIImage* panelPopupImg = nullptr;
    float timeShowPopup = 0.45f;
    float timeHidePopup = 0.35f;
    bool isHiding = false;
    GameObject* chestObj = nullptr;
    GameObject* chestButton = nullptr;
    std::vector<GameObject*> chestGifts;
    bool isChestOpenning = false;
    GameObject* moreliveBtn = nullptr;
    GameObject* liveBonusEffect = nullptr;
    bool fromPopupPlay = false;
    PopupLevelInfo* m_PopupLevelInfo = nullptr;
    LevelSelectButtonSpawner* spawner = nullptr;
    // The level the level card shows.
    int m_ShownLevel = 0;

    void Awake() override;
    void OnDestroy() override;

    void ShowPopupSelectLevel(int numberLevel, bool doFadeIn);
    void HidePopupSelectLevel(bool doFadeOut);
    // The level card's play button: the card goes and the level's full
    // info (goals, pre-boost, start) opens.
    void PlayButtonClick();
    void ShowPopupMoreLive(bool doFadeIn);
    void ExitPopupMoreLive(bool doFadeOut);
    void ButtonSetting();
    void HideSetting();
    void QuitGame();
    // A card is showing, or the avatar walks.
    bool IsHaveAnyPopupOrAnimShow() const;
    void FadeInPanelBG();
    void FadeOutPanelBG();
    // The chest of the level card is only a picture.
    void OpenChest() {}
    void OpenBoostChest() {}
    // The more-lives card's button: a life for an advertisement, as the top bar's.
    void AddLive();
    void WatchVideo() { AddLive(); }
    void Reward() {}

private:
    void SlideIn(GameObject* panel);
    void SlideOut(GameObject* panel, bool doFadeOut, bool hideGifts);
};
