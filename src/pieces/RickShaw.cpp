/*
 * Builds the rickshaw's template as an inactive object with one sprite on its root, and answers a
 * hit with the shared blocker wobble.
 */
#include "pieces/RickShaw.h"

#include "pieces/PieceArt.h"
#include "pieces/StaticShaker.h"

void RickShaw::Shake() { PieceShake::Blocker(gameObject()); }

GameObject* RickShaw::MakeTemplate() {
    GameObject* root = GameObject::Create("RickShaw");
    root->SetActive(false);
    auto* rickshaw = root->AddComponent<RickShaw>();
    const std::string& picture = PieceArt::Pic("RickShaw.m_Sprite", 0);
    rickshaw->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "rickshaw" : picture);
    return root;
}
