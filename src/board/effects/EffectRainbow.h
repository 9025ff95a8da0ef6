#pragma once
// The rainbow booster's visual: a rainbow candy with a small candy icon over
// it that tells which special the rainbow is about to make (line clearer,
// bomb or rainbow), or the bare glow when it makes none.
#include "level/LevelTypes.h"
#include "platform/GameObject.h"

class SpriteRenderer;

class EffectRainbow : public Component {
public:
    GameObject* m_Rainbow = nullptr;   // the rainbow part
    SpriteRenderer* m_Icon = nullptr;  // the candy icon over it

    // The component of a rainbow effect object, added the first time; the
    // object's rainbow picture becomes the rainbow part and an icon is added.
    static EffectRainbow* Of(GameObject* effect);

    // VERTICAL, HORIZONTAL, BOMB, RAINBOW: the icon of that special (from the
    // first colour's icon list) over the rainbow. NONE: icon and rainbow hidden.
    void Setup(OBJECT_SPECIAL_TYPE type);
    // The icon number of the candy icon lists shown for a special type (-1 for none).
    static int IconOf(OBJECT_SPECIAL_TYPE type);

    void Awake() override;
};
