#pragma once
// A lightning strike: a jagged bolt that flashes at once, followed by its two
// glowing trails, which stay dark for the first 0.35 s of every showing and
// then light up.
#include <string>

#include "platform/GameObject.h"

class EffectThunder : public Component {
public:
    float m_HideTime = 0.35f;  // seconds the trails stay dark
    GameObject* m_Trail1 = nullptr;
    GameObject* m_Trail2 = nullptr;

    bool trailsShown() const;

    void OnEnable() override;
    void Update() override;

    // A ready lightning effect, `length` units from top to bottom, that goes
    // back to its pool (or hides) when it is over.
    static GameObject* MakeTemplate(const std::string& name = "EffectThunder", float length = 3.f);

private:
    float m_Age = 0;
    bool m_Waiting = false;
};
