#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Log.h"

namespace {
// Sound libraries print their own chatter to stderr while probing for a
// device (on a machine without a sound card, a dozen lines). The outcome is
// reported in one log line instead, so their stderr is muted meanwhile.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        std::fflush(stderr);
        m_Saved = dup(2);
        int null = open("/dev/null", O_WRONLY);
        if (m_Saved >= 0 && null >= 0) dup2(null, 2);
        if (null >= 0) close(null);
#endif
    }
    ~QuietStderr() {
#if defined(__unix__)
        if (m_Saved >= 0) {
            std::fflush(stderr);
            dup2(m_Saved, 2);
            close(m_Saved);
        }
#endif
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int m_Saved = -1;
};

int ToMixVolume(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }
Mix_Chunk* ChunkOf(const AudioClipRef& clip) { return clip ? static_cast<Mix_Chunk*>(clip->native) : nullptr; }
}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const std::string& folder, std::string* error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudio> a(new SdlAudio(folder));
    Uint16 format = 0;
    Mix_QuerySpec(&a->m_Frequency, &format, &a->m_Channels);
    a->m_BytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 carries the music only
    return a;
}

void SdlAudio::Install(const std::string& folder) {
    std::string error;
    if (auto a = Open(folder, &error)) {
        Audio::Set(std::move(a));
        return;
    }
    Log::Warning("audio: no sound device could be opened (" + error + "); the game plays silently");
    Audio::Set(std::make_unique<HeadlessAudio>());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    // Clips still held elsewhere outlive the device: they lose their sample data.
    for (auto& [name, clip] : m_Clips) {
        if (auto* chunk = ChunkOf(clip)) Mix_FreeChunk(chunk);
        clip->native = nullptr;
    }
    m_Clips.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipRef SdlAudio::LoadClip(const std::string& name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) return it->second;
    std::string path = m_Folder + "/" + name + ".wav";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        if (m_Missing.insert(name).second) {
            std::error_code ec;
            bool exists = std::filesystem::exists(path, ec);
            Log::Warning("audio: cannot load sound '" + name + "' from " + path + ": " +
                         (exists ? std::string(Mix_GetError()) : std::string("no such file")));
        }
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->native = chunk;
    // The chunk holds samples converted to the device's format.
    double bytesPerSecond = double(m_Frequency) * m_Channels * m_BytesPerSample;
    clip->length = bytesPerSecond > 0 ? float(double(chunk->alen) / bytesPerSecond) : 0.f;
    m_Clips[name] = clip;
    return clip;
}

void SdlAudio::PlayOneShot(const AudioClipRef& clip, float volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk || volume <= 0) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        // Every channel busy: make room for more rather than drop the effect.
        int total = Mix_AllocateChannels(-1);
        if (total < 256) {
            Mix_AllocateChannels(total * 2);
            channel = Mix_PlayChannel(-1, chunk, 0);
        }
    }
    if (channel >= 0) Mix_Volume(channel, ToMixVolume(volume));
}

void SdlAudio::StopAllEffects() {
    int total = Mix_AllocateChannels(-1);
    for (int c = 0; c < total; ++c)
        if (c != kMusicChannel) Mix_HaltChannel(c);
}

void SdlAudio::PlayMusic(const AudioClipRef& clip, bool loop, float volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return;
    m_Music = clip;
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, ToMixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::SetMusicVolume(float volume) { Mix_Volume(kMusicChannel, ToMixVolume(volume)); }

void SdlAudio::StopMusic() {
    Mix_HaltChannel(kMusicChannel);
    m_Music.reset();
}
