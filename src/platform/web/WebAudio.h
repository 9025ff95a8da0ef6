#pragma once
// Sound in the browser through the Web Audio API: the clips are the game's
// WAV files in the packed data, decoded by the browser. Browsers start sound
// only after the first touch or key; effects asked for before then are
// skipped and the music waits for it.
#include <map>
#include <set>
#include <string>

#include "platform/Audio.h"

class WebAudio : public IAudio {
public:
    explicit WebAudio(std::string folder) : m_Folder(std::move(folder)) {}
    static void Install(const std::string& folder);

    AudioClipRef LoadClip(const std::string& name) override;
    void PlayOneShot(const AudioClipRef& clip, float volume) override;
    void StopAllEffects() override;
    void PlayMusic(const AudioClipRef& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

private:
    std::string m_Folder;
    std::map<std::string, AudioClipRef> m_Clips;
    std::set<std::string> m_Missing;
};
