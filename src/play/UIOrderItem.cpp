/*
 * Draws one goal slot from its shown count: filling the slot sets the pictures and that count, and
 * each landing lowers it and switches number and tick together. The logical count is not touched
 * here, so whoever fills the slot sets it separately.
 */
#include "play/UIOrderItem.h"

#include <string>

#include "platform/UI.h"
#include "platform/UIWorld.h"
#include "ui/SoundManager.h"

void UIOrderItem::Setup(const std::string& main, const std::string& overlay, int quantity) {
    if (m_Image) {
        m_Image->sprite = main;
        m_Image->SetNativeSize();
    }
    m_QuantityText = quantity;
    RefreshLabel();
    if (m_Icon) {
        if (!overlay.empty()) {
            m_Icon->sprite = overlay;
            m_Icon->SetNativeSize();
            m_Icon->gameObject()->SetActive(true);
        } else {
            // Hides the overlay a previous goal may have left in this slot.
            m_Icon->gameObject()->SetActive(false);
        }
    }
}

void UIOrderItem::RefreshLabel() {
    const bool met = m_QuantityText <= 0;
    if (m_LabelQuantity) {
        m_LabelQuantity->text = std::to_string(m_QuantityText);
        m_LabelQuantity->gameObject()->SetActive(!met);
    }
    if (m_Tick) m_Tick->SetActive(met);
}

// May take the count below 0; the label then stays hidden and the tick stays on.
void UIOrderItem::EatText() {
    --m_QuantityText;
    RefreshLabel();
    // A slot without a landing effect is never busy: every landing sounds.
    if (!m_EffectCollect || !m_EffectCollect->activeSelf()) {
        SoundManager::Instance()->PlaySoundFx(SoundName::Collect);
        if (m_EffectCollect) m_EffectCollect->SetActive(true);
    }
}

Vector3 UIOrderItem::TargetPosition() const { return WorldPositionOf(m_Image ? m_Image->gameObject() : gameObject()); }
