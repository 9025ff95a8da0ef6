/*
 * Keeps one idle coroutine running that fires the "special" trigger at random intervals. At the
 * end of a move it reads the board's m_DestroySnowThisMove, the flag that cleared snow sets, and
 * spreads snow if it is not set.
 */
#include "pieces/SnowMan.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Random.h"

void SnowMan::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void SnowMan::UpdateSprite() {
    if (!isActiveAndEnabled()) return;
    // The old loop is stopped first; otherwise repeated calls would leave several loops running
    // and the hops would come more often.
    m_Idle.Stop();
    m_Idle = StartCoroutine(coIdle(), "SnowManIdle");
}

Co SnowMan::coIdle() {
    while (true) {
        // The wait comes before the trigger, so a newly placed snowman stands still for at least 5
        // s.
        co_await WaitForSeconds(Random::Range(5.f, 15.f));
        if (m_Anim) m_Anim->SetTrigger("special");
    }
}

void SnowMan::ActionEndMove() {
    Board* b = Board::Instance();
    if (b->m_DestroySnowThisMove)
        b->TaskCompleteEndMove();
    else
        BoardCalls::SnowLan(b);
}

GameObject* SnowMan::MakeTemplate() {
    GameObject* root = GameObject::Create("SnowMan");
    root->SetActive(false);
    auto* man = root->AddComponent<SnowMan>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "snowman", "Body")) {
        man->m_Sprite = PieceAnimations::PartRenderer(look, "Body");
        man->m_Anim = look->GetComponent<Animator>();
    } else {
        const std::string& picture = PieceArt::Pic("SnowMan.m_Sprite", 0);
        man->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "snow_man" : picture);
        man->m_Anim = root->AddComponent<Animator>();
        man->m_Anim->SetController(PieceAnimations::SnowMan());
    }
    return root;
}
