/*
 * Ties the two sliders to the sound manager in both directions: opening copies its volumes into
 * the sliders, and moving a slider hands the value back. Each path ends by redrawing the icons
 * from the slider values.
 */
#include "ui/PopupSetting.h"

#include "platform/UI.h"
#include "ui/SoundManager.h"
#include "ui/UIHooks.h"

void PopupSetting::Wire() {
    // Nothing is hooked until both sliders are set; Start and OnEnable both try, and the flag
    // makes the first success the last.
    if (m_Wired || !m_SliderSound || !m_SliderMusic) return;
    m_Wired = true;
    m_SliderSound->onValueChanged = [this](float) { OnSoundChange(); };
    m_SliderMusic->onValueChanged = [this](float) { OnMusicChange(); };
}

void PopupSetting::Start() { Wire(); }

void PopupSetting::OnEnable() {
    Wire();
    SoundManager* sound = SoundManager::Instance();
    // Setting the value with notification would run OnSoundChange and store the volume just read.
    if (m_SliderSound) m_SliderSound->SetValueWithoutNotify(sound->soundVolume);
    if (m_SliderMusic) m_SliderMusic->SetValueWithoutNotify(sound->musicVolume);
    RefreshIcons();
}

void PopupSetting::OnSoundChange() {
    if (!m_SliderSound) return;
    SoundManager::Instance()->SettingSound(m_SliderSound->value);
    RefreshIcons();
}

void PopupSetting::OnMusicChange() {
    if (!m_SliderMusic) return;
    SoundManager::Instance()->SettingMusic(m_SliderMusic->value);
    RefreshIcons();
}

void PopupSetting::OpenPolicy() {
    const UIHooks& hooks = UIHooks::Get();
    hooks.OpenURL(hooks.PrivacyPolicyLink());
}

void PopupSetting::RefreshIcons() {
    if (m_IconSound && m_SliderSound) m_IconSound->sprite = m_SliderSound->value > 0 ? m_SoundOn : m_SoundOff;
    if (m_IconMusic && m_SliderMusic) m_IconMusic->sprite = m_SliderMusic->value > 0 ? m_MusicOn : m_MusicOff;
}
