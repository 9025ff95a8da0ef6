/*
 * Creates combination animations by set name and swaps them into slots owned by the caller. Use
 * keeps a slot that already plays the wanted set and otherwise goes through Build, which remembers
 * the sets the rig could not build.
 */
#include "board/effects/CombineAnimation.h"

#include <set>

#include "platform/Animation.h"
#include "platform/AnimationRig.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace CombineAnimation {

namespace {
// Sets that could not be built in this run: asked for again, they are not
// tried (nor logged) again.
std::set<std::string>& Missing() {
    static std::set<std::string> missing;
    // A static initialiser runs once, so the reset hook is registered a single time however often
    // Missing is called.
    static const bool hooked = [] {
        Engine::AddResetHook([] { Missing().clear(); });
        return true;
    }();
    (void)hooked;
    return missing;
}
}  // namespace

SkeletonAnimation* Build(const std::string& setName, GameObject* parent) {
    if (Missing().count(setName)) return nullptr;
    std::string error;
    GameObject* g = AnimationRig::Build(setName, parent, 0, &error);
    if (!g) {
        Missing().insert(setName);
        Log::Warning("Board: no combination animation " + setName + " (" + error + ")");
        return nullptr;
    }
    auto* anim = g->GetComponent<SkeletonAnimation>();
    if (!anim) {
        Log::Warning("Board: the animation set " + setName + " has a state machine, not tracks");
        GameObject::Destroy(g);
        return nullptr;
    }
    g->SetActive(false);
    return anim;
}

SkeletonAnimation* Use(SkeletonAnimation*& slot, const std::string& setName, GameObject* parent) {
    if (slot && slot->skeletonData() && slot->skeletonData()->name == setName) return slot;
    GameObject* old = slot ? slot->gameObject() : nullptr;
    // The old animation's own parent wins over `parent`, so the replacement stays in the same
    // place in the hierarchy.
    SkeletonAnimation* made = Build(setName, old && old->parent() ? old->parent() : parent);
    if (!made) return slot;
    if (old) {
        // The position must be read before the old object is destroyed.
        made->transform().localPosition = old->transform.localPosition;
        GameObject::Destroy(old);
    }
    slot = made;
    return slot;
}

}  // namespace CombineAnimation
