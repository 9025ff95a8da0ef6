/*
 * Loads clips by name and passes play requests to the page by number. LoadClip works out the
 * length from the WAV header, registers the path with the page and keeps the number it gets in the
 * clip's native pointer, from which ClipId takes it back for each play call. Both loaded clips and
 * failed names are remembered, so a name is looked up on disk once.
 */
#include "platform/web/WebAudio.h"

#include <algorithm>
#include <fstream>

#include "platform/Log.h"
#include "platform/web/WavLength.h"

extern "C" {
// library.js
int tapfall_audio_clip(const char* path);
void tapfall_audio_play(int clip, float volume);
void tapfall_audio_stop_effects();
void tapfall_audio_music(int clip, int loop, float volume);
void tapfall_audio_music_volume(float volume);
}

void WebAudio::Install(const std::string& folder) { Audio::Set(std::make_unique<WebAudio>(folder)); }

namespace {
constexpr uint64_t kHeaderBytes = 4096;  // the chunks before the sound itself
// The pointer is only a carrier for a number and must not be dereferenced. No clip gives 0, which
// the play calls drop without a message.
int ClipId(const AudioClipRef& clip) { return clip ? int(reinterpret_cast<intptr_t>(clip->native)) : 0; }
float Volume(float v) { return std::clamp(v, 0.f, 1.f); }
}  // namespace

AudioClipRef WebAudio::LoadClip(const std::string& name) {
    if (auto it = m_Clips.find(name); it != m_Clips.end()) return it->second;
    // A failed name stays failed for the life of this object, so its warning is logged once and
    // the file is not tried again.
    if (m_Missing.count(name)) return nullptr;
    const std::string path = m_Folder + "/" + name + ".wav";
    // Opened at its end so that tellg gives the file's size; the seek below goes back for the
    // header.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::string head;
    uint64_t size = 0;
    if (in) {
        size = uint64_t(in.tellg());
        head.resize(size_t(std::min<uint64_t>(size, kHeaderBytes)));
        in.seekg(0);
        in.read(head.data(), std::streamsize(head.size()));
    }
    // A file that did not open leaves the head empty and the size 0, which also gives 0 seconds,
    // so both failures share the branch below.
    float seconds = WavSeconds(head, size);
    if (seconds <= 0) {
        m_Missing.insert(name);
        Log::Warning("audio: cannot load sound '" + name + "' from " + path + ": " +
                     (in ? std::string("not a WAV file with sound in it") : std::string("no such file")));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = seconds;
    // The page decodes the file when sound may start; the clip carries its number there.
    clip->native = reinterpret_cast<void*>(intptr_t(tapfall_audio_clip(path.c_str())));
    m_Clips[name] = clip;
    return clip;
}

void WebAudio::PlayOneShot(const AudioClipRef& clip, float volume) {
    if (ClipId(clip) > 0) tapfall_audio_play(ClipId(clip), Volume(volume));
}

void WebAudio::StopAllEffects() { tapfall_audio_stop_effects(); }

void WebAudio::PlayMusic(const AudioClipRef& clip, bool loop, float volume) {
    if (ClipId(clip) > 0) tapfall_audio_music(ClipId(clip), loop ? 1 : 0, Volume(volume));
}

void WebAudio::SetMusicVolume(float volume) { tapfall_audio_music_volume(Volume(volume)); }

// PlayMusic sends only numbers above 0, which leaves 0 free to mean no music.
void WebAudio::StopMusic() { tapfall_audio_music(0, 0, 0); }
