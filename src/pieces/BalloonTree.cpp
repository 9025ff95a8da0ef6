/*
 * Builds the tree's inactive template and answers a hit with a wobble, leaving hit points alone.
 */
#include "pieces/BalloonTree.h"

#include "pieces/PieceArt.h"
#include "pieces/StaticShaker.h"

void BalloonTree::Shake() { PieceShake::Blocker(gameObject()); }

GameObject* BalloonTree::MakeTemplate() {
    GameObject* root = GameObject::Create("BalloonTree");
    // Switched off before the component is added, so the template never counts as shown.
    root->SetActive(false);
    auto* tree = root->AddComponent<BalloonTree>();
    const std::string& picture = PieceArt::Pic("BalloonTree.m_Sprite", 0);
    tree->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "balloon_tree" : picture);
    return root;
}
