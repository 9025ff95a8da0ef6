#pragma once
// The coloured mushroom: hurt only by neighbouring clears of its colour.
#include "pieces/BoardObject.h"

class MushroomColor : public BoardObject {
public:
    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    const char* PoolName() const override { return "MushroomColor"; }

    static GameObject* MakeTemplate();
};
