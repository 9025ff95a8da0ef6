#pragma once
// The ghost: a standing ghost (one or two hits) or a moving one, which swaps
// places with a neighbour after every move. Only blasts and boosters hit it.
#include <string>

#include "pieces/BoardObject.h"

class SkeletonAnimation;

class Ghost : public BoardObject {
public:
    SkeletonAnimation* m_SkeletonObject = nullptr;
    std::string anim1HP = "owl_1";
    std::string anim2HP = "owl_3";
    std::string animMoving = "owl_2";

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Scramble(Vector2 pos) override;
    void ScrambleComplete() override;
    void ActionEndMove() override;
    const char* PoolName() const override { return "Ghost"; }

    static GameObject* MakeTemplate();

private:
    // The animation for the current HP, after a random wait of up to 2 s for
    // a new one-hit ghost so that ghosts do not move in step.
    void PlayForHP(bool randomWait);
    Co coDelayed(std::string animation);
    Coroutine m_Delay;
};
