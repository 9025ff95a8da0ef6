// Boosters on the board: the two buttons' handlers, arming, applying a
// booster to a cell, the booster cycle and its animations, and the level
// start that brings the pre-boost onto its button.
#include "board/BoosterHost.h"
#include "board/Board.h"
#include "platform/Time.h"

BoosterHost* Board::Host() const { return m_BoosterHost ? m_BoosterHost : BoosterHost::Current(); }

void Board::OnPreboost() {
    // TODO: arm or cancel the pre-boost.
}

void Board::OnBoost() {
    // TODO: arm or cancel the boost; the boost offer.
}

void Board::UseBoost(BOOSTER_TYPE type) {
    (void)type;  // TODO: the tapped cell and the booster cycle.
}

Co Board::coUseBoost(BOOSTER_TYPE type, Tile& tile) {
    (void)type, (void)tile;  // TODO: the booster cycle.
    co_return;
}

Co Board::coUseBoostAnim(BOOSTER_TYPE type, Tile& tile) {
    (void)type, (void)tile;  // TODO: the booster animations.
    co_return;
}

void Board::SetupBoost() {
    m_IsSetupBoost = false;
    StartCoroutine(coSetupBoost(), "coSetupBoost");
}

Co Board::coSetupBoost() {
    co_await WaitForSeconds(0.3f);
    CollectPreboostComp();  // TODO: the pre-boost's flight onto its button.
}

void Board::CollectBoost() {
    CollectBoostComp();  // TODO: the flying picture.
}

void Board::CollectBoostComp() {
    // TODO: the boost button shows the held boost.
}

void Board::CollectPreboostComp() {
    // TODO: the pre-boost button shows the held pre-boost.
    CheckTutorial();
}

void Board::CheckTutorial() {
    if (m_Tutorial && m_Tutorial->IsTutorial(m_CurrentLevel))
        m_DoTutorial = true;
    else
        m_IsSetupBoost = true;
}
