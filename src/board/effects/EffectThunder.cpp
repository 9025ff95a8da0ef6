/*
 * Builds a lightning effect and times its two halves. MakeTemplate assembles a hidden object from
 * a zigzag of beams, a glow, two spark trails and a DestroyEffect that limits the showing. Each
 * time the object is enabled, OnEnable restarts the clock and darkens the trails, then Update
 * counts frame time until m_HideTime and lights both at once. The bolt and glow take no part in
 * that clock, since their own EffectFlash components drive them.
 */
#include "board/effects/EffectThunder.h"

#include "board/BoardEffects.h"
#include "platform/Render.h"
#include "platform/Time.h"

namespace {

// Accepts a null trail, so an EffectThunder with one trail or none still runs.
void ShowTrail(GameObject* trail, bool on) {
    if (!trail) return;
    trail->SetActive(on);
    // A trail lights up with a fresh puff of sparks.
    if (on)
        if (auto* e = trail->GetComponent<ParticleEmitter>()) e->Play();
}

// One glowing trail along the bolt: sparks drifting up from its path.
GameObject* MakeTrail(GameObject* parent, const char* name, float x, float length) {
    GameObject* trail = GameObject::Create(name, parent);
    trail->transform.localPosition = {x, 0, 0};
    auto* e = trail->AddComponent<ParticleEmitter>();
    e->sprite = "fx_spark";
    e->burstCount = 6;
    e->rate = 30;
    e->duration = 0.4f;
    e->maxParticles = 40;
    e->lifetime = {0.25f, 0.5f};
    e->speed = {0.3f, 0.9f};
    e->angle = {60, 120};
    // Tied to the bolt's length: 3 units give a spawn radius of up to 1.5.
    e->spawnRadius = {0, length * 0.5f};
    e->startScale = 0.28f;
    e->endScale = 0;
    e->startColor = {0.8f, 0.9f, 1, 1};
    e->endColor = {0.6f, 0.7f, 1, 0};
    e->sortingLayerName = "Effect";
    e->sortingOrder = 12;
    return trail;
}

}  // namespace

bool EffectThunder::trailsShown() const {
    return (m_Trail1 && m_Trail1->activeSelf()) || (m_Trail2 && m_Trail2->activeSelf());
}

void EffectThunder::OnEnable() {
    m_Age = 0;
    m_Waiting = true;
    ShowTrail(m_Trail1, false);
    ShowTrail(m_Trail2, false);
}

void EffectThunder::Update() {
    // Once the trails are lit this stops further work. Without it Play would be called on both
    // emitters every frame.
    if (!m_Waiting) return;
    m_Age += Time::deltaTime;
    // With 0.1 s frames and the default 0.35 s, the age goes 0.1, 0.2, 0.3, 0.4, so the trails
    // light on the fourth frame.
    if (m_Age < m_HideTime) return;
    m_Waiting = false;
    ShowTrail(m_Trail1, true);
    ShowTrail(m_Trail2, true);
}

GameObject* EffectThunder::MakeTemplate(const std::string& name, float length) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    // The bolt: a zigzag of short beams from the top down, flashing out fast.
    const Vector2 points[] = {{0, 0.5f},       {0.18f, 0.28f},  {-0.1f, 0.1f},
                              {0.14f, -0.12f}, {-0.12f, -0.3f}, {0.04f, -0.5f}};
    GameObject* bolt = GameObject::Create("Bolt", root);
    // Six points give five segments, each starting where the previous one ended. The points are
    // fractions of the length: at 3 units the first segment runs from (0, 1.5) to (0.54, 0.84).
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        GameObject* seg = GameObject::Create("Segment", bolt);
        auto* l = seg->AddComponent<LineRenderer>();
        l->useWorldSpace = false;
        l->startPoint = {points[i].x * length, points[i].y * length, 0};
        l->endPoint = {points[i + 1].x * length, points[i + 1].y * length, 0};
        l->width = 0.16f;
        l->sprite = "fx_line_beam";
        l->color = {0.85f, 0.92f, 1, 1};
        l->sortingLayerName = "Effect";
        l->sortingOrder = 11;
        auto* f = seg->AddComponent<EffectFlash>();
        f->fromAlpha = 1;
        f->toAlpha = 0;
        f->duration = 0.3f;
        // Delay and fade add up to 0.35 s, the same as the default m_HideTime, so a change to one
        // may call for a change to the other.
        f->delay = 0.05f;
    }
    GameObject* flash = GameObject::Create("Flash", root);
    auto* glow = flash->AddComponent<SpriteRenderer>();
    glow->sprite = "fx_glow";
    glow->size = {length * 0.6f, length};
    glow->color = {0.75f, 0.85f, 1, 0.8f};
    glow->sortingLayerName = "Effect";
    glow->sortingOrder = 10;
    auto* gf = flash->AddComponent<EffectFlash>();
    gf->fromScale = {0.6f, 0.6f, 1};
    gf->toScale = {1.2f, 1.2f, 1};
    gf->duration = 0.25f;

    auto* thunder = root->AddComponent<EffectThunder>();
    thunder->m_Trail1 = MakeTrail(root, "Trail1", -0.08f * length, length);
    thunder->m_Trail2 = MakeTrail(root, "Trail2", 0.08f * length, length);
    auto* d = root->AddComponent<DestroyEffect>();
    d->m_TimeDestroy = 1.2f;
    // The trails are dark at first: nothing would be "playing" yet.
    d->m_EndWhenQuiet = false;
    return root;
}
