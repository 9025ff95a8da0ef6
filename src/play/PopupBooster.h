#pragma once
// The hint panel shown while a booster is armed: the booster's picture and
// what to do with it (the text is the board's m_BoosterDesc).
#include <vector>

#include "board/BoosterHost.h"
#include "platform/GameObject.h"

class PopupBooster : public Component, public BoosterHintView {
public:
    std::vector<GameObject*> m_ListBooster;  // one picture per type, entry type - 1

    void Setup(BOOSTER_TYPE type) override;
    // The centre of the panel's picture of the type, in world space through
    // the main camera (the panel's own centre when the type has no picture).
    Vector3 GetBoostPos(BOOSTER_TYPE type) const override;
    void OnEnable() override;
    void Update() override;

private:
    float m_Time = 0;
};
