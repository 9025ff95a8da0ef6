/*
 * Fills the win or loss view, plays the win's entrance and routes the buttons. ShowResult also
 * books the win (life, level, stars), so it must run once per win. The entrance is a single
 * coroutine held in m_CoWin; it starts in ShowResult when the popup is already active, otherwise
 * in OnEnable. The ways out (next, retry, close) shrink the character, tell the hooks where to go
 * and hide the popup.
 */
#include "ui/PopupResult.h"

#include <string>

#include "play/UIStarBar.h"
#include "platform/Device.h"
#include "platform/Sequence.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "progress/GlobalConfig.h"
#include "progress/PlayerInfo.h"
#include "ui/UIAds.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

namespace {
std::string LevelText(int level) { return "LEVEL " + std::to_string(level); }

// 1234567 as "1,234,567".
std::string Grouped(int value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in 1234567 before index 1
        // (6 left) and index 4 (3 left). The i > 0 test keeps 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}
}  // namespace

void PopupResult::ShowResult(bool isWin) {
    // Read before RecordWin, which moves the current level on, so the label names the level just
    // played.
    const int level = m_PlayerInfo ? m_PlayerInfo->m_CurrentLevel : UIHooks::Get().CurrentLevel();
    if (m_LabelLevel) m_LabelLevel->text = LevelText(level);
    m_IsWin = isWin;
    // An entrance left running from an earlier result would go on switching stars on in the new
    // view.
    m_CoWin.Stop();
    if (!isWin) {
        m_StarsShown = 0;
        if (m_LabelLevel_Lose) m_LabelLevel_Lose->text = LevelText(level);
        if (m_Win) m_Win->SetActive(false);
        if (m_Lose) m_Lose->SetActive(true);
        return;
    }
    UIHooks::Get().AddLife();
    const int reached = m_StarBar ? m_StarBar->GetStar() : 0;
    if (m_PlayerInfo) m_PlayerInfo->RecordWin(reached);
    // The bar's value is one less than the stars shown: 2 shows three stars. Without a bar a win
    // shows one. RecordWin gets the value as the bar gives it.
    m_StarsShown = reached + 1;
    if (skeletonGraphic) skeletonGraphic->SetActive(false);
    if (m_Lose) m_Lose->SetActive(false);
    if (m_Win) m_Win->SetActive(true);
    if (m_LabelScore) m_LabelScore->text = Grouped(m_Score);
    for (GameObject* star : m_Stars)
        if (star) star->SetActive(false);
    if (isActiveAndEnabled()) m_CoWin = StartCoroutine(coShowWin(), "coShowWin");
}

// The running check keeps the entrance from playing twice at once; a win reopened after it has
// ended plays it again.
void PopupResult::OnEnable() {
    // Filled while closed, the win view plays its stars as it opens.
    if (m_IsWin && !m_CoWin.IsRunning()) m_CoWin = StartCoroutine(coShowWin(), "coShowWin");
}

Co PopupResult::coShowWin() {
    // The stars land one after the other, each with its own note.
    co_await WaitForSeconds(0.5f);
    if (skeletonGraphic) {
        // Set to nothing before it is switched on, so the full-size character does not flash up
        // before it grows.
        skeletonGraphic->transform.localScale = Vector3{0, 0, 1};
        skeletonGraphic->SetActive(true);
        Tweens::Scale(skeletonGraphic, skeScale, 0.45f).SetEase(Ease::OutBack);
    }
    for (int i = 0; i < m_StarsShown && i < int(m_Stars.size()); ++i) {
        // Counting the first half second, the stars land at about 0.6, 0.9 and 1.2 seconds.
        co_await WaitForSeconds(i == 0 ? 0.1f : 0.3f);
        GameObject* star = m_Stars[size_t(i)];
        if (!star) continue;
        star->transform.localScale = Vector3{2.2f, 2.2f, 1};
        star->SetActive(true);
        Tweens::Scale(star, 1.f, 0.35f).SetEase(Ease::OutBack);
    }
}

void PopupResult::SetContinue(bool enabled) {
    if (m_ButtonContinue) m_ButtonContinue->interactable = enabled;
    if (m_ButtonContinue)
        if (auto* group = m_ButtonContinue->gameObject()->GetComponent<CanvasGroup>())
            group->alpha = enabled ? 1 : 0.45f;
    if (m_LabelContinue)
        m_LabelContinue->text = enabled ? "Keep going with 8 more moves!" : "No more extra moves this time";
}

void PopupResult::SetLossReason(bool outOfMoves) {
    if (m_LabelReason) m_LabelReason->text = outOfMoves ? "OUT OF MOVES" : "LEVEL FAILED";
}

void PopupResult::ShowStarsNow() {
    // Otherwise the entrance would resume and shrink the character or hand a star its starting
    // scale again.
    m_CoWin.Stop();
    if (skeletonGraphic) {
        skeletonGraphic->transform.localScale = skeScale;
        skeletonGraphic->SetActive(true);
    }
    for (int i = 0; i < int(m_Stars.size()); ++i)
        if (GameObject* star = m_Stars[size_t(i)]) {
            star->transform.localScale = Vector3::One();
            star->SetActive(i < m_StarsShown);
        }
}

void PopupResult::ShrinkCharacter() {
    if (skeletonGraphic && skeletonGraphic->activeInHierarchy())
        Tweens::Scale(skeletonGraphic, Vector3{0, 0, 1}, 0.3f).SetEase(Ease::InBack);
}

void PopupResult::OnContinue() {
    if (Device::IsNetworkReachable())
        UIManager::Instance()->ShowRewardVideo(RewardVideoType::Continue);
    else
        UIHooks::Get().ShowNoInternet();
}

void PopupResult::OnNext() {
    ShrinkCharacter();
    UIHooks::Get().NextMapLevel();
    UIManager::Instance()->HidePopup(PopupName::PopupResult);
}

void PopupResult::OnRetry() {
    ShrinkCharacter();
    // The first argument is the win flag, as in OnClose; the second is true only for a retry.
    UIHooks::Get().OnHome(false, true);
    UIManager::Instance()->HidePopup(PopupName::PopupResult);
    UIManager::Instance()->ShowInterstitial();
}

void PopupResult::OnClose() {
    ShrinkCharacter();
    // Kept in a local, so the choice of the advertisement below rests on the result being closed,
    // whatever OnHome changes.
    const bool win = m_IsWin;
    UIHooks::Get().OnHome(win, false);
    UIManager::Instance()->HidePopup(PopupName::PopupResult);
    if (!win) UIManager::Instance()->ShowInterstitial();
}
