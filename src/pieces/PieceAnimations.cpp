/*
 * Supplies animated pieces with their motion, either from clips written out here or from the
 * shipped sets. Each code-built set is created on first call and shared through a static pointer;
 * HeldPicture, OneShot, Squash and Sway are the blocks they are made of. BuildLook goes the other
 * way: it reads a rig and its animations through two caches, builds the parts as child objects and
 * attaches the matching player. When any of that fails it returns nullptr, and callers can fall
 * back on the code-built sets.
 */
#include "pieces/PieceAnimations.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pieces/PieceArt.h"
#include "platform/Animation.h"
#include "platform/AnimationRig.h"
#include "platform/Log.h"
#include "platform/Render.h"

using PieceArt::Pic;

namespace {
// Returns a copy, so a fallback made from a temporary string may be passed in.
std::string Or(const std::string& picture, const char* fallback) { return picture.empty() ? fallback : picture; }

// A picture held for the whole state, with a slow breathing loop.
void HeldPicture(AnimationSet& set, const std::string& state, const std::string& picture) {
    // An empty part name addresses the animated object itself. The last key equals the first, so
    // the loop has no jump: 1.03 wide by 0.97 high at 0.8 s, back to normal at 1.6 s.
    set.AddClip(state)
        .Sprite("", 0, picture)
        .Scale("", 0, {1, 1}, Ease::InOutSine)
        .Scale("", 0.8f, {1.03f, 0.97f}, Ease::InOutSine)
        .Scale("", 1.6f, {1, 1});
    // State, clip and trigger share one name. No following state is given, so the picture holds
    // until another trigger arrives.
    set.controller.State(state, state, true).AnyState(state, state);
}

// A one-shot clip that returns to "Idle" when it ends.
void OneShot(AnimationSet& set, const std::string& trigger, AnimationClip clip) {
    // The clips arrive unnamed from Squash and Sway, so the name is set here to match the key the
    // state uses. The set must also have an "Idle" state to return to.
    clip.name = trigger;
    set.clips[trigger] = std::move(clip);
    set.controller.State(trigger, trigger, false, "Idle").AnyState(trigger, trigger);
}

// Widens and flattens, rebounds half as far the other way, then settles. Squash(0.08, 0.6) reaches
// 1.08 by 0.92 at 0.24 s and 0.96 by 1.04 at 0.42 s, and is back to normal at 0.6 s, so the return
// to "Idle" does not jump.
AnimationClip Squash(float amount, float time) {
    AnimationClip c;
    c.Scale("", 0, {1, 1}, Ease::OutSine)
        .Scale("", time * 0.4f, {1 + amount, 1 - amount}, Ease::InOutSine)
        .Scale("", time * 0.7f, {1 - amount * 0.5f, 1 + amount * 0.5f}, Ease::InOutSine)
        .Scale("", time, {1, 1});
    return c;
}

// Leans one way, then the other, and ends upright: Sway(6, 0.8) is at 6 degrees at 0.2 s, -6 at
// 0.6 s and 0 at 0.8 s.
AnimationClip Sway(float degrees, float time) {
    AnimationClip c;
    c.Rotation("", 0, 0, Ease::InOutSine)
        .Rotation("", time * 0.25f, degrees, Ease::InOutSine)
        .Rotation("", time * 0.75f, -degrees, Ease::InOutSine)
        .Rotation("", time, 0);
    return c;
}
}  // namespace

namespace PieceAnimations {

std::shared_ptr<const AnimationSet> Candle() {
    // The picture names are read once, when the set is first made; resetting PictureLists
    // afterwards does not change the clips.
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "candle";
        s->controller.State("Idle");
        // Entries are indexed by HP minus one, so "hp2" takes entry 1.
        HeldPicture(*s, "hp2", Or(Pic("Candle.m_Anim", 1), "candle_hp2"));
        HeldPicture(*s, "hp1", Or(Pic("Candle.m_Anim", 0), "candle_hp1"));
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> BirdCage() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "bird_cage";
        s->controller.State("Idle");
        // State names count from 1 but list entries from 0: "idle1" takes entry 0, or
        // "bird_cage_1" when that is empty.
        for (int n = 1; n <= 7; ++n)
            HeldPicture(*s, "idle" + std::to_string(n),
                        Or(Pic("BirdCage.m_Anim", n - 1), ("bird_cage_" + std::to_string(n)).c_str()));
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> Snow() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "snow";
        s->controller.State("Idle");
        AnimationClip appear;
        // OutBack overshoots its target before settling, which gives the pop from a fifth of full
        // size.
        appear.Scale("", 0, {0.2f, 0.2f}, Ease::OutBack).Scale("", 0.3f, {1, 1});
        OneShot(*s, "appear", appear);
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> SnowMan() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "snow_man";
        s->controller.State("Idle");
        AnimationClip hop;
        // Up by 0.12 at 0.15 s and down again at 0.3 s; the squash keys start at that landing and
        // recover by 0.45 s.
        hop.Offset("", 0, {0, 0}, Ease::OutQuad)
            .Offset("", 0.15f, {0, 0.12f}, Ease::InQuad)
            .Offset("", 0.3f, {0, 0})
            .Scale("", 0.3f, {1.08f, 0.92f}, Ease::OutSine)
            .Scale("", 0.45f, {1, 1});
        OneShot(*s, "special", hop);
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> Octopus() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "octopus";
        s->controller.State("Idle");
        OneShot(*s, "idle2", Squash(0.08f, 0.6f));
        OneShot(*s, "idle3", Sway(6.f, 0.8f));
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> BubbleTree() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "bubble_tree";
        s->controller.State("Idle");
        OneShot(*s, "idle2", Sway(4.f, 1.0f));
        OneShot(*s, "idle3", Squash(0.05f, 0.7f));
        OneShot(*s, "action", Squash(0.12f, 0.35f));
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> Mushroom() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "mushroom";
        // Only a clip is added and no controller state, so this set is played by clip name rather
        // than by trigger.
        s->AddClip("idle")
            .Scale("", 0, {1, 1}, Ease::InOutSine)
            .Scale("", 0.6f, {1.06f, 0.94f}, Ease::InOutSine)
            .Scale("", 1.2f, {1, 1});
        return s;
    }();
    return set;
}

std::shared_ptr<const AnimationSet> Ghost() {
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "ghost";
        auto owl = [&](const char* name, const std::string& picture, float bob, float period) {
            s->AddClip(name)
                .Sprite("Body", 0, picture)
                .Offset("Body", 0, {0, 0}, Ease::InOutSine)
                .Offset("Body", period / 2, {0, bob}, Ease::InOutSine)
                .Offset("Body", period, {0, 0});
        };
        // Clip numbers and picture entries do not run in the same order: "owl_3" takes entry 1 and
        // "owl_2", the moving ghost, takes entry 2. Bigger bobs come with shorter periods, so the
        // moving ghost is the liveliest.
        owl("owl_1", Or(Pic("m_ListGhostSprite", 0), "ghost_1"), 0.04f, 1.4f);
        owl("owl_3", Or(Pic("m_ListGhostSprite", 1), "ghost_2"), 0.05f, 1.2f);
        owl("owl_2", Or(Pic("m_ListGhostSprite", 2), "ghost_moving"), 0.08f, 0.8f);
        return s;
    }();
    return set;
}

namespace {
// The parts of each set, read once per animation folder: a board prepares
// dozens of copies of the same pieces.
const AnimationRig* CachedRig(const std::string& setName, std::string* error) {
    static std::map<std::string, std::pair<bool, AnimationRig>> rigs;
    // The folder is part of the key, so switching animation folders does not bring back a rig from
    // the old one.
    const std::string key = AnimationLibrary::Folder() + "/" + setName;
    auto it = rigs.find(key);
    if (it == rigs.end()) {
        AnimationRig rig;
        std::string why;
        const bool ok = AnimationRig::Read(setName, &rig, &why);
        // Failures are cached too, so a broken set is not read again for each copy; the about text
        // of the failed rig carries the reason.
        if (!ok) rig.about = why;  // remembered for the next copy's message
        it = rigs.emplace(key, std::make_pair(ok, std::move(rig))).first;
    }
    if (!it->second.first) {
        if (error) *error = it->second.second.about;
        return nullptr;
    }
    // Map entries do not move when others are added, so this pointer stays good for the whole run.
    return &it->second.second;
}

// The animations of each set, likewise kept for the whole run (the library
// forgets its sets between tests).
std::shared_ptr<const AnimationSet> CachedSet(const std::string& setName) {
    static std::map<std::string, std::shared_ptr<const AnimationSet>> sets;
    std::shared_ptr<const AnimationSet>& set = sets[AnimationLibrary::Folder() + "/" + setName];
    // A null result is not treated as known, so unlike a failed rig it is asked for again next
    // time.
    if (!set) set = AnimationLibrary::Get(setName);
    return set;
}

// The parts of a rig under a new child of `piece`, as the rig describes them.
GameObject* BuildParts(const AnimationRig& rig, GameObject* piece) {
    GameObject* root = GameObject::Create(rig.setName, piece);
    // Maps each part's full path to its object, with "" for the root, so that later slots can find
    // their parents.
    std::map<std::string, GameObject*> made{{"", root}};
    for (const AnimationRigSlot& s : rig.slots) {
        GameObject* object = root;
        if (!s.name.empty()) {
            const auto slash = s.name.rfind('/');
            // For "Body/Eye" the parent is looked up as "Body" and the new object is called "Eye".
            // Parents must come before their children in the slots; a part whose parent is not yet
            // made hangs on the root.
            auto up = slash == std::string::npos ? made.find("") : made.find(s.name.substr(0, slash));
            object = GameObject::Create(slash == std::string::npos ? s.name : s.name.substr(slash + 1),
                                        up == made.end() ? root : up->second);
            object->transform.localPosition = Vector3{s.offset.x, s.offset.y, 0};
            object->transform.localRotation = s.rotation;
            made[s.name] = object;
        }
        // A part without a picture still exists as a joint that its children move with.
        if (s.sprite.empty()) continue;
        auto* r = object->AddComponent<SpriteRenderer>();
        r->sprite = s.sprite;
        if (s.hasSize) r->size = s.size;
        r->color = s.color;
        r->sortingOrder = s.order;
        r->sortingLayerName = rig.layer;
    }
    return root;
}
}  // namespace

GameObject* BuildLook(GameObject* piece, const std::string& setName, const std::string& mainPart) {
    std::string error;
    GameObject* look = nullptr;
    const AnimationRig* rig = CachedRig(setName, &error);
    std::shared_ptr<const AnimationSet> set = rig ? CachedSet(setName) : nullptr;
    if (rig && !set) error = "its animations do not load";
    if (rig && set) {
        look = BuildParts(*rig, piece);
        // A set with a state machine needs triggers and so gets an Animator; one with bare clips
        // gets the skeleton player.
        if (!set->controller.empty())
            look->AddComponent<Animator>()->SetController(set);
        else
            look->AddComponent<SkeletonAnimation>()->SetSkeletonData(set);
        // The main part can only be checked once the parts exist. A look that lacks it is
        // destroyed at once, so it does not stay under the piece beside the fallback picture.
        if (!PartRenderer(look, mainPart)) {
            error = "it has no picture part \"" + mainPart + "\"";
            GameObject::DestroyImmediate(look);
            look = nullptr;
        }
    }
    if (!look) {
        static std::set<std::string> reported;
        // insert reports true only the first time a name is added, so dozens of copies of one
        // piece give one warning.
        if (reported.insert(setName).second)
            Log::Warning("Pieces: the look \"" + setName + "\" cannot be built (" + error +
                         "); its pieces use their plain pictures");
    }
    return look;
}

SpriteRenderer* PartRenderer(GameObject* look, const std::string& part) {
    GameObject* g = look ? look->Find(part) : nullptr;
    return g ? g->GetComponent<SpriteRenderer>() : nullptr;
}

void SetLookLayer(GameObject* look, const char* layer) {
    if (!look) return;
    std::vector<SpriteRenderer*> parts;
    look->GetComponentsInChildren<SpriteRenderer>(parts, true);
    // Only the layer changes. Each part keeps its sortingOrder, so the parts still stack correctly
    // among themselves.
    for (SpriteRenderer* r : parts) r->sortingLayerName = layer;
}

}  // namespace PieceAnimations
