/*
 * Shows a cage in its record's colour: the colour becomes an idle trigger, which drives the
 * animator and also selects the still picture. MakeTemplate wires sprite and animator; Init, run
 * once the record is set, draws through UpdateSprite.
 */
#include "pieces/BirdCage.h"

#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/Render.h"

std::string BirdCage::IdleTrigger(OBJECT_COLOR color) {
    switch (color) {
        case OBJECT_COLOR::BLUE: return "idle4";
        case OBJECT_COLOR::GREEN: return "idle2";
        case OBJECT_COLOR::ORANGE: return "idle6";
        case OBJECT_COLOR::PURPLE: return "idle7";
        case OBJECT_COLOR::RED: return "idle5";
        case OBJECT_COLOR::YELLOW: return "idle3";
        default: return "idle1";
    }
}

void BirdCage::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void BirdCage::UpdateSprite() {
    // Without a record there is no colour to show, so the last look stays.
    if (!m_MapObject) return;
    const std::string trigger = IdleTrigger(m_MapObject->m_Color);
    if (m_Anim) m_Anim->SetTrigger(trigger);
    // The cage's picture right away; its animation keeps it from the next frame.
    const int n = trigger.back() - '0';
    if (m_Sprite) {
        // Triggers count from 1, pictures from 0: blue gives "idle4", n = 4, picture 3. Only the
        // last character is read, so a trigger must end in a single digit.
        const std::string& picture = PieceArt::Pic("BirdCage.m_Anim", n - 1);
        if (!picture.empty()) m_Sprite->sprite = picture;
    }
}

void BirdCage::Shake() { PieceArt::Wobble(gameObject(), 7.5f, 0.015f); }

GameObject* BirdCage::MakeTemplate() {
    GameObject* root = GameObject::Create("BirdCage");
    root->SetActive(false);
    auto* cage = root->AddComponent<BirdCage>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "birdcage", "Cage")) {
        cage->m_Sprite = PieceAnimations::PartRenderer(look, "Cage");
        cage->m_Anim = look->GetComponent<Animator>();
    } else {
        cage->m_Sprite = PieceArt::AddOwnSprite(root, PieceArt::Pic("BirdCage.m_Anim", 0));
        cage->m_Anim = root->AddComponent<Animator>();
        cage->m_Anim->SetController(PieceAnimations::BirdCage());
    }
    return root;
}
