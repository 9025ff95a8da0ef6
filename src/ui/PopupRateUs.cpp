/*
 * Keeps one number, the stars chosen, which drives the star pictures, the send button and the
 * branch taken on sending. Rating and closing both end in Finish, but only a rating stores the
 * key, so closing leaves the question unanswered.
 */
#include "ui/PopupRateUs.h"

#include <algorithm>

#include "platform/KeyValueStore.h"
#include "platform/UI.h"
#include "progress/KeyString.h"
#include "services/Analytics.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

void PopupRateUs::OnEnable() { Choose(0); }

void PopupRateUs::Choose(int count) {
    // The limit is the number of star pictures, or 5 when there are none: with five pictures, 7
    // becomes 5 and -1 becomes 0.
    m_Chosen = std::clamp(count, 0, int(m_Stars.size() > 0 ? m_Stars.size() : 5));
    for (size_t i = 0; i < m_Stars.size(); ++i)
        if (m_Stars[i]) m_Stars[i]->sprite = int(i) < m_Chosen ? m_StarOn : m_StarOff;
    if (m_ButtonRate) {
        m_ButtonRate->interactable = m_Chosen > 0;
        // Faded until there is something to send.
        if (auto* look = m_ButtonRate->gameObject()->GetComponent<CanvasGroup>()) look->alpha = m_Chosen > 0 ? 1 : 0.5f;
    }
}

void PopupRateUs::OnRate() {
    // Holds even when no button is set to be disabled.
    if (m_Chosen <= 0) return;
    if (m_Chosen >= 5)
        FiveStar();
    else
        ForStar();
}

void PopupRateUs::FiveStar() {
    PlayerPrefs::SetInt(KeyString::KEY_RATE_US, 1);
    UIManager::Instance()->OpenStorePage();
    Analytics::LogEvent("rate_five_star");
    Finish();
}

void PopupRateUs::ForStar() {
    PlayerPrefs::SetInt(KeyString::KEY_RATE_US, 1);
    Analytics::LogEvent("rate_less_than_five_star");
    Finish();
}

void PopupRateUs::OnClose() { Finish(); }

void PopupRateUs::Finish() {
    UIManager::Instance()->HidePopup(PopupName::PopupRateUs);
    UIHooks::Get().OfferCurrentLevel();
}
