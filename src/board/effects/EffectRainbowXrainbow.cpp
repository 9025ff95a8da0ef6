#include "board/effects/EffectRainbowXrainbow.h"

#include <algorithm>

#include "board/BoardEffects.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace {
constexpr int kRays = 6;
constexpr const char* kPartName = "Rainbow";
}  // namespace

EffectRainbowXrainbow* EffectRainbowXrainbow::Of(GameObject* effect) {
    if (!effect) return nullptr;
    if (auto* c = effect->GetComponent<EffectRainbowXrainbow>()) return c;
    return effect->AddComponent<EffectRainbowXrainbow>();
}

GameObject* EffectRainbowXrainbow::MakeRainbowPart(GameObject* parent) {
    GameObject* wheel = GameObject::Create(kPartName, parent);
    // Six long rays crossing in the middle make a twelve-armed star of
    // rainbow light; it opens from a point and fades out at the end of its show.
    for (int i = 0; i < kRays; ++i) {
        GameObject* ray = GameObject::Create("Ray", wheel);
        ray->transform.localRotation = 180.f / kRays * float(i);
        auto* s = ray->AddComponent<SpriteRenderer>();
        s->sprite = "fx_rainbow_beam";
        s->size = {11, 0.9f};
        s->color = {1, 1, 1, 0.85f};
        s->sortingLayerName = "Effect";
        s->sortingOrder = -2;
    }
    auto* open = wheel->AddComponent<EffectFlash>();
    open->fromScale = {0.05f, 0.05f, 1};
    open->toScale = {1, 1, 1};
    open->fromAlpha = 1;
    open->toAlpha = 1;
    open->duration = 0.45f;
    open->ease = Ease::OutBack;
    GameObject* core = GameObject::Create("Core", wheel);
    auto* glow = core->AddComponent<SpriteRenderer>();
    glow->sprite = "fx_glow";
    glow->size = {3, 3};
    glow->sortingLayerName = "Effect";
    glow->sortingOrder = -1;
    wheel->SetActive(false);
    return wheel;
}

void EffectRainbowXrainbow::Awake() {
    if (!m_Rainbow) m_Rainbow = gameObject()->Find(kPartName);
    if (!m_Rainbow) m_Rainbow = MakeRainbowPart(gameObject());
    // The rings and stars of the effect are over before the rainbow is: the
    // effect must wait for its full time rather than end when they are.
    if (auto* d = gameObject()->GetComponent<DestroyEffect>()) {
        d->m_EndWhenQuiet = false;
        d->m_TimeDestroy = std::max(d->m_TimeDestroy, m_TimeDestroy);
    }
}

bool EffectRainbowXrainbow::rainbowShown() const { return m_Rainbow && m_Rainbow->activeSelf(); }

void EffectRainbowXrainbow::OnEnable() {
    m_Age = 0;
    if (!m_Rainbow) return;
    m_Rainbow->transform.localRotation = 0;
    m_Rainbow->SetActive(true);
}

void EffectRainbowXrainbow::Update() {
    if (!rainbowShown()) return;
    m_Age += Time::deltaTime;
    m_Rainbow->transform.localRotation += m_TurnSpeed * Time::deltaTime;
    if (m_Age >= m_TimeDestroy) m_Rainbow->SetActive(false);
}
