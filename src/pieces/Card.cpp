/*
 * Draws a card whose face is chosen by its HP. A hit goes through RedrawOrLeave, and a merge shows
 * the flash over the card while it flies, then hides it and returns the card to the pool.
 */
#include "pieces/Card.h"

#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using PieceArt::Pic;

void Card::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void Card::UpdateSprite() {
    // The list starts at 0 while HP starts at 1, so HP 3 shows entry 2.
    if (m_MapObject && m_Sprite) m_Sprite->sprite = Pic("m_ListCardSprite", m_MapObject->m_HP - 1);
}

void Card::LostHP() { RedrawOrLeave(); }

void Card::CreateSpecial(Vector2 pos, int numTile) {
    BoardObject::CreateSpecial(pos, numTile);
    if (m_WhiteSprite) {
        // Copied at each merge, since the face may have changed since the template was made.
        if (m_Sprite) m_WhiteSprite->sprite = m_Sprite->sprite;
        m_WhiteSprite->SetEnabled(true);
    }
    PullBackFlight(pos, kPullBack);
}

void Card::CreateSpecialComplete() {
    PieceArt::Show(m_WhiteSprite, false);
    PieceArt::SetOrder(m_Sprite, 0);
    Despawn(false, false, true);
    Pools::Despawn(gameObject());
}

GameObject* Card::MakeTemplate() {
    GameObject* root = GameObject::Create("Card");
    root->SetActive(false);
    auto* card = root->AddComponent<Card>();
    card->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListCardSprite", 0));
    card->m_WhiteSprite = PieceArt::AddSprite(root, "White", Pic("m_ListCardSprite", 0), 0.01f);
    card->m_WhiteSprite->SetEnabled(false);
    return root;
}
