/*
 * Plays effects by name from a table of clips, and the music through a second player. A clip that
 * may not overlap sits in playingClip while it sounds; a coroutine takes it out after its length,
 * and m_Releases holds those waits so that StopAllSound can cancel them. Effects need the player
 * that Start sets: before that nothing sounds and no listener is told. The listeners belong to no
 * instance, so they can register before a manager exists.
 */
#include "ui/SoundManager.h"

#include <algorithm>
#include <map>

#include "platform/KeyValueStore.h"
#include "platform/Sequence.h"
#include "progress/KeyString.h"

namespace {
struct Listeners {
    int nextId = 1;
    std::map<int, SoundManager::PlayedListener> byId;
};
// Made on first use and shared by the static calls, whichever manager is the instance.
Listeners& PlayedListeners() {
    static Listeners l;
    return l;
}
}  // namespace

void SoundManager::InitInstance() {
    IAudio& audio = Audio::Get();
    // A table the scene has begun is left as it is, not topped up with the missing names.
    if (m_ListSound.empty())
        for (int i = 0; i < kSoundNameCount; ++i) {
            SoundName sn = SoundName(i);
            std::string name = ToString(sn);
            m_ListSound.push_back(SoundModel{name, sn, audio.LoadClip(name), 1});
        }
    if (!m_BGMusicStartUp) m_BGMusicStartUp = audio.LoadClip("StartUp");
    if (!m_BGMusic) m_BGMusic = audio.LoadClip("BGMusic");
    if (!sourceBG) sourceBG = &audio;
    SoundSink::Set(this);
}

void SoundManager::Start() {
    source = &Audio::Get();
    // With nothing stored yet, both volumes start at 1.
    musicVolume = PlayerPrefs::GetFloat(KeyString::KEY_SETTING_MUSIC, 1);
    soundVolume = PlayerPrefs::GetFloat(KeyString::KEY_SETTING_SOUND, 1);
    StartCoroutine(coStartMusic(), "coStartMusic");
}

void SoundManager::OnDestroy() {
    playingClip.clear();
    SoundSink::Unset(this);
}

Co SoundManager::coStartMusic() {
    PlayStartUp();
    co_await WaitForSeconds(9);
    PlayBGMusic();
}

bool SoundManager::MayOverlap(SoundName sn) {
    switch (sn) {
        case SoundName::VH:
        case SoundName::Bomb:
        case SoundName::Lighting:
        case SoundName::Collect:
        case SoundName::Star:
        case SoundName::NoMatch:
        case SoundName::VH_BOMB: return true;
        default: return false;
    }
}

const SoundModel* SoundManager::GetClip(SoundName sn) const {
    // The first entry of the name decides: if its clip is missing the search ends, even when a
    // later entry has one.
    for (const SoundModel& m : m_ListSound)
        if (m.soundName == sn) return m.clip ? &m : nullptr;
    return nullptr;
}

void SoundManager::PlaySoundFx(SoundName sn) {
    const SoundModel* m = GetClip(sn);
    if (!m) return;
    float v = m->volume * soundVolume;
    AudioClipRef clip = m->clip;
    if (MayOverlap(sn)) {
        PlayOneShot(clip, v);
        if (source) NotifyPlayed(sn);
        return;
    }
    // The hold is on the clip, not the name, so two names given the same clip also keep each other
    // out.
    if (std::find(playingClip.begin(), playingClip.end(), clip) != playingClip.end()) return;
    PlayOneShot(clip, v);
    if (source) NotifyPlayed(sn);
    playingClip.push_back(clip);
    // The release needs an active object to run its coroutine; without it the clip would stay held
    // and the effect silent from then on.
    if (gameObject()->activeInHierarchy())
        m_Releases.push_back(StartCoroutine(coRelease(clip), "coRelease"));
    else
        std::erase(playingClip, clip);  // nothing could ever let it go again
}

Co SoundManager::coRelease(AudioClipRef clip) {
    co_await WaitForSeconds(clip->length);
    // Looked up again after the wait, because the list may have been cleared meanwhile.
    auto it = std::find(playingClip.begin(), playingClip.end(), clip);
    if (it != playingClip.end()) playingClip.erase(it);
    // Drops the handles of finished waits, so the list does not grow with every effect.
    std::erase_if(m_Releases, [](const Coroutine& c) { return !c.IsRunning(); });
}

void SoundManager::PlayOneShot(const AudioClipRef& clip, float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

void SoundManager::PlayStartUp() {
    if (sourceBG && m_BGMusicStartUp) sourceBG->PlayMusic(m_BGMusicStartUp, false, musicVolume);
}

void SoundManager::PlayBGMusic() {
    // The music's own share lowers it: a music volume of 0.8 with the default share of 0.5 starts
    // the loop at 0.4.
    if (sourceBG && m_BGMusic) sourceBG->PlayMusic(m_BGMusic, true, musicVolume * m_BGMusicVolume);
}

void SoundManager::StopBGMusic() {
    if (sourceBG) sourceBG->StopMusic();
}

void SoundManager::StopAllSound() {
    if (source) source->StopAllEffects();
    // Nothing sounds any more, so every effect may start again at once.
    for (Coroutine& release : m_Releases) release.Stop();
    m_Releases.clear();
    playingClip.clear();
}

void SoundManager::SettingSound(float volume) {
    soundVolume = volume;
    PlayerPrefs::SetFloat(KeyString::KEY_SETTING_SOUND, volume);
}

void SoundManager::SettingMusic(float volume) {
    musicVolume = volume;
    PlayerPrefs::SetFloat(KeyString::KEY_SETTING_MUSIC, volume);
    if (sourceBG) sourceBG->SetMusicVolume(volume);
}

int SoundManager::AddPlayedListener(PlayedListener listener) {
    Listeners& l = PlayedListeners();
    // Ids count up and are not reused, so a stale id cannot remove a newer listener.
    int id = l.nextId++;
    l.byId[id] = std::move(listener);
    return id;
}

void SoundManager::RemovePlayedListener(int id) { PlayedListeners().byId.erase(id); }

// Listeners are called in order of registration. One removed during the round is still called in
// it, since the round runs on a copy.
void SoundManager::NotifyPlayed(SoundName sn) {
    auto copy = PlayedListeners().byId;  // a listener may remove itself
    for (auto& [id, fn] : copy) fn(sn);
}

SoundCapture::SoundCapture() {
    // The listener holds this object's address, which is why a capture cannot be copied and must
    // unregister when it ends.
    m_Id = SoundManager::AddPlayedListener([this](SoundName sn) { played.push_back(sn); });
}

SoundCapture::~SoundCapture() { SoundManager::RemovePlayedListener(m_Id); }

std::vector<std::string> SoundCapture::Names() const {
    std::vector<std::string> names;
    for (SoundName sn : played) names.push_back(ToString(sn));
    return names;
}
