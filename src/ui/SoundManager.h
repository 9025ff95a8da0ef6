#pragma once
#include <functional>
#include <string>
#include <vector>

#include "pieces/SoundName.h"
#include "pieces/SoundSink.h"
#include "platform/Audio.h"
#include "platform/MonoSingleton.h"

// One entry of the sound table.
struct SoundModel {
    std::string strName;  // a label; not read
    SoundName soundName = SoundName::ButtonClick;
    AudioClipRef clip;  // none: the name stays silent
    float volume = 1;
};

// Plays the game's sound effects by name and its music. Most effects sound only
// once at a time (a second request while the clip still sounds is dropped);
// the frequent ones (lines, bombs, lightning, collecting, stars, refused taps,
// line-bomb bursts) may overlap. At start the start-up tune plays, and the
// background music loops from 9 s on. Both volumes are kept in the store.
// It is the board's sound sink while it is the instance.
class SoundManager : public MonoSingleton<SoundManager>, public SoundSink {
public:
    IAudio* source = nullptr;    // effects player
    IAudio* sourceBG = nullptr;  // music player
    AudioClipRef m_BGMusic;
    float m_BGMusicVolume = 0.5f;
    AudioClipRef m_BGMusicStartUp;
    std::vector<SoundModel> m_ListSound;
    float musicVolume = 1;
    float soundVolume = 1;
    std::vector<AudioClipRef> playingClip;  // sounding, and not allowed to start again yet

    // Fills what the scene did not: one table entry per sound name with the clip
    // of that name, the start-up tune "StartUp", the music "BGMusic"; the music
    // player is the installed audio. Registers as the board's sound sink.
    void InitInstance() override;
    // Takes the effects player, reads both volumes, then runs the start-up tune
    // and, 9 s later, the music.
    void Start() override;
    void OnDestroy() override;

    void PlaySoundFx(SoundName sn) override;
    // The first table entry of that name, or none when there is none or its clip is missing.
    const SoundModel* GetClip(SoundName sn) const;
    void PlayOneShot(const AudioClipRef& clip, float volume);
    void PlayStartUp();
    void PlayBGMusic();
    void StopBGMusic();
    // Silences every effect; each may start again at once.
    void StopAllSound();
    // The settings sliders: stored at once; the music volume changes at once.
    void SettingSound(float volume);
    void SettingMusic(float volume);
    float GetSoundVolume() const override { return soundVolume; }
    float GetMusicVolume() const { return musicVolume; }

    // Hears every effect actually started, in order (tests, the scenario runner).
    using PlayedListener = std::function<void(SoundName)>;
    static int AddPlayedListener(PlayedListener listener);
    static void RemovePlayedListener(int id);

    // Whether a name may sound over itself.
    static bool MayOverlap(SoundName sn);

private:
    Co coStartMusic();
    Co coRelease(AudioClipRef clip);
    std::vector<Coroutine> m_Releases;  // the waits that let the held clips go
    void NotifyPlayed(SoundName sn);
};

// Collects the effects started while it lives.
class SoundCapture {
public:
    SoundCapture();
    ~SoundCapture();
    SoundCapture(const SoundCapture&) = delete;
    SoundCapture& operator=(const SoundCapture&) = delete;
    std::vector<SoundName> played;
    std::vector<std::string> Names() const;

private:
    int m_Id;
};
