#pragma once
// The balloon tree, fixed to its cell and never cleared: every hit shakes it
// and sends a balloon onto a random candy.
#include "pieces/BoardObject.h"

class BalloonTree : public BoardObject {
public:
    void Init() override { BoardObject::Init(); }
    void LostHP() override {}
    void Shake() override;
    const char* PoolName() const override { return "BalloonTree"; }

    static GameObject* MakeTemplate();
};
