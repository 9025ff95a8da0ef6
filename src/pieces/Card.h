#pragma once
// A card: its HP is its face value. Cards of equal value form groups; a hit
// lowers the face by one until it is used up.
#include "pieces/BoardObject.h"

class Card : public BoardObject {
public:
    SpriteRenderer* m_WhiteSprite = nullptr;  // flash while it flies into a combination

    static constexpr float kPullBack = 0.24f;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void CreateSpecial(Vector2 pos, int numTile) override;
    void CreateSpecialComplete() override;
    const char* PoolName() const override { return "Card"; }

    static GameObject* MakeTemplate();
};
