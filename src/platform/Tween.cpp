#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"

// ================================================================ easing

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float BounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Easing::Evaluate(Ease ease, float t) {
    // The end points are exact for every curve.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
        case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
        case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
        case Ease::InOutExpo: return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
        case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
        case Ease::InOutCirc:
            return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
        case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + (kBack + 1) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                            : (std::pow(2 * t - 2, 2.f) * ((kBackInOut + 1) * (2 * t - 2) + kBackInOut) + 2) / 2;
        case Ease::InElastic: {
            constexpr float c = 2 * kPi / 3;
            return -std::pow(2.f, 10 * t - 10) * std::sin((10 * t - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2 * kPi / 3;
            return std::pow(2.f, -10 * t) * std::sin((10 * t - 0.75f) * c) + 1;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                            : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce: return 1 - BounceOut(1 - t);
        case Ease::OutBounce: return BounceOut(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - BounceOut(1 - 2 * t)) / 2 : (1 + BounceOut(2 * t - 1)) / 2;
        case Ease::Count: break;
    }
    return t;
}

const char* Easing::Name(Ease ease) {
    static const char* const names[] = {
        "Linear",    "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",  "InOutCubic", "InQuart",      "OutQuart",  "InOutQuart", "InExpo",
        "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",      "InOutCirc", "InBack",     "OutBack",
        "InOutBack", "InElastic", "OutElastic", "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce",
    };
    static_assert(sizeof(names) / sizeof(names[0]) == size_t(Ease::Count));
    size_t i = size_t(ease);
    return i < size_t(Ease::Count) ? names[i] : "?";
}

// ================================================================ paths

namespace {
constexpr int kSamplesPerSegment = 24;

// Exact at both ends, so a finished tween sits exactly on its end value.
float LerpExact(float a, float b, float t) {
    if (t == 0) return a;
    if (t == 1) return b;
    return a + (b - a) * t;
}
Vector3 LerpExact(Vector3 a, Vector3 b, float t) {
    return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t), LerpExact(a.z, b.z, t)};
}
Vector2 LerpExact(Vector2 a, Vector2 b, float t) { return {LerpExact(a.x, b.x, t), LerpExact(a.y, b.y, t)}; }
Color LerpExact(Color a, Color b, float t) {
    return {LerpExact(a.r, b.r, t), LerpExact(a.g, b.g, t), LerpExact(a.b, b.b, t), LerpExact(a.a, b.a, t)};
}
float Distance(float a, float b) { return std::fabs(b - a); }
float Distance(Vector2 a, Vector2 b) { return Vector2::Distance(a, b); }
float Distance(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
float Distance(Color a, Color b) {
    float dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b, da = b.a - a.a;
    return std::sqrt(dr * dr + dg * dg + db * db + da * da);
}
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
}  // namespace

Vector3 SplinePath::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
    if (u <= 0) return p1;
    if (u >= 1) return p2;
    float u2 = u * u, u3 = u2 * u;
    Vector3 m1 = (p2 - p0) * 0.5f;
    Vector3 m2 = (p3 - p1) * 0.5f;
    return p1 * (2 * u3 - 3 * u2 + 1) + m1 * (u3 - 2 * u2 + u) + p2 * (-2 * u3 + 3 * u2) + m2 * (u3 - u2);
}

Vector3 SplinePath::EvaluateUniform(const std::vector<Vector3>& p, float t) {
    if (p.empty()) return {};
    size_t n = p.size();
    if (n == 1 || t <= 0) return p.front();
    if (t >= 1) return p.back();
    float scaled = t * float(n - 1);
    size_t i = std::min(size_t(scaled), n - 2);
    float u = scaled - float(i);
    auto at = [&](long k) { return p[size_t(std::clamp(k, 0L, long(n) - 1))]; };
    long k = long(i);
    return CatmullRom(at(k - 1), at(k), at(k + 1), at(k + 2), u);
}

SplinePath::SplinePath(std::vector<Vector3> points, PathType type) : m_Type(type) {
    // Repeated points collapse into one: they only act as end handles, which
    // the clamped end tangents already give.
    m_NodeParameter.assign(points.size(), 0.f);
    std::vector<size_t> nodeOf(points.size(), 0);
    for (size_t i = 0; i < points.size(); ++i) {
        if (m_Points.empty() || !(m_Points.back() == points[i])) m_Points.push_back(points[i]);
        nodeOf[i] = m_Points.size() - 1;
    }
    size_t segments = m_Points.size() > 1 ? m_Points.size() - 1 : 0;
    m_Cumulative.assign(segments * kSamplesPerSegment + 1, 0.f);
    float total = 0;
    for (size_t s = 0; s < segments; ++s) {
        Vector3 prev = m_Points[s];
        for (int k = 1; k <= kSamplesPerSegment; ++k) {
            Vector3 p = SegmentPoint(s, float(k) / kSamplesPerSegment);
            total += Vector3::Distance(prev, p);
            m_Cumulative[s * kSamplesPerSegment + size_t(k)] = total;
            prev = p;
        }
    }
    m_Length = total;
    for (size_t i = 0; i < points.size(); ++i) {
        size_t node = nodeOf[i];
        if (segments == 0)
            m_NodeParameter[i] = 0;
        else if (node >= segments)
            m_NodeParameter[i] = 1;
        else if (total > 0)
            m_NodeParameter[i] = m_Cumulative[node * kSamplesPerSegment] / total;
        else
            m_NodeParameter[i] = float(node) / float(segments);
    }
}

Vector3 SplinePath::SegmentPoint(size_t s, float u) const {
    size_t n = m_Points.size();
    if (m_Type == PathType::Linear) return LerpExact(m_Points[s], m_Points[s + 1], u);
    const Vector3& p0 = m_Points[s == 0 ? 0 : s - 1];
    const Vector3& p3 = m_Points[std::min(s + 2, n - 1)];
    return CatmullRom(p0, m_Points[s], m_Points[s + 1], p3, u);
}

Vector3 SplinePath::PointAt(float t) const {
    if (m_Points.empty()) return {};
    if (m_Points.size() == 1 || t <= 0) return m_Points.front();
    if (t >= 1) return m_Points.back();
    size_t segments = m_Points.size() - 1;
    if (m_Length <= 0) return m_Points.front();
    float target = t * m_Length;
    // First sample whose cumulative length reaches the target.
    auto it = std::lower_bound(m_Cumulative.begin(), m_Cumulative.end(), target);
    size_t idx = size_t(it - m_Cumulative.begin());
    if (idx == 0) return m_Points.front();
    if (idx >= m_Cumulative.size()) return m_Points.back();
    float a = m_Cumulative[idx - 1], b = m_Cumulative[idx];
    float frac = b > a ? (target - a) / (b - a) : 0;
    size_t seg = (idx - 1) / kSamplesPerSegment;
    size_t k = (idx - 1) % kSamplesPerSegment;
    if (seg >= segments) return m_Points.back();
    float u = (float(k) + frac) / kSamplesPerSegment;
    return SegmentPoint(seg, u);
}

float SplinePath::NodeParameter(int index) const {
    if (index < 0 || size_t(index) >= m_NodeParameter.size()) return index < 0 ? 0.f : 1.f;
    return m_NodeParameter[size_t(index)];
}

// ================================================================ tween cores

struct TweenCore {
    virtual ~TweenCore() = default;

    // Settings.
    float duration = 0;  // for speed-based tweens: the speed until started
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> curve;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    std::function<void()> onStart, onUpdate, onComplete;
    GameObject* target = nullptr;  // bound object; tweens die with it

    // State.
    SequenceCore* parent = nullptr;  // set when placed in a sequence
    bool alive = true;
    bool started = false;
    bool busy = false;  // inside its own step (callbacks may ask to complete)
    bool completeRequested = false;
    bool indexed = false;
    size_t indexSlot = 0;  // where it stands in its object's list while indexed
    double bornTime = 0, bornUnscaled = 0;
    double lastBody = 0;  // sequences: the last body time shown

    // Takes the start values.
    virtual void Startup() {}
    // Distance covered, for speed-based tweens (after Startup).
    virtual float Distance() const { return 0; }
    // Shows the value at eased progress e.
    virtual void Apply(float) {}
    // The end of the body was reached (delayed calls call here).
    virtual void Arrived() {}
    virtual bool IsSequence() const { return false; }
    // Brings the tween to `body` seconds past its delay; returns whether that is
    // its end. With `toEnd` it goes straight to its end.
    virtual bool Evaluate(double body, bool toEnd);
    // Length of one loop.
    virtual double BodyLength() const { return duration; }

    float EaseOf(float p) const {
        if (curve) return curve(p);
        return Easing::Evaluate(ease, p);
    }
    int LoopCount() const { return loops == 0 ? 1 : loops; }
    // Seconds from the start of the delay to the end (infinite when looping forever).
    double Span() const {
        int n = LoopCount();
        if (n < 0) return std::numeric_limits<double>::infinity();
        return double(delay) + BodyLength() * n;
    }
    // Where `body` falls: loop number and progress in it.
    bool Locate(double body, bool toEnd, long long& loop, float& local) const;

    void DoStartup();
    // Top level: one update at `body`, callbacks included.
    void Step(double body, bool toEnd);
    // Inside a sequence: shown at `t` seconds from its place on the timeline.
    void ChildGoto(double t);
    // Ends it (no callbacks) with everything placed in it.
    void MarkDead();
};

namespace {
constexpr double kTimeEpsilon = 1e-6;

// The tweens bound to one object, in the order they were made. A tween that
// ends leaves an empty slot behind (found at once through its indexSlot, so
// an ending never searches the list); the list closes up when more than half
// of it is empty.
struct ObjectTweens {
    std::vector<std::shared_ptr<TweenCore>> list;
    size_t live = 0;

    void Add(const std::shared_ptr<TweenCore>& core) {
        core->indexSlot = list.size();
        list.push_back(core);
        ++live;
    }
    // Whether `core` was in the list (a tween may have been listed in an
    // earlier list of the same object, taken away whole by a kill).
    bool Remove(const TweenCore* core) {
        const size_t slot = core->indexSlot;
        if (slot >= list.size() || list[slot].get() != core) return false;
        list[slot].reset();
        --live;
        if (live > 0 && list.size() > 2 * live + 8) {
            size_t kept = 0;
            for (auto& c : list)
                if (c) {
                    c->indexSlot = kept;
                    list[kept++] = std::move(c);
                }
            list.resize(kept);
        }
        return true;
    }
};

struct Registry {
    std::vector<std::shared_ptr<TweenCore>> active;  // top level, start order
    std::unordered_map<const GameObject*, ObjectTweens> byObject;
    bool installed = false;
};
Registry& Reg() {
    static Registry r;
    return r;
}

void Unindex(TweenCore* core);
void UnindexOne(TweenCore* core);
void OnObjectEvent(GameObject* object, GameObject::Event);

void Install() {
    Registry& r = Reg();
    if (r.installed) return;
    r.installed = true;
    // Installed once for the whole run: the hooks outlive Engine::Reset, which
    // only clears the tweens.
    Engine::AddHook(FramePhase::AfterUpdate, [] { Tweens::Update(); });
    Engine::AddResetHook([] { Tweens::Clear(); });
    GameObject::AddObjectListener(OnObjectEvent);
}

void Index(const std::shared_ptr<TweenCore>& core) {
    if (!core->target || core->indexed) return;
    core->indexed = true;
    Reg().byObject[core->target].Add(core);
}

TweenCore* RootOf(TweenCore* core);
}  // namespace

bool TweenCore::Locate(double body, bool toEnd, long long& loop, float& local) const {
    int n = LoopCount();
    double len = BodyLength();
    if (toEnd || len <= 0 || (n > 0 && body >= len * n - kTimeEpsilon)) {
        loop = n < 0 ? 0 : n - 1;
        local = 1;
        return true;
    }
    double q = std::floor(std::max(body, 0.0) / len);
    loop = (long long)q;
    local = float(std::clamp((body - q * len) / len, 0.0, 1.0));
    return false;
}

bool TweenCore::Evaluate(double body, bool toEnd) {
    long long loop;
    float local;
    bool done = Locate(body, toEnd, loop, local);
    bool backwards = loopType == LoopType::Yoyo && (loop & 1);
    Apply(EaseOf(backwards ? 1 - local : local));
    return done;
}

void TweenCore::DoStartup() {
    started = true;
    float speed = duration;
    Startup();
    if (speedBased) duration = speed > 0 ? Distance() / speed : 0;
    if (onStart) {
        auto fn = onStart;
        fn();
    }
}

void TweenCore::Step(double body, bool toEnd) {
    busy = true;
    if (!started) DoStartup();
    if (!alive) {
        busy = false;
        return;
    }
    bool done = Evaluate(body, toEnd || completeRequested);
    if (onUpdate) {
        auto fn = onUpdate;
        fn();
    }
    if (alive && completeRequested && !done) done = Evaluate(body, true);
    busy = false;
    if (!alive || !done) return;
    alive = false;
    MarkDead();
    Unindex(this);
    Arrived();
    if (onComplete) {
        auto fn = std::move(onComplete);
        onComplete = nullptr;
        fn();
    }
}

void TweenCore::ChildGoto(double t) {
    double body = t - delay;
    if (body < 0) {
        if (!started) return;  // not reached yet
        body = 0;
    }
    double total = BodyLength() * std::max(1, LoopCount());
    if (started) {
        if (body >= total - kTimeEpsilon && lastBody >= total) return;  // stays at its end
        if (body <= 0 && lastBody <= 0) return;                         // stays at its start
    }
    bool wasAtEnd = started && lastBody >= total;
    if (!started) DoStartup();
    bool done = Evaluate(body, false);
    lastBody = done ? total : body;
    if (onUpdate) {
        auto fn = onUpdate;
        fn();
    }
    if (done && !wasAtEnd) {
        Arrived();
        if (onComplete) {
            auto fn = onComplete;  // kept: a looping sequence reaches it again
            fn();
        }
    }
}

// ---------------------------------------------------------------- sequences

struct SequenceCore : TweenCore {
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    std::vector<Item> items;  // sorted by `at`, ties in the order they were placed
    double length = 0;
    double lastAppendAt = 0;
    double time = -1;  // the timeline time last shown (-1: before the start)
    long long loop = 0;

    SequenceCore() { ease = Ease::Linear; }
    bool IsSequence() const override { return true; }
    double BodyLength() const override { return length; }
    void Startup() override { duration = float(length); }

    void Place(double at, std::shared_ptr<TweenCore> tween, std::function<void()> callback) {
        auto pos = std::upper_bound(items.begin(), items.end(), at, [](double a, const Item& it) { return a < it.at; });
        items.insert(pos, Item{at, std::move(tween), std::move(callback)});
    }

    void RenderTo(double T) {
        if (T >= time) {
            for (size_t i = 0; i < items.size() && alive; ++i) {
                Item& it = items[i];
                if (it.tween) {
                    it.tween->ChildGoto(T - it.at);
                } else if (it.callback && time < it.at && it.at <= T) {
                    auto fn = it.callback;
                    fn();
                }
            }
        } else {
            for (size_t i = items.size(); i-- > 0 && alive;)
                if (items[i].tween) items[i].tween->ChildGoto(T - items[i].at);
        }
        time = T;
    }

    bool Evaluate(double body, bool toEnd) override {
        long long target;
        float local;
        bool done = Locate(body, toEnd, target, local);
        bool yoyo = loopType == LoopType::Yoyo;
        if (toEnd && LoopCount() < 0) {
            // Endless: the end of the current forward leg.
            target = (yoyo && (loop & 1)) ? loop + 1 : loop;
            local = 1;
        }
        if (target - loop > 4) loop = target - 4;  // a huge frame: skip whole loops
        while (loop < target && alive) {
            bool forward = !(yoyo && (loop & 1));
            RenderTo(forward ? length : 0);
            ++loop;
            if (!yoyo) RenderTo(0);                // rewind for the next loop
            if (!(yoyo && (loop & 1))) time = -1;  // a forward leg fires its callbacks again
        }
        if (!alive) return done;
        bool forward = !(yoyo && (target & 1));
        double T = std::clamp(double(EaseOf(forward ? local : 1 - local)) * length, 0.0, length);
        if (local >= 1) T = forward ? length : 0;
        RenderTo(T);
        return done;
    }
};

void TweenCore::MarkDead() {
    alive = false;
    if (auto* seq = IsSequence() ? static_cast<SequenceCore*>(this) : nullptr)
        for (auto& it : seq->items)
            if (it.tween && it.tween->alive) it.tween->MarkDead();
}

namespace {
void UnindexOne(TweenCore* core) {
    if (!core->indexed) return;
    Registry& r = Reg();
    core->indexed = false;
    auto it = r.byObject.find(core->target);
    if (it == r.byObject.end()) return;
    if (it->second.Remove(core) && it->second.live == 0) r.byObject.erase(it);
}

// The tween and everything placed in it.
void Unindex(TweenCore* core) {
    UnindexOne(core);
    if (core->IsSequence())
        for (auto& item : static_cast<SequenceCore*>(core)->items)
            if (item.tween) Unindex(item.tween.get());
}

TweenCore* RootOf(TweenCore* core) {
    TweenCore* c = core;
    while (c->parent) c = c->parent;
    return c;
}

// Ends the tween that holds `core` (itself or its outermost sequence).
bool KillRoot(TweenCore* core, bool complete) {
    TweenCore* root = RootOf(core);
    if (!root->alive) return false;
    if (complete) {
        if (root->busy) {
            root->completeRequested = true;
            return true;
        }
        root->Step(0, true);
        if (root->alive) {  // a callback refused to let go; end it anyway
            root->MarkDead();
            Unindex(root);
        }
        return true;
    }
    root->MarkDead();
    Unindex(root);
    return true;
}

void OnObjectEvent(GameObject* object, GameObject::Event) {
    Registry& r = Reg();
    if (r.byObject.empty()) return;
    auto it = r.byObject.find(object);
    if (it == r.byObject.end()) return;
    auto list = std::move(it->second.list);
    r.byObject.erase(it);
    for (auto& core : list) {
        if (!core) continue;
        core->indexed = false;
        if (core->alive) KillRoot(core.get(), false);
    }
}
}  // namespace

// ---------------------------------------------------------------- kinds

namespace {
// Position of a transform, world or local.
Vector3 GetPos(GameObject* g, Space s) {
    return s == Space::World ? g->transform.position() : g->transform.localPosition;
}
void SetPos(GameObject* g, Space s, Vector3 v) {
    if (s == Space::World)
        g->transform.SetPosition(v);
    else
        g->transform.localPosition = v;
}

struct MoveCore : TweenCore {
    GameObject* obj;
    Space space;
    Vector3 to;
    unsigned axes;  // bit 0 x, 1 y, 2 z
    Vector3 start{}, end{};
    MoveCore(GameObject* g, Space s, Vector3 t, unsigned a) : obj(g), space(s), to(t), axes(a) {}
    void Startup() override {
        start = GetPos(obj, space);
        end = start;
        Vector3 goal = relative ? start + to : to;
        if (axes & 1) end.x = goal.x;
        if (axes & 2) end.y = goal.y;
        if (axes & 4) end.z = goal.z;
    }
    float Distance() const override { return Vector3::Distance(start, end); }
    void Apply(float e) override {
        Vector3 v = LerpExact(start, end, e);
        if (axes == 7) return SetPos(obj, space, v);
        // One axis: leave the others to whoever else moves the object.
        Vector3 cur = GetPos(obj, space);
        if (axes & 1) cur.x = v.x;
        if (axes & 2) cur.y = v.y;
        if (axes & 4) cur.z = v.z;
        SetPos(obj, space, cur);
    }
};

struct BezierCore : TweenCore {
    GameObject* obj;
    Space space;
    std::vector<Vector3> given;  // control points then the end
    Vector3 p[4]{};
    int count = 0;  // 3 quadratic, 4 cubic
    BezierCore(GameObject* g, Space s, std::vector<Vector3> pts) : obj(g), space(s), given(std::move(pts)) {}
    void Startup() override {
        Vector3 start = GetPos(obj, space);
        count = int(given.size()) + 1;
        p[0] = start;
        for (size_t i = 0; i < given.size(); ++i) p[i + 1] = relative ? start + given[i] : given[i];
    }
    Vector3 At(float t) const {
        if (t == 0) return p[0];
        if (t == 1) return p[count - 1];
        float u = 1 - t;
        if (count == 3) return p[0] * (u * u) + p[1] * (2 * u * t) + p[2] * (t * t);
        return p[0] * (u * u * u) + p[1] * (3 * u * u * t) + p[2] * (3 * u * t * t) + p[3] * (t * t * t);
    }
    float Distance() const override {
        float d = 0;
        Vector3 prev = p[0];
        for (int k = 1; k <= 32; ++k) {
            Vector3 q = At(float(k) / 32);
            d += Vector3::Distance(prev, q);
            prev = q;
        }
        return d;
    }
    void Apply(float e) override { SetPos(obj, space, At(e)); }
};

struct PathCore : TweenCore {
    GameObject* obj;
    Space space;
    std::vector<Vector3> given;
    PathType type;
    SplinePath path;
    PathCore(GameObject* g, Space s, std::vector<Vector3> pts, PathType t)
        : obj(g), space(s), given(std::move(pts)), type(t) {}
    void Startup() override {
        std::vector<Vector3> pts = given;
        if (relative) {
            Vector3 start = GetPos(obj, space);
            for (auto& q : pts) q = start + q;
        }
        path = SplinePath(std::move(pts), type);
    }
    float Distance() const override { return path.Length(); }
    void Apply(float e) override {
        if (!path.points().empty()) SetPos(obj, space, path.PointAt(std::clamp(e, 0.f, 1.f)));
    }
};

struct ScaleCore : TweenCore {
    GameObject* obj;
    Vector3 to, start{}, end{};
    ScaleCore(GameObject* g, Vector3 t) : obj(g), to(t) {}
    void Startup() override {
        start = obj->transform.localScale;
        end = relative ? start + to : to;
    }
    float Distance() const override { return Vector3::Distance(start, end); }
    void Apply(float e) override { obj->transform.localScale = LerpExact(start, end, e); }
};

struct RotateCore : TweenCore {
    GameObject* obj;
    Space space;
    float to, start = 0, end = 0;
    RotateCore(GameObject* g, Space s, float t) : obj(g), space(s), to(t) {}
    float Get() const { return space == Space::World ? obj->transform.rotation() : obj->transform.localRotation; }
    void Set(float v) {
        if (space == Space::World)
            obj->transform.SetRotation(v);
        else
            obj->transform.localRotation = v;
    }
    void Startup() override {
        start = Get();
        end = relative ? start + to : to;
    }
    float Distance() const override { return std::fabs(end - start); }
    void Apply(float e) override { Set(LerpExact(start, end, e)); }
};

// A decaying swing: `vibrato` half-waves, the ones away from the punch shrunk
// by `elasticity`; exactly 0 at both ends.
float PunchWave(float t, int vibrato, float elasticity) {
    if (t <= 0 || t >= 1) return 0;
    float w = std::sin(t * float(std::max(1, vibrato)) * kPi);
    if (w < 0) w *= std::clamp(elasticity, 0.f, 1.f);
    return w * (1 - t);
}

enum class PunchKind { Scale, Position, Rotation };
struct PunchCore : TweenCore {
    GameObject* obj;
    PunchKind kind;
    Vector3 punch;
    int vibrato;
    float elasticity;
    Vector3 start{};
    PunchCore(GameObject* g, PunchKind k, Vector3 p, int v, float el)
        : obj(g), kind(k), punch(p), vibrato(v), elasticity(el) {
        ease = Ease::Linear;
    }
    void Startup() override {
        switch (kind) {
            case PunchKind::Scale: start = obj->transform.localScale; break;
            case PunchKind::Position: start = obj->transform.localPosition; break;
            case PunchKind::Rotation: start = {obj->transform.localRotation, 0, 0}; break;
        }
    }
    float Distance() const override { return punch.Length(); }
    void Apply(float e) override {
        Vector3 v = start + punch * PunchWave(e, vibrato, elasticity);
        if (e <= 0 || e >= 1) v = start;
        switch (kind) {
            case PunchKind::Scale: obj->transform.localScale = v; break;
            case PunchKind::Position: obj->transform.localPosition = v; break;
            case PunchKind::Rotation: obj->transform.localRotation = v.x; break;
        }
    }
};

// Reads and writes the colour of whatever visual a component is.
struct ColorAccess {
    Color* field = nullptr;
    float* alphaOnly = nullptr;
    IColorTarget* target = nullptr;
    bool valid() const { return field || alphaOnly || target; }
    Color Get() const {
        if (field) return *field;
        if (alphaOnly) return Color{1, 1, 1, *alphaOnly};
        return target->GetColor();
    }
    void Set(Color c) const {
        if (field)
            *field = c;
        else if (alphaOnly)
            *alphaOnly = c.a;
        else
            target->SetColor(c);
    }
};
ColorAccess ColorOf(Component* c) {
    ColorAccess a;
    if (auto* t = dynamic_cast<IColorTarget*>(c))
        a.target = t;
    else if (auto* r = dynamic_cast<Renderer*>(c))
        a.field = &r->color;
    else if (auto* g = dynamic_cast<Graphic*>(c))
        a.field = &g->color;
    else if (auto* cg = dynamic_cast<CanvasGroup*>(c))
        a.alphaOnly = &cg->alpha;
    return a;
}

// Every component of the object (and of its active descendants).
void CollectComponents(GameObject* g, bool children, std::vector<Component*>& out) {
    for (auto& c : g->components()) out.push_back(c.get());
    if (!children) return;
    for (auto& ch : g->children())
        if (ch->activeInHierarchy()) CollectComponents(ch.get(), true, out);
}

struct ColorCore : TweenCore {
    GameObject* obj;
    Component* only;  // one visual, or nullptr: every visual of obj
    bool children;
    bool alphaOnly;
    Color to;
    // The components met so far, with how to reach their colour and the
    // colour each visual started from. Components are gathered again every
    // frame, so a visual removed in the middle of the tween is no longer
    // touched; what each one is gets worked out once (checked by its exact
    // type) rather than by casting every frame.
    struct Seen {
        const Component* component;
        const std::type_info* type;
        ColorAccess access;
        Color start;
        bool hasStart;
    };
    std::vector<Seen> seen;
    std::vector<Component*> found;  // reused every frame
    ColorCore(GameObject* g, Component* c, bool ch, bool a, Color t)
        : obj(g), only(c), children(ch), alphaOnly(a), to(t) {}
    void Gather() {
        found.clear();
        if (only) {
            for (auto& c : obj->components())
                if (c.get() == only) found.push_back(only);
            return;
        }
        CollectComponents(obj, children, found);
    }
    Seen* Meet(Component* c) {
        const std::type_info* type = &typeid(*c);
        for (auto& s : seen)
            if (s.component == c) {
                if (s.type != type) s = Seen{c, type, ColorOf(c), {}, false};
                return s.access.valid() ? &s : nullptr;
            }
        seen.push_back(Seen{c, type, ColorOf(c), {}, false});
        return seen.back().access.valid() ? &seen.back() : nullptr;
    }
    Color EndFor(Color start) const {
        if (alphaOnly) {
            Color e = start;
            e.a = relative ? start.a + to.a : to.a;
            return e;
        }
        return relative ? start + to : to;
    }
    // Visit every visual present now, with its start colour.
    template <class F>
    void ForEachVisual(F f) {
        Gather();
        for (Component* c : found)
            if (Seen* s = Meet(c)) {
                if (!s->hasStart) {
                    s->start = s->access.Get();
                    s->hasStart = true;
                }
                f(*s);
            }
    }
    void Startup() override {
        ForEachVisual([](Seen&) {});
    }
    float Distance() const override {
        for (auto& s : seen)
            if (s.hasStart) return ::Distance(s.start, EndFor(s.start));
        return 0;
    }
    void Apply(float e) override {
        ForEachVisual([&](Seen& s) { s.access.Set(LerpExact(s.start, EndFor(s.start), e)); });
    }
};

template <class T>
struct ValueCore : TweenCore {
    std::function<T()> get;
    std::function<void(T)> set;
    T to{}, start{}, end{};
    bool fixedStart = false;
    void Startup() override {
        if (!fixedStart) start = get ? get() : T{};
        end = relative ? start + to : to;
    }
    float Distance() const override { return ::Distance(start, end); }
    void Apply(float e) override {
        if (set) set(LerpExact(start, end, e));
    }
};

struct DelayCore : TweenCore {
    std::function<void()> call;
    DelayCore() { ease = Ease::Linear; }
    void Arrived() override {
        if (call) {
            auto fn = std::move(call);
            call = nullptr;
            fn();
        }
    }
};

bool Usable(GameObject* g, const char* what) {
    if (!g) {
        Log::Warning(std::string("Tween ") + what + " not started: no object");
        return false;
    }
    if (g->IsDestroyed() || !g->activeInHierarchy()) {
        Log::Warning(std::string("Tween ") + what + " not started: " + g->name + " is inactive");
        return false;
    }
    return true;
}
}  // namespace

// ================================================================ handles

Tween& Tween::SetEase(Ease ease) {
    if (m_Core) {
        m_Core->ease = ease;
        m_Core->curve = nullptr;
    }
    return *this;
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
    if (m_Core) m_Core->curve = std::move(curve);
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (m_Core) m_Core->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (m_Core) {
        m_Core->loops = count < 0 ? -1 : std::max(1, count);
        m_Core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (m_Core) m_Core->relative = relative;
    return *this;
}
Tween& Tween::SetSpeedBased(bool speedBased) {
    if (m_Core && !m_Core->started) m_Core->speedBased = speedBased;
    return *this;
}
Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (m_Core) m_Core->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetLink(GameObject* object) {
    if (!m_Core || !m_Core->alive || m_Core->target == object) return *this;
    if (object && (object->IsDestroyed() || !object->activeInHierarchy())) {
        // Bound to an object that is already gone: it ends at once.
        KillRoot(m_Core.get(), false);
        return *this;
    }
    UnindexOne(m_Core.get());
    m_Core->target = object;
    Index(m_Core);
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (m_Core) m_Core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (m_Core) m_Core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (m_Core) m_Core->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const { return m_Core && m_Core->alive; }
bool Tween::IsStarted() const { return m_Core && m_Core->started; }
float Tween::Duration() const { return m_Core ? float(m_Core->BodyLength()) : 0.f; }

void Tween::Kill(bool complete) {
    if (!m_Core || !m_Core->alive) return;
    if (m_Core->parent) {
        Log::Warning("A tween inside a sequence is killed or completed through its sequence");
        return;
    }
    KillRoot(m_Core.get(), complete);
}

void Tween::await_suspend(Co::Handle h) const {
    auto core = m_Core;
    WaitUntil wait([core] { return !core->alive; });
    wait.await_suspend(h);
}

// ---------------------------------------------------------------- sequence handle

SequenceCore* TweenSequence::Seq() const {
    if (!m_Core || !m_Core->IsSequence()) return nullptr;
    return static_cast<SequenceCore*>(m_Core.get());
}

namespace {
// Takes a fresh top-level tween out of the loop and hands it to `seq`.
bool Adopt(SequenceCore* seq, const std::shared_ptr<TweenCore>& child) {
    if (!seq || !seq->alive) return false;
    if (seq->started) {
        Log::Warning("Sequence already running: nothing more can be placed in it");
        return false;
    }
    bool ancestor = false;  // a sequence placed inside itself, however deep
    for (TweenCore* p = seq; p; p = p->parent) ancestor |= p == child.get();
    if (!child || !child->alive || child->started || child->parent || ancestor) {
        Log::Warning("Only a fresh tween can be placed in a sequence");
        return false;
    }
    if (child->LoopCount() < 0) {
        Log::Warning("A tween looping forever cannot be placed in a sequence; it plays once");
        child->loops = 1;
    }
    if (child->speedBased) {
        Log::Warning("A speed-based tween cannot be placed in a sequence; its speed is used as duration");
        child->speedBased = false;
    }
    child->parent = seq;
    return true;
}
}  // namespace

TweenSequence& TweenSequence::Append(Tween tween) {
    SequenceCore* s = Seq();
    if (!Adopt(s, tween.m_Core)) return *this;
    double at = s->length;
    s->lastAppendAt = at;
    s->length = at + tween.m_Core->Span();
    s->Place(at, tween.m_Core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::Join(Tween tween) {
    SequenceCore* s = Seq();
    if (!Adopt(s, tween.m_Core)) return *this;
    double at = s->lastAppendAt;
    s->length = std::max(s->length, at + tween.m_Core->Span());
    s->Place(at, tween.m_Core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atTime, Tween tween) {
    SequenceCore* s = Seq();
    if (!Adopt(s, tween.m_Core)) return *this;
    double at = std::max(0.f, atTime);
    s->length = std::max(s->length, at + tween.m_Core->Span());
    s->Place(at, tween.m_Core, nullptr);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Seq(); s && !s->started) s->length += std::max(0.f, seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> fn) {
    if (SequenceCore* s = Seq(); s && !s->started) s->Place(s->length, nullptr, std::move(fn));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (SequenceCore* s = Seq(); s && !s->started) {
        double at = std::max(0.f, atTime);
        s->length = std::max(s->length, at);
        s->Place(at, nullptr, std::move(fn));
    }
    return *this;
}

// ================================================================ Tweens

struct TweenAccess {
    // Puts a new tween into the loop, bound to `target` when given.
    static Tween Launch(std::shared_ptr<TweenCore> core, GameObject* target) {
        Install();
        core->target = target;
        core->bornTime = Time::time;
        core->bornUnscaled = Time::unscaledTime;
        Reg().active.push_back(core);
        Index(core);
        return Tween(std::move(core));
    }
};

namespace {
Tween MakeMove(GameObject* g, Space s, Vector3 to, unsigned axes, float duration, const char* what);
}

Tween Tweens::Move(GameObject* g, Vector3 to, float d) { return MakeMove(g, Space::World, to, 7, d, "Move"); }
Tween Tweens::MoveLocal(GameObject* g, Vector3 to, float d) { return MakeMove(g, Space::Local, to, 7, d, "MoveLocal"); }
Tween Tweens::MoveX(GameObject* g, float x, float d) { return MakeMove(g, Space::World, {x, 0, 0}, 1, d, "MoveX"); }
Tween Tweens::MoveY(GameObject* g, float y, float d) { return MakeMove(g, Space::World, {0, y, 0}, 2, d, "MoveY"); }
Tween Tweens::MoveLocalX(GameObject* g, float x, float d) {
    return MakeMove(g, Space::Local, {x, 0, 0}, 1, d, "MoveLocalX");
}
Tween Tweens::MoveLocalY(GameObject* g, float y, float d) {
    return MakeMove(g, Space::Local, {0, y, 0}, 2, d, "MoveLocalY");
}

namespace {
Tween MakeMove(GameObject* g, Space s, Vector3 to, unsigned axes, float duration, const char* what) {
    if (!Usable(g, what)) return {};
    auto core = std::make_shared<MoveCore>(g, s, to, axes);
    core->duration = std::max(0.f, duration);
    return TweenAccess::Launch(core, g);
}

template <class Core>
Tween Finish(std::shared_ptr<Core> core, float duration, GameObject* target) {
    core->duration = std::max(0.f, duration);
    return TweenAccess::Launch(std::move(core), target);
}
}  // namespace

Tween Tweens::MoveQuadratic(GameObject* g, Vector3 control, Vector3 to, float d, Space space) {
    if (!Usable(g, "MoveQuadratic")) return {};
    return Finish(std::make_shared<BezierCore>(g, space, std::vector<Vector3>{control, to}), d, g);
}

Tween Tweens::MoveCubic(GameObject* g, Vector3 c1, Vector3 c2, Vector3 to, float d, Space space) {
    if (!Usable(g, "MoveCubic")) return {};
    return Finish(std::make_shared<BezierCore>(g, space, std::vector<Vector3>{c1, c2, to}), d, g);
}

Tween Tweens::Path(GameObject* g, std::vector<Vector3> points, float d, PathType type, Space space) {
    if (!Usable(g, "Path")) return {};
    if (points.empty()) {
        Log::Warning("Tween Path on " + g->name + " not started: no points");
        return {};
    }
    return Finish(std::make_shared<PathCore>(g, space, std::move(points), type), d, g);
}

Tween Tweens::Scale(GameObject* g, Vector3 to, float d) {
    if (!Usable(g, "Scale")) return {};
    return Finish(std::make_shared<ScaleCore>(g, to), d, g);
}
Tween Tweens::Scale(GameObject* g, float to, float d) { return Scale(g, Vector3{to, to, to}, d); }

Co Tweens::coSquash(GameObject* object, Vector3 squashed, float half) {
    Kill(object);
    object->transform.localScale = Vector3::One();
    Tween squash = Scale(object, squashed, half);
    squash.SetEase(Ease::Linear);
    co_await squash;
    Tween back = Scale(object, Vector3::One(), half);
    back.SetEase(Ease::Linear);
    co_await back;
}

Tween Tweens::Rotate(GameObject* g, float to, float d) {
    if (!Usable(g, "Rotate")) return {};
    return Finish(std::make_shared<RotateCore>(g, Space::World, to), d, g);
}
Tween Tweens::RotateLocal(GameObject* g, float to, float d) {
    if (!Usable(g, "RotateLocal")) return {};
    return Finish(std::make_shared<RotateCore>(g, Space::Local, to), d, g);
}

Tween Tweens::PunchScale(GameObject* g, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!Usable(g, "PunchScale")) return {};
    return Finish(std::make_shared<PunchCore>(g, PunchKind::Scale, punch, vibrato, elasticity), d, g);
}
Tween Tweens::PunchPosition(GameObject* g, Vector3 punch, float d, int vibrato, float elasticity) {
    if (!Usable(g, "PunchPosition")) return {};
    return Finish(std::make_shared<PunchCore>(g, PunchKind::Position, punch, vibrato, elasticity), d, g);
}
Tween Tweens::PunchRotation(GameObject* g, float punch, float d, int vibrato, float elasticity) {
    if (!Usable(g, "PunchRotation")) return {};
    return Finish(std::make_shared<PunchCore>(g, PunchKind::Rotation, Vector3{punch, 0, 0}, vibrato, elasticity), d, g);
}

Tween Tweens::Fade(GameObject* g, float alpha, float d, bool children) {
    if (!Usable(g, "Fade")) return {};
    return Finish(std::make_shared<ColorCore>(g, nullptr, children, true, Color{1, 1, 1, alpha}), d, g);
}
Tween Tweens::ColorTo(GameObject* g, Color to, float d, bool children) {
    if (!Usable(g, "ColorTo")) return {};
    return Finish(std::make_shared<ColorCore>(g, nullptr, children, false, to), d, g);
}
Tween Tweens::Fade(Component* visual, float alpha, float d) {
    GameObject* g = visual ? visual->gameObject() : nullptr;
    if (!Usable(g, "Fade")) return {};
    return Finish(std::make_shared<ColorCore>(g, visual, false, true, Color{1, 1, 1, alpha}), d, g);
}
Tween Tweens::ColorTo(Component* visual, Color to, float d) {
    GameObject* g = visual ? visual->gameObject() : nullptr;
    if (!Usable(g, "ColorTo")) return {};
    return Finish(std::make_shared<ColorCore>(g, visual, false, false, to), d, g);
}

Tween Tweens::AnchorPos(GameObject* owner, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                        float d) {
    if (!Usable(owner, "AnchorPos")) return {};
    auto core = std::make_shared<ValueCore<Vector2>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Finish(core, d, owner);
}

Tween Tweens::AnchorPos(UIRect* rect, Vector2 to, float d) {
    GameObject* owner = rect ? rect->gameObject() : nullptr;
    if (!Usable(owner, "AnchorPos")) return {};
    auto core = std::make_shared<ValueCore<Vector2>>();
    // The rectangle may be removed from its object in the middle of the slide.
    auto attached = [owner, rect] {
        for (auto& c : owner->components())
            if (c.get() == rect) return true;
        return false;
    };
    core->get = [rect, attached] { return attached() ? rect->anchoredPosition : Vector2{}; };
    core->set = [rect, attached](Vector2 v) {
        if (attached()) rect->anchoredPosition = v;
    };
    core->to = to;
    return Finish(core, d, owner);
}

namespace {
template <class T>
Tween MakeTo(std::function<T()> get, std::function<void(T)> set, T to, float d) {
    auto core = std::make_shared<ValueCore<T>>();
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Finish(core, d, nullptr);
}
}  // namespace

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float d) {
    return MakeTo<float>(std::move(get), std::move(set), to, d);
}
Tween Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float d) {
    return MakeTo<Vector2>(std::move(get), std::move(set), to, d);
}
Tween Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float d) {
    return MakeTo<Vector3>(std::move(get), std::move(set), to, d);
}
Tween Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
    return MakeTo<Color>(std::move(get), std::move(set), to, d);
}

Tween Tweens::Value(float from, float to, float d, std::function<void(float)> set) {
    auto core = std::make_shared<ValueCore<float>>();
    core->fixedStart = true;
    core->start = from;
    core->set = std::move(set);
    core->to = to;
    return Finish(core, d, nullptr);
}
Tween Tweens::Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> set) {
    auto core = std::make_shared<ValueCore<Vector3>>();
    core->fixedStart = true;
    core->start = from;
    core->set = std::move(set);
    core->to = to;
    return Finish(core, d, nullptr);
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn) {
    auto core = std::make_shared<DelayCore>();
    core->call = std::move(fn);
    return Finish(core, delay, nullptr);
}

TweenSequence Tweens::Sequence() {
    Install();
    auto core = std::make_shared<SequenceCore>();
    core->bornTime = Time::time;
    core->bornUnscaled = Time::unscaledTime;
    Reg().active.push_back(core);
    return TweenSequence(std::move(core));
}

int Tweens::Kill(GameObject* object, bool complete) {
    Registry& r = Reg();
    auto it = r.byObject.find(object);
    if (it == r.byObject.end()) return 0;
    // Take the list first: completion callbacks may start new tweens on it.
    auto list = std::move(it->second.list);
    r.byObject.erase(it);
    int killed = 0;
    for (auto& core : list) {
        if (!core) continue;
        core->indexed = false;
        if (core->alive && KillRoot(core.get(), complete)) ++killed;
    }
    return killed;
}

bool Tweens::IsTweening(const GameObject* object) {
    auto& m = Reg().byObject;
    auto it = m.find(object);
    if (it == m.end()) return false;
    for (auto& core : it->second.list)
        if (core && core->alive) return true;
    return false;
}

size_t Tweens::ActiveCount() {
    size_t n = 0;
    for (auto& c : Reg().active) n += c->alive && !c->parent;
    return n;
}

void Tweens::Clear() {
    Registry& r = Reg();
    auto all = std::move(r.active);
    r.active.clear();
    for (auto& c : all) {
        c->MarkDead();
        c->indexed = false;
    }
    for (auto& [obj, tweens] : r.byObject)
        for (auto& c : tweens.list) {
            if (!c) continue;
            c->MarkDead();
            c->indexed = false;
        }
    r.byObject.clear();
}

void Tweens::Update() {
    Registry& r = Reg();
    size_t n = r.active.size();
    for (size_t i = 0; i < n && i < r.active.size(); ++i) {
        // Looked at in place; held (its step may end or start others) only to step it.
        const TweenCore& look = *r.active[i];
        if (!look.alive || look.parent) continue;
        double clock = look.unscaled ? Time::unscaledTime : Time::time;
        double born = look.unscaled ? look.bornUnscaled : look.bornTime;
        double body = clock - born - look.delay;
        if (body < -kTimeEpsilon) continue;  // still waiting out its delay
        std::shared_ptr<TweenCore> core = r.active[i];
        core->Step(std::max(body, 0.0), false);
    }
    std::erase_if(r.active, [](auto& c) { return !c->alive || c->parent; });
}
