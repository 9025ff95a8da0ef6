/*
 * Counts moves down on a candy and sets off its explosion at zero. Init starts the count,
 * ActionEndMove lowers it and either shakes the candy or calls CandyCooldownBoom, and the number
 * display is refreshed with each change. The hit, reshuffle and merge methods work as on a plain
 * candy, but must carry the number along with the badge.
 */
#include "pieces/CandyCooldown.h"

#include "board/Board.h"
#include "pieces/BoardCalls.h"
#include "pieces/PieceArt.h"
#include "pieces/ScoreText.h"
#include "platform/Pool.h"
#include "platform/Render.h"

using PieceArt::ColorIndex;
using PieceArt::Pic;

void CandyCooldown::Init() {
    BoardObject::Init();
    m_WillTransform = OBJECT_SPECIAL_TYPE::NONE;
    // A piece taken from the pool again still holds its old count, so it is set back to 30 here
    // and the number is redrawn to match.
    m_Cooldown = kStart;
    if (m_ScoreText) m_ScoreText->SetScore(m_Cooldown);
    UpdateSprite();
}

void CandyCooldown::UpdateSprite() {
    if (!m_MapObject) return;
    if (m_Sprite) m_Sprite->sprite = Pic("m_ListCandySprite", ColorIndex(m_MapObject->m_Color));
    PieceArt::Show(m_WhiteSprite, false);
}

void CandyCooldown::LostHP() {
    if (!m_MapObject) return;
    if (m_MapObject->m_HP != 0) {
        m_DestroyCalled = false;  // hit points to spare: the next blast hits it again
        return;
    }
    PieceArt::SetOrder(m_Sprite, 0);
    Pools::Despawn(gameObject());
    Despawn(true, true, false);
}

void CandyCooldown::Scramble(Vector2 pos) {
    BoardObject::Scramble(pos);
    PieceArt::SetLayer(m_Icon, "Effect");
    if (m_ScoreText) m_ScoreText->SetLayer("Effect", 1);
}

void CandyCooldown::ScrambleComplete() {
    BoardObject::ScrambleComplete();
    PieceArt::SetLayer(m_Icon, "Default");
    if (m_ScoreText) m_ScoreText->SetLayer("Default", 1);
}

void CandyCooldown::CreateSpecial(Vector2 pos, int numTile) {
    BoardObject::CreateSpecial(pos, numTile);
    PieceArt::SetOrder(m_Icon, 30 - numTile);
    if (m_WhiteSprite) {
        // The flash uses the candy's current picture in place of the one the template was given.
        if (m_Sprite) m_WhiteSprite->sprite = m_Sprite->sprite;
        m_WhiteSprite->SetEnabled(true);
    }
    // One above the badge, so the number stays readable: with numTile 5 the badge is at 25 and the
    // number at 26.
    if (m_ScoreText) m_ScoreText->SetLayer("Default", 31 - numTile);
    PullBackFlight(pos, kPullBack);
}

void CandyCooldown::CreateSpecialComplete() {
    PieceArt::Show(m_WhiteSprite, false);
    PieceArt::SetOrder(m_Sprite, 0);
    PieceArt::SetOrder(m_Icon, 0);
    // The resting order is 1 for the number over 0 for the badge; the flight changed both, and the
    // object is about to be pooled.
    if (m_ScoreText) m_ScoreText->SetLayer("Default", 1);
    Despawn(false, false, true);
    Pools::Despawn(gameObject());
}

void CandyCooldown::ActionEndMove() {
    Board* b = Board::Instance();
    // Lowered before the test: the first move shows 29, and the thirtieth reaches 0 and goes off
    // on that same move.
    --m_Cooldown;
    if (m_ScoreText) m_ScoreText->SetScore(m_Cooldown);
    if (m_Cooldown != 0)
        CooldownShake();
    else if (m_MapObject)
        BoardCalls::CandyCooldownBoom(b, m_MapObject->m_X, m_MapObject->m_Y);
    // Reached from both branches, so the task is completed once per call, after the explosion call
    // has returned.
    b->TaskCompleteEndMove();
}

void CandyCooldown::CooldownShake() { PieceArt::Wobble(gameObject(), 7.5f, 0.03f); }

void CandyCooldown::SuggestAnim() {
    if (!m_Overlay || !isActiveAndEnabled()) return;
    m_Suggest.Stop();
    m_Suggest = StartCoroutine(PieceArt::coHintFlash(m_Overlay), "SuggestAnim");
}

void CandyCooldown::OnDisable() {
    BoardObject::OnDisable();
    PieceArt::Show(m_Overlay, false);
    // A count-down shake cut short can leave the candy tilted, and a hint cut short can leave the
    // overlay up; both are cleared so the next use starts upright and plain.
    transform().localRotation = 0;
}

GameObject* CandyCooldown::MakeTemplate() {
    GameObject* root = GameObject::Create("CandyCooldown");
    root->SetActive(false);
    auto* candy = root->AddComponent<CandyCooldown>();
    candy->m_Sprite = PieceArt::AddOwnSprite(root, Pic("m_ListCandySprite", 0));
    const std::string& badge = Pic("CandyCooldown.m_Icon", 0);
    candy->m_Icon = PieceArt::AddSprite(root, "Icon", badge.empty() ? "candy_cooldown_base" : badge, 0.01f);
    candy->m_ScoreText = ScoreText::Create(root, 3, "Default", 1);
    candy->m_ScoreText->transform().localPosition = Vector3{0, -0.02f, -0.02f};
    candy->m_WhiteSprite = PieceArt::AddSprite(root, "White", Pic("Candy.m_WhiteSprite", 0), 0.03f);
    candy->m_WhiteSprite->SetEnabled(false);
    const std::string& hint = Pic("Candy.m_Overlay", 0);
    candy->m_Overlay = PieceArt::AddSprite(root, "Overlay", hint.empty() ? "candy_hint" : hint, 0.04f)->gameObject();
    candy->m_Overlay->SetActive(false);
    return root;
}
