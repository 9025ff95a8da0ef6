#pragma once
// The iron box, fixed to its cell: only blasts and boosters break it.
#include "pieces/BoardObject.h"

class IronBox : public BoardObject {
public:
    void Init() override;
    void LostHP() override;
    void UpdateSprite() override {}  // one picture whatever its HP
    const char* PoolName() const override { return "IronBox"; }

    static GameObject* MakeTemplate();
};
