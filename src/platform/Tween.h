#pragma once
// Tweens: a value driven from a start to an end over a duration, once a frame
// (after Update and the frame's sequences). Pieces glide, punch, wobble and
// fly to the goals panel with them; popups slide and backdrops fade.
//
//   Tweens::Move(piece, target, 0.3f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::Rotate(piece, 15, 0.03f).SetRelative();
//   Tweens::Path(flight, {s, s, p, m, t, t}, 1.f).SetEase(Ease::InQuad);
//   Tweens::DelayedCall(0.5f, [] { ... });
//   co_await Tweens::Scale(marker, 1.f, 0.25f);   // inside a Co sequence
//
// A tween bound to an object (every tween made on a GameObject, and generic
// tweens given SetLink) is killed, without its callbacks, the moment the object
// is deactivated or destroyed. Starting one on an inactive object is refused
// with a log line and yields an empty handle, on which every call is harmless.
//
// Timing: a tween measures its time on the frame clock (scaled game time, or
// real time with SetUnscaledTime) from the moment it was made, so a 1 s tween
// ends in the same frame as a WaitForSeconds(1) begun with it. Its start value
// is taken when its delay is over, at the first tween update after that (for a
// tween made before the frame's tween update: in that same frame, at its
// start). A sequence awaiting a tween goes on in the frame after it ended.
// The default ease is OutQuad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Sequence.h"

class GameObject;
class Component;
class UIRect;
struct TweenCore;
struct SequenceCore;

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,  // anticipation / overshoot
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
    Count
};

namespace Easing {
// Maps progress t in [0, 1] to eased progress; 0 -> 0 and 1 -> 1 exactly for
// every ease (values in between may leave [0, 1] for Back and Elastic).
float Evaluate(Ease ease, float t);
const char* Name(Ease ease);
}  // namespace Easing

// Restart jumps back to the start after each loop; Yoyo plays every second
// loop backwards.
enum class LoopType { Restart, Yoyo };
enum class Space { World, Local };
enum class PathType { Linear, CatmullRom };

// A smooth or straight path through points, walked at constant speed: the
// parameter is the fraction of the path's length. It starts exactly at the
// first point and ends exactly at the last. Repeated points (end handles such as
// S, S, P, M, T, T) are allowed and take no time.
class SplinePath {
public:
    SplinePath() = default;
    explicit SplinePath(std::vector<Vector3> points, PathType type = PathType::CatmullRom);

    const std::vector<Vector3>& points() const { return m_Points; }
    float Length() const { return m_Length; }
    // The point at `t` (fraction of the length, clamped to [0, 1]).
    Vector3 PointAt(float t) const;
    // The parameter at which the path passes through point `index`.
    float NodeParameter(int index) const;

    // One Catmull-Rom segment from p1 to p2 at u in [0, 1] (tangents
    // (p2 - p0) / 2 and (p3 - p1) / 2).
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u);
    // The Catmull-Rom curve through `points` with every segment taking an equal
    // share of t (segment i = floor(t * (n - 1))), end indices clamped; t = 1 is
    // exactly the last point.
    static Vector3 EvaluateUniform(const std::vector<Vector3>& points, float t);

private:
    Vector3 SegmentPoint(size_t segment, float u) const;
    std::vector<Vector3> m_Points;
    PathType m_Type = PathType::CatmullRom;
    // Arc-length table: cumulative length at each sample; samples are evenly
    // spaced in each segment's own parameter.
    std::vector<float> m_Cumulative;
    std::vector<float> m_NodeParameter;
    float m_Length = 0;
};

// Anything with a colour that a fade can drive. Visual components implement it
// (or are known to the tween engine by type).
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};

// A handle to a running tween. Copies refer to the same tween; an empty handle
// (default, or from a refused start) does nothing. The setters configure the
// tween and are meant to be chained right after it is made.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetEase(std::function<float(float)> curve);  // custom curve of progress
    Tween& SetDelay(float seconds);
    // count -1 loops forever; Complete() on an endless tween ends it at the end
    // of its forward leg.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value (for paths and curves:
    // every point is an offset from the start position).
    Tween& SetRelative(bool relative = true);
    // The duration given when the tween was made is a speed in units (or
    // degrees) per second; the duration becomes distance / speed at the start.
    Tween& SetSpeedBased(bool speedBased = true);
    // Runs on real time: ignores Time::timeScale.
    Tween& SetUnscaledTime(bool unscaled = true);
    // Kills the tween with this object (generic value tweens and delayed calls).
    Tween& SetLink(GameObject* object);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Still running (not yet completed and not killed).
    bool IsActive() const;
    // Its delay is over and the start value has been taken.
    bool IsStarted() const;
    // Its duration in seconds (for speed-based tweens known once started).
    float Duration() const;
    // Stops it; with `complete` it first jumps to its end value and runs
    // OnComplete. A tween inside a sequence is controlled through the sequence.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    // `co_await tween` inside a Co sequence waits until it has ended (completed
    // or killed).
    bool await_ready() const { return !IsActive(); }
    void await_suspend(Co::Handle h) const;
    void await_resume() const {}

    explicit operator bool() const { return bool(m_Core); }
    bool operator==(const Tween& o) const { return m_Core == o.m_Core; }

protected:
    friend class Tweens;
    friend class TweenSequence;
    friend struct TweenAccess;
    explicit Tween(std::shared_ptr<TweenCore> core) : m_Core(std::move(core)) {}
    std::shared_ptr<TweenCore> m_Core;
};

// Tweens placed on one timeline and run as one tween: Append puts a tween after
// everything so far, Join runs it alongside the last appended one, Insert at a
// given time. The tweens placed here must be fresh (made and set up just
// before: a step's length is fixed when it is placed); they take their start
// values when the timeline reaches them, so chained relative moves add up. Its
// ease (Linear by default) applies to the whole timeline.
class TweenSequence : public Tween {
public:
    TweenSequence() = default;
    TweenSequence& Append(Tween tween);
    TweenSequence& Join(Tween tween);
    TweenSequence& Insert(float atTime, Tween tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> fn);
    TweenSequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    friend class Tweens;
    explicit TweenSequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
    SequenceCore* Seq() const;
};

class Tweens {
public:
    // Position, world or local.
    static Tween Move(GameObject* object, Vector3 to, float duration);
    static Tween MoveLocal(GameObject* object, Vector3 to, float duration);
    static Tween MoveX(GameObject* object, float to, float duration);
    static Tween MoveY(GameObject* object, float to, float duration);
    static Tween MoveLocalX(GameObject* object, float to, float duration);
    static Tween MoveLocalY(GameObject* object, float to, float duration);
    // From the position at the start along a quadratic (one control point) or
    // cubic (two) Bezier curve to `to`.
    static Tween MoveQuadratic(GameObject* object, Vector3 control, Vector3 to, float duration,
                               Space space = Space::World);
    static Tween MoveCubic(GameObject* object, Vector3 control1, Vector3 control2, Vector3 to, float duration,
                           Space space = Space::World);
    // Along a path through every point, from the first to exactly the last, at
    // constant speed (before easing).
    static Tween Path(GameObject* object, std::vector<Vector3> points, float duration,
                      PathType type = PathType::CatmullRom, Space space = Space::World);

    static Tween Scale(GameObject* object, Vector3 to, float duration);
    static Tween Scale(GameObject* object, float to, float duration);  // every axis
    // A squash: the object's scale set to one, then tweened linearly to
    // `squashed` in `half` seconds and back to one in `half` again; its other
    // tweens are killed first. A timed sequence, to run or to await.
    static Co coSquash(GameObject* object, Vector3 squashed, float half);
    // Rotation about z in degrees, as a plain number: 0 -> 360 is one full turn.
    static Tween Rotate(GameObject* object, float toDegrees, float duration);
    static Tween RotateLocal(GameObject* object, float toDegrees, float duration);
    // Swings by `punch` from the current value and settles back on it:
    // `vibrato` half-swings, `elasticity` (0..1) how far it swings past the start.
    static Tween PunchScale(GameObject* object, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(GameObject* object, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchRotation(GameObject* object, float punchDegrees, float duration, int vibrato = 10,
                               float elasticity = 1);

    // Alpha or colour of the object's visuals (every component that has a
    // colour; with `includeChildren` those of its active descendants too). Each
    // visual starts from its own value.
    static Tween Fade(GameObject* object, float toAlpha, float duration, bool includeChildren = false);
    static Tween ColorTo(GameObject* object, Color to, float duration, bool includeChildren = false);
    // One visual component (its object binds the tween).
    static Tween Fade(Component* visual, float toAlpha, float duration);
    static Tween ColorTo(Component* visual, Color to, float duration);

    // Anchored position of a UI element (or any 2D value with a getter and a
    // setter), bound to `owner`.
    static Tween AnchorPos(GameObject* owner, std::function<Vector2()> get, std::function<void(Vector2)> set,
                           Vector2 to, float duration);
    static Tween AnchorPos(UIRect* rect, Vector2 to, float duration);

    // Generic values: from the getter's value at the start to `to`.
    static Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    static Tween To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to, float duration);
    static Tween To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
    static Tween To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    // From a fixed value.
    static Tween Value(float from, float to, float duration, std::function<void(float)> set);
    static Tween Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> set);

    // Calls `fn` after `delay` seconds (Complete() calls it at once).
    static Tween DelayedCall(float delay, std::function<void()> fn);

    static TweenSequence Sequence();

    // Kills every tween bound to the object (and every sequence holding one);
    // with `complete` they jump to their end first. Returns how many were killed.
    static int Kill(GameObject* object, bool complete = false);
    static bool IsTweening(const GameObject* object);
    // Running top-level tweens (sequences count as one).
    static size_t ActiveCount();
    // Kills everything without callbacks (also done by Engine::Reset).
    static void Clear();
    // Advances every tween; the frame loop calls it after Update and sequences.
    static void Update();
};
