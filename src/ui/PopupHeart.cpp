/*
 * Resets the heart each time the popup is enabled and, on the first tap only, plays its ending and
 * schedules the close.
 */
#include "ui/PopupHeart.h"

#include "platform/Animation.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"
#include "ui/UIManager.h"

void PopupHeart::OnEnable() {
    clicked = false;
    if (m_Anim) m_Anim->SetAnimation(0, "idle", true);
    if (m_Heart) {
        // Undoes the 1.35 scale and zero alpha that an earlier OnClick left behind.
        m_Heart->transform.localScale = Vector3::One();
        if (auto* image = m_Heart->GetComponent<UIImage>()) image->color.a = 1;
    }
    // Must follow the reset of clicked, or OnClick would return at once.
    if (UIHooks::Get().IsAutoPlay()) OnClick();
}

void PopupHeart::OnClick() {
    if (clicked) return;
    clicked = true;
    SoundManager::Instance()->PlaySoundFx(SoundName::GainHeart);
    if (m_Anim) m_Anim->SetAnimation(0, "end", true);
    if (m_Heart) {
        Tweens::Scale(m_Heart, 1.35f, 0.5f).SetEase(Ease::OutBack);
        // Ends at 0.4 + 0.9 = 1.3 s, before coClose hides the popup at 1.5 s.
        if (auto* image = m_Heart->GetComponent<UIImage>()) Tweens::Fade(image, 0.f, 0.9f).SetDelay(0.4f);
    }
    StartCoroutine(coClose(), "coClose");
}

Co PopupHeart::coClose() {
    co_await WaitForSeconds(1.5f);
    UIManager::Instance()->HidePopup(PopupName::PopupHeart);
}
