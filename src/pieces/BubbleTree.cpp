/*
 * Runs the tree's motion through one Animator. A coroutine begun by Init fires an idle trigger
 * after each random wait, and Shake fires "action" on top of the shared blocker shake.
 * MakeTemplate prepares the inactive object, with a look built from parts if there is one and a
 * single sprite otherwise.
 */
#include "pieces/BubbleTree.h"

#include "pieces/PieceAnimations.h"
#include "pieces/PieceArt.h"
#include "pieces/StaticShaker.h"
#include "platform/Animation.h"
#include "platform/Random.h"

void BubbleTree::Init() {
    BoardObject::Init();
    if (!isActiveAndEnabled()) return;
    // If Init runs again while the loop is alive, the old one must end first, or two loops would
    // fire idle triggers side by side.
    m_Idle.Stop();
    m_Idle = StartCoroutine(coIdle(), "BubbleTreeIdle");
}

Co BubbleTree::coIdle() {
    while (true) {
        co_await WaitForSeconds(Random::Range(3.f, 10.f));
        if (m_Anim) m_Anim->SetTrigger(Random::Range(0, 2) == 0 ? "idle3" : "idle2");
    }
}

void BubbleTree::Shake() {
    PieceShake::Blocker(gameObject());
    if (m_Anim) m_Anim->SetTrigger("action");
}

GameObject* BubbleTree::MakeTemplate() {
    GameObject* root = GameObject::Create("BubbleTree");
    root->SetActive(false);
    auto* tree = root->AddComponent<BubbleTree>();
    if (GameObject* look = PieceAnimations::BuildLook(root, "bubble_tree", "Body")) {
        tree->m_Sprite = PieceAnimations::PartRenderer(look, "Body");
        tree->m_Anim = look->GetComponent<Animator>();
    } else {
        const std::string& picture = PieceArt::Pic("BubbleTree.m_Sprite", 0);
        tree->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "bubble_tree" : picture);
        tree->m_Anim = root->AddComponent<Animator>();
        tree->m_Anim->SetController(PieceAnimations::BubbleTree());
    }
    return root;
}
