#pragma once
// Sound on SDL_mixer: effects on any free mixer channel (many may overlap),
// music on a channel of its own looping without a gap.
//
// Nothing of it stands between the player and the first frames: the sound
// library and its decoders (a dozen shared libraries) are loaded, and the
// device (whose probing can take a tenth of a second) opened, on a thread of
// their own once the first frame is on screen; music asked for before then
// starts when it opens, and each sound file is read when it first plays (its
// length comes from the file's header).
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Audio.h"

class SdlAudio : public IAudio {
public:
    // Installs SdlAudio as the game's audio; the device starts opening at the
    // start of the second frame and plays from the frame after it is open.
    // Without a device (one log line) the game plays silently.
    static void Install(const std::string& soundsFolder);
    // Opens the device now, waiting for an opening under way. False, with
    // *error set, when there is none.
    bool OpenDevice(std::string* error = nullptr);
    ~SdlAudio() override;

    AudioClipRef LoadClip(const std::string& name) override;
    void PlayOneShot(const AudioClipRef& clip, float volume) override;
    void StopAllEffects() override;
    void PlayMusic(const AudioClipRef& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override;
    void StopMusic() override;

    // Whether the device is open (sounds play from here on), and music plays on it.
    bool DeviceOpen() const { return m_Device == Device::Open; }
    bool MusicPlaying() const;

    static constexpr int kMusicChannel = 0;
    static constexpr int kChannels = 32;

private:
    explicit SdlAudio(std::string folder) : m_Folder(std::move(folder)) {}
    // The clip's samples in the device's format, read on first use.
    bool EnsureLoaded(const AudioClipRef& clip);
    // Loads the sound library and opens the device (any thread; logs nothing).
    static bool Probe(std::string* error);
    // Takes in the outcome of the opening: the device is used from here on.
    bool FinishOpening(bool opened);
    std::string m_Folder;
    enum class Device { Pending, Opening, Open, Missing } m_Device = Device::Pending;
    void JoinOpener();
    struct SDL_Thread* m_Opener = nullptr;
    std::atomic<bool> m_Probed{false};
    bool m_ProbeOpened = false;
    std::string m_ProbeError;
    int m_OpenHook = 0;
    int m_FramesSeen = 0;
    // Music asked for before the device opened.
    AudioClipRef m_PendingMusic;
    bool m_PendingLoop = false;
    float m_PendingVolume = 1;
    int m_Frequency = 44100;
    int m_Channels = 2;
    int m_BytesPerSample = 2;
    std::map<std::string, AudioClipRef> m_Clips;
    std::set<std::string> m_Missing;  // names already reported
    AudioClipRef m_Music;
};
