/*
 * Picks a ghost's animation from its kind and HP, and lets the moving kind act after each move.
 * Init and UpdateSprite go through PlayForHP with a random delay allowed, while a hit calls it
 * without one so the change shows at once. At the end of a move a moving ghost is handed to
 * GhostMove; other ghosts just complete their task.
 */
#include "pieces/Ghost.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Render.h"

void Ghost::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void Ghost::UpdateSprite() { PlayForHP(true); }

void Ghost::PlayForHP(bool randomWait) {
    if (!m_MapObject || !m_SkeletonObject) return;
    // A delayed start still waiting would later replace the animation chosen now.
    m_Delay.Stop();
    // Tested before HP, so a moving ghost keeps its one animation whatever its HP.
    if (m_MapObject->m_ID == OBJECT_ID::GHOST_MOVING) {
        m_SkeletonObject->SetAnimation(0, animMoving, true);
    } else if (m_MapObject->m_HP == 2) {
        m_SkeletonObject->SetAnimation(0, anim2HP, true);
    } else if (m_MapObject->m_HP == 1) {
        // Ghosts redrawn together start this animation up to 2 s apart and so do not move in step;
        // an inactive one takes the direct path.
        if (randomWait && isActiveAndEnabled())
            m_Delay = StartCoroutine(coDelayed(anim1HP), "GhostIdle");
        else
            m_SkeletonObject->SetAnimation(0, anim1HP, true);
    }
}

// The name is taken by value so that the coroutine holds its own copy across the wait.
Co Ghost::coDelayed(std::string animation) {
    co_await WaitForSeconds(Random::Range(0.f, 2.f));
    if (m_SkeletonObject) m_SkeletonObject->SetAnimation(0, animation, true);
}

void Ghost::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        // HP remains, so the ghost must be open to the next hit.
        m_DestroyCalled = false;
        PlayForHP(false);
        return;
    }
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void Ghost::Scramble(Vector2 pos) {
    BoardObject::Scramble(pos);
    if (m_SkeletonObject) PieceAnimations::SetLookLayer(m_SkeletonObject->gameObject(), "Effect");
}

void Ghost::ScrambleComplete() {
    BoardObject::ScrambleComplete();
    if (m_SkeletonObject) PieceAnimations::SetLookLayer(m_SkeletonObject->gameObject(), "Default");
}

void Ghost::ActionEndMove() {
    Board* b = Board::Instance();
    if (m_MapObject && m_MapObject->m_ID == OBJECT_ID::GHOST_MOVING && b->InGrid(m_MapObject->m_X, m_MapObject->m_Y)) {
        BoardCalls::GhostMove(b, b->At(m_MapObject->m_X, m_MapObject->m_Y));
        // Returns without completing the task here, unlike the path below.
        return;
    }
    b->TaskCompleteEndMove();
}

GameObject* Ghost::MakeTemplate() {
    GameObject* root = GameObject::Create("Ghost");
    root->SetActive(false);
    auto* ghost = root->AddComponent<Ghost>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "ghost", "Body"))
        ghost->m_SkeletonObject = look->GetComponent<SkeletonAnimation>();
    // Covers both a missing look and one without a SkeletonAnimation. The component then sits on
    // the root, so layer changes in Scramble apply to the root object.
    if (!ghost->m_SkeletonObject) {
        const std::string& picture = PieceArt::Pic("m_ListGhostSprite", 0);
        PieceArt::AddSprite(root, "Body", picture.empty() ? "ghost_1" : picture);
        ghost->m_SkeletonObject = root->AddComponent<SkeletonAnimation>();
        ghost->m_SkeletonObject->SetSkeletonData(PieceAnimations::Ghost());
    }
    return root;
}
