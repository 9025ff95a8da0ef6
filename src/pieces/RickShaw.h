#pragma once
// The rickshaw, fixed to its cell and never cleared: every hit shakes it and
// sends a two-hit balloon onto a random candy.
#include "pieces/BoardObject.h"

class RickShaw : public BoardObject {
public:
    void Init() override { BoardObject::Init(); }
    void LostHP() override {}
    void Shake() override;
    const char* PoolName() const override { return "RickShaw"; }

    static GameObject* MakeTemplate();
};
