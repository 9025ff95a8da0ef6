#include "ui/PopupMainMenu.h"

#include <string>

#include "platform/UI.h"
#include "progress/TimeRefillUnit.h"
#include "ui/UIHooks.h"

void PopupMainMenu::Start() { RefreshLives(); }

void PopupMainMenu::Update() { RefreshLives(); }

void PopupMainMenu::RefreshLives() {
    TimeRefillUnit* lives = UIHooks::Get().LifeCounter();
    if (!lives) return;
    if (m_LabelLife) m_LabelLife->text = std::to_string(lives->GetCurrentValue());
    // Minutes and seconds are enough on the home screen: a life takes a quarter of an hour.
    if (m_LabelLifeCounter) m_LabelLifeCounter->text = lives->GetTimeToNextAdd(2, "FULL").value_or("");
}
