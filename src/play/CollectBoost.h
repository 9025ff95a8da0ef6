#pragma once
// The picture of a new booster flying onto its button: the pre-boost at the
// level start, a boost taken from the offer. It starts a little above the
// middle of the view at full size and shrinks on its way.
#include <cstdint>
#include <vector>

#include "board/BoosterHost.h"
#include "platform/GameObject.h"

class CollectBoost : public Component, public BoosterFlightView {
public:
    static constexpr float kFlightTime = 1.f;
    static constexpr float kShrinkTime = 0.9f;
    static constexpr float kEndScale = 0.2f;
    // Where the flight starts: this far above the centre of the view.
    static constexpr float kStartAboveCentre = 2.6f;

    std::vector<GameObject*> m_ListBooster;  // one picture per type, entry type - 1

    // Shows the picture of the type (the line boosters' idle animations play).
    void Setup(BOOSTER_TYPE type);
    // BoosterFlightView.
    void Fly(BOOSTER_TYPE type, GameObject* target, std::function<void()> arrived) override;

    void LateUpdate() override;

private:
    GameObject* m_Glitched = nullptr;
    int64_t m_GlitchFrame = 0;
};
