/*
 * Shows one picture per colour and takes the piece off the board when a move ends on a finish
 * cell. Hits do not wear it down: LostHP restores its HP. ActionEndMove decides between leaving
 * through ForceDestroyTile and completing its task on the spot.
 */
#include "pieces/DropToBot.h"

#include "board/Board.h"
#include "board/TileObject.h"
#include "pieces/BoardCalls.h"
#include "pieces/PictureLists.h"
#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"

void DropToBot::Init() {
    BoardObject::Init();
    UpdateSprite();
}

void DropToBot::UpdateSprite() {
    if (!m_MapObject) return;
    // Colour value 1 shows entry 0; value 0 gives -1, which matches no entry and hides them all.
    const int shown = EnumValue(m_MapObject->m_Color) - 1;
    for (size_t i = 0; i < m_Anims.size(); ++i) PieceArt::Show(m_Anims[i], int(i) == shown);
}

void DropToBot::LostHP() {
    if (m_MapObject) m_MapObject->m_HP = 1;
    // Cleared so that a later hit is taken as a new one.
    m_DestroyCalled = false;
}

void DropToBot::ActionEndMove() {
    Board* b = Board::Instance();
    if (!m_MapObject || !b->InGrid(m_MapObject->m_X, m_MapObject->m_Y)) {
        b->TaskCompleteEndMove();
        return;
    }
    // Fetched before Despawn, so the later ForceDestroyTile call does not depend on m_MapObject.
    Tile& tile = b->At(m_MapObject->m_X, m_MapObject->m_Y);
    const TileObject* cell = tile.tileObject;
    if (cell && cell->m_BottomType == OBJECT_BOTTOM_TYPE::DTB_FINISH &&
        cell->m_UpperType != OBJECT_UPPER_TYPE::BASKET) {
        Despawn(true, true, false);
        Pools::Despawn(gameObject());
        BoardCalls::ForceDestroyTile(b, tile);
        return;
    }
    b->TaskCompleteEndMove();
}

GameObject* DropToBot::MakeTemplate() {
    GameObject* root = GameObject::Create("DropToBot");
    root->SetActive(false);
    auto* drop = root->AddComponent<DropToBot>();
    std::vector<std::string> pictures = PictureLists::Get().List("DropToBot.m_Anims");
    // The order of either list matters, since entry i becomes the look for colour value i + 1.
    if (pictures.empty()) pictures = PictureLists::Get().List("m_ListDropSprite");
    for (size_t i = 0; i < pictures.size(); ++i) {
        GameObject* look = PieceArt::AddSprite(root, "Colour " + std::to_string(i + 1), pictures[i])->gameObject();
        look->SetActive(false);
        drop->m_Anims.push_back(look);
    }
    return root;
}
