#pragma once
// The count-down candy: a candy that shows how many moves are left before it
// goes off (30 when it is placed). Every move takes one off and shakes it; at
// 0 it explodes and the level is lost unless all goals are already met.
#include "pieces/BoardObject.h"

class ScoreText;

class CandyCooldown : public BoardObject {
public:
    SpriteRenderer* m_Icon = nullptr;         // the badge under the number (kept on the candy's layer)
    int m_Cooldown = kStart;                  // moves left before it goes off
    ScoreText* m_ScoreText = nullptr;         // shows m_Cooldown
    SpriteRenderer* m_WhiteSprite = nullptr;  // flash while it flies into a new special
    GameObject* m_Overlay = nullptr;          // hint highlight
    OBJECT_SPECIAL_TYPE m_WillTransform = OBJECT_SPECIAL_TYPE::NONE;

    static constexpr int kStart = 30;
    static constexpr float kPullBack = 0.4f;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Scramble(Vector2 pos) override;
    void ScrambleComplete() override;
    void CreateSpecial(Vector2 pos, int numTile) override;
    void CreateSpecialComplete() override;
    // One move less; shakes, or goes off at 0. Completes its end-of-move task.
    void ActionEndMove() override;
    void UpdateCandyIcon(OBJECT_SPECIAL_TYPE type) override { m_WillTransform = type; }
    OBJECT_SPECIAL_TYPE GetNextSpecial() const override { return m_WillTransform; }
    void SuggestAnim() override;
    const char* PoolName() const override { return "CandyCooldown"; }

    // The count-down shake (its own, not the Shake slot).
    void CooldownShake();
    void OnDisable() override;

    static GameObject* MakeTemplate();

private:
    Coroutine m_Suggest;
};
