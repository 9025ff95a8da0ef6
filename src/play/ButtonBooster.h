#pragma once
// A booster button under the board: the pre-boost button shows the pre-boost
// held, the boost button the boost held, or, once its offer has opened, a
// chest that gives a boost for an advertisement. Pressing it arms the
// booster it shows (or cancels the one armed); the board decides.
//
// The boost button's offer opens 30 s after the button shows, from level 15
// on; the count-down shows in whole seconds while the button is empty.
#include <string>
#include <cstdint>
#include <vector>

#include "board/BoosterHost.h"
#include "platform/GameObject.h"

class TextRenderer;

class ButtonBooster : public Component, public BoosterButtonView {
public:
    // The first level with the boost offer, and its wait.
    static constexpr int kOfferLevel = 15;
    static constexpr float kOfferWait = 30.f;

    bool isBoost = false;  // the boost button (else the pre-boost button)
    bool isAdsAvailable = false;
    float coolDown = kOfferWait;
    bool counting = false;
    TextRenderer* m_LabelCooldown = nullptr;  // the count-down in whole seconds
    GameObject* m_CooldownBack = nullptr;     // the plate behind it
    TextRenderer* m_TextCount = nullptr;      // uses left
    GameObject* m_CountBadge = nullptr;       // the badge behind the count
    GameObject* m_Icon = nullptr;             // the empty-button picture
    GameObject* m_Chest = nullptr;            // the offer
    std::vector<GameObject*> m_ListBooster;   // one picture per type, entry type - 1
    // The press area around the button's centre, in world units before scale.
    Vector2 m_Size{2, 2};

    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

    // BoosterButtonView.
    void Setup(BOOSTER_TYPE type) override;
    void UsedAds() override;
    bool IsOfferOpen() const override { return isAdsAvailable && !counting; }

    // What the button shows now, for tests and tools.
    BOOSTER_TYPE Shown() const { return m_Shown; }
    bool ChestShown() const;
    std::string CountText() const;
    std::string CooldownText() const;

    // Presses the button as a tap would.
    void Press();
    // A world point inside the press area.
    bool Contains(Vector2 world) const;

    // The check of the level the button has just shown in (OnEnable waits
    // for the first frame, when the level has been read).
    void StartOfferWait();

private:
    void ShowCountDown(bool on);
    bool m_CheckOffer = false;
    BOOSTER_TYPE m_Shown = BOOSTER_TYPE::NONE;
    GameObject* m_Glitched = nullptr;  // the picture hidden for its first frame
    int64_t m_GlitchFrame = 0;         // the frame it was hidden in
};

// The picture of a booster type among `pictures` (entry type - 1) is shown,
// the others hidden; the line boosters' pictures loop their idle animation
// and stay hidden for their first frame (their animation restarts). Returns
// the picture shown (nullptr for NONE).
GameObject* ShowBoosterPicture(const std::vector<GameObject*>& pictures, BOOSTER_TYPE type);
// The idle animation of a booster picture: "idle" for VH, "idle_V", "idle_H";
// empty for the other types (plain pictures).
const char* BoosterIdleAnimation(BOOSTER_TYPE type);
