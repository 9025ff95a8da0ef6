#pragma once
// The wooden box, fixed to its cell: plain (with up to four iron layers, one
// per extra hit) or coloured (hurt by neighbouring clears of its colour only).
#include <vector>

#include "pieces/BoardObject.h"

class WoodBox : public BoardObject {
public:
    std::vector<GameObject*> m_ListIron;  // iron layers over a plain box

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Shake() override;
    const char* PoolName() const override { return "WoodBox"; }

    // Shakes the box while it has HP left (called from its animation).
    void DropIron();

    static GameObject* MakeTemplate();
};
