#include "ui/PopupHeart.h"

#include "platform/Animation.h"
#include "scenes/GameManager.h"
#include "ui/SoundManager.h"
#include "ui/UIManager.h"

void PopupHeart::OnEnable() {
    clicked = false;
    if (m_Anim) m_Anim->SetAnimation(0, "idle", true);
    if (GameManager::HasInstance() && GameManager::Instance()->IsAI) OnClick();
}

void PopupHeart::OnClick() {
    if (clicked) return;
    clicked = true;
    SoundManager::Instance()->PlaySoundFx(SoundName::GainHeart);
    if (m_Anim) m_Anim->SetAnimation(0, "end", true);
    StartCoroutine(coClose(), "coClose");
}

Co PopupHeart::coClose() {
    co_await WaitForSeconds(1.5f);
    UIManager::Instance()->HidePopup(PopupName::PopupHeart);
}
