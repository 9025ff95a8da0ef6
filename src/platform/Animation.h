#pragma once
// Keyframed animation of an object and its children, played two ways:
//
// - `Animator`: a small state machine. Each state plays a clip (once or
//   looping); named triggers move it along transitions (from one state, or
//   from any state); a state can move on by itself when its clip ends. Popups
//   use it ("Show", "ShowWin", "Hide", then the state "End").
// - `SkeletonAnimation`: tracks of named animations that can be set or queued,
//   skins that put pictures on named parts ("slots"), slot tints, the setup
//   pose, and completion callbacks. Characters, combination bursts and blocker
//   idles use it.
//
// A clip moves, scales, turns and fades the object itself ("" target) or named
// child paths ("Body/Eye"), and swaps their pictures. Moves and turns are
// offsets added to wherever the object is (so a piece may glide while it
// wobbles); scale keys are factors of the object's own scale when it was first
// animated; alpha and pictures are set as keyed. Pictures and alpha go to
// whatever visual the target carries: a sprite renderer, a UI image or text,
// a canvas group (alpha), or a component implementing ISpriteTarget /
// IColorTarget.
//
// Animation sets are JSON files under assets/anim/ (one per set), or built in
// code and registered with AnimationLibrary. The file form:
//
//   {
//     "clips": {
//       "Show": {
//         "length": 0.35,                      (optional: defaults to the last key)
//         "curves": [
//           {"target": "", "property": "scale",
//            "keys": [{"t": 0, "v": [0.6, 0.6], "ease": "OutBack"}, {"t": 0.35, "v": 1}]},
//           {"target": "Glow", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.2, "v": 1}]},
//           {"target": "Eye", "property": "sprite", "keys": [{"t": 0, "v": "eye_open"}, {"t": 0.1, "v": "eye_shut"}]}
//         ]
//       }
//     },
//     "skins": {"default": {"Body": "candy_red"}, "rainbow": {"Body": "candy_rainbow"}},
//     "animator": {
//       "default": "Idle",
//       "states": [{"name": "Idle"}, {"name": "Show", "clip": "Show", "next": "Open"}, {"name": "Open"},
//                  {"name": "Spin", "clip": "Spin", "loop": true, "speed": 1}],
//       "transitions": [{"from": "*", "trigger": "Show", "to": "Show"}]
//     }
//   }
//
// Properties: "offset" [x, y] (world units; on UI elements canvas units added
// to the anchored position), "scale"
// [x, y] or one number, "rotation" degrees, "alpha" 0..1, "sprite" a picture
// name (held until the next key; "{skin}" in it is replaced by the skeleton's
// skin). "ease" on a key shapes the way to the next key (default Linear; the
// names of the tween engine's eases). "from": "*" is any state.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

class UIRect;

// A visual whose picture an animation can swap, other than the engine's own
// sprite renderer and UI image (which are handled directly).
class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual std::string GetSprite() const = 0;
    virtual void SetSprite(const std::string& sprite) = 0;
};

// Reading and writing the look of one object: its picture, colour and alpha,
// on whichever visual component it carries. Objects without one are left alone.
namespace AnimLook {
std::optional<std::string> GetSprite(const GameObject* object);
void SetSprite(GameObject* object, const std::string& sprite);
std::optional<Color> GetColor(const GameObject* object);
void SetColor(GameObject* object, Color color);
// A canvas group's alpha when the object has one, else the colour's alpha.
std::optional<float> GetAlpha(const GameObject* object);
void SetAlpha(GameObject* object, float alpha);
}  // namespace AnimLook

enum class AnimProperty { Offset, Scale, Rotation, Alpha, Sprite };

struct AnimKey {
    float time = 0;
    Vector2 value{};           // offset and scale use x and y; rotation and alpha x
    std::string sprite;        // sprite keys
    Ease ease = Ease::Linear;  // the way from this key to the next
};

// The keys of one property of one target, sorted by time.
struct AnimCurve {
    std::string target;  // "" the animated object, else a child name or path
    AnimProperty property = AnimProperty::Offset;
    std::vector<AnimKey> keys;

    // Held before the first key and after the last one.
    Vector2 Evaluate(float time) const;
    // The picture of the last key at or before `time` (the first key before it).
    const std::string& SpriteAt(float time) const;
    void AddKey(AnimKey key);  // keeps the keys sorted; a key at the same time replaces
};

class AnimationClip {
public:
    std::string name;
    float length = 0;  // seconds; at least the time of the last key
    std::vector<AnimCurve> curves;

    // Builders: each adds one key (making the curve on first use) and stretches
    // the length to it.
    AnimationClip& Offset(const std::string& target, float time, Vector2 offset, Ease ease = Ease::Linear);
    AnimationClip& Scale(const std::string& target, float time, Vector2 scale, Ease ease = Ease::Linear);
    AnimationClip& Rotation(const std::string& target, float time, float degrees, Ease ease = Ease::Linear);
    AnimationClip& Alpha(const std::string& target, float time, float alpha, Ease ease = Ease::Linear);
    AnimationClip& Sprite(const std::string& target, float time, const std::string& sprite);
    AnimationClip& SetLength(float seconds);

    AnimCurve& CurveFor(const std::string& target, AnimProperty property);
    const AnimCurve* FindCurve(const std::string& target, AnimProperty property) const;
};

// Pictures a skin puts on slots: slot path -> picture name.
struct AnimSkin {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attachments;
    AnimSkin& Attach(const std::string& slot, const std::string& sprite);
};

struct AnimatorStateDef {
    std::string name;
    std::string clip;  // empty: a state that shows nothing new
    bool loop = false;
    std::string next;  // where the state goes by itself when its clip ends
    float speed = 1;
};

struct AnimatorTransitionDef {
    std::string from;  // a state name, or "*" for any state
    std::string trigger;
    std::string to;
};

class AnimatorController {
public:
    std::string defaultState;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransitionDef> transitions;  // tried in order

    // The first state added becomes the default unless one is named.
    AnimatorController& State(const std::string& name, const std::string& clip = "", bool loop = false,
                              const std::string& next = "");
    AnimatorController& Transition(const std::string& from, const std::string& trigger, const std::string& to);
    AnimatorController& AnyState(const std::string& trigger, const std::string& to) {
        return Transition("*", trigger, to);
    }
    const AnimatorStateDef* FindState(const std::string& name) const;
    bool empty() const { return states.empty(); }
};

// Clips, skins and (for animators) the state machine of one animated thing.
class AnimationSet {
public:
    std::string name;
    std::map<std::string, AnimationClip> clips;
    std::map<std::string, AnimSkin> skins;
    AnimatorController controller;

    AnimationClip& AddClip(const std::string& clipName);
    AnimSkin& AddSkin(const std::string& skinName);
    const AnimationClip* FindClip(const std::string& clipName) const;
    const AnimSkin* FindSkin(const std::string& skinName) const;

    // Reads the file form. On a problem: nullptr and *error names `sourceName`,
    // where in it the problem is, and what it is.
    static std::shared_ptr<AnimationSet> FromJson(const std::string& text, const std::string& sourceName,
                                                  std::string* error = nullptr);
    static std::shared_ptr<AnimationSet> LoadFile(const std::string& path, std::string* error = nullptr);
};

// Animation sets by name: registered ones first, else <folder>/<name>.json,
// loaded once. Engine::Reset forgets them all.
class AnimationLibrary {
public:
    // Default: anim/ in the game data folder.
    static void SetFolder(const std::string& folder);
    static const std::string& Folder();
    // nullptr (with one log line per name) when missing or unreadable.
    static std::shared_ptr<const AnimationSet> Get(const std::string& setName);
    static void Register(std::shared_ptr<const AnimationSet> set);
    static void Clear();
};

// What Animator and SkeletonAnimation share: targets, their poses, and the
// once-a-frame advance (after Update and the frame's sequences, before drawing).
class AnimationPlayer : public Component {
public:
    bool useUnscaledTime = false;  // advance on real time (ignores Time::timeScale)

    ~AnimationPlayer() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Moves the animation on by `seconds`; the frame loop does it every frame.
    virtual void Advance(float seconds) = 0;

    // Forgets the remembered setup pose; it is taken again from the objects as
    // they are when next animated (after a pooled object was rebuilt).
    void ForgetSetupPose();

protected:
    AnimationPlayer() = default;
    AnimationPlayer(const AnimationPlayer& other);

    struct Rest {
        Vector3 scale{1, 1, 1};
        std::optional<Color> color;
        std::optional<float> alpha;
        std::optional<std::string> sprite;
    };
    struct Applied {
        Vector2 offset{};
        float rotation = 0;
    };

    GameObject* ResolveTarget(const std::string& path) const;
    // Notes the setup pose of a target the first time it is touched.
    Rest& RestOf(const std::string& path, GameObject* target);
    // Sets the clip's pose at `time` (layer: the track; offsets of different
    // layers add up, other properties of a later layer win).
    void ApplyClip(const AnimationClip& clip, float time, int layer, const std::string& skin = "");
    // Back to the setup pose: offsets and turns taken off, scale, colour,
    // alpha and pictures restored.
    void RestoreSetupPose();

    std::map<std::string, Rest> m_Rest;
    std::map<std::pair<int, std::string>, Applied> m_Applied;

    // What ApplyClip found for each curve of a clip played on a layer: the
    // target, its setup pose and applied offsets, and its UI rect. Looked up
    // again (curve by curve, in the clip's order) when objects join or leave the
    // animated object's subtree or the target is renamed, and every time while
    // the target is missing; dropped with the poses and when the player gets
    // other clips. (Only the target's own name is watched: renaming an object
    // between it and the animated one keeps the binding.)
    struct BoundCurve {
        GameObject* target = nullptr;  // none: not bound yet
        Rest* rest = nullptr;
        Applied* applied = nullptr;          // offset and rotation curves
        UIRect* rect = nullptr;              // offset curves: the target's UI rect, if any
        uint64_t rectLookedAt = UINT64_MAX;  // the target's componentsAdded() then (never: not yet)
        size_t nameAt = 0;                   // where the target's own name starts in the path
    };
    struct BoundClip {
        const AnimationClip* clip = nullptr;
        int layer = 0;
        uint64_t hierarchy = 0;  // the object's hierarchyChanges() when bound
        std::vector<BoundCurve> curves;
    };
    BoundClip& Bound(const AnimationClip& clip, int layer);
    void ForgetBindings() { m_Bound.clear(); }
    std::vector<BoundClip> m_Bound;

private:
    friend struct AnimationRegistry;
    size_t m_RegistryIndex = size_t(-1);
};

// The animation state machine of an object (popups, blockers, effects).
class Animator : public CloneableComponent<Animator, AnimationPlayer> {
public:
    float speed = 1;
    // false: becoming active starts again from the default state with no triggers.
    bool keepStateOnDisable = false;
    // Called with the state's name whenever a state is entered.
    std::function<void(const std::string&)> onStateEnter;

    // The clips and state machine to play; starts in the default state.
    void SetController(std::shared_ptr<const AnimationSet> set);
    // The same from the library; false (and a log line) when the set is missing.
    bool Load(const std::string& setName);
    const std::shared_ptr<const AnimationSet>& controller() const { return m_Set; }

    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string& trigger);
    bool IsTriggerSet(const std::string& trigger) const;
    // Jumps to a state at once (at a fraction of its clip).
    void Play(const std::string& state, float normalizedTime = 0);
    // Back to the default state, triggers cleared, setup pose restored.
    void Rebind();

    // The current state; empty without a controller.
    const std::string& GetCurrentStateName() const;
    bool IsInState(const std::string& state) const { return GetCurrentStateName() == state; }
    float GetCurrentStateTime() const { return m_StateTime; }
    // Time in the state over its clip's length (0 for a state without a clip).
    float GetCurrentStateNormalizedTime() const;

    void Advance(float seconds) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Enter(const AnimatorStateDef* state, float time);
    const AnimationClip* ClipOf(const AnimatorStateDef* state) const;
    void Sample();

    std::shared_ptr<const AnimationSet> m_Set;
    const AnimatorStateDef* m_State = nullptr;
    float m_StateTime = 0;
    std::vector<std::string> m_Triggers;
};

// Track-based playback with skins, like a skeletal rig: the object's children
// are its slots.
class SkeletonAnimation : public CloneableComponent<SkeletonAnimation, AnimationPlayer> {
public:
    struct TrackEntry {
        std::string animation;
        bool loop = false;
        float delay = 0;  // queued entries: seconds after the previous one's (first) end
        float time = 0;   // seconds since this entry started; negative while waiting
        int completions = 0;
        std::function<void()> complete;  // each time the animation reaches its end
        // Queued entries: the previous entry's time at which this one starts
        // (worked out when it becomes next in line).
        std::optional<float> startAt;
    };

    SkeletonAnimation() = default;
    // A copy plays on its own: its track entries are copies, not shared.
    SkeletonAnimation(const SkeletonAnimation& other);

    // The set to load on first use (clips and skins), e.g. "avatar".
    std::string skeletonDataName;
    std::string initialSkin;  // applied when the data is loaded (after "default")
    float timeScale = 1;
    // Every completion on any track: (track, animation name).
    std::function<void(int, const std::string&)> onComplete;

    void SetSkeletonData(std::shared_ptr<const AnimationSet> set);
    const std::shared_ptr<const AnimationSet>& skeletonData() const { return m_Set; }

    // Plays `name` on the track now, dropping what was playing or queued there.
    // The entry stays valid while it is current or queued.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues `name` to start `delay` seconds after the track's last entry has
    // played through once (at once on an empty track, after `delay`).
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* GetCurrent(int track);
    // Empty when nothing plays on the track.
    std::string GetCurrentAnimationName(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // Puts the skin's pictures on their slots; an unknown skin is logged once and ignored.
    void SetSkin(const std::string& skinName);
    const std::string& GetSkin() const { return m_Skin; }
    // Every part back to its setup pose (the skin's pictures, no tint).
    void SetToSetupPose();
    // Clears the tracks and goes back to the setup pose ("re-initialise").
    void Initialize();
    // Tints a slot (a child name or path); "" is the object itself.
    void SetSlotColor(const std::string& slot, Color color);
    std::optional<Color> GetSlotColor(const std::string& slot) const;

    void Advance(float seconds) override;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };
    bool EnsureData();
    const AnimationClip* ClipNamed(const std::string& name);
    void AdvanceTrack(int index, float seconds);
    static float PassEnd(const TrackEntry& entry, float length);
    void ApplySkinPictures();

    std::shared_ptr<const AnimationSet> m_Set;
    bool m_Loaded = false;
    std::string m_Skin;
    std::vector<Track> m_Tracks;
};
