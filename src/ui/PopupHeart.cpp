#include "ui/PopupHeart.h"

#include "platform/Animation.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

void PopupHeart::OnEnable() {
    clicked = false;
    if (m_Anim) m_Anim->SetAnimation(0, "idle", true);
    if (UIHooks::Get().IsAutoPlay()) OnClick();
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
