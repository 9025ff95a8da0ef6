#pragma once
#include <memory>
#include <string>
#include <vector>

// A loaded sound. `length` is in seconds.
struct AudioClip {
    std::string name;
    float length = 0;
    void* native = nullptr;  // backend data (SDL_mixer chunk or music)
};
using AudioClipRef = std::shared_ptr<AudioClip>;

// What the game asks of audio: one-shot effects that may overlap, and one
// looping (or not) music track with its own volume.
class IAudio {
public:
    virtual ~IAudio() = default;
    // Looks a clip up by name in the sounds folder ("Win" -> sounds/Win.wav).
    // nullptr when there is none.
    virtual AudioClipRef LoadClip(const std::string& name) = 0;
    virtual void PlayOneShot(const AudioClipRef& clip, float volume) = 0;
    virtual void StopAllEffects() = 0;
    virtual void PlayMusic(const AudioClipRef& clip, bool loop, float volume) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual void StopMusic() = 0;
};

// Audio that only records what was asked of it: tests, tools, and the game when
// there is no sound device.
class HeadlessAudio : public IAudio {
public:
    struct Played {
        std::string clip;
        float volume;
    };
    std::vector<Played> effects;  // every one-shot, in order
    std::string music;            // the music track playing, empty when stopped
    bool musicLoop = false;
    float musicVolume = 0;
    // Clip lengths for LoadClip; a name missing here has no clip unless
    // `defaultLength` is above 0.
    std::vector<std::pair<std::string, float>> lengths;
    float defaultLength = 1.0f;

    AudioClipRef LoadClip(const std::string& name) override;
    void PlayOneShot(const AudioClipRef& clip, float volume) override;
    void StopAllEffects() override {}
    void PlayMusic(const AudioClipRef& clip, bool loop, float volume) override;
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void StopMusic() override { music.clear(); }
};

// The audio the game uses; HeadlessAudio until a backend installs itself.
class Audio {
public:
    static IAudio& Get();
    static void Set(std::unique_ptr<IAudio> audio);
};
