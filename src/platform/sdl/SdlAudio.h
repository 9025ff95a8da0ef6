#pragma once
// Sound on SDL_mixer: effects on any free mixer channel (many may overlap),
// music on a channel of its own looping without a gap.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Audio.h"

class SdlAudio : public IAudio {
public:
    // Opens the sound device. Returns nullptr (and sets *error) when there is none.
    static std::unique_ptr<SdlAudio> Open(const std::string& soundsFolder, std::string* error);
    // Installs SdlAudio as the game's audio, or HeadlessAudio with one log line
    // when no device opens.
    static void Install(const std::string& soundsFolder);
    ~SdlAudio() override;

    AudioClipRef LoadClip(const std::string& name) override;
    void PlayOneShot(const AudioClipRef& clip, float volume) override;
    void StopAllEffects() override;
    void PlayMusic(const AudioClipRef& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    static constexpr int kMusicChannel = 0;
    static constexpr int kChannels = 32;

private:
    explicit SdlAudio(std::string folder) : m_Folder(std::move(folder)) {}
    std::string m_Folder;
    int m_Frequency = 44100;
    int m_Channels = 2;
    int m_BytesPerSample = 2;
    std::map<std::string, AudioClipRef> m_Clips;
    std::set<std::string> m_Missing;  // names already reported
    AudioClipRef m_Music;
};
