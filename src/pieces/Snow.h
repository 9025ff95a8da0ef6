#pragma once
// Snow, fixed to its cell. When no snow was cleared in a move it spreads onto
// a neighbouring candy (at most one new snow a move).
#include "pieces/BoardObject.h"

class Animator;

class Snow : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    // Puffs into place ("appear") each time it is put on a cell.
    void Init() override;
    void LostHP() override;
    void UpdateSprite() override {}  // one picture whatever its HP
    void ActionEndMove() override;
    const char* PoolName() const override { return "Snow"; }

    static GameObject* MakeTemplate();
};
