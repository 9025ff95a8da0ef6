#pragma once
// The drop-to-bottom piece: falls with gravity and must be brought down to a
// finish cell, where it leaves the board and counts for its goal. It never
// loses HP.
#include <vector>

#include "pieces/BoardObject.h"

class DropToBot : public BoardObject {
public:
    std::vector<GameObject*> m_Anims;  // one per colour: entry i for colour value i + 1

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    // On a finish cell without a basket it leaves (the finish line completes
    // its task later); anywhere else its task completes at once.
    void ActionEndMove() override;
    const char* PoolName() const override { return "DropToBot"; }

    static GameObject* MakeTemplate();
};
