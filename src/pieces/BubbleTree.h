#pragma once
// The bubble tree, fixed to its cell and never cleared: every hit shakes it and
// sends a bubble onto a random cell. It idles with small sways.
#include "pieces/BoardObject.h"

class Animator;

class BubbleTree : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    // Starts the idle loop: every 3 to 10 s "idle2" or "idle3".
    void Init() override;
    void LostHP() override {}
    void Shake() override;
    const char* PoolName() const override { return "BubbleTree"; }

    static GameObject* MakeTemplate();

private:
    Co coIdle();
    Coroutine m_Idle;
};
