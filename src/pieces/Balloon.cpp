/*
 * Runs a balloon piece that appears either as an animated mushroom or as a flat sprite. The skin
 * is settled when the piece is initialised or enabled, and UpdateSprite then draws from that
 * stored choice. LostHP redraws a piece that has hits left and returns a finished one to its pool,
 * where disabling it resets the mushroom for the next use.
 */
#include "pieces/Balloon.h"

#include "board/Board.h"
#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Pool.h"
#include "platform/Random.h"
#include "platform/Render.h"

using PieceArt::Pic;

// Not called after a hit, so a plain balloon going from 2 HP to 1 stays a balloon instead of
// turning into a mushroom.
void Balloon::DecideSkin() {
    if (m_MapObject) isMusroom = m_MapObject->m_HP == 1 && m_MapObject->m_Color == OBJECT_COLOR::NONE;
}

void Balloon::OnEnable() {
    BoardObject::OnEnable();
    if (m_MapObject) {
        DecideSkin();
        UpdateSprite();
    }
}

void Balloon::OnDisable() {
    BoardObject::OnDisable();
    if (m_MusroomSkeletonAnim) m_MusroomSkeletonAnim->ClearTracks();
    // Hiding the mushroom here lets UpdateSprite see it as inactive on the next use and start its
    // idle again.
    PieceArt::Show(m_MusroomSkeleton, false);
}

void Balloon::Init() {
    BoardObject::Init();
    DecideSkin();
    UpdateSprite();
}

int Balloon::GoalKind() const {
    if (!m_MapObject || m_MapObject->m_ID != OBJECT_ID::BALLOON) return 1;
    return isMusroom ? 1 : 2;
}

void Balloon::UpdateSprite() {
    if (!m_MapObject) return;
    if (isMusroom) {
        if (m_Sprite) {
            m_Sprite->sprite = Pic("m_MusroomSprite", 0);
            m_Sprite->SetEnabled(false);
        }
        // Only the change from hidden to shown starts the idle, so repeated updates do not restart
        // it.
        if (m_MusroomSkeleton && !m_MusroomSkeleton->activeSelf()) {
            m_MusroomSkeleton->SetActive(true);
            if (isActiveAndEnabled()) StartCoroutine(coIdle(), "MushroomIdle");
        }
        return;
    }
    PieceArt::Show(m_MusroomSkeleton, false);
    if (m_Sprite) {
        const bool colored = m_MapObject->m_Color != OBJECT_COLOR::NONE;
        // Plain balloons use HP - 1, so 2 HP picks picture 1 and 1 HP picture 0; coloured ones
        // ignore HP.
        m_Sprite->sprite = Pic("m_ListBalloonSprite",
                               colored ? EnumValue(m_MapObject->m_Color) + 1 : m_MapObject->m_HP - 1);
        m_Sprite->SetEnabled(true);
    }
}

Co Balloon::coIdle() {
    // The random wait of up to two seconds keeps mushrooms shown together from moving in step.
    co_await WaitForSeconds(Random::Range(0.f, 2.f));
    if (m_MusroomSkeletonAnim) m_MusroomSkeletonAnim->SetAnimation(0, "idle", true);
}

// Takes no hit point itself: it acts on the m_HP it finds, and zero means the piece is finished.
void Balloon::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        Pools::Spawn("EffectBeerBox", transform().position(), Board::Instance()->gameObject());
        m_DestroyCalled = false;
        UpdateSprite();
        return;
    }
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void Balloon::Scramble(Vector2 pos) {
    BoardObject::Scramble(pos);
    PieceAnimations::SetLookLayer(m_MusroomSkeleton, "Effect");
}

void Balloon::ScrambleComplete() {
    BoardObject::ScrambleComplete();
    PieceAnimations::SetLookLayer(m_MusroomSkeleton, "Default");
}

GameObject* Balloon::MakeTemplate() {
    GameObject* root = GameObject::Create("Balloon");
    root->SetActive(false);
    auto* balloon = root->AddComponent<Balloon>();
    balloon->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListBalloonSprite", 0));
    if (GameObject* look = PieceAnimations::BuildLook(root, "mushroom", "Body")) {
        balloon->m_MusroomSkeleton = look;
        balloon->m_MusroomSkeletonAnim = look->GetComponent<SkeletonAnimation>();
    }
    // Without an animated look, a still mushroom picture gets the animation component, so both
    // pointers are set either way.
    if (!balloon->m_MusroomSkeletonAnim) {
        SpriteRenderer* mushroom = PieceArt::AddSprite(root, "Mushroom", Pic("m_MusroomSprite", 0));
        balloon->m_MusroomSkeleton = mushroom->gameObject();
        balloon->m_MusroomSkeletonAnim = balloon->m_MusroomSkeleton->AddComponent<SkeletonAnimation>();
        balloon->m_MusroomSkeletonAnim->SetSkeletonData(PieceAnimations::Mushroom());
    }
    balloon->m_MusroomSkeleton->SetActive(false);
    return root;
}
