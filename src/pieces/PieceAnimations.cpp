#include "pieces/PieceAnimations.h"

#include <string>

#include "pieces/PieceArt.h"
#include "platform/Animation.h"

using PieceArt::Pic;

namespace {
std::string Or(const std::string& picture, const char* fallback) { return picture.empty() ? fallback : picture; }

// A picture held for the whole state, with a slow breathing loop.
void HeldPicture(AnimationSet& set, const std::string& state, const std::string& picture) {
    set.AddClip(state)
        .Sprite("", 0, picture)
        .Scale("", 0, {1, 1}, Ease::InOutSine)
        .Scale("", 0.8f, {1.03f, 0.97f}, Ease::InOutSine)
        .Scale("", 1.6f, {1, 1});
    set.controller.State(state, state, true).AnyState(state, state);
}

// A one-shot clip that returns to "Idle" when it ends.
void OneShot(AnimationSet& set, const std::string& trigger, AnimationClip clip) {
    clip.name = trigger;
    set.clips[trigger] = std::move(clip);
    set.controller.State(trigger, trigger, false, "Idle").AnyState(trigger, trigger);
}

AnimationClip Squash(float amount, float time) {
    AnimationClip c;
    c.Scale("", 0, {1, 1}, Ease::OutSine)
        .Scale("", time * 0.4f, {1 + amount, 1 - amount}, Ease::InOutSine)
        .Scale("", time * 0.7f, {1 - amount * 0.5f, 1 + amount * 0.5f}, Ease::InOutSine)
        .Scale("", time, {1, 1});
    return c;
}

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
    static std::shared_ptr<const AnimationSet> set = [] {
        auto s = std::make_shared<AnimationSet>();
        s->name = "candle";
        s->controller.State("Idle");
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
        owl("owl_1", Or(Pic("m_ListGhostSprite", 0), "ghost_1"), 0.04f, 1.4f);
        owl("owl_3", Or(Pic("m_ListGhostSprite", 1), "ghost_2"), 0.05f, 1.2f);
        owl("owl_2", Or(Pic("m_ListGhostSprite", 2), "ghost_moving"), 0.08f, 0.8f);
        return s;
    }();
    return set;
}

}  // namespace PieceAnimations
