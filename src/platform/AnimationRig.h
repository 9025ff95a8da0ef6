#pragma once
// The parts of an animation set as its file describes them, and the builder
// that makes those parts and puts the set's player on them. The pieces, the
// board's combination wind-up, the tools and the review gallery all build
// their animated looks this way.
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

// The rest pose of an animation set: the parts ("slots") its clips move, as
// described in the set's file. Tools and templates build the parts from it.
struct AnimationRigSlot {
    std::string name;    // "" the object itself; "A/B" a child B of the slot A
    std::string sprite;  // "" an empty part (a pivot)
    bool hasSize = false;
    Vector2 size{};  // world units before scale (hasSize false: the picture's natural size)
    Vector2 offset{};
    float rotation = 0;
    int order = 0;                 // drawing order within the set
    Color color = Color::White();  // alpha included
};

class AnimationRig {
public:
    std::string setName;
    std::string about;
    std::string layer = "Default";  // the drawing layer of every part
    std::vector<AnimationRigSlot> slots;

    // Reads the "about", "layer" and "slots" members of <folder>/<setName>.json
    // (the folder of AnimationLibrary). False, with *error naming the file and
    // the problem, when the file cannot be read or a slot is malformed.
    static bool Read(const std::string& setName, AnimationRig* out, std::string* error);
    // Builds the parts under a new object named after the set and gives it the
    // player the set calls for: an Animator when the set has a state machine,
    // else a SkeletonAnimation. `baseOrder` is added to every part's order.
    // nullptr (and *error) when the set or its description cannot be read.
    static GameObject* Build(const std::string& setName, GameObject* parent, int baseOrder = 0,
                             std::string* error = nullptr);
};
