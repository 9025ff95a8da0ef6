// How long a destroy effect stays out: until its time is up, or earlier once
// every flash shown under it has ended.
#include <gtest/gtest.h>

#include "board/BoardEffects.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace {

class EffectLifetime : public ::testing::Test {
protected:
    void TearDown() override { Engine::Reset(); }

    // An effect object out of any pool, with no flash of its own yet.
    DestroyEffect* MakeEffect() {
        GameObject* root = GameObject::Create("Effect");
        auto* effect = root->AddComponent<DestroyEffect>();
        effect->m_TimeDestroy = 3;
        return effect;
    }
    static EffectFlash* AddFlash(GameObject* parent, const char* name, float duration) {
        GameObject* g = GameObject::Create(name, parent);
        auto* flash = g->AddComponent<EffectFlash>();
        flash->duration = duration;
        return flash;
    }
};

TEST_F(EffectLifetime, AFlashDeepUnderTheEffectKeepsItOutUntilTheFlashEnds) {
    DestroyEffect* effect = MakeEffect();
    GameObject* middle = GameObject::Create("Middle", effect->gameObject());
    AddFlash(middle, "Flash", 0.5f);
    Engine::RunFrames(6);  // 0.1 s
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    Engine::RunFrames(36);  // 0.7 s in all
    EXPECT_FALSE(effect->IsPlaying());
    EXPECT_FALSE(effect->gameObject()->activeSelf()) << "given back well before its three seconds";
}

TEST_F(EffectLifetime, AHiddenPartDoesNotKeepTheEffectOut) {
    DestroyEffect* effect = MakeEffect();
    AddFlash(effect->gameObject(), "Short", 0.2f);
    EffectFlash* hidden = AddFlash(effect->gameObject(), "Hidden", 10);
    hidden->gameObject()->SetActive(false);
    Engine::RunFrames(6);
    EXPECT_TRUE(effect->IsPlaying());
    Engine::RunFrames(18);  // 0.4 s: the shown flash has ended
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

TEST_F(EffectLifetime, AnyShownFlashStillGoingKeepsTheEffectOut) {
    DestroyEffect* effect = MakeEffect();
    AddFlash(effect->gameObject(), "Short", 0.2f);
    AddFlash(effect->gameObject(), "Long", 1.0f);
    Engine::RunFrames(30);  // 0.5 s: the short one has ended, the long one has not
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(effect->gameObject()->activeSelf());
    Engine::RunFrames(42);  // 1.2 s
    EXPECT_FALSE(effect->gameObject()->activeSelf());
}

}  // namespace
