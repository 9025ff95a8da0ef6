/*
 * Keeps an octopus fidgeting at random intervals and bursts it when its record has no HP left.
 * Init starts the idle loop, which fires triggers on m_Anim; LostHP sends out the bubbles, then
 * despawns the piece. MakeTemplate fills m_Anim from the shipped look or from the animations built
 * in code.
 */
#include "pieces/Octopus.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "pieces/StaticShaker.h"
#include "platform/Animation.h"
#include "platform/Pool.h"
#include "platform/Random.h"

void Octopus::Init() {
    BoardObject::Init();
    if (!isActiveAndEnabled()) return;
    // Init can run again on the same object, so the old loop is stopped first; otherwise two would
    // fire triggers.
    m_Idle.Stop();
    m_Idle = StartCoroutine(coIdle(), "OctopusIdle");
}

Co Octopus::coIdle() {
    while (true) {
        co_await WaitForSeconds(Random::Range(3.f, 10.f));
        if (m_Anim) m_Anim->SetTrigger(Random::Range(0, 2) == 0 ? "idle3" : "idle2");
    }
}

void Octopus::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        m_DestroyCalled = false;
        return;
    }
    // The burst comes before the despawn, while the record's position is still at hand.
    BoardCalls::Gen3x3Bubble(Board::Instance(), m_MapObject->m_X, m_MapObject->m_Y);
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void Octopus::Shake() { PieceShake::Blocker(gameObject()); }

GameObject* Octopus::MakeTemplate() {
    GameObject* root = GameObject::Create("Octopus");
    root->SetActive(false);
    auto* octopus = root->AddComponent<Octopus>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "octopus", "Body")) {
        octopus->m_Sprite = PieceAnimations::PartRenderer(look, "Body");
        octopus->m_Anim = look->GetComponent<Animator>();
    } else {
        const std::string& picture = PieceArt::Pic("Octopus.m_Sprite", 0);
        octopus->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "octopus" : picture);
        octopus->m_Anim = root->AddComponent<Animator>();
        octopus->m_Anim->SetController(PieceAnimations::Octopus());
    }
    return root;
}
