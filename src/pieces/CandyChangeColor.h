#pragma once
// A candy that takes another of the level's colours after every move. The old
// look fades out over the new one in a fifth of a second.
#include "pieces/Candy.h"

class CandyChangeColor : public Candy {
public:
    SpriteRenderer* m_ChangingSprite = nullptr;  // the old colour, fading out
    SpriteRenderer* m_ChangingIcon = nullptr;    // the old colour's change mark, fading out

    static constexpr float kFadeTime = 0.2f;

    // Changes colour; the fade holds one end-of-move task until it is over.
    void ActionEndMove() override;
    const char* PoolName() const override { return "CandyChangeColor"; }
    // A fade cut short (the piece put away) leaves nothing showing.
    void OnDisable() override;

    static GameObject* MakeTemplate();

private:
    Co coChange(OBJECT_COLOR oldColor);
    void HideChanging();
};
