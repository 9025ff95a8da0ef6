/*
 * Shows a candle whose look follows the HP of its map object. Both Init and OnEnable first bring
 * the HP down to two and then redraw, so the order inside them matters. Hits go through
 * RedrawOrLeave, and a reshuffle moves the whole look to the front layer and back.
 */
#include "pieces/Candle.h"

#include <string>

#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using PieceArt::Pic;

void Candle::TwoHits() {
    // Changes just the value 3, so the second call, from Init or OnEnable, leaves 2 or 1 as it is.
    if (m_MapObject && m_MapObject->m_HP == 3) m_MapObject->m_HP = 2;
}

void Candle::OnEnable() {
    BoardObject::OnEnable();
    if (!m_MapObject) return;
    // Must precede UpdateSprite: with HP still 3 the trigger would be "hp3" and the picture would
    // not be set.
    TwoHits();
    UpdateSprite();
}

void Candle::Init() {
    BoardObject::Init();
    TwoHits();
    UpdateSprite();
}

int Candle::GoalKind() const { return m_MapObject && m_MapObject->m_ID == OBJECT_ID::BALLOON ? 3 : 1; }

void Candle::UpdateSprite() {
    if (!m_MapObject) return;
    // HP 2 sends "hp2" and takes picture 1; HP 1 sends "hp1" and takes picture 0.
    const int hp = m_MapObject->m_HP;
    if (m_Anim) m_Anim->SetTrigger("hp" + std::to_string(hp));
    // The picture is right at once; the animation takes over from the next frame.
    if (m_Sprite && (hp == 1 || hp == 2)) m_Sprite->sprite = Pic("Candle.m_Anim", hp - 1);
}

void Candle::LostHP() { RedrawOrLeave(); }

void Candle::Scramble(Vector2 pos) {
    BoardObject::Scramble(pos);
    PieceAnimations::SetLookLayer(m_Look, "Effect");
}

void Candle::ScrambleComplete() {
    BoardObject::ScrambleComplete();
    PieceAnimations::SetLookLayer(m_Look, "Default");
}

GameObject* Candle::MakeTemplate() {
    GameObject* root = GameObject::Create("Candle");
    root->SetActive(false);
    auto* candle = root->AddComponent<Candle>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "candle", "Body")) {
        candle->m_Look = look;
        candle->m_Anim = look->GetComponent<Animator>();
        candle->m_Sprite = PieceAnimations::PartRenderer(look, "Body");
    } else {
        candle->m_Sprite = PieceArt::AddOwnSprite(root, Pic("Candle.m_Anim", 1));
        candle->m_Anim = root->AddComponent<Animator>();
        candle->m_Anim->SetController(PieceAnimations::Candle());
    }
    return root;
}
