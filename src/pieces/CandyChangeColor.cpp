/*
 * Gives the candy a new colour at the end of a move and fades the old look out over it.
 * ActionEndMove changes the map object and redraws at once, then hands the old colour to coChange.
 * The board's end-of-move task is completed by whichever of the two finishes the work.
 */
#include "pieces/CandyChangeColor.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceArt.h"
#include "platform/Render.h"
#include "platform/Time.h"

using PieceArt::ColorIndex;
using PieceArt::Pic;

void CandyChangeColor::ActionEndMove() {
    Board* b = Board::Instance();
    if (!m_MapObject) {
        b->TaskCompleteEndMove();
        return;
    }
    // Kept before the overwrite, because the fade still has to draw the old colour.
    const OBJECT_COLOR oldColor = m_MapObject->m_Color;
    m_MapObject->m_Color = BoardCalls::GetRandomCandyChangeCorlor(b, oldColor);
    UpdateSprite();
    // With the object inactive there is no fade to wait for, so the task is completed here.
    if (!isActiveAndEnabled()) {
        b->TaskCompleteEndMove();
        return;
    }
    StartCoroutine(coChange(oldColor), "coChangeColor");
}

void CandyChangeColor::HideChanging() {
    PieceArt::Show(m_ChangingSprite, false);
    PieceArt::Show(m_ChangingIcon, false);
}

void CandyChangeColor::OnDisable() {
    Candy::OnDisable();
    HideChanging();
}

Co CandyChangeColor::coChange(OBJECT_COLOR oldColor) {
    const int c = ColorIndex(oldColor);
    if (m_ChangingSprite) {
        m_ChangingSprite->sprite = Pic("m_ListCandySprite", c);
        // The last fade left the alpha near 0, so it must go back to 1 or the old look would start
        // out almost invisible.
        m_ChangingSprite->color.a = 1;
        m_ChangingSprite->SetEnabled(true);
    }
    if (m_ChangingIcon) {
        m_ChangingIcon->sprite = Pic("m_ListSpriteChangeColor", c);
        m_ChangingIcon->color.a = 1;
        m_ChangingIcon->SetEnabled(true);
    }
    float t = 0;
    while (true) {
        co_await NextFrame();
        t += Time::deltaTime;
        // Leaves before alpha is computed, so it stays above 0. At t = 0.05 alpha is 1 - 0.05 /
        // 0.2 = 0.75; at 0.2 or later the loop ends.
        if (t >= kFadeTime) break;
        const float alpha = 1 - t / kFadeTime;
        if (m_ChangingSprite) m_ChangingSprite->color.a = alpha;
        if (m_ChangingIcon) m_ChangingIcon->color.a = alpha;
    }
    HideChanging();
    Board::Instance()->TaskCompleteEndMove();
}

GameObject* CandyChangeColor::MakeTemplate() {
    GameObject* root = GameObject::Create("CandyChangeColor");
    root->SetActive(false);
    auto* candy = root->AddComponent<CandyChangeColor>();
    BuildParts(root, candy);
    // The old look lies over the new one while it fades.
    candy->m_ChangingSprite = PieceArt::AddSprite(root, "ChangingSprite", Pic("m_ListCandySprite", 0), 0.015f);
    candy->m_ChangingIcon = PieceArt::AddSprite(root, "ChangingIcon", Pic("m_ListSpriteChangeColor", 0), 0.018f);
    candy->HideChanging();
    return root;
}
