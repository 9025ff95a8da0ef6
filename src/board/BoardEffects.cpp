/*
 * Builds the board's visual effects as inactive template objects and fills the object pools with
 * them by name. A recipe lists flashes and particle bursts, and Build turns it into one root with
 * a child per part. Once the root is active, EffectFlash animates scale and alpha while
 * DestroyEffect watches the tree and retires it when it is quiet or too old. MakeEffect picks the
 * builder for a name; the pool list and the builders share these names as plain strings, so both
 * must change together. A single flag records that the pools are filled, and an engine reset
 * clears it.
 */
#include "board/BoardEffects.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "pieces/PictureLists.h"
#include "platform/Animation.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"

#include "pieces/PiecePools.h"

// ------------------------------------------------------------ components

void DestroyEffect::OnEnable() { m_Age = 0; }

namespace {
// Whether the object or one of its shown descendants still has a live
// particle emitter or a running flash. Walks the tree in place: this is asked
// every frame of every effect, so it collects nothing.
bool AnyStillGoing(const GameObject* g) {
    for (auto& c : g->components())
        if (c->StillPlaying()) return true;  // a live particle emitter, a running flash
    // A hidden child is skipped with its whole subtree, so a part that is switched off cannot keep
    // the effect open.
    for (auto& ch : g->children())
        if (ch->activeSelf() && AnyStillGoing(ch.get())) return true;
    return false;
}
}  // namespace

bool DestroyEffect::IsPlaying() const { return AnyStillGoing(gameObject()); }

// The age limit applies even while something still plays; going quiet can only end the effect
// sooner. With m_EndWhenQuiet false the timer alone decides, which suits effects that hold a still
// picture after their animation.
void DestroyEffect::Update() {
    m_Age += Time::deltaTime;
    if (m_Age >= m_TimeDestroy || (m_EndWhenQuiet && !IsPlaying())) Finish();
}

// A pooled copy goes back to its pool for reuse. An object that no pool has spawned is merely
// hidden, and enabling it again restarts its age at 0.
void DestroyEffect::Finish() {
    if (Pools::IsSpawned(gameObject()))
        Pools::Despawn(gameObject());
    else
        gameObject()->SetActive(false);
}

void EffectFlash::OnEnable() {
    // The renderer and its color are captured once, on the first enable. Apply later writes faded
    // alphas into that same renderer, so capturing again on reuse would take the end of the last
    // run as the base: after a fade to 0 the flash would stay invisible.
    if (!m_Renderer) {
        m_Renderer = gameObject()->GetComponent<Renderer>();
        if (m_Renderer) m_Color = m_Renderer->color;
    }
    m_Time = 0;
    // Applied at once so that a reused copy shows its starting scale and alpha rather than the
    // final look of its previous run until the next Update.
    Apply();
}

void EffectFlash::Update() {
    m_Time += Time::deltaTime;
    Apply();
}

// Sets the look purely from m_Time, so it can be called repeatedly without drift. Both OnEnable
// and Update go through it.
void EffectFlash::Apply() {
    // Progress is held at 0 until the delay has passed, so a delayed flash waits in its starting
    // look. With delay 0.12 and duration 0.6, a time of 0.42 gives 0.5. A duration of 0 or less
    // avoids the division and jumps from start to end when the delay is reached.
    float t = duration > 0 ? std::clamp((m_Time - delay) / duration, 0.f, 1.f) : (m_Time >= delay ? 1.f : 0.f);
    float e = Easing::Evaluate(ease, t);
    transform().localScale = Vector3::Lerp(fromScale, toScale, e);
    if (m_Renderer) {
        Color c = m_Color;
        // The fade scales the base alpha instead of replacing it: a base of 0.9 halfway from 1 to
        // 0 gives 0.45.
        c.a = m_Color.a * Mathf::Lerp(fromAlpha, toAlpha, e);
        m_Renderer->color = c;
    }
}

// --------------------------------------------------------------- recipes

namespace {
constexpr const char* kLayer = "Effect";

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative, hence the cast.
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// The order matters where the list is walked by index: EffectRainbowxRainbow staggers its rings in
// this sequence.
const OBJECT_COLOR kColors[] = {OBJECT_COLOR::BLUE,   OBJECT_COLOR::GREEN, OBJECT_COLOR::ORANGE,
                                OBJECT_COLOR::PURPLE, OBJECT_COLOR::RED,   OBJECT_COLOR::YELLOW};

// The list index is the color's enum value less one, so value 1 reads entry 0. An empty entry
// falls back to a name built from the lowercased enum name, for example "fx_shard_" followed by
// "blue".
std::string Shard(OBJECT_COLOR c) {
    const std::string& listed = PictureLists::Get().At("fx_shards", EnumValue(c) - 1);
    return listed.empty() ? "fx_shard_" + Lower(EnumName(c)) : listed;
}

// A burst of particles.
struct Burst {
    std::string sprite;
    int count = 10;
    // The Vector2 fields here are low and high ends of a range, not directions. Angles are in
    // degrees, with 90 along a column, as LineBlast uses them.
    Vector2 lifetime{0.35f, 0.6f};
    Vector2 speed{2, 4};
    Vector2 angle{0, 360};
    float gravity = 0;
    float drag = 0;
    float startScale = 0.3f;
    float endScale = 0.1f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    Vector2 spin{0, 0};
    Vector2 radius{0, 0.15f};
};

// A picture that grows and fades.
struct Flash {
    std::string sprite;
    // Base size, which the animated scale multiplies: a picture 10 wide that starts at scale 0.3
    // first shows 3 wide.
    Vector2 size{1, 1};
    Color color = Color::White();
    Vector2 fromScale{0.5f, 0.5f};
    Vector2 toScale{1.5f, 1.5f};
    float fromAlpha = 1;
    float toAlpha = 0;
    float duration = 0.3f;
    float delay = 0;
    float rotation = 0;
    Ease ease = Ease::OutQuad;
};

struct Recipe {
    // Upper limit in seconds. With endWhenQuiet left true, an effect whose parts finish in 0.65
    // seconds goes back well before these 3.
    float timeDestroy = 3;
    bool endWhenQuiet = true;
    std::vector<Flash> flashes;
    std::vector<Burst> bursts;
};

// Turns a recipe into a template and returns it still inactive. Callers may go on adding children
// to the root, as MakeNoMove does with its text.
GameObject* Build(const std::string& name, const Recipe& r) {
    GameObject* root = GameObject::Create(name);
    // Switched off before any part is attached, so the parts are configured while the root is
    // inactive. EffectFlash takes its base color when enabled, and the emitters are set to play on
    // enable, so both need their fields filled first.
    root->SetActive(false);
    int order = 0;
    for (const Flash& f : r.flashes) {
        GameObject* g = GameObject::Create("Flash", root);
        g->transform.localRotation = f.rotation;
        auto* sprite = g->AddComponent<SpriteRenderer>();
        sprite->sprite = f.sprite;
        sprite->size = f.size;
        sprite->color = f.color;
        sprite->sortingLayerName = kLayer;
        // One counter runs through flashes and bursts, so later flashes in a recipe are ordered
        // above earlier ones.
        sprite->sortingOrder = order++;
        auto* flash = g->AddComponent<EffectFlash>();
        flash->fromScale = {f.fromScale.x, f.fromScale.y, 1};
        flash->toScale = {f.toScale.x, f.toScale.y, 1};
        flash->fromAlpha = f.fromAlpha;
        flash->toAlpha = f.toAlpha;
        flash->duration = f.duration;
        flash->delay = f.delay;
        flash->ease = f.ease;
    }
    for (const Burst& b : r.bursts) {
        GameObject* g = GameObject::Create("Burst", root);
        auto* e = g->AddComponent<ParticleEmitter>();
        e->sprite = b.sprite;
        e->burstCount = b.count;
        // Room for the entire burst at once, and at least one slot even if a recipe asks for no
        // particles.
        e->maxParticles = std::max(b.count, 1);
        e->playOnEnable = true;
        e->lifetime = b.lifetime;
        e->speed = b.speed;
        e->angle = b.angle;
        e->gravity = b.gravity;
        e->drag = b.drag;
        e->startScale = b.startScale;
        e->endScale = b.endScale;
        e->startColor = b.startColor;
        e->endColor = b.endColor;
        e->rotationSpeed = b.spin;
        e->spawnRadius = b.radius;
        e->sortingLayerName = kLayer;
        // The counter continues from the flashes and 10 is added, which puts bursts above them:
        // after two flashes the first burst gets 12.
        e->sortingOrder = 10 + order++;
    }
    // Placed on the root because its check for running parts starts at its own object and walks
    // down; on a child it would miss the siblings.
    auto* d = root->AddComponent<DestroyEffect>();
    d->m_TimeDestroy = r.timeDestroy;
    d->m_EndWhenQuiet = r.endWhenQuiet;
    return root;
}

// Replaces the alpha rather than multiplying it, so whatever alpha the given color had is dropped.
Color Tint(Color c, float alpha = 1) { return {c.r, c.g, c.b, alpha}; }

Burst Sparks(int count, Vector2 speed = {1, 2.5f}) {
    Burst b;
    b.sprite = "fx_spark";
    b.count = count;
    b.speed = speed;
    b.lifetime = {0.2f, 0.4f};
    b.startScale = 0.35f;
    b.endScale = 0;
    b.drag = 2;
    return b;
}

Burst Stars(int count, Vector2 speed = {1.5f, 3}) {
    Burst b;
    b.sprite = "fx_star";
    b.count = count;
    b.speed = speed;
    b.lifetime = {0.4f, 0.7f};
    b.startScale = 0.3f;
    b.endScale = 0.05f;
    b.drag = 1.5f;
    b.spin = {-240, 240};
    return b;
}

// Falling, spinning pieces. The end scale follows the start scale, so 0.5 shrinks to 0.2. Callers
// that want floating pieces override gravity, speed or spin on the returned copy.
Burst Debris(const std::string& sprite, int count, Color tint = Color::White(), float scale = 0.26f) {
    Burst b;
    b.sprite = sprite;
    b.count = count;
    b.speed = {2, 4.5f};
    b.lifetime = {0.4f, 0.65f};
    b.gravity = 9;
    b.startScale = scale;
    b.endScale = scale * 0.4f;
    b.startColor = tint;
    // Ends on the same tint with zero alpha. The default end color is transparent white, which
    // would pull tinted pieces toward white as they fade.
    b.endColor = Tint(tint, 0);
    b.spin = {-540, 540};
    return b;
}

// Strength comes from the alpha argument, since Tint discards the alpha of the color passed in.
// Ring below differs: it keeps the alpha of its color.
Flash Glow(Color c, float from, float to, float duration = 0.25f, float alpha = 0.9f) {
    Flash f;
    f.sprite = "fx_glow";
    f.color = Tint(c, alpha);
    f.fromScale = {from, from};
    f.toScale = {to, to};
    f.duration = duration;
    return f;
}

Flash Ring(Color c, float from, float to, float duration, float delay = 0) {
    Flash f;
    f.sprite = "fx_shockwave";
    f.size = {1, 1};
    f.color = c;
    f.fromScale = {from, from};
    f.toScale = {to, to};
    f.duration = duration;
    f.delay = delay;
    return f;
}

// A line clearer's beam along its column (vertical) or row.
Recipe LineBlast(bool vertical) {
    Recipe r;
    Flash beam;
    beam.sprite = "fx_line_beam";
    beam.size = {10, 0.6f};
    beam.rotation = vertical ? 90.f : 0.f;
    // The beam lengthens while it thins: from 3 by 0.84 to 10 by 0.12 once these scales are
    // applied to its size.
    beam.fromScale = {0.3f, 1.4f};
    beam.toScale = {1.0f, 0.2f};
    beam.duration = 0.4f;
    beam.ease = Ease::OutCubic;
    r.flashes.push_back(beam);
    r.flashes.push_back(Glow(Color::White(), 0.4f, 1.4f, 0.2f));
    Burst streaks = Sparks(14, {5, 10});
    streaks.angle = vertical ? Vector2{80, 100} : Vector2{-10, 10};
    // Copied after the angle is set, then turned by half a circle, so sparks leave both ways: 80
    // to 100 and 260 to 280 degrees for a column, -10 to 10 and 170 to 190 for a row.
    Burst back = streaks;
    back.angle = {streaks.angle.x + 180, streaks.angle.y + 180};
    r.bursts = {streaks, back};
    return r;
}

// The table of effects: name -> (copies prepared, builder).
const std::vector<std::pair<std::string, int>>& Order() {
    static const std::vector<std::pair<std::string, int>> order = [] {
        std::vector<std::pair<std::string, int>> o;
        for (OBJECT_COLOR c : kColors) o.emplace_back("CANDY_" + std::string(EnumName(c)), 10);
        o.insert(o.end(), {{"EffectBomb", 10},
                           {"EffectBombxBomb", 10},
                           {"EffectRainbow", 2},
                           {"EffectRainbowxRainbow", 2},
                           {"EffectRainbowBreak", 2},
                           {"EffectRainbowLine", 20},
                           {"EffectCloudBreak", 10},
                           {"EffectCreateCloud", 1},
                           {"EffectBalloonBreak", 20},
                           {"EffectIronBoxBreak", 5},
                           {"EffectWoodboxBreak", 10},
                           {"EffectWoodboxWithIronBreak", 10}});
        for (OBJECT_COLOR c : kColors) o.emplace_back("EffectWoodboxBreak" + std::string(EnumName(c)), 5);
        o.insert(o.end(), {{"EffectV", 10},
                           {"EffectH", 10},
                           {"EffectBubble", 20},
                           {"EffectBasket", 10},
                           {"EffectBeerBox", 10},
                           {"EffectTransform", 5},
                           {"EffectTransform1", 2},
                           {"EffectOwl", 2},
                           {"EffectNoMove", 1},
                           {"RainbowCombine", 3},
                           {"StarCollect", 6},
                           {"StarCollectEffect", 6},
                           {"EffectCandleBreak", 5}});
        return o;
    }();
    return order;
}

// Gets no DestroyEffect, so it does not retire itself: the code that spawns it has to end it. The
// beam's end points are not set here either.
GameObject* MakeRainbowLine(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    auto* line = root->AddComponent<LineRenderer>();
    line->sprite = "fx_rainbow_beam";
    line->width = 0.3f;
    line->sortingLayerName = kLayer;
    line->sortingOrder = 5;
    // The glows are ordered one above the beam, so they cover its two ends.
    for (const char* end : {"Start", "End"}) {
        GameObject* g = GameObject::Create(end, root);
        auto* s = g->AddComponent<SpriteRenderer>();
        s->sprite = "fx_glow";
        s->size = {0.6f, 0.6f};
        s->sortingLayerName = kLayer;
        s->sortingOrder = 6;
    }
    return root;
}

GameObject* MakeNoMove(const std::string& name) {
    Recipe r;
    r.timeDestroy = 1.8f;
    // The glow is over after 0.6 seconds and the text after 0.35, so ending when quiet would
    // remove the message before it could be read. The timer keeps it for the full 1.8 seconds.
    r.endWhenQuiet = false;
    r.flashes.push_back(Glow({0.55f, 0.75f, 1}, 2, 6, 0.6f, 0.7f));
    GameObject* root = Build(name, r);
    GameObject* text = GameObject::Create("Text", root);
    auto* t = text->AddComponent<TextRenderer>();
    t->text = "No more moves!";
    t->fontSize = 0.9f;
    t->bold = true;
    t->color = {1, 0.97f, 0.8f, 1};
    t->outlineColor = {0.25f, 0.1f, 0.4f, 1};
    t->sortingLayerName = kLayer;
    t->sortingOrder = 30;
    // Build has finished with its own flashes by now, so the text gets its animation by hand. It
    // ends at alpha 1 and stays readable until the root retires.
    auto* f = text->AddComponent<EffectFlash>();
    f->fromScale = {0.4f, 0.4f, 1};
    f->toScale = {1, 1, 1};
    f->fromAlpha = 0;
    f->toAlpha = 1;
    f->duration = 0.35f;
    f->ease = Ease::OutBack;
    return root;
}

// Matches the whole name, so "EffectWoodboxBreak" without a color passes the loop and reaches its
// own branch further down. Colored names return from inside the loop.
GameObject* MakeRecipe(const std::string& name) {
    Recipe r;
    for (OBJECT_COLOR c : kColors) {
        std::string colour(EnumName(c));
        Color tint = EffectColor(c);
        if (name == "CANDY_" + colour) {
            r.flashes.push_back(Glow(tint, 0.4f, 1.4f));
            Burst shards = Debris(Shard(c), 10);
            r.bursts = {shards, Sparks(5)};
            return Build(name, r);
        }
        if (name == "EffectWoodboxBreak" + colour) {
            r.bursts = {Debris("fx_wood_splinter", 8, Color::White(), 0.3f), Debris(Shard(c), 6)};
            r.flashes.push_back(Glow(tint, 0.5f, 1.3f, 0.2f, 0.6f));
            return Build(name, r);
        }
    }
    const Color warm{1, 0.85f, 0.5f, 1};
    if (name == "EffectBomb") {
        r.flashes = {Glow(warm, 0.6f, 2.6f, 0.35f, 1), Ring(Color::White(), 0.5f, 3.2f, 0.45f)};
        r.bursts = {Sparks(18, {3, 6}), Stars(6)};
    } else if (name == "EffectBombxBomb") {
        r.flashes = {Glow(warm, 1, 5, 0.5f, 1), Ring(Color::White(), 0.8f, 7.5f, 0.7f),
                     Ring({1, 0.8f, 0.4f, 1}, 0.5f, 5, 0.6f, 0.12f)};
        r.bursts = {Sparks(36, {4, 9}), Stars(12, {2, 5})};
    } else if (name == "EffectRainbow") {
        r.timeDestroy = 3;
        // The body picture settles at full alpha after 0.25 seconds and then stands still. Ending
        // when quiet would take it away early, so it stays until the timer runs out.
        r.endWhenQuiet = false;
        Flash body;
        body.sprite = PictureLists::Get().At("m_ListSpecialCandySprite", 9);
        // Falls back to a fixed sprite name when the picture list has no entry at this index.
        // MakeCombineBurst uses the same index and fallback, so the two show the same rainbow.
        if (body.sprite.empty()) body.sprite = "special_rainbow";
        body.fromScale = {0.6f, 0.6f};
        body.toScale = {1, 1};
        body.toAlpha = 1;
        body.duration = 0.25f;
        body.ease = Ease::OutBack;
        r.flashes = {Glow(Color::White(), 0.8f, 1.6f, 0.4f, 0.7f), body};
        r.bursts = {Stars(8, {0.8f, 1.6f})};
    } else if (name == "EffectRainbowxRainbow") {
        r.timeDestroy = 2.4f;
        // Rings start 0.15 seconds apart. The sixth waits 0.75 and runs 0.9, finishing at 1.65,
        // inside the 2.4 second limit.
        for (size_t i = 0; i < std::size(kColors); ++i)
            r.flashes.push_back(Ring(EffectColor(kColors[i]), 0.6f, 9, 0.9f, 0.15f * float(i)));
        r.flashes.push_back(Glow(Color::White(), 1, 8, 1.2f, 0.8f));
        r.bursts = {Stars(24, {3, 7})};
    } else if (name == "EffectRainbowBreak") {
        r.flashes = {Glow(Color::White(), 0.6f, 2.2f, 0.4f, 1)};
        // Three shards per color, 18 in total, as separate bursts because a burst carries a single
        // sprite.
        for (OBJECT_COLOR c : kColors) r.bursts.push_back(Debris(Shard(c), 3));
        r.bursts.push_back(Stars(8));
    } else if (name == "EffectCloudBreak") {
        Burst puffs = Debris("fx_cloud_puff", 6, Color::White(), 0.5f);
        // Debris comes with a fall and a fast spin; clearing gravity and slowing the rest makes
        // the puffs drift while the flakes still sink.
        puffs.gravity = 0;
        puffs.speed = {0.8f, 1.8f};
        puffs.drag = 1.5f;
        puffs.spin = {-60, 60};
        Burst flakes = Debris("fx_snowflake", 10, Color::White(), 0.25f);
        flakes.gravity = 2;
        r.bursts = {puffs, flakes};
    } else if (name == "EffectCreateCloud") {
        Flash puff;
        puff.sprite = "fx_cloud_puff";
        puff.size = {1.2f, 1.2f};
        puff.fromScale = {0.2f, 0.2f};
        puff.toScale = {1.2f, 1.2f};
        puff.fromAlpha = 1;
        puff.toAlpha = 0;
        puff.duration = 0.5f;
        Burst flakes = Debris("fx_snowflake", 8, Color::White(), 0.22f);
        flakes.gravity = 1.5f;
        flakes.speed = {0.8f, 2};
        r.flashes = {puff};
        r.bursts = {flakes};
    } else if (name == "EffectBalloonBreak") {
        r.bursts = {Debris("fx_balloon_bit", 8), Sparks(4)};
        r.flashes = {Glow(Color::White(), 0.4f, 1.2f, 0.18f, 0.6f)};
    } else if (name == "EffectBeerBox") {
        r.bursts = {Debris("fx_balloon_bit", 6, {1, 0.95f, 0.88f, 1}), Debris("fx_droplet", 6, Color::White(), 0.18f)};
        r.flashes = {Glow({1, 0.95f, 0.85f, 1}, 0.4f, 1.2f, 0.18f, 0.5f)};
    } else if (name == "EffectIronBoxBreak") {
        r.bursts = {Debris("fx_iron_bit", 10, Color::White(), 0.22f), Sparks(6, {2, 4})};
        r.flashes = {Glow({0.8f, 0.9f, 1, 1}, 0.5f, 1.4f, 0.2f, 0.6f)};
    } else if (name == "EffectWoodboxBreak") {
        r.bursts = {Debris("fx_wood_splinter", 10, Color::White(), 0.32f)};
    } else if (name == "EffectWoodboxWithIronBreak") {
        r.bursts = {Debris("fx_iron_bit", 6, Color::White(), 0.2f), Debris("fx_wood_splinter", 4), Sparks(6)};
    } else if (name == "EffectV" || name == "EffectH") {
        // Assigns a complete recipe over the empty one, so anything set on r before this would be
        // lost.
        r = LineBlast(name == "EffectV");
    } else if (name == "EffectBubble") {
        Burst drops = Debris("fx_droplet", 10, Color::White(), 0.2f);
        drops.gravity = 5;
        drops.speed = {1.5f, 3};
        drops.spin = {0, 0};
        r.bursts = {drops};
        r.flashes = {Ring({0.75f, 0.92f, 1, 0.9f}, 0.7f, 1.3f, 0.22f)};
    } else if (name == "EffectBasket") {
        r.bursts = {Debris("fx_wood_splinter", 8, {1, 0.85f, 0.6f, 1}, 0.26f)};
    } else if (name == "EffectTransform") {
        r.flashes = {Glow({0.85f, 0.7f, 1, 1}, 0.3f, 1.8f, 0.35f, 1)};
        r.bursts = {Stars(8), Sparks(8, {1.5f, 3})};
    } else if (name == "EffectTransform1") {
        r.flashes = {Glow({1, 0.9f, 0.5f, 1}, 0.3f, 1.6f, 0.3f, 1)};
        r.bursts = {Stars(6)};
    } else if (name == "EffectOwl") {
        Burst puffs = Debris("fx_cloud_puff", 6, {0.85f, 0.8f, 1, 1}, 0.45f);
        // The sign is opposite to that of ordinary debris, so these puffs are pulled the other
        // way.
        puffs.gravity = -1;
        puffs.speed = {0.6f, 1.4f};
        r.bursts = {puffs, Sparks(6)};
    } else if (name == "StarCollectEffect") {
        r.flashes = {Glow({1, 0.85f, 0.3f, 1}, 0.3f, 1.5f, 0.3f, 1)};
        r.bursts = {Stars(10, {1.5f, 3.5f})};
    } else if (name == "EffectCandleBreak") {
        Burst flame = Sparks(6, {1, 2});
        // A 60 degree cone centered on 90 keeps the sparks around the vertical instead of spraying
        // all round.
        flame.angle = {60, 120};
        flame.startColor = {1, 0.8f, 0.4f, 1};
        r.bursts = {Debris("fx_wax_drop", 10, Color::White(), 0.2f), flame};
        r.flashes = {Glow({1, 0.7f, 0.3f, 1}, 0.4f, 1.3f, 0.25f, 0.8f)};
    } else {
        // An unknown name gives null before any object is created, so nothing is left behind.
        return nullptr;
    }
    return Build(name, r);
}

// Returns a reference, so the same function serves to read and to set the flag.
bool& PoolsReadyFlag() {
    static bool ready = false;
    // A static initializer runs once, so the reset hook is registered a single time, on the first
    // call, however often the flag is used. After a reset the flag is false until
    // PrepareBoardPools runs again.
    static const bool installed = [] {
        Engine::AddResetHook([] { PoolsReadyFlag() = false; });
        return true;
    }();
    (void)installed;
    return ready;
}
}  // namespace

// Effect tints, lighter than pure hues. A value outside the six colors gives white, which leaves a
// sprite's own colors unchanged when multiplied.
Color EffectColor(OBJECT_COLOR color) {
    switch (color) {
        case OBJECT_COLOR::BLUE: return {0.35f, 0.62f, 1, 1};
        case OBJECT_COLOR::GREEN: return {0.4f, 0.9f, 0.45f, 1};
        case OBJECT_COLOR::ORANGE: return {1, 0.62f, 0.22f, 1};
        case OBJECT_COLOR::PURPLE: return {0.72f, 0.45f, 1, 1};
        case OBJECT_COLOR::RED: return {1, 0.33f, 0.38f, 1};
        case OBJECT_COLOR::YELLOW: return {1, 0.9f, 0.3f, 1};
        default: return Color::White();
    }
}

// Copies the internal table into the public type once; later calls return the same vector, so
// callers may keep the reference.
const std::vector<EffectPoolSize>& EffectPoolSizes() {
    static const std::vector<EffectPoolSize> sizes = [] {
        std::vector<EffectPoolSize> out;
        for (auto& [name, count] : Order()) out.push_back({name, count});
        return out;
    }();
    return sizes;
}

// Driven by a skeleton animation in place of EffectFlash, and without a DestroyEffect, so the
// spawning code must play "explode" and retire the object. The child names are also the track
// names in the clip and must be renamed together.
GameObject* MakeCombineBurst(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->SetActive(false);
    GameObject* glow = GameObject::Create("Glow", root);
    auto* g = glow->AddComponent<SpriteRenderer>();
    g->sprite = "fx_glow";
    g->size = {2, 2};
    g->sortingLayerName = kLayer;
    g->sortingOrder = 8;
    GameObject* core = GameObject::Create("Core", root);
    // No sprite is given here, because the chosen skin supplies the core's picture.
    auto* c = core->AddComponent<SpriteRenderer>();
    c->size = {1, 1};
    c->sortingLayerName = kLayer;
    c->sortingOrder = 9;
    GameObject* ring = GameObject::Create("Ring", root);
    auto* r = ring->AddComponent<SpriteRenderer>();
    r->sprite = "fx_shockwave";
    r->size = {1, 1};
    r->sortingLayerName = kLayer;
    r->sortingOrder = 10;

    // One animation, "explode": the core swells and spins, the glow and the
    // ring spread out and fade. Skins choose the core's picture.
    auto set = std::make_shared<AnimationSet>();
    set->name = name;
    AnimationClip& explode = set->AddClip("explode");
    // Times are in seconds and the last keys sit at 0.8. The core stays opaque until 0.6 and fades
    // over the final 0.2. The ring begins transparent and reaches full alpha at 0.2, just as its
    // growth from 0.3 to 4 starts.
    explode.Scale("Core", 0, {0.6f, 0.6f}, Ease::OutBack)
        .Scale("Core", 0.35f, {1.4f, 1.4f}, Ease::InQuad)
        .Scale("Core", 0.8f, {0.2f, 0.2f})
        .Rotation("Core", 0, 0)
        .Rotation("Core", 0.8f, 360)
        .Alpha("Core", 0, 1)
        .Alpha("Core", 0.6f, 1)
        .Alpha("Core", 0.8f, 0)
        .Scale("Glow", 0, {0.4f, 0.4f})
        .Scale("Glow", 0.5f, {2.5f, 2.5f})
        .Alpha("Glow", 0, 0.9f)
        .Alpha("Glow", 0.8f, 0)
        .Scale("Ring", 0.2f, {0.3f, 0.3f}, Ease::OutCubic)
        .Scale("Ring", 0.8f, {4, 4})
        .Alpha("Ring", 0, 0)
        .Alpha("Ring", 0.2f, 1)
        .Alpha("Ring", 0.8f, 0);
    const std::string rainbow = PictureLists::Get().At("m_ListSpecialCandySprite", 9);
    set->AddSkin("default").Attach("Core", rainbow.empty() ? "special_rainbow" : rainbow);
    set->AddSkin("rainbow").Attach("Core", rainbow.empty() ? "special_rainbow" : rainbow);
    for (OBJECT_COLOR col : kColors) {
        std::string skin = Lower(EnumName(col));
        // Here the color's enum value is shifted up by 2, unlike the shard list, where it is
        // shifted down by 1: value 1 reads entry 3. An empty entry falls back to a name ending in
        // the skin's lowercase color.
        std::string picture = PictureLists::Get().At("m_ListSpecialCandySprite", 2 + EnumValue(col));
        set->AddSkin(skin).Attach("Core", picture.empty() ? "special_rainbow_" + skin : picture);
    }
    auto* anim = root->AddComponent<SkeletonAnimation>();
    anim->SetSkeletonData(set);
    return root;
}

// Order decides who wins. The rainbow line and the combine burst are fixed here, but a registered
// flight template takes precedence over the no-move message and over a recipe of the same name.
// What none of them knows comes back as null.
GameObject* MakeEffect(const std::string& name) {
    if (name == "EffectRainbowLine") return MakeRainbowLine(name);
    if (name == "RainbowCombine") return MakeCombineBurst(name);
    if (Pools::Factory flight = FlightTemplate(name)) return flight();
    if (name == "EffectNoMove") return MakeNoMove(name);
    return MakeRecipe(name);
}

// StarCollect has no recipe, so without a flight template its factory would produce null; skipping
// it leaves that name unprepared in this pass.
void PrepareEffectPools() {
    for (const EffectPoolSize& e : EffectPoolSizes()) {
        // The win's star is the panel's flight, there once its template is handed in.
        if (e.name == "StarCollect" && !FlightTemplate(e.name)) continue;
        // The factory captures its own copy of the name, so it does not depend on anything from
        // this loop iteration when it is called later.
        std::string name = e.name;
        Pools::Prepare(
            name, [name] { return MakeEffect(name); }, e.count);
    }
}

void PrepareBoardPools() {
    PreparePiecePools();
    PrepareEffectPools();
    // Raised last, so BoardPoolsReady does not report true while either group is still being
    // prepared.
    PoolsReadyFlag() = true;
}

bool BoardPoolsReady() { return PoolsReadyFlag(); }
