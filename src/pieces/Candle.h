#pragma once
// The candle: placed as a BALLOON with HP 3 and lit with two hits left; its
// flame shows how many ("hp2" tall, "hp1" burnt down).
#include "pieces/BoardObject.h"

class Animator;

class Candle : public BoardObject {
public:
    Animator* m_Anim = nullptr;
    GameObject* m_Look = nullptr;  // the animated parts (the flame's halo, the candle, a flare)

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    // While a reshuffle moves it, the whole candle draws in front.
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
