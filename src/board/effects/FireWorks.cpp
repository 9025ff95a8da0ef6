/*
 * Runs a firework as one timed coroutine, started each time the object is enabled. coShow launches
 * the rocket, waits for it to climb, hides it and then sets off the bursts with random gaps, using
 * PlayClip for the sounds and Burst for the particles. MakeTemplate builds the hidden object with
 * a rocket and one emitter per burst. Those emitters are reused at every showing, so nothing is
 * created while the firework plays.
 */
#include "board/effects/FireWorks.h"

#include "board/BoardEffects.h"
#include "pieces/SoundSink.h"
#include "platform/Audio.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Tween.h"

namespace {

// MakeTemplate indexes this table by burst number without a bounds check, so it needs at least
// kBursts entries.
const Color kBurstColors[] = {
    {1, 0.45f, 0.45f, 1}, {1, 0.85f, 0.35f, 1}, {0.5f, 0.9f, 0.5f, 1}, {0.5f, 0.7f, 1, 1}, {0.85f, 0.55f, 1, 1}};

}  // namespace

void FireWorks::OnEnable() { StartCoroutine(coShow(), "FireWorks"); }

void FireWorks::PlayClip(const std::vector<std::string>& clips, int index) {
    // An index outside the list, which includes any index into an empty list, is silent rather
    // than an error.
    if (index < 0 || index >= int(clips.size())) return;
    IAudio& audio = Audio::Get();
    AudioClipRef clip = audio.LoadClip(clips[size_t(index)]);
    if (!clip) return;
    // Read at every play, so a changed volume applies from the next sound on.
    const float volume = SoundSink::Volume();
    audio.PlayOneShot(clip, volume);
}

void FireWorks::Burst(int index) {
    if (m_Bursts.empty()) return;
    // The remainder keeps the index valid when there are fewer emitters than bursts: with three
    // emitters, burst 4 uses emitter 1.
    ParticleEmitter* e = m_Bursts[size_t(index) % m_Bursts.size()];
    // Every burst opens somewhere around the top of the rocket's climb.
    const Vector3 top = transform().position() + Vector3{0, m_RiseHeight, 0};
    // The scatter is half as high as it is wide: the default 1.2 gives up to 1.2 units sideways
    // but 0.6 up or down.
    const Vector3 at = top + Vector3{Random::Range(-m_Spread, m_Spread), Random::Range(-m_Spread, m_Spread) * 0.5f, 0};
    e->transform().SetPosition(at);
    e->Play();
}

Co FireWorks::coShow() {
    PlayClip(riseClips, Random::Range(0, 2));
    // With no time given the wait is zero and the bursts follow the launch directly.
    const float rise = timeExplore.empty() ? 0.f : timeExplore[0];
    if (m_Rocket) {
        m_Rocket->SetActive(true);
        // The last showing left the rocket at the top of its climb, so it returns to the launch
        // point before moving again.
        m_Rocket->transform.localPosition = {0, 0, 0};
        Tweens::Move(m_Rocket, transform().position() + Vector3{0, m_RiseHeight, 0}, rise).SetEase(Ease::OutQuad);
    }
    co_await WaitForSeconds(rise);
    if (m_Rocket) m_Rocket->SetActive(false);
    for (int i = 0; i < kBursts; ++i) {
        PlayClip(explodeClips, Random::Range(0, 2));
        Burst(i);
        // No wait follows the last burst. Five bursts have four gaps, so they spread over 0.4 to
        // 1.2 s.
        if (i + 1 < kBursts) co_await WaitForSeconds(Random::Range(kMinGap, kMaxGap));
    }
}

GameObject* FireWorks::MakeTemplate(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    auto* fw = root->AddComponent<FireWorks>();

    fw->m_Rocket = GameObject::Create("Rocket", root);
    auto* head = fw->m_Rocket->AddComponent<SpriteRenderer>();
    head->sprite = "fx_spark";
    head->size = {0.5f, 0.5f};
    head->sortingLayerName = "Effect";
    head->sortingOrder = 20;
    auto* sparks = fw->m_Rocket->AddComponent<ParticleEmitter>();
    sparks->sprite = "fx_spark";
    sparks->burstCount = 0;
    sparks->rate = 40;
    sparks->loop = true;
    // Lets the SetActive call in coShow start the sparks, as nothing there calls Play on this
    // emitter.
    sparks->playOnEnable = true;
    sparks->lifetime = {0.2f, 0.45f};
    sparks->speed = {0.2f, 0.8f};
    sparks->angle = {250, 290};
    sparks->gravity = 2;
    sparks->startScale = 0.22f;
    sparks->endScale = 0;
    sparks->startColor = {1, 0.9f, 0.6f, 1};
    sparks->endColor = {1, 0.5f, 0.2f, 0};
    sparks->sortingLayerName = "Effect";
    sparks->sortingOrder = 19;
    fw->m_Rocket->SetActive(false);

    for (int i = 0; i < kBursts; ++i) {
        GameObject* b = GameObject::Create("Burst", root);
        auto* e = b->AddComponent<ParticleEmitter>();
        e->sprite = i % 2 ? "fx_star" : "fx_spark";
        e->burstCount = 28;
        e->maxParticles = 28;
        e->lifetime = {0.6f, 1.1f};
        e->speed = {1.5f, 3.2f};
        e->drag = 1.6f;
        e->gravity = 1.2f;
        e->startScale = 0.3f;
        e->endScale = 0.05f;
        e->startColor = kBurstColors[i];
        // The same colour with zero alpha, so the particles fade without changing hue.
        e->endColor = {kBurstColors[i].r, kBurstColors[i].g, kBurstColors[i].b, 0};
        e->rotationSpeed = {-180, 180};
        e->sortingLayerName = "Effect";
        e->sortingOrder = 21 + i;
        fw->m_Bursts.push_back(e);
    }
    return root;
}
