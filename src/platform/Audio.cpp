/*
 * Records audio requests in place of playing them, and keeps the backend in use in one slot that
 * starts out as a HeadlessAudio.
 */
#include "platform/Audio.h"

AudioClipRef HeadlessAudio::LoadClip(const std::string& name) {
    for (auto& [n, len] : lengths)
        if (n == name) return std::make_shared<AudioClip>(AudioClip{name, len, nullptr});
    if (defaultLength > 0) return std::make_shared<AudioClip>(AudioClip{name, defaultLength, nullptr});
    return nullptr;
}

void HeadlessAudio::PlayOneShot(const AudioClipRef& clip, float volume) {
    if (clip) effects.push_back({clip->name, volume});
}

void HeadlessAudio::PlayMusic(const AudioClipRef& clip, bool loop, float volume) {
    if (!clip) return;
    music = clip->name;
    musicLoop = loop;
    musicVolume = volume;
}

namespace {
std::unique_ptr<IAudio>& Slot() {
    static std::unique_ptr<IAudio> audio = std::make_unique<HeadlessAudio>();
    return audio;
}
}  // namespace

IAudio& Audio::Get() { return *Slot(); }
// Replacing the backend destroys the old one, so references taken from an earlier Get become
// invalid. A null argument installs a fresh HeadlessAudio.
void Audio::Set(std::unique_ptr<IAudio> audio) {
    Slot() = audio ? std::move(audio) : std::make_unique<HeadlessAudio>();
}
