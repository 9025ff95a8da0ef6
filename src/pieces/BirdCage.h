#pragma once
// The bird cage, fixed to its cell and never cleared. Every hit shakes it and,
// while its goal is open, lets one firefly fly to the goals panel.
#include <string>

#include "pieces/BoardObject.h"

class Animator;

class BirdCage : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    void Init() override;
    void LostHP() override {}  // the board never hits it
    void UpdateSprite() override;
    void Shake() override;
    const char* PoolName() const override { return "BirdCage"; }

    // The idle trigger of a cage colour ("idle1" for none, "idle4" for blue ...).
    static std::string IdleTrigger(OBJECT_COLOR color);

    static GameObject* MakeTemplate();
};
