#pragma once
// The octopus: cleared by blasts and boosters only; when its last HP goes it
// bursts, sending bubbles over the 3 x 3 square around it.
#include "pieces/BoardObject.h"

class Animator;

class Octopus : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    // Starts the idle loop: every 3 to 10 s "idle2" or "idle3".
    void Init() override;
    void LostHP() override;
    void Shake() override;
    const char* PoolName() const override { return "Octopus"; }

    static GameObject* MakeTemplate();

private:
    Co coIdle();
    Coroutine m_Idle;
};
