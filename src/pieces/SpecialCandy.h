#pragma once
// The special candies: the vertical and horizontal line clearers, the bomb and
// the rainbow. Tapped, they fire (or combine with special candies touching
// them); a marker shows when another special stands next to one.
#include "pieces/BoardObject.h"

class SpecialCandy : public BoardObject {
public:
    GameObject* m_VH = nullptr;          // line-clearer picture: turned 90 degrees for vertical
    GameObject* m_Bomb = nullptr;        // bomb picture
    GameObject* m_ComboAlert = nullptr;  // combine marker
    bool currentAlert = false;

    static constexpr float kPullBack = 0.4f;
    static constexpr float kAlertTime = 0.25f;
    static constexpr float kAlertSmall = 0.1f;
    // How far below the candy's centre the marker is anchored (line clearers
    // and rainbows; the bomb's sits at (-0.04, -0.73)).
    static constexpr float kMarkerAnchor = 0.596f;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void CreateSpecial(Vector2 pos, int numTile) override;
    // A special candy does not wobble while a rainbow chooses.
    void RainbowAnim() override {}
    void CreateSpecialComplete() override;
    void ComboAlert(bool alert) override;
    const char* PoolName() const override { return "SpecialCandy"; }

    static GameObject* MakeTemplate();
};
