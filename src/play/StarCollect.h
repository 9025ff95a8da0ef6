#pragma once
// A star flight of the win sequence (pool "StarCollect"): one per five moves
// left, from the moves label to the third star mark. It turns once and follows
// a side arc for a second; its landing adds its points to the score (50000,
// one star's worth, unless the win sequence gives it more stars to carry).
#include "board/LevelPanel.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class StarCollect : public Component {
public:
    static constexpr int kPoints = LevelPanel::kStarPoints;
    // What this flight adds when it lands (set before Fly).
    int m_Points = kPoints;

    // Starts the flight to the target's position.
    void Fly(GameObject* target);

    // A star template built in code.
    static GameObject* MakeTemplate();

private:
    Co coFly(Vector3 target);
};
