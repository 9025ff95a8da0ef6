/*
 * Keeps a candy's picture, icon, white flash and hint in step with its map object. Init and
 * UpdateSprite set the resting look, while UpdateCandyIcon records and previews the special its
 * group would make. CreateSpecial and CreateSpecialComplete bracket the flight into a new special.
 * The object goes back to a pool afterwards, so draw orders are put back to 0 on the way out.
 */
#include "pieces/Candy.h"

#include "pieces/PieceArt.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using PieceArt::ColorIndex;
using PieceArt::Pic;

void Candy::Init() {
    BoardObject::Init();
    m_WillTransform = OBJECT_SPECIAL_TYPE::NONE;
    UpdateSprite();
}

void Candy::UpdateSprite() {
    if (!m_MapObject) return;
    const int c = ColorIndex(m_MapObject->m_Color);
    if (m_Sprite) m_Sprite->sprite = Pic("m_ListCandySprite", c);
    // An ordinary candy falls back to icon 0, the one for no special, but m_WillTransform is not
    // touched; a preview shows again after the next UpdateCandyIcon.
    if (m_Icon)
        m_Icon->sprite = m_MapObject->m_ID == OBJECT_ID::CANDY_CHANGE_COLOR ? Pic("m_ListSpriteChangeColor", c)
                                                                            : Pic("m_ListCandyIcon", c, 0);
    if (m_WhiteSprite) {
        const std::string& white = Pic("Candy.m_WhiteSprite", c);
        // With no white picture for this colour, the flash keeps the one it had.
        if (!white.empty()) m_WhiteSprite->sprite = white;
    }
    PieceArt::Show(m_WhiteSprite, false);
    PieceArt::Show(m_Overlay, false);
}

void Candy::LostHP() {
    if (!m_MapObject || m_MapObject->m_HP != 0) return;
    PieceArt::SetOrder(m_Sprite, 0);
    Pools::Despawn(gameObject());
    Despawn(true, true, false);
}

void Candy::Scramble(Vector2 pos) {
    BoardObject::Scramble(pos);
    PieceArt::SetLayer(m_Icon, "Effect");
}

void Candy::ScrambleComplete() {
    BoardObject::ScrambleComplete();
    PieceArt::SetLayer(m_Icon, "Default");
}

void Candy::CreateSpecial(Vector2 pos, int numTile) {
    BoardObject::CreateSpecial(pos, numTile);
    // A larger group gives a lower order: numTile 4 puts the icon at 26, numTile 6 at 24.
    PieceArt::SetOrder(m_Icon, 30 - numTile);
    PieceArt::Show(m_WhiteSprite, true);
    PullBackFlight(pos, kPullBack);
}

void Candy::CreateSpecialComplete() {
    PieceArt::Show(m_WhiteSprite, false);
    PieceArt::SetOrder(m_Sprite, 0);
    PieceArt::SetOrder(m_Icon, 0);
    Despawn(false, false, true);
    Pools::Despawn(gameObject());
}

int Candy::IconIndexOf(OBJECT_SPECIAL_TYPE type) {
    switch (type) {
        case OBJECT_SPECIAL_TYPE::NONE: return 0;
        case OBJECT_SPECIAL_TYPE::RAINBOW: return 1;
        case OBJECT_SPECIAL_TYPE::VERTICAL: return 2;
        case OBJECT_SPECIAL_TYPE::HORIZONTAL: return 3;
        case OBJECT_SPECIAL_TYPE::BOMB: return 4;
        default: return -1;
    }
}

void Candy::UpdateCandyIcon(OBJECT_SPECIAL_TYPE type) {
    // Stored before the early returns, so GetNextSpecial answers correctly even when no icon can
    // be drawn.
    m_WillTransform = type;
    if (!m_MapObject || !m_Icon) return;
    // A colour-changing candy keeps showing its change mark.
    if (m_MapObject->m_ID == OBJECT_ID::CANDY_CHANGE_COLOR) return;
    const int icon = IconIndexOf(type);
    // A type without an icon leaves the previous icon in place.
    if (icon < 0) return;
    m_Icon->sprite = Pic("m_ListCandyIcon", ColorIndex(m_MapObject->m_Color), icon);
}

void Candy::SuggestAnim() {
    if (!m_Overlay || !isActiveAndEnabled()) return;
    // Ends a flash still running, so that two do not drive the same overlay.
    m_Suggest.Stop();
    m_Suggest = StartCoroutine(PieceArt::coHintFlash(m_Overlay), "SuggestAnim");
}

void Candy::BuildParts(GameObject* root, Candy* candy) {
    candy->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListCandySprite", 0));
    candy->m_Icon = PieceArt::AddSprite(root, "Icon", Pic("m_ListCandyIcon", 0, 0), 0.01f);
    candy->m_WhiteSprite = PieceArt::AddSprite(root, "White", Pic("Candy.m_WhiteSprite", 0), 0.02f);
    candy->m_WhiteSprite->SetEnabled(false);
    const std::string& hint = Pic("Candy.m_Overlay", 0);
    candy->m_Overlay = PieceArt::AddSprite(root, "Overlay", hint.empty() ? "candy_hint" : hint, 0.03f)->gameObject();
    candy->m_Overlay->SetActive(false);
}

GameObject* Candy::MakeTemplate() {
    GameObject* root = GameObject::Create("Candy");
    root->SetActive(false);
    // BuildParts takes the component from its caller, which lets CandyChangeColor pass its own
    // subclass and get the same parts.
    BuildParts(root, root->AddComponent<Candy>());
    return root;
}
