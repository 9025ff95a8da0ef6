/*
 * Takes an iron box off the board once a hit leaves its record with no HP; hits before that only
 * clear its destroy mark.
 */
#include "pieces/IronBox.h"

#include "pieces/PieceArt.h"
#include "platform/Pool.h"

void IronBox::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void IronBox::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        m_DestroyCalled = false;
        return;
    }
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

GameObject* IronBox::MakeTemplate() {
    GameObject* root = GameObject::Create("IronBox");
    root->SetActive(false);
    auto* box = root->AddComponent<IronBox>();
    // Without a catalogue entry the name is empty and "iron_box" is used.
    const std::string& picture = PieceArt::Pic("IronBox.m_Sprite", 0);
    box->m_Sprite = PieceArt::AddOwnSprite(root, picture.empty() ? "iron_box" : picture);
    return root;
}
