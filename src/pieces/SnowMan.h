#pragma once
// The snowman, fixed to its cell and never cleared; like snow it spreads snow
// when no snow was cleared in a move.
#include "pieces/BoardObject.h"

class Animator;

class SnowMan : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    void Init() override;
    // Starts (again) its idle loop: every 5 to 15 s a little hop.
    void UpdateSprite() override;
    void ActionEndMove() override;
    const char* PoolName() const override { return "SnowMan"; }

    static GameObject* MakeTemplate();

private:
    Co coIdle();
    Coroutine m_Idle;
};
