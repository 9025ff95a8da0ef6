/*
 * Plays keyframed clips on a tree of game objects. An AnimationSet holds clips, skins and a state
 * machine, built in code or read from JSON, and AnimationLibrary shares sets by name. A registry
 * advances the enabled players once a frame: Animator picks one clip through states and triggers,
 * SkeletonAnimation runs queued entries on several tracks, and both write their pose through
 * ApplyClip. Players cache pointers into the set and the object tree, so these bindings are
 * dropped before a set is replaced and renewed when the tree changes.
 */
#include "platform/Animation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string_view>

#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/Time.h"
#include "platform/UI.h"

// ---------------------------------------------------------------- looks

namespace AnimLook {

// The first kind of component found wins, in the same order as in SetSprite, so a picture read
// here can be written back to the same place. nullopt means that the object has nothing to show a
// picture with.
std::optional<std::string> GetSprite(const GameObject* object) {
    if (!object) return std::nullopt;
    if (auto* r = object->GetComponent<SpriteRenderer>()) return r->sprite;
    if (auto* i = object->GetComponent<UIImage>()) return i->sprite;
    if (auto* t = object->GetComponent<ISpriteTarget>()) return t->GetSprite();
    return std::nullopt;
}

void SetSprite(GameObject* object, const std::string& sprite) {
    if (!object) return;
    if (auto* r = object->GetComponent<SpriteRenderer>()) {
        r->sprite = sprite;
    } else if (auto* i = object->GetComponent<UIImage>()) {
        i->sprite = sprite;
    } else if (auto* t = object->GetComponent<ISpriteTarget>()) {
        t->SetSprite(sprite);
    }
}

// Keeps the same order of component kinds as SetColor, so that reading and writing meet the same
// component.
std::optional<Color> GetColor(const GameObject* object) {
    if (!object) return std::nullopt;
    if (auto* r = object->GetComponent<Renderer>()) return r->color;
    if (auto* g = object->GetComponent<Graphic>()) return g->color;
    if (auto* c = object->GetComponent<IColorTarget>()) return c->GetColor();
    return std::nullopt;
}

void SetColor(GameObject* object, Color color) {
    if (!object) return;
    if (auto* r = object->GetComponent<Renderer>()) {
        r->color = color;
    } else if (auto* g = object->GetComponent<Graphic>()) {
        g->color = color;
    } else if (auto* c = object->GetComponent<IColorTarget>()) {
        c->SetColor(color);
    }
}

std::optional<float> GetAlpha(const GameObject* object) {
    if (!object) return std::nullopt;
    // A CanvasGroup's alpha takes precedence over the alpha in the object's own colour.
    if (auto* group = object->GetComponent<CanvasGroup>()) return group->alpha;
    if (auto c = GetColor(object)) return c->a;
    return std::nullopt;
}

void SetAlpha(GameObject* object, float alpha) {
    if (!object) return;
    if (auto* group = object->GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    // Without a group the alpha is part of the colour, so the whole colour is read, changed and
    // written back.
    if (auto c = GetColor(object)) {
        c->a = alpha;
        SetColor(object, *c);
    }
}

}  // namespace AnimLook

// ---------------------------------------------------------------- clips

Vector2 AnimCurve::Evaluate(float time) const {
    // An empty curve gives (0, 0), and times outside the keys hold the first or last value.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two range checks above ensure that it exists and
    // has a key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimKey& k) { return t < k.time; });
    const AnimKey& b = *next;
    const AnimKey& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.f;
    // The left key's ease shapes the way to the next key. With keys 0 at 1 s and 10 at 3 s, time
    // 1.5 gives u = 0.25 and, with a linear ease, the value 2.5.
    float e = Easing::Evaluate(a.ease, u);
    return a.value + (b.value - a.value) * e;
}

// Pictures do not blend: the last key at or before time holds until the next one. Before the first
// key its picture is used already.
const std::string& AnimCurve::SpriteAt(float time) const {
    static const std::string none;
    if (keys.empty()) return none;
    const AnimKey* chosen = &keys.front();
    for (const AnimKey& k : keys) {
        if (k.time > time) break;
        chosen = &k;
    }
    return chosen->sprite;
}

// Keeps the keys sorted by time, which Evaluate and SpriteAt depend on. A key at exactly the same
// time replaces the old one.
void AnimCurve::AddKey(AnimKey key) {
    auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const AnimKey& k, float t) { return k.time < t; });
    if (at != keys.end() && at->time == key.time)
        *at = std::move(key);
    else
        keys.insert(at, std::move(key));
}

// Finds the curve for this target and property or adds an empty one, so keys given in several
// calls gather in one curve. The reference holds until another curve is added, which may move the
// list's storage.
AnimCurve& AnimationClip::CurveFor(const std::string& target, AnimProperty property) {
    for (auto& c : curves)
        if (c.target == target && c.property == property) return c;
    curves.push_back(AnimCurve{target, property, {}});
    return curves.back();
}

const AnimCurve* AnimationClip::FindCurve(const std::string& target, AnimProperty property) const {
    for (auto& c : curves)
        if (c.target == target && c.property == property) return &c;
    return nullptr;
}

namespace {
AnimationClip& AddTo(AnimationClip& clip, const std::string& target, AnimProperty property, AnimKey key) {
    // A key past the end lengthens the clip; an earlier one leaves the length alone.
    clip.length = std::max(clip.length, key.time);
    clip.CurveFor(target, property).AddKey(std::move(key));
    return clip;
}
}  // namespace

AnimationClip& AnimationClip::Offset(const std::string& target, float time, Vector2 offset, Ease ease) {
    return AddTo(*this, target, AnimProperty::Offset, AnimKey{time, offset, {}, ease});
}
AnimationClip& AnimationClip::Scale(const std::string& target, float time, Vector2 scale, Ease ease) {
    return AddTo(*this, target, AnimProperty::Scale, AnimKey{time, scale, {}, ease});
}
AnimationClip& AnimationClip::Rotation(const std::string& target, float time, float degrees, Ease ease) {
    // One-number properties keep their value in x and leave y at 0. ApplyClip reads x alone for
    // them.
    return AddTo(*this, target, AnimProperty::Rotation, AnimKey{time, {degrees, 0}, {}, ease});
}
AnimationClip& AnimationClip::Alpha(const std::string& target, float time, float alpha, Ease ease) {
    return AddTo(*this, target, AnimProperty::Alpha, AnimKey{time, {alpha, 0}, {}, ease});
}
AnimationClip& AnimationClip::Sprite(const std::string& target, float time, const std::string& sprite) {
    return AddTo(*this, target, AnimProperty::Sprite, AnimKey{time, {}, sprite, Ease::Linear});
}
// Sets the length outright, so it can also end the clip before its last key. A later key past this
// length extends it again.
AnimationClip& AnimationClip::SetLength(float seconds) {
    length = seconds;
    return *this;
}

// A known slot gets the new picture in place; a new slot goes to the end of the list.
AnimSkin& AnimSkin::Attach(const std::string& slot, const std::string& sprite) {
    for (auto& [s, p] : attachments)
        if (s == slot) {
            p = sprite;
            return *this;
        }
    attachments.emplace_back(slot, sprite);
    return *this;
}

AnimatorController& AnimatorController::State(const std::string& stateName, const std::string& clip, bool loop,
                                              const std::string& next) {
    states.push_back(AnimatorStateDef{stateName, clip, loop, next, 1});
    // The first state added becomes the default.
    if (defaultState.empty()) defaultState = stateName;
    return *this;
}

AnimatorController& AnimatorController::Transition(const std::string& from, const std::string& trigger,
                                                   const std::string& to) {
    // The order of the calls counts: Animator::Advance takes the first transition that fits. State
    // names are not checked here, and a transition to an unknown state is passed over when
    // advancing.
    transitions.push_back(AnimatorTransitionDef{from, trigger, to});
    return *this;
}

// The result points into the list of states, so it holds until a state is added.
const AnimatorStateDef* AnimatorController::FindState(const std::string& stateName) const {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

AnimationClip& AnimationSet::AddClip(const std::string& clipName) {
    // A clip that already has this name is returned with its curves kept.
    AnimationClip& c = clips[clipName];
    c.name = clipName;
    return c;
}

AnimSkin& AnimationSet::AddSkin(const std::string& skinName) {
    AnimSkin& s = skins[skinName];
    s.name = skinName;
    return s;
}

const AnimationClip* AnimationSet::FindClip(const std::string& clipName) const {
    auto it = clips.find(clipName);
    return it == clips.end() ? nullptr : &it->second;
}

const AnimSkin* AnimationSet::FindSkin(const std::string& skinName) const {
    auto it = skins.find(skinName);
    return it == skins.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- file form

namespace {
using nlohmann::json;

// Thrown while reading a set; carries where in the document the problem is.
struct FormError {
    std::string where, what;
};

// The property names of the file form. ParseProperty compares against these, so the two directions
// stay in step.
const char* PropertyName(AnimProperty p) {
    switch (p) {
        case AnimProperty::Offset: return "offset";
        case AnimProperty::Scale: return "scale";
        case AnimProperty::Rotation: return "rotation";
        case AnimProperty::Alpha: return "alpha";
        case AnimProperty::Sprite: return "sprite";
    }
    return "?";
}

std::optional<AnimProperty> ParseProperty(const std::string& s) {
    for (AnimProperty p :
         {AnimProperty::Offset, AnimProperty::Scale, AnimProperty::Rotation, AnimProperty::Alpha, AnimProperty::Sprite})
        if (s == PropertyName(p)) return p;
    return std::nullopt;
}

std::optional<Ease> ParseEase(const std::string& s) {
    for (int i = 0; i < int(Ease::Count); ++i)
        if (s == Easing::Name(Ease(i))) return Ease(i);
    return std::nullopt;
}

float Number(const json& v, const std::string& where, const char* what) {
    if (!v.is_number()) throw FormError{where, std::string(what) + " must be a number"};
    float f = v.get<float>();
    // Checked after the conversion, because 1e300 is a valid JSON number that a float cannot hold.
    if (!std::isfinite(f)) throw FormError{where, std::string(what) + " must be a finite number"};
    return f;
}

std::string Text(const json& v, const std::string& where, const char* what) {
    if (!v.is_string()) throw FormError{where, std::string(what) + " must be a text"};
    return v.get<std::string>();
}

// Where a single number is allowed it stands for both axes: 2 becomes (2, 2) for a scale but is
// refused for an offset.
Vector2 Pair(const json& v, const std::string& where, bool numberAllowed) {
    if (numberAllowed && v.is_number()) {
        float f = Number(v, where, "the value");
        return {f, f};
    }
    if (!v.is_array() || v.size() != 2)
        throw FormError{where, numberAllowed ? "the value must be a number or [x, y]" : "the value must be [x, y]"};
    return {Number(v[0], where, "x"), Number(v[1], where, "y")};
}

AnimKey ReadKey(const json& k, AnimProperty property, const std::string& where) {
    if (!k.is_object()) throw FormError{where, "a key must be an object with \"t\" and \"v\""};
    AnimKey key;
    // On a const json, operator[] requires the member to exist, so contains has to be asked first.
    if (!k.contains("t")) throw FormError{where, "the key has no time \"t\""};
    key.time = Number(k["t"], where, "\"t\"");
    if (key.time < 0) throw FormError{where, "the key's time is negative"};
    if (!k.contains("v")) throw FormError{where, "the key has no value \"v\""};
    const json& v = k["v"];
    switch (property) {
        case AnimProperty::Offset: key.value = Pair(v, where, false); break;
        case AnimProperty::Scale: key.value = Pair(v, where, true); break;
        case AnimProperty::Rotation:
        case AnimProperty::Alpha: key.value = {Number(v, where, "the value"), 0}; break;
        case AnimProperty::Sprite: key.sprite = Text(v, where, "the value"); break;
    }
    // A key without "ease" keeps the default ease of AnimKey.
    if (k.contains("ease")) {
        std::string name = Text(k["ease"], where, "\"ease\"");
        auto ease = ParseEase(name);
        if (!ease) throw FormError{where, "unknown ease \"" + name + "\""};
        key.ease = *ease;
    }
    return key;
}

AnimationClip ReadClip(const std::string& clipName, const json& c) {
    std::string where = "clip \"" + clipName + "\"";
    if (!c.is_object()) throw FormError{where, "must be an object"};
    AnimationClip clip;
    clip.name = clipName;
    if (c.contains("curves")) {
        const json& curves = c["curves"];
        if (!curves.is_array()) throw FormError{where, "\"curves\" must be a list"};
        for (size_t i = 0; i < curves.size(); ++i) {
            const json& cv = curves[i];
            std::string cw = where + ", curve " + std::to_string(i + 1);
            if (!cv.is_object()) throw FormError{cw, "must be an object"};
            // A missing target gives the empty path, which ResolveTarget takes as the player's own
            // object.
            std::string target = cv.contains("target") ? Text(cv["target"], cw, "\"target\"") : "";
            if (!cv.contains("property")) throw FormError{cw, "has no \"property\""};
            std::string pname = Text(cv["property"], cw, "\"property\"");
            auto property = ParseProperty(pname);
            if (!property)
                throw FormError{cw, "unknown property \"" + pname + "\" (offset, scale, rotation, alpha or sprite)"};
            if (!cv.contains("keys") || !cv["keys"].is_array() || cv["keys"].empty())
                throw FormError{cw, "needs a non-empty list \"keys\""};
            // A second curve for the same target and property adds its keys to the first; where
            // times are equal, the later key in the file wins.
            AnimCurve& curve = clip.CurveFor(target, *property);
            for (size_t k = 0; k < cv["keys"].size(); ++k) {
                AnimKey key = ReadKey(cv["keys"][k], *property, cw + ", key " + std::to_string(k + 1));
                clip.length = std::max(clip.length, key.time);
                curve.AddKey(std::move(key));
            }
        }
    }
    if (c.contains("length")) {
        float length = Number(c["length"], where, "\"length\"");
        if (length < 0) throw FormError{where, "\"length\" is negative"};
        // A given length can extend the clip past its last key, holding the last pose, but cannot
        // cut it: keys up to 1.5 s with a length of 1 give 1.5.
        clip.length = std::max(length, clip.length);
    }
    return clip;
}

// Has to run after the clips are read, because the states' clip names are checked against the set.
// The checks here spare a file-made animator unknown names while it plays.
void ReadAnimator(AnimationSet& set, const json& a) {
    const std::string where = "animator";
    if (!a.is_object()) throw FormError{where, "must be an object"};
    AnimatorController& ctl = set.controller;
    if (!a.contains("states") || !a["states"].is_array() || a["states"].empty())
        throw FormError{where, "needs a non-empty list \"states\""};
    for (size_t i = 0; i < a["states"].size(); ++i) {
        const json& s = a["states"][i];
        std::string sw = where + ", state " + std::to_string(i + 1);
        if (!s.is_object() || !s.contains("name")) throw FormError{sw, "needs a \"name\""};
        AnimatorStateDef st;
        st.name = Text(s["name"], sw, "\"name\"");
        // States are found by name and the first match wins, so a second one of the same name
        // could not be reached.
        if (ctl.FindState(st.name)) throw FormError{sw, "the state \"" + st.name + "\" is named twice"};
        if (s.contains("clip")) st.clip = Text(s["clip"], sw, "\"clip\"");
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean()) throw FormError{sw, "\"loop\" must be true or false"};
            st.loop = s["loop"].get<bool>();
        }
        if (s.contains("next")) st.next = Text(s["next"], sw, "\"next\"");
        if (s.contains("speed")) st.speed = Number(s["speed"], sw, "\"speed\"");
        // A state without a clip is allowed; it counts as 0 s long and writes no pose.
        if (!st.clip.empty() && !set.FindClip(st.clip))
            throw FormError{sw, "plays the clip \"" + st.clip + "\", which the set does not have"};
        ctl.states.push_back(st);
    }
    ctl.defaultState = a.contains("default") ? Text(a["default"], where, "\"default\"") : ctl.states.front().name;
    if (!ctl.FindState(ctl.defaultState))
        throw FormError{where, "the default state \"" + ctl.defaultState + "\" does not exist"};
    // Done after the whole list is read, so a state may go on to one that is listed later.
    for (auto& st : ctl.states)
        if (!st.next.empty() && !ctl.FindState(st.next))
            throw FormError{where + ", state \"" + st.name + "\"",
                            "goes on to \"" + st.next + "\", which does not exist"};
    if (a.contains("transitions")) {
        const json& ts = a["transitions"];
        if (!ts.is_array()) throw FormError{where, "\"transitions\" must be a list"};
        for (size_t i = 0; i < ts.size(); ++i) {
            const json& t = ts[i];
            std::string tw = where + ", transition " + std::to_string(i + 1);
            if (!t.is_object() || !t.contains("trigger") || !t.contains("to"))
                throw FormError{tw, "needs \"trigger\" and \"to\""};
            AnimatorTransitionDef tr;
            // Without "from" the transition applies whichever state is current.
            tr.from = t.contains("from") ? Text(t["from"], tw, "\"from\"") : "*";
            tr.trigger = Text(t["trigger"], tw, "\"trigger\"");
            tr.to = Text(t["to"], tw, "\"to\"");
            if (tr.from != "*" && !ctl.FindState(tr.from))
                throw FormError{tw, "starts from \"" + tr.from + "\", which does not exist"};
            if (!ctl.FindState(tr.to)) throw FormError{tw, "goes to \"" + tr.to + "\", which does not exist"};
            ctl.transitions.push_back(tr);
        }
    }
}
}  // namespace

// Parses the text, then reads clips and skins before the animator, whose states refer to clips.
// Malformed JSON or a FormError gives nullptr and a message with source, place and reason, so a
// half-read set is not handed out.
std::shared_ptr<AnimationSet> AnimationSet::FromJson(const std::string& text, const std::string& sourceName,
                                                     std::string* error) {
    auto fail = [&](const std::string& message) -> std::shared_ptr<AnimationSet> {
        if (error) *error = sourceName + ": " + message;
        return nullptr;
    };
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return fail("the document must be a JSON object");
    auto set = std::make_shared<AnimationSet>();
    // The set is named after its file: "anim/popup.json" -> "popup".
    std::string stem = sourceName;
    if (auto slash = stem.find_last_of('/'); slash != std::string::npos) stem = stem.substr(slash + 1);
    // The extension is cut when it stands at the very end, 5 being its length: "popup.json.bak"
    // keeps its full name.
    if (auto dot = stem.rfind(".json"); dot != std::string::npos && dot + 5 == stem.size()) stem.resize(dot);
    set->name = stem;
    try {
        if (doc.contains("clips")) {
            if (!doc["clips"].is_object()) throw FormError{"\"clips\"", "must be an object of named clips"};
            for (auto& [clipName, c] : doc["clips"].items()) set->clips[clipName] = ReadClip(clipName, c);
        }
        if (doc.contains("skins")) {
            if (!doc["skins"].is_object()) throw FormError{"\"skins\"", "must be an object of named skins"};
            for (auto& [skinName, s] : doc["skins"].items()) {
                std::string sw = "skin \"" + skinName + "\"";
                if (!s.is_object()) throw FormError{sw, "must map slot names to pictures"};
                AnimSkin& skin = set->AddSkin(skinName);
                for (auto& [slot, picture] : s.items())
                    skin.Attach(slot, Text(picture, sw + ", slot \"" + slot + "\"", "the picture"));
            }
        }
        if (doc.contains("animator")) ReadAnimator(*set, doc["animator"]);
    } catch (const FormError& e) {
        return fail(e.where + ": " + e.what);
    }
    return set;
}

std::shared_ptr<AnimationSet> AnimationSet::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be opened";
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The path serves as the source name, so it appears in error messages and its last part names
    // the set.
    return FromJson(buffer.str(), path, error);
}

// ---------------------------------------------------------------- library

namespace {
struct LibraryState {
    std::string folder = DataDir::GameData() + "/anim";
    std::map<std::string, std::shared_ptr<const AnimationSet>> sets;
    std::set<std::string> reported;  // names whose failure was logged
    bool resetHooked = false;
};
LibraryState& Library() {
    static LibraryState s;
    // The reset hook is added once, at first use. A reset forgets the sets and the logged failures
    // but keeps the folder.
    if (!s.resetHooked) {
        s.resetHooked = true;
        Engine::AddResetHook([] {
            Library().sets.clear();
            Library().reported.clear();
        });
    }
    return s;
}
}  // namespace

// Sets already held are dropped, including registered ones, so the next Get reads from the new
// folder. A player keeps the set it uses through its own shared_ptr.
void AnimationLibrary::SetFolder(const std::string& folder) {
    Library().folder = folder;
    Library().sets.clear();
    Library().reported.clear();
}

const std::string& AnimationLibrary::Folder() { return Library().folder; }

// Loads a set at the first request and hands out the same one afterwards. A failure is not
// remembered as a result, so the next call tries the file again, but it is logged once per name.
std::shared_ptr<const AnimationSet> AnimationLibrary::Get(const std::string& setName) {
    LibraryState& lib = Library();
    if (auto it = lib.sets.find(setName); it != lib.sets.end()) return it->second;
    std::string error;
    auto set = AnimationSet::LoadFile(lib.folder + "/" + setName + ".json", &error);
    if (!set) {
        if (lib.reported.insert(setName).second) Log::Error("Animation set \"" + setName + "\": " + error);
        return nullptr;
    }
    lib.sets[setName] = set;
    return set;
}

void AnimationLibrary::Register(std::shared_ptr<const AnimationSet> set) {
    if (!set) return;
    // Takes the place of a set held under the same name; Get then returns it without opening a
    // file.
    Library().sets[set->name] = std::move(set);
}

void AnimationLibrary::Clear() {
    Library().sets.clear();
    Library().reported.clear();
}

// ---------------------------------------------------------------- the players

// Every enabled player on an active object, advanced once a frame from the
// loop's after-update hook. Removed players leave a hole until the walk ends.
struct AnimationRegistry {
    std::vector<AnimationPlayer*> players;
    // Counts the null entries in players, so that AdvanceAll can tell whether the list needs
    // closing up.
    size_t holes = 0;
    // A count rather than a flag, so that a walk inside another does not compact the list the
    // outer one is still using.
    int walking = 0;

    static AnimationRegistry& Get() {
        // Never freed: players still alive when the program ends leave it last.
        static AnimationRegistry* r = [] {
            Engine::AddHook(FramePhase::AfterUpdate, [] { Get().AdvanceAll(); });
            return new AnimationRegistry;
        }();
        return *r;
    }
    void Add(AnimationPlayer* p) {
        // The index doubles as the mark of membership, with size_t(-1) meaning not listed. Adding
        // or removing twice is therefore harmless, and disabling, destruction and the destructor
        // can each call Remove.
        if (p->m_RegistryIndex != size_t(-1)) return;
        p->m_RegistryIndex = players.size();
        players.push_back(p);
    }
    void Remove(AnimationPlayer* p) {
        if (p->m_RegistryIndex == size_t(-1)) return;
        // The stored index leads straight to the entry, with no search through the list.
        players[p->m_RegistryIndex] = nullptr;
        p->m_RegistryIndex = size_t(-1);
        ++holes;
        // Outside a walk the list closes up at once. During one, moving the players down would
        // make the loop skip some.
        if (!walking) Compact();
    }
    void Compact() {
        // Moves the remaining players down in their order and renews their indices: with a hole in
        // the middle of three, the last goes from index 2 to 1.
        size_t w = 0;
        for (AnimationPlayer* p : players) {
            if (!p) continue;
            p->m_RegistryIndex = w;
            players[w++] = p;
        }
        players.resize(w);
        holes = 0;
    }
    void AdvanceAll() {
        ++walking;
        // The count is taken before the walk, so players added during it start with the next
        // frame. Going by index stays valid even when adding them moves the storage.
        size_t n = players.size();
        for (size_t i = 0; i < n; ++i) {
            AnimationPlayer* p = players[i];
            // An earlier player's callbacks may have removed or disabled this one during the same
            // walk.
            if (!p || !p->isActiveAndEnabled()) continue;
            p->Advance(p->useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
        }
        --walking;
        if (!walking && holes) Compact();
    }
};

// The rest values and applied amounts go along, because copied objects start in the pose the
// original is in and the next difference must count from there. The bindings and the registry
// index are left out, since they refer to the original's objects and place.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other), useUnscaledTime(other.useUnscaledTime), m_Rest(other.m_Rest), m_Applied(other.m_Applied) {}

// The registry holds raw pointers, so a player has to be out of it before its memory goes.
AnimationPlayer::~AnimationPlayer() { AnimationRegistry::Get().Remove(this); }

void AnimationPlayer::OnEnable() { AnimationRegistry::Get().Add(this); }
void AnimationPlayer::OnDisable() { AnimationRegistry::Get().Remove(this); }
void AnimationPlayer::OnDestroy() { AnimationRegistry::Get().Remove(this); }

// Forgets without putting anything back: whatever the objects look like at the next use becomes
// the new setup pose. The bindings go as well, because they point into the two maps.
void AnimationPlayer::ForgetSetupPose() {
    m_Bound.clear();
    m_Rest.clear();
    m_Applied.clear();
}

// The empty path is the player's own object. Callers have to handle nullptr for a path that finds
// nothing.
GameObject* AnimationPlayer::ResolveTarget(const std::string& path) const {
    if (path.empty()) return gameObject();
    return gameObject()->Find(path);
}

// Records the target's look when its path is first used, before a curve or skin changes it. Later
// calls return that first record, so scales do not build on animated values.
AnimationPlayer::Rest& AnimationPlayer::RestOf(const std::string& path, GameObject* target) {
    auto it = m_Rest.find(path);
    if (it != m_Rest.end()) return it->second;
    Rest rest;
    rest.scale = target->transform.localScale;
    rest.color = AnimLook::GetColor(target);
    rest.alpha = AnimLook::GetAlpha(target);
    rest.sprite = AnimLook::GetSprite(target);
    // Bindings keep pointers to these entries, so the container has to leave its elements in place
    // as it grows.
    return m_Rest.emplace(path, rest).first->second;
}

namespace {
// UI elements (those with a rect) are placed by their anchored position,
// everything else by its local position.
void MoveBy(GameObject* target, UIRect* rect, Vector2 delta) {
    if (rect) {
        rect->anchoredPosition = rect->anchoredPosition + delta;
    } else {
        target->transform.localPosition.x += delta.x;
        target->transform.localPosition.y += delta.y;
    }
}

void SetSpriteSkinned(GameObject* target, const std::string& sprite, const std::string& skin) {
    // The first "{skin}" in the name is replaced, 6 being the length of that mark: "eye_{skin}_1"
    // with skin "red" becomes "eye_red_1".
    auto at = sprite.find("{skin}");
    if (at == std::string::npos) {
        AnimLook::SetSprite(target, sprite);
        return;
    }
    AnimLook::SetSprite(target, sprite.substr(0, at) + skin + sprite.substr(at + 6));
}
}  // namespace

// Returns the cached targets of this clip on this layer, adding an entry at first use. They are
// looked up afresh once the object tree has changed, because a cached target may be gone or
// another object may now fit the path.
AnimationPlayer::BoundClip& AnimationPlayer::Bound(const AnimationClip& clip, int layer) {
    uint64_t hierarchy = gameObject()->hierarchyChanges();
    for (BoundClip& b : m_Bound) {
        if (b.clip != &clip || b.layer != layer) continue;
        if (b.hierarchy != hierarchy || b.curves.size() != clip.curves.size()) {
            b.hierarchy = hierarchy;
            // This drops pointers alone. The applied amounts live on in m_Applied, so the next
            // difference is still right.
            b.curves.assign(clip.curves.size(), BoundCurve{});
        }
        return b;
    }
    BoundClip& b = m_Bound.emplace_back();
    b.clip = &clip;
    b.layer = layer;
    b.hierarchy = hierarchy;
    b.curves.assign(clip.curves.size(), BoundCurve{});
    return b;
}

// Writes the clip's pose at time. Offsets and rotations are added as the change since this layer's
// last call, so layers and outside movement add up. Scale starts from the rest scale, and alpha
// and pictures overwrite, so for those the layer applied last wins.
void AnimationPlayer::ApplyClip(const AnimationClip& clip, float time, int layer, const std::string& skin) {
    BoundClip& bound = Bound(clip, layer);
    for (size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimCurve& curve = clip.curves[i];
        if (curve.keys.empty()) continue;
        BoundCurve& b = bound.curves[i];
        // A target renamed since it was found may no longer be the one the path names.
        if (b.target && !curve.target.empty() && b.target->name != std::string_view(curve.target).substr(b.nameAt))
            b = BoundCurve{};
        if (!b.target) {
            // Looked up here, in the clip's order, so that a setup pose is noted
            // exactly when the curve first touches its target. A missing target
            // is looked for again next time (it may be a renamed object).
            b.target = ResolveTarget(curve.target);
            if (!b.target) continue;
            // Remembers where the last part of the path begins, so the rename check can compare it
            // without splitting the path again: "body/arm" gives 5.
            auto slash = curve.target.rfind('/');
            b.nameAt = slash == std::string::npos ? 0 : slash + 1;
            // Noted before the first write below, so the record shows the target as it was without
            // this curve.
            b.rest = &RestOf(curve.target, b.target);
            if (curve.property == AnimProperty::Offset || curve.property == AnimProperty::Rotation)
                b.applied = &m_Applied[{layer, curve.target}];
        }
        GameObject* target = b.target;
        Transform& tr = target->transform;
        switch (curve.property) {
            case AnimProperty::Offset: {
                Applied& applied = *b.applied;
                Vector2 v = curve.Evaluate(time);
                // From (0, 10) to (0, 12) the target moves by (0, 2). A move made by other code in
                // between is kept.
                Vector2 delta = v - applied.offset;
                // The rect is looked up again once the target's component count has changed, so a
                // UIRect added later is still found without a search per frame.
                if (b.rectLookedAt != target->componentsAdded()) {
                    b.rect = target->GetComponent<UIRect>();
                    b.rectLookedAt = target->componentsAdded();
                }
                MoveBy(target, b.rect, delta);
                applied.offset = v;
                break;
            }
            case AnimProperty::Rotation: {
                Applied& applied = *b.applied;
                float v = curve.Evaluate(time).x;
                // As with the offset, just the change is added, so a turn given by other code
                // stays.
                tr.localRotation += v - applied.rotation;
                applied.rotation = v;
                break;
            }
            case AnimProperty::Scale: {
                const Rest& rest = *b.rest;
                Vector2 v = curve.Evaluate(time);
                // Multiplies the rest scale, not the current one, which would compound from frame
                // to frame. A rest scale of 2 with a key of 0.5 gives 1. The depth scale stays at
                // its rest value.
                tr.localScale = {rest.scale.x * v.x, rest.scale.y * v.y, rest.scale.z};
                break;
            }
            case AnimProperty::Alpha: AnimLook::SetAlpha(target, curve.Evaluate(time).x); break;
            case AnimProperty::Sprite: SetSpriteSkinned(target, curve.SpriteAt(time), skin); break;
        }
    }
}

// Subtracts what the layers have added, then puts the noted looks back. Movement by other code
// survives, since no absolute position or angle is restored.
void AnimationPlayer::RestoreSetupPose() {
    m_Bound.clear();  // they point at the offsets forgotten here
    for (auto& [key, applied] : m_Applied) {
        // The key is a layer and a path, so a target moved by two layers gets two corrections.
        GameObject* target = ResolveTarget(key.second);
        if (!target) continue;
        MoveBy(target, target->GetComponent<UIRect>(), Vector2{} - applied.offset);
        target->transform.localRotation -= applied.rotation;
    }
    // The targets no longer carry these amounts, so the next curve has to count its difference
    // from zero.
    m_Applied.clear();
    // The records themselves are kept, so later curves go on from the same setup pose.
    for (auto& [path, rest] : m_Rest) {
        GameObject* target = ResolveTarget(path);
        if (!target) continue;
        target->transform.localScale = rest.scale;
        if (rest.color) AnimLook::SetColor(target, *rest.color);
        // Comes after the colour. With a CanvasGroup this sets the group's alpha; without one it
        // repeats the alpha the colour already has.
        if (rest.alpha) AnimLook::SetAlpha(target, *rest.alpha);
        if (rest.sprite) AnimLook::SetSprite(target, *rest.sprite);
    }
}

// ---------------------------------------------------------------- Animator

void Animator::SetController(std::shared_ptr<const AnimationSet> set) {
    // The bindings refer to clips of the old set, so they are dropped before that set may be
    // freed.
    ForgetBindings();
    m_Set = std::move(set);
    m_Triggers.clear();
    m_State = nullptr;
    // Entering the default state calls onStateEnter now, but its pose is first written by the next
    // Advance.
    if (m_Set && !m_Set->controller.empty()) Enter(m_Set->controller.FindState(m_Set->controller.defaultState), 0);
}

bool Animator::Load(const std::string& setName) {
    auto set = AnimationLibrary::Get(setName);
    // When the set is missing, the current one stays and goes on playing.
    if (!set) return false;
    SetController(set);
    return true;
}

// A trigger is held once however often it is set. It waits until a transition uses it or a reset
// or restart clears it.
void Animator::SetTrigger(const std::string& trigger) {
    if (!IsTriggerSet(trigger)) m_Triggers.push_back(trigger);
}

void Animator::ResetTrigger(const std::string& trigger) { std::erase(m_Triggers, trigger); }

bool Animator::IsTriggerSet(const std::string& trigger) const {
    return std::find(m_Triggers.begin(), m_Triggers.end(), trigger) != m_Triggers.end();
}

// Jumps to a state without a transition and leaves waiting triggers set. normalizedTime is a share
// of the clip: 0.25 of a 2 s clip starts at 0.5 s.
void Animator::Play(const std::string& state, float normalizedTime) {
    if (!m_Set) return;
    const AnimatorStateDef* s = m_Set->controller.FindState(state);
    if (!s) {
        Log::Warning("Animator on " + gameObject()->name + " has no state \"" + state + "\"");
        return;
    }
    const AnimationClip* clip = ClipOf(s);
    Enter(s, clip ? clip->length * normalizedTime : 0);
    // Shows the new pose at once instead of with the next frame.
    Sample();
}

// Starts the same set over. Unlike SetController, it first puts the objects back into their setup
// pose.
void Animator::Rebind() {
    RestoreSetupPose();
    m_Triggers.clear();
    m_State = nullptr;
    if (m_Set && !m_Set->controller.empty()) Enter(m_Set->controller.FindState(m_Set->controller.defaultState), 0);
}

const std::string& Animator::GetCurrentStateName() const {
    static const std::string none;
    return m_State ? m_State->name : none;
}

// Goes past 1 in a looping state, 2.5 after two and a half passes, because m_StateTime is not
// wrapped. A state without a clip, or with an empty one, gives 0.
float Animator::GetCurrentStateNormalizedTime() const {
    const AnimationClip* clip = ClipOf(m_State);
    return clip && clip->length > 0 ? m_StateTime / clip->length : 0;
}

const AnimationClip* Animator::ClipOf(const AnimatorStateDef* state) const {
    if (!state || state->clip.empty() || !m_Set) return nullptr;
    return m_Set->FindClip(state->clip);
}

// The state points into m_Set, so it is valid as long as that set is held. The callback runs last
// and already finds the new state and time.
void Animator::Enter(const AnimatorStateDef* state, float time) {
    m_State = state;
    m_StateTime = time;
    if (state && onStateEnter) onStateEnter(state->name);
}

void Animator::Sample() {
    if (const AnimationClip* clip = ClipOf(m_State)) {
        float t = m_StateTime;
        // A loop wraps, so 2.5 s in a 1 s clip shows 0.5 s, while a single pass stays on its last
        // pose. The length check matters because fmod by 0 gives no number.
        if (clip->length > 0) t = m_State->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
        ApplyClip(*clip, t, 0);
    }
}

// Works in a fixed order: a triggered transition, the frame's time, states that have ended, then
// the pose. A state entered by a trigger thus gets this frame's time already.
void Animator::Advance(float seconds) {
    if (!m_Set || !m_State) return;
    const AnimatorController& ctl = m_Set->controller;
    // At most one triggered transition a frame, the first that matches.
    for (const AnimatorTransitionDef& tr : ctl.transitions) {
        if (tr.from != "*" && tr.from != m_State->name) continue;
        // A trigger without a fitting transition stays set and can still fire later, from a state
        // that takes it.
        if (!IsTriggerSet(tr.trigger)) continue;
        const AnimatorStateDef* to = ctl.FindState(tr.to);
        if (!to) continue;
        // Used up here, so one trigger leads to one transition. Other waiting triggers stay for
        // later frames.
        ResetTrigger(tr.trigger);
        Enter(to, 0);
        break;
    }
    m_StateTime += seconds * speed * m_State->speed;
    // A clip that ends moves the state on by itself; the time left over carries
    // into the next state. Guarded against chains of empty states.
    for (int hops = 0; hops < 16 && m_State && !m_State->loop && !m_State->next.empty(); ++hops) {
        const AnimationClip* clip = ClipOf(m_State);
        // A state without a clip has length 0, so one that names a next state passes on at once.
        float length = clip ? clip->length : 0;
        if (m_StateTime < length) break;
        float left = m_StateTime - length;
        if (clip) ApplyClip(*clip, length, 0);  // the clip's last pose is always shown
        const AnimatorStateDef* next = ctl.FindState(m_State->next);
        if (!next) break;
        // The time left was counted at the old state's speed and is converted to the new one's:
        // 0.2 s left at speed 2 becomes 0.1 s at speed 1. The lower limit avoids dividing by 0.
        Enter(next, left * next->speed / std::max(m_State->speed, 1e-6f));
    }
    Sample();
}

void Animator::OnEnable() {
    AnimationPlayer::OnEnable();
    // Waking starts over in the default state and drops triggers set while the object slept. With
    // keepStateOnDisable the state and its time carry on where they were.
    if (!keepStateOnDisable) {
        m_Triggers.clear();
        m_State = nullptr;
        if (m_Set && !m_Set->controller.empty()) Enter(m_Set->controller.FindState(m_Set->controller.defaultState), 0);
    }
}

void Animator::OnDisable() {
    AnimationPlayer::OnDisable();
    if (!keepStateOnDisable) m_Triggers.clear();
}

// ---------------------------------------------------------------- SkeletonAnimation

namespace {
// Holds the keys of warnings already logged, so a missing name that is asked for repeatedly gives
// one line. The engine's reset empties it, and the same name can then be reported again.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> names;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Engine::AddResetHook([] { ReportedMissing().clear(); });
    }
    return names;
}
void ReportOnce(const std::string& key, const std::string& line) {
    // insert reports whether the key was new, which makes the test and the note one step.
    if (ReportedMissing().insert(key).second) Log::Warning(line);
}
}  // namespace

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : CloneableComponent<SkeletonAnimation, AnimationPlayer>(other),
      skeletonDataName(other.skeletonDataName),
      initialSkin(other.initialSkin),
      timeScale(other.timeScale),
      onComplete(other.onComplete),
      m_Set(other.m_Set),
      m_Loaded(other.m_Loaded),
      m_Skin(other.m_Skin) {
    // The entries are duplicated rather than shared, because two players advancing the same entry
    // would move its time twice. Their completion callbacks are copied along with them.
    for (const Track& t : other.m_Tracks) {
        Track copy;
        if (t.current) copy.current = std::make_shared<TrackEntry>(*t.current);
        for (auto& q : t.queue) copy.queue.push_back(std::make_shared<TrackEntry>(*q));
        m_Tracks.push_back(std::move(copy));
    }
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const AnimationSet> set) {
    ForgetBindings();
    m_Set = std::move(set);
    // Set before the skins, because SetSkin calls EnsureData, which would otherwise start loading
    // the named set.
    m_Loaded = true;
    if (m_Set) {
        // The default skin goes on first, so slots that the initial skin does not name still get
        // its pictures.
        if (m_Set->FindSkin("default")) SetSkin("default");
        if (!initialSkin.empty()) SetSkin(initialSkin);
    }
}

bool SkeletonAnimation::EnsureData() {
    if (!m_Loaded) {
        // Marked before the attempt, so a set that cannot be loaded is tried once and not again
        // with each frame.
        m_Loaded = true;
        if (!skeletonDataName.empty()) SetSkeletonData(AnimationLibrary::Get(skeletonDataName));
    }
    return m_Set != nullptr;
}

// Looks a clip up and warns once if it is missing. Tracks store the name and look it up again as
// they advance, so an entry can exist without a clip.
const AnimationClip* SkeletonAnimation::ClipNamed(const std::string& name) {
    EnsureData();
    const AnimationClip* clip = m_Set ? m_Set->FindClip(name) : nullptr;
    if (!clip) {
        std::string setName = m_Set ? m_Set->name : skeletonDataName;
        ReportOnce(setName + "#" + name, "Skeleton " + (setName.empty() ? gameObject()->name : setName) +
                                             " has no animation \"" + name + "\"");
    }
    return clip;
}

// Replaces what the track plays and drops its queue. The objects keep their last pose until the
// next Advance. The track owns the returned entry, so the pointer is good while the entry stays
// there.
SkeletonAnimation::TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    if (track < 0) return nullptr;
    ClipNamed(name);  // reports a missing one now, not on the next frame
    // Tracks are made on demand: using track 2 first leaves 0 and 1 empty.
    if (int(m_Tracks.size()) <= track) m_Tracks.resize(size_t(track) + 1);
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    m_Tracks[size_t(track)].queue.clear();
    m_Tracks[size_t(track)].current = entry;
    return entry.get();
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop,
                                                               float delay) {
    if (track < 0) return nullptr;
    ClipNamed(name);
    if (int(m_Tracks.size()) <= track) m_Tracks.resize(size_t(track) + 1);
    auto entry = std::make_shared<TrackEntry>();
    entry->animation = name;
    entry->loop = loop;
    entry->delay = delay;
    Track& t = m_Tracks[size_t(track)];
    if (!t.current) {
        // A negative time is the wait: a delay of 0.5 starts at -0.5, and no pose is written until
        // the time reaches 0.
        entry->time = -std::max(delay, 0.f);
        t.current = entry;
    } else {
        // Its start is worked out in AdvanceTrack, once it stands at the front of the queue.
        t.queue.push_back(entry);
    }
    return entry.get();
}

SkeletonAnimation::TrackEntry* SkeletonAnimation::GetCurrent(int track) {
    if (track < 0 || track >= int(m_Tracks.size())) return nullptr;
    return m_Tracks[size_t(track)].current.get();
}

std::string SkeletonAnimation::GetCurrentAnimationName(int track) const {
    if (track < 0 || track >= int(m_Tracks.size()) || !m_Tracks[size_t(track)].current) return "";
    return m_Tracks[size_t(track)].current->animation;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || track >= int(m_Tracks.size())) return;
    // Empties the track in place, so the numbers of the others do not shift. The objects stay in
    // the pose they have.
    m_Tracks[size_t(track)] = Track{};
}

void SkeletonAnimation::ClearTracks() { m_Tracks.clear(); }

void SkeletonAnimation::ApplySkinPictures() {
    if (!m_Set) return;
    const AnimSkin* skin = m_Set->FindSkin(m_Skin);
    if (!skin) return;
    for (auto& [slot, sprite] : skin->attachments) {
        GameObject* target = ResolveTarget(slot);
        if (!target) continue;
        // Noted before the picture changes, so that RestoreSetupPose can bring back the one from
        // before the skin.
        RestOf(slot, target);
        AnimLook::SetSprite(target, sprite);
    }
}

// An unknown skin is reported once and leaves the current one on.
void SkeletonAnimation::SetSkin(const std::string& skinName) {
    EnsureData();
    if (!m_Set || !m_Set->FindSkin(skinName)) {
        std::string setName = m_Set ? m_Set->name : skeletonDataName;
        ReportOnce(setName + "#skin#" + skinName, "Skeleton " + (setName.empty() ? gameObject()->name : setName) +
                                                      " has no skin \"" + skinName + "\"");
        return;
    }
    // Kept because the name also fills "{skin}" in the clips' picture curves, besides choosing the
    // slot pictures.
    m_Skin = skinName;
    ApplySkinPictures();
}

void SkeletonAnimation::SetToSetupPose() {
    EnsureData();
    RestoreSetupPose();
    // Comes after the restore, which has just put back the pictures from before the skin.
    ApplySkinPictures();
}

void SkeletonAnimation::Initialize() {
    ClearTracks();
    SetToSetupPose();
}

void SkeletonAnimation::SetSlotColor(const std::string& slot, Color color) {
    GameObject* target = ResolveTarget(slot);
    if (!target) {
        ReportOnce(gameObject()->name + "#slot#" + slot,
                   "Skeleton " + gameObject()->name + " has no slot \"" + slot + "\"");
        return;
    }
    // Notes the slot's setup colour before this one replaces it.
    RestOf(slot, target);
    AnimLook::SetColor(target, color);
}

std::optional<Color> SkeletonAnimation::GetSlotColor(const std::string& slot) const {
    return AnimLook::GetColor(ResolveTarget(slot));
}

// Where the pass of `entry` that is under way ends: the end of a single
// animation, or the end of the current loop of a looping one.
float SkeletonAnimation::PassEnd(const TrackEntry& entry, float length) {
    if (!entry.loop || length <= 0) return length;
    // With a length of 2 and a time of 5, floor(2.5) + 1 = 3, so the pass ends at 6. A time of
    // exactly 4 belongs to the pass that ends at 6 as well.
    return length * (std::floor(std::max(entry.time, 0.f) / length) + 1);
}

void SkeletonAnimation::AdvanceTrack(int index, float seconds) {
    // Held by its own shared_ptr, because a callback below may drop the entry from the track while
    // it is still in use here.
    std::shared_ptr<TrackEntry> entry = m_Tracks[size_t(index)].current;
    if (!entry) return;
    entry->time += seconds;
    // Entries that end within this step hand over to the queued ones; bounded so
    // a chain of empty animations cannot spin.
    for (int hops = 0; hops < 16; ++hops) {
        const AnimationClip* clip = m_Set ? m_Set->FindClip(entry->animation) : nullptr;
        // A missing clip counts as 0 s long, so it does not hold up the queue.
        float length = clip ? clip->length : 0;
        if (entry->time >= 0) {
            // Completions: every pass of a looping animation, the end of a single one.
            double passes = length > 0 ? std::min(double(entry->time) / length, 1e6) : 0;
            // A 1 s loop at 3.2 s has 3 completions due, and completions counts those already
            // reported. The limit on passes above keeps the conversion to int in range.
            int due = entry->loop ? int(passes) : (entry->time >= length ? 1 : 0);
            // With none reported and 20 due, the count jumps to 19 and the callbacks run once.
            if (due - entry->completions > 8) entry->completions = due - 1;  // a huge step: report once
            while (entry->completions < due) {
                ++entry->completions;
                // A step may jump past the end, so the last pose is written before the callbacks,
                // which then find the animation finished.
                if (clip && !entry->loop) ApplyClip(*clip, length, index, m_Skin);
                if (entry->complete) entry->complete();
                if (onComplete) onComplete(index, entry->animation);
                // A callback that replaced the entry or cleared the track has the
                // last word; the new entry starts with the next frame.
                if (index >= int(m_Tracks.size()) || m_Tracks[size_t(index)].current != entry) return;
            }
        }
        // Fetched after the callbacks, since they may have added tracks and moved the list's
        // storage.
        Track& track = m_Tracks[size_t(index)];
        if (track.queue.empty()) break;
        std::shared_ptr<TrackEntry> next = track.queue.front();
        // Fixed once, on the current entry's clock: a 2 s loop now at 5 s with a delay of 0.5
        // hands over at 6.5. Worked out anew in each frame, the start would move on with the loop.
        // A negative delay starts the next entry early, but not before 0.
        if (!next->startAt) next->startAt = std::max(PassEnd(*entry, length) + next->delay, 0.f);
        if (entry->time < *next->startAt) break;
        // The next entry started within this step, not before it.
        float left = std::min(entry->time - *next->startAt, seconds);
        track.queue.erase(track.queue.begin());
        track.current = next;
        next->time = left;
        entry = next;
        // A start set earlier was counted on the old entry's clock, so it is worked out again on
        // that of the new one.
        if (!track.queue.empty()) track.queue.front()->startAt.reset();
    }
    const AnimationClip* clip = m_Set ? m_Set->FindClip(entry->animation) : nullptr;
    // A time below 0 is a delayed entry still waiting, so the objects are left as they are.
    if (!clip || entry->time < 0) return;
    float t = entry->time;
    if (clip->length > 0) t = entry->loop ? std::fmod(t, clip->length) : std::min(t, clip->length);
    // The track number is the layer, so tracks have separate records of offset and rotation and
    // their movements add up. For scale, alpha and pictures the higher track, which is applied
    // later, wins.
    ApplyClip(*clip, t, index, m_Skin);
}

void SkeletonAnimation::Advance(float seconds) {
    EnsureData();
    // The number of tracks is read anew for each turn, because completion callbacks may add or
    // clear tracks.
    for (int i = 0; i < int(m_Tracks.size()); ++i) AdvanceTrack(i, seconds * timeScale);
}
