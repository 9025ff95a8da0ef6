/*
 * Shows the mushroom in the colour of its record, on Init and at each UpdateSprite, while hits go
 * straight to RedrawOrLeave.
 */
#include "pieces/MushroomColor.h"

#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"

void MushroomColor::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void MushroomColor::UpdateSprite() {
    if (!m_MapObject || !m_Sprite) return;
    const int c = PieceArt::ColorIndex(m_MapObject->m_Color);
    // A negative index keeps the picture already shown, entry 0 on a fresh template.
    if (c >= 0) m_Sprite->sprite = PieceArt::Pic("m_ListMushroomColorSprite", c);
}

void MushroomColor::LostHP() { RedrawOrLeave(); }

GameObject* MushroomColor::MakeTemplate() {
    GameObject* root = GameObject::Create("MushroomColor");
    root->SetActive(false);
    auto* mushroom = root->AddComponent<MushroomColor>();
    mushroom->m_Sprite = PieceArt::AddOwnSprite(root, PieceArt::Pic("m_ListMushroomColorSprite", 0));
    return root;
}
