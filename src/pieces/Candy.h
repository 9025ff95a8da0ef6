#pragma once
// The plain candy: tapped in same-colour groups of two or more. It previews
// the special its group would make with a small icon, flashes white while it
// flies into a new special, and blinks its highlight as a hint.
#include "pieces/BoardObject.h"

class Candy : public BoardObject {
public:
    SpriteRenderer* m_Icon = nullptr;         // preview of the special its group would make
    SpriteRenderer* m_WhiteSprite = nullptr;  // white flash while flying into a new special
    GameObject* m_Overlay = nullptr;          // hint highlight, normally hidden
    OBJECT_SPECIAL_TYPE m_WillTransform = OBJECT_SPECIAL_TYPE::NONE;

    // How far a merging candy first backs away from the new special.
    static constexpr float kPullBack = 0.4f;

    void Init() override;
    void LostHP() override;
    void UpdateSprite() override;
    void Scramble(Vector2 pos) override;
    void ScrambleComplete() override;
    void CreateSpecial(Vector2 pos, int numTile) override;
    void CreateSpecialComplete() override;
    void UpdateCandyIcon(OBJECT_SPECIAL_TYPE type) override;
    OBJECT_SPECIAL_TYPE GetNextSpecial() const override { return m_WillTransform; }
    void SuggestAnim() override;
    const char* PoolName() const override { return "Candy"; }

    // Icon number of a special type in a colour's icon set (0 none, 1 rainbow,
    // 2 vertical, 3 horizontal, 4 bomb); -1 for a value without an icon.
    static int IconIndexOf(OBJECT_SPECIAL_TYPE type);

    // A candy template built in code (also the base of the colour-changing one).
    static GameObject* MakeTemplate();

protected:
    // Parts every candy template has: main picture on the object, icon, white
    // flash and hint highlight as children.
    static void BuildParts(GameObject* root, Candy* candy);
    Coroutine m_Suggest;
};
