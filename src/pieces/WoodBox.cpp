/*
 * Draws a box from its colour and HP and answers hits in LostHP: with HP left it plays the iron
 * effect, redraws and shakes, and with none left it goes back to its pool. UpdateSprite decides
 * how many iron layers show, so it has to run after HP changes.
 */
#include "pieces/WoodBox.h"

#include "board/Board.h"
#include "pieces/PictureLists.h"
#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using PieceArt::Pic;

void WoodBox::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void WoodBox::UpdateSprite() {
    if (!m_MapObject) return;
    const bool colored = m_MapObject->m_Color != OBJECT_COLOR::NONE;
    // Picture 0 is the plain box; a coloured one uses its colour's value as the index.
    if (m_Sprite) m_Sprite->sprite = Pic("m_ListWoodBoxSprite", colored ? EnumValue(m_MapObject->m_Color) : 0);
    // A plain box with HP 3 shows layers 0 and 1, and one with HP 1 shows none. Comparing as int
    // keeps HP 0, which gives -1, from becoming a huge unsigned limit.
    for (size_t i = 0; i < m_ListIron.size(); ++i)
        PieceArt::Show(m_ListIron[i], !colored && int(i) < m_MapObject->m_HP - 1);
}

void WoodBox::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        Pools::Spawn("EffectWoodboxWithIronBreak", transform().position(), Board::Instance()->gameObject());
        m_DestroyCalled = false;
        UpdateSprite();
        Shake();
        return;
    }
    Despawn(true, true, false);
    Pools::Despawn(gameObject());
}

void WoodBox::Shake() { PieceArt::Wobble(gameObject(), 7.5f, 0.015f); }

void WoodBox::DropIron() {
    if (m_MapObject && m_MapObject->m_HP > 0) Shake();
}

GameObject* WoodBox::MakeTemplate() {
    GameObject* root = GameObject::Create("WoodBox");
    root->SetActive(false);
    auto* box = root->AddComponent<WoodBox>();
    box->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListWoodBoxSprite", 0));
    std::vector<std::string> irons = PictureLists::Get().List("WoodBox.m_ListIron");
    if (irons.empty()) irons = {"wood_box_iron_1", "wood_box_iron_2", "wood_box_iron_3", "wood_box_iron_4"};
    for (size_t i = 0; i < irons.size(); ++i) {
        GameObject* layer = PieceArt::AddSprite(root, "Iron " + std::to_string(i + 1), irons[i], 0.01f * float(i + 1))
                                ->gameObject();
        layer->SetActive(false);
        box->m_ListIron.push_back(layer);
    }
    return root;
}
