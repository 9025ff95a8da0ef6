#pragma once
// The candle: placed as a BALLOON with HP 3 and lit with two hits left; its
// flame shows how many.
#include "pieces/BoardObject.h"

class Animator;

class Candle : public BoardObject {
public:
    Animator* m_Anim = nullptr;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Scramble(Vector2 pos) override;
    void ScrambleComplete() override;
    const char* PoolName() const override { return "Candle"; }
    int GoalKind() const override;

    // A reused candle is lit with two hits again.
    void OnEnable() override;

    static GameObject* MakeTemplate();

private:
    void TwoHits();
};
