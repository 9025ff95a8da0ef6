#pragma once
// Balloons: the plain balloon (one or two hits; placed with one hit and no
// colour it wears the mushroom skin) and the coloured balloon, which only
// clears of its own colour hurt. They fall with gravity.
#include "pieces/BoardObject.h"

class SkeletonAnimation;

class Balloon : public BoardObject {
public:
    bool isMusroom = false;                   // wears the mushroom skin
    GameObject* m_MusroomSkeleton = nullptr;  // the mushroom, animated
    SkeletonAnimation* m_MusroomSkeletonAnim = nullptr;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Scramble(Vector2 pos) override;
    void ScrambleComplete() override;
    const char* PoolName() const override { return "Balloon"; }
    // BALLOON pieces: 1 for the mushroom skin, 2 for other balloons.
    int GoalKind() const override;

    // A reused piece never keeps the previous cell's skin.
    void OnEnable() override;
    void OnDisable() override;

    // Mushroom skin: HP 1 and no colour.
    void DecideSkin();

    static GameObject* MakeTemplate();

private:
    Co coIdle();
};
