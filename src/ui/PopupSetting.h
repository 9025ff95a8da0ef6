#pragma once
// The settings popup: one slider for the sound effects and one for the music,
// each with a speaker or note icon that shows its muted look at 0, and the
// privacy-policy button. Opening it shows the volumes in use; moving a slider
// applies and stores its volume at once.
#include <string>

#include "platform/GameObject.h"

class Slider;
class UIImage;

class PopupSetting : public Component {
public:
    Slider* m_SliderSound = nullptr;
    Slider* m_SliderMusic = nullptr;
    // The icons beside the sliders (optional) and their two looks.
    UIImage* m_IconSound = nullptr;
    UIImage* m_IconMusic = nullptr;
    std::string m_SoundOn = "icon_sound", m_SoundOff = "icon_sound_off";
    std::string m_MusicOn = "icon_music", m_MusicOff = "icon_music_off";

    // Hooks the sliders up (once; the sliders may be set after the popup is made).
    void Start() override;
    // Shows the volumes in use.
    void OnEnable() override;

    void OnSoundChange();
    void OnMusicChange();
    // Opens the privacy-policy address of the remote settings.
    void OpenPolicy();

private:
    void Wire();
    void RefreshIcons();
    bool m_Wired = false;
};
