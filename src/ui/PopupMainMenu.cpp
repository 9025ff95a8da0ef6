#include "ui/PopupMainMenu.h"

#include <string>

#include "platform/UI.h"
#include "progress/TimeRefillUnit.h"
#include "scenes/GameManager.h"

void PopupMainMenu::Start() {
    m_GM = GameManager::Instance();
    RefreshLives();
}

void PopupMainMenu::Update() { RefreshLives(); }

void PopupMainMenu::RefreshLives() {
    if (!m_GM) return;
    if (m_LabelLife) m_LabelLife->text = std::to_string(m_GM->GetCurrentLife());
    // Minutes and seconds are enough on the home screen: a life takes a quarter of an hour.
    if (m_LabelLifeCounter && m_GM->m_LifeRefillCounter)
        m_LabelLifeCounter->text = m_GM->m_LifeRefillCounter->GetTimeToNextAdd(2, "FULL").value_or("");
}
