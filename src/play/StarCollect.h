#pragma once
// A star flight of the win sequence (pool "StarCollect"): one per five moves
// left, from the moves label to the third star mark. It turns once and follows
// a side arc for a second; its landing adds 50000 to the score.
#include "board/LevelPanel.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class StarCollect : public Component {
public:
    static constexpr int kPoints = LevelPanel::kStarPoints;

    // Starts the flight to the target's position.
    void Fly(GameObject* target);

    // A star template built in code.
    static GameObject* MakeTemplate();

private:
    Co coFly(Vector3 target);
};
