#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <type_traits>
#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
// Sound libraries print their own chatter to stderr while probing for a
// device (on a machine without a sound card, a dozen lines). The outcome is
// reported in one log line instead, so on a terminal their stderr is muted
// meanwhile. Muting is for the player's terminal only: it silences the whole
// process, so the game's own lines written meanwhile on its other threads
// would be lost from a stderr that goes to a file or a pipe (a script, a
// test), where a few more lines do no harm.
class QuietStderr {
public:
    QuietStderr() {
#if defined(__unix__)
        Log::KeepStderr();  // the game's own lines still reach the terminal
        if (!isatty(2)) return;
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

// SDL_mixer is loaded when the device opens, not with the game: it brings its
// decoders (a dozen shared libraries) that the first frame has no use for.
// The functions keep the types the header gives them.
struct Mixer {
    decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
    decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
    decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
    decltype(&::Mix_ReserveChannels) ReserveChannels = nullptr;
    decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
    decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
    decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
    decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
    decltype(&::Mix_Volume) Volume = nullptr;
    decltype(&::Mix_Playing) Playing = nullptr;
    void* library = nullptr;  // kept loaded until the process ends
};
Mixer g_Mix;

bool LoadMixer(std::string* error) {
    if (g_Mix.library) return true;
    void* lib = nullptr;
    for (const char* name :
         {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"})
        if ((lib = SDL_LoadObject(name))) break;
    if (!lib) {
        if (error) *error = std::string("the sound library SDL2_mixer cannot be loaded: ") + SDL_GetError();
        return false;
    }
    Mixer m;
    bool complete = true;
    auto get = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_LoadFunction(lib, name));
        complete = complete && fn;
    };
    get(m.OpenAudio, "Mix_OpenAudio");
    get(m.QuerySpec, "Mix_QuerySpec");
    get(m.AllocateChannels, "Mix_AllocateChannels");
    get(m.ReserveChannels, "Mix_ReserveChannels");
    get(m.HaltChannel, "Mix_HaltChannel");
    get(m.FreeChunk, "Mix_FreeChunk");
    get(m.CloseAudio, "Mix_CloseAudio");
    get(m.LoadWAV_RW, "Mix_LoadWAV_RW");
    get(m.PlayChannelTimed, "Mix_PlayChannelTimed");
    get(m.Volume, "Mix_Volume");
    get(m.Playing, "Mix_Playing");
    if (!complete) {
        if (error) *error = "the sound library SDL2_mixer lacks a function the game uses";
        SDL_UnloadObject(lib);
        return false;
    }
    m.library = lib;
    g_Mix = m;
    return true;
}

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
    if (std::fread(head, 1, 12, f) == 12 && std::memcmp(head, "RIFF", 4) == 0 &&
        std::memcmp(head + 8, "WAVE", 4) == 0) {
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
    // Frame one draws the first picture; frame two starts opening the device
    // on another thread, and a later frame takes it in.
    self->m_OpenHook = Engine::AddHook(FramePhase::BeforeUpdate, [self] {
        if (self->m_Device == Device::Pending) {
            if (++self->m_FramesSeen < 2) return;
            self->m_Device = Device::Opening;
            // An SDL thread: SDL frees what it keeps for the thread (its
            // error text) when the thread ends.
            self->m_Opener = SDL_CreateThread(
                [](void* data) {
                    auto* audio = static_cast<SdlAudio*>(data);
                    audio->m_ProbeOpened = Probe(&audio->m_ProbeError);
                    audio->m_Probed = true;
                    return 0;
                },
                "tapfall-sound", self);
            if (!self->m_Opener) {
                self->m_ProbeOpened = Probe(&self->m_ProbeError);  // no thread to spare: open it here
                self->m_Probed = true;
            }
            return;
        }
        if (self->m_Device != Device::Opening || !self->m_Probed) return;
        self->JoinOpener();
        if (self->FinishOpening(self->m_ProbeOpened))
            Log::Info("audio: sound device open (" + std::to_string(self->m_Frequency) + " Hz, " +
                      std::to_string(self->m_Channels) + " channels)");
        else
            Log::Warning("audio: no sound device could be opened (" + self->m_ProbeError +
                         "); the game plays silently");
    });
    Audio::Set(std::move(audio));
}

bool SdlAudio::Probe(std::string* error) {
    if (!LoadMixer(error)) return false;
    // The sound libraries' chatter on stderr is muted while they probe (the
    // game's own lines meanwhile still reach its log file).
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (g_Mix.OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool SdlAudio::OpenDevice(std::string* error) {
    if (m_Device == Device::Pending) {
        m_Device = Device::Opening;
        m_ProbeOpened = Probe(&m_ProbeError);
        m_Probed = true;
    }
    if (m_Device == Device::Opening) {
        JoinOpener();
        if (!FinishOpening(m_ProbeOpened) && error) *error = m_ProbeError;
    }
    return m_Device == Device::Open;
}

void SdlAudio::JoinOpener() {
    if (m_Opener) SDL_WaitThread(m_Opener, nullptr);
    m_Opener = nullptr;
}

bool SdlAudio::FinishOpening(bool opened) {
    if (!opened) {
        m_Device = Device::Missing;
        return false;
    }
    m_Device = Device::Open;
    Uint16 format = 0;
    g_Mix.QuerySpec(&m_Frequency, &format, &m_Channels);
    m_BytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    g_Mix.AllocateChannels(kChannels);
    g_Mix.ReserveChannels(1);  // channel 0 carries the music only
    if (m_PendingMusic) {
        AudioClipRef music = std::move(m_PendingMusic);
        PlayMusic(music, m_PendingLoop, m_PendingVolume);
    }
    return true;
}

SdlAudio::~SdlAudio() {
    if (m_OpenHook) Engine::RemoveHook(m_OpenHook);
    // A device still opening is waited for, and closed if it opened.
    JoinOpener();
    if (m_Device == Device::Opening && m_Probed && m_ProbeOpened) m_Device = Device::Open;
    if (m_Device == Device::Open) g_Mix.HaltChannel(-1);
    // Clips still held elsewhere outlive the device: they lose their sample data.
    for (auto& [name, clip] : m_Clips) {
        if (auto* chunk = ChunkOf(clip)) g_Mix.FreeChunk(chunk);
        clip->native = nullptr;
    }
    m_Clips.clear();
    if (m_Device == Device::Open) {
        g_Mix.CloseAudio();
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
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? g_Mix.LoadWAV_RW(file, 1) : nullptr;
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
    int channel = g_Mix.PlayChannelTimed(-1, chunk, 0, -1);
    if (channel < 0) {
        // Every channel busy: make room for more rather than drop the effect.
        int total = g_Mix.AllocateChannels(-1);
        if (total < 256) {
            g_Mix.AllocateChannels(total * 2);
            channel = g_Mix.PlayChannelTimed(-1, chunk, 0, -1);
        }
    }
    if (channel >= 0) g_Mix.Volume(channel, ToMixVolume(volume));
}

void SdlAudio::StopAllEffects() {
    if (m_Device != Device::Open) return;
    int total = g_Mix.AllocateChannels(-1);
    for (int c = 0; c < total; ++c)
        if (c != kMusicChannel) g_Mix.HaltChannel(c);
}

void SdlAudio::PlayMusic(const AudioClipRef& clip, bool loop, float volume) {
    if (m_Device == Device::Pending || m_Device == Device::Opening) {
        m_PendingMusic = clip;
        m_PendingLoop = loop;
        m_PendingVolume = volume;
        return;
    }
    if (!EnsureLoaded(clip)) return;
    Mix_Chunk* chunk = ChunkOf(clip);
    m_Music = clip;
    g_Mix.HaltChannel(kMusicChannel);
    g_Mix.Volume(kMusicChannel, ToMixVolume(volume));
    g_Mix.PlayChannelTimed(kMusicChannel, chunk, loop ? -1 : 0, -1);
}

bool SdlAudio::MusicPlaying() const { return m_Device == Device::Open && g_Mix.Playing(kMusicChannel) != 0; }

void SdlAudio::SetMusicVolume(float volume) {
    if (m_Device == Device::Pending || m_Device == Device::Opening) m_PendingVolume = volume;
    if (m_Device == Device::Open) g_Mix.Volume(kMusicChannel, ToMixVolume(volume));
}

void SdlAudio::StopMusic() {
    m_PendingMusic.reset();
    if (m_Device == Device::Open) g_Mix.HaltChannel(kMusicChannel);
    m_Music.reset();
}
