/*
 * Turns an animation set's JSON file into objects in two stages: the part descriptions are read
 * into plain data, then each named part becomes an object and the root gets a player. Build starts
 * by calling Read, which settles what Build relies on: unique names, and parents listed before
 * their children. Rigs read successfully are kept per thread, so building the same set again skips
 * the parsing, though not the reading of the file.
 */
#include "platform/AnimationRig.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Animation.h"
#include "platform/Render.h"
#include "platform/TextFile.h"

using ojson = nlohmann::ordered_json;

namespace {

// One number stands for both values: 2 gives (2, 2), while [2, 3] gives (2, 3). Anything else,
// such as a list of three, returns false and leaves *out as it was.
bool ReadPair(const ojson& v, Vector2* out) {
    if (v.is_number()) {
        *out = {v.get<float>(), v.get<float>()};
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    *out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace

bool AnimationRig::Read(const std::string& setName, AnimationRig* out, std::string* error) {
    const std::string path = AnimationLibrary::Folder() + "/" + setName + ".json";
    // The result is always false, so a check can report and leave in one statement. *out is
    // written only on the successful ways out, so the caller's rig survives a failed read.
    auto fail = [&](const std::string& what) {
        if (error) *error = path + ": " + what;
        return false;
    };
    bool ok = false;
    std::string text = ReadTextFile(path, &ok);
    if (!ok) return fail("cannot be opened");
    // The same document reads the same way: a rig read before, from the very
    // same text, is handed out again without parsing it a second time (a
    // level screen builds the boosters' rig once for each of its pictures).
    struct Known {
        std::string text;
        AnimationRig rig;
    };
    thread_local std::map<std::string, Known> known;
    // The name is compared too because the path does not settle it: folder "a" with set "b/c" and
    // folder "a/b" with set "c" both give "a/b/c.json", yet the rigs carry different names.
    if (auto it = known.find(path); it != known.end() && it->second.text == text && it->second.rig.setName == setName) {
        *out = it->second.rig;
        return true;
    }
    // Moves the text away, so it may only run once parsing is done. Failed reads never get this
    // far and are parsed afresh next time.
    const auto remember = [&](const AnimationRig& rig) { known[path] = Known{std::move(text), rig}; };
    ojson doc;
    try {
        doc = ojson::parse(text);
    } catch (const ojson::parse_error& e) {
        return fail(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!doc.is_object()) return fail("the document must be a JSON object");
    AnimationRig rig;
    rig.setName = setName;
    if (doc.contains("about") && doc["about"].is_string()) rig.about = doc["about"].get<std::string>();
    if (doc.contains("layer")) {
        if (!doc["layer"].is_string()) return fail("\"layer\" must be a text");
        rig.layer = doc["layer"].get<std::string>();
    }
    if (!doc.contains("slots")) return fail("has no \"slots\" describing its parts");
    if (!doc["slots"].is_array()) return fail("\"slots\" must be a list");
    std::set<std::string> names;
    for (size_t i = 0; i < doc["slots"].size(); ++i) {
        const ojson& s = doc["slots"][i];
        std::string where = "slot " + std::to_string(i + 1);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail(where + " needs a \"name\"");
        AnimationRigSlot slot;
        slot.name = s["name"].get<std::string>();
        where = "slot \"" + slot.name + "\"";
        if (!names.insert(slot.name).second) return fail(where + " is named twice");
        // The parent is everything before the last slash: "A/B/C" needs "A/B" earlier in the list.
        // Build creates the parts in this same order and looks each parent up among those already
        // made.
        if (auto slash = slot.name.rfind('/'); slash != std::string::npos && !names.count(slot.name.substr(0, slash)))
            return fail(where + " comes before its parent \"" + slot.name.substr(0, slash) + "\"");
        if (s.contains("sprite")) {
            if (!s["sprite"].is_string()) return fail(where + ": \"sprite\" must be a text");
            slot.sprite = s["sprite"].get<std::string>();
        }
        if (s.contains("size")) {
            if (!ReadPair(s["size"], &slot.size) || slot.size.x <= 0 || slot.size.y <= 0)
                return fail(where + ": \"size\" must be [width, height], both above 0");
            slot.hasSize = true;
        }
        if (s.contains("offset") && !ReadPair(s["offset"], &slot.offset))
            return fail(where + ": \"offset\" must be [x, y]");
        if (s.contains("rotation")) {
            if (!s["rotation"].is_number()) return fail(where + ": \"rotation\" must be a number");
            slot.rotation = s["rotation"].get<float>();
        }
        if (s.contains("order")) {
            // How the number is written counts: 2 passes, 2.0 does not.
            if (!s["order"].is_number_integer()) return fail(where + ": \"order\" must be a whole number");
            slot.order = s["order"].get<int>();
        }
        if (s.contains("color")) {
            const ojson& c = s["color"];
            if (!c.is_array() || (c.size() != 3 && c.size() != 4))
                return fail(where + ": \"color\" must be [r, g, b] or [r, g, b, a]");
            // Starts as opaque white, so a colour of three numbers keeps alpha 1.
            float v[4] = {1, 1, 1, 1};
            for (size_t k = 0; k < c.size(); ++k) {
                if (!c[k].is_number()) return fail(where + ": \"color\" must hold numbers");
                v[k] = c[k].get<float>();
            }
            slot.color = {v[0], v[1], v[2], v[3]};
        }
        if (s.contains("alpha")) {
            if (!s["alpha"].is_number()) return fail(where + ": \"alpha\" must be a number");
            // Comes after "color" so that it wins: [1, 0, 0, 0.5] with "alpha" 0.2 ends at 0.2.
            slot.color.a = s["alpha"].get<float>();
        }
        rig.slots.push_back(std::move(slot));
    }
    remember(rig);
    *out = std::move(rig);
    return true;
}

GameObject* AnimationRig::Build(const std::string& setName, GameObject* parent, int baseOrder, std::string* error) {
    AnimationRig rig;
    // The description and the set are both obtained before any object is created, so a failure
    // here leaves nothing half built under the parent.
    if (!Read(setName, &rig, error)) return nullptr;
    auto set = AnimationLibrary::Get(setName);
    if (!set) {
        if (error) *error = AnimationLibrary::Folder() + "/" + setName + ".json: the animation set does not load";
        return nullptr;
    }
    GameObject* root = GameObject::Create(setName, parent);
    std::map<std::string, GameObject*> made{{"", root}};
    for (const AnimationRigSlot& s : rig.slots) {
        GameObject* object = root;
        // The "" slot draws on the root itself. Its offset and rotation are not applied, so
        // placing the root is left to the caller.
        if (!s.name.empty()) {
            auto slash = s.name.rfind('/');
            GameObject* up = slash == std::string::npos ? root : made.at(s.name.substr(0, slash));
            object = GameObject::Create(slash == std::string::npos ? s.name : s.name.substr(slash + 1), up);
            object->transform.localPosition = {s.offset.x, s.offset.y, 0};
            object->transform.localRotation = s.rotation;
            made[s.name] = object;
        }
        if (!s.sprite.empty()) {
            auto* r = object->AddComponent<SpriteRenderer>();
            r->sprite = s.sprite;
            if (s.hasSize) r->size = s.size;
            r->color = s.color;
            r->sortingOrder = baseOrder + s.order;
            r->sortingLayerName = rig.layer;
        }
    }
    // The player goes on last, when the parts its clips address by path exist and already stand in
    // their rest pose.
    if (!set->controller.empty())
        root->AddComponent<Animator>()->SetController(set);
    else
        root->AddComponent<SkeletonAnimation>()->SetSkeletonData(set);
    return root;
}
