/*
 * Snow removes itself when its HP is used up and notes this in the board's m_DestroySnowThisMove.
 * At the end of the move ActionEndMove reads that flag and either reports its part as done or
 * hands over to BoardCalls::SnowLan. The template takes a ready-built look if there is one,
 * otherwise a plain sprite with an animator on the root.
 */
#include "pieces/Snow.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Pool.h"

void Snow::Init() {
    BoardObject::Init();
    UpdateSprite();
    // Fired here rather than when the object wakes: the animation starts
    // afresh as it wakes and would drop a trigger set before it.
    if (m_Anim) m_Anim->SetTrigger("appear");
}

void Snow::LostHP() {
    if (!m_MapObject) return;
    // With HP left the snow stays, so the mark that its destruction was called is taken back.
    if (m_MapObject->m_HP != 0) {
        m_DestroyCalled = false;
        return;
    }
    Board::Instance()->m_DestroySnowThisMove = true;
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void Snow::ActionEndMove() {
    Board* b = Board::Instance();
    if (b->m_DestroySnowThisMove)
        b->TaskCompleteEndMove();
    else
        BoardCalls::SnowLan(b);
}

GameObject* Snow::MakeTemplate() {
    GameObject* root = GameObject::Create("Snow");
    root->SetActive(false);
    auto* snow = root->AddComponent<Snow>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "snow", "Body")) {
        snow->m_Sprite = PieceAnimations::PartRenderer(look, "Body");
        snow->m_Anim = look->GetComponent<Animator>();
    } else {
        const std::string& picture = PieceArt::Pic("Snow.m_Sprite", 0);
        snow->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "snow" : picture);
        snow->m_Anim = root->AddComponent<Animator>();
        snow->m_Anim->SetController(PieceAnimations::Snow());
    }
    return root;
}
