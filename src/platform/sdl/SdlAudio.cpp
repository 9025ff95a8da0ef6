#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Engine.h"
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

// Seconds of sound in a WAV file, from its header: 0 when it is not one, -1
// when it cannot be opened.
float WavSeconds(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    unsigned char head[12];
    float seconds = 0;
    Uint32 byteRate = 0;
    if (std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
        unsigned char chunk[8];
        while (std::fread(chunk, 1, 8, f) == 8) {
            Uint32 size = Uint32(chunk[4]) | Uint32(chunk[5]) << 8 | Uint32(chunk[6]) << 16 | Uint32(chunk[7]) << 24;
            if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
                unsigned char fmt[16];
                if (std::fread(fmt, 1, 16, f) != 16) break;
                byteRate = Uint32(fmt[8]) | Uint32(fmt[9]) << 8 | Uint32(fmt[10]) << 16 | Uint32(fmt[11]) << 24;
                if (std::fseek(f, long(size - 16 + (size & 1)), SEEK_CUR) != 0) break;
            } else if (std::memcmp(chunk, "data", 4) == 0) {
                if (byteRate > 0) seconds = float(double(size) / double(byteRate));
                break;
            } else if (std::fseek(f, long(size + (size & 1)), SEEK_CUR) != 0) {
                break;
            }
        }
    }
    std::fclose(f);
    return seconds;
}
}  // namespace

void SdlAudio::Install(const std::string& folder) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio(folder));
    SdlAudio* self = audio.get();
    // Frame one draws the first picture; frame two opens the device.
    self->m_OpenHook = Engine::AddHook(FramePhase::BeforeUpdate, [self] {
        if (++self->m_FramesSeen < 2 || self->m_Device != Device::Pending) return;
        std::string error;
        if (!self->OpenDevice(&error))
            Log::Warning("audio: no sound device could be opened (" + error + "); the game plays silently");
    });
    Audio::Set(std::move(audio));
}

bool SdlAudio::OpenDevice(std::string* error) {
    if (m_Device != Device::Pending) return m_Device == Device::Open;
    m_Device = Device::Missing;
    {
        QuietStderr quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = SDL_GetError();
            return false;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            if (error) *error = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    m_Device = Device::Open;
    Uint16 format = 0;
    Mix_QuerySpec(&m_Frequency, &format, &m_Channels);
    m_BytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // channel 0 carries the music only
    if (m_PendingMusic) {
        AudioClipRef music = std::move(m_PendingMusic);
        PlayMusic(music, m_PendingLoop, m_PendingVolume);
    }
    return true;
}

SdlAudio::~SdlAudio() {
    if (m_OpenHook) Engine::RemoveHook(m_OpenHook);
    if (m_Device == Device::Open) Mix_HaltChannel(-1);
    // Clips still held elsewhere outlive the device: they lose their sample data.
    for (auto& [name, clip] : m_Clips) {
        if (auto* chunk = ChunkOf(clip)) Mix_FreeChunk(chunk);
        clip->native = nullptr;
    }
    m_Clips.clear();
    if (m_Device == Device::Open) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

AudioClipRef SdlAudio::LoadClip(const std::string& name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) return it->second;
    std::string path = m_Folder + "/" + name + ".wav";
    float seconds = WavSeconds(path);
    if (seconds <= 0) {
        if (m_Missing.insert(name).second)
            Log::Warning("audio: cannot load sound '" + name + "' from " + path + ": " +
                         (seconds < 0 ? std::string("no such file") : std::string("not a WAV file with sound in it")));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = seconds;
    m_Clips[name] = clip;
    return clip;
}

bool SdlAudio::EnsureLoaded(const AudioClipRef& clip) {
    if (!clip || m_Device != Device::Open) return false;
    if (clip->native) return true;
    if (m_Missing.count(clip->name)) return false;
    std::string path = m_Folder + "/" + clip->name + ".wav";
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        m_Missing.insert(clip->name);
        Log::Warning("audio: cannot load sound '" + clip->name + "' from " + path + ": " + Mix_GetError());
        return false;
    }
    clip->native = chunk;
    return true;
}

void SdlAudio::PlayOneShot(const AudioClipRef& clip, float volume) {
    if (volume <= 0 || !EnsureLoaded(clip)) return;
    Mix_Chunk* chunk = ChunkOf(clip);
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
    if (m_Device != Device::Open) return;
    int total = Mix_AllocateChannels(-1);
    for (int c = 0; c < total; ++c)
        if (c != kMusicChannel) Mix_HaltChannel(c);
}

void SdlAudio::PlayMusic(const AudioClipRef& clip, bool loop, float volume) {
    if (m_Device == Device::Pending) {
        m_PendingMusic = clip;
        m_PendingLoop = loop;
        m_PendingVolume = volume;
        return;
    }
    if (!EnsureLoaded(clip)) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    m_Music = clip;
    Mix_HaltChannel(kMusicChannel);
    Mix_Volume(kMusicChannel, ToMixVolume(volume));
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudio::SetMusicVolume(float volume) {
    if (m_Device == Device::Pending) m_PendingVolume = volume;
    if (m_Device == Device::Open) Mix_Volume(kMusicChannel, ToMixVolume(volume));
}

void SdlAudio::StopMusic() {
    m_PendingMusic.reset();
    if (m_Device == Device::Open) Mix_HaltChannel(kMusicChannel);
    m_Music.reset();
}
