#pragma once
// The look of the board-wide wave: a wheel of rainbow rays that opens over
// the combination cell, turns for a while and then goes out, while the
// wave's rings and stars spread below it. Shown for m_TimeDestroy seconds
// each time the effect is shown.
#include "platform/GameObject.h"

class EffectRainbowXrainbow : public Component {
public:
    float m_TimeDestroy = 2;          // seconds the rainbow part stays
    GameObject* m_Rainbow = nullptr;  // the rainbow part (the wheel of rays)
    float m_TurnSpeed = 90;           // degrees per second the wheel turns

    // The component of a wave effect object, added the first time together
    // with a rainbow part when the object has none.
    static EffectRainbowXrainbow* Of(GameObject* effect);
    // Builds the wheel of rays under `parent` (hidden).
    static GameObject* MakeRainbowPart(GameObject* parent);

    float age() const { return m_Age; }
    bool rainbowShown() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float m_Age = 0;
};
